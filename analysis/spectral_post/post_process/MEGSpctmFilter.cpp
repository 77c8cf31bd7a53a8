// The spectral filter chain.
#include "analysis/spectral_post/post_process/MEGSpctmFilter.h"

#include "afx/MessageBox.h"
#include "analysis/data_process/FilterSettingSteps.h"
#include "analysis/spectral_post/post_process/DlgMEGSpctmFilterButterworthSet.h"
#include "analysis/spectral_post/post_process/DlgMEGSpctmFilterMovAvrgSet.h"
#include "dataset/channel/MDChannelqv.h"
#include "dataset/datasetlist/ArrayMEDataSet.h"
#include "dataset/megdata/MEGDataqv.h"
#include "dataset/spectrum/SpctmChnl.h"
#include "dataset/spectrum/SpctmTrial.h"
#include "dataset/trial/MDTrialqv.h"
#include "ui/SettingsDialogParts.h"

#include <algorithm>
#include <new>

namespace {

constexpr int kValueParts = 3;  // the phase is never filtered

double clampInto(double v, double low, double high) { return std::min(std::max(v, low), high); }

// The first layer that has a trial spectrum answers for the whole trial: rowRate takes the time
// step from it and filterTrial the row count. Null when the trial is null or none of the three
// layers has one.
CSpctmTrialqv* firstTrialSpectrum(CMDTrialqv* trial) {
  for (int layer = 0; trial && layer < 3; ++layer) {
    if (CSpctmTrialqv* s = trial->getSpctmTrial(false, layer)) return s;
  }
  return nullptr;
}

// The settings' filter switches as the designer holds them (a filter it could not design off).
template <class Designer>
void takeSwitches(CFilterDcLtSettingqv& s, const Designer& d) {
  // Only the switches come back; the cut-offs in the settings stay as they were. A stage refused
  // by the designer is therefore also off in the settings that pass later records in the dataset.
  s.lowPassOn = d.lowPassOn;
  s.highPassOn = d.highPassOn;
  s.bandPassOn = d.bandPassOn;
  s.notchOn = d.notchOn;
  s.powerNoiseOn = d.powerLineOn;
}

}  // namespace

// Without a list the dataset already held is kept, while the trial and its spectrum are looked up
// again each time, so they become null when there is no dataset.
int CMEGSpctmFilter::updateMEGData() {
  if (m_pDataSetList) m_pMEGData = m_pDataSetList->getSessionData(m_pDataSetList->getCurrentID());
  m_pTrial = m_pMEGData ? m_pMEGData->getTrialqv(-1) : nullptr;
  m_pSpctmTrial = firstTrialSpectrum(m_pTrial);
  return m_pSpctmTrial ? 1 : 0;
}

// A repeated request for the same length leaves the buffers as they are, so the many columns and
// channels of a trial share one allocation. Any other length, including n <= 0, first frees what
// is held.
int CMEGSpctmFilter::checkInitFltBuff(INT64 n) {
  if (n != m_bufferLength) cleanFltBuff();
  if (n <= 0) return 0;
  try {
    for (auto& b : m_buffer) b.resize(static_cast<size_t>(n));
  } catch (const std::bad_alloc&) {
    // Memory may fail after one or two buffers have grown. Freeing all three keeps the rule that
    // they share one length, which m_bufferLength states.
    cleanFltBuff();
    AfxMessageBox("Is memory enough?!");
    return 0;
  }
  m_bufferLength = n;
  return 1;
}

// Parts are changed in place through the pointer handed to the callback. A missing channel, layer
// or part is skipped and is no failure, so a trial without spectra still gives 1. When the
// callback fails, the parts already handled keep their new values.
int CMEGSpctmFilter::forEachSpectrumPart(CMDTrialqv* trial, const SpectrumPart& part) {
  if (!trial) return 0;
  for (int c = 0; c < trial->getTotalChannel(); ++c) {
    CMDChannelqv* ch = trial->getChannel(c);
    for (int layer = 0; ch && layer < 3; ++layer) {
      CSpctmChnlqv* s = ch->getSpctmChnl(false, layer);
      for (int index = 0; s && index < kValueParts; ++index) {
        INT64 rows = 0, cols = 0;
        double* p = s->getSpctmDataPtr(index, &rows, &cols);
        if (!p || rows <= 0 || cols <= 0) continue;
        if (!part(p, rows, cols)) return 0;
      }
    }
  }
  return 1;
}

