// One channel-pair record of channel coherence data: its values and its trial channel.
#pragma once

#include <vector>

class CWavChnlChnlDataqv {
 public:
  CWavChnlChnlDataqv() = default;
  virtual ~CWavChnlChnlDataqv() = default;

  std::vector<double> values;  // one value per data point
  int channelIndex = 0;        // index of the pair's channel in the trial
};
