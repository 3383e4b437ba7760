#include "engine/platform/app_loop.h"

#include <algorithm>

namespace platform {

namespace {
// Until the program installs its real loop, components attach to this one.
ManualAppLoop g_fallbackLoop;
AppLoop* g_loop = &g_fallbackLoop;
}  // namespace

int RunDueTicks(AppLoop& loop, int maxTicks) {
  IdleHandler* idle = loop.GetIdleHandler();
  if (!idle || maxTicks <= 0) return 0;
  // Counted before the first tick runs: a tick that falls due while this
  // pass runs waits for the next one, after this pass's frame is shown.
  const int calls = std::clamp(idle->TicksDue(), 1, maxTicks);
  // Whatever happens in a tick, frames outside the pass are shown again.
  struct ShownAfterPass {
    AppLoop& Loop;
    ~ShownAfterPass() { Loop.SetFrameShown(true); }
  } shownAfter{loop};
  int made = 0;
  while (made < calls) {
    loop.SetFrameShown(made == calls - 1);
    bool done = true;
    idle->Idle(done);
    ++made;
    // A tick may hand the slot to another timer: that one waits for the next pass.
    if (loop.GetIdleHandler() != idle) break;
  }
  return made;
}

AppLoop& TheAppLoop() { return *g_loop; }
void SetTheAppLoop(AppLoop* loop) { g_loop = loop ? loop : &g_fallbackLoop; }

}  // namespace platform
