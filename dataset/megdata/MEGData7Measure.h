// The measurement layer of the dataset chain: statistics of the current trial's samples in the
// selection, for one channel or summarised over channels, as values and as text for the
// measurement results, and moving a channel to another place in the channel order.
#pragma once

#include "afx/String.h"
#include "afx/Types.h"
#include "dataset/megdata/MEGData6Classify.h"

#include <vector>

// Measurements in the selection. Latencies are in ms from the trigger.
class CMEGData7Measure : public CMEGData6Classify {
 public:
  // A summary over the channels of one unit (empty where units are not told apart).
  struct UnitMeasurement {
    CString unit;
    double min = 0.0;
    double mean = 0.0;
    double max = 0.0;
    double fourth = 0.0;
    int channels = 0;
  };

  CMEGData7Measure() = default;
  ~CMEGData7Measure() override;

  // Minimum, mean, maximum, RMS, standard deviation and mean + 2 SD of one channel (-1 the
  // trial's current one) over samples first .. last (either -1: the selection); the number of
  // samples, 0 without a current trial or channel (all outputs 0 then).
  INT64 getMeasurementParam1ChnlSD(int channel, INT64 first, INT64 last, double& min, double& mean,
                                   double& max, double& rms, double& sd, double& meanPlus2Sd);
  // The current channel's statistics over the selection as a text line with its column line.
  CString getMeasurementResults1ChnlSD();
  // Summary over the current trial's channels of a kind (0 MEG measuring, 1 EEG measuring, other
  // every channel), optionally only those shown in all trials. With rangeMode the smallest
  // minimum, mean of the means, largest maximum and largest RMS of the channels; without it the
  // smallest, mean, largest and RMS of the channels' means. The number of channels measured.
  int getMeasurementResults(double& min, double& mean, double& max, double& fourth, bool shownOnly,
                            int rangeMode, unsigned kind);
  // The same over the channels whose name contains `word` (case-sensitive).
  int getMeasurementResultsSN(CString word, double& min, double& mean, double& max, double& fourth,
                              bool shownOnly, int rangeMode, unsigned unused);
  // The summary of getMeasurementResults (a null `word`) or getMeasurementResultsSN over samples
  // first .. last, but apart per unit (values in fT/cm and in fT cannot be combined), in the order
  // the units first come; empty without a current trial or a channel measured.
  std::vector<UnitMeasurement> getMeasurementResultsByUnit(const CString* word, bool shownOnly, int rangeMode,
                                                           unsigned kind, INT64 first, INT64 last);
  // Smallest, mean, largest and RMS of the shown channels' means in the selection, as text.
  CString getMeasurementResultsT();
  // One line for the measurement results window.
  CString getMeasurementResultsX();
  // Smallest and largest value at one sample (-1 the selection's first) over the channels with
  // samples, optionally only good ones and MEG measuring ones; 1, or 0 without a current trial or
  // for a sample outside the current channel.
  int getAllChnlDataRng4SelectPt(INT64 sample, double& min, double& max, bool megOnly, bool goodOnly);
  // Moves (move non-zero) or swaps the channel at `from` to position `to` (limited to the
  // channels), in the current trial or in every trial; the trial's current channel becomes `to`.
  int changeChannelOrderID(int from, int to, int move, int allTrials);

 private:
  // Whether channel `index` is measured: its name contains *word, or without a word it is of the
  // kind; with shownOnly it is also shown in all trials.
  bool measures(const CMDChannelqv& ch, int index, const CString* word, unsigned kind, bool shownOnly);
  // The summary over the trial's measured channels in first .. last, one per unit with byUnit,
  // else one for all.
  std::vector<UnitMeasurement> summarise(const CMDTrialqv& trial, const CString* word, unsigned kind, bool shownOnly,
                                         int rangeMode, bool byUnit, INT64 first, INT64 last);
  // The summary over the current trial's selection in one; the number of channels measured.
  int summariseAll(const CString* word, unsigned kind, bool shownOnly, int rangeMode, double& min, double& mean,
                   double& max, double& fourth);
  // "Empty", "Non", "Open Trial error" or "Error" when the current trial cannot be had (a
  // negative current index becomes 0 first); empty when it is there.
  CString currentTrialProblem();
  double latencyMs(INT64 sample) { return getLatency4ptSecond(sample) * 1000.0; }
};
