// SPDX-License-Identifier: GPL-3.0-or-later
#include "editor/level_list.h"

#include "editor/level_commands.h"
#include "shared/levelfile/game_refusals.h"

namespace gv {
namespace {

bool ChangedByAnother(const FileStatus& status) {
  return status.problem == FileProblem::Changed || status.problem == FileProblem::Vanished;
}

ListMessage Warning(std::string text) { return {ListMessage::Kind::Warning, std::move(text)}; }

}  // namespace

std::string CommandFailure(const std::string& what, const FileStatus& status, const std::string& unchanged) {
  std::string text = what + "\n\n" + status.Message();
  if (!unchanged.empty()) text += "\n\n" + unchanged;
  return text;
}

LevelListController::LevelListController(MapsmithState& state, LevelHistory& history)
    : m_state(state), m_history(history), m_file(state.LevelFile()) {}

ListOutcome LevelListController::Open() {
  // A run killed in the middle of a write may have left its whole new file under a temporary name;
  // one whose writer is still at work holds its lock and stays.
  RemoveOrphanedTemporaries(m_file, std::chrono::seconds(0));
  ListOutcome outcome = LoadLevelList();
  if (!outcome.done) {
    std::string text = "The level list could not be read.\n\n" + m_readStatus.Message();
    if (m_readStatus.problem == FileProblem::Missing) text += "\n\nInsert Below on the Level menu creates the file.";
    outcome.messages.insert(outcome.messages.begin(), Warning(std::move(text)));
  }
  return outcome;
}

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
  m_toldRefusals = refusals;
  if (refusals.empty()) return;
  std::string text = "The game will not play all levels of " + m_listed.file().string() + ":\n";
  for (const std::string& reason : refusals) text += "\n" + reason;
  text += "\n\nThe list shows the file as it is; Mapsmith changes only a level's record and the count.";
  outcome.messages.push_back({ListMessage::Kind::Notice, std::move(text)});
}

void LevelListController::FileChanged(ListOutcome& outcome, const std::string& what, const FileStatus& status,
                                      const std::string& unchanged) {
  outcome.messages.push_back(
      Warning(CommandFailure(what, status, unchanged + "\n\nThe list now shows the level file as it is.")));
  ListOutcome list = LoadLevelList();
  outcome.listChanged = list.listChanged;
  outcome.messages.insert(outcome.messages.end(), list.messages.begin(), list.messages.end());
  if (!list.done && !m_fileMissing) {
    outcome.messages.push_back(Warning(CommandFailure("The level list could not be read again.", m_readStatus, {})));
  }
  // The surface counts as saved only while the file still holds it where it came from.
  const int origin = m_history.originLevel();
  if (!m_history.isModified() && origin > 0) {
    const FileResult<LevelRecord> stored =
        origin <= m_state.ListedLevelCount ? m_listed.ReadLevel(origin) : FileResult<LevelRecord>{};
    if (origin > m_state.ListedLevelCount || !stored || stored.value != m_state.WorkLevel) m_history.ForgetSaved();
  }
}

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
  outcome.done = true;
  return outcome;
}

ListOutcome LevelListController::LoadLevelToSurface(int n) {
  ListOutcome outcome;
  if (n == 0) {
    m_history.Load(QString::fromStdString(SelectStepName(0)), BlankLevel(), 0);
    outcome.done = true;
    return outcome;
  }
  if (n < 1 || n > m_state.ListedLevelCount) return outcome;
  const FileResult<LevelRecord> level = m_listed.ReadLevel(n);
  const std::string what = "Level " + std::to_string(n) + " could not be loaded.";
  const std::string unchanged = "The surface still shows your current work.";
  if (ChangedByAnother(level.status)) {
    FileChanged(outcome, what, level.status, unchanged);
  } else if (!level) {
    outcome.messages.push_back(Warning(CommandFailure(what, level.status, unchanged)));
  } else {
    m_history.Load(QString::fromStdString(SelectStepName(n)), level.value, n);
    outcome.done = true;
  }
  return outcome;
}

ListOutcome LevelListController::SaveLevel(int s) {
  if (s == 0) return {};
  const FileStatus status = m_listed.SaveLevel(s, m_state.WorkLevel, m_faults);
  if (status) m_history.Saved(s);
  return Finish(status, "Level " + std::to_string(s) + " was not saved.",
                "Nothing was written; your work is still on the surface.",
                "The level was saved, but the level list could not be read again.");
}

ListOutcome LevelListController::InsertLevel(int s, bool above) {
  const auto p = InsertPosition(s, above);
  if (!p) return {};
  const FileStatus status = m_listed.InsertLevel(*p, BlankLevel(), m_faults);
  if (status) m_history.Renumber([p = *p](int n) { return n >= p ? n + 1 : n; });
  return Finish(status, "No level was inserted as level " + std::to_string(*p) + ".",
                "The level file and the list are unchanged.",
                "The level was inserted, but the level list could not be read again.");
}

ListOutcome LevelListController::DeleteLevel(int s) {
  if (s == 0) return {};
  const FileStatus status = m_listed.DeleteLevel(s, m_faults);
  if (status) m_history.Renumber([s](int n) { return n == s ? 0 : n > s ? n - 1 : n; });
  return Finish(status, "Level " + std::to_string(s) + " was not deleted.", "The level file and the list are unchanged.",
                "The level was deleted, but the level list could not be read again.");
}

ListOutcome LevelListController::MoveLevel(int s, bool up) {
  const int other = up ? s - 1 : s + 1;
  if (s == 0 || other < 1 || other > m_state.ListedLevelCount) return {};
  const FileStatus status = m_listed.SwapLevels(s, other, m_faults);
  if (status) m_history.Renumber([s, other](int n) { return n == s ? other : n == other ? s : n; });
  ListOutcome outcome = Finish(status, "Level " + std::to_string(s) + " was not moved.",
                               "The level file and the list are unchanged.",
                               "The level was moved, but the level list could not be read again.");
  // The moved level stays selected, so that the next move needs no new click.
  if (outcome.done && other <= static_cast<int>(m_names.size())) outcome.select = other;
  return outcome;
}

bool LevelListController::SurfaceHasUnsavedWork() const {
  if (m_history.isModified()) return true;
  // Saved, unless another program has since changed the level it was saved to.
  const int origin = m_history.originLevel();
  if (origin == 0) return false;
  const FileResult<LevelRecord> stored = ReadLevel(m_file, origin);
  return !stored || stored.value != m_state.WorkLevel;
}

}  // namespace gv
