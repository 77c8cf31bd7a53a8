// What scripts/make_sam_fixtures.py says the reader must give for each of its files.
#pragma once

#include <stdexcept>
#include <string>
#include <vector>

namespace samtest {

struct Expected {
  const char* file;
  int version, nx, ny, nz;
  double valueMax, valueMin;
  std::vector<double> values;  // value (ix, iy, iz) of the file at ix + nX * (iz + nZ * iy)
};

inline const Expected kExpected[] = {
#include "readers/ctf_sam/tests/data/sam_expected.inc"
};

// The entry of a file; throws for a file the script does not make.
inline const Expected& expected(const char* file) {
  for (const Expected& e : kExpected)
    if (std::string(e.file) == file) return e;
  throw std::runtime_error(file);
}

inline std::string dataPath(const std::string& name) {
  std::string path(SORAVEX_SAM_TEST_DATA);
  path += '/';
  path += name;
  return path;
}

}  // namespace samtest
