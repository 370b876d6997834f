// SPDX-License-Identifier: GPL-3.0-or-later
#include "tests/editor/editor_fixture.h"

#include <QApplication>
#include <QDir>
#include <QPainter>
#include <fstream>
#include <gtest/gtest.h>

#include "shared/levelfile/level_file.h"

namespace gv::test {
namespace {

namespace fs = std::filesystem;

// The offscreen platform says for every window what it cannot do; that is no news to these tests.
void QuietMessages(QtMsgType type, const QMessageLogContext& context, const QString& message) {
  if (message.startsWith("This plugin does not support")) return;
  if (message.startsWith("QStandardPaths: XDG_RUNTIME_DIR not set")) return;
  // Other messages go to Qt's usual output in the usual format, so real warnings stay visible.
  qt_message_output(type, context, message);
}

// One QApplication for the whole test program, on Qt's offscreen platform unless told otherwise.
class QtEnvironment : public ::testing::Environment {
public:
  void SetUp() override {
    // The handler and the platform variable have to be in place before the QApplication is made:
    // its constructor picks the platform and may already print messages.
    qInstallMessageHandler(QuietMessages);
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    // QApplication keeps a reference to argc and uses argv for as long as it lives, so these are
    // static and not locals that end with SetUp.
    static int argc = 1;
    static char name[] = "editor_test";
    static char* argv[] = {name, nullptr};
    m_app = std::make_unique<QApplication>(argc, argv);
  }
  // Destroys the application after the last test, while the program is still running normally and
  // not during the destruction of statics.
  void TearDown() override { m_app.reset(); }

private:
  std::unique_ptr<QApplication> m_app;
};

// Registers the environment while statics are set up, before the tests run. GoogleTest takes
// ownership of the object, so nothing here deletes it.
[[maybe_unused]] const auto* const kQtEnvironment = ::testing::AddGlobalTestEnvironment(new QtEnvironment);

// A square picture of `size` filled with `colour`, its four corner pixels pure white.
QImage Tile(int size, QRgb colour) {
  QImage image(size, size, QImage::Format_RGB32);
  image.fill(colour);
  // For size 22 these are the pixels at 0 and 21 in both directions. Tests that compare colours
  // have to sample elsewhere, such as at (11, 11).
  for (int x : {0, size - 1}) {
    for (int y : {0, size - 1}) image.setPixel(x, y, qRgb(255, 255, 255));
  }
  return image;
}

void Save(const QImage& image, const fs::path& file, const char* format) {
  fs::create_directories(file.parent_path());
  // A failed ASSERT leaves only Save. The caller goes on with the next picture, and the test is
  // marked as failed.
  ASSERT_TRUE(image.save(QString::fromStdString(file.string()), format)) << file;
}

}  // namespace

// One colour part carries the number in steps of 10, so wall 1 of scheme 5 is (0, 80, 150). The
// largest base is 100, so the values fit a byte up to scheme 15; qRgb would wrap beyond that.
QRgb BackgroundColour(int scheme) { return qRgb(20 + 10 * scheme, 30, 60); }
QRgb FoodColour(int scheme) { return qRgb(200, 100 + 10 * scheme, 0); }
QRgb Wall1Colour(int scheme) { return qRgb(0, 80, 100 + 10 * scheme); }
QRgb Wall2Colour(int scheme) { return qRgb(100 + 10 * scheme, 0, 120); }
QRgb ShieldColour() { return qRgb(250, 250, 10); }
QRgb GobblerColour(int d) { return qRgb(240, 200, 40 * d); }
QRgb GhostColour(int g) { return qRgb(40 * g, 220, 40); }
QRgb EraserColour() { return qRgb(255, 120, 200); }

void WriteFixturePictures(const fs::path& imageFolder, int maxScheme) {
  // Mixed letter case on purpose: names are matched without regard to it.
  Save(Tile(22, ShieldColour()), imageFolder / "item" / "Protect.bmp", "BMP");
  const char* gob[] = {"close_up", "close_dn", "close_lf", "close_rg"};
  // d counts from 1 as in GobblerColour, hence the d - 1: close_up.bmp gets blue 40 and
  // close_rg.bmp gets 160.
  for (int d = 1; d <= 4; ++d) Save(Tile(22, GobblerColour(d)), imageFolder / "gob" / (std::string(gob[d - 1]) + ".bmp"), "BMP");
  const char* ghosts[] = {"gred_up", "gcyan_up", "ggreen_up", "gyellow_up"};
  for (int g = 1; g <= 4; ++g) {
    Save(Tile(22, GhostColour(g)), imageFolder / "ghost" / (std::string(ghosts[g - 1]) + ".bmp"), "BMP");
  }
  const fs::path schemes = imageFolder / "schemes";
  // maxScheme is included, so a value of 9 writes ten schemes of four pictures.
  for (int n = 0; n <= maxScheme; ++n) {
    const std::string s = std::to_string(n);
    // 418 pixels are 19 cells of 22, the whole board.
    Save(Tile(418, BackgroundColour(n)), schemes / (s + "_Back.bmp"), "BMP");
    Save(Tile(22, FoodColour(n)), schemes / (s + "_food.bmp"), "BMP");
    Save(Tile(22, Wall1Colour(n)), schemes / (s + "_wall.bmp"), "BMP");
    Save(Tile(22, Wall2Colour(n)), schemes / (s + "_wall2.bmp"), "BMP");
  }
  // An icon with a clear top and a pure-white bottom around a coloured square.
  QImage eraser(22, 22, QImage::Format_ARGB32);
  eraser.fill(Qt::transparent);
  {
    // The inner block ends the painter, and so the painting, before the image is saved.
    QPainter p(&eraser);
    p.fillRect(0, 18, 22, 4, Qt::white);
    p.fillRect(4, 4, 14, 14, QColor(EraserColour()));
  }
  Save(eraser, schemes / "erase.ico", "ICO");
}

// Builds a level whose fields follow from the tag, so that levels with different tags can be told
// apart and a test can rebuild the one it expects.
LevelRecord FixtureLevel(const std::string& name, std::uint8_t tag) {
  LevelRecord level = BlankLevel();
  level.name = MakeTextField(name);
  level.reserved = static_cast<std::int16_t>(tag * 3);
  // Values run through 0 to 4, the cell kinds the tools draw: tag 1 starts the board with 1, 2, 3,
  // 4, 0.
  for (int i = 0; i < kCellCount; ++i) level.board[static_cast<std::size_t>(i)] = static_cast<std::uint8_t>((i + tag) % 5);
  // The remainder keeps the numbers in 0 to 9, so tag 7 gives 7, 8, 9, 0.
  level.schemes = {static_cast<std::uint8_t>(tag % 10), static_cast<std::uint8_t>((tag + 1) % 10),
                   static_cast<std::uint8_t>((tag + 2) % 10), static_cast<std::uint8_t>((tag + 3) % 10)};
  level.gobbler.moveDelay = static_cast<std::int16_t>(100 + tag);
  level.gobbler.startX = static_cast<std::uint8_t>(tag % 19);
  level.gobbler.startY = static_cast<std::uint8_t>((tag * 7) % 19);
  level.ghosts[0].moveDelay = static_cast<std::int16_t>(200 + tag);
  level.items[3].amount = tag;
  return level;
}

std::vector<LevelRecord> LevelsABCD() {
  return {FixtureLevel("A", 1), FixtureLevel("B", 2), FixtureLevel("C", 3), FixtureLevel("D", 4)};
}

// The count is passed apart from the levels, so a test can write a header that disagrees with the
// records that follow it.
std::vector<std::uint8_t> LevelFileBytes(std::int16_t count, const std::vector<LevelRecord>& levels) {
  std::vector<std::uint8_t> bytes;
  LevelFileHeader header = MakeGameHeader(count);
  header.unused[0] = 0xAB;  // unused header bytes must survive every rewrite
  header.unused[426] = 0xCD;
  const RecordBytes head = EncodeHeader(header);
  bytes.insert(bytes.end(), head.begin(), head.end());
  for (const LevelRecord& level : levels) {
    const RecordBytes record = EncodeLevel(level);
    bytes.insert(bytes.end(), record.begin(), record.end());
  }
  return bytes;
}

std::vector<std::uint8_t> LevelFileBytes(const std::vector<LevelRecord>& levels) {
  return LevelFileBytes(static_cast<std::int16_t>(levels.size()), levels);
}

std::vector<std::uint8_t> ReadBytes(const fs::path& file) {
  // Binary mode keeps line ending bytes as they are. A file that cannot be opened gives an empty
  // vector, the same as an empty file.
  std::ifstream in(file, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void WriteBytes(const fs::path& file, const std::vector<std::uint8_t>& bytes) {
  fs::create_directories(file.parent_path());
  std::ofstream out(file, std::ios::binary | std::ios::trunc);
  out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

std::vector<std::uint8_t> Record(const std::vector<std::uint8_t>& bytes, int r) {
  // r counts from 1 and must not be lower. Record 1 is the header, so the first level is record 2
  // and starts at kRecordSize.
  const std::size_t start = kRecordSize * static_cast<std::size_t>(r - 1);
  // A record that is cut short or lies past the end comes back empty, not partly filled.
  if (bytes.size() < start + kRecordSize) return {};
  return {bytes.begin() + static_cast<std::ptrdiff_t>(start),
          bytes.begin() + static_cast<std::ptrdiff_t>(start + kRecordSize)};
}

bool SecondFileMode() { return qEnvironmentVariableIntValue("GV_TEST_SECOND_LEVEL_FILE") == 1; }

// In second file mode this level fills the usual data file, so a test that reads or writes there
// by mistake meets content it does not expect.
std::vector<std::uint8_t> ProgramFolder::DecoyBytes() { return LevelFileBytes({FixtureLevel("Decoy", 7)}); }

fs::path ProgramFolder::levelFile() const {
  return SecondFileMode() ? root() / "packs" / "second.gvpack" : dataLevelFile();
}

ProgramFolder::ProgramFolder(const std::vector<LevelRecord>& levels, bool pictures) {
  fs::create_directories(dataLevelFile().parent_path());
  fs::create_directories(levelFile().parent_path());
  if (pictures) WriteFixturePictures(imageFolder());
  if (SecondFileMode()) WriteBytes(dataLevelFile(), DecoyBytes());
  // With no levels the folder exists but the level file does not.
  if (!levels.empty()) WriteBytes(levelFile(), LevelFileBytes(levels));
}

fs::path ProgramFolder::root() const { return fs::path(QFile::encodeName(m_dir.path()).toStdString()); }

EditorDialogs ScriptedDialogs::Seam() {
  EditorDialogs seam;
  // The lambda holds the address of this object, so the object has to outlive the seam and stay
  // where it is.
  auto ask = [this](const QString& title, const QString& text, bool noDefault) {
    // With saveAnyway set, questions about a level's problems are answered yes and kept in their
    // own list. They use up none of the queued answers.
    if (saveAnyway && text.contains(QLatin1String(" has problems: ")) && text.endsWith(QLatin1String("Save anyway?"))) {
      problemQuestions.push_back(text);
      return true;
    }
    questions.push_back({title, text});
    // Grows together with questions, so the same index in both lists describes one question.
    noIsDefault.push_back(noDefault);
    // When no answer is queued the reply is No.
    if (answers.empty()) return false;
    const bool answer = answers.front();
    answers.pop_front();
    return answer;
  };
  seam.askYesNo = [ask](QWidget*, const QString& title, const QString& text) { return ask(title, text, false); };
  seam.confirmLoss = [ask](QWidget*, const QString& title, const QString& text) { return ask(title, text, true); };
  seam.inform = [this](QWidget*, const QString& title, const QString& text) { notices.push_back({title, text}); };
  seam.warn = [this](QWidget*, const QString& title, const QString& text) { warnings.push_back({title, text}); };
  auto choose = [this](QWidget*, const QString& title, const QString& where, const QString& filter) {
    fileDialogs.push_back({title, where, filter});
    // An empty string is what the real dialog returns when cancelled, so an empty queue acts as
    // Cancel.
    if (chosenFiles.empty()) return QString();
    QString file = chosenFiles.front();
    chosenFiles.pop_front();
    return file;
  };
  // The three choosers share one queue and one record, so files are handed out in the order of the
  // calls, whichever chooser is used.
  seam.chooseFile = choose;
  seam.chooseSaveFile = choose;
  seam.chooseNewFile = choose;
  return seam;
}

bool PixelIs(const QImage& image, int x, int y, QRgb colour) {
  // The mask drops the alpha byte, so images with and without transparency compare by colour
  // alone.
  return (image.pixel(x, y) & 0xFFFFFFu) == (colour & 0xFFFFFFu);
}

}  // namespace gv::test
