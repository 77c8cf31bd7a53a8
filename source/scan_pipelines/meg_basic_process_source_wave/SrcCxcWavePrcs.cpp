// Sensor-pair lead fields, values, picks and waves.
#include "source/scan_pipelines/meg_basic_process_source_wave/SrcCxcWavePrcs.h"

#include "dataset/channel/MDChannelqv.h"
#include "dataset/trial/MDTrialqv.h"
#include "source/cai_engines/source_scan_basic_process/VoxelPass.h"
#include "source/meg_forward_leadfield/FISrcSnsLf.h"
#include "source/solver_core/basic/SrcSnsBcm.h"

#include <algorithm>
#include <cmath>
#include <new>
#include <numeric>

int CSrcCxcWavePrcs::grdAddSub4srcSnsLf(const CFISrcSnsLf* source, std::vector<CSrcSnsPairLf>& pairs) {
  if (source == nullptr || source->numSns < 1 || source->numLf < 1) return 0;
  const int64_t n = source->numSns, C = source->numLf;
  try {
    pairs.assign(static_cast<size_t>(n * n), CSrcSnsPairLf());
  } catch (const std::bad_alloc&) {
    return 0;
  }
  for (int64_t i = 0; i < n; ++i) {
    for (int64_t j = 0; j < n; ++j) {
      CSrcSnsPairLf& p = pairs[static_cast<size_t>(i * n + j)];
      const CFISnsLf& a = source->snsLf[i];
      const CFISnsLf& b = source->snsLf[j];
      p.chnl1 = a.chnlID;
      p.sns1 = a.snsID;
      p.chnl2 = b.chnlID;
      p.sns2 = b.snsID;
      p.mode = i < j ? 0 : 1;
      p.lf.resize(static_cast<size_t>(C));
      double sq = 0.0;
      for (int64_t c = 0; c < C; ++c) {
        const double v = i < j ? (a.getLf(c) - b.getLf(c)) * 0.5 : (b.getLf(c) + a.getLf(c)) * 0.5;
        p.lf[static_cast<size_t>(c)] = v;
        sq += v * v;
      }
      p.strength = std::sqrt(sq / static_cast<double>(C));
    }
  }
  return 1;
}

int CSrcCxcWavePrcs::grdAddSub4srcSnsBcm(const CFISrcSnsBcm* source, CFISrcSnsBcm* pairs) {
  if (source == nullptr || pairs == nullptr || source->numSns < 1 || source->snsBcm == nullptr) return 0;
  const int64_t n = source->numSns;
  if (!pairs->checkInitSnsBcm(n * n)) return 0;
  for (int64_t i = 0; i < n; ++i) {
    for (int64_t j = 0; j < n; ++j) {
      const CFISnsBcm& a = source->snsBcm[i];
      const CFISnsBcm& b = source->snsBcm[j];
      CFISnsBcm& p = pairs->snsBcm[i * n + j];
      p.snsId = a.snsId;
      p.snsIdx = a.snsIdx;
      p.snsId2 = b.snsId;
      p.snsIdx2 = b.snsIdx;
      p.pairSign = i < j ? 0 : 1;
      p.bcmp = i < j ? (a.bcmp - b.bcmp) * 0.5 : (b.bcmp + a.bcmp) * 0.5;
    }
  }
  pairs->flag = true;
  return 1;
}

std::vector<int64_t> CSrcCxcWavePrcs::pickPairs(const std::vector<CSrcSnsPairLf>& pairs, int64_t normal,
                                                int64_t vector) {
  std::vector<int64_t> out;
  const int64_t n = static_cast<int64_t>(pairs.size());
  if (n == 0) return out;
  std::vector<int64_t> order(static_cast<size_t>(n));
  auto take = [&](int64_t count, auto key) {
    std::iota(order.begin(), order.end(), 0);
    const int64_t k = std::min(count, n);
    std::partial_sort(order.begin(), order.begin() + k, order.end(), [&](int64_t a, int64_t b) {
      const double ka = key(pairs[a]), kb = key(pairs[b]);
      return ka > kb || (ka == kb && a < b);
    });
    out.insert(out.end(), order.begin(), order.begin() + k);
  };
  if (normal > 0) take(normal, [](const CSrcSnsPairLf& p) { return p.strength; });
  const int64_t C = static_cast<int64_t>(pairs[0].lf.size());
  for (int64_t c = 0; vector > 0 && c < C; ++c)
    take(vector, [c](const CSrcSnsPairLf& p) { return std::fabs(p.lf[static_cast<size_t>(c)]); });
  return out;
}

int CSrcCxcWavePrcs::setMSnsSnsTim4AllSrcScan4Trl(const CFISrcSnsLf* sensors, CMDTrialqv* trial, int64_t start,
                                                  int64_t end) {
  lastMessage.Empty();
  if (sensors == nullptr || sensors->numSns < 1 || trial == nullptr) return 0;
  const int64_t n = sensors->numSns, samples = trial->getTotalSample(0);
  if (trial->getTotalChannel() <= 0 || samples <= 0 || trial->getTotalChannel() < n) {
    lastMessage = CString("The forward and inverse data must have the same number of channels!");
    return 0;
  }
  if (start < 0 || end >= samples || end < start) return 0;
  const int64_t length = end - start + 1;
  CString message;
  if (!srcscan::checkScanMemory(8.0 * static_cast<double>(n) * static_cast<double>(n) * static_cast<double>(length),
                                "the sensor-pair waves", message)) {
    lastMessage = message;
    return 0;
  }
  std::vector<const double*> x(static_cast<size_t>(n));
  for (int64_t k = 0; k < n; ++k) {
    const int64_t ch = sensors->snsLf[k].chnlID;
    const CMDChannelqv* c = ch >= 0 && ch < trial->getTotalChannel() ? trial->getChannel(static_cast<int>(ch)) : nullptr;
    if (c == nullptr || c->getDataWave() == nullptr || c->getTotalSample() <= end) return 0;
    x[static_cast<size_t>(k)] = c->getDataWave() + start;
  }
  try {
    pairTime.assign(static_cast<size_t>(n * n * length), 0.0);
  } catch (const std::bad_alloc&) {
    return 0;
  }
  for (int64_t i = 0; i < n; ++i)
    for (int64_t j = 0; j < n; ++j) {
      double* out = pairTime.data() + (i * n + j) * length;
      const double* a = x[static_cast<size_t>(i)];
      const double* b = x[static_cast<size_t>(j)];
      for (int64_t t = 0; t < length; ++t) out[t] = i < j ? (a[t] - b[t]) * 0.5 : (b[t] + a[t]) * 0.5;
    }
  pairSensors = n;
  pairSamples = length;
  return 1;
}
