// The generated archive lists every picture with the tiles the table gives,
// as oil-info reads it back.
#include <gtest/gtest.h>

#include <cstdio>
#include <map>
#include <memory>
#include <regex>
#include <string>

#include "engine/platform/files.h"
#include "tools/artgen/picture_table.h"

namespace artgen {
namespace {

// One picture's numbers as read back from the oil-info JSON, in the same order as the regex's
// capture groups 2 to 6.
struct Listed {
  int Width, Height, TileWidth, TileHeight, Patterns;
};

// Returns everything the command writes to standard output, or an empty string if popen fails. The
// unique_ptr's pclose deleter closes the pipe on both return paths.
std::string RunCommand(const std::string& command) {
  std::string out;
  std::unique_ptr<FILE, int (*)(FILE*)> pipe(popen(command.c_str(), "r"), pclose);
  if (!pipe) return out;
  char buffer[4096];
  size_t n;
  while ((n = fread(buffer, 1, sizeof buffer, pipe.get())) > 0) out.append(buffer, n);
  return out;
}

TEST(Archive, OilInfoListsEveryPictureWithItsTiles) {
  const std::string bin = QV_BIN_DIR;
  if (!platform::FileExists(bin + "/oil-info")) GTEST_SKIP() << "oil-info is not built";
  ASSERT_TRUE(platform::FileExists(bin + "/Data/data.oil")) << "the build writes Data/data.oil";
  // Both paths are quoted for the shell, so a build folder with spaces still forms one argument.
  const std::string json = RunCommand("'" + bin + "/oil-info' --json '" + bin + "/Data/data.oil'");
  // Matches one picture object per hit. The keys must appear in exactly this order and spacing,
  // and [^}]* skips any fields between name and width without leaving that object.
  const std::regex item(
      "\\{\"name\": \"([^\"]*)\"[^}]*\"width\": (\\d+), \"height\": (\\d+), \"tileWidth\": (\\d+), "
      "\"tileHeight\": (\\d+), \"patterns\": (\\d+)");
  std::vector<std::string> order;
  std::map<std::string, Listed> listed;
  for (auto it = std::sregex_iterator(json.begin(), json.end(), item); it != std::sregex_iterator();
       ++it) {
    const std::smatch& m = *it;
    // order keeps the listing order for the count and first-name checks. listed is keyed by name,
    // so a repeated name overwrites its earlier entry, and the per-picture lookups below then
    // catch the lost one.
    order.push_back(m[1]);
    listed[m[1]] = {std::stoi(m[2]), std::stoi(m[3]), std::stoi(m[4]), std::stoi(m[5]),
                    std::stoi(m[6])};
  }
  // On failure, the first 400 characters of oil-info's output are printed to show what it wrote.
  ASSERT_EQ(order.size(), PictureSizes().size()) << json.substr(0, 400);
  EXPECT_EQ(order.front(), "font");
  for (const PictureSize& p : PictureSizes()) {
    SCOPED_TRACE(p.Name);
    ASSERT_EQ(listed.count(p.Name), 1u);
    const Listed& l = listed[p.Name];
    EXPECT_EQ(l.Width, p.Width);
    EXPECT_EQ(l.Height, p.Height);
    EXPECT_EQ(l.TileWidth, p.TileWidth);
    EXPECT_EQ(l.TileHeight, p.TileHeight);
    EXPECT_EQ(l.Patterns, p.Patterns);
  }
}

}  // namespace
}  // namespace artgen
