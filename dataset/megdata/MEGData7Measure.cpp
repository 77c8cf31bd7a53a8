// The measurement layer of the dataset chain.
#include "dataset/megdata/MEGData7Measure.h"

#include "afx/MessageBox.h"
#include "dataset/channel/MDChannelqv.h"
#include "dataset/channel/WidenRange.h"
#include "dataset/trial/MDTrialqv.h"

#include <algorithm>
#include <cmath>
#include <utility>

// Measures minimum, mean, maximum and a fourth value over the selected samples, for one channel or
// across channels, and reorders channels. The summary methods all end in summarise, which filters
// channels through measures and gathers them into one entry or one per unit. The text reports call
// currentTrialProblem first, since it also chooses and opens the trial they then read. The
// selection and the channel flags are shared by the whole dataset, so reordering channels has to
// move the flags too.
CMEGData7Measure::~CMEGData7Measure() = default;

INT64 CMEGData7Measure::getMeasurementParam1ChnlSD(int channel, INT64 first, INT64 last, double& min,
                                                   double& mean, double& max, double& rms, double& sd,
                                                   double& meanPlus2Sd) {
  // The outputs are cleared first so that every early return leaves zeros rather than the caller's
  // old values.
  min = mean = max = rms = sd = meanPlus2Sd = 0;
  CMDTrialqv* trial = getTrialqv(-1);
  if (!trial) return 0;
  if (channel == -1) {
    channel = trial->getCurntChnlIndx();
    if (channel < 0) {
      AfxMessageBox("Please select a channel for measurement!?");
      return 0;
    }
  }
  const CMDChannelqv* ch = trial->getChannel(channel);
  if (!ch) return 0;
  // If either bound is -1, both are replaced by the selection; a single given bound is not kept.
  if (first == -1 || last == -1) getSelect(first, last);
  const INT64 count = ch->getSelectMinMeaMaxSdV(first, last, &min, &mean, &max, &rms, &sd, &meanPlus2Sd);
  // The message is only a notice: the values computed from 3 or fewer samples are still returned
  // with their count.
  if (count <= 3) AfxMessageBox("More than 3 samples are typically requred for calcualte Standard deviation!?");
  return count;
}

// Returns an empty text when the current trial is ready, else the text the report shows in its
// place. It is more than a test: a negative current index becomes 0 and the trial is opened, so
// callers may use getCurrentTrialPt without a null check afterwards.
CString CMEGData7Measure::currentTrialProblem() {
  if (!m_trials.slots.exist()) return CString("Empty");
  if (m_trials.slots.count() <= 0) return CString("Non");
  if (m_trials.current < 0) m_trials.current = 0;
  if (!openTrial(m_trials.current)) return CString("Open Trial error");
  if (!getCurrentTrialPt()) return CString("Error");
  return CString();
}

CString CMEGData7Measure::getMeasurementResults1ChnlSD() {
  const CString problem = currentTrialProblem();
  if (!problem.IsEmpty()) return problem;
  const int channel = getCurrentTrialPt()->getCurntChnlIndx();
  if (channel < 0) return CString("No Channel");
  INT64 first = 0, last = 0;
  getSelect(first, last);
  double min = 0, mean = 0, max = 0, rms = 0, sd = 0, meanPlus2Sd = 0;
  // The channel is already known to be 0 or more, so the request to select a channel cannot appear
  // from here. The returned count is not used; for a very short selection the notice is shown and
  // the text is still built.
  getMeasurementParam1ChnlSD(channel, first, last, min, mean, max, rms, sd, meanPlus2Sd);
  CString text;
  text.Format(" %s %d %d %I64d %I64d %f %f", m_files.sessionName, int(m_trials.current), channel, first, last,
              latencyMs(first), latencyMs(last));
  text.AppendFormat(" %f %f %f %f %f %f ", min, mean, max, rms, sd, meanPlus2Sd);
  text += "name trial, Channel,SelectB, SelectE, LatencyB(ms), LatencyB(ms), Minimum, Mean, Max, RMS, SD, "
          "Mean+2SD \n";
  return text;
}

bool CMEGData7Measure::measures(const CMDChannelqv& ch, int index, const CString* word, unsigned kind,
                                bool shownOnly) {
  // A word replaces the test by kind entirely: the sensor type name must contain it. Without a
  // word, 0 keeps MEG and 1 keeps EEG measuring channels, and any other kind lets every channel
  // through.
  if (word) {
    if (ch.getSensorTypeName().Find(*word) < 0) return false;
  } else {
    if (kind == 0 && !ch.isMEGMeasureChannel()) return false;
    if (kind == 1 && !ch.isEEGMeasureChannel()) return false;
  }
  return !shownOnly || isShowChnl4Alltrials(index);
}

