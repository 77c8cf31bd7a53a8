// Datasets in memory for the wave-result viewer's tests: channels holding Hilbert results (kind
// 2, series 0) of 200 samples, channel c's series given by a rule and channel `hidden` not
// shown; and MEG channels holding amplitude spectra.
#pragma once

#include "analysis/coherence_process/tests/WaveFixtures.h"
#include "analysis/wave_result/ChnlWaveAnalyzedResult.h"
#include "dataset/channel/MDChannelqv.h"
#include "dataset/datasetlist/ArrayMEDataSet.h"

#include <functional>
#include <vector>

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

// `count` MEG channels holding amplitude spectra of `bins` bins that fall from their first bin
// (channel 2, when there is one, forty times larger), and `without` more shown channels
// without results at the end.
struct Spectra {
  Spectra(int count, int bins, int without = 0) {
    data = new CMEGDataqv;
    wavetest::makeMemoryDataset(*data, count + without, 400, [](int, int c, INT64 t) { return c + 0.001 * t; });
    list.addNewData(data);
    CMDTrialqv* trial = data->getTrialqv(0);
    std::vector<double> re(static_cast<size_t>(bins)), im(static_cast<size_t>(bins), 0.0);
    for (int c = 0; c < count + without; ++c) {
      CMDChannelqv* channel = trial->getChannel(c);
      channel->channelName.Format("MEG%03d", c);
      channel->setChannelType(100);
      if (c >= count) continue;
      const double a = c == 2 ? 40.0 : 1.0 + 0.01 * c;
      for (int k = 0; k < bins; ++k) re[static_cast<size_t>(k)] = a * (10.0 / (1.0 + k / 8.0) + 0.5 * (k % 3));
      channel->getWaveAnalyzeResultA(1)->getFrqAnalyData(1)->addRealImag(re.data(), im.data(), bins, 0, 0);
    }
    trial->setCurrentChannel(0);
  }
  CArrayMEDataSetqv list;
  CMEGDataqv* data = nullptr;
};

}  // namespace waveshow
