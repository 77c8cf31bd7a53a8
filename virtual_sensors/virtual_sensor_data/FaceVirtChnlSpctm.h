// The virtual-channel spectrum set a trial holds: its spectra with a current one, the
// time-frequency selection shared by all of them, three summaries, measurements and ranges, the
// display queries, the archive "VIRTSPCTMCHNLQV" and the manager window.
#pragma once

#include "afx/String.h"
#include "afx/Types.h"
#include "virtual_sensors/virtual_sensor_data/SumVirtSpctm.h"
#include "virtual_sensors/virtual_sensor_data/VirtChnlSpctm.h"

#include <memory>
#include <vector>

class CArchive;
class CDlgVirtSpctmManager;
class CWnd;

class CFaceVirtChnlSpctm {
 public:
  CFaceVirtChnlSpctm();
  CFaceVirtChnlSpctm(const CFaceVirtChnlSpctm&) = delete;
  CFaceVirtChnlSpctm& operator=(const CFaceVirtChnlSpctm&) = delete;
  ~CFaceVirtChnlSpctm();

  // Deletes every spectrum; no current spectrum afterwards; the summaries stay. 1.
  int cleanVirtSpctm();
  // The set takes `spectrum` and appends it; returns its index, -1 when the pointer was null and
  // nothing was added.
  INT64 addVirtChnlSpctm(std::unique_ptr<CVirtChnlSpctmqv> spectrum);
  // Deletes the spectrum at index (no clamping) and clamps the current index into the rest
  // (-1 when the set becomes empty); 0 when there is no spectrum there.
  int deleteVirtChnlSpctm(INT64 index);
  INT64 getTotalVirtChnlSpctm() const { return static_cast<INT64>(m_spectra.size()); }
  INT64 getCurrentIndex() const { return m_current; }
  // Index -1 is the current spectrum, others are clamped into the set; null on an empty set
  // (an entry itself may be null).
  CVirtChnlSpctmqv* getVirtChnlSpctm(INT64 index) const;
  // -1 keeps the current index; the index is then clamped (an empty set gives -1). The new
  // index.
  int setCurrent(int index);
  // The selection's first and last time point and band; 0 on an empty set (all outputs 0),
  // else the number of selected time points.
  int getSelect(INT64& t0, INT64& t1, INT64& f0, INT64& f1) const;
  // Each -1 keeps the stored bound; bounds are clamped into the current spectrum's size.
  // 0 on an empty set or without a current spectrum.
  int setSelect(INT64 t0, INT64 t1, INT64 f0, INT64 f1);
  // The largest / smallest time-point and band counts over the existing spectra; 0 without one.
  INT64 getMaxSample() const;
  INT64 getMaxFreqBand() const;
  INT64 getMinSample() const;
  INT64 getMinFreqBands() const;
  // The longest display name of the spectra (the first of equally long ones); "Non" without one.
  CString getLongestChannelName() const;
  // The summary of a kind (0 real, 1 imaginary, 2 derived); null for other kinds.
  CSumVirtSpctm* getSumChnlSpctmData(int kind);
  // Sum and number of values in a block of one spectrum (source 0; channel -1 is the current one)
  // or of the mean, minimum or maximum table of a summary (sources 1, 2, 3). -1 bounds stand for
  // the selection's.
  int getSelectSpctmValueX(int source, int channel, INT64 t0, INT64 t1, INT64 f0, INT64 f1, double& sum,
                           INT64& count, int kind);

  CString name = CString("Virtual Channels");
  int settings[3] = {0, 0, 0};

 protected:
  INT64 clampedIndex(INT64 index) const;
  CSumVirtSpctmqv* summaryOf(int kind);

  std::vector<std::unique_ptr<CVirtChnlSpctmqv>> m_spectra;
  INT64 m_current = -1;
  INT64 m_selectT0 = 0;
  INT64 m_selectT1 = 0;
  INT64 m_selectF0 = 0;
  INT64 m_selectF1 = 0;
  double m_lowFrequency = 0;
  double m_highFrequency = 0;
  int m_frequencyRangeCached = 0;
  CSumVirtSpctmqv m_realSummary;
  CSumVirtSpctmqv m_imaginarySummary;
  CSumVirtSpctmqv m_derivedSummary;
};

