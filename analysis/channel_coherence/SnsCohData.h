// Channel coherence data: groups of channel-pair records with a current point, group and pair.
#pragma once

#include "analysis/channel_coherence/WavChnlChnlData.h"

#include <vector>

class CSnsCohData {
 public:
  CSnsCohData() = default;
  virtual ~CSnsCohData() = default;

  // The value of pair `pair` of group `group` at data point `point`; -1 for any of them means
  // the current one. The point is clamped into 0 to totalPoints - 1. 0 when the data hold no
  // groups, and also when the group or pair does not exist or the pair holds no value there.
  double getValue(long long point, long long group, long long pair) const;

  long long currentPoint = 0;
  long long currentGroup = 0;
  long long currentPair = 0;
  int totalPoints = 0;
  int totalPairs = 0;
  std::vector<std::vector<CWavChnlChnlDataqv>> groups;  // per group its pair records
};

class CSnsCohDataqv : public CSnsCohData {};
