// The averaging engine: whole-trial, shift-aligned and windowed sums over trials or marked
// points, their division, the spectra and the storing into a trial or a new virtual trial.
#include "analysis/data_process/DlgAverager.h"

#include "afx/MessageBox.h"
#include "analysis/data_process/WorkerThreads.h"
#include "analysis/data_process/ProcessUi.h"
#include "core/markers/MarkerData.h"
#include "dataset/channel/MDChannelqv.h"
#include "dataset/datasetlist/ArrayMEDataSet.h"
#include "dataset/megdata/MEGDataqv.h"
#include "dataset/spectrum/SpctmChnl.h"
#include "dataset/spectrum/SpctmTrial.h"
#include "dataset/trial/MDTrialqv.h"

#include <algorithm>
#include <atomic>
#include <new>
#include <system_error>
#include <thread>
#include <vector>

namespace {

const char kNothing[] = "There is no trial or marked point to average!";

// The trial at index as a pass takes it: loaded, else opened.
CMDTrialqv* passTrial(CMEGDataqv* data, int index) {
  if (CMDTrialqv* loaded = data->getMDTrial(index)) return loaded;
  return data->getTrialqv(index);
}

}  // namespace

// One average being summed: channels x length doubles, the number of contributions and what the
// spectra need.
struct CDlgAverager::Sums {
  int channels = 0;
  INT64 length = 0;
  std::vector<double> values;
  std::vector<double*> rows;  // the start of each channel's row in values
  INT64 count = 0;
  bool ok = false;

  Sums(int c, INT64 n) : channels(c), length(n) {
    if (c <= 0 || n <= 0) return;
    try {
      values.assign(static_cast<size_t>(c) * static_cast<size_t>(n), 0.0);
      rows.resize(static_cast<size_t>(c));
      for (int r = 0; r < c; ++r) rows[r] = row(r);
      ok = true;
    } catch (const std::bad_alloc&) {
    }
  }
  double* row(int r) { return values.data() + static_cast<size_t>(r) * static_cast<size_t>(length); }
  void divide() {
    if (count <= 1) return;
    const double n = static_cast<double>(count);
    for (double& v : values) v /= n;
  }
  // The sums divided into the average; false, after the message that there is nothing to
  // average, when nothing was summed.
  bool average() {
    if (count == 0) {
      AfxMessageBox(kNothing);
      return false;
    }
    divide();
    return true;
  }
};

int CDlgAverager::updateCurrentData() {
  if (!datasetList) return 0;
  dataset = datasetList->getSessionData(-1);
  return 1;
}

int CDlgAverager::showAvrgProgress(CString label, int total, int index) {
  CString text;
  text.Format("%s:: %d of %d ...", label, index, total);
  procui::setCaption(this, text);
  return 1;
}

namespace {

// Why a candidate trial is not averaged, after its progress was shown; null when it is.
enum class ShortTrials { ask, tell, ignore };

struct TrialFilter {
  CDlgAverager& dlg;
  CMEGDataqv* data;
  INT64 samples;
  ShortTrials shortTrials;

