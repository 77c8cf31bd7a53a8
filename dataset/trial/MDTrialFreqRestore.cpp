// The frequency data of a trial made again from its channels' stored Fourier results.
#include "dataset/trial/MDTrialFreqRestore.h"

#include "analysis/wave_result/ChnlWaveAnalyzedResult.h"
#include "analysis/wave_result/WaveAnalyzDataxFrq.h"
#include "dataset/channel/MDChannelqv.h"
#include "dataset/trial/MDTrialqv.h"
#include "dsp/math/frequency_data/FreqDataChnl.h"
#include "dsp/math/frequency_data/FreqDataTrial.h"

#include <cmath>
#include <vector>

namespace {

// The channel's stored frequency record of the kind, when it holds two bins or more.
CWaveAnalyzDataxFrqqv* storedRecord(CMDChannelqv* channel, int kind) {
  CChnlWaveAnalyzedResultqv* results = channel ? channel->getWaveAnalyzeResult(0, kind) : nullptr;
  CWaveAnalyzDataxFrqqv* record = results ? results->getFrqAnalyData(0) : nullptr;
  // One bin would give a transform length of 2 * (1 - 1) = 0, so a record needs at least two,
  // which give 2.
  return record && record->sampleCount >= 2 && record->real && record->imag ? record : nullptr;
}

// One channel with frequency data is enough to make the caller skip the whole kind. Passing false
// here, where the rebuild passes true, keeps this a query.
bool hasFreqData(CMDTrialqv& trial, int kind) {
  for (int i = 0; i < trial.getTotalChannel(); ++i)
    if (CMDChannelqv* c = trial.getChannel(i))
      if (auto* f = static_cast<CFreqDataChnlqv*>(c->getFreqChnl(false, kind)); f && f->m_nFreq > 0) return true;
  return false;
}

}  // namespace

int restoreTrialFreqData(CMDTrialqv& trial, double sampleRate) {
  // The negated comparison also turns away NaN, which `sampleRate <= 0` would let through.
  if (!(sampleRate > 0) || !std::isfinite(sampleRate)) return 0;
  int rebuilt = 0;
  for (int kind = 0; kind < 3; ++kind) {
    if (hasFreqData(trial, kind)) continue;
    // The transform length: the records hold bins 0 .. n/2 of an even length n.
    long long bins = 0;
    // The first channel with a usable record sets the length for the kind; channels whose record
    // has another bin count are skipped below.
    for (int i = 0; i < trial.getTotalChannel() && bins == 0; ++i)
      if (CWaveAnalyzDataxFrqqv* r = storedRecord(trial.getChannel(i), kind)) bins = r->sampleCount;
    if (bins < 2) continue;
    const INT64 n = 2 * (bins - 1);
    int channels = 0;
    for (int i = 0; i < trial.getTotalChannel(); ++i) {
      CMDChannelqv* c = trial.getChannel(i);
      CWaveAnalyzDataxFrqqv* r = storedRecord(c, kind);
      if (!r || r->sampleCount != bins) continue;
      std::vector<double> re(static_cast<size_t>(n)), im(static_cast<size_t>(n));
      for (INT64 k = 0; k < bins; ++k) {
        re[static_cast<size_t>(k)] = r->real[k];
        im[static_cast<size_t>(k)] = r->imag[k];
      }
      // Bins 0 and n/2 have no partner and stay out of the loop. With 5 bins, n is 8 and k = 1, 2,
      // 3 fill places 7, 6, 5 with the conjugates.
      for (INT64 k = 1; k < bins - 1; ++k) {
        re[static_cast<size_t>(n - k)] = r->real[k];
        im[static_cast<size_t>(n - k)] = -r->imag[k];
      }
      auto* f = static_cast<CFreqDataChnlqv*>(c->getFreqChnl(true, kind));
      // A channel that fails here is not counted and gets no name or rates, but the others go on.
      if (!f || !f->setRealImag(re.data(), im.data(), n, 0, 0) || !f->backupData()) continue;
      f->m_name = c->getSensorTypeName();
      f->m_label = c->recordedName;
      f->m_freqMax = sampleRate * 0.5;
      // At 1000 Hz and n = 256 the step is 3.90625 Hz, so bin 128 falls on m_freqMax, 500 Hz.
      f->m_freqStep = sampleRate / static_cast<double>(n);
      f->m_freqMin = 0;
      f->m_kind = kind;
      f->m_sampleRate = sampleRate;
      f->m_halfPts = n / 2;
      f->m_fftPts = n;
      ++channels;
    }
    // The header is requested only once a channel was filled; without a header the kind is not
    // counted as rebuilt.
    auto* head = channels ? static_cast<CFreqDataTrialqv*>(trial.getFreqDataTrial(kind, true)) : nullptr;
    if (!head) continue;
    head->m_kind = kind;
    head->m_size = n;
    head->m_halfSize = n / 2;
    head->m_sampleRate = sampleRate;
    head->m_chnlInTrial = trial.getTotalChannel();
    ++rebuilt;
  }
  return rebuilt;
}
