// SPDX-License-Identifier: GPL-3.0-or-later
// main() of the window tests: one QApplication on the offscreen platform for every test.
#include <QApplication>
#include <gtest/gtest.h>

int main(int argc, char** argv) {
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  // Window tests stay silent on a machine with a sound server: the game finds no device, as in CI.
  qputenv("PULSE_SERVER", "unix:/nonexistent/gobbler-tests/native");
  testing::InitGoogleTest(&argc, argv);
  QApplication app(argc, argv);
  return RUN_ALL_TESTS();
}
