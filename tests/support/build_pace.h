#pragma once
// How many times slower the programs under test run in this build than in
// the normal one. The sanitizer build plays the game several times slower,
// so a test that gives a program a time budget (a check's CPU seconds, the
// frames a run may take, a deadline to wait for) multiplies the budget by
// this: what the test proves stays the same.
#if defined(__SANITIZE_ADDRESS__)
#define QV_SLOW_BUILD 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define QV_SLOW_BUILD 1
#endif
#endif

#ifdef QV_SLOW_BUILD
constexpr int kBuildSlowness = 6;
#else
constexpr int kBuildSlowness = 1;
#endif