std::vector<CMEGData7Measure::UnitMeasurement> CMEGData7Measure::summarise(const CMDTrialqv& trial,
                                                                          const CString* word, unsigned kind,
                                                                          bool shownOnly, int rangeMode, bool byUnit,
                                                                          INT64 first, INT64 last) {
  std::vector<UnitMeasurement> out;
  struct Sums {
    double total = 0, squares = 0;
  };
  // Runs in parallel with out: entry k of both belongs to the same unit, so they must always grow
  // together.
  std::vector<Sums> sums;
  for (int i = 0; i < trial.getTotalChannel(); ++i) {
    const CMDChannelqv* ch = trial.getChannel(i);
    if (!ch || !measures(*ch, i, word, kind, shownOnly)) continue;
    // Without byUnit every channel gets the same empty unit and so falls into a single entry. With
    // it, entries appear in the order in which their units are first met.
    const CString unit = byUnit ? ch->getUnitShortName() : CString();
    auto it = std::find_if(out.begin(), out.end(), [&](const UnitMeasurement& s) { return s.unit == unit; });
    if (it == out.end()) {
      it = out.insert(out.end(), UnitMeasurement{unit});
      sums.emplace_back();
    }
    // This reference holds only for the current pass, as a later insert may move the entries.
    UnitMeasurement& s = *it;
    Sums& sum = sums[static_cast<size_t>(it - out.begin())];
    double lo = 0, average = 0, hi = 0, fourthValue = 0;
    if (rangeMode) {
      double meanSquare = 0;
      ch->getSelectMinMeaMaxV(first, last, &lo, &average, &hi, &meanSquare);
      // In range mode the fourth value is the root of the channel's mean square, and the entry
      // keeps the largest one among its channels.
      fourthValue = std::sqrt(meanSquare);
    } else {
      // Otherwise a channel contributes a single value, which serves as its minimum, mean and
      // maximum alike.
      lo = average = hi = ch->getCurrentV(first, last);
    }
    // A count of 0 marks the first channel of an entry, which starts the range instead of widening
    // it from zero. The count must therefore be raised only after this line and the next.
    widenRange(s.channels == 0, s.min, s.max, lo, hi);
    s.fourth = s.channels == 0 ? fourthValue : std::max(s.fourth, fourthValue);
    sum.total += average;
    sum.squares += average * average;
    ++s.channels;
  }
  for (size_t k = 0; k < out.size(); ++k) {
    // An entry is made only when a channel is added to it, so the divisor is at least 1. Each
    // channel weighs the same. Single values 3 and 4 give a mean of 3.5 and, as fourth value, the
    // root of 25 / 2, about 3.54.
    out[k].mean = sums[k].total / out[k].channels;
    if (!rangeMode) out[k].fourth = std::sqrt(sums[k].squares / out[k].channels);
  }
  return out;
}

int CMEGData7Measure::summariseAll(const CString* word, unsigned kind, bool shownOnly, int rangeMode, double& min,
                                   double& mean, double& max, double& fourth) {
  min = mean = max = fourth = 0;
  const CMDTrialqv* trial = getTrialqv(-1);
  if (!trial) return 0;
  INT64 first = 0, last = 0;
  getSelect(first, last);
  // With byUnit false there is at most one entry, so the front one holds the result for all
  // channels, whatever their units.
  const std::vector<UnitMeasurement> all = summarise(*trial, word, kind, shownOnly, rangeMode, false, first, last);
  // Without a channel measured the outputs stay 0.
  if (all.empty()) return 0;
  min = all.front().min;
  mean = all.front().mean;
  max = all.front().max;
  fourth = all.front().fourth;
  return all.front().channels;
}

int CMEGData7Measure::getMeasurementResults(double& min, double& mean, double& max, double& fourth,
                                            bool shownOnly, int rangeMode, unsigned kind) {
  return summariseAll(nullptr, kind, shownOnly, rangeMode, min, mean, max, fourth);
}

int CMEGData7Measure::getMeasurementResultsSN(CString word, double& min, double& mean, double& max,
                                              double& fourth, bool shownOnly, int rangeMode, unsigned) {
  // The kind passed is 0 but has no effect, because measures ignores it when a word is given. The
  // last parameter is not used.
  return summariseAll(&word, 0, shownOnly, rangeMode, min, mean, max, fourth);
}

std::vector<CMEGData7Measure::UnitMeasurement> CMEGData7Measure::getMeasurementResultsByUnit(
    const CString* word, bool shownOnly, int rangeMode, unsigned kind, INT64 first, INT64 last) {
  const CMDTrialqv* trial = getTrialqv(-1);
  if (!trial) return {};
  // The bounds go on as given; unlike summariseAll, this method does not fall back on the
  // selection.
  return summarise(*trial, word, kind, shownOnly, rangeMode, true, first, last);
}

