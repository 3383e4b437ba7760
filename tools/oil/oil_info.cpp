// oil-info: lists, describes or unpacks the pictures of an image archive.
//   oil-info FILE                 one line per item
//   oil-info --json FILE          a JSON array of the items
//   oil-info --extract DIR FILE   every decoded picture as DIR/<index>.png
// A damaged archive prints its message and the items read before the damage,
// and exits with 1.
#include <cstdio>
#include <optional>
#include <string>
#include <vector>

#include "engine/graphics/archive_reader.h"
#include "engine/graphics/png_codec.h"
#include "engine/platform/files.h"

namespace {

// The tile sizes after the item's setters and texture rules: 0 (or less)
// takes the whole picture.
int32_t EffectiveTile(int32_t tile, int32_t imageSize) { return tile < 1 ? imageSize : tile; }

// Per-item numbers computed once by FactsOf and shared by both printers, so the line and JSON
// outputs agree.
struct ItemFacts {
  std::string ClassName;
  int32_t Width, Height, TileWidth, TileHeight, Columns, Rows;
};

// A picture that is Empty() reports no class name. Columns and Rows count whole tiles only: a
// 100-pixel-wide picture with tile width 32 gives 3 columns, and tile width 0 gives one 100-pixel
// tile. The > 0 checks keep a zero-size picture with no tile size from dividing by zero.
ItemFacts FactsOf(const oil::ArchiveItem& item) {
  ItemFacts f;
  f.ClassName = item.Picture.Empty() ? "" : item.Picture.ClassName;
  f.Width = item.Picture.Pixels.Width;
  f.Height = item.Picture.Pixels.Height;
  f.TileWidth = EffectiveTile(item.TileWidth, f.Width);
  f.TileHeight = EffectiveTile(item.TileHeight, f.Height);
  f.Columns = f.TileWidth > 0 ? f.Width / f.TileWidth : 0;
  f.Rows = f.TileHeight > 0 ? f.Height / f.TileHeight : 0;
  return f;
}

std::string JsonString(const std::string& s) {
  std::string out = "\"";
  for (unsigned char c : s) {
    switch (c) {
      case '"': out += "\\\""; break;
      case '\\': out += "\\\\"; break;
      case '\n': out += "\\n"; break;
      case '\r': out += "\\r"; break;
      case '\t': out += "\\t"; break;
      default:
        if (c < 0x20) {
          char buf[8];
          std::snprintf(buf, sizeof buf, "\\u%04x", c);
          out += buf;
        } else {
          out += static_cast<char>(c);
        }
    }
  }
  return out + "\"";
}

// One line per item, numbered by its position in the archive, the same number Extract uses for
// file names; the transparent and file parts appear only when set, and the temporary string behind
// the transparent part lives until printf returns.
void PrintLines(const std::vector<oil::ArchiveItem>& items) {
  for (size_t i = 0; i < items.size(); ++i) {
    const oil::ArchiveItem& item = items[i];
    const ItemFacts f = FactsOf(item);
    std::printf("%zu %s %s %dx%d tile %dx%d patterns %dx%d%s%s%s\n", i, JsonString(item.Name).c_str(),
                f.ClassName.empty() ? "(empty)" : f.ClassName.c_str(), f.Width, f.Height, f.TileWidth,
                f.TileHeight, f.Columns, f.Rows,
                item.Transparent ? (" transparent " + std::to_string(item.TransparentColor)).c_str() : "",
                item.Filepath.empty() ? "" : " file ", item.Filepath.empty() ? "" : JsonString(item.Filepath).c_str());
  }
}

void PrintJson(const std::vector<oil::ArchiveItem>& items) {
  std::printf("[");
  for (size_t i = 0; i < items.size(); ++i) {
    const oil::ArchiveItem& item = items[i];
    const ItemFacts f = FactsOf(item);
    std::printf(
        "%s\n  {\"name\": %s, \"class\": %s, \"width\": %d, \"height\": %d, \"tileWidth\": %d, "
        "\"tileHeight\": %d, \"patterns\": %d, \"transparent\": %s, \"transparentColor\": %u, "
        "\"filepath\": %s}",
        i ? "," : "", JsonString(item.Name).c_str(), JsonString(f.ClassName).c_str(), f.Width, f.Height,
        f.TileWidth, f.TileHeight, f.Columns * f.Rows, item.Transparent ? "true" : "false",
        item.TransparentColor, JsonString(item.Filepath).c_str());
  }
  // The newline before the bracket comes only after items, so an empty archive prints [].
  std::printf("%s]\n", items.empty() ? "" : "\n");
}

// Pictures that are not Decodable() are skipped, leaving gaps in the numbering; a failed encode or
// write is reported and the loop goes on, so one bad item does not stop the rest.
bool Extract(const std::string& dir, const std::vector<oil::ArchiveItem>& items) {
  bool ok = true;
  for (size_t i = 0; i < items.size(); ++i) {
    if (!items[i].Picture.Decodable()) continue;
    const std::vector<uint8_t> png = oil::EncodePng(items[i].Picture.Pixels);
    const std::string path = dir + "/" + std::to_string(i) + ".png";
    if (png.empty() || !platform::WriteFileAtomically(path, std::string(png.begin(), png.end()))) {
      std::fprintf(stderr, "oil-info: cannot write %s\n", path.c_str());
      ok = false;
    }
  }
  return ok;
}

// Exit code 2 keeps a usage error apart from a read failure, which exits with 1.
int Usage() {
  std::fprintf(stderr, "usage: oil-info [--json | --extract DIR] FILE\n");
  return 2;
}

}  // namespace

int main(int argc, char** argv) {
  std::vector<std::string> args(argv + 1, argv + argc);
  bool json = false;
  std::optional<std::string> extractDir;
  // Only the first argument is checked for an option, so options must come before FILE and --json
  // and --extract cannot be combined.
  if (!args.empty() && args[0] == "--json") {
    json = true;
    args.erase(args.begin());
  } else if (!args.empty() && args[0] == "--extract") {
    if (args.size() < 2) return Usage();
    extractDir = args[1];
    args.erase(args.begin(), args.begin() + 2);
  }
  if (args.size() != 1) return Usage();

  const std::optional<std::vector<uint8_t>> bytes = platform::ReadWholeFile(args[0]);
  if (!bytes) {
    std::fprintf(stderr, "%s\n", oil::kFileErrorText);
    return 1;
  }
  // The result keeps the items read before any damage, so they are still printed or extracted.
  const oil::ArchiveReadResult read = oil::ReadArchive(bytes->data(), bytes->size());
  if (json) {
    PrintJson(read.Items);
  } else if (!extractDir) {
    PrintLines(read.Items);
  }
  bool ok = read.Ok;
  // Extract is evaluated before the && so the files are written even when reading failed; the exit
  // is 1 if either step failed.
  if (extractDir) ok = Extract(*extractDir, read.Items) && ok;
  if (!read.Ok) {
    std::fprintf(stderr, "%s\n(at byte %zu: %s)\n", oil::kStreamErrorText, read.ErrorOffset,
                 read.Error.c_str());
  }
  return ok ? 0 : 1;
}
