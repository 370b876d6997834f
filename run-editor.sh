#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Builds (the first time) and starts the level editor, Mapsmith.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
"$here/scripts/setup.sh"
"$here/scripts/build.sh" release programs
exec "$here/build/release/bin/Mapsmith" "$@"
