// The virtual-channel spectrum set: spectra, current index, selection, summaries, measurements,
// ranges, frequency and time axes, and the queries of the display.
#include "virtual_sensors/virtual_sensor_data/FaceVirtChnlSpctm.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace {

// Minimum, maximum and mean of a table, the mean taken row by row as (row sum / cols) / rows or,
// with `absolute`, over absolute values.
void tableRange(SpctmTable table, INT64 rows, INT64 cols, bool absolute, double& lo, double& hi, double& mean) {
  auto value = [absolute](double v) { return absolute ? std::fabs(v) : v; };
  // Seeds from the first cell, so a caller must pass a table with at least one row and one column;
  // the divisions below depend on the same.
  lo = hi = value(table[0][0]);
  double sum = 0;
  for (INT64 t = 0; t < rows; ++t) {
    double rowSum = 0;
    for (INT64 f = 0; f < cols; ++f) {
      const double v = value(table[t][f]);
      lo = std::min(lo, v);
      hi = std::max(hi, v);
      rowSum += v;
    }
    // Rows have equal length, so the mean of row means equals the mean of the cells: rows {1, 3}
    // and {5, 7} give 2 and 6, then 4.
    sum += rowSum / static_cast<double>(cols);
  }
  mean = sum / static_cast<double>(rows);
}

}  // namespace

CFaceVirtChnlSpctm::CFaceVirtChnlSpctm() = default;
CFaceVirtChnlSpctm::~CFaceVirtChnlSpctm() = default;

// Destroys the spectra the set owns, so pointers obtained earlier from getVirtChnlSpctm or
// getChnlSpctmData must not be used afterwards.
int CFaceVirtChnlSpctm::cleanVirtSpctm() {
  m_spectra.clear();
  m_current = -1;
  return 1;
}

// Takes ownership and returns the index of the new last slot, or -1 for a null spectrum. The
// current index is left alone: after cleanVirtSpctm it remains -1, which clampedIndex resolves to
// the first spectrum.
INT64 CFaceVirtChnlSpctm::addVirtChnlSpctm(std::unique_ptr<CVirtChnlSpctmqv> spectrum) {
  if (!spectrum) return -1;
  m_spectra.push_back(std::move(spectrum));
  return static_cast<INT64>(m_spectra.size()) - 1;
}

// Erasing shifts the later spectra down by one, so indexes held by callers above the deleted one
// go stale. An index out of range or an empty slot returns 0 and changes nothing.
int CFaceVirtChnlSpctm::deleteVirtChnlSpctm(INT64 index) {
  const INT64 n = getTotalVirtChnlSpctm();
  if (index < 0 || index >= n || !m_spectra[static_cast<size_t>(index)]) return 0;
  m_spectra.erase(m_spectra.begin() + index);
  // n is still the count before the erase, so the last valid index is now n - 2. With 4 spectra
  // and current 3, a deletion leaves current 2; deleting the only spectrum leaves -1.
  m_current = n - 1 > 0 ? std::clamp<INT64>(m_current, 0, n - 2) : -1;
  return 1;
}

// Resolves an index for lookup: -1 stands for the current spectrum, and the result is then limited
// to the existing slots. With 3 spectra, 7 becomes 2 and -5 becomes 0; -1 comes back only when the
// set is empty.
INT64 CFaceVirtChnlSpctm::clampedIndex(INT64 index) const {
  const INT64 n = static_cast<INT64>(m_spectra.size());
  if (n <= 0) return -1;
  if (index == -1) index = m_current;
  return std::clamp<INT64>(index, 0, n - 1);
}

// Lends a pointer the set keeps owning. Out-of-range indexes yield the nearest spectrum instead of
// null, so null means an empty set or an empty slot.
CVirtChnlSpctmqv* CFaceVirtChnlSpctm::getVirtChnlSpctm(INT64 index) const {
  const INT64 i = clampedIndex(index);
  return i < 0 ? nullptr : m_spectra[static_cast<size_t>(i)].get();
}

// Passing -1 keeps the current spectrum but brings its index back into range; the return value is
// the index really stored.
int CFaceVirtChnlSpctm::setCurrent(int index) {
  m_current = clampedIndex(index);
  return static_cast<int>(m_current);
}

