// SPDX-License-Identifier: GPL-3.0-or-later
// main() of the editor's tests that need Qt's event loop but no window: one QCoreApplication.
#include <QCoreApplication>
#include <gtest/gtest.h>

int main(int argc, char** argv) {
  testing::InitGoogleTest(&argc, argv);
  QCoreApplication app(argc, argv);
  return RUN_ALL_TESTS();
}
