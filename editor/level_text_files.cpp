// SPDX-License-Identifier: GPL-3.0-or-later
#include "editor/level_text_files.h"

#include <cctype>
#include <string_view>

#include "shared/levelfile/atomic_file.h"
#include "shared/leveltext/level_pack_text.h"
#include "shared/leveltext/level_text.h"

namespace gv {
namespace {

// A message box shows the first few mistakes; the rest are counted.
constexpr std::size_t kShownErrors = 8;

}  // namespace

// Three gates run in order: the capped read, the test for a zero byte, the parse. The first that
// fails fills `problem` and returns, so `level` is set only by a parse without errors.
ImportedLevel ImportLevelText(const std::filesystem::path& file) {
  ImportedLevel result;
  const auto bytes = ReadFileStart(file, kMaxLevelTextSize, /*mustFit=*/true);
  if (!bytes.ok()) {
    result.problem = bytes.status.Message();
    return result;
  }
  // The view borrows the bytes, so `bytes` must live until the parse is done. The length is passed
  // explicitly; without it the view would end at the first zero byte and the test below could not
  // find one.
  const std::string_view text(reinterpret_cast<const char*>(bytes.value.data()), bytes.value.size());
  // A text holds no zero byte; every picture, archive and level.dat does. Its bytes as "errors"
  // would say nothing to the designer.
  if (text.find('\0') != std::string_view::npos) {
    result.problem = file.string() + " is not a level text: it holds binary data";
    return result;
  }
  const levels::ParsedLevel parsed = levels::ParseLevelText(text);
  if (parsed.ok()) {
    result.level = parsed.record;
    return result;
  }
  result.problem = file.string() + " is not a level text:\n";
  // With 11 errors this lists 8 and the line after the loop reads "... and 3 more"; with exactly 8
  // no such line is added.
  for (std::size_t i = 0; i < parsed.errors.size() && i < kShownErrors; ++i) result.problem += "\n" + parsed.errors[i];
  if (parsed.errors.size() > kShownErrors) {
    result.problem += "\n... and " + std::to_string(parsed.errors.size() - kShownErrors) + " more";
  }
  return result;
}

// The whole text is built in memory first, so a level that cannot be written leaves an existing
// file as it was.
std::string ExportLevelText(const std::filesystem::path& file, const LevelRecord& level) {
  const levels::WrittenLevel written = levels::WriteLevelText(level);
  if (!written.ok()) {
    std::string problem = "A level text cannot hold all of this level:\n";
    for (const std::string& what : written.unwritable) problem += "\n" + what;
    return problem + "\n\nNothing was written.";
  }
  const auto* data = reinterpret_cast<const std::uint8_t*>(written.text.data());
  const FileStatus status = WriteFileAtomically(file, std::span<const std::uint8_t>(data, written.text.size()));
  return status ? std::string() : status.Message();
}

ImportedPack ImportPackText(const std::filesystem::path& file) {
  ImportedPack result;
  const auto bytes = ReadFileStart(file, levels::kMaxPackTextSize, /*mustFit=*/true);
  if (!bytes.ok()) {
    result.problem = bytes.status.Message();
    return result;
  }
  const std::string_view text(reinterpret_cast<const char*>(bytes.value.data()), bytes.value.size());
  if (text.find('\0') != std::string_view::npos) {
    result.problem = file.string() + " is not a text of levels: it holds binary data (a level file is opened with Open Level File).";
    return result;
  }
  // Not const, unlike the single level above: the vector is moved out below, and a move from a
  // const object would silently copy every level.
  levels::ParsedPack parsed = levels::ParseLevelPackText(text);
  if (parsed.ok()) {
    result.levels = std::move(parsed.levels);
    return result;
  }
  result.problem = file.string() + " is not a text of levels:\n";
  for (std::size_t i = 0; i < parsed.errors.size() && i < kShownErrors; ++i) result.problem += "\n" + parsed.errors[i];
  if (parsed.errors.size() > kShownErrors) {
    result.problem += "\n... and " + std::to_string(parsed.errors.size() - kShownErrors) + " more";
  }
  return result;
}

// The parameter shares its name with the namespace. Before `::` only namespaces, types and
// templates are looked up, so `levels::WriteLevelPackText` still finds the namespace.
std::string ExportPackText(const std::filesystem::path& file, const std::vector<LevelRecord>& levels) {
  const levels::WrittenPack written = levels::WriteLevelPackText(levels);
  if (!written.ok()) {
    std::string problem = "A text of levels cannot hold all of these levels:\n";
    for (std::size_t i = 0; i < written.unwritable.size() && i < kShownErrors; ++i) problem += "\n" + written.unwritable[i];
    if (written.unwritable.size() > kShownErrors) {
      problem += "\n... and " + std::to_string(written.unwritable.size() - kShownErrors) + " more";
    }
    return problem + "\n\nNothing was written.";
  }
  const auto* data = reinterpret_cast<const std::uint8_t*>(written.text.data());
  const FileStatus status = WriteFileAtomically(file, std::span<const std::uint8_t>(data, written.text.size()));
  return status ? std::string() : status.Message();
}

// A run of other characters only sets `gap`; the '-' is written before the next letter or digit.
// So "Neon  Alley!" gives "neon-alley.txt": two blanks make one dash, and the trailing '!' makes
// none.
std::string LevelTextFileName(const LevelRecord& level) {
  std::string name;
  bool gap = false;
  for (const char c : TrimmedFieldText(level.name)) {
    // std::isalnum is undefined for a negative char, hence the unsigned byte. Bytes from 0x80 up
    // count as gaps, so a UTF-8 "Café 2" becomes "caf-2.txt".
    const auto byte = static_cast<unsigned char>(c);
    if (byte < 0x80 && std::isalnum(byte)) {
      if (gap && !name.empty()) name += '-';
      name += static_cast<char>(std::tolower(byte));
      gap = false;
    } else {
      gap = true;
    }
  }
  return (name.empty() ? "level" : name) + ".txt";
}

}  // namespace gv
