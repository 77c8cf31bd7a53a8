// A trial as the pick matchers read it: channels of samples, any of which may be missing.
#pragma once

#include <cstdint>
#include <vector>

namespace picktest {

struct FakeChannel {
  std::vector<double> x;
  double* getDataWave() { return x.empty() ? nullptr : x.data(); }
  int64_t getTotalSample() const { return static_cast<int64_t>(x.size()); }
};

struct FakeTrial {
  std::vector<FakeChannel> channels;
  std::vector<FakeChannel*> pointers;
  FakeChannel** getAllChannelPt() { return pointers.empty() ? nullptr : pointers.data(); }
  int getTotalChannel() const { return static_cast<int>(pointers.size()); }
};

}  // namespace picktest
