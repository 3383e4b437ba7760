#pragma once
// Small statistics the benchmarks share.
#include <algorithm>
#include <vector>

// The middle value (the upper one of an even count); 0 when there is none.
inline double Median(std::vector<double> v) {
  if (v.empty()) return 0;
  std::nth_element(v.begin(), v.begin() + v.size() / 2, v.end());
  return v[v.size() / 2];
}
