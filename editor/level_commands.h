#pragma once
// The texts and the arithmetic of the Level menu's commands.

#include <optional>
#include <string>

namespace gv {

inline constexpr const char* kLoadQuestionTitle = "Load Confirmation";
inline constexpr const char* kSaveQuestionTitle = "Save Confirmation";

/// "Do you want to load level n to surface?" CR LF "Your current work will be overwriten".
std::string LoadQuestion(int n);
/// "Do you want to save on level n?"
std::string SaveQuestion(int n);

/// The number the inserted level will have for selected level s, or nothing when Insert does
/// nothing (no level selected and Insert Above).
std::optional<int> InsertPosition(int s, bool above);

}  // namespace gv
