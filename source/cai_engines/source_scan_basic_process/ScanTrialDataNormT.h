// The definition of CScanTrialDataNorm (ScanTrialDataNorm.h). Only the file that instantiates
// it for a pipeline includes this one, after the pipeline's and its forward data's headers.
#pragma once

#include "source/cai_engines/source_scan_basic_process/ScanTrialDataNorm.h"

#include "dataset/channel/MDChannelqv.h"
#include "dataset/megdata/MEGDataqv.h"
#include "dataset/trial/MDTrialqv.h"
#include "source/cai_engines/source_scan_basic_process/ScanTrials.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <type_traits>
#include <vector>

template <class Pipeline>
int CScanTrialDataNorm<Pipeline>::normSelectData4FwdSns(CMDTrialqv* trial, Pipeline* pipeline) {
  if (trial == nullptr) return 0;
  if (pipeline != nullptr) m_pPipeline = pipeline;
  Pipeline* p = m_pPipeline;
  if (p == nullptr || p->fwdData == nullptr || p->fwdData->getVoxSnsLfx() == nullptr) return 0;
  // The factor belongs to the trial at its place in the scan's dataset, not to the object.
  CScanTrialRef held;
  if (!held.refer(p->megData, trial)) return 0;
  const auto& fwd = *p->fwdData;
  using Holder = std::remove_pointer_t<decltype(fwd.getVoxSnsLfx())>;
  const Holder* reference = nullptr;
  for (int64_t v = 0; v < fwd.getNumSrc() && reference == nullptr; ++v)
    if (!fwd.getVoxSnsLfx()[v].isVoxOut()) reference = &fwd.getVoxSnsLfx()[v];
  if (reference == nullptr) return 0;
  CMDChannelqv** channels = trial->getAllChannelPt();
  if (channels == nullptr || trial->getTotalChannel() < 1 || channels[0] == nullptr) return 0;
  const int64_t n = channels[0]->getTotalSample();
  if (n <= 0) return 0;
  // The windows stand where the pipeline cuts them from the trial: a pipeline without trigger
  // shifts cuts them unshifted.
  int64_t shift = 0;
  if constexpr (requires { p->getTrialTriggerShift(trial); }) shift = p->getTrialTriggerShift(trial);
  auto clamp = [n](int64_t x) { return std::clamp<int64_t>(x, 0, n - 1); };
  const int64_t a0 = clamp(p->windowStart[0] + shift), b0 = clamp(p->windowEnd[0] + shift);
  const int64_t a1 = clamp(p->windowStart[1] + shift), b1 = clamp(p->windowEnd[1] + shift);
  const int64_t f = std::min(fwd.getNumSns(), reference->numSns);
  const int64_t baseline = p->megData != nullptr ? p->megData->getPreTrigPts() : 0;
  std::vector<int64_t> seen;
  double total = 0.0;
  int64_t counted = 0;
  for (int64_t j = 0; j < f; ++j) {
    const int64_t c = reference->snsLf[j].chnlID;
    if (c < 0 || c >= trial->getTotalChannel() || channels[c] == nullptr) continue;
    if (std::find(seen.begin(), seen.end(), c) != seen.end()) continue;  // each channel once
    seen.push_back(c);
    const double* x = channels[c]->getDataWave();
    const int64_t m = channels[c]->getTotalSample();
    if (x == nullptr) continue;
    // The samples as the scan reads them (srcscan::toScanSamples): in the channel's unit, and
    // under filter mode 0 less their mean before the trigger.
    const double size = std::fabs(channels[c]->getUnitFactor());
    double offset = 0.0;
    if (p->filterMode == 0 && baseline > 0 && baseline < m) {
      for (int64_t t = 0; t < baseline; ++t) offset += x[t];
      offset /= static_cast<double>(baseline);
    }
    double sum = 0.0;
    int64_t count = 0;
    auto add = [&](int64_t a, int64_t b) {
      for (int64_t t = a; t <= b && t < m; ++t, ++count) sum += (x[t] - offset) * (x[t] - offset) * size * size;
    };
    if (p->windowOn[0]) add(a0, b0);
    if (p->windowOn[1]) add(a1, b1);
    if (count > 0) {
      total += sum / static_cast<double>(count);
      ++counted;
    }
  }
  if (counted == 0) return 0;
  const double mean = total / static_cast<double>(counted);
  if (!(mean > 0.0)) return 0;
  const double r = std::sqrt(mean);
  if (!(r > 0.0) || !std::isfinite(r)) return 0;
  m_factor = r;
  p->normTrial = held;
  p->normFactor = r;
  return 1;
}