// Returns the number of selected time points, both ends included: a selection of 5 to 9 gives 5.
// An empty set gives 0 and zeroed bounds.
int CFaceVirtChnlSpctm::getSelect(INT64& t0, INT64& t1, INT64& f0, INT64& f1) const {
  t0 = t1 = f0 = f1 = 0;
  if (m_spectra.empty()) return 0;
  t0 = m_selectT0;
  t1 = m_selectT1;
  f0 = m_selectF0;
  f1 = m_selectF1;
  return static_cast<int>(m_selectT1 - m_selectT0 + 1);
}

// Stores a selection limited to the size of the current spectrum, with -1 keeping the stored
// bound. Other spectra may be smaller, so readers of the selection must limit it again for the
// spectrum they visit.
int CFaceVirtChnlSpctm::setSelect(INT64 t0, INT64 t1, INT64 f0, INT64 f1) {
  const CVirtChnlSpctmqv* spectrum = getVirtChnlSpctm(-1);
  if (!spectrum) return 0;
  if (t0 == -1) t0 = m_selectT0;
  if (t1 == -1) t1 = m_selectT1;
  if (f0 == -1) f0 = m_selectF0;
  if (f1 == -1) f1 = m_selectF1;
  const INT64 lastT = std::max<INT64>(spectrum->timePoints - 1, 0);
  const INT64 lastF = std::max<INT64>(spectrum->frequencyBands - 1, 0);
  // Taking the smaller of both bounds before clamping keeps first <= last, which getSelect's count
  // and the measurement loops rely on. With 100 time points, 90 to 250 is stored as 90 to 99, and
  // 10 to 4 as 4 to 4.
  m_selectT0 = std::clamp<INT64>(std::min(t0, t1), 0, lastT);
  m_selectT1 = std::clamp<INT64>(t1, 0, lastT);
  m_selectF0 = std::clamp<INT64>(std::min(f0, f1), 0, lastF);
  m_selectF1 = std::clamp<INT64>(f1, 0, lastF);
  return 1;
}

INT64 CFaceVirtChnlSpctm::getMaxSample() const {
  INT64 most = 0;
  for (const auto& s : m_spectra)
    if (s) most = std::max(most, s->timePoints);
  return most;
}

INT64 CFaceVirtChnlSpctm::getMaxFreqBand() const {
  INT64 most = 0;
  for (const auto& s : m_spectra)
    if (s) most = std::max(most, s->frequencyBands);
  return most;
}

INT64 CFaceVirtChnlSpctm::getMinSample() const {
  INT64 least = std::numeric_limits<INT64>::max();
  // Without this flag a set holding no spectrum would report the largest INT64 as its smallest
  // size.
  bool any = false;
  for (const auto& s : m_spectra) {
    if (!s) continue;
    least = std::min(least, s->timePoints);
    any = true;
  }
  return any ? least : 0;
}

INT64 CFaceVirtChnlSpctm::getMinFreqBands() const {
  INT64 least = std::numeric_limits<INT64>::max();
  bool any = false;
  for (const auto& s : m_spectra) {
    if (!s) continue;
    least = std::min(least, s->frequencyBands);
    any = true;
  }
  return any ? least : 0;
}

// "Non" unless a name is longer than its three characters; among names of equal length the first.
CString CFaceVirtChnlSpctm::getLongestChannelName() const {
  CString longest("Non");
  for (const auto& s : m_spectra) {
    if (s && s->displayName.GetLength() > longest.GetLength()) longest = s->displayName;
  }
  return longest;
}

// Maps kind 0, 1 or 2 to its summary, which belongs to the set. Other kinds give null, and callers
// have to test for it.
CSumVirtSpctmqv* CFaceVirtChnlSpctm::summaryOf(int kind) {
  switch (kind) {
    case 0: return &m_realSummary;
    case 1: return &m_imaginarySummary;
    case 2: return &m_derivedSummary;
    default: return nullptr;
  }
}

// Hands out the summary as it stands, without computing it; cmpVirtSpctmSum is what fills it.
CSumVirtSpctm* CFaceVirtChnlSpctm::getSumChnlSpctmData(int kind) { return summaryOf(kind); }