// The part is stored row by row, one row for each time point and one column for each frequency, so
// a time course is strided: with cols = 100, time 2 of frequency 5 is at 2 * 100 + 5 = 205. Each
// course is copied out, filtered and copied back over itself.
bool CMEGSpctmFilter::filterColumns(double* values, INT64 rows, INT64 cols, const ColumnFilter& column) {
  if (!checkInitFltBuff(rows)) return false;
  for (INT64 f = 0; f < cols; ++f) {
    // The three pointers are set again for each frequency because the column filter takes them by
    // reference and may leave them exchanged. Reading the result from data, not from m_buffer[0],
    // is what makes such an exchange harmless.
    double* data = m_buffer[0].data();
    double* work = m_buffer[1].data();
    double* copy = m_buffer[2].data();
    for (INT64 t = 0; t < rows; ++t) data[t] = values[t * cols + f];
    column(data, work, copy, rows);
    for (INT64 t = 0; t < rows; ++t) values[t * cols + f] = data[t];
  }
  return true;
}

int CMEGSpctmFilter::cleanFltBuff() {
  // Swapping with an empty vector gives the memory back; clear() would keep the capacity.
  for (auto& b : m_buffer) std::vector<double>().swap(b);
  m_bufferLength = 0;
  return 1;
}

int CMEGSpctmFilter::setFilterInfo2MEGdata(CMEGDataqv* dataset) {
  if (!dataset) return 0;
  *dataset->getFilterDcLtSettingqv() = m_setting;
  return 1;
}

CString CMEGSpctmFilter::getCurrentFilterName() const {
  return m_setting.filterAlgorithm == 0 ? "Basic" : m_setting.filterAlgorithm == 1 ? "Butterworth" : "Error";
}

// Without a progress callback nothing is reported and the call still succeeds. In a pass over ten
// trials the fourth one reads "Filtering :10->3...", since the index counts from 0.
int CMEGSpctmFilter::setProgressInfo(const char* text, INT64 total, INT64 index) {
  if (!m_progress) return 1;
  CString s;
  s.Format("%s:%lld->%lld...", text, static_cast<long long>(total), static_cast<long long>(index));
  m_progress(s);
  return 1;
}

double CMEGSpctmFilter::getCntFreq4Filter() const {
  return ((m_setting.highPassOn ? m_setting.highPassHz : 0) + (m_setting.lowPassOn ? m_setting.lowPassHz : 0)) / 2;
}

// The high and low pass take precedence over the band pass, each for its own edge. With the high
// pass off, a band of 1.25 to 100 and a low pass at 40, the range is 1.25 to 40. An edge that no
// stage sets is 0.
int CMEGSpctmFilter::getFilterRange(double& low, double& high) const {
  low = m_setting.highPassOn ? m_setting.highPassHz : m_setting.bandPassOn ? m_setting.bandPassLowHz : 0;
  high = m_setting.lowPassOn ? m_setting.lowPassHz : m_setting.bandPassOn ? m_setting.bandPassHighHz : 0;
  return 1;
}

int CMEGSpctmFilter::setLHPfilter(int highOn, double highHz, int lowOn, double lowHz) {
  if (m_setting.filterAlgorithm != 0 && m_setting.filterAlgorithm != 1) {
    AfxMessageBox("Filter algorithm is wrong!");
    return 0;
  }
  // The cut-offs are stored as given; the Butterworth set-up later clamps them to what the row
  // rate allows.
  m_setting.highPassOn = highOn;
  m_setting.highPassHz = highHz;
  m_setting.lowPassOn = lowOn;
  m_setting.lowPassHz = lowHz;
  return 0;
}

double CMEGSpctmFilter::rowRate(CMEGDataqv* dataset, CMDTrialqv* trial) {
  CSpctmTrialqv* s = firstTrialSpectrum(trial);
  if (!dataset || !s || s->isAccumSpctm()) return 0;
  // A time step that is not positive counts as one sample. A dataset at 600 Hz with a step of 60
  // samples has rows at 600 / 60 = 10 Hz, and the filters must be designed for that rate, not for
  // 600.
  const double step = s->m_timeStep > 0 ? static_cast<double>(s->m_timeStep) : 1.0;
  return dataset->getSampleRate() / step;
}

