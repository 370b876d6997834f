// SPDX-License-Identifier: GPL-3.0-or-later
#include "game/world/replay/replay_file.h"

#include <algorithm>

#include "game/world/replay/level_hash.h"

namespace gv {
namespace {

// Turns a Replay into bytes and back. Both directions walk the fields in the same order, with
// nothing in the file to name them, so a field added to EncodeReplay must be read at the same
// place in DecodeReplay, under a new format version. Encoding ends with a hash of all the bytes
// before it; decoding compares that hash before reading the fields after the format version, then
// tests the values themselves. A refusal returns a default replay with the reason, never a
// half-read one.
constexpr std::size_t kCheckBytes = 8;
// A text's length is stored in one byte, which can state 255 at most.
constexpr std::size_t kMaxText = 255;

// Appends fields to a growing byte vector. Signed values go through the unsigned type of the same
// width, which keeps their bits: the int16 -2 becomes 0xFFFE and is stored as FE FF.
class Writer {
public:
  void U8(std::uint8_t v) { m_bytes.push_back(v); }
  void U16(std::uint16_t v) { Unsigned(v, 2); }
  void U32(std::uint32_t v) { Unsigned(v, 4); }
  void U64(std::uint64_t v) { Unsigned(v, 8); }
  void I16(std::int16_t v) { U16(static_cast<std::uint16_t>(v)); }
  void I32(std::int32_t v) { U32(static_cast<std::uint32_t>(v)); }
  void I64(std::int64_t v) { U64(static_cast<std::uint64_t>(v)); }
  void Text(const std::string& text) {
    const std::size_t n = std::min(text.size(), kMaxText);
    U8(static_cast<std::uint8_t>(n));
    m_bytes.insert(m_bytes.end(), text.begin(), text.begin() + static_cast<std::ptrdiff_t>(n));
  }
  void Raw(std::span<const char> chars) {
    for (const char c : chars) U8(static_cast<std::uint8_t>(c));
  }
  std::vector<std::uint8_t>& bytes() { return m_bytes; }

private:
  void Unsigned(std::uint64_t v, int size) {
    // The lowest byte goes first whatever the machine's own byte order: 0x1234 with size 2 gives
    // 34, then 12.
    for (int i = 0; i < size; ++i) m_bytes.push_back(static_cast<std::uint8_t>(v >> (8 * i)));
  }
  std::vector<std::uint8_t> m_bytes;
};

// Reads fields in order; once a field runs past the end, every later read gives 0 and failed() is set.
class Reader {
public:
  explicit Reader(std::span<const std::uint8_t> bytes) : m_bytes(bytes) {}
  std::uint8_t U8() { return static_cast<std::uint8_t>(Unsigned(1)); }
  std::uint16_t U16() { return static_cast<std::uint16_t>(Unsigned(2)); }
  std::uint32_t U32() { return static_cast<std::uint32_t>(Unsigned(4)); }
  std::uint64_t U64() { return Unsigned(8); }
  std::int16_t I16() { return static_cast<std::int16_t>(U16()); }
  std::int32_t I32() { return static_cast<std::int32_t>(U32()); }
  std::int64_t I64() { return static_cast<std::int64_t>(U64()); }
  std::string Text() {
    const std::size_t n = U8();
    // A length that runs past the end marks the reader as failed and gives an empty text.
    if (!Has(n)) return {};
    std::string text(reinterpret_cast<const char*>(m_bytes.data() + m_at), n);
    m_at += n;
    return text;
  }
  void Raw(std::span<char> chars) {
    for (char& c : chars) c = static_cast<char>(U8());
  }
  bool failed() const { return m_failed; }
  std::size_t left() const { return m_bytes.size() - m_at; }

private:
  // Each read asks here before it touches the bytes. A failure sticks, and m_at moves only after a
  // successful test, so it never passes the end and left() cannot wrap.
  bool Has(std::size_t n) {
    if (m_failed || left() < n) {
      m_failed = true;
      return false;
    }
    return true;
  }
  std::uint64_t Unsigned(int size) {
    if (!Has(static_cast<std::size_t>(size))) return 0;
    std::uint64_t v = 0;
    // The reverse of Writer: the bytes 34 12 give 0x34 | 0x12 << 8, which is 0x1234.
    for (int i = 0; i < size; ++i) v |= static_cast<std::uint64_t>(m_bytes[m_at + static_cast<std::size_t>(i)]) << (8 * i);
    m_at += static_cast<std::size_t>(size);
    return v;
  }
  std::span<const std::uint8_t> m_bytes;
  std::size_t m_at = 0;
  bool m_failed = false;
};

// Relies on the kinds being numbered without gaps, so 0 and 9 are refused. A kind added after
// Restart needs the upper bound moved.
bool KnownInput(std::uint8_t v) { return v >= static_cast<std::uint8_t>(ReplayInput::Direction) && v <= static_cast<std::uint8_t>(ReplayInput::Restart); }

ReplayReading Damaged(std::string detail) {
  ReplayReading reading;
  reading.fault = ReplayFault::Damaged;
  reading.detail = std::move(detail);
  return reading;
}

}  // namespace

std::vector<std::uint8_t> EncodeReplay(const Replay& r) {
  Writer w;
  w.Raw(kReplayMagic);
  w.U16(kReplayFormatVersion);
  w.U16(r.rulesVersion);
  w.Text(r.programVersion);
  w.I64(r.recordedAt);
  w.Text(r.pack);
  w.U64(r.levelFileHash);
  for (const std::int16_t v : {r.settings.lives, r.settings.bonusLifePoints, r.settings.startingLevel, r.settings.speed,
                               r.settings.ghostAggressiveness}) {
    w.I16(v);
  }
  w.U32(r.seed);
  w.I16(r.startingLevel);
  const ReplayCarryOver& c = r.carryOver;
  for (const std::int16_t v : {c.bonusProgress, c.ghostsEatenInRow, c.gobblerStepCounter, c.pelletsEaten}) w.I16(v);
  for (const ReplayCarryOver::Ghost& g : c.ghosts) {
    w.I16(g.stepCounter);
    w.I16(g.memoryX);
    w.I16(g.memoryY);
    for (const std::int16_t v : g.historyX) w.I16(v);
    for (const std::int16_t v : g.historyY) w.I16(v);
  }
  w.I32(r.result.score);
  w.I16(r.result.level);
  w.U32(r.result.ticks);
  w.U8(r.inHallOfFame ? 1 : 0);
  w.Raw(r.hallOfFameName);
  // The count goes ahead of the events so that decoding can compare it with the bytes left.
  w.U32(static_cast<std::uint32_t>(r.events.size()));
  for (const ReplayEvent& e : r.events) {
    w.U32(e.at.tick);
    w.U16(e.at.yield);
    w.U8(static_cast<std::uint8_t>(e.input));
    w.I16(e.value);
  }
  // The hash is computed before U64 appends it, so it does not cover itself.
  w.U64(Fnv1a64(w.bytes()));
  // bytes() returns a reference, so without the move the whole vector would be copied.
  return std::move(w.bytes());
}

ReplayReading DecodeReplay(std::span<const std::uint8_t> bytes) {
  // The size is tested first, so that comparing the magic and reading the two bytes of the format
  // version stay inside the span.
  if (bytes.size() < sizeof kReplayMagic + 2 || !std::equal(std::begin(kReplayMagic), std::end(kReplayMagic), bytes.begin(),
                                                          [](char a, std::uint8_t b) { return static_cast<std::uint8_t>(a) == b; })) {
    return Damaged("it is not a Gobbler Vortex replay");
  }
  if (bytes.size() > kMaxReplayBytes) return Damaged("it is far too large");
  Reader in(bytes.subspan(sizeof kReplayMagic));
  const std::uint16_t format = in.U16();
  // Judged before the check, because a newer format may be laid out differently and would
  // otherwise be reported as damaged.
  if (format > kReplayFormatVersion) {
    ReplayReading reading;
    reading.fault = ReplayFault::NewerFormat;
    reading.detail = "it has format version " + std::to_string(format) + ", and this program reads version " +
                     std::to_string(kReplayFormatVersion);
    return reading;
  }
  if (format != kReplayFormatVersion) return Damaged("its format version " + std::to_string(format) + " is unknown");
  const std::size_t body = bytes.size() - kCheckBytes;
  std::uint64_t stored = 0;
  for (std::size_t i = 0; i < kCheckBytes; ++i) stored |= static_cast<std::uint64_t>(bytes[body + i]) << (8 * i);
  if (Fnv1a64(bytes.first(body)) != stored) return Damaged("its check does not match: it is cut short or altered");

  ReplayReading reading;
  Replay& r = reading.replay;
  // This span ends before the check, so that left() further down counts the events' bytes alone.
  Reader f(bytes.first(body).subspan(sizeof kReplayMagic + 2));
  r.rulesVersion = f.U16();
  r.programVersion = f.Text();
  r.recordedAt = f.I64();
  r.pack = f.Text();
  r.levelFileHash = f.U64();
  for (std::int16_t* v : {&r.settings.lives, &r.settings.bonusLifePoints, &r.settings.startingLevel, &r.settings.speed,
                          &r.settings.ghostAggressiveness}) {
    *v = f.I16();
  }
  r.seed = f.U32();
  r.startingLevel = f.I16();
  ReplayCarryOver& c = r.carryOver;
  for (std::int16_t* v : {&c.bonusProgress, &c.ghostsEatenInRow, &c.gobblerStepCounter, &c.pelletsEaten}) *v = f.I16();
  for (ReplayCarryOver::Ghost& g : c.ghosts) {
    g.stepCounter = f.I16();
    g.memoryX = f.I16();
    g.memoryY = f.I16();
    for (std::int16_t& v : g.historyX) v = f.I16();
    for (std::int16_t& v : g.historyY) v = f.I16();
  }
  r.result.score = f.I32();
  r.result.level = f.I16();
  r.result.ticks = f.U32();
  const std::uint8_t inHall = f.U8();
  f.Raw(r.hallOfFameName);
  const std::uint32_t count = f.U32();
  // One test covers all the reads above, since a failure sticks and later reads give 0.
  if (f.failed()) return Damaged("it is cut short");
  if (inHall > 1) return Damaged("its hall-of-fame mark is " + std::to_string(inHall));
  r.inHallOfFame = inHall == 1;
  if (r.result.ticks > kMaxReplayTicks) return Damaged("it claims a game of " + std::to_string(r.result.ticks) + " ticks");
  // Tested before the resize, so a false count reserves no memory. Three events need exactly 27
  // bytes left; fewer or more are refused. The match also means the loop cannot run out of bytes,
  // so failed() is not asked again.
  if (count > kMaxReplayEvents || f.left() != static_cast<std::size_t>(count) * kReplayEventBytes) {
    return Damaged("its " + std::to_string(count) + " events do not fill the file");
  }
  r.events.resize(count);
  ReplayMoment last;
  for (std::uint32_t i = 0; i < count; ++i) {
    ReplayEvent& e = r.events[i];
    e.at.tick = f.U32();
    e.at.yield = f.U16();
    const std::uint8_t input = f.U8();
    e.value = f.I16();
    const std::string which = "its event " + std::to_string(i + 1);
    if (!KnownInput(input)) return Damaged(which + " is of an unknown kind " + std::to_string(input));
    e.input = static_cast<ReplayInput>(input);
    if (e.input == ReplayInput::Direction && (e.value < 0 || e.value > 4)) return Damaged(which + " is no direction");
    if (e.input == ReplayInput::Pause && e.value < 0) return Damaged(which + " is a pause of negative length");
    // Moments compare by tick, then by yield. After (5, 2), another (5, 2) is accepted, since
    // several inputs can share a moment, but (5, 1) is refused.
    if (e.at < last) return Damaged(which + " comes before the one ahead of it");
    // An event at exactly the last tick count is still accepted.
    if (e.at.tick > r.result.ticks) return Damaged(which + " comes after the game's end");
    last = e.at;
  }
  return reading;
}

}  // namespace gv
