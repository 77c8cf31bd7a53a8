// A dataset in memory whose channels hold Hilbert results (kind 2, series 0) of 200 samples:
// channel c's series is given by a rule; channel `hidden` is not shown.
#pragma once

#include "analysis/coherence_process/tests/WaveFixtures.h"
#include "analysis/wave_result/ChnlWaveAnalyzedResult.h"
#include "dataset/channel/MDChannelqv.h"
#include "dataset/datasetlist/ArrayMEDataSet.h"

#include <functional>

namespace waveshow {

constexpr long long kResultSamples = 200;

struct ResultFixture {
  explicit ResultFixture(int channels = 3, int hidden = 2,
                         std::function<double(int, long long)> rule = [](int c, long long k) {
                           return c == 0 ? 5.0 : c == 1 ? k / 10.0 : -3.0;
                         }) {
    data = new CMEGDataqv;
    wavetest::makeMemoryDataset(*data, channels, 400, [](int, int c, INT64 t) { return c + 0.001 * t; });
    list.addNewData(data);
    CMDTrialqv* trial = data->getTrialqv(0);
    for (int c = 0; c < channels; ++c) {
      CMDChannelqv* channel = trial->getChannel(c);
      channel->channelName.Format("C%d", c);
      CWaveAnalyzDataxHilbertqv* h = channel->getWaveAnalyzeResultA(1)->getHilbertAnalyData(1);
      h->checkInitBuf(kResultSamples);
      for (long long k = 0; k < kResultSamples; ++k) h->series0[k] = rule(c, k);
    }
    if (hidden >= 0 && hidden < channels) data->setShowChnl4Alltrials(hidden, 0);
    trial->setCurrentChannel(1);
  }
  double* series(int channel) {
    return data->getTrialqv(0)->getChannel(channel)->getWaveAnalyzeResultA(0)->getHilbertAnalyData(0)->series0;
  }
  CArrayMEDataSetqv list;
  CMEGDataqv* data = nullptr;
};

}  // namespace waveshow
