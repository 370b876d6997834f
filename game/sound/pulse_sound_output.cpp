#include "game/sound/pulse_sound_output.h"

#include <algorithm>
#include <fstream>
#include <iterator>

namespace gv::sound {
namespace {

constexpr std::size_t kBytesPerFrame = sizeof(std::int16_t);

std::uint32_t BytesFor(int ms) { return static_cast<std::uint32_t>(kMixRate / 1000 * ms) * kBytesPerFrame; }

// The operations are sent and forgotten: nothing waits for the server's answer.
void Run(pa_operation* op) {
  if (op != nullptr) pa_operation_unref(op);
}

// Every state change wakes whoever waits on the main thread; they look at the states themselves.
void SignalChange(pa_threaded_mainloop* loop) { pa_threaded_mainloop_signal(loop, 0); }

}  // namespace

PulseSoundOutput::~PulseSoundOutput() { Close(); }

void PulseSoundOutput::Close() {
  if (m_loop == nullptr) return;
  pa_threaded_mainloop_lock(m_loop);
  for (Stream* s : {&m_music, &m_effects}) {
    if (s->stream == nullptr) continue;
    pa_stream_set_write_callback(s->stream, nullptr, nullptr);
    pa_stream_set_state_callback(s->stream, nullptr, nullptr);
    pa_stream_disconnect(s->stream);
    pa_stream_unref(s->stream);
    s->stream = nullptr;
  }
  if (m_context != nullptr) {
    pa_context_set_state_callback(m_context, nullptr, nullptr);
    pa_context_disconnect(m_context);
    pa_context_unref(m_context);
    m_context = nullptr;
  }
  pa_threaded_mainloop_unlock(m_loop);
  // The loop's thread ends before the loop is freed, so no callback can run into freed memory.
  pa_threaded_mainloop_stop(m_loop);
  pa_threaded_mainloop_free(m_loop);
  m_loop = nullptr;
}

bool PulseSoundOutput::WaitFor(const std::function<bool()>& done) {
  // Bounded: a server that accepts the connection and then says nothing must not hold up the game.
  m_timedOut = false;
  pa_mainloop_api* api = pa_threaded_mainloop_get_api(m_loop);
  pa_time_event* limit = pa_context_rttime_new(
      m_context, pa_rtclock_now() + static_cast<pa_usec_t>(kConnectLimitMs) * PA_USEC_PER_MSEC,
      [](pa_mainloop_api*, pa_time_event*, const struct timeval*, void* self) {
        auto* me = static_cast<PulseSoundOutput*>(self);
        me->m_timedOut = true;
        SignalChange(me->m_loop);
      },
      this);
  while (!done() && !m_timedOut) pa_threaded_mainloop_wait(m_loop);
  if (limit != nullptr) api->time_free(limit);
  return done();
}

bool PulseSoundOutput::Connect() {
  m_loop = pa_threaded_mainloop_new();
  if (m_loop == nullptr) return false;
  pa_proplist* props = pa_proplist_new();
  pa_proplist_sets(props, PA_PROP_APPLICATION_NAME, "Gobbler Vortex");
  pa_proplist_sets(props, PA_PROP_MEDIA_ROLE, "game");
  m_context = pa_context_new_with_proplist(pa_threaded_mainloop_get_api(m_loop), "Gobbler Vortex", props);
  pa_proplist_free(props);
  if (m_context == nullptr) return false;
  pa_context_set_state_callback(
      m_context, [](pa_context*, void* loop) { SignalChange(static_cast<pa_threaded_mainloop*>(loop)); }, m_loop);
  // No autospawn: without a server the game is silent at once, it does not start one.
  if (pa_context_connect(m_context, nullptr, PA_CONTEXT_NOAUTOSPAWN, nullptr) < 0) return false;
  if (pa_threaded_mainloop_start(m_loop) < 0) return false;
  pa_threaded_mainloop_lock(m_loop);
  const bool ready = WaitFor([this] {
    const pa_context_state_t state = pa_context_get_state(m_context);
    return state == PA_CONTEXT_READY || !PA_CONTEXT_IS_GOOD(state);
  }) && pa_context_get_state(m_context) == PA_CONTEXT_READY;
  const bool open = ready && OpenStream(m_music, "Music", kMusicBufferMs, kMusicRequestMs, kMusicCorkAfterMs) &&
                    OpenStream(m_effects, "Effects", kEffectsBufferMs, kEffectsRequestMs, kEffectsCorkAfterMs);
  pa_threaded_mainloop_unlock(m_loop);
  return open;
}

bool PulseSoundOutput::OpenStream(Stream& s, const char* name, int bufferMs, int requestMs, int corkAfterMs) {
  const pa_sample_spec spec{PA_SAMPLE_S16LE, static_cast<std::uint32_t>(kMixRate), 1};
  s.stream = pa_stream_new(m_context, name, &spec, nullptr);
  if (s.stream == nullptr) return false;
  s.corkAfterFrames = kMixRate / 1000 * corkAfterMs;
  pa_stream_set_state_callback(
      s.stream, [](pa_stream*, void* loop) { SignalChange(static_cast<pa_threaded_mainloop*>(loop)); }, m_loop);
  pa_stream_set_write_callback(
      s.stream, [](pa_stream*, std::size_t bytes, void* stream) { Fill(*static_cast<Stream*>(stream), bytes); }, &s);
  auto sizes = [](int ms, int requestMs) {
    pa_buffer_attr attr{};
    attr.maxlength = static_cast<std::uint32_t>(-1);
    attr.tlength = BytesFor(ms);
    attr.prebuf = static_cast<std::uint32_t>(-1);
    attr.minreq = BytesFor(requestMs);
    attr.fragsize = static_cast<std::uint32_t>(-1);
    return attr;
  };
  s.playing = sizes(bufferMs, requestMs);
  // A corked stream still counts when the server chooses how often to wake for its sink, so a
  // corked one asks for a long buffer: a silent game does not keep the sink at low latency.
  s.idle = sizes(kIdleBufferMs, kIdleBufferMs / 4);
  s.queueFrames = static_cast<int>(s.playing.tlength / kBytesPerFrame);
  s.corkAfterFrames = std::max(s.corkAfterFrames, s.queueFrames);
  // Corked from the start: it plays when a sound asks for it.
  const auto flags = static_cast<pa_stream_flags_t>(PA_STREAM_START_CORKED | PA_STREAM_ADJUST_LATENCY);
  if (pa_stream_connect_playback(s.stream, nullptr, &s.idle, flags, nullptr, nullptr) < 0) return false;
  return WaitFor([&s] {
           const pa_stream_state_t state = pa_stream_get_state(s.stream);
           return state == PA_STREAM_READY || !PA_STREAM_IS_GOOD(state);
         }) &&
         pa_stream_get_state(s.stream) == PA_STREAM_READY;
}

bool PulseSoundOutput::Available() {
  if (m_loop != nullptr) return Connected();
  if (Connect()) return true;
  Close();  // no thread of libpulse's stays behind in a game without sound
  return false;
}

bool PulseSoundOutput::Connected() const {
  if (m_loop == nullptr || m_context == nullptr) return false;
  pa_threaded_mainloop_lock(m_loop);
  const bool up = !Dead();
  pa_threaded_mainloop_unlock(m_loop);
  return up;
}

bool PulseSoundOutput::Dead() const {
  // A server gone mid-game leaves the game silent; libpulse reports it through these states.
  return pa_context_get_state(m_context) != PA_CONTEXT_READY || m_music.stream == nullptr ||
         m_effects.stream == nullptr || pa_stream_get_state(m_music.stream) != PA_STREAM_READY ||
         pa_stream_get_state(m_effects.stream) != PA_STREAM_READY;
}

bool PulseSoundOutput::Corked(bool music) const {
  if (m_loop == nullptr) return true;
  pa_threaded_mainloop_lock(m_loop);
  const bool corked = (music ? m_music : m_effects).corked;
  pa_threaded_mainloop_unlock(m_loop);
  return corked;
}

void PulseSoundOutput::Fill(Stream& s, std::size_t bytes) {
  // On libpulse's thread, under its lock (or on the main thread holding it).
  if (bytes < kBytesPerFrame || pa_stream_get_state(s.stream) != PA_STREAM_READY) return;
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
    Run(pa_stream_set_buffer_attr(s.stream, &s.idle, nullptr, nullptr));
    s.corked = true;
  }
}

