// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The texts and the arithmetic of the Level menu's commands.

#include <optional>
#include <string>

namespace gv {

inline constexpr const char* kLoadQuestionTitle = "Load Confirmation";
inline constexpr const char* kSaveQuestionTitle = "Save Confirmation";
inline constexpr const char* kDeleteQuestionTitle = "Delete Confirmation";
inline constexpr const char* kExitQuestionTitle = "Exit Confirmation";

/// "Do you want to load level n to surface?" CR LF "Your current work will be overwriten".
std::string LoadQuestion(int n);
/// "Do you want to save on level n?"
std::string SaveQuestion(int n);

/// "Do you want to delete level n?"
std::string DeleteQuestion(int n);
/// The question before closing with unsaved changes; `origin` is the level the surface came from.
std::string ExitQuestion(int origin);

/// The status-bar text of the surface: the level it came from (0: none) and unsaved changes.
std::string SurfaceStatusText(int origin, bool modified);

/// The step name of Select: "Select Level n", or "Select Blank Level" for level 0.
std::string SelectStepName(int n);

/// The number the inserted level will have for selected level s, or nothing when Insert does
/// nothing (no level selected and Insert Above).
std::optional<int> InsertPosition(int s, bool above);

}  // namespace gv