int CMEGSpctmFilter01DcOffset::setDcTrnSettings() {
  filtersteps::takeOffsetSettings(m_offset, m_setting);
  return 1;
}

int CMEGSpctmFilter01DcOffset::dcOff(CMDTrialqv* trial) {
  if (!trial || trial->getTotalChannel() <= 0) return 0;
  return forEachSpectrumPart(trial, [this](double* p, INT64 rows, INT64 cols) {
    // Both ends of the range are inclusive, so the default base is the whole part. A chosen range
    // is checked against the row count of each part before it is read, and one that fails ends the
    // walk.
    INT64 begin = 0, end = rows - 1;
    if (m_setting.offsetBaseRange == 1) {
      if (!m_offset.checkCorrectDataRnge(rows) || m_offset.rangeStart < 0) return false;
      begin = m_offset.rangeStart;
      end = m_offset.rangeEnd;
    }
    m_offset.dcOffsetTimeFreqx(p, rows, cols, begin, end);
    return true;
  });
}

int CMEGSpctmFilter02MoveAvrage::initFilter4MoveAvrgFilter() { return filtersteps::initMoveAvrg(m_setting, m_movAvrg); }

int CMEGSpctmFilter02MoveAvrage::setComputeCoefMoveAvrg() {
  // The offset remover gets its settings along with each design, so a later dcOff works with the
  // same settings as the filter.
  setDcTrnSettings();
  CFilterDcLtSettingqv& s = m_setting;
  const double rate = s.sampleRateHz;
  const INT64 points = s.totalSamples;
  if (!(rate > 0) || points <= 0) {
    AfxMessageBox("Please setup the filter parameters first!");
    return 0;
  }
  m_movAvrg.setRepetition(s.movAvgRepeat);
  const int order = s.filterOrder;
  CDigitFiltCoefMak00MovAvrg& d = m_movAvrg;
  // The designer is asked only for stages that are on, and its answer becomes the stage's switch.
  // A stage that is off or refused is off in the designer too, so no earlier design stays switched
  // on.
  d.lowPassOn = s.lowPassOn && d.setWndLowPass(rate, points, s.lowPassHz, order);
  d.highPassOn = s.highPassOn && d.setWndHighPass(rate, points, s.highPassHz, order);
  d.bandPassOn = s.bandPassOn && d.setWndBandPass(rate, points, s.bandPassLowHz, s.bandPassHighHz, order);
  d.notchOn = s.notchOn && d.setWndNotch(rate, points, s.notchLowHz, s.notchHighHz, order);
  // Choice 0 is 60 Hz, choice 1 is 50 Hz, and any other choice takes the frequency from the
  // settings.
  const double base = s.powerLineChoice == 0 ? 60.0 : s.powerLineChoice == 1 ? 50.0 : s.powerLineHz;
  d.powerLineOn =
      s.powerNoiseOn && d.setWndPowerLineNoise(rate, points, base, s.powerLineWidthHz, s.powerHarmonics, order);
  takeSwitches(s, d);
  // The sum counts the switches that ended up on. filterTrial reads 0 as nothing to apply and
  // leaves the trial unchanged.
  return d.lowPassOn + d.highPassOn + d.bandPassOn + d.notchOn + d.powerLineOn;
}

int CMEGSpctmFilter02MoveAvrage::restoreFilters4MovingAverage() {
  takeSwitches(m_setting, m_movAvrg);
  return 1;
}

// Applies whatever m_movAvrg holds, so setComputeCoefMoveAvrg must have run for this trial's rate
// and row count.
int CMEGSpctmFilter02MoveAvrage::MEGFilter_MovingAverage(CMDTrialqv* trial) {
  return forEachSpectrumPart(trial, [this](double* p, INT64 rows, INT64 cols) {
    return filterColumns(p, rows, cols, [this](double*& data, double*& work, double*& copy, INT64 n) {
      m_movAvrg.filterStd(data, n, work, copy);
    });
  });
}

