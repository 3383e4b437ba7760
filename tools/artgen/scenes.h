#pragma once
// Review scenes: the pictures put together where the game places them, to
// check that pieces join up and read at a glance.
#include <cstdint>
#include <string>
#include <vector>

namespace artgen {

struct Scene {
  std::string Name;
  std::vector<uint8_t> Png;
};

std::vector<Scene> DrawScenes();

}  // namespace artgen
