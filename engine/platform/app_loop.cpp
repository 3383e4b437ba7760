#include "engine/platform/app_loop.h"

namespace platform {

namespace {
// Until the program installs its real loop, components attach to this one.
ManualAppLoop g_fallbackLoop;
AppLoop* g_loop = &g_fallbackLoop;
}  // namespace

int RunDueTicks(AppLoop& loop, int maxTicks) {
  int calls = 0;
  IdleHandler* idle = loop.GetIdleHandler();
  while (idle && calls < maxTicks) {
    bool done = true;
    idle->Idle(done);
    ++calls;
    // A tick may hand the slot to another timer: that one waits for the next pass.
    if (loop.GetIdleHandler() != idle || idle->SecondsUntilDue() != 0.0) break;
  }
  return calls;
}

AppLoop& TheAppLoop() { return *g_loop; }
void SetTheAppLoop(AppLoop* loop) { g_loop = loop ? loop : &g_fallbackLoop; }

}  // namespace platform
