// CMEGMakerVirtChnlSpctm ... CMEGMakerVirtChnlSpctmqv: the maker of virtual sensor spectra from
// the time-frequency spectra of an MEG trial's channels.
//
// For each virtual sensor the maker picks a beam of the sensors with the strongest lead fields,
// and for each frequency of the window builds a unit-gain beamformer (DICS) over that beam from
// the real part of the trial's cross-spectral density in the window:
//   W_f = pinv(G^T Ci G) G^T Ci,  Ci = inverse of (Re C_f + 0.05 tr(Re C_f)/B I),
// with the rank-reduced pseudo-inverse of the 3 x 3 denominator (the radial direction is silent
// in a sphere). The virtual spectrum is the linear complex estimate along one orientation d,
//   y(t, f) = (W_f^T d)^T (z_re(t, f) + i z_im(t, f)),
// d the virtual sensor's own direction or, when it has none, the orientation of largest source
// power at f. Its real and imaginary tables hold Re y and Im y; no magnitude table is made.
//
// A run (startVirtSpctmCmp) is meant for a worker thread. It marks the dataset as processed for
// its duration, reads the stop flag between virtual sensors and between trials, posts copies of
// its progress texts to the info dialog and adds the new spectra to a trial's set on the
// dialog's thread (see the messages below), so windows showing the set never see it change.
#pragma once

#include "afx/String.h"
#include "afx/Types.h"

#include <atomic>
#include <cstdint>
#include <new>
#include <vector>

class CArrayMEDataSetqv;
class CDialog;
class CDlgSpctmVirtChnlSrc;
class CFaceVirtChnlSpctmqv;
class CMarkerDataqv;
class CMDataForwardqv;
class CMDTrialqv;
class CMEGDataqv;
class CSpctmTrialqv;
class CVirtChnlSpctmqv;
class CVirtSnsPOXlistqv;
class C3DSelectqv;

// Messages of a run to its info dialog.
// Progress: lParam is a new CString (the caption), which the receiver takes over and deletes
// (settingsparts::showPostedCaption does that).
constexpr unsigned int kVirtSpctmProgressMessage = 0x8000 + 9;
// The end of a run, sent by the dialog's worker entry.
constexpr unsigned int kVirtSpctmDoneMessage = 0x8000 + 10;
// Sent (not posted) from the worker: lParam is a std::function<void()>* that the receiver calls
// at once on its own thread; it adds a trial's new spectra to the trial's set. A dialog that
// sets itself as info dialog must handle it.
constexpr unsigned int kVirtSpctmRunOnUiMessage = 0x8000 + 11;

// What became of a virtual sensor in the last trial computed (voxelStatus).
enum VirtSpctmVoxelStatus : int {
  kVoxelNotComputed = 0,   // not reached (no run yet, or the run stopped before it)
  kVoxelDone = 1,          // its spectrum was made
  kVoxelNoLeadField = -1,  // no lead field at its position (outside the model, or not finite)
  kVoxelNoBeam = -2,       // fewer than two beam sensors carry a spectrum in this trial
  kVoxelNoFilter = -3,     // the beamformer cannot be made (rank below 2, data not finite)
  kVoxelBadDirection = -4, // its direction is not finite or lies outside the sensed plane
  kVoxelNoMemory = -5,
};

// The beams of the virtual sensors: per voxel the trial channels of the picked sensors
// (strongest lead field first) and their lead fields, sensors x components, row-major.
struct CVirtSpctmBeamStore {
  int64_t components = 0;         // lead-field components per sensor: 2 tangential or 3
  int64_t forwardSensors = 0;     // C: the sensors that carry lead fields
  std::vector<int64_t> forwardChannels;        // their trial channels
  std::vector<std::vector<int64_t>> rows;      // per voxel: the picked sensors among the C
  std::vector<std::vector<int64_t>> channels;  // per voxel, their trial channels; empty: no lead field
  std::vector<std::vector<double>> leadFields; // per voxel, channels.size() x components
  std::vector<std::vector<double>> direction;  // per voxel, 3 values; all 0: the largest power
  // Empties the store, the forward channels included: each run fills it afresh.
  void clear();
};

// The filters of one voxel in the trial last computed: per window frequency, the beam's weights
// along the voxel's orientation (beam sensors values) and that orientation (3 values).
struct CVirtSpctmWeightRecord {
  int64_t beamSensors = 0;
  std::vector<double> weights;      // frequencies x beamSensors
  std::vector<double> orientation;  // frequencies x 3
};

struct CVirtSpctmWeightStore {
  std::vector<CVirtSpctmWeightRecord> voxels;
  void clear() { voxels.clear(); }
};

// The settings, window, links and flags that the virtual spectrum makers from sensor spectra
// share. A maker copies them as a whole (with its own settings), never its stores.
struct CVirtSpctmMakerSettings {
  int normaliseLeadFields = 1;  // each voxel's lead fields to unit root mean square

