#include "game/qt/sound/qt_sound_output.h"

#include <QMediaDevices>
#include <QSoundEffect>
#include <QString>
#include <QUrl>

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

}  // namespace

QtSoundOutput::QtSoundOutput(QObject* parent) : QObject(parent) {}

bool QtSoundOutput::Available() {
  previousHandler = qInstallMessageHandler(QuietAboutMissingServer);
  m_device = QMediaDevices::defaultAudioOutput();
  qInstallMessageHandler(previousHandler);
  previousHandler = nullptr;
  return !m_device.isNull();
}

void QtSoundOutput::Load(const std::string& name, const std::filesystem::path& file, bool loops) {
  auto* effect = new QSoundEffect(m_device, this);
  effect->setLoopCount(loops ? QSoundEffect::Infinite : 1);
  connect(effect, &QSoundEffect::statusChanged, this, [this, name, effect] {
    if (effect->status() == QSoundEffect::Error && m_failed) m_failed(name, "cannot be played by the sound device");
  });
  effect->setSource(QUrl::fromLocalFile(QString::fromStdString(file.string())));
  m_effects[name] = effect;
}

QSoundEffect* QtSoundOutput::effect(const std::string& name) const {
  const auto it = m_effects.find(name);
  return it == m_effects.end() ? nullptr : it->second;
}

void QtSoundOutput::Play(const std::string& name) {
  if (QSoundEffect* e = effect(name)) e->play();
}

void QtSoundOutput::Stop(const std::string& name) {
  if (QSoundEffect* e = effect(name)) e->stop();
}

void QtSoundOutput::SetVolume(const std::string& name, double volume) {
  if (QSoundEffect* e = effect(name)) e->setVolume(static_cast<float>(volume));
}

}  // namespace gv::sound
