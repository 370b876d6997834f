// SPDX-License-Identifier: GPL-3.0-or-later
// The program folder of this build holds the help pages, the font and its license, as the sources
// have them.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

namespace {

namespace fs = std::filesystem;

// Compares the help pages, the font and its license in the built program folder with their
// sources, byte for byte. The pages are listed from the source side, so a page that was not laid
// out fails.
const fs::path kProgram = GV_PROGRAM_DIR;
const fs::path kSource = GV_SOURCE_DIR;

std::string Contents(const fs::path& file) {
  // A file that cannot be opened reads as an empty string, not as an error.
  std::ifstream in(file, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void ExpectSameFile(const fs::path& source, const fs::path& laidOut) {
  SCOPED_TRACE(laidOut.string());
  ASSERT_TRUE(fs::is_regular_file(laidOut));
  const std::string expected = Contents(source);
  // Without this, an unreadable source and an empty copy would compare as equal.
  ASSERT_FALSE(expected.empty()) << source;
  // Compared inside EXPECT_TRUE so that a difference does not print the bytes of a whole font.
  EXPECT_TRUE(Contents(laidOut) == expected) << "differs from " << source;
}

TEST(ProgramFolder, HoldsEveryHelpPageAsWritten) {
  int pages = 0;
  for (const auto& entry : fs::directory_iterator(kSource / "assets" / "help")) {
    if (entry.path().extension() != ".html") continue;
    ExpectSameFile(entry.path(), kProgram / "gobbler" / "help" / entry.path().filename());
    ++pages;
  }
  // Guards against a pass in which the loop found nothing to compare.
  EXPECT_GE(pages, 2);
  EXPECT_TRUE(fs::is_regular_file(kProgram / "gobbler" / "help" / "index.html"));
  EXPECT_TRUE(fs::is_regular_file(kProgram / "gobbler" / "help" / "using-help.html"));
}

TEST(ProgramFolder, HoldsTheFontWithItsLicense) {
  ExpectSameFile(GV_HEAVY_FONT_SOURCE, kProgram / "gobbler" / "fonts" / "Lato-Black.ttf");
  const fs::path license = kProgram / "gobbler" / "fonts" / "LICENSE-Lato.txt";
  ExpectSameFile(GV_HEAVY_FONT_LICENSE, license);
  EXPECT_NE(Contents(license).find("OFL"), std::string::npos);
}

}  // namespace
