// SPDX-License-Identifier: GPL-3.0-or-later
#include "game/world/replay/program_version.h"

namespace gv {

const char* ProgramVersion() { return GV_VERSION; }

}  // namespace gv