  CMDTrialqv* operator()(int index, const CString& label, int total, int at) {
    CMDTrialqv* trial = passTrial(data, index);
    if (!trial) return nullptr;
    if (shortTrials != ShortTrials::ignore && trial->getTotalSample(-1) < samples) {
      if (shortTrials == ShortTrials::tell) {
        AfxMessageBox("The current does not have enough data points for averaging!");
        return nullptr;
      }
      CString text;
      text.Format("The current trial %d (%s) does not have enough data points for averaging! Continue?", index,
                  trial->getTrialName());
      if (AfxMessageBox(text, MB_YESNO) != IDYES) return nullptr;
    }
    if (dlg.averageRecorded && trial->isVirtualTrial()) {
      dlg.showAvrgProgress(label + "Skip Virtual Trial", total, at);
      return nullptr;
    }
    if (dlg.excludeBadTrials && !trial->isGoodTrial()) {
      dlg.showAvrgProgress(label + "Skip Bad Trial", total, at);
      return nullptr;
    }
    dlg.showAvrgProgress(label, total, at);
    return trial;
  }
};

// Each of the first `channels` channels of the trial that holds samples: add(r, x, n) with
// its n samples x.
template <class Add>
void forChannelSamples(int channels, CMDTrialqv* trial, Add add) {
  const int count = std::min(channels, trial->getTotalChannel());
  for (int r = 0; r < count; ++r) {
    const CMDChannelqv* ch = trial->getChannel(r);
    if (!ch || !ch->getDataWave()) continue;
    const INT64 n = ch->getTotalSample();
    if (n > 0) add(r, ch->getDataWave(), n);
  }
}

// Row r of the sums plus the trial's channel r over its own samples (a shorter channel adds
// nothing past its end); with a shift, sample s takes the channel's sample s + shift clamped.
void addTrial(double* const* rows, int channels, INT64 length, CMDTrialqv* trial, INT64 shift, bool shifted) {
  forChannelSamples(channels, trial, [&](int r, const double* x, INT64 n) {
    double* y = rows[r];
    if (!shifted) {
      const INT64 m = std::min(length, n);
      for (INT64 s = 0; s < m; ++s) y[s] += x[s];
    } else {
      for (INT64 s = 0; s < length; ++s) y[s] += x[std::clamp<INT64>(s + shift, 0, n - 1)];
    }
  });
}

// Trials in memory summed over their whole samples as addTrial sums them, channel by channel
// on several threads: every sample still adds the trials in their order.
class TrialBatch {
 public:
  TrialBatch(double* const* rows, int channels, INT64 length) : m_rows(rows), m_channels(channels), m_length(length) {}
  TrialBatch(const TrialBatch&) = delete;
  TrialBatch& operator=(const TrialBatch&) = delete;
  ~TrialBatch() { flush(); }

  void add(CMDTrialqv* trial) { m_trials.push_back(trial); }

  // Sums the trials held; to be called before anything can put a held trial away.
  void flush() {
    if (m_trials.empty()) return;
    const double work = static_cast<double>(m_trials.size()) * m_channels * static_cast<double>(m_length);
    const int threads = work < 4e6 ? 1
                                   : std::max(1, std::min<int>(static_cast<int>(std::thread::hardware_concurrency()),
                                                               m_channels / 4));
    std::atomic<int> next{0};
    auto run = [&] {
      for (int r; (r = next.fetch_add(1)) < m_channels;) sumChannel(r);
    };
    workers::runShared(static_cast<size_t>(threads), run);
    m_trials.clear();
  }

 private:
  void sumChannel(int r) const {
    double* y = m_rows[r];
    for (CMDTrialqv* trial : m_trials) {
      if (r >= trial->getTotalChannel()) continue;
      const CMDChannelqv* ch = trial->getChannel(r);
      if (!ch || !ch->getDataWave()) continue;
      const double* x = ch->getDataWave();
      const INT64 m = std::min(m_length, ch->getTotalSample());
      for (INT64 s = 0; s < m; ++s) y[s] += x[s];
    }
  }

