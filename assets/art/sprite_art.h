// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The characters and items, drawn at any size (22 x 22 for the game, 32 x 32 for the About box).
// Every result is a keyed picture: pure-white background, every other pixel a deliberate colour.

#include <QImage>

namespace gv::art {

enum class Facing { Up, Down, Left, Right };
enum class GhostColour { Red, Cyan, Green, Yellow };

QImage GobblerSprite(bool mouthOpen, Facing facing, int size = 22);
QImage GhostSprite(GhostColour colour, Facing facing, int size = 22);
QImage SickGhostSprite(int size = 22);

QImage ShieldPelletSprite(int size = 22);
QImage LifeSprite(int size = 22);
QImage BerrySprite(int size = 22);
QImage CherrySprite(int size = 22);
QImage BeerSprite(int size = 22);

/// The editor's Erase tool: an eraser keyed like every other picture (pure-white background, no
/// alpha), so that the toolbar can load its five pictures the same way.
QImage EraseIcon(int size = 22);

}  // namespace gv::art
