// SPDX-License-Identifier: GPL-3.0-or-later
// The delay from a cue to its first sample at the sound server's sink, for the game's playback
// (its mixers on two libpulse streams) against Qt's own effect playback, a preloaded QSoundEffect.
// Both are heard on the sink's monitor through the same capture stream, so the capture's own delay
// (a few milliseconds) is in both figures. Beside them: the buffers the server granted the game's
// streams, and the latency the sink is configured for before the game and with its streams corked
// (a corked stream should not make the sink wake more often). Run by bench/sound_latency.sh, which
// starts a private server.
//   sound_latency_bench SOUND_FOLDER [CUES]
#include <QAudioDevice>
#include <QAudioFormat>
#include <QAudioSource>
#include <QCoreApplication>
#include <QMediaDevices>
#include <QSoundEffect>
#include <QUrl>
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <optional>
#include <vector>

#include "game/sound/pulse_sound_output.h"
#include "game/sound/sound_mixer.h"
#include "tools/soundgen/wav_file.h"

namespace {

using Clock = std::chrono::steady_clock;
constexpr int kCaptureRate = 44100;
constexpr int kLoud = 300;  // a sample above this (of 32767) is sound, below it the null sink's silence

struct Monitor {
  Clock::time_point lastLoud{};
  std::optional<Clock::time_point> onset;
  bool waiting = false;

  void Feed(const QByteArray& data) {
    const Clock::time_point now = Clock::now();
    const auto* samples = reinterpret_cast<const qint16*>(data.constData());
    const int n = static_cast<int>(data.size() / 2);
    for (int i = 0; i < n; ++i) {
      if (std::abs(samples[i]) <= kLoud) continue;
      lastLoud = now;
      if (waiting && !onset) {
        // The chunk arrived with its last sample; the loud one came (n - i) samples before it.
        onset = now - std::chrono::microseconds(static_cast<long long>(n - i) * 1000000 / kCaptureRate);
      }
      break;
    }
  }
};

void RunEventsUntil(const std::function<bool()>& done, std::chrono::milliseconds limit) {
  const Clock::time_point end = Clock::now() + limit;
  while (!done() && Clock::now() < end) QCoreApplication::processEvents(QEventLoop::AllEvents, 1);
}

// One cue: waits for 300 ms of silence, triggers, and returns the milliseconds until the onset.
std::optional<double> Measure(Monitor& monitor, const std::function<void()>& trigger) {
  RunEventsUntil([&] { return Clock::now() - monitor.lastLoud > std::chrono::milliseconds(300); },
                 std::chrono::seconds(5));
  monitor.onset.reset();
  monitor.waiting = true;
  const Clock::time_point t0 = Clock::now();
  trigger();
  RunEventsUntil([&] { return monitor.onset.has_value(); }, std::chrono::seconds(2));
  monitor.waiting = false;
  if (!monitor.onset) return std::nullopt;
  return std::chrono::duration<double, std::milli>(*monitor.onset - t0).count();
}

// The latency the sink is configured for now (µs; -1 unknown): pactl's word.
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

struct Figures {
  double median, min, max;
  int missed;
};

Figures Summarize(std::vector<double> ms, int cues) {
  std::sort(ms.begin(), ms.end());
  if (ms.empty()) return {0, 0, 0, cues};
  const std::size_t n = ms.size();
  const double median = n % 2 ? ms[n / 2] : (ms[n / 2 - 1] + ms[n / 2]) / 2;
  return {median, ms.front(), ms.back(), cues - static_cast<int>(n)};
}

}  // namespace