  CArrayMEDataSetqv* dataSets = nullptr;     // not owned
  CMEGDataqv* dataset = nullptr;             // not owned
  CMDTrialqv* trial = nullptr;               // not owned
  CVirtSnsPOXlistqv* virtSnsList = nullptr;  // not owned; a run works on its own copy
  int trialMode = 0;                         // 0 current trial, 1 all trials, 2 trials of marker
  CMarkerDataqv* marker = nullptr;           // not owned
  int goodSensorsOnly = 1;
  int visibleSensorsOnly = 0;
  int goodTrialsOnly = 1;
  INT64 trialsComputed = 0;                  // trials handed to the per-trial step in the last run
  int spectrumKind = 0;                      // 0 active, 1 control, 2 results
  INT64 timeStart = 0, timeEnd = 0, timeCount = 0;
  INT64 freqStart = 0, freqEnd = 0, freqCount = 0;
  int algorithm = 0;                         // the dialog's algorithm box, kept for it
  INT64 sliceLength = 1;
  CDialog* infoDialog = nullptr;             // not owned: receives the progress messages
  std::atomic<int>* stopFlag = nullptr;      // owned by the dialog; non-zero asks the run to stop
  CString progressPrefix = CString("Computing virtual spectrum...");
  // The last progress or result text of a run; the dialog gets copies of it as messages and
  // may read it here once the worker has ended.
  CString infoText;
};

// A maker's store, made value-initialised (every plain member zero) on first need when create is
// set; null when it is missing and not to be made, or when memory runs out.
template <class Store>
Store* virtSpctmStoreOf(Store*& slot, bool create) {
  if (!slot && create) slot = new (std::nothrow) Store();
  return slot;
}

// Members, stores and the window check.
class CMEGMakerVirtChnlSpctm : public CVirtSpctmMakerSettings {
 public:
  CMEGMakerVirtChnlSpctm();
  // Settings, window, links and flags; never the stores, which a copy makes again when needed.
  CMEGMakerVirtChnlSpctm(const CMEGMakerVirtChnlSpctm& other);
  CMEGMakerVirtChnlSpctm& operator=(const CMEGMakerVirtChnlSpctm& other);
  ~CMEGMakerVirtChnlSpctm();

  // The owned stores, made empty first when create is set and they are missing; else maybe null.
  CMDataForwardqv* getDataFwd(bool create);
  CVirtSpctmBeamStore* getDataInvs(int create);
  CVirtSpctmWeightStore* getDataWtsRI(int create);

  // 1 when the window lies inside the current trial's spectrum of the chosen kind (see
  // checkVirtSpctmWindow), with the time and frequency counts stored; 0 otherwise, with the
  // counts as they were.
  int checkMEGData4cmpVirtSpctm();

  // The bytes the new spectra of a run would take (real and imaginary tables of every virtual
  // sensor in every trial the run computes, and one trial's cross-spectral density), and
  // whether that fits the memory available; a
  // run that would not fit is refused with "Not enough memory!" before it computes anything.
  double estimateOutputBytes() const;
  bool outputFits() const;

  // ---- Settings of its own, set by the dialog before it starts the worker (the shared ones
  // are in CVirtSpctmMakerSettings) ----
  int beamSensors = 90;         // n: the strongest sensors of a voxel's beam (min(C, n) are used)
  int beamPerComponent = 0;     // m: the strongest per component, appended (repeats allowed)
  double regularisation = 0.05; // of the mean eigenvalue of the cross-spectral density
  int threads = 0;              // virtual sensors computed at once; 0: the hardware's count

  // Per virtual sensor of the list, what became of it in the last trial computed.
  std::vector<int> voxelStatus;

 protected:
  bool stopRequested() const { return stopFlag && stopFlag->load() != 0; }
  void copySettings(const CMEGMakerVirtChnlSpctm& other);

  CMDataForwardqv* m_dataFwd = nullptr;         // owned
  CVirtSpctmBeamStore* m_dataInvs = nullptr;    // owned
  CVirtSpctmWeightStore* m_dataWts = nullptr;   // owned
  // The trial spectrum whose description the new spectra copy.
  CSpctmTrialqv* m_trialSpectrum = nullptr;
  // The trial whose cross-spectral density m_csd holds (window frequencies x C x C, the real
  // part), and the forward sensors' channel tables in it with their row lengths.
  CMDTrialqv* m_csdTrial = nullptr;
  std::vector<double> m_csd;
  std::vector<const double*> m_fwdRe, m_fwdIm;
  std::vector<int64_t> m_fwdRow;
};

// Data and dialog links, progress.
class CMEGMakerVirtChnlSpctm00DataPrcs : public CMEGMakerVirtChnlSpctm {
 public:
  int setMDTrialqv(CMDTrialqv* t);
  int setMEGDataqv(CMEGDataqv* d);
  int setInfDialog(CDialog* dialog);
  // The list's current dataset and that dataset's current trial (when a list is set). 1.
  int updateMEGdata();
  // "%s%I64d->%I64d" (prefix, count, index) as info text, posted to the info dialog. 0 without
  // an info dialog.
  int updateProgressInf(INT64 count, INT64 index);
  int setDlgInfo(const CString& text);
  // Limits the slice length to 12000 when the user agrees; a length below 1 becomes 1. 1.
  int checkSrcSlices();
};