// Adds up the cells of a time and band rectangle and counts them, so that sum / count is its mean.
// Source 0 reads one spectrum, sources 1, 2 and 3 the summary's mean, minimum and maximum tables;
// -1 as a bound takes the stored selection. Since count can be 0 even when 1 is returned, test it
// before dividing.
int CFaceVirtChnlSpctm::getSelectSpctmValueX(int source, int channel, INT64 t0, INT64 t1, INT64 f0, INT64 f1,
                                             double& sum, INT64& count, int kind) {
  sum = 0;
  count = 0;
  if (m_spectra.empty()) return 0;
  if (t0 == -1) t0 = m_selectT0;
  if (t1 == -1) t1 = m_selectT1;
  if (f0 == -1) f0 = m_selectF0;
  if (f1 == -1) f1 = m_selectF1;
  if (source == 0) {
    const CVirtChnlSpctmqv* s = getVirtChnlSpctm(channel);
    if (!s) return 1;
    return s->getSelectSpctmValueX(t0, t1, f0, f1, sum, count, kind);
  }
  if (source < 1 || source > 3) return 0;
  CSumVirtSpctmqv* summary = summaryOf(kind);
  if (!summary) return 0;
  const SpctmTable table = source == 1 ? summary->meanTable : source == 2 ? summary->minTable : summary->maxTable;
  if (!table || summary->timePoints < 1 || summary->frequencyBands < 1) return 0;
  // The summary tables have their own size, so the bounds are fitted to that and not to the
  // current spectrum.
  const SpctmSpan ts = clampSpctmSpan(t0, t1, summary->timePoints), fs = clampSpctmSpan(f0, f1, summary->frequencyBands);
  if (ts.empty()) return 1;
  for (INT64 t = ts.first; t <= ts.last; ++t) {
    for (INT64 f = fs.first; f <= fs.last; ++f) {
      sum += table[t][f];
      ++count;
    }
  }
  return 1;
}

// Pools the selected cells of the spectra that hold a table of this kind, so larger spectra can
// weigh more. For the values 3 and 4 the mean is 3.5 and the rms is sqrt(12.5), about 3.54.
// Returns 0 with zeroed results when no cell was read.
int CFaceVirtChnlSpctm2Process::getMeasurementResults(double& min, double& mean, double& max, double& rms, int kind,
                                                      bool onlyShown) {
  min = mean = max = rms = 0;
  if (m_spectra.empty()) return 0;
  INT64 count = 0;
  double sum = 0, squares = 0, lo = 0, hi = 0;
  for (const auto& s : m_spectra) {
    if (!s || (onlyShown && !s->shown)) continue;
    const SpctmTable table = s->tableOf(kind);
    if (!table) continue;
    // The selection is read within this spectrum's size; the stored selection stays.
    const INT64 t1 = std::min(m_selectT1, s->timePoints - 1), f1 = std::min(m_selectF1, s->frequencyBands - 1);
    // The lower bounds are limited too, so a spectrum that ends before the selection contributes
    // its last row or band: a selection of 50 to 80 on 40 time points reads row 39 alone.
    const INT64 t0 = std::min(m_selectT0, s->timePoints - 1), f0 = std::min(m_selectF0, s->frequencyBands - 1);
    for (INT64 t = t0; t <= t1; ++t) {
      for (INT64 f = f0; f <= f1; ++f) {
        const double v = table[t][f];
        // The first cell seeds both extremes; starting from 0 would give a wrong minimum for
        // all-positive data and a wrong maximum for all-negative data.
        if (count == 0) lo = hi = v;
        lo = std::min(lo, v);
        hi = std::max(hi, v);
        sum += v;
        squares += v * v;
        ++count;
      }
    }
  }
  if (count == 0) return 0;
  min = lo;
  max = hi;
  mean = sum / static_cast<double>(count);
  rms = std::sqrt(squares / static_cast<double>(count));
  return 1;
}

// With overAll 0 the range is that of the current spectrum, read afresh. Otherwise it is the union
// over the set: 2 to 40 Hz and 10 to 90 Hz give 2 to 90 Hz.
int CFaceVirtChnlSpctm2Process::getFreqRangeHz(double& low, double& high, int overAll) {
  low = high = 0;
  if (!overAll) {
    const CVirtChnlSpctmqv* s = getVirtChnlSpctm(-1);
    if (!s) return 0;
    low = s->firstFrequency;
    high = s->lastFrequency;
    return 1;
  }
  // The union is computed once and answered from the stored pair for as long as this flag stays
  // set.
  if (!m_frequencyRangeCached) {
    if (m_spectra.empty() || !m_spectra[0]) return 0;
    double lo = m_spectra[0]->firstFrequency, hi = m_spectra[0]->lastFrequency;
    for (const auto& s : m_spectra) {
      if (!s) continue;
      lo = std::min(lo, s->firstFrequency);
      hi = std::max(hi, s->lastFrequency);
    }
    m_lowFrequency = lo;
    m_highFrequency = hi;
    m_frequencyRangeCached = 1;
  }
  low = m_lowFrequency;
  high = m_highFrequency;
  return 1;
}

