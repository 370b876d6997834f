// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Where the data files lie: in the data folder of the program, gobbler/ beside the executable in
// the build's program folder, share/gobbler-vortex/ of the prefix for an installed program. The
// names and the lookup live in shared/datadir, which the pure parts of the game use too.

#include "shared/datadir/program_layout.h"
