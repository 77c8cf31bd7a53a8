// The processing layer of the dataset chain: channel flags for all trials, re-sampling, segments.
#pragma once

#include "afx/Collections.h"
#include "afx/String.h"
#include "afx/Types.h"
#include "dataset/megdata/MEGData1Localization.h"

class CEEGelectrodeqv;
class CMarkerDataqv;
class CMDChannelqv;
class CMDTrialqv;

// Channel flags for all trials, re-sampling, segment cut and removal, filter settings and the
// EEG electrode setups handed to the trials. A channel keeps its raw data beside its working
// data: re-sampling rebuilds the working data from the raw data, the segment operations change
// only the working data.
class CMEGData2Process : public CMEGData1Localization02Eeg {
 public:
  CMEGData2Process() = default;
  ~CMEGData2Process() override;

  // ---- Per-channel flags valid for every trial ----

  // Makes the four per-channel arrays fit the trial's channel count; arrays made anew start
  // with every channel good, shown and not selected. 0 for a null trial, a trial without
  // channels or a failed allocation (the arrays are then left as they were).
  int checkInitChnlParam(CMDTrialqv* trial);
  bool isGoodChnl4Alltrials(int channel) const;
  bool isShowChnl4Alltrials(int channel) const;
  bool isSelectChnl4Alltrials(int channel) const;
  // 0 for a channel outside the arrays.
  int setGoodChnl4Alltrials(int channel, int value);
  int setShowChnl4Alltrials(int channel, int value);
  // With allTrials every channel takes the value (0 without arrays).
  int setSelectChnl4Alltrials(int channel, int value, bool allTrials);
  int setMEGSensorShow(bool show, int channel, int, bool);
  // Sets the good flag of the first channel of the trial (-1 the current one) whose sensor type
  // name contains `name`; 1 when one was found.
  int setChannelGood4Name(CString name, bool good, int trial, bool);

  // ---- Filter settings ----

  CFilterDcLtSettingqv* getFilterDcLtSettingqv() { return &m_filters.setting; }
  // Copies the setting in and counts the installation; a null pointer changes nothing. 1.
  int setFilterDcLtSettingqv(const CFilterDcLtSettingqv* setting);
  // The pass band of the installed setting; 0 to half the sample rate without one. 1.
  int getFilterRange(double& low, double& high);

  // ---- Re-sampling ----

  // Rebuilds the working data of every trial (or the current one) from the raw data, taking
  // every factor-th raw sample or the mean of each block of `factor`; then records the new
  // timing. 1, or 0 with a message.
  int reSampleData(bool average, INT64 factor, bool allTrials);
  // Derives the trigger marks and the record information's timing from the source timing for
  // the factor (a factor below 1 changes nothing); 1, or 0 when the marks cannot be restored.
  int setResampleParameter(bool average, INT64 factor);
  // Rebuilds one trial's working data from its raw data as the dataset's re-sampling says,
  // before offsets are removed and filters run. 1, or 0.
  int reSampleTrl4DcOffFilt(CMDTrialqv* trial);
  // reSampleTrl4DcOffFilt and then segmentRemov4DcOffFilt on the trial, or without one on the
  // trial at `index` (-1 the current one); 1 only when both succeed.
  int prepareRawData4DcOffFiltDatset(CMDTrialqv* trial, int index);

  // ---- Segments ----

  // Adds the range (-1: the selection's points) to the segment selection; 1 when it was added.
  int addSegment4Cut(INT64 first, INT64 last);
  // Cuts the selected segments out of the working data of every trial (or the current one) and
  // moves the trigger marks and the pre-trigger point with them. The selection is used up: its
  // ranges are cleared, so that a second run cuts nothing more. 1, or 0.
  int segmentCut(int allTrials);
  // Blanks the selected segments: mode 1 holds the last value before a segment, 0 puts zeros,
  // -1 takes the stored mode. 1, or 0 without a segment selection.
  int segmentRemove(int allTrials, int mode);
  // The stored removal once more on one trial, while the segments-removed flag is set.
  int segmentRemov4DcOffFilt(CMDTrialqv* trial);
  // Grows the shorter of the two ranges to the other's span, within the current trial.
  int matchAtiveControl(INT64& activeFirst, INT64& activeLast, INT64& controlFirst, INT64& controlLast);
  // Grows or shrinks the range to `size` samples, within the current trial.
  int matchSelect2Size(INT64& first, INT64& last, INT64 size);

  // ---- EEG electrodes (one trial, -1 the current one, or every trial) ----

  int setEEG_electrodes(CEEGelectrodeqv* electrodes, int trial, bool allTrials);
  int setEEG_electrodesPositionMeg(CPtrArray* positions, int trial, bool allTrials);
  int setEEG_electrodesPositionPohemus(int id, double x, double y, double z, int trial, bool allTrials);

  // Working length of data re-sampled by `factor` from `source` samples: one value for every
  // block of `factor` raw samples, the last block possibly short.
  static INT64 resampledLength(INT64 source, INT64 factor);
  // `length` values from the raw data: value j from the raw block starting at j * factor, the
  // block's mean with `average` (indexes past the raw data read its last sample), else its first
  // sample. A block start past the raw data reads the last raw sample.
  static void resampleInto(double* out, INT64 length, const double* raw, INT64 rawLength, INT64 factor,
                           bool average);

 protected:
  // The trial at index (-1 the current one) for a pass over trials: a loaded trial as it is,
  // otherwise opened (which writes the loaded trials back first). Null when it cannot be had.
  CMDTrialqv* trialForPass(int index);
  // The first class of the segment selection, null when there is none.
  CMarkerDataqv* segmentSelection();

 private:
  // Calls `work` on every trial (or the current one); stops with 0 at the first trial that
  // cannot be had or whose work fails.
  template <class Work>
  int forTrials(bool allTrials, Work work);
  // Replaces the working data of every channel with raw data by `length` values re-sampled
  // from them; all arrays are made before any channel changes. 1, or 0 ("Not enough memory!").
  int resampleTrialChannels(CMDTrialqv* trial, INT64 factor, bool average, INT64 length);
  // The factor by which the current timing differs from the source timing (1 when unknown).
  INT64 currentFactor() const;
  // Fills an unrecorded source timing with the current timing (data never re-sampled).
  void ensureSourceTiming();
  // Makes the kept source marks of the class cover all its marks (marks added since the last
  // re-sampling are taken back to source positions with the current factor). 1 or 0.
  int keepSourceMarks(CMarkerDataqv* cls);
  // Brings the record information back in line with a trial whose rebuilt working data are
  // longer than the cut data it describes. 1, or what setResampleParameter gives.
  int timingAfterRebuild(const CMDTrialqv* trial);
  // The blanking of the selected segments on the working data of one trial.
  static void blankSegments(CMDTrialqv* trial, const CMarkerDataqv* selection, int mode);
};
