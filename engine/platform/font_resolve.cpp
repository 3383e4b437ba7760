#include "engine/platform/font_resolve.h"

#include <fontconfig/fontconfig.h>

#include <cstdint>
#include <cstdlib>
#include <future>
#include <mutex>
#include <system_error>

namespace platform {

namespace {

// The game's face names and the free faces we draw them with. The match is
// case-insensitive and ignores blanks, so "Verdana" and "verdana" are one.
// Only the first family counts: the system's own rules append "Verdana" and
// "Arial" as fallbacks of every sans-serif request, and those must not win.
constexpr const char* kAliasRules = R"(<?xml version="1.0"?>
<!DOCTYPE fontconfig SYSTEM "fonts.dtd">
<fontconfig>
  <match target="pattern">
    <test qual="first" name="family" compare="eq" ignore-blanks="true"><string>Staccato222 BT</string></test>
    <edit name="family" mode="prepend_first" binding="strong"><string>Kaushan Script</string></edit>
  </match>
  <match target="pattern">
    <test qual="first" name="family" compare="eq" ignore-blanks="true"><string>Friday13</string></test>
    <edit name="family" mode="prepend_first" binding="strong"><string>Blankenburg_UNZ1A</string></edit>
  </match>
  <match target="pattern">
    <test qual="first" name="family" compare="eq" ignore-blanks="true"><string>verdana</string></test>
    <edit name="family" mode="prepend_first" binding="strong"><string>DejaVu Sans</string></edit>
  </match>
  <match target="pattern">
    <test qual="first" name="family" compare="eq" ignore-blanks="true"><string>Arial</string></test>
    <edit name="family" mode="prepend_first" binding="strong"><string>Liberation Sans</string></edit>
  </match>
</fontconfig>
)";

std::mutex configMutex;
FcConfig* config = nullptr;  // under configMutex
std::once_flag releaseAtExit;
std::future<void> configAhead;  // the configuration being built ahead, on the main thread's behalf

void ReleaseGameFontConfig() {
  if (configAhead.valid()) configAhead.wait();
  std::lock_guard<std::mutex> lock(configMutex);
  if (config) FcConfigDestroy(config);
  config = nullptr;
}

// The system's configuration with our rules added last, built once and given
// back at exit (the library keeps memory of its own until then). Called
// under configMutex.
FcConfig* GameFontConfig() {
  if (config) return config;
  FcConfig* built = FcInitLoadConfigAndFonts();
  if (!built) return nullptr;
  FcConfigParseAndLoadFromMemory(built, reinterpret_cast<const FcChar8*>(kAliasRules), FcTrue);
  std::call_once(releaseAtExit, [] { std::atexit(ReleaseGameFontConfig); });
  config = built;
  return config;
}

}  // namespace

int MulDiv(int number, int numerator, int denominator) {
  if (denominator == 0) return -1;
  const int64_t product = static_cast<int64_t>(number) * numerator;
  const int64_t half = std::llabs(denominator) / 2;
  const bool negative = (product < 0) != (denominator < 0);
  const int64_t magnitude = (std::llabs(product) + half) / std::llabs(denominator);
  return static_cast<int>(negative ? -magnitude : magnitude);
}

void PrepareFontsAhead() {
  // The exit handler is registered here, on the calling thread, and waits
  // for the work: a program that ends early does not end under its feet.
  std::call_once(releaseAtExit, [] { std::atexit(ReleaseGameFontConfig); });
  if (configAhead.valid()) return;
  try {
    configAhead = std::async(std::launch::async, [] {
      std::lock_guard<std::mutex> lock(configMutex);
      GameFontConfig();
    });
  } catch (const std::system_error&) {
    // No thread to be had: the first font asked for builds it.
  }
}

ResolvedFont ResolveFont(const std::string& name, bool bold, bool italic) {
  ResolvedFont result;
  std::lock_guard<std::mutex> lock(configMutex);
  FcConfig* cfg = GameFontConfig();
  if (!cfg) return result;

  FcPattern* pattern = FcPatternCreate();
  FcPatternAddString(pattern, FC_FAMILY, reinterpret_cast<const FcChar8*>(name.c_str()));
  FcPatternAddInteger(pattern, FC_WEIGHT, bold ? FC_WEIGHT_BOLD : FC_WEIGHT_REGULAR);
  FcPatternAddInteger(pattern, FC_SLANT, italic ? FC_SLANT_ITALIC : FC_SLANT_ROMAN);
  FcPatternAddBool(pattern, FC_SCALABLE, FcTrue);
  FcConfigSubstitute(cfg, pattern, FcMatchPattern);
  FcDefaultSubstitute(pattern);

  FcResult status = FcResultNoMatch;
  FcPattern* match = FcFontMatch(cfg, pattern, &status);
  FcPatternDestroy(pattern);
  if (!match) return result;

  FcChar8* file = nullptr;
  FcChar8* family = nullptr;
  int index = 0;
  if (FcPatternGetString(match, FC_FILE, 0, &file) == FcResultMatch && file) {
    result.File = reinterpret_cast<const char*>(file);
  }
  if (FcPatternGetString(match, FC_FAMILY, 0, &family) == FcResultMatch && family) {
    result.Family = reinterpret_cast<const char*>(family);
  }
  FcPatternGetInteger(match, FC_INDEX, 0, &index);
  result.Index = index;
  FcPatternDestroy(match);
  return result;
}

}  // namespace platform
