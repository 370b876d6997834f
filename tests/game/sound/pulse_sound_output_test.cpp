// PulseSoundOutput heard at a private PulseAudio server's null sink: pulse_session.sh starts the
// server and names its sink's monitor in GV_TEST_PULSE_MONITOR; a recorder thread keeps what the
// monitor hears, sample by sample, with the time each piece arrived.
#include <gtest/gtest.h>
#include <pulse/simple.h>
#include <signal.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <mutex>
#include <thread>
#include <vector>

#include "game/sound/pulse_sound_output.h"
#include "tools/soundgen/wav_file.h"

namespace gv::sound {
namespace {

using Clock = std::chrono::steady_clock;
using namespace std::chrono_literals;

// Above this (of 32767) is sound; the null sink's silence is exactly 0.
constexpr int kLoud = 300;

class Recorder {
public:
  explicit Recorder(const char* monitor) {
    const pa_sample_spec spec{PA_SAMPLE_S16LE, static_cast<std::uint32_t>(kMixRate), 1};
    pa_buffer_attr attr{};
    attr.maxlength = static_cast<std::uint32_t>(-1);
    attr.fragsize = static_cast<std::uint32_t>(kMixRate / 100 * 2);  // 10 ms pieces
    m_in = pa_simple_new(nullptr, "pulse_sound_output_test", PA_STREAM_RECORD, monitor, "monitor", &spec, nullptr,
                         &attr, nullptr);
    if (m_in != nullptr) m_thread = std::thread([this] { Run(); });
  }
  ~Recorder() {
    m_stop = true;
    if (m_thread.joinable()) m_thread.join();
    if (m_in != nullptr) pa_simple_free(m_in);
  }
  bool ok() const { return m_in != nullptr; }

