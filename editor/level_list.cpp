// SPDX-License-Identifier: GPL-3.0-or-later
#include "editor/level_list.h"

#include <algorithm>
#include <span>

#include "editor/level_commands.h"
#include "shared/datadir/pack_files.h"
#include "shared/levelfile/game_refusals.h"

namespace gv {
namespace {

// Runs the level list's commands against one level file and reports each as an outcome with
// messages. Reads and writes of single levels go through m_listed, what the last read found, so a
// file altered since then comes back as Changed or Vanished. A writing command tells the history
// about new level numbers only when the write succeeded, then Finish reads the list again and
// words the result. FileChanged deals with a file altered elsewhere: it reloads the list and
// checks whether the surface still counts as saved.
bool ChangedByAnother(const FileStatus& status) {
  return status.problem == FileProblem::Changed || status.problem == FileProblem::Vanished;
}

ListMessage Warning(std::string text) { return {ListMessage::Kind::Warning, std::move(text)}; }

}  // namespace

// The parts are set apart by blank lines; an empty `unchanged` adds neither text nor a gap.
std::string CommandFailure(const std::string& what, const FileStatus& status, const std::string& unchanged) {
  std::string text = what + "\n\n" + status.Message();
  if (!unchanged.empty()) text += "\n\n" + unchanged;
  return text;
}

// The state and the history are held by reference and must outlive the controller.
LevelListController::LevelListController(MapsmithState& state, LevelHistory& history)
    : m_state(state), m_history(history), m_file(state.LevelFile()) {}

ListOutcome LevelListController::Open() {
  // A run killed in the middle of a write may have left its whole new file under a temporary name;
  // one whose writer is still at work holds its lock and stays.
  RemoveOrphanedTemporaries(m_file, std::chrono::seconds(0));
  ListOutcome outcome = LoadLevelList();
  if (!outcome.done) {
    std::string text = "The level list could not be read.\n\n" + m_readStatus.Message();
    // A missing file is reported as not done, yet the list is emptied and usable, so the text
    // names the way on.
    if (m_readStatus.problem == FileProblem::Missing) text += "\n\nInsert Below on the Level menu creates the file.";
    outcome.messages.insert(outcome.messages.begin(), Warning(std::move(text)));
  }
  return outcome;
}

// There are three results. A good read sets the count and the names and is done; a missing file
// empties both and reports a changed list, but is not done; any other failure leaves the count and
// names of the last good read standing, with the reason in m_readStatus.
ListOutcome LevelListController::LoadLevelList() {
  ListOutcome outcome;
  FileResult<ListedLevelFile> listed = ListedLevelFile::Read(m_file);
  // Commands check against what this read found, even when it failed.
  m_listed = std::move(listed.value);
  m_readStatus = listed.status;
  m_fileMissing = !listed && listed.status.problem == FileProblem::Missing;
  if (m_fileMissing) {
    // No file, no levels: the state at start-up without a file, from which Insert Below makes one.
    m_state.ListedLevelCount = 0;
    m_names.clear();
    outcome.listChanged = true;
  }
  if (!listed) return outcome;
  m_state.ListedLevelCount = m_listed.list().levelCount;
  m_names = m_listed.list().names;
  outcome.listChanged = true;
  outcome.done = true;
  TellGameRefusals(outcome);
  return outcome;
}

void LevelListController::TellGameRefusals(ListOutcome& outcome) {
  const std::vector<std::string> refusals = GameRefusals(m_listed.header(), m_listed.fileSize());
  // Once: the same problems are not told again at every rebuild of the list.
  if (refusals == m_toldRefusals) return;
  // An empty set is stored too, so a problem that goes away and later returns is told again.
  m_toldRefusals = refusals;
  if (refusals.empty()) return;
  std::string text = "The game will not play all levels of " + m_listed.file().string() + ":\n";
  for (const std::string& reason : refusals) text += "\n" + reason;
  text += "\n\nThe list shows the file as it is; Mapsmith changes only a level's record and the count.";
  outcome.messages.push_back({ListMessage::Kind::Notice, std::move(text)});
}

void LevelListController::FileChanged(ListOutcome& outcome, const std::string& what, const FileStatus& status,
                                      const std::string& unchanged) {
  // The warning is added before the reload, so the user reads why the command failed ahead of
  // anything the new list has to say.
  outcome.messages.push_back(
      Warning(CommandFailure(what, status, unchanged + "\n\nThe list now shows the level file as it is.")));
  ListOutcome list = LoadLevelList();
  // Only listChanged is taken over. The done flag of the reload is left out, because the command
  // itself did not succeed.
  outcome.listChanged = list.listChanged;
  outcome.messages.insert(outcome.messages.end(), list.messages.begin(), list.messages.end());
  // A missing file needs no second warning: the first one and the emptied list already show it.
  if (!list.done && !m_fileMissing) {
    outcome.messages.push_back(Warning(CommandFailure("The level list could not be read again.", m_readStatus, {})));
  }
  // The surface counts as saved only while the file still holds it where it came from.
  const int origin = m_history.originLevel();
  // A modified surface already counts as unsaved, and one without an origin has no stored level to
  // compare with.
  if (!m_history.isModified() && origin > 0) {
    const FileResult<LevelRecord> stored =
        origin <= m_state.ListedLevelCount ? m_listed.ReadLevel(origin) : FileResult<LevelRecord>{};
    // If the surface came from level 5 and the file now has 3 levels, the saved state is dropped.
    // The same happens when the level cannot be read or differs from the surface.
    if (origin > m_state.ListedLevelCount || !stored || stored.value != m_state.WorkLevel) m_history.ForgetSaved();
  }
}

// Shared ending of the writing commands. `failed` and `unchanged` word a write that did not
// happen; `done` is the text for a write that succeeded when the list could not be read
// afterwards.
ListOutcome LevelListController::Finish(const FileStatus& status, const std::string& failed,
                                        const std::string& unchanged, const std::string& done) {
  ListOutcome outcome;
  if (ChangedByAnother(status)) {
    FileChanged(outcome, failed, status, unchanged);
    return outcome;
  }
  if (!status) {
    outcome.messages.push_back(Warning(CommandFailure(failed, status, unchanged)));
    return outcome;
  }
  outcome = LoadLevelList();
  if (!outcome.done) outcome.messages.push_back(Warning(CommandFailure(done, m_readStatus, {})));
  // Set even when the reread failed: the file has been written, and the caller must not take the
  // command for a failure.
  outcome.done = true;
  return outcome;
}

ListOutcome LevelListController::LoadLevelToSurface(int n) {
  ListOutcome outcome;
  if (n == 0) {
    // The blank level needs no file, so it loads even when the level file is missing or
    // unreadable.
    m_history.Load(QString::fromStdString(SelectStepName(0)), BlankLevel(), 0);
    outcome.done = true;
    return outcome;
  }
  // A number outside the list gives an outcome that is not done and has no message.
  if (n < 1 || n > m_state.ListedLevelCount) return outcome;
  const FileResult<LevelRecord> level = m_listed.ReadLevel(n);
  const std::string what = "Level " + std::to_string(n) + " could not be loaded.";
  const std::string unchanged = "The surface still shows your current work.";
  if (ChangedByAnother(level.status)) {
    FileChanged(outcome, what, level.status, unchanged);
  } else if (!level) {
    outcome.messages.push_back(Warning(CommandFailure(what, level.status, unchanged)));
  } else {
    // The surface is replaced only here, after a good read, which keeps the promise in `unchanged`
    // on the failing paths.
    m_history.Load(QString::fromStdString(SelectStepName(n)), level.value, n);
    outcome.done = true;
  }
  return outcome;
}

ListOutcome LevelListController::SaveLevel(int s) {
  if (s == 0) return {};
  const FileStatus status = m_listed.SaveLevel(s, m_state.WorkLevel, m_faults);
  // The history learns of the save only when the write succeeded, so failed work still counts as
  // unsaved.
  if (status) m_history.Saved(s);
  return Finish(status, "Level " + std::to_string(s) + " was not saved.",
                "Nothing was written; your work is still on the surface.",
                "The level was saved, but the level list could not be read again.");
}

ListOutcome LevelListController::InsertLevel(int s, bool above) {
  const auto p = InsertPosition(s, above);
  if (!p) return {};
  const FileStatus status = m_listed.InsertLevel(*p, BlankLevel(), m_faults);
  // The surface's origin follows its level: after an insert at 3, level 3 becomes 4 and level 2
  // stays 2.
  if (status) m_history.Renumber([p = *p](int n) { return n >= p ? n + 1 : n; });
  return Finish(status, "No level was inserted as level " + std::to_string(*p) + ".",
                "The level file and the list are unchanged.",
                "The level was inserted, but the level list could not be read again.");
}

ListOutcome LevelListController::DeleteLevel(int s) {
  if (s == 0) return {};
  const FileStatus status = m_listed.DeleteLevel(s, m_faults);
  // After deleting level 3, a surface from level 3 has origin 0, meaning no stored level; 4
  // becomes 3, and 2 stays.
  if (status) m_history.Renumber([s](int n) { return n == s ? 0 : n > s ? n - 1 : n; });
  return Finish(status, "Level " + std::to_string(s) + " was not deleted.", "The level file and the list are unchanged.",
                "The level was deleted, but the level list could not be read again.");
}

ListOutcome LevelListController::MoveLevel(int s, bool up) {
  const int other = up ? s - 1 : s + 1;
  // The test for s == 0 is needed on its own: moving down from 0 gives other = 1, which passes the
  // range checks.
  if (s == 0 || other < 1 || other > m_state.ListedLevelCount) return {};
  const FileStatus status = m_listed.SwapLevels(s, other, m_faults);
  // Only the two swapped numbers change places; the others keep theirs.
  if (status) m_history.Renumber([s, other](int n) { return n == s ? other : n == other ? s : n; });
  ListOutcome outcome = Finish(status, "Level " + std::to_string(s) + " was not moved.",
                               "The level file and the list are unchanged.",
                               "The level was moved, but the level list could not be read again.");
  // The moved level stays selected, so that the next move needs no new click.
  if (outcome.done && other <= static_cast<int>(m_names.size())) outcome.select = other;
  return outcome;
}

ListOutcome LevelListController::OpenFile(const std::filesystem::path& file) {
  ListOutcome outcome;
  // A trial read comes first, so a file that is missing or unreadable leaves the current file,
  // list and surface origin untouched.
  const FileResult<ListedLevelFile> trial = ListedLevelFile::Read(file);
  if (!trial) {
    outcome.messages.push_back(Warning(CommandFailure("The level file " + file.string() + " was not opened.",
                                                      trial.status,
                                                      "The list still shows " + m_file.string() + ".")));
    return outcome;
  }
  // The surface still comes from the same file when it is opened again.
  if (!SameLevelFile(file, m_file)) m_history.LeaveFile();
  // From here the switch is final: if the second read below fails, the new file stays the listed
  // one.
  m_file = file;
  // The new file's problems are told afresh, even those the last file had too.
  m_toldRefusals.clear();
  RemoveOrphanedTemporaries(m_file, std::chrono::seconds(0));
  outcome = LoadLevelList();
  if (!outcome.done) {
    outcome.messages.push_back(Warning(CommandFailure("The level list could not be read.", m_readStatus, {})));
  }
  // Set even after a failed read, because the names on show belonged to the previous file.
  outcome.listChanged = true;
  return outcome;
}

ListOutcome LevelListController::NewFile(const std::filesystem::path& file) {
  // CreateLevelFile reports an existing file as Changed, which gets its own wording below, since
  // nothing has altered the listed file.
  const FileStatus made = CreateLevelFile(file, m_faults);
  if (!made) {
    ListOutcome outcome;
    const std::string what = "No level file was made.";
    outcome.messages.push_back(Warning(
        made.problem == FileProblem::Changed
            ? what + "\n\n" + file.string() + " exists already, and Mapsmith never replaces a file with a new one. "
                                             "Open it with Open Level File, or choose another name."
            : CommandFailure(what, made, "The list still shows " + m_file.string() + ".")));
    return outcome;
  }
  // The new file goes through the same steps as an opened one, including the check of whether the
  // surface leaves its file.
  return OpenFile(file);
}

ListOutcome LevelListController::CopyLevel(int s) {
  ListOutcome outcome;
  if (s < 1 || s > m_state.ListedLevelCount) return outcome;
  const FileResult<LevelRecord> level = m_listed.ReadLevel(s);
  const std::string what = "Level " + std::to_string(s) + " was not copied.";
  if (ChangedByAnother(level.status)) {
    FileChanged(outcome, what, level.status, "Nothing was copied.");
  } else if (!level) {
    outcome.messages.push_back(Warning(CommandFailure(what, level.status, "Nothing was copied.")));
  } else {
    // The record itself is kept, not its number, so later changes to the source level do not
    // affect it. OpenFile does not clear it, so it can be pasted into another file. A failed copy
    // leaves the earlier one in place.
    m_copied = level.value;
    outcome.done = true;
  }
  return outcome;
}

ListOutcome LevelListController::PasteLevelBelow(int s) {
  // This check has to come first, because the span below dereferences m_copied, which must hold a
  // level.
  if (!canPasteBelow(s)) return {};
  const int p = s + 1;
  const FileStatus status = m_listed.InsertLevels(p, std::span<const LevelRecord>(&*m_copied, 1), m_faults);
  // Same shift as for an insert: levels from p on move up by one.
  if (status) m_history.Renumber([p](int n) { return n >= p ? n + 1 : n; });
  ListOutcome outcome = Finish(status, "The copied level was not pasted as level " + std::to_string(p) + ".",
                               "The level file and the list are unchanged.",
                               "The level was pasted, but the level list could not be read again.");
  // The pasted level is selected, so that the next paste goes in below it.
  if (outcome.done && p <= static_cast<int>(m_names.size())) outcome.select = p;
  return outcome;
}

ListOutcome LevelListController::AppendLevels(const std::vector<LevelRecord>& levels) {
  if (levels.empty()) return {};
  // A negative count is treated as 0, so the first imported level becomes level 1. With 4 levels
  // listed, it becomes level 5.
  const int p = std::max<int>(m_state.ListedLevelCount, 0) + 1;
  // The levels go in after the last one, so no existing number shifts and the history needs no
  // Renumber.
  const FileStatus status = m_listed.InsertLevels(p, levels, m_faults);
  ListOutcome outcome = Finish(status, "No level was imported.", "The level file and the list are unchanged.",
                               "The levels were imported, but the level list could not be read again.");
  // Selects the first of the imported levels. The bound matters because done stays true when the
  // reread failed, and the names may then be the old ones.
  if (outcome.done && p <= static_cast<int>(m_names.size())) outcome.select = p;
  return outcome;
}

// Reads the file afresh and compares it with the listed snapshot, so the export holds just what
// the list shows. `levels` is written only on success.
ListOutcome LevelListController::AllLevels(std::vector<LevelRecord>& levels) {
  ListOutcome outcome;
  const std::string what = "The levels were not exported.";
  FileResult<ListedLevelFile> now = ListedLevelFile::Read(m_file);
  FileStatus status = now.status;
  // A file that was there at the last read and is now missing counts as Vanished and reloads the
  // list. One that was missing then too stays Missing and gets a plain warning.
  if (status.problem == FileProblem::Missing && m_listed.snapshot().exists) {
    status = FileStatus::Fail(FileProblem::Vanished, m_file);
  } else if (status && now.value.snapshot() != m_listed.snapshot()) {
    status = FileStatus::Fail(FileProblem::Changed, m_file);
  }
  if (ChangedByAnother(status)) {
    FileChanged(outcome, what, status, "Nothing was written.");
    return outcome;
  }
  // The header may count more levels than the file holds: with a count of 5 and 3 records, the
  // message names level 4 as missing.
  if (status && static_cast<int>(now.value.levels().size()) < now.value.list().levelCount) {
    status = FileStatus::Fail(FileProblem::ShortFile, m_file,
                              "level " + std::to_string(now.value.levels().size() + 1) + " is missing from the file");
  }
  if (!status) {
    outcome.messages.push_back(Warning(CommandFailure(what, status, "Nothing was written.")));
    return outcome;
  }
  levels = now.value.levels();
  outcome.done = true;
  return outcome;
}

bool LevelListController::SurfaceHasUnsavedWork() const {
  if (m_history.isModified()) return true;
  // Saved, unless another program has since changed the level it was saved to.
  const int origin = m_history.originLevel();
  // An unmodified surface without an origin has nothing stored to differ from.
  if (origin == 0) return false;
  // Reads from the file itself and not through m_listed, so a change made since the list was read
  // is seen.
  const FileResult<LevelRecord> stored = ReadLevel(m_file, origin);
  // A level that cannot be read counts as unsaved work, since the surface may hold the only copy.
  return !stored || stored.value != m_state.WorkLevel;
}

}  // namespace gv
