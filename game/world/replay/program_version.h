// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The program's version, as `Gobbler --version` prints it, for the replays it records.

namespace gv {

/// The version of this build ("1.0.0").
const char* ProgramVersion();

}  // namespace gv
