// SPDX-License-Identifier: GPL-3.0-or-later
#include "game/sound/pulse_sound_output.h"

#include <pulse/pulseaudio.h>

#include <algorithm>
#include <cstdint>
#include <fstream>
#include <iterator>
#include <map>
#include <vector>

#include "game/sound/sound_mixer.h"

namespace gv::sound {
namespace {

constexpr std::size_t kBytesPerFrame = sizeof(std::int16_t);

std::uint32_t BytesFor(int ms) { return static_cast<std::uint32_t>(kMixRate / 1000 * ms) * kBytesPerFrame; }

// The operations are sent and forgotten: nothing waits for the server's answer.
void Run(pa_operation* op) {
  if (op != nullptr) pa_operation_unref(op);
}

pa_buffer_attr Sizes(int bufferMs, int requestMs) {
  pa_buffer_attr attr{};
  attr.maxlength = static_cast<std::uint32_t>(-1);
  attr.tlength = BytesFor(bufferMs);
  attr.prebuf = static_cast<std::uint32_t>(-1);
  attr.minreq = BytesFor(requestMs);
  attr.fragsize = static_cast<std::uint32_t>(-1);
  return attr;
}

}  // namespace

// Everything here is touched under the loop's lock only: by libpulse's thread in its callbacks,
// and by the game's thread in the public calls, which never wait for the server.
struct PulseSoundOutput::Impl {
  // One playback stream of the connection and the mixer that feeds it. The mixer outlives the
  // stream: the sounds stay loaded, and the loop chosen plays on, across a reconnection.
  struct Stream {
    pa_stream* stream = nullptr;
    SoundMixer mixer;
    const char* name = "";
    bool corked = true;
    int silentFrames = 0;  // written since the mixer last played
    int corkAfterFrames = 0;
    int queueFrames = 0;  // the most the server holds queued while playing
    pa_buffer_attr playing{};
    pa_buffer_attr idle{};
    std::uint32_t granted = 0;  // the buffer the server granted the last request for one, bytes
    std::vector<std::int16_t> chunk;
  };
  enum class Link { Down, Connecting, Up };

  Impl();
  ~Impl();

  void StartAttempt();
  bool OpenStream(Stream& s);
  void StreamChanged();
  void LinkUp();
  void Lost();
  void TearDown();
  void Poke();
  void FreeTimer();
  static void Fill(Stream& s, std::size_t bytes);
  static void Wake(Stream& s, bool wasSilent);
  static void AskForBuffer(Stream& s, const pa_buffer_attr& attr);

