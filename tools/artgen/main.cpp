// Draws every picture of the game and packs them into the picture archive.
//
//   artgen --archive Data/data.oil [--sheet contact_sheet.png]
//          [--table pictures.json] [--scenes DIR] [--show NAME:FILE.png ...]
//          [--icons DIR]   (DIR/SIZExSIZE/apps/qorvane.png in the usual sizes)
#include <cairo.h>

#include <cstdio>
#include <cstring>
#include <exception>
#include <filesystem>
#include <string>
#include <vector>

#include "engine/graphics/archive_writer.h"
#include "engine/platform/files.h"
#include "tools/artgen/contact_sheet.h"
#include "tools/artgen/icon.h"
#include "tools/artgen/picture.h"
#include "tools/artgen/picture_table.h"
#include "tools/artgen/png_encode.h"
#include "tools/artgen/scenes.h"

namespace {

// One JSON object per picture, in PictureSizes order, with a comma after all but the last.
std::string TableJson() {
  std::string out = "[\n";
  const auto& sizes = artgen::PictureSizes();
  for (size_t i = 0; i < sizes.size(); ++i) {
    const artgen::PictureSize& p = sizes[i];
    char line[256];
    std::snprintf(line, sizeof line,
                  "  {\"name\": \"%s\", \"width\": %d, \"height\": %d, \"tile_width\": %d, "
                  "\"tile_height\": %d, \"patterns\": %d}%s\n",
                  p.Name, p.Width, p.Height, p.TileWidth, p.TileHeight, p.Patterns,
                  i + 1 < sizes.size() ? "," : "");
    out += line;
  }
  return out + "]\n";
}

bool WriteBytes(const std::string& path, const std::vector<uint8_t>& bytes) {
  // Writes the bytes through the atomic file writer and returns whether that succeeded.
  return platform::WriteFileAtomically(path, std::string(bytes.begin(), bytes.end()));
}

int Usage() {
  std::fprintf(stderr,
               "usage: artgen --archive FILE [--sheet FILE.png] [--table FILE.json] "
               "[--scenes DIR] [--show NAME:FILE.png] [--icons DIR]\n");
  // Exit code 2 marks bad arguments; write failures return 1.
  return 2;
}

}  // namespace

// Declared here so that main, which only wraps it, can come first.
int Generate(int argc, char** argv);

// fontconfig keeps its configuration until the process ends and cairo offers
// no way to end it; leak checkers are told so (unused in normal builds).
extern "C" const char* __lsan_default_suppressions() { return "leak:libfontconfig.so\n"; }

int main(int argc, char** argv) {
  const int status = Generate(argc, argv);
  // Hand back cairo's font caches, so leak checkers see a clean exit.
  cairo_debug_reset_static_data();
  return status;
}

int Generate(int argc, char** argv) {
  std::string archivePath, sheetPath, tablePath, scenesDir, iconsDir;
  std::vector<std::string> shows;
  // Every flag takes the next argument as its value, so a flag with nothing after it is a usage
  // error; repeated flags overwrite, except --show, which collects.
  for (int i = 1; i < argc; ++i) {
    const std::string flag = argv[i];
    if (i + 1 >= argc) return Usage();
    const std::string value = argv[++i];
    if (flag == "--archive") archivePath = value;
    else if (flag == "--sheet") sheetPath = value;
    else if (flag == "--table") tablePath = value;
    else if (flag == "--scenes") scenesDir = value;
    else if (flag == "--show") shows.push_back(value);
    else if (flag == "--icons") iconsDir = value;
    else return Usage();
  }
  // --sheet and --table alone are a usage error: they are written only on the archive path below.
  if (archivePath.empty() && shows.empty() && scenesDir.empty() && iconsDir.empty()) return Usage();

  try {
    // Single pictures as plain PNG files, for a close look at one drawing.
    for (const std::string& show : shows) {
      const size_t colon = show.find(':');
      if (colon == std::string::npos || !artgen::FindPictureSize(show.substr(0, colon)))
        return Usage();
      const std::string path = show.substr(colon + 1);
      if (!WriteBytes(path, artgen::EncodePng(artgen::Picture(show.substr(0, colon))))) {
        std::fprintf(stderr, "artgen: cannot write %s\n", path.c_str());
        return 1;
      }
    }
    if (!iconsDir.empty()) {
      for (const int size : {16, 24, 32, 48, 64, 128, 256}) {
        // For example, size 48 gives DIR/48x48/apps/qorvane.png.
        const std::string dir = iconsDir + "/" + std::to_string(size) + "x" + std::to_string(size) + "/apps";
        std::error_code ec;
        std::filesystem::create_directories(dir, ec);
        const std::string path = dir + "/qorvane.png";
        // A failed create_directories shows up in ec and is reported like a failed write.
        if (ec || !WriteBytes(path, artgen::DrawIconPng(size))) {
          std::fprintf(stderr, "artgen: cannot write %s\n", path.c_str());
          return 1;
        }
      }
      // Icons alone end the run here; with --scenes the run goes on into the scene branch.
      if (archivePath.empty() && scenesDir.empty()) return 0;
    }
    // Without an archive the run ends after the scene pictures, so table and sheet are never
    // written.
    if (archivePath.empty()) {
      for (const artgen::Scene& scene : artgen::DrawScenes())
        if (!WriteBytes(scenesDir + "/" + scene.Name + ".png", scene.Png)) return 1;
      return 0;
    }
    // Every picture is encoded as PNG along with its tile size, and the archive is written once,
    // after all of them are drawn.
    std::vector<oil::ArchiveItemData> items;
    for (const artgen::PictureSize& p : artgen::PictureSizes()) {
      oil::ArchiveItemData item;
      item.Name = p.Name;
      item.PictureClass = "TPNGObject";
      item.PictureData = artgen::EncodePng(artgen::Picture(p.Name));
      item.TileWidth = p.TileWidth;
      item.TileHeight = p.TileHeight;
      item.Transparent = false;  // transparency comes from the alpha channel
      items.push_back(std::move(item));
    }
    std::string error;
    if (!oil::WriteArchive(archivePath, items, &error)) {
      std::fprintf(stderr, "artgen: cannot write %s: %s\n", archivePath.c_str(), error.c_str());
      return 1;
    }
    // Table and sheet come only after the archive was written.
    if (!tablePath.empty() && !platform::WriteFileAtomically(tablePath, TableJson())) {
      std::fprintf(stderr, "artgen: cannot write %s\n", tablePath.c_str());
      return 1;
    }
    if (!sheetPath.empty() && !WriteBytes(sheetPath, artgen::DrawContactSheet())) {
      std::fprintf(stderr, "artgen: cannot write %s\n", sheetPath.c_str());
      return 1;
    }
    if (!scenesDir.empty()) {
      for (const artgen::Scene& scene : artgen::DrawScenes()) {
        const std::string path = scenesDir + "/" + scene.Name + ".png";
        if (!WriteBytes(path, scene.Png)) {
          std::fprintf(stderr, "artgen: cannot write %s\n", path.c_str());
          return 1;
        }
      }
    }
  } catch (const std::exception& e) {
    // Any std::exception from drawing or encoding ends the run with its message and exit 1.
    std::fprintf(stderr, "artgen: %s\n", e.what());
    return 1;
  }
  return 0;
}
