#pragma once
// SoundOutput on libpulse, with our own mixers on two playback streams of one connection: the
// music loops on a stream with a long buffer that asks for data a few times a second, the effects
// on a short one, so that a cue is heard within a few tens of milliseconds. The server mixes the
// two. Each stream is filled from its write callback on libpulse's own thread, so the game's
// thread does nothing for the sound between cues, and a stream with nothing to play is corked:
// a silent game costs nothing.
//
// Why not Qt Multimedia: Qt 6.4's QAudioSink sets only a stream's total buffer, so the server asks
// for data every 20 ms or faster, and it runs a 20 ms timer of its own on the program's thread;
// with the in-game music playing throughout, that was most of the game's CPU time.

#include <pulse/pulseaudio.h>

#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "game/sound/sound_mixer.h"
#include "game/sound/sound_output.h"

namespace gv::sound {

class PulseSoundOutput final : public SoundOutput {
public:
  /// The stream buffers: how much the server holds queued, and how much it asks for at a time.
  /// Music: a request every 150 ms at most; a volume change is heard within one buffer.
  static constexpr int kMusicBufferMs = 400;
  static constexpr int kMusicRequestMs = 150;
  /// Effects: a cue after silence starts at once (what is queued is dropped); one while other
  /// effects sound reaches the sink within about one buffer.
  static constexpr int kEffectsBufferMs = 40;
  static constexpr int kEffectsRequestMs = 20;
  /// Silence before a stream is corked: short gaps between effects keep it running.
  static constexpr int kEffectsCorkAfterMs = 100;
  static constexpr int kMusicCorkAfterMs = 2 * kMusicBufferMs;
  /// The buffer a corked stream asks for.
  static constexpr int kIdleBufferMs = 1000;
  /// How long the server may take to answer at start-up before the game goes on without sound.
  static constexpr int kConnectLimitMs = 1000;

  PulseSoundOutput() = default;
  ~PulseSoundOutput() override;
  PulseSoundOutput(const PulseSoundOutput&) = delete;
  PulseSoundOutput& operator=(const PulseSoundOutput&) = delete;

  bool Available() override;
  void Load(const std::string& name, const std::filesystem::path& file, bool loops) override;
  void Play(const std::string& name) override;
  void Stop(const std::string& name) override;
  void SetVolume(const std::string& name, double volume) override;
  void SetFailureHandler(FailureHandler handler) override { m_failed = std::move(handler); }

  /// Whether a loaded sound exists under this name (for tests).
  bool loaded(const std::string& name) const { return m_streamOf.count(name) != 0; }
  /// Whether the connection to the server is up (it may fail later, when the server goes away).
  bool Connected() const;
  /// Whether the stream of the music (or of the effects) is corked, for tests.
  bool Corked(bool music) const;

private:
  // One playback stream and the mixer that feeds it; touched only under the loop's lock.
  struct Stream {
    pa_stream* stream = nullptr;
    SoundMixer mixer;
    bool corked = true;
    int silentFrames = 0;  // written since the mixer last played
    int corkAfterFrames = 0;
    int queueFrames = 0;  // the most the server holds queued while playing
    pa_buffer_attr playing{};
    pa_buffer_attr idle{};
    std::vector<std::int16_t> chunk;
  };

  bool Connect();
  void Close();
  bool OpenStream(Stream& s, const char* name, int bufferMs, int requestMs, int corkAfterMs);
  bool WaitFor(const std::function<bool()>& done);
  bool Dead() const;
  static void Fill(Stream& s, std::size_t bytes);
  void Wake(Stream& s, bool wasSilent);

  pa_threaded_mainloop* m_loop = nullptr;
  pa_context* m_context = nullptr;
  Stream m_music;
  Stream m_effects;
  std::map<std::string, Stream*> m_streamOf;
  FailureHandler m_failed;
  bool m_timedOut = false;
};

}  // namespace gv::sound