// Needs totalSamples in the settings as well as the rate; filterTrial fills it from the trial
// first. Only the slot table is set up here: computeCoefButterworth must follow before anything is
// filtered.
int CMEGSpctmFilter03Butterworth::setCheckButterworthFilterCoeff(double rate) {
  setDcTrnSettings();
  if (!(rate > 0) || m_setting.totalSamples <= 0) {
    AfxMessageBox("Please setup the filter parameters first!");
    return 0;
  }
  m_setting.sampleRateHz = rate;
  if (!m_butterworth.initCtfButterworthFilter4SmplRate(rate)) return 0;
  // Limits scale with the row rate: at 600 Hz fLow is 0.06, fHigh is 300 and wLow is 0.3.
  const double fLow = rate * 0.0001, fHigh = rate / 2, wLow = rate * 0.0005, wHigh = rate / 2;
  // A reference, so clamped values go back into m_setting and the settings recorded after a pass
  // are those the design used.
  CFilterDcLtSettingqv& s = m_setting;
  filter_iirspec* slots = m_butterworth.getFilterCoeffPt();
  // A slot that is off gets the full range fLow to fHigh in place of its own edges. Cut-offs of
  // stages that are off are not clamped, so this keeps unchecked values out of the table.
  auto set = [&](int i, int kind, int order, int on, double low, double high) {
    slots[i].sampleRate = rate;
    slots[i].kind = kind;
    slots[i].order = order;
    slots[i].enabled = on;
    slots[i].freqLow = on ? low : fLow;
    slots[i].freqHigh = on ? high : fHigh;
  };
  if (s.lowPassOn) s.lowPassHz = clampInto(s.lowPassHz, fLow, fHigh);
  set(0, 0, 4, s.lowPassOn, fLow, s.lowPassHz);
  if (s.highPassOn) s.highPassHz = clampInto(s.highPassHz, fLow, fHigh);
  set(1, 1, 4, s.highPassOn, s.highPassHz, fHigh);
  if (s.bandPassOn) {
    s.bandPassLowHz = clampInto(s.bandPassLowHz, fLow, fHigh);
    s.bandPassHighHz = clampInto(s.bandPassHighHz, fLow, fHigh);
  }
  set(2, 2, 4, s.bandPassOn, s.bandPassLowHz, s.bandPassHighHz);
  if (s.notchOn) {
    s.notchLowHz = clampInto(s.notchLowHz, fLow, fHigh);
    s.notchHighHz = clampInto(s.notchHighHz, wLow, wHigh);
  }
  set(3, 3, 4, s.notchOn, s.notchLowHz, s.notchHighHz);
  s.powerLineHz = clampInto(s.powerLineHz, fLow, fHigh);
  s.powerLineWidthHz = clampInto(s.powerLineWidthHz, fLow, fHigh);
  // Only the harmonics that are applied are offered.
  s.powerHarmonics = std::clamp(s.powerHarmonics, 1, kHarmonics);
  const double base = s.powerLineChoice == 0 ? 60.0 : s.powerLineChoice == 1 ? 50.0 : s.powerLineHz;
  // Harmonic k uses slot 3 + k, so these are slots 4 to 63, and every one is written so that none
  // keeps an earlier state. With base 60 and width 5, harmonic 2 is the band 117.5 to 122.5 Hz,
  // clamped to the limits.
  for (int k = 1; k <= 60; ++k) {
    const bool on = s.powerNoiseOn && k <= s.powerHarmonics;
    set(3 + k, 3, 2, on ? 1 : 0, clampInto(k * base - s.powerLineWidthHz / 2, fLow, fHigh),
        clampInto(k * base + s.powerLineWidthHz / 2, fLow, fHigh));
  }
  // Slots 0 to 3 hold the low, high, band and notch stages and 4 to 63 the harmonics; the rest are
  // switched off.
  for (int i = 64; i < CDigitFiltCoefMak01Butterworth::kSlots; ++i) slots[i].enabled = 0;
  return m_butterworth.checkCorrectAllFilterSettings4SmplRate() > 0 ? 1 : 0;
}

// Works from the slot table, so setCheckButterworthFilterCoeff must have succeeded first.
int CMEGSpctmFilter03Butterworth::computeCoefButterworth() {
  setDcTrnSettings();
  return m_butterworth.makeAllButterworthCoeffs(true) > 0 ? 1 : 0;
}