// Resolves -1 bounds to the stored selection once, then passes the same rectangle to the current
// spectrum or to the whole set. Returns 1 even when there was no spectrum to work on.
int CFaceVirtChnlSpctm2Process::cusSptctmSelect(int t0, int t1, int f0, int f1, double fill, bool all, int kind) {
  const INT64 a = t0 == -1 ? m_selectT0 : t0, b = t1 == -1 ? m_selectT1 : t1;
  const INT64 c = f0 == -1 ? m_selectF0 : f0, d = f1 == -1 ? m_selectF1 : f1;
  if (!all) {
    if (CVirtChnlSpctmqv* s = getVirtChnlSpctm(-1)) s->cutSpctmSelect(a, b, c, d, fill, kind);
    return 1;
  }
  for (const auto& s : m_spectra)
    if (s) s->cutSpctmSelect(a, b, c, d, fill, kind);
  return 1;
}

// Gives the value range over the set. The outputs start at -1, 1 and 0, so a caller that ignores a
// 0 return still gets a usable display range. The result is 1 when answered from the summary, or
// the number of spectra read when recomputing.
INT64 CFaceVirtChnlSpctm2Process::getSpctmRangeAllChann(double* min, double* max, double* mean, int recompute,
                                                        int kind) {
  if (!min) return 0;
  *min = -1.0;
  if (!max) return 0;
  *max = 1.0;
  if (mean) *mean = 0.0;
  CSumVirtSpctmqv* summary = summaryOf(kind);
  if (!summary) return 0;
  // This builds the summary from the included and shown spectra only, while the recomputation
  // below reads the spectra with a table of this kind whether shown or not.
  if (!summary->computed) cmpVirtSpctmSum(true, true, kind);
  if (summary->timePoints < 1 || summary->frequencyBands < 1) return 0;
  if (!recompute) {
    *min = summary->globalMinimum;
    *max = summary->globalMaximum;
    if (mean) *mean = summary->globalMean;
    return 1;
  }
  INT64 entered = 0;
  double lo = 0, hi = 0, means = 0;
  for (const auto& s : m_spectra) {
    if (!s || !s->tableOf(kind)) continue;
    double sMin = 0, sMax = 0, sMean = 0;
    s->getSpctmRange(&sMin, &sMax, &sMean, 1, kind);
    // The first spectrum replaces the initial zeros instead of being compared with them.
    lo = entered ? std::min(lo, sMin) : sMin;
    hi = entered ? std::max(hi, sMax) : sMax;
    means += sMean;
    ++entered;
  }
  if (entered == 0) return 0;
  // The new range is written back into the summary, so later calls without recompute return these
  // figures. The mean gives spectra equal weight whatever their size.
  summary->globalMaximum = *max = hi;
  summary->globalMinimum = *min = lo;
  summary->globalMean = means / static_cast<double>(entered);
  if (mean) *mean = summary->globalMean;
  summary->computed = 1;
  return entered;
}

// Converts a band index of the current spectrum to Hz, or -1.0 for a negative band or no usable
// spectrum. From 8 Hz with ratio 2, band 3 on a log scale is 8 * 2^3 = 64 Hz; from 1 Hz with step
// 0.5 on a linear scale it is 2.5 Hz. The last frequency caps the result.
double CFaceVirtChnlSpctm2Process::getSpctmFreq4FreqIndex(INT64 band) const {
  const CVirtChnlSpctmqv* s = getVirtChnlSpctm(-1);
  if (band < 0 || !s || s->frequencyBands < 1) return -1.0;
  band = std::min(band, s->frequencyBands - 1);
  const double hz = s->logScale ? s->firstFrequency * std::pow(s->frequencyRatio, static_cast<double>(band))
                                : s->firstFrequency + static_cast<double>(band) * s->frequencyStep;
  return std::min(hz, s->lastFrequency);
}

