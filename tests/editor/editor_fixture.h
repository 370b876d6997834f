// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Test support for the editor's windows: a QApplication for the whole test program, a temporary
// program folder with small fixture pictures and a hand-made level.dat, and scripted dialogs.

#include <QColor>
#include <QImage>
#include <QString>
#include <QTemporaryDir>
#include <deque>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "editor/editor_dialogs.h"
#include "shared/levelfile/level_record.h"

namespace gv::test {

/// The colour a fixture picture shows in its middle (its corners are pure white, for the key).
QRgb BackgroundColour(int scheme);
QRgb FoodColour(int scheme);
QRgb Wall1Colour(int scheme);
QRgb Wall2Colour(int scheme);
QRgb ShieldColour();
/// d = 1 up, 2 down, 3 left, 4 right.
QRgb GobblerColour(int d);
/// g = 1 red, 2 cyan, 3 green, 4 yellow.
QRgb GhostColour(int g);
QRgb EraserColour();

/// Writes the fixture pictures below `imageFolder`: the nine fixed pictures, the eraser icon and the
/// scheme pictures of schemes 0..maxScheme.
void WriteFixturePictures(const std::filesystem::path& imageFolder, int maxScheme = 9);

/// A level named `name` whose every board byte is `fill`, with a few fields set from `tag`.
LevelRecord FixtureLevel(const std::string& name, std::uint8_t tag);

/// The bytes of a level file with a game header and these levels.
std::vector<std::uint8_t> LevelFileBytes(const std::vector<LevelRecord>& levels);
/// The same with the header's count set apart from the records.
std::vector<std::uint8_t> LevelFileBytes(std::int16_t count, const std::vector<LevelRecord>& levels);

std::vector<std::uint8_t> ReadBytes(const std::filesystem::path& file);
void WriteBytes(const std::filesystem::path& file, const std::vector<std::uint8_t>& bytes);
/// Record r (1-based) of a file's bytes.
std::vector<std::uint8_t> Record(const std::vector<std::uint8_t>& bytes, int r);

/// True when the window tests run on a second level file (GV_TEST_SECOND_LEVEL_FILE=1): every
/// test's level file is then another file than the data folder's level.dat, which the editor
/// opens, and level.dat holds a decoy that no test may change.
bool SecondFileMode();

/// A program folder in a fresh temporary directory.
class ProgramFolder {
public:
  /// With fixture pictures; the level file under test with these levels unless `levels` is empty.
  explicit ProgramFolder(const std::vector<LevelRecord>& levels = {}, bool pictures = true);
  QString path() const { return m_dir.path(); }
  std::filesystem::path root() const;
  std::filesystem::path imageFolder() const { return root() / "gobbler" / "image"; }
  /// The level file under test: the data folder's level.dat, or in SecondFileMode() a pack in a
  /// folder of its own.
  std::filesystem::path levelFile() const;
  /// The data folder's level.dat.
  std::filesystem::path dataLevelFile() const { return root() / "gobbler" / "game" / "level.dat"; }
  /// What level.dat holds in SecondFileMode(), which no command on the other file may change.
  static std::vector<std::uint8_t> DecoyBytes();

private:
  QTemporaryDir m_dir;
};

/// Dialogs that answer from a script and remember what they were asked.
struct ScriptedDialogs {
  struct Asked {
    QString title;
    QString text;
  };
  std::deque<bool> answers;        // for askYesNo and confirmLoss; "No" when empty
  // Save As of a level the check finds problems in asks whether to save anyway. Most tests store
  // fixture levels that have such problems: unless this is cleared, that question is answered Yes
  // without a script and kept apart in `problemQuestions`.
  bool saveAnyway = true;
  std::vector<QString> problemQuestions;
  std::deque<QString> chosenFiles;  // for chooseFile and chooseSaveFile; cancel when empty
  std::vector<Asked> questions;
  std::vector<bool> noIsDefault;  // one per question: asked with No as the default button
  std::vector<Asked> warnings;
  std::vector<Asked> notices;  // told without waiting for an answer
  struct FileDialogCall {
    QString title;
    QString folder;  // the folder, or for a save the suggested path
    QString filter;
  };
  std::vector<FileDialogCall> fileDialogs;

  /// The seam for the window; it refers to this object, which must outlive the window.
  EditorDialogs Seam();
};

/// The 4 A, B, C, D levels of the worked example.
std::vector<LevelRecord> LevelsABCD();

/// True when `image` has `colour` at (x, y).
bool PixelIs(const QImage& image, int x, int y, QRgb colour);

}  // namespace gv::test