  double* const* m_rows;
  int m_channels;
  INT64 m_length;
  std::vector<CMDTrialqv*> m_trials;
};

// The window of pre samples before and post samples from a marked sample t of the trial, into
// rows at `at` (the index that takes sample t); positions without a sample get nothing.
void addWindow(double* const* rows, int channels, CMDTrialqv* trial, INT64 t, INT64 pre, INT64 post, INT64 at) {
  forChannelSamples(channels, trial, [&](int r, const double* x, INT64 n) {
    const INT64 mark = std::min(t, n - 1);
    const INT64 first = std::max<INT64>(-pre, -mark), last = std::min<INT64>(post - 1, n - 1 - mark);
    double* y = rows[r] + at;
    for (INT64 k = first; k <= last; ++k) y[k] += x[mark + k];
  });
}

// The channel spectra of source added to those of target; the trial spectra's parameters copied
// when copyParameters. Whether a parameter copy was made.
bool addSpectra(CMDTrialqv* target, CMDTrialqv* source, bool copyParameters) {
  const int count = std::min(target->getTotalChannel(), source->getTotalChannel());
  for (int c = 0; c < count; ++c) {
    CMDChannelqv* from = source->getChannel(c);
    CMDChannelqv* to = target->getChannel(c);
    if (!from || !to) continue;
    for (int kind = 0; kind < 3; ++kind) {
      CSpctmChnlqv* s = from->getSpctmChnl(false, kind);
      if (!s) continue;
      CSpctmChnlqv* d = to->getSpctmChnl(true, kind);
      if (!d) {
        AfxMessageBox("Memory error!");
        break;
      }
      d->addSpctmChnlqv(s, true);
    }
  }
  bool copied = false;
  if (copyParameters) {
    for (int kind = 0; kind < 3; ++kind) {
      CSpctmTrialqv* s = source->getSpctmTrial(false, kind);
      CSpctmTrialqv* d = s ? target->getSpctmTrial(true, kind) : nullptr;
      if (s && d) {
        d->setParameters(s);
        copied = true;
      }
    }
  }
  return copied;
}

void scaleSpectra(CMDTrialqv* trial, INT64 count) {
  if (count <= 1) return;
  const double f = 1.0 / static_cast<double>(count);
  for (int c = 0; c < trial->getTotalChannel(); ++c) {
    CMDChannelqv* ch = trial->getChannel(c);
    if (!ch) continue;
    for (int kind = 0; kind < 3; ++kind)
      if (CSpctmChnlqv* s = ch->getSpctmChnl(false, kind))
        for (int type = 0; type < 3; ++type) s->scaleSpctm(f, type);
  }
}

}  // namespace

// ---- Whole trials ----

int CDlgAverager::avrgAllTrials2Trial(CMDTrialqv* target) {
  if (!dataset || !target) return 0;
  const int C = dataset->getTotalChannel(-1);
  const INT64 S = dataset->getTotalSample();
  const int T = dataset->getTotalTrial();
  Sums sums(C, S);
  if (!sums.ok) return 0;
  TrialFilter pick{*this, dataset, S, ShortTrials::ask};
  TrialBatch batch(sums.rows.data(), C, S);
  bool parameters = false;
  for (int d = 0; d < T; ++d) {
    // Opening a trial that lives in its file may put away the trials held.
    if (!dataset->getMDTrial(d)) batch.flush();
    CMDTrialqv* trial = pick(d, "Averaing all:", T, d);
    if (!trial) continue;
    batch.add(trial);
    // The first trial that holds trial spectra gives their parameters: taking the first trial's
    // only would leave spectra summed from later trials without the axes that describe them.
    if (includeSpectral && trial != target) parameters = addSpectra(target, trial, !parameters) || parameters;
    ++sums.count;
  }
  batch.flush();
  if (!sums.average()) return 0;
  target->setChnlWaveData(C, S, sums.values.data());
  showAvrgProgress("Completed veraging all trials", T, T);
  return 1;
}

