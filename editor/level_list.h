// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The level list beside the window: the listed level file (level.dat of the data folder unless told
// another, or opened), what that file held when it was listed, the Level menu's storage commands and
// the commands that carry levels between files. Each
// command returns its outcome (the messages to show, whether the list was read anew), which the
// window only shows; the undo history learns where the surface's level went. No widgets: its tests
// drive it without a window.

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "editor/mapsmith_state.h"
#include "editor/undo_commands.h"
#include "shared/levelfile/level_file.h"

namespace gv {

/// One message to the designer.
struct ListMessage {
  enum class Kind {
    Warning,  // a command or the list failed: shown and waited for
    Notice,   // what the game refuses in the file: shown without waiting
  };
  Kind kind = Kind::Warning;
  std::string text;
  bool operator==(const ListMessage&) const = default;
};

/// What a command leaves for the window to show.
struct ListOutcome {
  /// The command did what it was asked.
  bool done = false;
  /// The list was read anew: show names() and open or close the Level menu as levelMenuOpen() says.
  bool listChanged = false;
  /// To show in this order, after the list.
  std::vector<ListMessage> messages;
  /// The level to select afterwards, with the Level menu left open (0: none).
  int select = 0;
};

class LevelListController {
public:
  /// Works on `state` (WorkLevel, ListedLevelCount) and tells `history` where the surface's level went.
  LevelListController(MapsmithState& state, LevelHistory& history);

  /// The file listed from the next LoadLevelList on.
  void setFile(std::filesystem::path file) { m_file = std::move(file); }
  const std::filesystem::path& file() const { return m_file; }

  /// Start-up: removes what killed runs left beside the file, lists it, and says why when that failed.
  ListOutcome Open();
  /// Lists the file anew. A missing file gives an empty list (from which Insert Below makes one);
  /// on any other failure the list stays as it was. What the game refuses is told once.
  ListOutcome LoadLevelList();

  /// The stored names of the levels listed, in file order (32 bytes each, trailing blanks kept).
  const std::vector<std::string>& names() const { return m_names; }
  /// Whether the Level menu is open after the list was read: closed until a level is clicked,
  /// except with no file, so that Insert Below can make one.
  bool levelMenuOpen() const { return m_fileMissing; }
  /// The file as it was listed.
  const ListedLevelFile& listed() const { return m_listed; }

  /// Select: level n (0: a blank level) onto the surface, as one undo step.
  ListOutcome LoadLevelToSurface(int n);
  /// Save As: the surface over level s.
  ListOutcome SaveLevel(int s);
  /// Insert Above or Below level s: a blank level.
  ListOutcome InsertLevel(int s, bool above);
  /// Delete level s (the question has been asked).
  ListOutcome DeleteLevel(int s);
  /// Move Up or Down: level s swaps with its neighbour and stays selected.
  ListOutcome MoveLevel(int s, bool up);

  /// File > Open Level File (and Open Recent): lists `file` from now on. When it cannot be listed,
  /// the list stays on the file it showed and the outcome says why (done false). The surface keeps
  /// its work, which now comes from no level of the listed file.
  ListOutcome OpenFile(const std::filesystem::path& file);
  /// File > New Level File: makes `file` with the game's header and no level, then lists it. An
  /// existing file is never replaced.
  ListOutcome NewFile(const std::filesystem::path& file);

  /// Edit > Copy Level: level s as the file holds it (name and settings), kept for Paste whichever
  /// file is listed then.
  ListOutcome CopyLevel(int s);
  bool hasCopiedLevel() const { return m_copied.has_value(); }
  /// Whether Paste Level Below can run with level s selected: a level was copied, and a level is
  /// selected or the list is empty (then the level becomes level 1).
  bool canPasteBelow(int s) const { return m_copied && (s > 0 || m_state.ListedLevelCount <= 0); }
  /// Edit > Paste Level Below: the copied level inserted below level s with one write, like Insert
  /// Below; it is selected afterwards.
  ListOutcome PasteLevelBelow(int s);
  /// File > Import All Levels: `levels` after the last level with one write; the first of them is
  /// selected afterwards.
  ListOutcome AppendLevels(const std::vector<LevelRecord>& levels);
  /// File > Export All Levels: every level of the file as it is now, into `levels`, provided the
  /// file is still the one listed (done true).
  ListOutcome AllLevels(std::vector<LevelRecord>& levels);

  /// True when closing now would lose work: the surface has changes that are not in the file, or
  /// the level it came from no longer holds what it shows.
  bool SurfaceHasUnsavedWork() const;

  /// Test hook: makes steps of the level file's atomic writes fail.
  void setWriteFaults(AtomicWriteFaults faults) { m_faults = std::move(faults); }

private:
  // A command's file status as an outcome: on success the list is read anew; a file changed by
  // another program is said and listed anew; any other failure is said and changes nothing.
  ListOutcome Finish(const FileStatus& status, const std::string& failed, const std::string& unchanged,
                     const std::string& done);
  void FileChanged(ListOutcome& outcome, const std::string& what, const FileStatus& status,
                   const std::string& unchanged);
  void TellGameRefusals(ListOutcome& outcome);

  MapsmithState& m_state;
  LevelHistory& m_history;
  std::filesystem::path m_file;
  ListedLevelFile m_listed;  // what the list was read from
  FileStatus m_readStatus;   // how that read went
  std::vector<std::string> m_names;
  bool m_fileMissing = false;
  std::vector<std::string> m_toldRefusals;  // what the designer was last told the game refuses
  AtomicWriteFaults m_faults;
  std::optional<LevelRecord> m_copied;  // Copy Level's level
};

/// A failed command's warning: what failed, the file's reason and, when given, what stayed as it was.
std::string CommandFailure(const std::string& what, const FileStatus& status, const std::string& unchanged);

}  // namespace gv