int main(int argc, char** argv) {
  QCoreApplication app(argc, argv);
  if (argc < 2) {
    std::fprintf(stderr, "usage: sound_latency_bench SOUND_FOLDER [CUES]\n");
    return 2;
  }
  const QString folder = QString::fromLocal8Bit(argv[1]);
  const int cues = argc > 2 ? std::atoi(argv[2]) : 20;

  QAudioDevice monitorDevice;
  // Qt lists no monitor sources, so the script remaps the sink's monitor as an ordinary source.
  for (const QAudioDevice& d : QMediaDevices::audioInputs())
    if (d.id() == "gvcapture") monitorDevice = d;
  const QAudioDevice output = QMediaDevices::defaultAudioOutput();
  if (monitorDevice.isNull() || output.isNull()) {
    std::fprintf(stderr, "no sound server with a monitor source (run bench/sound_latency.sh)\n");
    return 1;
  }

  QAudioFormat captureFormat;
  captureFormat.setSampleRate(kCaptureRate);
  captureFormat.setChannelCount(1);
  captureFormat.setSampleFormat(QAudioFormat::Int16);
  QAudioSource capture(monitorDevice, captureFormat);
  capture.setBufferSize(kCaptureRate * 2 * 5 / 1000);  // 5 ms fragments
  QIODevice* captured = capture.start();
  Monitor monitor;
  QObject::connect(captured, &QIODevice::readyRead, [&] { monitor.Feed(captured->readAll()); });

  const QString file = folder + QStringLiteral("/pellet1.wav");

  // The game's playback. First with the effects stream corked, as it is after a moment of silence.
  // Its own scope: it is closed, as at the game's exit, before Qt's playback is measured.
  std::vector<double> corkedMs;
  std::vector<double> runningMs;
  const long sinkBeforeUs = ConfiguredSinkLatencyUs();
  long sinkIdleUs = -1;
  int idleBufferMs[2] = {0, 0};
  int playingBufferMs[2] = {0, 0};
  {
    gv::sound::PulseSoundOutput game;
    if (!game.Available()) return 1;
    RunEventsUntil([&] { return game.BufferMs(false) > 0 && game.BufferMs(true) > 0; }, std::chrono::seconds(2));
    RunEventsUntil([] { return false; }, std::chrono::milliseconds(300));
    sinkIdleUs = ConfiguredSinkLatencyUs();
    idleBufferMs[0] = game.BufferMs(false);
    idleBufferMs[1] = game.BufferMs(true);
    game.Load("pellet1.wav", file.toStdString(), false);
    // A long effect of silence keeps the effects stream running, as a run of pellets does.
    const std::filesystem::path hushFile = std::filesystem::temp_directory_path() / "gobbler-latency-hush.wav";
    {
      const std::vector<std::uint8_t> hush = gv::sound::EncodeWav(std::vector<std::int16_t>(gv::sound::kMixRate * 60), gv::sound::kMixRate);
      std::ofstream(hushFile, std::ios::binary).write(reinterpret_cast<const char*>(hush.data()), static_cast<std::streamsize>(hush.size()));
    }
    game.Load("hush.wav", hushFile, false);
    std::filesystem::remove(hushFile);
    auto corked = [&] { return game.Corked(false); };
    Measure(monitor, [&] { game.Play("pellet1.wav"); });
    for (int i = 0; i < cues; ++i) {
      RunEventsUntil(corked, std::chrono::seconds(2));
      if (auto ms = Measure(monitor, [&] { game.Play("pellet1.wav"); })) corkedMs.push_back(*ms);
    }
    game.Play("hush.wav");
    for (int i = 0; i < cues; ++i)
      if (auto ms = Measure(monitor, [&] { game.Play("pellet1.wav"); })) runningMs.push_back(*ms);
    playingBufferMs[0] = game.BufferMs(false);
    game.Stop("hush.wav");
  }

  // The reference: Qt's own effect playback, a preloaded QSoundEffect.
  QSoundEffect effect(output);
  effect.setSource(QUrl::fromLocalFile(file));
  RunEventsUntil([&] { return effect.status() == QSoundEffect::Ready || effect.status() == QSoundEffect::Error; },
                 std::chrono::seconds(5));
  if (effect.status() != QSoundEffect::Ready) {
    std::fprintf(stderr, "%s did not load\n", qPrintable(file));
    return 1;
  }
  Measure(monitor, [&] { effect.play(); });
  std::vector<double> effectMs;
  for (int i = 0; i < cues; ++i)
    if (auto ms = Measure(monitor, [&] { effect.play(); })) effectMs.push_back(*ms);

  const Figures c = Summarize(corkedMs, cues);
  const Figures r = Summarize(runningMs, cues);
  const Figures e = Summarize(effectMs, cues);
  std::printf("cue to first sample at the sink's monitor (ms: median, min, max; cues not heard within 2 s)\n");
  std::printf("  the game, effects stream corked   %7.1f %7.1f %7.1f   %d of %d\n", c.median, c.min, c.max, c.missed, cues);
  std::printf("  the game, effects stream running  %7.1f %7.1f %7.1f   %d of %d\n", r.median, r.min, r.max, r.missed, cues);
  std::printf("  QSoundEffect (reference)          %7.1f %7.1f %7.1f   %d of %d\n", e.median, e.min, e.max, e.missed, cues);
  if (e.median > 0)
    std::printf("  ratio of medians, game / QSoundEffect: corked %.2f, running %.2f\n", c.median / e.median, r.median / e.median);
  std::printf("buffers the server granted the game's streams (ms): effects %d corked, %d playing; music %d corked\n",
              idleBufferMs[0], playingBufferMs[0], idleBufferMs[1]);
  std::printf("sink's configured latency (us): %ld before the game, %ld with its streams corked", sinkBeforeUs, sinkIdleUs);
  if (sinkBeforeUs > 0 && sinkIdleUs > 0) std::printf(" (ratio %.2f)", static_cast<double>(sinkIdleUs) / sinkBeforeUs);
  std::printf("\n");
  // Qt 6.4's PulseAudio engine, a global of Qt Multimedia, sometimes aborts in libpulse while it
  // is torn down at exit (seen 2 runs in 8). The figures are out first, and the program leaves
  // without running those destructors.
  std::fflush(stdout);
  std::_Exit(c.missed > 0 || r.missed > 0 ? 1 : 0);
}
