// SPDX-License-Identifier: GPL-3.0-or-later
// The help pages of the program folder as the help window's text engine reads them: every link
// leads to a page and a place that exist, every picture is one of the game's own, and the heavy
// font registers from the program folder.

#include <gtest/gtest.h>

#include <QFile>
#include <QGuiApplication>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextFragment>

#include <filesystem>
#include <map>
#include <memory>
#include <set>

#include "shared/pictures/heavy_font.h"
#include "shared/pictures/program_files.h"

namespace gv {
namespace {

namespace fs = std::filesystem;

// Reads the .html pages of the built program folder through QTextDocument, collects their titles,
// anchors, links and picture names, and checks these against each other and against the files on
// disk. AllPages keys each page by its bare file name, which is also how links name their targets,
// so following a link is a map lookup. One QGuiApplication serves the whole suite and must exist
// before text or fonts are handled.
const fs::path kProgram = GV_PROGRAM_DIR;
const fs::path kHelp = kProgram / "gobbler" / "help";

// The sets hold a repeated link or picture once per page, so the link total in the tests counts
// distinct links of each page.
struct Page {
  QString title;
  std::set<QString> anchors;
  std::set<QString> links;
  std::set<QString> images;
};

Page ReadPage(const fs::path& file) {
  QFile in(QString::fromStdString(file.string()));
  // A failure here does not stop the reading: the page comes back empty, and its empty title fails
  // the title test too.
  EXPECT_TRUE(in.open(QIODevice::ReadOnly)) << file;
  QTextDocument document;
  document.setHtml(QString::fromUtf8(in.readAll()));
  Page page;
  page.title = document.metaInformation(QTextDocument::DocumentTitle);
  for (QTextBlock block = document.begin(); block.isValid(); block = block.next()) {
    // A fragment is a run of text with one character format; links, named places and pictures are
    // all found as properties of that format.
    for (auto it = block.begin(); !it.atEnd(); ++it) {
      const QTextCharFormat format = it.fragment().charFormat();
      for (const QString& name : format.anchorNames()) page.anchors.insert(name);
      // A named place counts as an anchor as well, but has no href; without the second check it
      // would add an empty link.
      if (format.isAnchor() && !format.anchorHref().isEmpty()) page.links.insert(format.anchorHref());
      if (format.isImageFormat()) page.images.insert(format.toImageFormat().name());
    }
  }
  return page;
}

class HelpPages : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    // Must be set before the application is constructed, which is when Qt picks its platform;
    // offscreen needs no display.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    // Static because QGuiApplication keeps references to argc and argv for its whole life.
    static int argc = 1;
    static char name[] = "help_pages_test";
    static char* argv[] = {name, nullptr};
    s_app = std::make_unique<QGuiApplication>(argc, argv);
  }
  static void TearDownTestSuite() { s_app.reset(); }

  static std::map<QString, Page> AllPages() {
    std::map<QString, Page> pages;
    for (const auto& entry : fs::directory_iterator(kHelp)) {
      if (entry.path().extension() == ".html")
        pages[QString::fromStdString(entry.path().filename().string())] = ReadPage(entry.path());
    }
    return pages;
  }

  static std::unique_ptr<QGuiApplication> s_app;
};
std::unique_ptr<QGuiApplication> HelpPages::s_app;

TEST_F(HelpPages, ContentsAndHelpOnHelpAreWhereTheGameLooks) {
  const std::map<QString, Page> pages = AllPages();
  ASSERT_TRUE(fs::is_regular_file(ProgramFile(kProgram, kHelpContentsPage)));
  ASSERT_TRUE(fs::is_regular_file(ProgramFile(kProgram, kHelpOnHelpPage)));
  for (const auto& [name, page] : pages) EXPECT_FALSE(page.title.isEmpty()) << name.toStdString();
}

TEST_F(HelpPages, EveryLinkLeadsToAPageAndPlaceThatExist) {
  const std::map<QString, Page> pages = AllPages();
  int links = 0;
  for (const auto& [name, page] : pages) {
    for (const QString& link : page.links) {
      SCOPED_TRACE(name.toStdString() + " -> " + link.toStdString());
      ++links;
      // "a.html#b" splits into file "a.html" and place "b"; "#b" has an empty file and means the
      // same page; "a.html" has no hash (-1) and an empty place.
      const qsizetype hash = link.indexOf(u'#');
      const QString file = hash < 0 ? link : link.left(hash);
      const QString place = hash < 0 ? QString() : link.mid(hash + 1);
      const auto target = pages.find(file.isEmpty() ? name : file);
      // Has to stop the test, since the next lines read through target.
      ASSERT_NE(target, pages.end()) << "no such page";
      if (!place.isEmpty()) {
        EXPECT_TRUE(target->second.anchors.count(place)) << "no such place";
      }
    }
  }
  // Keeps the test from passing on pages in which no links were found.
  EXPECT_GT(links, 10);
}

TEST_F(HelpPages, PicturesComeFromTheGamesImageFolder) {
  const std::map<QString, Page> pages = AllPages();
  const fs::path images = kProgram / "gobbler" / "image";
  std::set<QString> all;
  for (const auto& [name, page] : pages) all.insert(page.images.begin(), page.images.end());
  ASSERT_FALSE(all.empty());
  for (const QString& image : all) EXPECT_TRUE(image.startsWith("../image/")) << image.toStdString();
  // Comes after the check of the names, which needs no pictures on disk and so runs even when the
  // test is skipped here.
  if (!fs::is_directory(images)) GTEST_SKIP() << "the art is not laid out in " << images;
  // The help window opens the exact path, so the spelling must match the generated file's.
  for (const QString& image : all)
    EXPECT_TRUE(fs::is_regular_file(kHelp / fs::path(image.toStdString()))) << image.toStdString();
}

TEST_F(HelpPages, HeavyFontRegistersFromTheProgramFolder) {
  EXPECT_EQ(LoadHeavyFont(kProgram), QStringLiteral("Lato Black"));
}

}  // namespace
}  // namespace gv
