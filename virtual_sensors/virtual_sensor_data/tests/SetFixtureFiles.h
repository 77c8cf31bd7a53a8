// The kept byte fixtures of the wave set and package archives (tests/data/set, written by
// scripts/make_virtual_set_fixtures.py, taken in as hex arrays so that no test depends on where
// it runs) and the check that damaged copies are read cleanly.
#pragma once

#include "testsupport/ArchiveBytes.h"
#include "testsupport/GoldenBytes.h"
#include "testsupport/Mutate.h"
#include "testsupport/TestSupport.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace setfixtures {

#include "virtual_sensors/virtual_sensor_data/tests/data/set/SetFixtures.inc"

// The bytes of a fixture by its file name in tests/data/set; empty for an unknown name.
inline std::vector<BYTE> read(const std::string& name) {
  if (name == "wave_set_20120207.bin") return testsupport::keptBytes(k_wave_set_20120207);
  if (name == "wave_set_20180601.bin") return testsupport::keptBytes(k_wave_set_20180601);
  if (name == "wave_set_20180724.bin") return testsupport::keptBytes(k_wave_set_20180724);
  if (name == "wave_set_20190609.bin") return testsupport::keptBytes(k_wave_set_20190609);
  if (name == "wave_set_20190730.bin") return testsupport::keptBytes(k_wave_set_20190730);
  if (name == "wave_set_20190803.bin") return testsupport::keptBytes(k_wave_set_20190803);
  if (name == "wave_set_20190827.bin") return testsupport::keptBytes(k_wave_set_20190827);
  if (name == "package.bin") return testsupport::keptBytes(k_package);
  return {};
}

// Every cut and every count, flag or size of good overwritten with boundary values is read by
// load (a fresh object each time) to a result, never an exception, and with no allocation beyond
// what the file could describe.
template <class Object>
void expectDamageReadCleanly(const std::vector<BYTE>& good) {
  ASSERT_FALSE(good.empty());
  testsupport::MessageBoxRecorder boxes;
  const testsupport::SystematicMutants systematic(good);
  for (size_t i = 0; i < systematic.size(); ++i) {
    const testsupport::Mutant m = systematic[i];
    SCOPED_TRACE(m.what);
    testsupport::LargestAllocation largest;
    Object object;
    int result = -1;
    // A cut reaches the caller as the archive's end of file.
    try {
      result = testsupport::loadWith(m.bytes, [&](CArchive& ar) { return object.serializeqv(ar); });
    } catch (const CArchiveException&) {
      result = 0;
    }
    EXPECT_TRUE(result == 0 || result == 1);
    ASSERT_LT(largest.bytes(), 1u << 20);
    boxes.clear();
  }
}

}  // namespace setfixtures