int CMEGSpctmFilter03Butterworth::MEGFilter_Butterworth(CMDTrialqv* trial) {
  return forEachSpectrumPart(trial, [this](double* p, INT64 rows, INT64 cols) {
    return filterColumns(p, rows, cols, [this](double*& data, double*& work, double*& copy, INT64 n) {
      m_butterworth.ctfFilterQv(data, work, copy, n);
    });
  });
}

int CMEGSpctmFilter09FilterSelect::filterOffsetMEGData(CMEGDataqv* dataset, int allTrials) {
  return pass(dataset, allTrials, kFilter | kOffset | kOffsetEnds);
}

int CMEGSpctmFilter09FilterSelect::offsetMEGData(CMEGDataqv* dataset, int allTrials) {
  return pass(dataset, allTrials, kOffset);
}

int CMEGSpctmFilter09FilterSelect::filterMEGData(CMEGDataqv* dataset, int allTrials) {
  return pass(dataset, allTrials, kFilter);
}

// Filters the values as they stand, with no reload and no new summed spectra. The row rate comes
// from m_pMEGData, so updateMEGData or a pass must have set the dataset; without one the filtering
// is refused with a message.
int CMEGSpctmFilter09FilterSelect::filterMEGTrl(CMDTrialqv* trial) {
  if (!trial) return 0;
  if (m_setting.filterAlgorithm != 0 && m_setting.filterAlgorithm != 1) {
    AfxMessageBox("The filtering method has not been implementd!");
    return 0;
  }
  return filterTrial(m_pMEGData, trial);
}

int CMEGSpctmFilter09FilterSelect::offsetMEGTrl(CMDTrialqv* trial) {
  setProgressInfo("DC or linear offseting", 1, 1);
  // kOffsetEnds is not given, so an offset that fails still gives 1.
  return processTrial(trial, kOffset);
}

int CMEGSpctmFilter09FilterSelect::filterOffsetMEGTrl(CMDTrialqv* trial) {
  if (m_setting.filterAlgorithm != 0 && m_setting.filterAlgorithm != 1) {
    AfxMessageBox("The filtering method has not been implementd!");
    return 0;
  }
  setProgressInfo("Filtering and offsetting", 1, 1);
  return processTrial(trial, kFilter | kOffset);
}

int CMEGSpctmFilter09FilterSelect::processTrial(CMDTrialqv* trial, int steps) {
  if (!trial) return 0;
  m_pTrial = trial;
  // The reload comes first so that the steps start from reloaded values; without it, filtering
  // again works on values that are already filtered.
  if (m_setting.loadRawData && !trial->reloadSpctmDataAll()) return 0;
  if ((steps & kFilter) && !filterTrial(m_pMEGData, trial)) return 0;
  // The offset needs both the step and the dcOffsetAfter setting. Its failure counts only with
  // kOffsetEnds, which filterOffsetMEGData passes.
  if ((steps & kOffset) && m_setting.dcOffsetAfter && !dcOff(trial) && (steps & kOffsetEnds)) return 0;
  // Comes last because the channel values have just changed; summed spectra made earlier would not
  // match them.
  if (m_pMEGData) m_pMEGData->computTrialSpctmAllClassDataType(trial, false, false, false, false);
  return 1;
}

int CMEGSpctmFilter09FilterSelect::filterTrial(CMEGDataqv* dataset, CMDTrialqv* trial) {
  // The rows are filtered at their own rate; accumulated spectra have no time axis.
  const double rate = rowRate(dataset, trial);
  if (!(rate > 0)) {
    AfxMessageBox("These spectra have no time axis to filter along!");
    return 0;
  }
  // The designs follow the rows' rate and count; a trial whose moving-average stages all fail
  // to design is left as it is.
  CSpctmTrialqv* s = firstTrialSpectrum(trial);
  // Set before either design, since both refuse to work without a positive count. When the
  // spectrum gives no count, the one in the settings stays.
  if (s && s->m_timePt > 0) m_setting.totalSamples = s->m_timePt;
  if (m_setting.filterAlgorithm == 1)
    return setCheckButterworthFilterCoeff(rate) && computeCoefButterworth() && MEGFilter_Butterworth(trial) ? 1 : 0;
  // The moving-average design reads its rate from the settings; the Butterworth set-up takes it as
  // an argument and stores it itself.
  m_setting.sampleRateHz = rate;
  if (!setComputeCoefMoveAvrg()) return 1;
  return MEGFilter_MovingAverage(trial);
}