  pa_threaded_mainloop* loop = nullptr;
  pa_mainloop_api* api = nullptr;
  pa_context* context = nullptr;
  Stream music;
  Stream effects;
  Link link = Link::Down;
  bool settled = false;  // the first attempt has ended, one way or the other
  bool everUp = false;
  bool closing = false;
  bool attemptQueued = false;
  pa_usec_t retryAt = 0;  // on the monotonic clock
  int retryMs = PulseSoundOutput::kRetryFirstMs;
  pa_time_event* timer = nullptr;  // connecting: the attempt's limit; down: the retry
  int attempts = 0;
  // The game's thread only.
  std::map<std::string, Stream*> streamOf;
  FailureHandler failed;
};

PulseSoundOutput::Impl::Impl() {
  music.name = "Music";
  effects.name = "Effects";
  auto configure = [](Stream& s, int bufferMs, int requestMs, int corkAfterMs) {
    s.playing = Sizes(bufferMs, requestMs);
    // A corked stream still counts when the server chooses how often to wake for its sink, so a
    // corked one asks for a long buffer: a silent game does not keep the sink at low latency.
    s.idle = Sizes(kIdleBufferMs, kIdleBufferMs / 4);
    s.queueFrames = static_cast<int>(s.playing.tlength / kBytesPerFrame);
    s.corkAfterFrames = std::max(kMixRate / 1000 * corkAfterMs, s.queueFrames);
  };
  configure(music, kMusicBufferMs, kMusicRequestMs, kMusicCorkAfterMs);
  configure(effects, kEffectsBufferMs, kEffectsRequestMs, kEffectsCorkAfterMs);
  loop = pa_threaded_mainloop_new();
  if (loop == nullptr) {
    settled = true;
    return;
  }
  api = pa_threaded_mainloop_get_api(loop);
  if (pa_threaded_mainloop_start(loop) < 0) {
    pa_threaded_mainloop_free(loop);
    loop = nullptr;
    settled = true;
    return;
  }
  pa_threaded_mainloop_lock(loop);
  StartAttempt();
  pa_threaded_mainloop_unlock(loop);
}

PulseSoundOutput::Impl::~Impl() {
  if (loop == nullptr) return;
  pa_threaded_mainloop_lock(loop);
  closing = true;
  TearDown();
  pa_threaded_mainloop_unlock(loop);
  // The loop's thread ends before the loop is freed, so no callback can run into freed memory.
  pa_threaded_mainloop_stop(loop);
  pa_threaded_mainloop_free(loop);
}

void PulseSoundOutput::Impl::FreeTimer() {
  if (timer != nullptr) api->time_free(timer);
  timer = nullptr;
}

void PulseSoundOutput::Impl::StartAttempt() {
  FreeTimer();
  link = Link::Connecting;
  ++attempts;
  pa_proplist* props = pa_proplist_new();
  pa_proplist_sets(props, PA_PROP_APPLICATION_NAME, "Gobbler Vortex");
  pa_proplist_sets(props, PA_PROP_MEDIA_ROLE, "game");
  context = pa_context_new_with_proplist(api, "Gobbler Vortex", props);
  pa_proplist_free(props);
  if (context == nullptr) return Lost();
  pa_context_set_state_callback(
      context,
      [](pa_context* c, void* self) {
        auto* me = static_cast<Impl*>(self);
        const pa_context_state_t state = pa_context_get_state(c);
        if (state == PA_CONTEXT_READY) {
          if (!me->OpenStream(me->music) || !me->OpenStream(me->effects)) me->Lost();
        } else if (!PA_CONTEXT_IS_GOOD(state)) {
          me->Lost();
        }
      },
      this);
  // No autospawn: without a server the game is silent at once, it does not start one.
  if (pa_context_connect(context, nullptr, PA_CONTEXT_NOAUTOSPAWN, nullptr) < 0) {
    if (link == Link::Connecting) Lost();  // unless the state callback has told it already
    return;
  }
  if (link != Link::Connecting) return;
  // Bounded: a server that accepts the connection and then says nothing is given up on.
  timer = pa_context_rttime_new(
      context, pa_rtclock_now() + static_cast<pa_usec_t>(kConnectLimitMs) * PA_USEC_PER_MSEC,
      [](pa_mainloop_api*, pa_time_event*, const struct timeval*, void* self) {
        auto* me = static_cast<Impl*>(self);
        if (me->link == Link::Connecting) me->Lost();
      },
      this);
}

bool PulseSoundOutput::Impl::OpenStream(Stream& s) {
  const pa_sample_spec spec{PA_SAMPLE_S16LE, static_cast<std::uint32_t>(kMixRate), 1};
  s.stream = pa_stream_new(context, s.name, &spec, nullptr);
  if (s.stream == nullptr) return false;
  s.corked = true;
  s.silentFrames = 0;
  pa_stream_set_state_callback(
      s.stream, [](pa_stream*, void* self) { static_cast<Impl*>(self)->StreamChanged(); }, this);
  pa_stream_set_write_callback(
      s.stream, [](pa_stream*, std::size_t bytes, void* stream) { Fill(*static_cast<Stream*>(stream), bytes); }, &s);
  // Corked from the start: it plays when a sound asks for it.
  const auto flags = static_cast<pa_stream_flags_t>(PA_STREAM_START_CORKED | PA_STREAM_ADJUST_LATENCY);
  return pa_stream_connect_playback(s.stream, nullptr, &s.idle, flags, nullptr, nullptr) >= 0;
}

void PulseSoundOutput::Impl::StreamChanged() {
  if (link == Link::Down) return;
  bool ready = true;
  for (Stream* s : {&music, &effects}) {
    if (s->stream == nullptr) return;  // the second one is not made yet
    const pa_stream_state_t state = pa_stream_get_state(s->stream);
    if (!PA_STREAM_IS_GOOD(state)) return Lost();
    ready = ready && state == PA_STREAM_READY;
    if (state == PA_STREAM_READY && s->granted == 0)
      if (const pa_buffer_attr* attr = pa_stream_get_buffer_attr(s->stream)) s->granted = attr->tlength;
  }
  if (ready && link == Link::Connecting) LinkUp();
}

void PulseSoundOutput::Impl::LinkUp() {
  FreeTimer();
  link = Link::Up;
  everUp = true;
  settled = true;
  retryMs = kRetryFirstMs;
  // What was chosen while the server was away plays now: the loop, and a cue that came while
  // connecting.
  for (Stream* s : {&music, &effects})
    if (s->mixer.Playing()) Wake(*s, true);
  pa_threaded_mainloop_signal(loop, 0);
}

void PulseSoundOutput::Impl::TearDown() {
  FreeTimer();
  for (Stream* s : {&music, &effects}) {
    if (s->stream == nullptr) continue;
    pa_stream_set_write_callback(s->stream, nullptr, nullptr);
    pa_stream_set_state_callback(s->stream, nullptr, nullptr);
    pa_stream_disconnect(s->stream);
    pa_stream_unref(s->stream);
    s->stream = nullptr;
    s->corked = true;
    s->granted = 0;
  }
  if (context != nullptr) {
    pa_context_set_state_callback(context, nullptr, nullptr);
    pa_context_disconnect(context);
    pa_context_unref(context);
    context = nullptr;
  }
}

void PulseSoundOutput::Impl::Lost() {
  // From a callback of the context or a stream: libpulse holds its own reference to the object
  // while its callback runs, so they can go here.
  TearDown();
  // An effect cut short is not worth hearing late; the loop plays on once the server is back.
  effects.mixer.StopAll();
  link = Link::Down;
  settled = true;
  retryAt = pa_rtclock_now() + static_cast<pa_usec_t>(retryMs) * PA_USEC_PER_MSEC;
  if (!closing) {
    // While a loop should be sounding nothing else may come to ask (the title waits for the
    // player), so a timer tries again by itself then. Wall-clock time: there is no context to
    // give the monotonic one, and a clock step only moves one attempt.
    struct timeval at;
    pa_timeval_add(pa_gettimeofday(&at), static_cast<pa_usec_t>(retryMs) * PA_USEC_PER_MSEC);
    timer = api->time_new(
        api, &at,
        [](pa_mainloop_api*, pa_time_event*, const struct timeval*, void* self) {
          auto* me = static_cast<Impl*>(self);
          me->FreeTimer();
          if (me->link == Link::Down && !me->closing && me->music.mixer.Playing()) me->StartAttempt();
        },
        this);
  }
  retryMs = std::min(2 * retryMs, kRetryLastMs);
  pa_threaded_mainloop_signal(loop, 0);
}

void PulseSoundOutput::Impl::Poke() {
  // On the game's thread at a cue or a change of the music: the attempt itself runs on libpulse's
  // thread (reading the client configuration may take a while), never here.
  if (loop == nullptr || link != Link::Down || attemptQueued || pa_rtclock_now() < retryAt) return;
  attemptQueued = true;
  link = Link::Connecting;
  pa_mainloop_api_once(
      api,
      [](pa_mainloop_api*, void* self) {
        auto* me = static_cast<Impl*>(self);
        me->attemptQueued = false;
        if (!me->closing && me->context == nullptr) me->StartAttempt();
      },
      this);
}

void PulseSoundOutput::Impl::Fill(Stream& s, std::size_t bytes) {
  // On libpulse's thread, under its lock (or on the game's thread holding it).
  if (bytes < kBytesPerFrame || s.stream == nullptr || pa_stream_get_state(s.stream) != PA_STREAM_READY) return;
  const int frames = static_cast<int>(bytes / kBytesPerFrame);
  s.chunk.resize(static_cast<std::size_t>(frames));
  const bool sounding = s.mixer.Playing();
  s.mixer.Mix(s.chunk.data(), frames);
  pa_stream_write(s.stream, s.chunk.data(), static_cast<std::size_t>(frames) * kBytesPerFrame, nullptr, 0,
                  PA_SEEK_RELATIVE);
  s.silentFrames = sounding ? 0 : s.silentFrames + frames;
  // Corked once everything queued is silence: the server then asks for nothing more.
  if (!s.corked && s.silentFrames >= s.corkAfterFrames) {
    Run(pa_stream_cork(s.stream, 1, nullptr, nullptr));
    AskForBuffer(s, s.idle);
    s.corked = true;
  }
}

void PulseSoundOutput::Impl::AskForBuffer(Stream& s, const pa_buffer_attr& attr) {
  // The answer is kept as the server gave it: the stream's own attributes may be changed again
  // by the server's later adjustments, which do not change what the stream asked for.
  Run(pa_stream_set_buffer_attr(
      s.stream, &attr,
      [](pa_stream* stream, int ok, void* self) {
        const pa_buffer_attr* granted = pa_stream_get_buffer_attr(stream);
        if (ok && granted != nullptr) static_cast<Stream*>(self)->granted = granted->tlength;
      },
      &s));
}

void PulseSoundOutput::Impl::Wake(Stream& s, bool wasSilent) {
  // With nothing but silence queued (always so when corked), the queue is dropped and refilled at
  // once, so the sound starts now rather than behind a buffer of silence. Otherwise it joins the
  // mix at the next request.
  // The server handles these in the order they are sent, so the sizes change before the refill.
  if (s.corked) AskForBuffer(s, s.playing);
  if (wasSilent && (s.corked || s.silentFrames >= s.queueFrames)) {
    Run(pa_stream_flush(s.stream, nullptr, nullptr));
    Fill(s, static_cast<std::size_t>(s.queueFrames) * kBytesPerFrame);
  }
  s.silentFrames = 0;
  if (!s.corked) return;
  s.corked = false;
  Run(pa_stream_cork(s.stream, 0, nullptr, nullptr));
}

PulseSoundOutput::PulseSoundOutput() : m(std::make_unique<Impl>()) {}

PulseSoundOutput::~PulseSoundOutput() = default;

bool PulseSoundOutput::Available() {
  if (m->loop == nullptr) return false;
  pa_threaded_mainloop_lock(m->loop);
  // Each attempt ends within its limit, so this wait does too.
  while (!m->settled) pa_threaded_mainloop_wait(m->loop);
  const bool up = m->everUp;
  pa_threaded_mainloop_unlock(m->loop);
  return up;
}

void PulseSoundOutput::SetFailureHandler(FailureHandler handler) { m->failed = std::move(handler); }

bool PulseSoundOutput::loaded(const std::string& name) const { return m->streamOf.count(name) != 0; }

bool PulseSoundOutput::Connected() const {
  if (m->loop == nullptr) return false;
  pa_threaded_mainloop_lock(m->loop);
  const bool up = m->link == Impl::Link::Up;
  pa_threaded_mainloop_unlock(m->loop);
  return up;
}

bool PulseSoundOutput::Corked(bool music) const {
  if (m->loop == nullptr) return true;
  pa_threaded_mainloop_lock(m->loop);
  const bool corked = (music ? m->music : m->effects).corked;
  pa_threaded_mainloop_unlock(m->loop);
  return corked;
}

int PulseSoundOutput::BufferMs(bool music) const {
  if (m->loop == nullptr) return 0;
  pa_threaded_mainloop_lock(m->loop);
  const int ms = static_cast<int>((music ? m->music : m->effects).granted / kBytesPerFrame * 1000 / kMixRate);
  pa_threaded_mainloop_unlock(m->loop);
  return ms;
}

int PulseSoundOutput::Attempts() const {
  if (m->loop == nullptr) return 0;
  pa_threaded_mainloop_lock(m->loop);
  const int attempts = m->attempts;
  pa_threaded_mainloop_unlock(m->loop);
  return attempts;
}

void PulseSoundOutput::Load(const std::string& name, const std::filesystem::path& file, bool loops) {
  std::ifstream in(file, std::ios::binary);
  std::vector<std::uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  std::vector<std::int16_t> samples = WavSamples(bytes);
  if (samples.empty()) {
    if (m->failed) m->failed(name, "cannot be read");
    return;
  }
  if (m->loop == nullptr) return;
  Impl::Stream& s = loops ? m->music : m->effects;
  pa_threaded_mainloop_lock(m->loop);
  s.mixer.Load(name, std::move(samples), loops);
  pa_threaded_mainloop_unlock(m->loop);
  m->streamOf[name] = &s;
}

void PulseSoundOutput::Play(const std::string& name) {
  const auto it = m->streamOf.find(name);
  if (it == m->streamOf.end()) return;
  Impl::Stream& s = *it->second;
  pa_threaded_mainloop_lock(m->loop);
  m->Poke();
  if (m->link == Impl::Link::Up) {
    const bool wasSilent = !s.mixer.Playing();
    s.mixer.Play(name);
    Impl::Wake(s, wasSilent);
  } else if (m->link == Impl::Link::Connecting || &s == &m->music) {
    // Heard once the streams are up: a cue while connecting, and the loop whenever that is.
    s.mixer.Play(name);
  }
  pa_threaded_mainloop_unlock(m->loop);
}

void PulseSoundOutput::Stop(const std::string& name) {
  const auto it = m->streamOf.find(name);
  if (it == m->streamOf.end()) return;
  Impl::Stream& s = *it->second;
  pa_threaded_mainloop_lock(m->loop);
  m->Poke();
  const bool sounding = s.mixer.Playing(name);
  s.mixer.Stop(name);
  // What is queued of it is dropped, so that it goes quiet at once; the stream asks again for
  // whatever else plays.
  if (sounding && !s.corked && m->link == Impl::Link::Up) Run(pa_stream_flush(s.stream, nullptr, nullptr));
  pa_threaded_mainloop_unlock(m->loop);
}

void PulseSoundOutput::SetVolume(const std::string& name, double volume) {
  const auto it = m->streamOf.find(name);
  if (it == m->streamOf.end()) return;
  pa_threaded_mainloop_lock(m->loop);
  m->Poke();
  it->second->mixer.SetVolume(name, volume);
  pa_threaded_mainloop_unlock(m->loop);
}

}  // namespace gv::sound
