// The multi-filter analysis: bank builders, stepping through the bank and the best-contrast
// search.
#include "analysis/data_process/MultiFilterAnalyses.h"

#include "afx/MessageBox.h"
#include "analysis/data_process/DlgMultiFreqBandSettings.h"
#include "dataset/channel/MDChannelqv.h"
#include "dataset/datasetlist/ArrayMEDataSet.h"
#include "dataset/megdata/MEGDataqv.h"
#include "dataset/trial/MDTrialqv.h"
#include "display/wave2d/DatasetSwitches.h"

#include <algorithm>
#include <cmath>
#include <new>

CMultiFilterAnalyses::CMultiFilterAnalyses() = default;

CMultiFilterAnalyses::~CMultiFilterAnalyses() {
  cleanFltBuff();
  cleanMegFilter();
}

int CMultiFilterAnalyses::checkInitFltBuff(INT64 n) {
  return filterwork::ensure(workBuffers, workLength, n, "Is memory enough?!");
}

int CMultiFilterAnalyses::cleanFltBuff() { return filterwork::release(workBuffers, workLength); }

// Checked access to the untyped pointer array. An index outside the bank, -1 included, gives null,
// so callers test the result instead of the index.
CMEGFilterqv* CMultiFilterAnalyses::filterAt(INT64 index) const {
  if (index < 0 || index >= filters.GetSize()) return nullptr;
  return static_cast<CMEGFilterqv*>(filters.GetAt(static_cast<INT_PTR>(index)));
}

// Each filter is deleted before the array is emptied, because CPtrArray holds bare pointers and
// RemoveAll frees none of the objects. lastFilter may point into the bank and is cleared with it;
// with currentIndex at -1 the next filterNext starts at filter 0.
int CMultiFilterAnalyses::cleanMegFilter() {
  for (INT_PTR i = 0; i < filters.GetSize(); ++i) delete static_cast<CMEGFilterqv*>(filters.GetAt(i));
  filters.RemoveAll();
  currentIndex = -1;
  lastFilter = nullptr;
  return 1;
}

INT64 CMultiFilterAnalyses::checkMutltiFilter() { return filters.GetSize(); }

// The reference leads into templateFilter, so what is set through it carries over to filters built
// later. Every algorithm other than 0 yields the Butterworth designer, which is why the builders
// turn unknown algorithms away in prepareBuild before calling this.
CDigitFiltCoefMak& CMultiFilterAnalyses::designer() {
  if (algorithm == 0) return templateFilter.movAvrg;
  return templateFilter.butterworth;
}

// With a dataset list present, its session data replaces the dataset member. The pass ranges and
// totalBands are reset here, while filters already in the bank stay as they are.
int CMultiFilterAnalyses::initFilter() {
  if (datasetList) dataset = datasetList->getSessionData(-1);
  if (!dataset) return 0;
  templateFilter.setFilterInfo2MEGdata(dataset);
  CFilterDcLtSettingqv& s = templateFilter.settings;
  s.sampleRateHz = dataset->getSampleRate();
  s.totalSamples = dataset->getTotalSample();
  s.lowPassOn = 1;
  s.highPassOn = 1;
  s.bandPassOn = s.notchOn = s.powerNoiseOn = 0;
  totalBands = 100;
  if (algorithm == 1)
    templateFilter.setCheckButterworthFilterCoeff();
  else if (algorithm == 0)
    templateFilter.initFilter4MoveAvrgFilter();
  else
    return 0;
  const double lo = designer().freqMin, hi = designer().freqMax;
  lowPassMaxHz = hi;
  highPassMinHz = lo;
  // Each range spans a factor of 100 from its own limit. With designer limits of 0.5 and 200 Hz,
  // the low-pass edge runs from 2 to 200 Hz and the high-pass edge from 0.5 to 50 Hz, before
  // correction.
  lowPassMinHz = hi / 100;
  highPassMaxHz = 100 * lo;
  correctFilterRange();
  return 1;
}