int CDlgAverager::avrgAllTrials2VirtTrial() {
  if (!dataset) return 0;
  const int C = dataset->getTotalChannel(-1);
  const INT64 S = dataset->getTotalSample();
  const int T = dataset->getTotalTrial();
  Sums sums(C, S);
  if (!sums.ok || T <= 0) return 0;
  TrialFilter pick{*this, dataset, S, ShortTrials::ask};
  std::vector<int> included;
  TrialBatch batch(sums.rows.data(), C, S);
  for (int d = 0; d < T; ++d) {
    if (!dataset->getMDTrial(d)) batch.flush();
    CMDTrialqv* trial = pick(d, "Average All to Virutal", T, d);
    if (!trial) continue;
    batch.add(trial);
    included.push_back(d);
    ++sums.count;
  }
  batch.flush();
  if (!sums.average()) return 0;
  // Named by the trials averaged: the dataset's trial count would count the averages made before,
  // which are not averaged again (a second average of 15 trials would be named All16Trls).
  CString name;
  name.Format("All%I64dTrls", sums.count);
  CMDTrialqv* basis = passTrial(dataset, 0);
  CMDTrialqv* made = basis ? dataset->virtualTrialInit(basis, 2, name, true) : nullptr;
  if (!made) {
    showAvrgProgress("Averaging all trials to virtual failed!", T, T);
    return 0;
  }
  CTrialTrigMark mark = made->getTrigMark();
  mark.sourceName.Format("All Triggers%I64d", sums.count);
  made->setTrigMark(mark);
  bool parameters = false;
  if (includeSpectral)
    for (int d : included)
      if (CMDTrialqv* trial = passTrial(dataset, d)) parameters = addSpectra(made, trial, !parameters) || parameters;
  const int stored = dataset->virtualTrialUpdate(made, C, S, sums.values.data());
  if (includeSpectral && parameters) {
    scaleSpectra(made, sums.count);
    dataset->computTrialSpctmAllClassDataType(made, false, false, false, false);
  }
  if (!dataset->wkVtTrialReturn(made)) delete made;
  showAvrgProgress(stored ? "Completed averaging all trials to virtual..." : "Averaging all trials to virtual failed!",
                   T, T);
  return stored ? 1 : 0;
}

// ---- Marked points ----

namespace {

// The marked points of a class that are averaged, in stored order: inside the trials and, with
// one point a trial, not in the trial of the point before.
template <class Each>
void forMarkedPoints(CMarkerDataqv* cls, int trials, bool onePerTrial, Each each) {
  int previous = -1;
  bool havePrevious = false;
  const INT64 points = cls->getTotalTrgMrkPts();
  for (INT64 i = 0; i < points; ++i) {
    const MarkTrigClass* p = cls->pointAt(static_cast<INT_PTR>(i));
    if (!p || p->trial < 0 || p->trial >= trials) continue;
    const bool same = havePrevious && p->trial == previous;
    previous = p->trial;
    havePrevious = true;
    if (onePerTrial && same) continue;
    each(*p, i, points);
  }
}

// The trials of the class's marked points that pick takes, summed whole into sums, each shifted
// by its mark's distance from the class's mean begin when `shifted`: label(shift) names a
// point's step, taken(trial, index) follows each trial summed.
template <class SumsOf, class Label, class Taken>
void sumShiftedTrials(CMarkerDataqv* cls, int trials, bool onePerTrial, bool shifted, TrialFilter pick, SumsOf& sums,
                      Label label, Taken taken) {
  INT64 lo = 0, hi = 0, meanBegin = 0;
  cls->getTrgPtsShft2Syn(lo, hi, meanBegin);
  forMarkedPoints(cls, trials, onePerTrial, [&](const MarkTrigClass& p, INT64 i, INT64 total) {
    const INT64 shift = p.ptBegin - meanBegin;
    CMDTrialqv* trial = pick(p.trial, label(shift), static_cast<int>(total), static_cast<int>(i));
    if (!trial) return;
    addTrial(sums.rows.data(), sums.channels, sums.length, trial, shift, shifted);
    taken(trial, p.trial);
    ++sums.count;
  });
}

}  // namespace

