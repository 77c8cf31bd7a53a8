// The byte fixtures that scripts/make_virtual_wave_fixtures.py writes into tests/data/wave, and a
// bit-for-bit view of doubles for comparing what they hold.
#pragma once

#include "afx/Types.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace wavefixtures {

inline std::vector<BYTE> bytesOf(const std::string& name) {
  const std::filesystem::path path = std::filesystem::path(SORAVEX_VIRTUAL_SENSOR_DATA_DIR) / "wave" / name;
  std::ifstream in(path, std::ios::binary);
  if (!in) {
    ADD_FAILURE() << "missing fixture " << path << " (scripts/make_virtual_wave_fixtures.py writes it)";
    return {};
  }
  return std::vector<BYTE>(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

inline uint64_t bits(double v) {
  uint64_t b = 0;
  std::memcpy(&b, &v, sizeof b);
  return b;
}

inline uint64_t bits(float v) {
  uint32_t b = 0;
  std::memcpy(&b, &v, sizeof b);
  return b;
}

}  // namespace wavefixtures
