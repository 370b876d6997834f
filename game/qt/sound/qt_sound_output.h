#pragma once
// SoundOutput on Qt Multimedia: the game's own mixer (sound_mixer.h says why) feeding one
// QAudioSink stream, which Qt pulls from as the device needs samples. The stream is opened by a
// sound and closed after a second with nothing to play, so a silent game costs nothing.

#include <QAudioDevice>
#include <QIODevice>
#include <memory>
#include <set>
#include <string>

#include "game/qt/sound/sound_mixer.h"
#include "game/qt/sound/sound_output.h"

class QAudioSink;

namespace gv::sound {

class QtSoundOutput final : public QIODevice, public SoundOutput {
public:
  /// Samples the device holds ahead of the mix: the delay from a cue to its sound.
  static constexpr int kBufferFrames = 660;  // 30 ms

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

protected:
  qint64 readData(char* data, qint64 maxSize) override;
  qint64 writeData(const char*, qint64) override { return -1; }
  qint64 bytesAvailable() const override;

private:
  void Wake();
  void CloseIfSilent();

  QAudioDevice m_device;
  std::unique_ptr<QAudioSink> m_sink;
  SoundMixer m_mixer;
  std::set<std::string> m_names;
  FailureHandler m_failed;
  int m_silentFrames = 0;
  bool m_closeQueued = false;
};

}  // namespace gv::sound