CString CMEGData7Measure::getMeasurementResultsT() {
  if (!getTrialqv(-1)) return CString("Unknown Trial");
  double min = 0, mean = 0, max = 0, rms = 0;
  // Kind 2 is neither MEG nor EEG, so all shown channels count. As range mode is 0, the fourth
  // value is the root mean square across the channels.
  getMeasurementResults(min, mean, max, rms, true, 0, 2);
  CString text;
  text.Format("%f      %f      %f    %f ", min, mean, max, rms);
  return text;
}

CString CMEGData7Measure::getMeasurementResultsX() {
  const CString problem = currentTrialProblem();
  if (!problem.IsEmpty()) return problem;
  INT64 first = 0, last = 0;
  getSelect(first, last);
  CString text;
  text.Format(" %s      %d      %I64d      %f      ", m_files.sessionName, int(m_trials.current), first, latencyMs(first));
  text += getMeasurementResultsT();
  text += "\n";
  return text;
}

int CMEGData7Measure::getAllChnlDataRng4SelectPt(INT64 sample, double& min, double& max, bool megOnly,
                                                 bool goodOnly) {
  min = max = 0;
  CMDTrialqv* trial = getTrialqv(-1);
  if (!trial) return 0;
  if (sample == -1) {
    INT64 last = 0;
    // Only the start of the selection is used; its end is read because getSelect returns both.
    getSelect(sample, last);
  }
  const CMDChannelqv* current = trial->getChannel(-1);
  if (!current || sample < 0 || sample >= current->getTotalSample()) return 0;
  bool first = true;
  for (int i = 0; i < trial->getTotalChannel(); ++i) {
    const CMDChannelqv* ch = trial->getChannel(i);
    // A channel shorter than the current one has no value at the sample.
    if (!ch || !ch->getDataWave() || ch->getTotalSample() <= sample) continue;
    if (goodOnly && !isGoodChnl4Alltrials(i)) continue;
    if (megOnly && !ch->isMEGMeasureChannel()) continue;
    const double v = ch->getDataWave()[sample];
    // The first value sets both bounds. Starting from the zeros above would give values 5 and 7 a
    // minimum of 0. If no channel passes the filters the outputs stay 0 and the result is still 1.
    if (first) {
      min = max = v;
      first = false;
    } else {
      min = std::min(min, v);
      max = std::max(max, v);
    }
  }
  return 1;
}

int CMEGData7Measure::changeChannelOrderID(int from, int to, int move, int allTrials) {
  bool flagsMoved = false;
  // 1 changed, 0 refused, 2 nothing to change.
  auto reorder = [&](CMDTrialqv* trial) {
    const int count = trial->getTotalChannel();
    if (from < 0 || from >= count) return 0;
    // The target is pulled into range while a bad source is refused. The test on the source also
    // ensures at least one channel here, so the clamp limits are in order.
    const int target = std::clamp(to, 0, count - 1);
    if (from == target) return 2;
    CMDChannelqv** channels = trial->getAllChannelPt();
    // With channels A B C D, source 0 and target 2, a swap gives C B A D and a move gives B C A D.
    // Moving from 2 to 0 gives C A B D. Only the pointers in the trial's array change places.
    if (!move) {
      std::swap(channels[from], channels[target]);
    } else if (from < target) {
      std::rotate(channels + from, channels + from + 1, channels + target + 1);
    } else {
      std::rotate(channels + target, channels + from, channels + from + 1);
    }
    trial->setCurrentChannel(target);
    // The good, shown and selected flags of all trials go with the channels they belong to.
    if (!flagsMoved) m_channelFlags.reorder(from, target, move != 0);
    // The flags are kept once for all trials, so they are reordered with the first trial changed;
    // a second time would shift them again.
    flagsMoved = true;
    return 1;
  };
  if (!allTrials) {
    CMDTrialqv* trial = getTrialqv(-1);
    // Both 1 and 2 count as success, so a channel already in place returns 1.
    return trial && reorder(trial) != 0 ? 1 : 0;
  }
  int result = 1;
  for (int i = 0; m_trials.slots.exist() && i < m_trials.slots.count(); ++i) {
    CMDTrialqv* trial = trialForPass(i);
    // A trial without channels would be refused by reorder and turn the result to 0, so it is
    // skipped instead.
    if (!trial || trial->getTotalChannel() <= 0) continue;
    const int done = reorder(trial);
    if (done == 2) break;
    // A refusal is remembered, but the remaining trials are still reordered; 0 does not mean that
    // nothing changed.
    if (done == 0) result = 0;
  }
  return result;
}
