#include "tools/artgen/scenes.h"
namespace artgen {
std::vector<Scene> DrawScenes() { return {}; }
}  // namespace artgen
