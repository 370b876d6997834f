// The sound device on a machine without one: found missing once, without a word, without a wait.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QStringList>

#include "game/sound/game_sounds.h"
#include "game/sound/pulse_sound_output.h"
#include "game/sound/sound_board.h"

namespace gv::sound {
namespace {

QStringList messages;

void Capture(QtMsgType, const QMessageLogContext&, const QString& message) { messages << message; }

TEST(PulseSoundOutput, NoSoundServerMeansSilenceWithoutMessages) {
  // Point the sound library at a server that cannot exist, whatever runs on this machine.
  qputenv("PULSE_SERVER", "unix:/nonexistent/gobbler-test/native");
  const QtMessageHandler previous = qInstallMessageHandler(Capture);
  testing::internal::CaptureStderr();  // libpulse would write there itself, not through Qt
  PulseSoundOutput output;
  std::vector<std::string> reports;
  SoundBoard board(output, std::filesystem::path(GV_PROGRAM_DIR) / "gobbler" / "sound", GameSounds(),
                   [&](const std::string& m) { reports.push_back(m); });
  QElapsedTimer clock;
  clock.start();
  board.Preload();
  board.SetMusic(kTitleMusic);
  board.PlayEffect("pellet1.wav");
  QCoreApplication::processEvents();
  const qint64 elapsed = clock.elapsed();
  const std::string printed = testing::internal::GetCapturedStderr();
  qInstallMessageHandler(previous);
  EXPECT_FALSE(board.HasDevice());
  EXPECT_FALSE(output.loaded("pellet1.wav")) << "nothing is loaded";
  EXPECT_TRUE(reports.empty());
  EXPECT_TRUE(messages.isEmpty()) << messages.join(QLatin1Char('\n')).toStdString();
  EXPECT_EQ(printed, "");
  RecordProperty("probe_ms", static_cast<int>(elapsed));
}

}  // namespace
}  // namespace gv::sound