int CDlgAverager::avrgMarkClass2Trial(CMarkerDataqv* cls, CMDTrialqv* target) {
  if (!dataset || !cls || !target) return 0;
  const int T = dataset->getTotalTrial();
  if (T <= 1) return 0;
  const int C = dataset->getTotalChannel(-1);
  const INT64 S = dataset->getTotalSample();
  Sums sums(C, S);
  if (!sums.ok) return 0;
  sumShiftedTrials(
      cls, T, oneTriggerOneTrial != 0, fixTriggerShift != 0, TrialFilter{*this, dataset, S, ShortTrials::ask}, sums,
      [&](INT64 shift) {
        CString label = "Average trigger";
        if (fixTriggerShift) label.Format("Averaging trigger (shift:%I64d", shift);
        return label;
      },
      [&](CMDTrialqv* trial, int) {
        if (includeSpectral && trial != target) addSpectra(target, trial, true);
      });
  if (!sums.average()) return 0;
  target->setChnlWaveData(C, S, sums.values.data());
  showAvrgProgress("Completed averaging trigger: " + cls->getName(), T, T);
  return 1;
}

int CDlgAverager::avrgMarkClassPreSynPost2Trial(CMarkerDataqv* cls, INT64 pre, INT64 post, CMDTrialqv* target) {
  if (!dataset || !cls || !target || !procui::checkPrePost(pre, post, "trigger/marker/class")) return 0;
  const int T = dataset->getTotalTrial();
  const int C = dataset->getTotalChannel(-1);
  const INT64 S = dataset->getTotalSample();
  const INT64 L = pre + post;
  Sums sums(C, L);
  if (!sums.ok) return 0;
  forMarkedPoints(cls, T, oneTriggerOneTrial != 0, [&](const MarkTrigClass& p, INT64 i, INT64 total) {
    CMDTrialqv* trial = passTrial(dataset, p.trial);
    if (!trial) return;
    if (trial->getTotalSample(-1) < S) {
      CString text;
      text.Format("The current trial %d (%s) does not have enough data points for averaging! Continue?", p.trial,
                  trial->getTrialName());
      if (AfxMessageBox(text, MB_YESNO) != IDYES) return;
    }
    CString label = "Average trigger";
    if (fixTriggerShift) label.Format("Averaging trigger (trigger ID:%I64d", p.ptBegin);
    if (averageRecorded && trial->isVirtualTrial()) {
      showAvrgProgress(label + "Skip Virtual Trial", static_cast<int>(total), static_cast<int>(i));
      return;
    }
    if (excludeBadTrials && !trial->isGoodTrial()) {
      showAvrgProgress(label + "Skip Bad Trial", static_cast<int>(total), static_cast<int>(i));
      return;
    }
    addWindow(sums.rows.data(), C, trial, p.ptBegin, pre, post, pre);
    ++sums.count;
  });
  if (!sums.average()) return 0;
  target->setChnlWaveData(C, L, sums.values.data());
  showAvrgProgress("Completed pre-syn-post averaging trigger: " + cls->getName(), T, T);
  return 1;
}

int CDlgAverager::avrgMarkClass2VirtTrial(CMarkerDataqv* cls) {
  if (!dataset || !cls) return 0;
  const int T = dataset->getTotalTrial();
  if (T < 2) return 0;
  const int first = cls->getTrgMrkTrial(0);
  if (first < 0 || first >= T) {
    CString text;
    text.Format("Trigger trial: %d ?", first);
    AfxMessageBox(text);
    return 0;
  }
  const int C = dataset->getTotalChannel(-1);
  const INT64 S = dataset->getTotalSample();
  Sums sums(C, S);
  if (!sums.ok) return 0;
  std::vector<int> included;
  sumShiftedTrials(
      cls, T, oneTriggerOneTrial != 0, fixTriggerShift != 0, TrialFilter{*this, dataset, S, ShortTrials::tell}, sums,
      [&](INT64 shift) {
        CString label;
        if (fixTriggerShift)
          label.Format("Averaging %s to virtual(%I64d~shift%I64d):", cls->getName(), sums.count, shift);
        else
          label.Format("Averaging %s to virtual(%I64d", cls->getName(), sums.count);
        return label;
      },
      [&](CMDTrialqv*, int index) { included.push_back(index); });
  return storeClassAverage(cls, T, first, sums, C, S, includeSpectral ? &included : nullptr);
}

