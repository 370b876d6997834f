// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A host that shows nothing, is never paused and never waits: ticks run on it without a window
// (the look-ahead of the pacing, the automated player, benchmarks); a host that only watches one
// thing derives from it.

#include <string>

#include "game/world/flow/host.h"

namespace gv {

class QuietHost : public Host {
public:
  void Yield() override {}
  void WaitForEvents() override {}
  void EndOfTick() override {}
  void StartDrawing() override {}
  void SetViewSize(int) override {}
  bool IsPaused() override { return false; }
  void SetPaused(bool) override {}
  void SetMenuState(MenuState) override {}
  void ShowStatus(const std::string&, const std::string&) override {}
  Problem LoadSchemes(const SchemeSet&) override { return {}; }
  void PresentTitle() override {}
  void PresentFrame(const Grid&) override {}
  void WaitPauseStep() override {}
  void PresentPause(int, int) override {}
  void PresentHallOfFame(const HighScoreTable&) override {}
  void OpenNameEntry() override {}
  void ReportLevelNotLoaded(const Problem&) override {}
  void ReportHighScoresProblem(const Problem&) override {}
};

}  // namespace gv