int CMultiFilterAnalyses::correctFilterRange() {
  if (algorithm == 0) return 1;
  if (algorithm != 1) return 0;
  CDigitFiltCoefMak& b = templateFilter.butterworth;
  b.correctFilterRange(highPassMaxHz);
  b.correctFilterRange(highPassMinHz);
  b.correctFilterRange(lowPassMaxHz);
  b.correctFilterRange(lowPassMinHz);
  return 1;
}

bool CMultiFilterAnalyses::prepareBuild(double& lo, double& hi) {
  // appendFilter copies this flag with the template, so every filter built after this call starts
  // with it cleared.
  templateFilter.allTrials = 0;
  templateFilter.settings.filterAlgorithm = algorithm;
  if (algorithm == 1)
    templateFilter.setCheckButterworthFilterCoeff();
  else if (algorithm == 0)
    templateFilter.initFilter4MoveAvrgFilter();
  else
    return false;
  designer().getFilterFreqRange(lo, hi);
  return true;
}

// The template is assigned to a fresh filter, which copies settings and designers but neither the
// dialog pointers nor the dataset. The new filter therefore never deletes the template's dialogs,
// and its dataset is filled in when it is used.
bool CMultiFilterAnalyses::appendFilter(int highOn, double highHz, int lowOn, double lowHz) {
  auto* f = new (std::nothrow) CMEGFilterqv;
  if (!f) return false;
  *f = templateFilter;
  // The edges go in after the template copy, which would overwrite them, and before the
  // coefficients are computed from them.
  f->setLHPfilter(highOn != 0, highHz, lowOn != 0, lowHz);
  if (algorithm == 0) {
    f->setComputeCoefMoveAvrg();
  } else if (algorithm == 1) {
    f->setCheckButterworthFilterCoeff();
    f->computeCoefButterworth();
  } else {
    AfxMessageBox("Filtering algorithms error!");
  }
  // From here the bank owns the filter, and cleanMegFilter deletes it.
  filters.Add(f);
  return true;
}

int CMultiFilterAnalyses::addBandPass(int highOn, int lowOn, double highHz, double lowHz) {
  double lo = 0, hi = 0;
  if (!prepareBuild(lo, hi)) return 0;
  designer().correctFreqRange4SR(highHz);
  designer().correctFreqRange4SR(lowHz);
  // The switches are kept in the members, so edge bands and banks built later use the same pair,
  // even if this filter is then refused because the bank is full.
  highPassOn = highOn;
  lowPassOn = lowOn;
  if (checkMutltiFilter() >= kMaxFilters) return 0;
  // std::clamp needs an upper bound no lower than its lower one, hence the max. With limits 0.5
  // and 200, a request for 300 Hz becomes 200.
  return appendFilter(highOn, std::clamp(highHz, lo, std::max(lo, hi)), lowOn, std::clamp(lowHz, lo, std::max(lo, hi)))
             ? 1
             : 0;
}

bool CMultiFilterAnalyses::prepareRanges(double& lo, double& top) {
  double hi = 0;
  if (!prepareBuild(lo, hi)) return false;
  for (double* f : {&highPassMinHz, &highPassMaxHz, &lowPassMinHz, &lowPassMaxHz}) designer().correctFreqRange4SR(*f);
  top = std::max(lo, hi);
  return true;
}

// Callers make sure totalBands is above zero. Dividing by N rather than N - 1 leaves the upper
// edge out: 10 to 50 Hz in 4 bands gives a step of 10 and edges 10, 20, 30 and 40.
// addMultiFiltBandMax can add the filter at 50.
void CMultiFilterAnalyses::bandSteps(double& stepH, double& stepL) const {
  const double N = static_cast<double>(totalBands);
  stepH = (highPassMaxHz - highPassMinHz) / N;
  stepL = (lowPassMaxHz - lowPassMinHz) / N;
}

int CMultiFilterAnalyses::addEdgeBand(bool upper) {
  double lo = 0, top = 0;
  if (!prepareRanges(lo, top)) return 0;
  if (checkMutltiFilter() >= kMaxFilters) return 0;
  const double highHz = upper ? highPassMaxHz : highPassMinHz, lowHz = upper ? lowPassMaxHz : lowPassMinHz;
  return appendFilter(highPassOn, std::clamp(highHz, lo, top), lowPassOn, std::clamp(lowHz, lo, top)) ? 1 : 0;
}

