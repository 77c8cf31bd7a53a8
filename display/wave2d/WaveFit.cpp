// Fitting the waveform display to the data.
#include "display/wave2d/WaveFit.h"

#include "dataset/channel/MDChannelqv.h"
#include "dataset/channel/WidenRange.h"
#include "dataset/megdata/MEGDataqv.h"
#include "dataset/trial/MDTrialqv.h"

#include "afxui/DC.h"

#include <algorithm>
#include <cmath>
#include <initializer_list>
#include <vector>

namespace wave2d {

namespace {

// Enough samples for the percentiles of any channel, few enough for a fit of 300 channels of
// a long recording to take no noticeable time.
constexpr INT64 kSpreadSamples = 4096;

// The extent of a text in `font` on dc, or on a memory context when dc is null.
CSize textExtent(CDC* dc, CFont* font, const CString& text) {
  CDC memory;
  if (!dc) {
    memory.CreateCompatibleDC(nullptr);
    dc = &memory;
  }
  CFont* old = font ? dc->SelectObject(font) : nullptr;
  const CSize size = dc->GetTextExtent(text);
  if (old) dc->SelectObject(old);
  return size;
}

}  // namespace

ColumnRows layoutRows(INT64 avail, int rows, int columns, int line) {
  ColumnRows r;
  columns = std::max(columns, 1);
  r.perColumn = std::max((std::max(rows, 1) + columns - 1) / columns, 1);
  r.height = static_cast<int>(avail / (r.perColumn + 1));
  if (r.height < line && line > 0) {
    // The rows that fit a text line each; the first row's line sits above its baseline.
    r.perColumn = static_cast<int>(std::max<INT64>(avail / line - 1, 1));
    r.height = static_cast<int>(avail / (r.perColumn + 1));
  }
  return r;
}

int fittingColumns(INT64 width, INT64 avail, int rows, int line, INT64 besideWave) {
  int best = 1;
  for (int c = 1; c <= 7; ++c) {
    const INT64 wave = width / c - besideWave;
    if (c > 1 && wave < kMinWaveWidth) break;
    best = c;
    const int perColumn = std::max((std::max(rows, 1) + c - 1) / c, 1);
    if (avail / (perColumn + 1) >= line) break;
  }
  return best;
}

int textLineHeight(CDC* dc, CFont* font) { return std::max(textExtent(dc, font, CString("Ag")).cy, 1); }

namespace {

// The width of the widest of `sample` followed by each of the fixed units and the given units,
// with a margin of 8.
int sampleBarWidth(CDC* dc, CFont* font, const char* sample, std::initializer_list<const char*> fixed,
                   const std::vector<CString>& units) {
  std::vector<CString> all(fixed.begin(), fixed.end());
  all.insert(all.end(), units.begin(), units.end());
  LONG widest = 0;
  for (const CString& unit : all) widest = std::max(widest, textExtent(dc, font, CString(sample) + unit).cx);
  return static_cast<int>(widest) + 8;
}

}  // namespace

int valueBarWidth(CDC* dc, CFont* font, const std::vector<CString>& units) {
  return sampleBarWidth(dc, font, "-999.99", {"pT"}, units);
}

int resultValueBarWidth(CDC* dc, CFont* font, const std::vector<CString>& units) {
  // The widest texts: a negative value in the exponent form, in picotesla, nanovolts or the unit.
  return sampleBarWidth(dc, font, "-1.23e-06", {"pT", "nV", "mV"}, units);
}

bool robustRange(const double* samples, INT64 n, double& low, double& high) {
  if (!samples || n <= 0) return false;
  const INT64 step = std::max<INT64>(n / kSpreadSamples, 1);
  std::vector<double> values;
  values.reserve(static_cast<size_t>(n / step + 1));
  for (INT64 k = 0; k < n; k += step)
    if (std::isfinite(samples[k])) values.push_back(samples[k]);
  if (values.empty()) return false;
  const auto at = [&values](double share) {
    const auto it = values.begin() + static_cast<std::ptrdiff_t>(share * static_cast<double>(values.size() - 1));
    std::nth_element(values.begin(), it, values.end());
    return *it;
  };
  low = at(0.02);
  high = at(0.98);
  if (!(high > low)) {
    const auto [lo, hi] = std::minmax_element(values.begin(), values.end());
    low = *lo;
    high = *hi;
  }
  return true;
}

double robustSpread(const CMDChannelqv& channel) {
  double low = 0.0, high = 0.0;
  if (!robustRange(channel.getDataWave(), channel.getTotalSample(), low, high)) return 0.0;
  return std::fabs((high - low) * channel.getUnitFactor());
}

double medianOf(std::vector<double>& values) {
  values.erase(std::remove_if(values.begin(), values.end(), [](double v) { return !(v > 0.0) || !std::isfinite(v); }),
               values.end());
  if (values.empty()) return 0.0;
  const auto mid = values.begin() + static_cast<std::ptrdiff_t>(values.size() / 2);
  std::nth_element(values.begin(), mid, values.end());
  return *mid;
}

namespace {

// The smallest and the largest finite sample; false without one.
bool wholeRangeOf(const double* samples, INT64 n, double& low, double& high) {
  bool any = false;
  for (INT64 k = 0; samples && k < n; ++k) {
    if (!std::isfinite(samples[k])) continue;
    widenRange(!any, low, high, samples[k], samples[k]);
    any = true;
  }
  return any;
}

}  // namespace

RowFit fitRows(const std::vector<std::pair<const double*, INT64>>& series, double pixels, bool wholeRange) {
  RowFit fit;
  if (!(pixels > 0.0) || !std::isfinite(pixels)) return fit;
  std::vector<double> extents, ups, downs;
  for (const auto& [samples, n] : series) {
    double low = 0.0, high = 0.0;
    const bool ranged = wholeRange ? wholeRangeOf(samples, n, low, high) : robustRange(samples, n, low, high);
    // A flat series (every sample equal) says nothing about the gain.
    if (!ranged || !(high > low)) continue;
    const double up = std::max(high, 0.0), down = std::max(-low, 0.0);
    if (!(up + down > 0.0) || !std::isfinite(up + down)) continue;
    extents.push_back(up + down);
    ups.push_back(up);
    downs.push_back(down);
  }
  const double typical = medianOf(extents);
  if (!(typical > 0.0)) return fit;
  fit.gain = pixels / typical;
  const double up = medianOf(ups), down = medianOf(downs);
  fit.above = up + down > 0.0 ? up / (up + down) : 1.0;
  return fit;
}

void rowBand(INT64 base, int height, double above, INT64& top, INT64& bottom) {
  const INT64 span = std::max(height - 1, 1);
  const double share = std::isfinite(above) ? std::clamp(above, 0.0, 1.0) : 1.0;
  top = base - static_cast<INT64>(std::floor(share * static_cast<double>(span - 1) + 0.5));
  bottom = top + span - 1;
}

INT64 bandTextTop(INT64 top, INT64 bottom, int line) {
  const INT64 free = bottom - top + 1 - line;
  // Halved downwards, so that a band one pixel short puts the line's empty top above it.
  return top + (free >= 0 ? free / 2 : -((1 - free) / 2));
}

CString valueText(double value, const CString& unit) {
  CString text;
  const bool meg = unit == CString("fT"), eeg = unit == CString("uV");
  if (unit.IsEmpty())
    text.Format("%.3g", value);
  else if (!meg && !eeg)
    text.Format("%0.2f%s", value, unit);
  else if (std::fabs(value) >= 1000.0)
    text.Format(meg ? "%0.2fpT" : "%0.2fmV", value / 1000.0);
  else
    text.Format(meg ? "%0.0ffT" : "%0.0fuV", value);
  return text;
}

namespace {

// v with three significant digits and the unit: plain decimals (at most five), a value below
// 1e-5 in the exponent form.
CString significantText(double v, const CString& unit) {
  CString text;
  const double a = std::fabs(v);
  if (!std::isfinite(v) || a == 0.0 || a >= 1e-5) {
    const int decimals = a > 0.0 && std::isfinite(a) ? std::clamp(2 - static_cast<int>(std::floor(std::log10(a))), 0, 5) : 0;
    text.Format("%.*f%s", decimals, v, static_cast<const CString&>(unit));
  } else {
    text.Format("%.2e%s", v, static_cast<const CString&>(unit));
  }
  return text;
}

}  // namespace

CString resultValueText(const CMDChannelqv* channel, double value, bool inUnit, bool magnitude) {
  const CString unit = channel && inUnit ? channel->getUnitShortName() : CString();
  if (unit.IsEmpty() || unit == CString("u")) return valueText(value, CString());
  const double factor = magnitude ? std::fabs(channel->getUnitFactor()) : channel->getUnitFactor();
  const double v = value * factor;
  // Spectral amplitudes lie far below the values of the samples (most of an MEG spectrum below a
  // femtotesla, of an EEG spectrum below a microvolt): whole units would write them all as 0.
  if (unit == CString("fT") && std::fabs(v) >= 1000.0) return significantText(v / 1000.0, CString("pT"));
  if (unit == CString("uV") && std::fabs(v) >= 1000.0) return significantText(v / 1000.0, CString("mV"));
  if (unit == CString("uV") && std::fabs(v) < 1.0) return significantText(v * 1000.0, CString("nV"));
  return significantText(v, unit);
}

namespace {

// The robust spreads of the channels of one unit within a zoom kind.
struct UnitSpreads {
  CString unit;
  std::vector<double> shown, all;
  // The typical spread: the median over the shown channels where the unit has any.
  double typical() {
    std::vector<double>& spreads = shown.empty() ? all : shown;
    return medianOf(spreads);
  }
};

// Twice the largest distance of a channel's samples from 0, in its unit.
double oneSidedSpread(const CMDChannelqv& channel) {
  double low = 0.0, high = 0.0;
  if (!wholeRangeOf(channel.getDataWave(), channel.getTotalSample(), low, high)) return 0.0;
  return 2.0 * std::max(std::fabs(low), std::fabs(high)) * std::fabs(channel.getUnitFactor());
}

// The spreads of the current trial's channels by zoom kind and, within a kind, by unit, the
// kind's main unit first: its standard unit (kindUnit) where a channel has it, else the unit of
// the most channels. Empty without a trial.
std::vector<std::vector<UnitSpreads>> spreadsByKindAndUnit(CMEGDataqv* data) {
  CMDTrialqv* trial = data->getTrialqv(-1);
  if (!trial) return {};
  std::vector<std::vector<UnitSpreads>> kinds(CMEGData::zoomKinds);
  for (int i = 0; i < trial->getTotalChannel(); ++i) {
    const CMDChannelqv* ch = trial->getChannel(i);
    if (!ch) continue;
    const int kind = CMEGDataqv::zoomKindOfType(ch->getChannelType());
    // The source-analysis and type-420 gains are not display gains of recorded data.
    if (kind < 0 || kind >= CMEGData::zoomKinds || kind == CMEGData::zoomSourceSns || kind == CMEGData::zoomType420)
      continue;
    // A trigger channel rests at 0 between its codes and steps to one side of the baseline only:
    // its spread is twice its largest code, so that a fit keeps the steps in their own half row
    // instead of reaching over the rows above.
    const double spread = kind == CMEGData::zoomTrig ? oneSidedSpread(*ch) : robustSpread(*ch);
    if (!(spread > 0.0) || !std::isfinite(spread)) continue;
    std::vector<UnitSpreads>& units = kinds[static_cast<size_t>(kind)];
    const CString unit = ch->getUnitShortName();
    auto it = std::find_if(units.begin(), units.end(), [&unit](const UnitSpreads& u) { return u.unit == unit; });
    if (it == units.end()) it = units.insert(units.end(), UnitSpreads{unit, {}, {}});
    it->all.push_back(spread);
    if (data->isShowChnl4Alltrials(i)) it->shown.push_back(spread);
  }
  for (int k = 0; k < CMEGData::zoomKinds; ++k) {
    std::vector<UnitSpreads>& units = kinds[static_cast<size_t>(k)];
    if (units.size() < 2) continue;
    const CString standard = kindUnit(k, nullptr);
    auto main = std::find_if(units.begin(), units.end(), [&standard](const UnitSpreads& u) { return u.unit == standard; });
    if (standard.IsEmpty() || main == units.end())
      main = std::max_element(units.begin(), units.end(),
                              [](const UnitSpreads& a, const UnitSpreads& b) { return a.all.size() < b.all.size(); });
    std::rotate(units.begin(), main, main + 1);
  }
  return kinds;
}

// The unit gains of kinds that hold more than one unit: each unit's factor makes its typical
// channel as large as the main unit's (1 where either is flat); the kinds' typical spreads of
// their main units in `typical`.
std::vector<CUnitGain> unitGainsOf(std::vector<std::vector<UnitSpreads>>& kinds, std::vector<double>& typical) {
  std::vector<CUnitGain> gains;
  typical.assign(kinds.size(), 0.0);
  for (size_t k = 0; k < kinds.size(); ++k) {
    std::vector<UnitSpreads>& units = kinds[k];
    if (units.empty()) continue;
    typical[k] = units.front().typical();
    if (units.size() < 2) continue;
    for (UnitSpreads& u : units) {
      const double t = u.typical();
      const double factor = typical[k] > 0.0 && t > 0.0 ? typical[k] / t : 1.0;
      gains.push_back(CUnitGain{static_cast<int>(k), u.unit, std::isfinite(factor) ? factor : 1.0});
    }
  }
  return gains;
}

}  // namespace

int fitZoomKinds(CMEGDataqv* data, double pixels) {
  if (!data || !(pixels > 0.0) || !std::isfinite(pixels)) return 0;
  std::vector<std::vector<UnitSpreads>> kinds = spreadsByKindAndUnit(data);
  if (kinds.empty()) return 0;
  std::vector<double> typical;
  data->setShowUnitGains(unitGainsOf(kinds, typical));
  int set = 0;
  for (int k = 0; k < CMEGData::zoomKinds; ++k)
    if (typical[static_cast<size_t>(k)] > 0.0 && data->setShowZoomKind(k, pixels / typical[static_cast<size_t>(k)]))
      ++set;
  return set;
}

int fitUnitGains(CMEGDataqv* data) {
  if (!data) return 0;
  std::vector<std::vector<UnitSpreads>> kinds = spreadsByKindAndUnit(data);
  if (kinds.empty()) return 0;
  std::vector<double> typical;
  return data->setShowUnitGains(unitGainsOf(kinds, typical));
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
  // A channel of a MEG or EEG kind names the kind's unit unless it has one of its own (a planar
  // gradiometer's fT/cm).
  const CString own = channel ? channel->getUnitShortName() : CString();
  switch (kind) {
    case CMEGData::zoomMEGSensor:
    case CMEGData::zoomMEGRef: return own.IsEmpty() || own == CString("u") ? CString("fT") : own;
    case CMEGData::zoomEEGSensor:
    case CMEGData::zoomEEGRef: return own.IsEmpty() || own == CString("u") ? CString("uV") : own;
    default: break;
  }
  // "u" stands for a channel whose unit nobody knows: no unit is written then.
  return own == CString("u") ? CString() : own;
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
