// The golden links of scripts/neuronet_links_golden.py: one network slice and, for a table of
// thresholds, caps and seed/result boxes, the pairs NumPy's flatnonzero gives.
#pragma once

#include "render3d/msi_3d_viewer/StaticMSI3DView08Neuronet.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <sstream>
#include <string>
#include <vector>

namespace neuronettest {

// One case of the golden file.
struct GoldenCase {
  std::string name;
  double threshold = 0;
  int64_t cap = 0;
  bool seedOn = false, resultOn = false;
  neuronet::VoxelBox seed, result;
  std::vector<int64_t> links;
};

struct Golden {
  int64_t sizes[3] = {0, 0, 0};
  std::vector<double> values;
  std::vector<GoldenCase> cases;
};

// "-" or "x0,x1,y0,y1,z0,z1" into a box; false for "-".
inline bool parseBox(const std::string& text, neuronet::VoxelBox& box) {
  if (text == "-") return false;
  std::istringstream in(text);
  char comma = 0;
  in >> box.lo[0] >> comma >> box.hi[0] >> comma >> box.lo[1] >> comma >> box.hi[1] >> comma >> box.lo[2] >> comma >>
      box.hi[2];
  return true;
}

inline Golden readGolden() {
  Golden g;
  static const char* const kText =
#include "render3d/msi_3d_viewer/tests/data/neuronet_links.inc"
      ;
  std::istringstream file(kText);
  std::string line;
  while (std::getline(file, line)) {
    std::istringstream in(line);
    std::string key;
    in >> key;
    if (key == "sizes") {
      in >> g.sizes[0] >> g.sizes[1] >> g.sizes[2];
    } else if (key == "values") {
      for (double v; in >> v;) g.values.push_back(v);
    } else if (key == "case") {
      GoldenCase c;
      std::string seed, result;
      in >> c.name >> c.threshold >> c.cap >> seed >> result;
      c.seedOn = parseBox(seed, c.seed);
      c.resultOn = parseBox(result, c.result);
      g.cases.push_back(c);
    } else if (key == "links" && !g.cases.empty()) {
      size_t k = 0;
      in >> k;
      for (int64_t i; in >> i;) g.cases.back().links.push_back(i);
      EXPECT_EQ(g.cases.back().links.size(), k) << g.cases.back().name;
    }
  }
  return g;
}

}  // namespace neuronettest
