#include "editor/level_commands.h"

namespace gv {

std::string LoadQuestion(int n) {
  return "Do you want to load level " + std::to_string(n) + " to surface?\r\nYour current work will be overwriten";
}

std::string SaveQuestion(int n) { return "Do you want to save on level " + std::to_string(n) + "?"; }

std::optional<int> InsertPosition(int s, bool above) {
  if (s == 0 && above) return std::nullopt;
  return above ? s : s + 1;
}

}  // namespace gv