int CMultiFilterAnalyses::addMultiFiltBandMin() { return addEdgeBand(false); }

int CMultiFilterAnalyses::addMultiFiltBandMax() { return addEdgeBand(true); }

namespace {

bool cleanFirst() { return AfxMessageBox("Would you like to clean the exist filter bank?", MB_YESNO) == IDYES; }

// The limit itself is allowed: with 1000 filters present, 24 more fit and 25 are refused with a
// message.
bool bankFits(INT64 existing, INT64 adding) {
  if (adding <= CMultiFilterAnalyses::kMaxFilters - existing) return true;
  CString text;
  text.Format("The filter bank would hold %I64d filters, more than %I64d: please use fewer bands!", existing + adding,
              CMultiFilterAnalyses::kMaxFilters);
  AfxMessageBox(text);
  return false;
}

}  // namespace

// The question comes first, so a Yes empties the bank even when the build is then refused. Both
// edges move together, giving one filter per band.
int CMultiFilterAnalyses::addMultiFiltBankA() {
  if (cleanFirst()) cleanMegFilter();
  if (!dataset || totalBands <= 0) return 0;
  if (!bankFits(checkMutltiFilter(), totalBands)) return 0;
  double lo = 0, top = 0, stepH = 0, stepL = 0;
  if (!prepareRanges(lo, top)) return 0;
  bandSteps(stepH, stepL);
  double h = highPassMinHz, l = lowPassMinHz;
  for (INT64 i = 0; i < totalBands; ++i) {
    h = std::clamp(h, lo, top);
    l = std::clamp(l, lo, top);
    // A failed allocation ends the build; the filters already appended stay and the result is
    // still 1.
    if (!appendFilter(highPassOn, h, lowPassOn, l)) break;
    h += stepH;
    l += stepL;
  }
  return 1;
}

int CMultiFilterAnalyses::addMultiFiltBankB() {
  if (cleanFirst()) cleanMegFilter();
  if (!dataset || totalBands <= 0) return 0;
  // N x N filters: a bank beyond the limit is refused before anything is built.
  const INT64 wanted = totalBands > kMaxFilters ? kMaxFilters + 1 : totalBands * totalBands;
  // Above the limit the count is not squared, which keeps a huge totalBands from overflowing;
  // kMaxFilters + 1 is enough to be refused. In an empty bank 32 bands give 1024 filters and fit,
  // while 33 give 1089 and do not.
  if (!bankFits(checkMutltiFilter(), wanted)) return 0;
  double lo = 0, top = 0, stepH = 0, stepL = 0;
  if (!prepareRanges(lo, top)) return 0;
  bandSteps(stepH, stepL);
  double l = std::trunc(lowPassMinHz);
  for (INT64 outer = 0; outer < totalBands; ++outer) {
    // The high-pass edge restarts for each low-pass edge, so in a complete bank of N bands built
    // from empty, filter outer * N + inner holds that pair. With 10 bands, index 23 is the third
    // low-pass step with the fourth high-pass step.
    double h = std::trunc(highPassMinHz);
    for (INT64 inner = 0; inner < totalBands; ++inner) {
      h = std::trunc(std::clamp(h, lo, top));
      l = std::trunc(std::clamp(l, lo, top));
      if (!appendFilter(highPassOn, h, lowPassOn, l)) break;
      // The fraction is dropped at each step, not only at the end: from 10 with a step of 2.5 the
      // edges are 10, 12, 14.
      h = std::trunc(h + stepH);
    }
    l = std::trunc(l + stepL);
  }
  return 1;
}

// -1 asks for the current filter, and still returns -1 when none is selected. A rejected index
// leaves the selection unchanged.
INT64 CMultiFilterAnalyses::setFilter(INT64 index) {
  if (index == -1) index = currentIndex;
  if (index < 0 || index >= checkMutltiFilter()) return -1;
  currentIndex = index;
  return index;
}

