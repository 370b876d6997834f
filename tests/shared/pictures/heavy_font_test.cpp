// SPDX-License-Identifier: GPL-3.0-or-later
#include "shared/pictures/heavy_font.h"

#include <gtest/gtest.h>

#include <QFont>
#include <QFontDatabase>
#include <QFontInfo>
#include <QGuiApplication>

#include <memory>

#include "shared/pictures/program_files.h"
#include "tests/shared/pictures/bmp_fixtures.h"

namespace gv {
namespace {

namespace fs = std::filesystem;

// LoadHeavyFont is run against a scratch program folder holding the real font, no font or a
// damaged one. Qt's font database needs a running QGuiApplication, so the suite creates one before
// its first test and destroys it after the last.
class HeavyFont : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    // The platform is picked when QGuiApplication is constructed, so this has to come first;
    // offscreen needs no display.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    // QGuiApplication keeps referring to argc and argv, so they must outlive this function.
    static int argc = 1;
    static char name[] = "heavy_font_test";
    static char* argv[] = {name, nullptr};
    s_app = std::make_unique<QGuiApplication>(argc, argv);
  }
  static void TearDownTestSuite() { s_app.reset(); }

  static std::unique_ptr<QGuiApplication> s_app;
};
std::unique_ptr<QGuiApplication> HeavyFont::s_app;

TEST_F(HeavyFont, RegistersTheShippedFontUnderItsBlackFamily) {
  test::ScratchFolder program;
  const fs::path target = ProgramFile(program.path(), kHeavyFontFile);
  fs::create_directories(target.parent_path());
  fs::copy_file(GV_HEAVY_FONT_SOURCE, target);

  const std::optional<QString> family = LoadHeavyFont(program.path());
  ASSERT_TRUE(family.has_value());
  EXPECT_EQ(*family, QStringLiteral("Lato Black"));
  EXPECT_TRUE(QFontDatabase::families().contains(*family));
  // QFontInfo reports the font really matched, so a silent fallback to another family would fail
  // here.
  EXPECT_EQ(QFontInfo(QFont(*family, 10)).family(), *family);
  EXPECT_EQ(LoadHeavyFont(program.path()), family);  // a second call is harmless
}

TEST_F(HeavyFont, MissingOrDamagedFileGivesNothing) {
  test::ScratchFolder program;
  EXPECT_FALSE(LoadHeavyFont(program.path()).has_value());
  test::WriteFile(ProgramFile(program.path(), kHeavyFontFile), {'n', 'o', 't', ' ', 'a', ' ', 'f', 'o', 'n', 't'});
  EXPECT_FALSE(LoadHeavyFont(program.path()).has_value());
}

}  // namespace
}  // namespace gv