// Converts a time index of the current spectrum to a sample position. With step 4, border 100 and
// first sample 1000, index 10 gives 10 * 4 + 100 + 1000 = 1140. The index is not limited to the
// spectrum's length.
INT64 CFaceVirtChnlSpctm2Process::getSpctmTimePt(INT64 t) const {
  const CVirtChnlSpctmqv* spectrum = getVirtChnlSpctm(-1);
  if (!spectrum) return -1;
  return t * spectrum->timeStep + spectrum->kernelBorder + spectrum->firstSample;
}

// Builds the minimum, mean and maximum tables over the spectra that pass the filters, sized to the
// largest time and band counts in the set so that smaller spectra fit in the same grid. The
// returned pointer refers to a member of the set and is null when there is nothing to size the
// tables by or checkInit fails.
CSumVirtSpctm* CFaceVirtChnlSpctm2Process::cmpVirtSpctmSum(bool onlyIncluded, bool onlyShown, int kind) {
  if (m_spectra.empty()) return nullptr;
  const INT64 rows = getMaxSample(), cols = getMaxFreqBand();
  if (rows < 1 || cols < 1) return nullptr;
  CSumVirtSpctmqv& summary = kind == 1 ? m_imaginarySummary : kind == 2 ? m_derivedSummary : m_realSummary;
  if (!summary.checkInit(rows, cols)) return nullptr;
  // Every cell is seeded by the first spectrum that covers it and averaged over those that do.
  std::vector<INT64> covered(static_cast<size_t>(rows * cols), 0);
  // Cells that no spectrum covers keep these zeros in the result.
  for (INT64 t = 0; t < rows; ++t) {
    std::fill(summary.minTable[t], summary.minTable[t] + cols, 0.0);
    std::fill(summary.meanTable[t], summary.meanTable[t] + cols, 0.0);
    std::fill(summary.maxTable[t], summary.maxTable[t] + cols, 0.0);
  }
  INT64 count = 0;
  double lo = 0, hi = 0, means = 0;
  for (const auto& s : m_spectra) {
    if (!s || (onlyIncluded && !s->included) || (onlyShown && !s->shown)) continue;
    const SpctmTable table = kind >= 0 && kind <= 2 ? s->tableOf(kind) : nullptr;
    if (!table) continue;
    const INT64 T = s->timePoints, F = s->frequencyBands;
    if (count == 0) lo = hi = table[0][0];
    double sum = 0;
    for (INT64 t = 0; t < T; ++t) {
      for (INT64 f = 0; f < F; ++f) {
        const double x = table[t][f];
        // The count is kept per cell because spectra differ in size: with 100 and 60 time points,
        // rows 0 to 59 are averaged over two spectra and rows 60 to 99 hold the first one's values
        // alone.
        INT64& n = covered[static_cast<size_t>(t * cols + f)];
        summary.minTable[t][f] = n ? std::min(summary.minTable[t][f], x) : x;
        summary.maxTable[t][f] = n ? std::max(summary.maxTable[t][f], x) : x;
        summary.meanTable[t][f] += x;
        ++n;
        lo = std::min(lo, x);
        hi = std::max(hi, x);
        sum += x;
      }
    }
    // The global mean averages one mean per spectrum, so it can differ from the mean of meanTable
    // when sizes differ.
    means += sum / (static_cast<double>(T) * static_cast<double>(F));
    ++count;
  }
  for (INT64 t = 0; t < rows; ++t) {
    for (INT64 f = 0; f < cols; ++f) {
      const INT64 n = covered[static_cast<size_t>(t * cols + f)];
      // meanTable holds sums until here; counts of 0 and 1 need no division, and skipping them
      // avoids dividing by zero.
      if (n > 1) summary.meanTable[t][f] /= static_cast<double>(n);
    }
  }
  summary.globalMinimum = lo;
  summary.globalMaximum = hi;
  summary.globalMean = count > 1 ? means / static_cast<double>(count) : means;
  summary.spectrumCount = count;
  summary.computed = 1;
  return &summary;
}

