// SPDX-License-Identifier: GPL-3.0-or-later
#include "assets/art/art_catalog.h"

#include <array>
#include <string_view>

#include "assets/art/about_pictures.h"
#include "assets/art/scheme_art.h"
#include "assets/art/screen_art.h"
#include "assets/art/sprite_art.h"

namespace gv::art {
namespace {

// Builds the list of picture files in memory: relative path, kind, image and contact-sheet group.
// AllPictures calls the drawing functions one after another and appends the results, so the list
// order is the order of those calls. The facing table drives both the gobbler and the ghost file
// names, which keeps their suffixes alike. The About entries come from their own table, whose
// backslash names are turned into slash paths while the unchanged name selects the drawing.
struct FacingName {
  Facing facing;
  const char* suffix;
};
constexpr std::array<FacingName, 4> kFacings{{{Facing::Up, "up"}, {Facing::Down, "dn"}, {Facing::Left, "lf"},
                                              {Facing::Right, "rg"}}};

// The About picture whose file name is `file`.
QImage AboutImage(std::string_view file) {
  // Passed explicitly in every branch, so the About pictures are 32 pixels whatever size the
  // sprite functions use by default.
  constexpr int s = kAboutPictureSize;
  if (file == "about\\gobbler.bmp") return GobblerSprite(true, Facing::Right, s);
  if (file == "about\\red.bmp") return GhostSprite(GhostColour::Red, Facing::Right, s);
  if (file == "about\\cyan.bmp") return GhostSprite(GhostColour::Cyan, Facing::Left, s);
  if (file == "about\\green.bmp") return GhostSprite(GhostColour::Green, Facing::Right, s);
  if (file == "about\\yellow.bmp") return GhostSprite(GhostColour::Yellow, Facing::Left, s);
  if (file == "about\\sick.bmp") return SickGhostSprite(s);
  if (file == "about\\cherry.bmp") return CherrySprite(s);
  if (file == "about\\berry.bmp") return BerrySprite(s);
  if (file == "about\\beer.bmp") return BeerSprite(s);
  // The extra life, about\\1up.bmp, has no test of its own and ends here. So would an unknown
  // name, which means that a new entry in kAboutPictures needs a branch above.
  return LifeSprite(s);
}

// Works on a copy, so the table's name stays as it is: about\\red.bmp becomes about/red.bmp.
std::string SlashPath(std::string_view rulesName) {
  std::string out(rulesName);
  for (char& c : out)
    if (c == '\\') c = '/';
  return out;
}

}  // namespace

std::vector<ArtFile> AllPictures() {
  std::vector<ArtFile> files;
  // Path, image and group arrive by value and are moved into the list, so a caller that still
  // needs its string, as the scheme loop does with group, passes a copy.
  auto add = [&](std::string path, PictureKind kind, QImage image, std::string group) {
    files.push_back({std::move(path), kind, std::move(image), std::move(group)});
  };

  // Two mouth states times four facings give eight files, from gob/close_up.bmp to
  // gob/open_rg.bmp.
  for (bool open : {false, true})
    for (const FacingName& f : kFacings)
      add(std::string("gob/") + (open ? "open_" : "close_") + f.suffix + ".bmp", PictureKind::Keyed,
          GobblerSprite(open, f.facing), "gobbler");

  constexpr std::array<std::pair<GhostColour, const char*>, 4> kGhosts{
      {{GhostColour::Red, "gred"}, {GhostColour::Cyan, "gcyan"}, {GhostColour::Green, "ggreen"},
       {GhostColour::Yellow, "gyellow"}}};
  for (const auto& [colour, name] : kGhosts)
    for (const FacingName& f : kFacings)
      add(std::string("ghost/") + name + "_" + f.suffix + ".bmp", PictureKind::Keyed, GhostSprite(colour, f.facing),
          "ghosts");
  add("ghost/gsick.bmp", PictureKind::Keyed, SickGhostSprite(), "ghosts");

  add("item/protect.bmp", PictureKind::Keyed, ShieldPelletSprite(), "items");
  add("item/1up.bmp", PictureKind::Keyed, LifeSprite(), "items");
  add("item/berry.bmp", PictureKind::Keyed, BerrySprite(), "items");
  add("item/cherry.bmp", PictureKind::Keyed, CherrySprite(), "items");
  add("item/beer.bmp", PictureKind::Keyed, BeerSprite(), "items");

  add("title.bmp", PictureKind::Opaque, TitlePicture(), "screens");
  add("pause.bmp", PictureKind::Opaque, PausePicture(), "screens");

  for (int n = 0; n < kSchemeCount; ++n) {
    // Not const, because its four images are moved out below; after that they must not be used
    // again.
    SchemeArt s = MakeScheme(n);
    const std::string prefix = "schemes/" + std::to_string(n);
    const std::string group = "scheme " + std::to_string(n) + " " + s.mood;
    add(prefix + "_back.bmp", PictureKind::Opaque, std::move(s.background), group);
    add(prefix + "_food.bmp", PictureKind::Keyed, std::move(s.food), group);
    add(prefix + "_wall.bmp", PictureKind::Keyed, std::move(s.wall1), group);
    add(prefix + "_wall2.bmp", PictureKind::Keyed, std::move(s.wall2), group);
  }
  // The Icon kind makes the writer in art_main.cpp choose the ico format instead of bmp.
  add("schemes/erase.ico", PictureKind::Icon, EraseIcon(), "editor");

  for (const AboutPicture& a : kAboutPictures)
    add(SlashPath(a.file), PictureKind::Keyed, AboutImage(a.file), "about");
  return files;
}

}  // namespace gv::art
