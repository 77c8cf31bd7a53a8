// The kept byte fixtures of the wave set and package archives (tests/data/set, written by
// scripts/make_virtual_set_fixtures.py) and the check that damaged copies are read cleanly.
#pragma once

#include "testsupport/ArchiveBytes.h"
#include "testsupport/Mutate.h"
#include "testsupport/TestSupport.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace setfixtures {

inline std::vector<BYTE> read(const std::string& name) {
  std::string dir = __FILE__;
  dir.resize(dir.rfind('/') + 1);
  return testsupport::readFileBytes(dir + "data/set/" + name);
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
    EXPECT_NO_THROW(result = testsupport::loadWith(m.bytes, [&](CArchive& ar) { return object.serializeqv(ar); }));
    EXPECT_TRUE(result == 0 || result == 1);
    ASSERT_LT(largest.bytes(), 1u << 20);
    boxes.clear();
  }
}

}  // namespace setfixtures