// Makes sure the current spectrum can be displayed for this kind. If it has no such table, the
// first spectrum that has one becomes current, so a query can change the current index; 0 means
// none has it and current stays.
int CFaceVirtChnlSpctm3Draw::findSpctmChnl4Show(int kind) {
  if (m_spectra.empty()) return 0;
  if (const CVirtChnlSpctmqv* s = getVirtChnlSpctm(-1); s && s->tableOf(kind)) return 1;
  for (size_t i = 0; i < m_spectra.size(); ++i) {
    if (m_spectra[i] && m_spectra[i]->tableOf(kind)) {
      m_current = static_cast<INT64>(i);
      return 1;
    }
  }
  return 0;
}

// Unlike getVirtChnlSpctm this does not clamp: an index out of range, or -1 while there is no
// current spectrum, gives null and not a neighbour's data.
SpctmTable CFaceVirtChnlSpctm3Draw::getChnlSpctmData(INT64 index, bool onlyShown, int kind) const {
  if (index == -1) index = m_current;
  if (index < 0 || index >= getTotalVirtChnlSpctm()) return nullptr;
  const CVirtChnlSpctmqv* s = m_spectra[static_cast<size_t>(index)].get();
  if (!s || (onlyShown && !s->shown)) return nullptr;
  return s->getSpctmDataPtr(kind, nullptr, nullptr);
}

// Returns 2 when the selection spans several bands and 1 for a single band, whose width is then
// given by its own and the next band's frequency.
int CFaceVirtChnlSpctm3Draw::getSpctmSelectFreqHz(double& f0, double& f1) const {
  f0 = f1 = 0;
  f0 = getSpctmFreq4FreqIndex(m_selectF0);
  if (m_selectF0 != m_selectF1) {
    f1 = getSpctmFreq4FreqIndex(m_selectF1);
    return 2;
  }
  // The band's upper edge is the next band's frequency (the band itself at the last band).
  f1 = getSpctmFreq4FreqIndex(m_selectF0 + 1);
  return 1;
}

int CFaceVirtChnlSpctm3Draw::getSpctmRange4OneChnlShow(int source, INT64 channel, double* min, double* max,
                                                       double* mean, bool recompute, int kind) {
  return rangeForShow(source, channel, min, max, mean, recompute, kind, false);
}

int CFaceVirtChnlSpctm3Draw::getSpctmRange4OneChnlShowAbs(int source, INT64 channel, double* min, double* max,
                                                          double* mean, bool recompute, int kind) {
  return rangeForShow(source, channel, min, max, mean, recompute, kind, true);
}

// Shared by the plain and the absolute query. Either min or max may be null but not both, and
// asking for the mean alone returns 0. Outputs are zeroed first, so an early return leaves zeros.
int CFaceVirtChnlSpctm3Draw::rangeForShow(int source, INT64 channel, double* min, double* max, double* mean,
                                          bool recompute, int kind, bool absolute) {
  if (min) *min = 0;
  if (max) *max = 0;
  if (mean) *mean = 0;
  if (!min && !max) return 0;
  if (m_spectra.empty()) return 0;
  if (source == 0) {
    if (channel == -1) channel = m_current;
    if (channel < 0 || channel >= getTotalVirtChnlSpctm()) return 0;
    CVirtChnlSpctmqv* s = m_spectra[static_cast<size_t>(channel)].get();
    if (!s) return 1;
    return absolute ? s->getSpctmRangeAbs(min, max, mean, recompute ? 1 : 0, kind)
                    : s->getSpctmRange(min, max, mean, recompute ? 1 : 0, kind);
  }
  // Sources 1..3 are the mean, minimum and maximum tables; the absolute query also reads the
  // further tables as sources 4..6.
  if (source < 1 || source > (absolute ? 6 : 3)) return 0;
  CSumVirtSpctmqv* summary = summaryOf(kind);
  if (!summary) return 0;
  // Source order is mean, minimum, maximum while the slots run minimum, mean, maximum, so the
  // first two are swapped: source 1 reads slot 1 and source 2 slot 0.
  static const int kSlots[] = {1, 0, 2, 3, 4, 5};
  const SpctmTable table = *summary->tableSlot(kSlots[source - 1]);
  if (!table || summary->timePoints < 1 || summary->frequencyBands < 1) return 1;
  double lo, hi, m;
  // Summary tables are scanned on each call, so recompute has no effect for these sources.
  tableRange(table, summary->timePoints, summary->frequencyBands, absolute, lo, hi, m);
  if (min) *min = lo;
  if (max) *max = hi;
  if (mean) *mean = m;
  return 1;
}
