#pragma once
// SoundOutput on Qt Multimedia: the game's own mixer (sound_mixer.h says why) feeding one
// QAudioSink stream. The stream is topped up whenever the program's thread is about to sleep: it
// wakes for the game's frames anyway (and for Qt's own audio timer), so the sound adds almost no
// wake-ups of its own; a fallback timer, restarted at each top-up, only fires when nothing else woke
// the thread for a while. (Qt's own pull mode wakes the program far more often, for the same
// samples.) The stream is opened by a sound and closed after a second with nothing to play, so a
// silent game costs nothing.

#include <QAudioDevice>
#include <QObject>
#include <QTimer>
#include <memory>
#include <set>
#include <string>

#include "game/qt/sound/sound_mixer.h"
#include "game/qt/sound/sound_output.h"

class QAudioSink;
class QIODevice;

namespace gv::sound {

class QtSoundOutput final : public QObject, public SoundOutput {
public:
  /// Samples the device holds ahead of the mix: the delay from a cue to its sound.
  static constexpr int kBufferFrames = 882;  // 40 ms
  /// The longest the mix waits for a top-up: half the buffer, so that a late wake-up still finds
  /// sound queued.
  static constexpr int kPumpMs = 20;

  explicit QtSoundOutput(QObject* parent = nullptr);
  ~QtSoundOutput() override;

  bool Available() override;
  void Load(const std::string& name, const std::filesystem::path& file, bool loops) override;
  void Play(const std::string& name) override;
  void Stop(const std::string& name) override;
  void SetVolume(const std::string& name, double volume) override;
  void SetFailureHandler(FailureHandler handler) override { m_failed = std::move(handler); }

  /// Whether a loaded sound exists under this name (for tests).
  bool loaded(const std::string& name) const { return m_names.count(name) != 0; }

private:
  void Wake();
  void CloseIfSilent();
  void Pump();

  QAudioDevice m_device;
  std::unique_ptr<QAudioSink> m_sink;
  SoundMixer m_mixer;
  std::set<std::string> m_names;
  FailureHandler m_failed;
  int m_silentFrames = 0;
  QIODevice* m_stream = nullptr;
  QTimer m_pump;
  QMetaObject::Connection m_onSleep;
  std::vector<std::int16_t> m_chunk;
};

}  // namespace gv::sound
