// SPDX-License-Identifier: GPL-3.0-or-later
// PulseSoundOutput heard at a private PulseAudio server's null sink: pulse_session.sh starts the
// server, names its sink's monitor in GV_TEST_PULSE_MONITOR and tells how to kill it and start it
// again. A recorder thread keeps what the monitor hears, piece by piece in the order heard.
//
// Every check is on what is heard and in what order, or on the streams' own state, never on when
// something was heard: a loaded machine delays the recorder, the server and the test alike. A
// wait that runs out is a failure, never a figure; the figures are in bench/sound_latency.sh.
#include <gtest/gtest.h>
#include <pulse/simple.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <sstream>
#include <thread>
#include <vector>

#include "game/sound/pulse_sound_output.h"
#include "game/sound/sound_mixer.h"
#include "tools/soundgen/wav_file.h"

namespace gv::sound {
namespace {

using Clock = std::chrono::steady_clock;
using namespace std::chrono_literals;

// Above this (of 32767) is sound; the null sink's silence is exactly 0.
constexpr int kLoud = 300;
constexpr int kPieceMs = 5;
// Long enough for anything that should happen to happen on a loaded machine.
constexpr auto kPatience = 20s;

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

  /// The pieces heard so far (kPieceMs each).
  std::size_t Count() {
    std::lock_guard<std::mutex> hold(m_mutex);
    return m_peaks.size();
  }
  /// The loudest sample of the pieces [from, to).
  int Peak(std::size_t from, std::size_t to) {
    std::lock_guard<std::mutex> hold(m_mutex);
    int peak = 0;
    for (std::size_t i = from; i < std::min(to, m_peaks.size()); ++i) peak = std::max(peak, m_peaks[i]);
    return peak;
  }
  /// The loudest sample of the last `ms` heard (-1 before that much is heard).
  int TailPeak(int ms) {
    const std::size_t n = static_cast<std::size_t>(ms / kPieceMs);
    const std::size_t count = Count();
    return count < n ? -1 : Peak(count - n, count);
  }
  /// How many of the pieces from `from` on are sound.
  std::size_t LoudPieces(std::size_t from) {
    std::lock_guard<std::mutex> hold(m_mutex);
    return static_cast<std::size_t>(
        std::count_if(m_peaks.begin() + static_cast<std::ptrdiff_t>(std::min(from, m_peaks.size())), m_peaks.end(),
                      [](int p) { return p > kLoud; }));
  }
  /// Whether sound was heard from piece `from` on.
  bool HeardSince(std::size_t from) { return LoudPieces(from) > 0; }

private:
  void Run() {
    std::vector<std::int16_t> buffer(static_cast<std::size_t>(kMixRate / 1000 * kPieceMs));
    while (!m_stop) {
      if (pa_simple_read(m_in, buffer.data(), buffer.size() * 2, nullptr) < 0) return;
      int peak = 0;
      for (std::int16_t s : buffer) peak = std::max(peak, std::abs(static_cast<int>(s)));
      std::lock_guard<std::mutex> hold(m_mutex);
      m_peaks.push_back(peak);
    }
  }
  pa_simple* m_in = nullptr;
  std::thread m_thread;
  std::atomic<bool> m_stop{false};
  std::mutex m_mutex;
  std::vector<int> m_peaks;
};

// A steady tone of `ms` milliseconds at `amplitude`, written as one of the game's WAV files.
std::filesystem::path Tone(const std::filesystem::path& folder, const std::string& name, int ms, int amplitude,
                           double hz) {
  std::vector<std::int16_t> pcm(static_cast<std::size_t>(kMixRate / 1000 * ms));
  for (std::size_t i = 0; i < pcm.size(); ++i)
    pcm[i] = static_cast<std::int16_t>(amplitude * std::sin(2 * M_PI * hz * static_cast<double>(i) / kMixRate));
  const std::filesystem::path file = folder / name;
  const std::vector<std::uint8_t> bytes = EncodeWav(pcm, kMixRate);
  std::ofstream(file, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
  return file;
}

bool WaitFor(const std::function<bool()>& done, std::chrono::milliseconds limit = kPatience) {
  const Clock::time_point end = Clock::now() + limit;
  while (!done()) {
    if (Clock::now() > end) return false;
    std::this_thread::sleep_for(5ms);
  }
  return true;
}

int MsSince(Clock::time_point t) {
  return static_cast<int>(std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - t).count());
}

// The session's server: pulse_session.sh keeps its process ids in GV_TEST_PULSE_WORK/server.pids
// (the server first), and starts it again at the same address when run with --restart.
bool KillServer() {
  const char* work = std::getenv("GV_TEST_PULSE_WORK");
  if (work == nullptr) return false;
  std::ifstream in(std::filesystem::path(work) / "server.pids");
  pid_t pid = 0;
  if (!(in >> pid) || pid <= 0) return false;
  // Only the server itself: a process id read from a file may have been given to another since.
  std::ifstream comm("/proc/" + std::to_string(pid) + "/comm");
  std::string name;
  std::getline(comm, name);
  return name == "pulseaudio" && kill(pid, SIGKILL) == 0;
}

bool StartServerAgain() {
  const char* session = std::getenv("GV_TEST_PULSE_SESSION");
  const char* work = std::getenv("GV_TEST_PULSE_WORK");
  if (session == nullptr || work == nullptr) return false;
  // No shell between: the folders may hold any character.
  std::string bash = "bash", restart = "--restart";
  std::string script = session, folder = work;
  char* argv[] = {bash.data(), script.data(), restart.data(), folder.data(), nullptr};
  pid_t child = 0;
  if (posix_spawnp(&child, "bash", nullptr, nullptr, argv, environ) != 0) return false;
  int status = 0;
  return waitpid(child, &status, 0) == child && WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

class PulseServer : public testing::Test {
protected:
  void SetUp() override {
    m_monitor = std::getenv("GV_TEST_PULSE_MONITOR");
    if (m_monitor == nullptr) GTEST_SKIP() << "needs a private sound server: run through pulse_session.sh";
    m_folder = std::filesystem::path(testing::TempDir()) /
               ("gv-pulse-test-" + std::to_string(::getpid()) + "-" +
                testing::UnitTest::GetInstance()->current_test_info()->name());
    std::filesystem::create_directories(m_folder);
    m_recorder = std::make_unique<Recorder>(m_monitor);
    ASSERT_TRUE(m_recorder->ok()) << "cannot record " << m_monitor;
    m_output = std::make_unique<PulseSoundOutput>();
    ASSERT_TRUE(m_output->Available());
    std::vector<std::string> failures;
    m_output->SetFailureHandler([&](const std::string& name, const std::string&) { failures.push_back(name); });
    m_output->Load("blip", Tone(m_folder, "blip.wav", kBlipMs, 8000, 880), false);
    m_output->Load("long", Tone(m_folder, "long.wav", 3000, 8000, 660), false);
    m_output->Load("loop", Tone(m_folder, "loop.wav", 500, 3000, 220), true);
    m_output->SetFailureHandler(nullptr);
    ASSERT_TRUE(failures.empty());
  }
  void TearDown() override {
    m_output.reset();
    m_recorder.reset();
    std::error_code ignored;
    if (!m_folder.empty()) std::filesystem::remove_all(m_folder, ignored);
  }

  /// Whether the last `ms` heard are silence (after waiting for them, up to kPatience).
  bool QuietAgain(int ms = 100) {
    return WaitFor([&] {
      const int peak = m_recorder->TailPeak(ms);
      return peak >= 0 && peak <= kLoud;
    });
  }
  /// Whether the last `ms` heard have their loudest sample between `low` and `high`, eventually.
  bool TailBetween(int low, int high, int ms = 200) {
    return WaitFor([&] {
      const int peak = m_recorder->TailPeak(ms);
      return peak > low && peak < high;
    });
  }
  /// The server killed and started again; the recorder, which went with it, too.
  void RestartServer() {
    m_recorder.reset();
    ASSERT_TRUE(StartServerAgain()) << "the sound server did not start again";
    m_recorder = std::make_unique<Recorder>(m_monitor);
    ASSERT_TRUE(m_recorder->ok());
  }

  static constexpr int kBlipMs = 150;
  const char* m_monitor = nullptr;
  std::filesystem::path m_folder;
  std::unique_ptr<Recorder> m_recorder;
  std::unique_ptr<PulseSoundOutput> m_output;
};

TEST_F(PulseServer, EffectAfterSilenceIsHeardAndTheStreamsCorkAgain) {
  // Nothing has played: both streams stay corked, so the server asks for nothing, and each asks
  // for the long buffer of a corked stream: a silent game does not make the sink wake often.
  EXPECT_TRUE(m_output->Corked(false));
  EXPECT_TRUE(m_output->Corked(true));
  // (The server keeps up to half of what a stream asks for as its sink's latency.)
  for (const bool music : {false, true}) {
    EXPECT_TRUE(WaitFor([&] { return m_output->BufferMs(music) >= PulseSoundOutput::kIdleBufferMs / 2; }))
        << (music ? "music" : "effects") << " buffer " << m_output->BufferMs(music) << " ms";
  }
  ASSERT_TRUE(QuietAgain());
  const std::size_t start = m_recorder->Count();
  constexpr int kRounds = 3;
  for (int round = 0; round < kRounds; ++round) {
    SCOPED_TRACE(round);
    const std::size_t cue = m_recorder->Count();
    m_output->Play("blip");
    EXPECT_FALSE(m_output->Corked(false));
    EXPECT_TRUE(m_output->Corked(true)) << "an effect leaves the music's stream alone";
    ASSERT_TRUE(WaitFor([&] { return m_recorder->HeardSince(cue); })) << "the effect never reached the sink";
    EXPECT_TRUE(WaitFor([&] { return m_output->Corked(false); })) << "silent again, the effects stream corks";
    EXPECT_TRUE(WaitFor([&] { return m_output->BufferMs(false) >= PulseSoundOutput::kIdleBufferMs / 2; }))
        << "corked, it asks for the long buffer again: " << m_output->BufferMs(false) << " ms";
    EXPECT_TRUE(QuietAgain()) << "nothing plays after the effect";
    // Heard once and nothing else: no replay, no loop. A busy machine may break the effect into
    // pieces with gaps of silence between (each gap adds a piece at most), never twice its length.
    const std::size_t loud = m_recorder->LoudPieces(cue);
    EXPECT_LT(loud, static_cast<std::size_t>(2 * kBlipMs / kPieceMs));
    EXPECT_GE(loud, 1u);
  }
  EXPECT_GE(m_recorder->LoudPieces(start), static_cast<std::size_t>(kRounds));
  EXPECT_TRUE(m_output->Corked(true));
}

TEST_F(PulseServer, StopSilencesEffectsAndMusicWithoutWaitingForTheirBuffers) {
  for (const char* name : {"long", "loop"}) {
    SCOPED_TRACE(name);
    const bool music = std::string(name) == "loop";
    ASSERT_TRUE(QuietAgain());
    const std::size_t start = m_recorder->Count();
    const Clock::time_point played = Clock::now();
    m_output->Play(name);
    ASSERT_TRUE(WaitFor([&] { return m_recorder->HeardSince(start); }));
    // Playing, the stream asks for its short buffer.
    const int playingMs = music ? PulseSoundOutput::kMusicBufferMs : PulseSoundOutput::kEffectsBufferMs;
    EXPECT_TRUE(WaitFor([&] { return m_output->BufferMs(music) > 0 && m_output->BufferMs(music) <= playingMs; }))
        << m_output->BufferMs(music) << " ms";
    std::this_thread::sleep_for(400ms);
    m_output->Stop(name);
    const int soundedMs = MsSince(played);
    EXPECT_TRUE(QuietAgain()) << "it stops";
    std::this_thread::sleep_for(200ms);
    EXPECT_TRUE(QuietAgain());
    // The sink plays no faster than the clock, so all that was heard fits between the play and
    // the stop, unless the buffer played out after the stop (the music's alone holds 400 ms). The
    // margin is the server's own delay in taking the stop, and each end's piece.
    const int heardMs = static_cast<int>(m_recorder->LoudPieces(start)) * kPieceMs;
    EXPECT_LE(heardMs, soundedMs + PulseSoundOutput::kMusicBufferMs / 2) << "sounded for " << soundedMs << " ms";
  }
}

TEST_F(PulseServer, MusicAndEffectsSoundTogetherAndTheMusicPlaysOn) {
  m_output->Play("loop");
  EXPECT_TRUE(TailBetween(2000, 4000)) << "the music alone, at its level (3000): " << m_recorder->TailPeak(200);
  const std::size_t effect = m_recorder->Count();
  m_output->Play("blip");
  EXPECT_TRUE(WaitFor([&] { return m_recorder->Peak(effect, m_recorder->Count()) > 9000; }))
      << "the effect (8000) over the music (3000): " << m_recorder->Peak(effect, m_recorder->Count());
  EXPECT_TRUE(TailBetween(2000, 4000)) << "the music goes on after the effect: " << m_recorder->TailPeak(200);
  EXPECT_FALSE(m_output->Corked(true));
  m_output->SetVolume("loop", 0.5);
  EXPECT_TRUE(TailBetween(1000, 2000)) << "at half the volume: " << m_recorder->TailPeak(200);
  m_output->Stop("loop");
  EXPECT_TRUE(QuietAgain());
}

TEST_F(PulseServer, ServerGoneMidGameLeavesSilenceAndNoCrashAndACueBringsItBack) {
  m_output->Play("loop");
  m_output->Play("long");
  ASSERT_TRUE(TailBetween(9000, 32768));
  ASSERT_TRUE(KillServer());
  ASSERT_TRUE(WaitFor([&] { return !m_output->Connected(); }));
  // The game goes on calling; the server stays away.
  const int attemptsBefore = m_output->Attempts();
  const Clock::time_point gone = Clock::now();
  for (int i = 0; i < 100; ++i) {
    m_output->Play("blip");
    m_output->SetVolume("loop", 0.3);
    m_output->Stop("loop");
    m_output->Play("loop");
    std::this_thread::sleep_for(10ms);
  }
  const int attempts = m_output->Attempts() - attemptsBefore;
  const int awayMs = MsSince(gone);
  EXPECT_FALSE(m_output->Connected());
  EXPECT_TRUE(m_output->Available()) << "a server answered once: the output keeps trying";
  EXPECT_GE(attempts, 1) << "the cues ask for the server again";
  // Never more than one attempt per shortest pause: a missing server costs nothing.
  EXPECT_LE(attempts, awayMs / PulseSoundOutput::kRetryFirstMs + 1) << "in " << awayMs << " ms";

  // Back, with no music chosen: the next cue connects again, and cues are heard.
  m_output->Stop("loop");
  RestartServer();
  const std::size_t back = m_recorder->Count();
  EXPECT_TRUE(WaitFor([&] {
    m_output->Play("blip");
    std::this_thread::sleep_for(50ms);
    return m_recorder->HeardSince(back);
  })) << "no cue heard after the server came back";
  EXPECT_TRUE(m_output->Connected());
  m_output->Stop("blip");
  EXPECT_TRUE(QuietAgain()) << "the music stopped while the server was away stays stopped";
}

TEST_F(PulseServer, AServerThatComesBackPlaysTheLoopAgainWithoutACue) {
  m_output->Play("loop");
  ASSERT_TRUE(TailBetween(2000, 4000));
  ASSERT_TRUE(KillServer());
  ASSERT_TRUE(WaitFor([&] { return !m_output->Connected(); }));
  RestartServer();
  // The title waits for the player and nothing calls the output: the loop that should be
  // sounding brings the connection back by itself.
  EXPECT_TRUE(WaitFor([&] { return m_output->Connected(); })) << "not connected again";
  EXPECT_TRUE(TailBetween(2000, 4000)) << "the loop plays again: " << m_recorder->TailPeak(200);
  const std::size_t effect = m_recorder->Count();
  m_output->Play("blip");
  EXPECT_TRUE(WaitFor([&] { return m_recorder->Peak(effect, m_recorder->Count()) > 9000; })) << "and a cue over it";
  m_output->Stop("loop");
  EXPECT_TRUE(QuietAgain());
}

}  // namespace
}  // namespace gv::sound