  /// The loudest sample heard between two moments.
  int Peak(Clock::time_point from, Clock::time_point to) {
    std::lock_guard<std::mutex> hold(m_mutex);
    int peak = 0;
    for (const Piece& p : m_pieces)
      if (p.at >= from && p.at <= to) peak = std::max(peak, p.peak);
    return peak;
  }
  /// When the monitor first heard sound after `from` (nothing: not yet).
  std::optional<Clock::time_point> FirstSound(Clock::time_point from) {
    std::lock_guard<std::mutex> hold(m_mutex);
    for (const Piece& p : m_pieces)
      if (p.at >= from && p.peak > kLoud) return p.at;
    return std::nullopt;
  }

private:
  struct Piece {
    Clock::time_point at;
    int peak;
  };
  void Run() {
    std::vector<std::int16_t> buffer(kMixRate / 200);  // 5 ms
    while (!m_stop) {
      if (pa_simple_read(m_in, buffer.data(), buffer.size() * 2, nullptr) < 0) return;
      int peak = 0;
      for (std::int16_t s : buffer) peak = std::max(peak, std::abs(static_cast<int>(s)));
      std::lock_guard<std::mutex> hold(m_mutex);
      m_pieces.push_back({Clock::now(), peak});
    }
  }
  pa_simple* m_in = nullptr;
  std::thread m_thread;
  std::atomic<bool> m_stop{false};
  std::mutex m_mutex;
  std::vector<Piece> m_pieces;
};

// A steady tone of `ms` milliseconds at `amplitude`, written as one of the game's WAV files.
std::filesystem::path Tone(const std::string& name, int ms, int amplitude, double hz) {
  std::vector<std::int16_t> pcm(static_cast<std::size_t>(kMixRate / 1000 * ms));
  for (std::size_t i = 0; i < pcm.size(); ++i)
    pcm[i] = static_cast<std::int16_t>(amplitude * std::sin(2 * M_PI * hz * static_cast<double>(i) / kMixRate));
  const std::filesystem::path file = std::filesystem::temp_directory_path() / ("gv-pulse-test-" + name);
  const std::vector<std::uint8_t> bytes = EncodeWav(pcm, kMixRate);
  std::ofstream(file, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
  return file;
}

// The latency the null sink is configured for now, which the streams on it choose: pactl's word.
long ConfiguredSinkLatencyUs() {
  FILE* pipe = popen("pactl list sinks", "r");
  if (pipe == nullptr) return -1;
  char line[512];
  long us = -1;
  while (std::fgets(line, sizeof line, pipe) != nullptr)
    if (const char* at = std::strstr(line, "configured ")) us = std::atol(at + 11);
  pclose(pipe);
  return us;
}

void Wait(const std::function<bool()>& done, std::chrono::milliseconds limit) {
  const Clock::time_point end = Clock::now() + limit;
  while (!done() && Clock::now() < end) std::this_thread::sleep_for(5ms);
}

class PulseServer : public testing::Test {
protected:
  void SetUp() override {
    m_monitor = std::getenv("GV_TEST_PULSE_MONITOR");
    if (m_monitor == nullptr) GTEST_SKIP() << "needs a private sound server: run through pulse_session.sh";
    m_recorder = std::make_unique<Recorder>(m_monitor);
    ASSERT_TRUE(m_recorder->ok()) << "cannot record " << m_monitor;
    m_sinkLatencyBefore = ConfiguredSinkLatencyUs();
    ASSERT_TRUE(m_output.Available());
    std::vector<std::string> failures;
    m_output.SetFailureHandler([&](const std::string& name, const std::string&) { failures.push_back(name); });
    m_output.Load("blip", Tone("blip.wav", 150, 8000, 880), false);
    m_output.Load("long", Tone("long.wav", 3000, 8000, 660), false);
    m_output.Load("loop", Tone("loop.wav", 500, 3000, 220), true);
    ASSERT_TRUE(failures.empty());
  }

  const char* m_monitor = nullptr;
  long m_sinkLatencyBefore = -1;
  PulseSoundOutput m_output;
  std::unique_ptr<Recorder> m_recorder;
};

TEST_F(PulseServer, EffectAfterSilenceIsHeardAndTheStreamsCorkAgain) {
  // Nothing has played: both streams stay corked, so the server asks for nothing.
  EXPECT_TRUE(m_output.Corked(false));
  EXPECT_TRUE(m_output.Corked(true));
  for (int round = 0; round < 3; ++round) {
    SCOPED_TRACE(round);
    const Clock::time_point cue = Clock::now();
    m_output.Play("blip");
    EXPECT_FALSE(m_output.Corked(false));
    EXPECT_TRUE(m_output.Corked(true)) << "an effect leaves the music's stream alone";
    Wait([&] { return m_recorder->FirstSound(cue).has_value(); }, 2s);
    ASSERT_TRUE(m_recorder->FirstSound(cue).has_value()) << "the effect never reached the sink";
    Wait([&] { return m_output.Corked(false); }, 3s);
    EXPECT_TRUE(m_output.Corked(false)) << "silent again, the effects stream corks";
    const Clock::time_point after = Clock::now();
    std::this_thread::sleep_for(150ms);
    EXPECT_LE(m_recorder->Peak(after, Clock::now()), kLoud) << "nothing plays after the effect";
  }
  // Corked streams still count where the server chooses how often its sink wakes: ours must not
  // make it wake more often than before the game came.
  std::this_thread::sleep_for(200ms);
  EXPECT_GT(m_sinkLatencyBefore, 0);
  EXPECT_GE(ConfiguredSinkLatencyUs(), m_sinkLatencyBefore * 9 / 10);
}

TEST_F(PulseServer, StopSilencesEffectsAndMusicWithoutWaitingForTheirBuffers) {
  for (const char* name : {"long", "loop"}) {
    SCOPED_TRACE(name);
    const Clock::time_point start = Clock::now();
    m_output.Play(name);
    Wait([&] { return m_recorder->FirstSound(start).has_value(); }, 2s);
    ASSERT_TRUE(m_recorder->FirstSound(start).has_value());
    std::this_thread::sleep_for(400ms);
    m_output.Stop(name);
    const Clock::time_point stopped = Clock::now();
    std::this_thread::sleep_for(1200ms);
    // The music's buffer alone holds more than this: without dropping it, it would still sound here.
    EXPECT_LE(m_recorder->Peak(stopped + 150ms, Clock::now()), kLoud);
  }
}

TEST_F(PulseServer, MusicAndEffectsSoundTogetherAndTheMusicPlaysOn) {
  m_output.Play("loop");
  const Clock::time_point start = Clock::now();
  Wait([&] { return m_recorder->FirstSound(start).has_value(); }, 2s);
  std::this_thread::sleep_for(300ms);
  const Clock::time_point effect = Clock::now();
  m_output.Play("blip");
  std::this_thread::sleep_for(400ms);
  const Clock::time_point ended = Clock::now();
  std::this_thread::sleep_for(1000ms);
  const int musicAlone = m_recorder->Peak(start, effect);
  const int together = m_recorder->Peak(effect, ended);
  const int musicAfter = m_recorder->Peak(ended, Clock::now());
  EXPECT_GT(musicAlone, 2000);
  EXPECT_LT(musicAlone, 4000);
  EXPECT_GT(together, 9000) << "the effect (8000) over the music (3000)";
  EXPECT_GT(musicAfter, 2000) << "the music goes on after the effect";
  EXPECT_LT(musicAfter, 4000);
  EXPECT_FALSE(m_output.Corked(true));
  // Half the volume: heard within one buffer of the music.
  m_output.SetVolume("loop", 0.5);
  std::this_thread::sleep_for(std::chrono::milliseconds(PulseSoundOutput::kMusicBufferMs + 400));
  const Clock::time_point quieter = Clock::now();
  std::this_thread::sleep_for(600ms);
  const int half = m_recorder->Peak(quieter, Clock::now());
  EXPECT_GT(half, 1000);
  EXPECT_LT(half, 2000);
}

// Last: it ends the server.
TEST_F(PulseServer, ServerGoneMidGameLeavesSilenceAndNoCrash) {
  const char* pid = std::getenv("GV_TEST_PULSE_PID");
  ASSERT_NE(pid, nullptr);
  m_output.Play("loop");
  m_output.Play("long");
  std::this_thread::sleep_for(300ms);
  ASSERT_EQ(kill(std::atoi(pid), SIGKILL), 0);
  Wait([&] { return !m_output.Connected(); }, 3s);
  EXPECT_FALSE(m_output.Connected());
  for (int i = 0; i < 50; ++i) {
    m_output.Play("blip");
    m_output.SetVolume("loop", 0.3);
    m_output.Stop("loop");
  }
  EXPECT_TRUE(m_output.Available() == false);
}

}  // namespace
}  // namespace gv::sound
