#include "engine/platform/app_loop.h"

namespace platform {

namespace {
// Until the program installs its real loop, components attach to this one.
ManualAppLoop g_fallbackLoop;
AppLoop* g_loop = &g_fallbackLoop;
}  // namespace

AppLoop& TheAppLoop() { return *g_loop; }
void SetTheAppLoop(AppLoop* loop) { g_loop = loop ? loop : &g_fallbackLoop; }

}  // namespace platform
