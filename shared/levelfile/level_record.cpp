// SPDX-License-Identifier: GPL-3.0-or-later
#include "shared/levelfile/level_record.h"

#include <algorithm>

namespace gv {
namespace {

// Field-by-field little-endian writer and reader over one 461-byte record.
class Writer {
public:
  // Keeps a reference to the caller's array and starts at byte 0, so the order of the calls alone
  // decides where each field lands.
  explicit Writer(RecordBytes& out) : m_out(out) {}
  // Nothing here checks the position, so the fields an encoder writes must not add up to more than
  // 461 bytes.
  void U8(std::uint8_t v) { m_out[m_pos++] = v; }
  // Goes through the unsigned type so that the shift and mask work on the plain bit pattern: -2
  // becomes 0xFFFE and is stored as FE, then FF.
  void I16(std::int16_t v) {
    const auto u = static_cast<std::uint16_t>(v);
    U8(static_cast<std::uint8_t>(u & 0xFF));
    U8(static_cast<std::uint8_t>(u >> 8));
  }
  void Text(const TextField& t) {
    for (char c : t) U8(static_cast<std::uint8_t>(c));
  }
  template <std::size_t N>
  void Bytes(const std::array<std::uint8_t, N>& b) {
    for (auto v : b) U8(v);
  }
  std::size_t pos() const { return m_pos; }

private:
  RecordBytes& m_out;
  std::size_t m_pos = 0;
};

class Reader {
public:
  explicit Reader(std::span<const std::uint8_t, kRecordSize> in) : m_in(in) {}
  std::uint8_t U8() { return m_in[m_pos++]; }
  std::int16_t I16() {
    // The two bytes are read in separate statements because the operands of one expression have no
    // fixed order, and the low byte must come first.
    const unsigned lo = U8();
    const unsigned hi = U8();
    return static_cast<std::int16_t>(static_cast<std::uint16_t>(lo | (hi << 8)));
  }
  TextField Text() {
    TextField t{};
    for (char& c : t) c = static_cast<char>(U8());
    return t;
  }
  template <std::size_t N>
  void Bytes(std::array<std::uint8_t, N>& b) {
    for (auto& v : b) v = U8();
  }
  std::size_t pos() const { return m_pos; }

private:
  std::span<const std::uint8_t, kRecordSize> m_in;
  std::size_t m_pos = 0;
};

}  // namespace

TextField MakeTextField(std::string_view text) {
  TextField field;
  field.fill(' ');
  // The cut counts bytes, not characters, so a multi-byte character that straddles byte 32 is
  // stored in part.
  std::copy_n(text.begin(), std::min(text.size(), field.size()), field.begin());
  return field;
}

std::string FieldText(const TextField& field) { return std::string(field.begin(), field.end()); }

std::string TrimmedFieldText(const TextField& field) {
  std::string text = FieldText(field);
  // When the field is all spaces the search gives npos, and npos + 1 wraps to 0, so the whole text
  // is erased. Zero bytes are not spaces and stay.
  text.erase(text.find_last_not_of(' ') + 1);
  return text;
}

LevelRecord BlankLevel() {
  // Members not set below keep their zero initializers, which makes every board cell Empty.
  LevelRecord level;
  level.name = MakeTextField("<untitled>");
  level.gobbler.startDirX = 1;
  return level;
}

bool IsGameMagic(const LevelFileHeader& header) { return TrimmedFieldText(header.magic) == kLevelMagic; }

LevelFileHeader MakeGameHeader(std::int16_t levelCount) {
  LevelFileHeader header;
  header.levelCount = levelCount;
  header.magic = MakeTextField(kLevelMagic);
  return header;
}

// The fields fill the record exactly: 2 + 32 + 427 = 461 bytes.
RecordBytes EncodeHeader(const LevelFileHeader& header) {
  RecordBytes out{};
  Writer w(out);
  w.I16(header.levelCount);
  w.Text(header.magic);
  w.Bytes(header.unused);
  return out;
}

LevelFileHeader DecodeHeader(std::span<const std::uint8_t, kRecordSize> bytes) {
  Reader r(bytes);
  LevelFileHeader header;
  header.levelCount = r.I16();
  header.magic = r.Text();
  r.Bytes(header.unused);
  return header;
}

// The order of these writes is the file format, and DecodeLevel must read in the same order. The
// sizes add up to the record: 2 + 32 + 361 + 4 for the board part, 14 for the Gobbler, 4 * 6 for
// the ghosts and 4 * 6 for the items, 461 in all.
RecordBytes EncodeLevel(const LevelRecord& level) {
  RecordBytes out{};
  Writer w(out);
  w.I16(level.reserved);
  w.Text(level.name);
  w.Bytes(level.board);
  w.U8(level.schemes.background);
  w.U8(level.schemes.food);
  w.U8(level.schemes.wall1);
  w.U8(level.schemes.wall2);
  const GobblerSetup& g = level.gobbler;
  w.I16(g.moveDelay);
  w.I16(g.drunkMoveDelay);
  w.U8(g.startX);
  w.U8(g.startY);
  w.I16(g.startDirX);
  w.I16(g.startDirY);
  w.I16(g.shieldTime);
  w.I16(g.drunkTime);
  for (const GhostSetup& ghost : level.ghosts) {
    w.U8(ghost.startX);
    w.U8(ghost.startY);
    w.I16(ghost.moveDelay);
    w.I16(ghost.sickMoveDelay);
  }
  for (const ItemSetup& item : level.items) {
    w.I16(item.appearTime);
    w.I16(item.delay);
    w.I16(item.amount);
  }
  return out;
}

// No value is checked or clamped, so start cells off the board and unknown board codes come
// through as stored, and encoding the result gives the same bytes.
LevelRecord DecodeLevel(std::span<const std::uint8_t, kRecordSize> bytes) {
  Reader r(bytes);
  LevelRecord level;
  level.reserved = r.I16();
  level.name = r.Text();
  r.Bytes(level.board);
  level.schemes.background = r.U8();
  level.schemes.food = r.U8();
  level.schemes.wall1 = r.U8();
  level.schemes.wall2 = r.U8();
  GobblerSetup& g = level.gobbler;
  g.moveDelay = r.I16();
  g.drunkMoveDelay = r.I16();
  g.startX = r.U8();
  g.startY = r.U8();
  g.startDirX = r.I16();
  g.startDirY = r.I16();
  g.shieldTime = r.I16();
  g.drunkTime = r.I16();
  for (GhostSetup& ghost : level.ghosts) {
    ghost.startX = r.U8();
    ghost.startY = r.U8();
    ghost.moveDelay = r.I16();
    ghost.sickMoveDelay = r.I16();
  }
  for (ItemSetup& item : level.items) {
    item.appearTime = r.I16();
    item.delay = r.I16();
    item.amount = r.I16();
  }
  return level;
}

}  // namespace gv