// Lead fields at the virtual sensors.
class CMEGMakerVirtChnlSpctm01Ldfd : public CMEGMakerVirtChnlSpctm00DataPrcs {
 public:
  int _11setVirtSnsPos();
  int _11setPhysSnsPos();
  int _13prepareData4GridSnsLf();
  int _14computeVoxSnsLfx();
  // Normalises each voxel's lead fields to unit root mean square when normaliseLeadFields is
  // set. (The inverse of this maker is made per trial and frequency, not per voxel.)
  int _16fwdVoxSnsLfd2Svd();
  int doAllFwd4VirtSns();
};

// The sensor beams.
class CMEGMakerVirtChnlSpctm02PosLfdBeam : public CMEGMakerVirtChnlSpctm01Ldfd {
 public:
  // Per voxel the min(C, n) sensors of strongest lead field, strongest first, then for each
  // component the min(C, m) largest in absolute value; 0 without lead fields.
  int inv01posSnsLf4BeamLfnxFwd();
  // Statuses reset, the window checked.
  int inv02InitSrcSnsLfd4MomBcmp();
};

// Measured matrices and moments of one voxel in one trial.
class CMEGMakerVirtChnlSpctm03MomBcmp : public CMEGMakerVirtChnlSpctm02PosLfdBeam {
 public:
  // The beam's spectra in the window, [time][frequency][beam sensor], real and imaginary.
  int cmp01GetTimSnsMtx4SrcTrlSlc(INT64 voxel, CMDTrialqv* t);
  // The voxel's filters per frequency into the weight store (status set on failure), from the
  // cross-spectral density of the trial prepared last (prepareTrialCsd).
  int cmp02GetMomBcmp4LfdTimData(INT64 voxel);
  // The cross-spectral density of trial t in the window over the forward sensors; 0 after a
  // message when a forward sensor's channel has no spectrum of the kind covering the window.
  int prepareTrialCsd(CMDTrialqv* t);
};

// The filter weights.
class CMEGMakerVirtChnlSpctm04SnsWts : public CMEGMakerVirtChnlSpctm03MomBcmp {
 public:
  // Sizes the weight store for the voxels; 0 without lead fields.
  int wts01posSnsBcm4Mom();
};

// One virtual spectrum, one trial.
class CMEGMakerVirtChnlSpctm06CmpVirtSpctm : public CMEGMakerVirtChnlSpctm04SnsWts {
 public:
  // The virtual spectrum of a voxel in trial t (its real and imaginary tables, time count x
  // frequency count), from the voxel's beam and the trial's channel spectra.
  int computVirtSns(INT64 voxel, CMDTrialqv* t, CVirtChnlSpctmqv* spectrum);
  // Every virtual sensor of the list in trial t, appended in list order to t's virtual spectrum
  // set. 1 when every sensor got its spectrum; 0 when some did not (voxelStatus says which; the
  // others are still added), and 0 with nothing added when the run was stopped or the trial's
  // spectra do not fit the beams.
  int trialVirtSns(CMDTrialqv* t);

 protected:
  // Adds rows rowFirst .. rowEnd - 1 of the voxel's estimate in trial t into the spectrum's
  // tables (made for the window and zeroed); 0 when a beam channel lost its spectrum.
  int applyWeights(INT64 voxel, CMDTrialqv* t, CVirtChnlSpctmqv* spectrum, INT64 rowFirst, INT64 rowEnd);
};

// The run.
class CMEGMakerVirtChnlSpctm08Trial : public CMEGMakerVirtChnlSpctm06CmpVirtSpctm {
 public:
  // The worker's run: lead fields, beams, window check, then the trials. 1 when every trial
  // chosen was computed; 0 otherwise, with the reason in infoText.
  int startVirtSpctmCmp();
  int cmpVirtSns4AllTrials();
};

// The complete maker and its dialog's facade. Its dialog, its destructor and
// showDlgCmpVirtSnsSpctm are defined with the dialog.
class CMEGMakerVirtChnlSpctmqv : public CMEGMakerVirtChnlSpctm08Trial {
 public:
  CMEGMakerVirtChnlSpctmqv() = default;
  CMEGMakerVirtChnlSpctmqv(const CMEGMakerVirtChnlSpctmqv&) = delete;
  CMEGMakerVirtChnlSpctmqv& operator=(const CMEGMakerVirtChnlSpctmqv&) = delete;
  ~CMEGMakerVirtChnlSpctmqv();

  int showDlgCmpVirtSnsSpctm(CArrayMEDataSetqv* list, C3DSelectqv* selection, CDialog* selectionWindow);

  CDlgSpctmVirtChnlSrc* dialog = nullptr;  // owned
};