int CDlgAverager::avrgMarkClassPreSynPost2VirtTrial(CMarkerDataqv* cls, INT64 pre, INT64 post) {
  if (!dataset || !cls || !usePrePostSync || !procui::checkPrePost(pre, post, "trigger")) return 0;
  const int T = dataset->getTotalTrial();
  if (T <= 1) return 0;
  const INT64 d = dataset->getPreTrigPts();
  const INT64 c = dataset->getTotalSample();
  if (d <= 1 || c - d <= 1) return 0;
  pre = std::min(pre, d);
  post = std::min(post, c - d);
  if (pre + post > c) {
    AfxMessageBox("the sum of pre- and post-trigger data points must be <= the oritial total sample for averaging to "
                  "virtual trials!");
    return 0;
  }
  const int first = cls->getTrgMrkTrial(0);
  if (first < 0 || first >= T) return 0;
  const int C = dataset->getTotalChannel(-1);
  Sums sums(C, c);
  if (!sums.ok) return 0;
  TrialFilter pick{*this, dataset, c, ShortTrials::ignore};
  forMarkedPoints(cls, T, oneTriggerOneTrial != 0, [&](const MarkTrigClass& p, INT64 i, INT64 total) {
    CString label;
    if (fixTriggerShift)
      label.Format("Averaging %s to virtual(%I64d~shift%I64d):", cls->getName(), sums.count, p.ptBegin - d);
    else
      label.Format("Averaging %s to virtual(%I64d", cls->getName(), sums.count);
    CMDTrialqv* trial = pick(p.trial, label, static_cast<int>(total), static_cast<int>(i));
    if (!trial) return;
    addWindow(sums.rows.data(), C, trial, p.ptBegin, pre, post, d);
    ++sums.count;
  });
  includeSpectral = 0;
  return storeClassAverage(cls, T, first, sums, C, c, nullptr);
}

int CDlgAverager::storeClassAverage(CMarkerDataqv* cls, int T, int first, Sums& sums, int C, INT64 S,
                                    const std::vector<int>* spectraFrom) {
  const INT64 points = cls->getTotalTrgMrkPts();
  CString done;
  if (sums.count == 0) {
    AfxMessageBox(kNothing);
    done.Format("Failed in averaging trigger (%s) to virtual (%d %d)", cls->getName(), static_cast<int>(points), 0);
    showAvrgProgress(done, T, T);
    return 0;
  }
  sums.divide();
  CString name;
  name.Format("%sIn%I64d", cls->getName(), static_cast<INT64>(T));
  CMDTrialqv* basis = passTrial(dataset, first);
  CMDTrialqv* made = basis ? dataset->virtualTrialInit(basis, 2, name, true) : nullptr;
  if (!made) {
    AfxMessageBox("Getting average trial error: NULL");
    return 0;
  }
  CTrialTrigMark mark = made->getTrigMark();
  mark.sourceName = cls->m_strSourceName;
  made->setTrigMark(mark);
  bool parameters = false;
  if (spectraFrom)
    for (int d : *spectraFrom)
      if (CMDTrialqv* trial = passTrial(dataset, d)) parameters = addSpectra(made, trial, !parameters) || parameters;
  const int stored = dataset->virtualTrialUpdate(made, C, S, sums.values.data());
  if (spectraFrom && parameters) {
    scaleSpectra(made, sums.count);
    dataset->computTrialSpctmAllClassDataType(made, false, false, false, false);
  }
  if (!dataset->wkVtTrialReturn(made)) delete made;
  if (stored)
    done.Format("Completed averaging trigger(%s) to virtual (%d %d)", cls->getName(), static_cast<int>(points),
                static_cast<int>(sums.count));
  else
    done.Format("Failed in averaging trigger (%s) to virtual (%d %d)", cls->getName(), static_cast<int>(points),
                static_cast<int>(sums.count));
  showAvrgProgress(done, T, T);
  return stored ? 1 : 0;
}