int CMultiFilterAnalyses::filterCurrent() {
  const INT64 count = checkMutltiFilter();
  if (!dataset || count <= 0) return 0;
  // Brings a stale or unset selection into the bank: -1 becomes 0, and 5 in a bank of three
  // becomes 2.
  currentIndex = std::clamp<INT64>(currentIndex, 0, count - 1);
  CMEGFilterqv* f = filterAt(currentIndex);
  if (!f) return 0;
  const INT64 N = dataset->getTotalSample();
  if (N <= 0 || !checkInitFltBuff(N)) return 0;
  f->filterOffsetMEGData(dataset, false, N, workBuffers[0], workBuffers[1], workBuffers[2]);
  // The trial just filtered is the one normalised: normalising before lastTrial is set would
  // rescale the trial of the step before, whose pointer may be stale by now.
  lastTrial = f->trial;
  lastFilter = f;
  normFilteredTrlChnlData();
  wave2d::requestMainRedraw(dataset);
  if (view) view->Invalidate(FALSE);
  return 1;
}

int CMultiFilterAnalyses::filterNext() {
  const INT64 count = checkMutltiFilter();
  if (count <= 0) return 0;
  // Steps round the bank: after index 2 of three comes 0.
  INT64 next = currentIndex + 1;
  if (next >= count) next = 0;
  if (next < 0) next = count - 1;
  currentIndex = next;
  return filterCurrent();
}

// Filters the given trial without moving currentIndex. Here -1 does not mean the current filter;
// it finds none and returns 0.
int CMultiFilterAnalyses::filtOffsetTrl(CMDTrialqv* trial, INT64 index, bool invalidate) {
  CMEGFilterqv* f = filterAt(index);
  if (!f || !trial) return 0;
  const INT64 N = trial->getTotalSample(-1);
  if (N <= 0 || !checkInitFltBuff(N)) return 0;
  if (!f->dataset) f->dataset = dataset;
  f->filterOffsetMEGTrl(trial, N, workBuffers[0], workBuffers[1], workBuffers[2]);
  lastTrial = trial;
  lastFilter = f;
  normFilteredTrlChnlData();
  if (invalidate && view) view->Invalidate(FALSE);
  return 1;
}

double CMultiFilterAnalyses::getCntFreq4Filter(INT64 index) {
  if (index == -1) index = currentIndex;
  CMEGFilterqv* f = filterAt(index);
  return f ? f->getCntFreq4Filter() : 0.0;
}

int CMultiFilterAnalyses::normFilteredTrlChnlData() {
  if (!normalizeOn || !lastTrial || !dataset) return 0;
  return normalizer.normalizechannelWaveRMS(dataset, lastTrial, activeStart, activeEnd, 1, 1);
}

// The dialogs edit the template, so changes reach filters built afterwards, while those in the
// bank keep their own copies.
int CMultiFilterAnalyses::setupFilter() {
  if (algorithm == 1) {
    templateFilter.settings.filterAlgorithm = 1;
    return templateFilter.filterButterworthSettings(dataset, datasetList, view);
  }
  if (algorithm == 0) {
    templateFilter.settings.filterAlgorithm = 0;
    return templateFilter.filterCommonSettings(dataset, datasetList, view);
  }
  return 0;
}

// ---- The best-contrast search -----------------------------------------------------------------