int CMEGSpctmFilter09FilterSelect::pass(CMEGDataqv* dataset, int allTrials, int steps) {
  if (!dataset) return 0;
  m_pMEGData = dataset;
  m_allTrials = allTrials;
  // Read before the loop, because opening other trials changes the dataset's current index.
  const int current = dataset->getCurrentTrialIndx();
  const int first = allTrials ? 0 : current;
  // The end is exclusive: with trial 4 current, a single-trial pass runs from 4 to 5 and handles
  // trial 4 alone.
  const int end = allTrials ? dataset->getTotalTrial() : current + 1;
  const bool filter = (steps & kFilter) != 0;
  // Another algorithm filters nothing: a message for every trial and then the settings recorded
  // as applied would report a filtering that did not happen. The pass refuses once.
  if (filter && m_setting.filterAlgorithm != 0 && m_setting.filterAlgorithm != 1) {
    AfxMessageBox("The filtering method has not been implementd!");
    return 0;
  }
  const char* text = !filter ? "DC or linear offseting" : (steps & kOffset) ? "Filtering and offsetting" : "Filtering ";
  int ok = 1;
  for (int i = first; i < end && ok; ++i) {
    CMDTrialqv* trial = dataset->getTrialqv(i);
    // A trial that cannot be had is passed over without failing the pass.
    if (!trial) continue;
    setProgressInfo(text, end, i);
    ok = processTrial(trial, steps);
  }
  // Opening the trials of the pass unloaded the current one: it is current again, and held.
  if (current >= 0 && dataset->getCurrentTrialIndx() != current) dataset->openTrial(current);
  m_pTrial = dataset->getCurrentTrialPt();
  m_pSpctmTrial = firstTrialSpectrum(m_pTrial);
  // Checked only after the current trial is back, so a failed pass also leaves m_pTrial and
  // m_pSpctmTrial up to date. Trials handled before the failure keep their changes.
  if (!ok) return 0;
  // Recorded only when every trial went through, and not for a pass that only offsets.
  if (filter) setFilterInfo2MEGdata(dataset);
  return 1;
}

namespace {

// The dialog of slot, made without a parent on first use (said when it cannot be), given the
// list, the filter and the view, shown and refreshed; 0 without it or without spectra.
template <class Dialog>
int showSettings(Dialog*& slot, CMEGSpctmFilterqv* filter, CArrayMEDataSetqv* list, CWnd* view) {
  Dialog* d = settingsparts::modelessDialog(slot, "Creating filter dialog error!", true);
  if (!d) return 0;
  // The filter and the dialog get their pointers before the refresh, which works from the current
  // dataset and the filter. The dialog is handed these pointers and does not own the filter: the
  // filter owns the dialog.
  filter->m_pDataSetList = list;
  filter->updateMEGData();
  d->m_pDataSetList = list;
  d->m_pFilter = filter;
  d->m_pView = view;
  d->ShowWindow(SW_SHOWNORMAL);
  return d->refresh();
}

}  // namespace

// The dialogs go before the filter they were handed.
CMEGSpctmFilterqv::~CMEGSpctmFilterqv() {
  delete m_pDlgBasic;
  m_pDlgBasic = nullptr;
  delete m_pDlgButterworth;
  m_pDlgButterworth = nullptr;
}

// The dataset, trial and view of work stay this filter's own, as do its buffers and progress
// callback. Copying the dialog pointers would make two filters delete the same dialogs.
CMEGSpctmFilterqv& CMEGSpctmFilterqv::operator=(const CMEGSpctmFilterqv& other) {
  if (this == &other) return *this;
  m_setting = other.m_setting;
  m_allTrials = other.m_allTrials;
  m_offset = other.m_offset;
  m_movAvrg = other.m_movAvrg;
  m_butterworth = other.m_butterworth;
  return *this;
}

int CMEGSpctmFilterqv::filterCommonSettings(CArrayMEDataSetqv* list, CWnd* view) {
  showSettings(m_pDlgBasic, this, list, view);
  return 0;
}

int CMEGSpctmFilterqv::filterButterworthSettings(CArrayMEDataSetqv* list, CWnd* view) {
  return showSettings(m_pDlgButterworth, this, list, view);
}
