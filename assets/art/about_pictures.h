// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The ten 32 x 32 character pictures of the About box, in the order of the box's ten picture places
// (the first is the top-left place). Names are relative to the image folder; the pictures are keyed
// like the sprites: pure white is the background and must be left out when drawn.

namespace gv::art {

struct AboutPicture {
  const char* file;     // relative to the image folder, '\\' between folders
  const char* tooltip;  // names the character
};

inline constexpr int kAboutPictureSize = 32;
inline constexpr bool kAboutPicturesKeyed = true;

inline constexpr AboutPicture kAboutPictures[] = {
    {"about\\gobbler.bmp", "The Gobbler - that's you!"},
    {"about\\red.bmp", "Red ghost"},
    {"about\\cyan.bmp", "Cyan ghost"},
    {"about\\green.bmp", "Green ghost"},
    {"about\\yellow.bmp", "Yellow ghost"},
    {"about\\sick.bmp", "Sick ghost - eat it while it lasts!"},
    {"about\\cherry.bmp", "Cherry - 400 points"},
    {"about\\berry.bmp", "Berry - 200 points"},
    {"about\\beer.bmp", "Beer - makes the Gobbler drunk"},
    {"about\\1up.bmp", "Extra life"},
};

inline constexpr int kAboutPictureCount = static_cast<int>(sizeof(kAboutPictures) / sizeof(kAboutPictures[0]));

}  // namespace gv::art