INT64 CMultiFilterAnalyses02Prcs::findFilter4BestSNR() {
  if (!dataset) return -1;
  // Each window needs at least two samples. The initial active window of -1 to -1 counts as one
  // and is refused.
  if (activeEnd - activeStart + 1 <= 1 || controlEnd - controlStart + 1 <= 1) return -1;
  if (checkMutltiFilter() <= 0) return 0;
  const INT64 N = dataset->getTotalSample();
  if (N <= 0 || !checkInitFltBuff(N)) return -1;
  CMDTrialqv* trial = dataset->getCurrentTrialPt();
  if (!trial || !trial->getAllChannelPt()) return -1;
  // Both windows inside the trial, inclusive of their ends (a window past the trial would read
  // past its samples); the means divide by what they cover.
  const INT64 a0 = std::clamp<INT64>(activeStart, 0, N - 1), a1 = std::clamp<INT64>(activeEnd, 0, N - 1);
  const INT64 c0 = std::clamp<INT64>(controlStart, 0, N - 1), c1 = std::clamp<INT64>(controlEnd, 0, N - 1);
  // Tested again because clamping can collapse a window: with 1000 samples, 1200 to 1300 becomes
  // 999 to 999.
  if (a1 - a0 + 1 <= 1 || c1 - c0 + 1 <= 1) return -1;
  bestIndex = -1;
  // Starting at zero means only a positive contrast can win, and on a tie the earlier filter
  // stays.
  bestValue = 0;
  resultText.Empty();
  for (INT64 i = 0; i < checkMutltiFilter(); ++i) {
    CMEGFilterqv* f = filterAt(i);
    if (!f) continue;
    f->dataset = dataset;
    f->filterOffsetMEGTrl(trial, N, workBuffers[0], workBuffers[1], workBuffers[2]);
    double sum = 0;
    int usable = 0;
    for (int k = 0; k < trial->getTotalChannel(); ++k) {
      CMDChannelqv* ch = trial->getChannel(k);
      if (!ch || !ch->isMEGMeasureChannel() || !dataset->isGoodChnl4Alltrials(k) || !ch->getDataWave() ||
          ch->getTotalSample() < N)
        continue;
      const double* x = ch->getDataWave();
      // Mean and peak of the absolute values, both ends included: samples 1, -3, 2 give a mean of
      // 2 and a peak of 3.
      auto peakMean = [&](INT64 from, INT64 to, double& peak) {
        double s = 0;
        peak = 0;
        for (INT64 j = from; j <= to; ++j) {
          s += std::fabs(x[j]);
          peak = std::max(peak, std::fabs(x[j]));
        }
        return s / static_cast<double>(to - from + 1);
      };
      double pA = 0, pC = 0;
      const double mA = peakMean(a0, a1, pA), mC = peakMean(c0, c1, pC);
      ++usable;
      // A window of zeros has no ratio to form. The channel is already counted as usable, so it
      // enters the average as zero contrast.
      if (!(mA > 0 && mC > 0)) continue;
      const double c = pA / mA - pC / mC;
      // The winner is decided by the largest contrast on a single channel, whereas the result text
      // lists each filter's mean over its usable channels. An active ratio of 6 / 2 against a
      // control ratio of 3 / 2 gives 1.5.
      if (c > bestValue) {
        bestValue = c;
        bestIndex = i;
      }
      sum += c;
    }
    if (usable > 0) resultText.AppendFormat("%I64d %f \n", i, sum / usable);
  }
  return bestIndex;
}

// ---- The dialog owner -------------------------------------------------------------------------

CMultiFilterAnalysesqv::~CMultiFilterAnalysesqv() { delete dlgMultiFreqBandSettings; }

int CMultiFilterAnalysesqv::showDlgMultiFilterSettings(CMEGDataqv* data, CArrayMEDataSetqv* list, CWnd* window) {
  if (list && !data) data = list->getSessionData(-1);
  datasetList = list;
  dataset = data;
  view = window;
  initFilter();
  if (!dlgMultiFreqBandSettings) {
    auto* dlg = new (std::nothrow) CDlgMultiFreqBandSettings(nullptr);
    // The member is set only once the window exists, so a failed attempt leaves it null and the
    // next call tries again.
    if (!dlg || !dlg->Create(CDlgMultiFreqBandSettings::IDD, nullptr)) {
      delete dlg;
      AfxMessageBox("Creating multi-filter settings error!");
      return 0;
    }
    dlgMultiFreqBandSettings = dlg;
  }
  CDlgMultiFreqBandSettings* dlg = dlgMultiFreqBandSettings;
  dlg->datasetList = list;
  dlg->dataset = data;
  dlg->analysis = this;
  dlg->view = window;
  dlg->ShowWindow(SW_SHOWNORMAL);
  // The dialog is bound to this analysis before it is filled, and initFilter has already set the
  // ranges by then.
  dlg->refillBankList();
  dlg->loadFromAnalysis();
  return 1;
}
