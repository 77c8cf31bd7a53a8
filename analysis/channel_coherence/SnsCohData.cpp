// Channel coherence data: reading one value.
#include "analysis/channel_coherence/SnsCohData.h"

#include <cstddef>

double CSnsCohData::getValue(long long point, long long group, long long pair) const {
  if (groups.empty()) return 0;
  if (group == -1) group = currentGroup;
  if (group < 0 || group >= static_cast<long long>(groups.size())) return 0;
  const std::vector<CWavChnlChnlDataqv>& pairs = groups[static_cast<size_t>(group)];
  if (pair == -1) pair = currentPair;
  if (pair < 0 || pair >= static_cast<long long>(pairs.size())) return 0;
  if (point == -1) point = currentPoint;
  if (point > totalPoints - 1) point = totalPoints - 1;
  if (point < 0) point = 0;
  const std::vector<double>& values = pairs[static_cast<size_t>(pair)].values;
  // A record shorter than the data's point count has no value there.
  if (point >= static_cast<long long>(values.size())) return 0;
  return values[static_cast<size_t>(point)];
}