void PulseSoundOutput::Wake(Stream& s, bool wasSilent) {
  // With nothing but silence queued (always so when corked), the queue is dropped and refilled at
  // once, so the sound starts now rather than behind a buffer of silence. Otherwise it joins the
  // mix at the next request.
  // The server handles these in the order they are sent, so the sizes change before the refill.
  if (s.corked) Run(pa_stream_set_buffer_attr(s.stream, &s.playing, nullptr, nullptr));
  if (wasSilent && (s.corked || s.silentFrames >= s.queueFrames)) {
    Run(pa_stream_flush(s.stream, nullptr, nullptr));
    Fill(s, static_cast<std::size_t>(s.queueFrames) * kBytesPerFrame);
  }
  s.silentFrames = 0;
  if (!s.corked) return;
  s.corked = false;
  Run(pa_stream_cork(s.stream, 0, nullptr, nullptr));
}

void PulseSoundOutput::Load(const std::string& name, const std::filesystem::path& file, bool loops) {
  std::ifstream in(file, std::ios::binary);
  std::vector<std::uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  std::vector<std::int16_t> samples = WavSamples(bytes);
  if (samples.empty()) {
    if (m_failed) m_failed(name, "cannot be read");
    return;
  }
  Stream& s = loops ? m_music : m_effects;
  if (m_loop == nullptr) return;
  pa_threaded_mainloop_lock(m_loop);
  s.mixer.Load(name, std::move(samples), loops);
  pa_threaded_mainloop_unlock(m_loop);
  m_streamOf[name] = &s;
}

void PulseSoundOutput::Play(const std::string& name) {
  const auto it = m_streamOf.find(name);
  if (it == m_streamOf.end()) return;
  pa_threaded_mainloop_lock(m_loop);
  if (!Dead()) {
    const bool wasSilent = !it->second->mixer.Playing();
    it->second->mixer.Play(name);
    Wake(*it->second, wasSilent);
  }
  pa_threaded_mainloop_unlock(m_loop);
}

void PulseSoundOutput::Stop(const std::string& name) {
  const auto it = m_streamOf.find(name);
  if (it == m_streamOf.end()) return;
  Stream& s = *it->second;
  pa_threaded_mainloop_lock(m_loop);
  const bool sounding = s.mixer.Playing(name);
  s.mixer.Stop(name);
  // What is queued of it is dropped, so that it goes quiet at once; the stream asks again for
  // whatever else plays.
  if (sounding && !s.corked && !Dead()) Run(pa_stream_flush(s.stream, nullptr, nullptr));
  pa_threaded_mainloop_unlock(m_loop);
}

void PulseSoundOutput::SetVolume(const std::string& name, double volume) {
  const auto it = m_streamOf.find(name);
  if (it == m_streamOf.end()) return;
  pa_threaded_mainloop_lock(m_loop);
  it->second->mixer.SetVolume(name, volume);
  pa_threaded_mainloop_unlock(m_loop);
}

}  // namespace gv::sound
