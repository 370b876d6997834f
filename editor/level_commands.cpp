// SPDX-License-Identifier: GPL-3.0-or-later
#include "editor/level_commands.h"

namespace gv {

// Builds the texts of the Level menu's commands and works out where an inserted level goes, from
// the arguments alone. Level number 0 stands for a surface or selection without a stored level.
std::string LoadQuestion(int n) {
  return "Do you want to load level " + std::to_string(n) + " to surface?\r\nYour current work will be overwriten";
}

std::string SaveQuestion(int n) { return "Do you want to save on level " + std::to_string(n) + "?"; }

std::string DeleteQuestion(int n) { return "Do you want to delete level " + std::to_string(n) + "?"; }

std::string ExitQuestion(int origin) {
  const std::string what = origin > 0 ? "level " + std::to_string(origin) : "the new level";
  return "Do you want to exit Mapsmith?\r\nYour work on " + what + " is not saved and will be lost";
}

std::string SurfaceStatusText(int origin, bool modified) {
  std::string text = origin > 0 ? "Level " + std::to_string(origin) : "New level";
  if (modified) text += ", unsaved changes";
  return text;
}

std::string SelectStepName(int n) { return n > 0 ? "Select Level " + std::to_string(n) : "Select Blank Level"; }

// With level 3 selected, above gives 3 and below gives 4. Below with nothing selected gives 1,
// which is how an empty list gets its first level.
std::optional<int> InsertPosition(int s, bool above) {
  if (s == 0 && above) return std::nullopt;
  return above ? s : s + 1;
}

}  // namespace gv
