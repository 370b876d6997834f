#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Builds (the first time) and starts the game, Gobbler.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
"$here/scripts/setup.sh"
"$here/scripts/build.sh" release programs
exec "$here/build/release/bin/Gobbler" "$@"
