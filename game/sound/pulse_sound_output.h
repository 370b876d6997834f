// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// SoundOutput on libpulse, with our own mixers on two playback streams of one connection: the
// music loops on a stream with a long buffer that asks for data a few times a second, the effects
// on a short one, so that a cue is heard within a few tens of milliseconds. The server mixes the
// two. Each stream is filled from its write callback on libpulse's own thread, so the game's
// thread does nothing for the sound between cues, and a stream with nothing to play is corked:
// a silent game costs nothing.
//
// A server that goes away (restarted, or the desktop's sound switched) is connected to again on
// libpulse's thread: at the next cue or change of the music, or by itself while a loop should be
// sounding, with a growing pause between attempts, so the game's thread never waits for it and a
// missing server costs nothing. The libpulse types stay in the source file.
//
// Why not Qt Multimedia: Qt 6.4's QAudioSink sets only a stream's total buffer, so the server asks
// for data every 20 ms or faster, and it runs a 20 ms timer of its own on the program's thread;
// with the in-game music playing throughout, that was most of the game's CPU time.

#include <filesystem>
#include <memory>
#include <string>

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
  /// How long the server may take to answer a connection attempt before it counts as failed.
  static constexpr int kConnectLimitMs = 1000;
  /// The pause after a lost connection or a failed attempt before the next one; it doubles after
  /// each failed attempt, up to the last.
  static constexpr int kRetryFirstMs = 250;
  static constexpr int kRetryLastMs = 8000;

  /// Starts libpulse's thread and the first connection attempt, and returns at once.
  PulseSoundOutput();
  ~PulseSoundOutput() override;
  PulseSoundOutput(const PulseSoundOutput&) = delete;
  PulseSoundOutput& operator=(const PulseSoundOutput&) = delete;

  /// Whether the first connection attempt reached a server; waits for it to end (at most
  /// kConnectLimitMs). Once true it stays true: the output connects again after a loss.
  bool Available() override;
  void Load(const std::string& name, const std::filesystem::path& file, bool loops) override;
  void Play(const std::string& name) override;
  void Stop(const std::string& name) override;
  void SetVolume(const std::string& name, double volume) override;
  void SetFailureHandler(FailureHandler handler) override;

  /// Whether a loaded sound exists under this name (for tests).
  bool loaded(const std::string& name) const;
  /// Whether the connection and both streams are up now.
  bool Connected() const;
  /// Whether the stream of the music (or of the effects) is corked (true without a stream).
  bool Corked(bool music) const;
  /// The buffer the server granted the stream's last request for one, in milliseconds (0 without
  /// a stream): a long one while corked, the stream's own while playing.
  int BufferMs(bool music) const;
  /// Connection attempts since the start, the first included.
  int Attempts() const;

private:
  struct Impl;
  std::unique_ptr<Impl> m;
};

}  // namespace gv::sound
