#include "game/qt/sound/qt_sound_output.h"

#include <QAbstractEventDispatcher>
#include <QAudioFormat>
#include <QAudioSink>
#include <QMediaDevices>
#include <QString>
#include <fstream>
#include <iterator>

namespace gv::sound {
namespace {

// Looking for a device on a machine without a sound server makes Qt's PulseAudio backend print a
// warning. "No sound" is a normal state for this game, so that one warning is held back while the
// device is looked for; anything else goes on to the handler that was in place. A message handler
// is a plain function, hence the one variable at file level.
QtMessageHandler previousHandler = nullptr;

void QuietAboutMissingServer(QtMsgType type, const QMessageLogContext& context, const QString& message) {
  if (type == QtWarningMsg && message.startsWith(QLatin1String("PulseAudioService:"))) return;
  if (previousHandler != nullptr) previousHandler(type, context, message);
}

// A second of silence before the stream is closed: short pauses between sounds keep it open.
constexpr int kSilenceBeforeClosing = kMixRate;

}  // namespace

QtSoundOutput::QtSoundOutput(QObject* parent) : QObject(parent) {
  m_pump.setSingleShot(true);
  m_pump.setTimerType(Qt::PreciseTimer);
  m_pump.setInterval(kPumpMs);
  connect(&m_pump, &QTimer::timeout, this, [this] { Pump(); });
}

QtSoundOutput::~QtSoundOutput() {
  if (m_sink) m_sink->stop();
}

bool QtSoundOutput::Available() {
  previousHandler = qInstallMessageHandler(QuietAboutMissingServer);
  m_device = QMediaDevices::defaultAudioOutput();
  qInstallMessageHandler(previousHandler);
  previousHandler = nullptr;
  return !m_device.isNull();
}

void QtSoundOutput::Load(const std::string& name, const std::filesystem::path& file, bool loops) {
  std::ifstream in(file, std::ios::binary);
  std::vector<std::uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  std::vector<std::int16_t> samples = WavSamples(bytes);
  if (samples.empty()) {
    if (m_failed) m_failed(name, "cannot be read");
    return;
  }
  m_mixer.Load(name, std::move(samples), loops);
  m_names.insert(name);
}

void QtSoundOutput::Wake() {
  m_silentFrames = 0;
  if (!m_sink) {
    QAudioFormat format;
    format.setSampleRate(kMixRate);
    format.setChannelCount(1);
    format.setSampleFormat(QAudioFormat::Int16);
    m_sink = std::make_unique<QAudioSink>(m_device, format);
    m_sink->setBufferSize(kBufferFrames * 2);
    m_stream = m_sink->start();  // a device that refuses the stream leaves the game silent, nothing more
    if (QAbstractEventDispatcher* dispatcher = QAbstractEventDispatcher::instance(thread()))
      m_onSleep = connect(dispatcher, &QAbstractEventDispatcher::aboutToBlock, this, [this] { Pump(); });
  }
  Pump();
}

void QtSoundOutput::Pump() {
  if (!m_sink || m_stream == nullptr) return;
  m_pump.start();
  const qint64 free = m_sink->bytesFree();
  if (free < 2) return;
  const int frames = static_cast<int>(free / 2);
  m_chunk.resize(static_cast<std::size_t>(frames));
  m_mixer.Mix(m_chunk.data(), frames);
  m_stream->write(reinterpret_cast<const char*>(m_chunk.data()), static_cast<qint64>(frames) * 2);
  if (m_mixer.Playing()) {
    m_silentFrames = 0;
  } else {
    m_silentFrames += frames;
    if (m_silentFrames >= kSilenceBeforeClosing) CloseIfSilent();
  }
}

void QtSoundOutput::Play(const std::string& name) {
  if (!loaded(name)) return;
  m_mixer.Play(name);
  Wake();
}

void QtSoundOutput::Stop(const std::string& name) { m_mixer.Stop(name); }

void QtSoundOutput::SetVolume(const std::string& name, double volume) { m_mixer.SetVolume(name, volume); }

void QtSoundOutput::CloseIfSilent() {
  if (!m_sink || m_mixer.Playing()) return;
  // Closed rather than suspended: Qt 6.4's PulseAudio stream stays mute after a resume.
  disconnect(m_onSleep);
  m_pump.stop();
  m_sink->stop();
  m_sink.reset();
  m_stream = nullptr;
}

}  // namespace gv::sound