class CFaceVirtChnlSpctm2Process : public CFaceVirtChnlSpctm {
 public:
  // Minimum, mean, maximum and RMS of the selected block over the spectra (only the shown ones
  // when asked); each spectrum is read within its own size and the selection stays as it is.
  // 0 (all outputs 0) when no value was read.
  int getMeasurementResults(double& min, double& mean, double& max, double& rms, int kind, bool onlyShown);
  // The current spectrum's frequency range, or (overAll) the range over all spectra, cached.
  int getFreqRangeHz(double& low, double& high, int overAll);
  // Fills the block in the current spectrum or (all) in every spectrum; -1 bounds stand for the
  // selection's. 1.
  int cusSptctmSelect(int t0, int t1, int f0, int f1, double fill, bool all, int kind);
  // The range over all spectra: the summary's global values, or (recompute) recomputed from the
  // spectra with a table of the kind, whose own cached ranges are updated; the mean is the mean
  // of their means. The number of spectra that entered; 0 when none did.
  INT64 getSpctmRangeAllChann(double* min, double* max, double* mean, int recompute, int kind);
  // The frequency in Hz of a band of the current spectrum (clamped to its bands and its last
  // frequency); -1.0 without one.
  double getSpctmFreq4FreqIndex(INT64 band) const;
  // The trial sample of time point t of the current spectrum; -1 on an empty set or without a
  // current spectrum.
  INT64 getSpctmTimePt(INT64 t) const;
  // Element-wise minimum, mean and maximum over the spectra that enter (included / shown ones
  // when asked); each cell over the spectra that cover it. Null on an empty set or when no
  // spectrum has a size.
  CSumVirtSpctm* cmpVirtSpctmSum(bool onlyIncluded, bool onlyShown, int kind);
};

class CFaceVirtChnlSpctm3Draw : public CFaceVirtChnlSpctm2Process {
 public:
  // Makes the first spectrum holding a table of the kind current unless the current one holds
  // one; 0 when none does.
  int findSpctmChnl4Show(int kind);
  // The table of a kind of spectrum index (-1 current, not clamped); null when missing or, with
  // onlyShown, not shown.
  SpctmTable getChnlSpctmData(INT64 index, bool onlyShown, int kind) const;
  // The frequencies of the selected bands: 2 for a band range, 1 for one band (then f1 is the
  // next band's).
  int getSpctmSelectFreqHz(double& f0, double& f1) const;
  // Value range for the colour scale: source 0 one spectrum (channel -1 current), 1 / 2 / 3 the
  // mean / minimum / maximum table of the summary of the kind.
  int getSpctmRange4OneChnlShow(int source, INT64 channel, double* min, double* max, double* mean, bool recompute,
                                int kind);
  // The same over absolute values; sources 4, 5, 6 are the summary's further tables.
  int getSpctmRange4OneChnlShowAbs(int source, INT64 channel, double* min, double* max, double* mean, bool recompute,
                                   int kind);

 private:
  int rangeForShow(int source, INT64 channel, double* min, double* max, double* mean, bool recompute, int kind,
                   bool absolute);
};

// The time axis that a trial's spectrum describes, for the spectra computed from it.
struct VirtSpctmTimeAxis {
  INT64 timePoints = 0;
  INT64 frequencyBands = 0;
  INT64 firstSample = 0;
  INT64 lastSample = 0;
  INT64 kernelBorder = 0;
  INT64 timeStep = 0;
};

// The time axes of a trial's spectra of kinds 0 active, 1 control and 2 results, in that order
// (the trial layer's getSpctmTrial and its description fields).
template <class Trial>
std::vector<VirtSpctmTimeAxis> virtSpctmTimeAxesOf(Trial& trial) {
  std::vector<VirtSpctmTimeAxis> axes;
  for (int kind = 0; kind < 3; ++kind) {
    if (const auto* s = trial.getSpctmTrial(false, kind))
      axes.push_back({s->m_timePt, s->m_freqPt, s->m_winBegin, s->m_winEnd, s->m_beginOffset, s->m_timeStep});
  }
  return axes;
}

class CFaceVirtChnlSpctm9File : public CFaceVirtChnlSpctm3Draw {
 public:
  static constexpr int kVersion = 20120228;

  // Stores or loads the record "VIRTSPCTMCHNLQV". The record holds no time axis: on load every
  // spectrum takes that of the first trial axis with its time-point and band counts, and a store
  // whose spectra would not get their own axis back that way tells the user so.
  int serializeSpctmC(CArchive& ar);
  int serializeSpctmC(CArchive& ar, const std::vector<VirtSpctmTimeAxis>& trialAxes);
  int serialize20120228(CArchive& ar);
  int _01serializFaceVirtSpctmData(CArchive& ar);
  int _02serializFaceVirtSpctmBasic(CArchive& ar);
  int _03serializeFaceSpctmOthers(CArchive& ar);

  // Gives every spectrum the time axis of the first of `axes` with its time-point and band
  // counts; the number of spectra that found one.
  INT64 rebuildTimeAxes(const std::vector<VirtSpctmTimeAxis>& axes);
  // 1 when rebuilding from `axes` would give every spectrum the time axis it has now.
  int timeAxesRebuildable(const std::vector<VirtSpctmTimeAxis>& axes) const;
};

class CFaceVirtChnlSpctmqv : public CFaceVirtChnlSpctm9File {
 public:
  CFaceVirtChnlSpctmqv();
  ~CFaceVirtChnlSpctmqv();

  // Shows the modeless "Virtual Spectrum Manager" on this set (made on the first call) and
  // refills its list. 1, or 0 when the window cannot be made.
  int showDlgVirtSpctmManager(CWnd* parent);
  CDlgVirtSpctmManager* manager() const { return m_manager.get(); }

 private:
  std::unique_ptr<CDlgVirtSpctmManager> m_manager;
};
