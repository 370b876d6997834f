#include "game/world/flow/lookahead.h"

#include "game/world/flow/tick.h"

namespace gv {
namespace {

// A host that shows nothing and is never paused: the ticks of the look-ahead run on it.
class QuietHost final : public Host {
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

}  // namespace

int TicksUntilShown(const World& world, int limit) {
  World ahead = world;
  QuietHost host;
  for (int n = 1; n < limit; ++n) {
    RunTick(ahead, host);
    const GameSession& s = ahead.session;
    if (s.foodLeft <= 0 || s.gobblerDied || s.restartRequested) return n;
    // The status bar shows the lives and the score, the arena the display layer.
    if (s.lives != world.session.lives || s.score != world.session.score) return n;
    if (ahead.displayLayer != world.displayLayer) return n;
  }
  return limit;
}

}  // namespace gv
