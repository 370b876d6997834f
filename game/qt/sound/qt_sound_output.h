#pragma once
// SoundOutput on Qt Multimedia: one preloaded QSoundEffect per sound, Qt's low-latency playback of
// uncompressed sound.

#include <QAudioDevice>
#include <QObject>
#include <map>
#include <string>

#include "game/qt/sound/sound_output.h"

class QSoundEffect;

namespace gv::sound {

class QtSoundOutput final : public QObject, public SoundOutput {
public:
  explicit QtSoundOutput(QObject* parent = nullptr);

  bool Available() override;
  void Load(const std::string& name, const std::filesystem::path& file, bool loops) override;
  void Play(const std::string& name) override;
  void Stop(const std::string& name) override;
  void SetVolume(const std::string& name, double volume) override;
  void SetFailureHandler(FailureHandler handler) override { m_failed = std::move(handler); }

  /// The effect behind a name, or nullptr (for tests and measurements).
  QSoundEffect* effect(const std::string& name) const;

private:
  QAudioDevice m_device;
  std::map<std::string, QSoundEffect*> m_effects;
  FailureHandler m_failed;
};

}  // namespace gv::sound
