// Fitting the waveform display to the data.
#include "display/wave2d/WaveFit.h"

#include "dataset/channel/MDChannelqv.h"
#include "dataset/megdata/MEGDataqv.h"
#include "dataset/trial/MDTrialqv.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace wave2d {

namespace {

// Enough samples for the percentiles of any channel, few enough for a fit of 300 channels of
// a long recording to take no noticeable time.
constexpr INT64 kSpreadSamples = 4096;

double median(std::vector<double>& v) {
  if (v.empty()) return 0.0;
  const auto mid = v.begin() + static_cast<std::ptrdiff_t>(v.size() / 2);
  std::nth_element(v.begin(), mid, v.end());
  return *mid;
}

}  // namespace

double robustSpread(const CMDChannelqv& channel) {
  const double* v = channel.getDataWave();
  const INT64 n = channel.getTotalSample();
  if (!v || n <= 0) return 0.0;
  const INT64 step = std::max<INT64>(n / kSpreadSamples, 1);
  std::vector<double> values;
  values.reserve(static_cast<size_t>(n / step + 1));
  for (INT64 k = 0; k < n; k += step)
    if (std::isfinite(v[k])) values.push_back(v[k]);
  if (values.empty()) return 0.0;
  const auto at = [&values](double share) {
    const auto it = values.begin() + static_cast<std::ptrdiff_t>(share * static_cast<double>(values.size() - 1));
    std::nth_element(values.begin(), it, values.end());
    return *it;
  };
  double spread = at(0.98) - at(0.02);
  if (!(spread > 0.0)) {
    const auto [lo, hi] = std::minmax_element(values.begin(), values.end());
    spread = *hi - *lo;
  }
  return std::fabs(spread * channel.getUnitFactor());
}

int fitZoomKinds(CMEGDataqv* data, double pixels) {
  if (!data || !(pixels > 0.0) || !std::isfinite(pixels)) return 0;
  CMDTrialqv* trial = data->getTrialqv(-1);
  if (!trial) return 0;
  struct Kind {
    std::vector<double> shown, all;
  };
  std::vector<Kind> kinds(CMEGData::zoomKinds);
  for (int i = 0; i < trial->getTotalChannel(); ++i) {
    const CMDChannelqv* ch = trial->getChannel(i);
    if (!ch) continue;
    const int kind = CMEGDataqv::zoomKindOfType(ch->getChannelType());
    // The source-analysis and type-420 gains are not display gains of recorded data.
    if (kind < 0 || kind >= CMEGData::zoomKinds || kind == CMEGData::zoomSourceSns || kind == CMEGData::zoomType420)
      continue;
    const double spread = robustSpread(*ch);
    if (!(spread > 0.0) || !std::isfinite(spread)) continue;
    kinds[static_cast<size_t>(kind)].all.push_back(spread);
    if (data->isShowChnl4Alltrials(i)) kinds[static_cast<size_t>(kind)].shown.push_back(spread);
  }
  int set = 0;
  for (int k = 0; k < CMEGData::zoomKinds; ++k) {
    Kind& kind = kinds[static_cast<size_t>(k)];
    std::vector<double>& spreads = kind.shown.empty() ? kind.all : kind.shown;
    const double typical = median(spreads);
    if (typical > 0.0 && data->setShowZoomKind(k, pixels / typical)) ++set;
  }
  return set;
}

double waveLevel(const double* samples, INT64 count, INT64 first, INT64 last) {
  if (!samples) return 0.0;
  first = std::max<INT64>(first, 0);
  last = std::min(last, count);
  double sum = 0.0;
  INT64 used = 0;
  for (INT64 k = first; k < last; ++k) {
    if (!std::isfinite(samples[k])) continue;
    sum += samples[k];
    ++used;
  }
  const double level = used > 0 ? sum / static_cast<double>(used) : 0.0;
  return std::isfinite(level) ? level : 0.0;
}

CString kindUnit(int kind, const CMDChannelqv* channel) {
  switch (kind) {
    case CMEGData::zoomMEGSensor:
    case CMEGData::zoomMEGRef: return CString("fT");
    case CMEGData::zoomEEGSensor:
    case CMEGData::zoomEEGRef: return CString("uV");
    default: break;
  }
  if (!channel) return CString();
  // "u" stands for a channel whose unit nobody knows: no unit is written then.
  const CString unit = channel->getUnitShortName();
  return unit == CString("u") ? CString() : unit;
}

bool isEegRecording(CMEGDataqv* data) {
  CMDTrialqv* trial = data ? data->getTrialqv(-1) : nullptr;
  if (!trial) return false;
  bool eeg = false;
  for (int i = 0; i < trial->getTotalChannel(); ++i) {
    const CMDChannelqv* ch = trial->getChannel(i);
    if (!ch) continue;
    if (ch->isMEGChannel()) return false;
    eeg = eeg || ch->isEEGChannel();
  }
  return eeg;
}

}  // namespace wave2d
