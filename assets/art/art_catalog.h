// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Every picture file the generator writes below the image folder, with the picture itself.

#include <QImage>
#include <string>
#include <vector>

namespace gv::art {

enum class PictureKind { Keyed, Opaque, Icon };

struct ArtFile {
  std::string path;  // relative to the image folder, '/' between folders, lower case
  PictureKind kind;
  QImage image;
  std::string group;  // for the contact sheet: "gobbler", "ghosts", "items", "screens", "scheme N", "about"
};

/// Draws every picture. Takes a moment: the backgrounds are drawn pixel by pixel in places.
std::vector<ArtFile> AllPictures();

}  // namespace gv::art
