// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The programs' icons for the desktop's application menu, in the hicolor theme's sizes. Unlike the
// game's pictures they are not keyed: smooth edges over real transparency, as desktops expect.

#include <QImage>
#include <array>

namespace gv::art {

/// The sizes (edge in pixels) the hicolor theme usually holds.
inline constexpr std::array<int, 8> kAppIconSizes{16, 22, 24, 32, 48, 64, 128, 256};

/// Gobbler: the Gobbler biting into a row of pellets in a corridor.
QImage GameIcon(int size);
/// Mapsmith: a maze being drawn, with a pencil.
QImage EditorIcon(int size);

}  // namespace gv::art
