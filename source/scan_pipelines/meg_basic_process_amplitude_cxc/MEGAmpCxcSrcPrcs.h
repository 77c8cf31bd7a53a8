// The amplitude channel-by-channel source pipeline: for every voxel and every sample of an
// analysis window it estimates the source that explains the picked sensors' samples (amplitude
// mode), the on-the-fly pair series of the picked sensor pairs (CxC mode) or both (mixed mode),
// computes the values that source would produce and scores the voxel by pattern matching.
//
// The pairs of a slot carry the kinds the slot's operator code gives them (codes 0 to 9 of the
// series family of the channel-by-channel operators, shared with the other pair pipelines).
// Differences and sums of two sensors are linear in the moment m (lead field L_a -/+ L_b).
// Products, and covariances and correlations over a running window, are quadratic: L_a^T m m^T
// L_b. They are solved linearly for the symmetric source covariance (6 unknowns for 3
// components, 3 for 2), as the other pair pipelines do; an operator that mixes the two kinds has
// both parts solved, each for its own unknowns.
//
// The per-voxel operators are made once per scan and shared read-only by copies of the
// pipeline (one per thread); each copy has its own work rows and matchers.
#pragma once

#include "afx/String.h"
#include "dsp/algebra/FaceSVD.h"
#include "outside/matrix_work/SFFMatri.h"
#include "source/cai_engines/source_scan_basic_process/SrcMomentDirPrcs.h"
#include "source/cai_engines/source_scan_basic_process/VoxelProduceStore.h"
#include "source/pattern_match/source_sensor_pattern_match/SrcSnsAmpMatch.h"
#include "source/scan_pipelines/meg_basic_process_amplitude_cxc/AmpCxcBeamPick.h"
#include "source/scan_pipelines/meg_basic_process_amplitude_cxc/AmpCxcPipeline.h"
#include "source/scan_pipelines/meg_basic_process_cxc/CxcPairLf.h"
#include "outside/matrix/Matrix2D.h"

#include <cstdint>
#include <memory>
#include <vector>

class CArrayMEDataSetqv;
class CDialog;
class CGrid3D;
class CMEGDataProcFaceqv;
class CMEGFilterqv;
class CWnd;
class CMarkerData;
class CMDTrialqv;
class CMEGDataqv;
class CVolumSourcImagqv;

// The root shared by the MEG and EEG pipelines: settings, windows, picks, operators, moments
// and values. The twins fill the voxel lead fields from their forward data.
class CMEGAmpCxcSrcPrcs : public CCxcLfdOperators<cxc::kSeriesFamily> {
 public:
  enum { kAmplitude = 0, kCxc = 1, kMixed = 2 };
  enum { kRealTime = 0, kAccumulation = 1 };
  static constexpr int64_t kMaxPoints = 12000;
  static constexpr int64_t kMatchValues = 6;

  struct Window {
    int32_t active = 0;
    int64_t begin = 0, end = 0, points = 0, slices = 0;
  };
  // One picked pair: list positions of the two sensors and the pair's kind (an amplitude pick
  // holds one sensor, a = b, kind cxc::kSingle).
  using Pair = CCxcPair;
  // The inverse of one voxel for one part: its picks and their fit (the picked sensors' own lead
  // fields for the amplitude part, the pairs' for a slot).
  struct VoxelOperator {
    std::vector<Pair> picks;
    CCxcVoxelFit fit;
  };
  // The voxel lead fields and the operators of one scan, read-only while voxels run.
  struct Shared {
    int64_t voxels = 0, sensors = 0, components = 0;
    std::vector<double> lf;          // voxels x sensors x components
    std::vector<int64_t> channel;    // trial channel of each sensor
    std::vector<int32_t> inUse;      // per voxel
    std::vector<VoxelOperator> amp;  // per voxel (amplitude and mixed modes)
    std::vector<VoxelOperator> slot[3];
    int32_t slotOperator[3] = {-1, -1, -1};  // the operator code each slot's pairs were made with
    bool slotWindowed[3] = {false, false, false};  // the slot holds running covariances or correlations
  };

  CMEGAmpCxcSrcPrcs();
  // A copy shares the lead fields and operators and has its own work rows: one per thread.
  CMEGAmpCxcSrcPrcs(const CMEGAmpCxcSrcPrcs&) = default;
  CMEGAmpCxcSrcPrcs& operator=(const CMEGAmpCxcSrcPrcs&) = default;
  virtual ~CMEGAmpCxcSrcPrcs() = default;

  // Replaces the voxel lead fields (voxels x sensors x components, sensor j read from trial
  // channel channel[j]); with normalise lead fields each voxel is divided by its root mean
  // square. 0 for sizes below 1 or components above 3.
  int setVoxelLeadFields(int64_t voxels, int64_t sensors, int64_t components, const double* lf,
                         const int64_t* channel);
  const Shared* shared() const { return m_shared.get(); }
  // The forward grid the result images are laid out on; a grid of another point count than the
  // voxels (or none) lays them out as one row of voxels.
  void setImageGrid(CGrid3D* grid);

  int setMDTrialqv(CMDTrialqv* trial);
  int setMEGDataqv(CMEGDataqv* data);
  // With a dataset list the dataset becomes its current one; the trial becomes the dataset's
  // current trial. 0 without dataset or trial.
  int updateMEGData();
  // The trial test of the selection mode: 0 a == b, 1 every trial, 2 whether the marker class
  // marks trial a (0 without a class); other modes 0.
  int checkTrl(int a, int b) const;
  // The dataset's trial at index; null when there is none, when good trials only is set and it
  // is not good, or with recorded set when it carries the virtual-trial flag.
  CMDTrialqv* openCheckTril(int index, bool recorded) const;
  // The largest n with n^3 x perVoxel below limit, at least 1.
  static int64_t findMaxSrcCubeSize4SnsLf(int64_t limit, int64_t perVoxel);
  // Nothing to clean (the work rows are made per voxel); 1.
  int cleanTimDataB() { return 1; }
  // Row i of m receives the lead-field vector of record i (one column per component); 0 for a
  // null argument or a matrix that cannot be sized.
  int getMtxSnsVxgn(const CFISrcSnsLf* lf, CMMatrix2Dqv* m) const;
  // The first trial the selection mode scans (non-null arguments replace the dataset list,
  // dataset and trial first; a dataset of one trial scans mode 0): mode 0 the current trial;
  // modes 1 and 2 the first trial in index order (2: of the marker class's marks, whose count
  // becomes the trigger marks) that exists, is not the storing trial while one is held and,
  // with recorded trials only, is not virtual. It becomes the trial scanned and its index the
  // trial index. "Selected trial-trigger error!" and 0 for another mode; 0 when none is found.
  int findFirstTrl4SrcScan(CArrayMEDataSetqv* list, CMEGDataqv* data, CMDTrialqv* trial);
  // Store mode 0: whether the window's points equal its slices; 1: whether the slices are fewer;
  // any other store mode 0.
  int checkSrcImgStoreParam(int window, int64_t) const;

  // The window check: points and slices of the active windows; 0 with "Too few selections for
  // source scan!" (the window switched off) for an end before its begin; more than 12000 points
  // switch to accumulation (quiet) or ask; any store mode but 0 and 1 answers 0.
  int checkSelectBE4ScanStor(int quiet);
  // Operator codes per slot for the scan and CxC modes; 0 for another scan mode.
  int checkInitDataInvAmpCxc();
  // The CxC mode becomes mode unless it is -1; 1.
  int setCxcSrcScanImgType(int mode);
  // Picks per voxel by scan mode: amplitude mode the amplitude pick; CxC mode with CxC mode 0
  // operate then pick, else pick then operate, with slot 0's code into slot 0; mixed mode the
  // amplitude pick, operate then pick with slot 0's code into slot 0 and pick then operate with
  // slot 1's code into slot 1. The first failing step answers 0; on success the progress prefix
  // names scan mode, CxC mode and slot 0's code.
  int fwdGrdSrcSnsLfx2InvGrdSrcPickSnsLf();
  // The operator of code (0 to 9) applied to all S sensor records: S x S pair records, pair (a,
  // b) at a x S + b; 1 when an operator ran, 0 for another code or a null field.
  static int cmpLfdCxcSelect(int code, const CFISrcSnsLf* sensors, std::vector<CCxcPairRec>& pairs) {
    return cxc::operateCode(code, cxc::kSeriesFamily, sensors, pairs);
  }
  // The matchers for the scan mode: the amplitude part (modes 0 and 2) with the first matcher,
  // the picked sensors and the amplitude key count, the CxC part (modes 1 and 2) with the second
  // matcher, slot 0's pairs and key count. With a matcher's key-sensor switch on and the key
  // count not below its sensors or pairs the switch is turned off and the answer is 0 (the next
  // start runs without it); the electrode twin first lowers the key count to the total and asks
  // "Disable Pick Sensor match?!" instead (Yes: amplitude mode goes on, CxC mode answers 1, mixed
  // mode 0; No keeps the switch and answers 0). Otherwise the comparison kind is kept and the
  // key buffers are made when the switch is on, and the amplitude part makes the beam pick's
  // buffers (forward sensors, amplitude sensors, key count). 0 for another scan mode.
  int checkPatternMatchParam();
  // The pseudo-inverse of every picked voxel's design; a voxel whose design has no rank is
  // marked unused and counted in failedVoxels. 0 without picks.
  int _07aInitSrcSnsLfAmpGrd4MomBcm();
  // Sizes the work rows; 0 when the windows fail the quiet check or nothing is picked.
  int _60bInitWavMtx4MomBcmp();

  // Per-trial preparation: the reference of each sample of the windows (the average over all
  // forward sensors for the EEG twin, none for MEG). 0 when the trial lacks a forward sensor's
  // channel or samples.
  int prepareTrial(CMDTrialqv* trial);
  // The global channel normalisation of a prepared trial: its forward sensors' samples are
  // divided by their root mean square over the active windows (moved by the trial's trigger
  // offset) as the windows are selected; the trial itself is not changed. 1 when a factor was
  // found; 0, the samples taken as they are, when the windows hold no samples or only zeros.
  int normTrialChannels(CMDTrialqv* trial);
  // The factor the selected samples are multiplied by (1 without normalisation).
  double trialScale() const { return m_trialScale; }
  // The measured rows of the voxel for window 0 or 1: picked sensors' samples and the pairs'
  // series; with align to trigger and a marker class the window moves by the trial's trigger
  // offset (its mark's sample minus the class's mean). 0 for a window other than 0 or 1, a voxel
  // out of range ("The source ID is out of range which has been initialized!"), a voxel not in
  // use, or bounds outside the trial.
  int selectTrlData2AmpCxc(CMDTrialqv* trial, int window, int64_t voxel);
  // Rows of the current selection that carry values: the window's points, fewer for windowed
  // covariances (only rows 0 .. m - L are scored).
  int64_t validRows() const { return m_validRows; }
  // The trigger offset of a trial: 0 without alignment, marker class or mark for the trial.
  int64_t triggerOffset(const CMDTrialqv* trial) const;
  // The rows scored of a window of m samples: m, or m - L + 1 (at least 0) with a windowed
  // covariance slot.
  int64_t scoredRows(int64_t m) const;
  // The stand-alone pair operator: out[r][column] = a[start + r] -/+/x b[start + r] for kinds 0-2
  // (n rows); kinds 3 and 4 the covariance or Pearson correlation of the CxC window's samples at
  // starts 0, CxC step, 2 CxC steps, ... while the window fits, their count in cxcValues. 0 for
  // another kind or missing arguments.
  int trlDataCxcOperator(int kind, const double* a, const double* b, int64_t start, int64_t n, double** out,
                         int64_t column);
  // The matchers' key buffers: the amplitude part (modes 0 and 2) with more than 3 sensors and
  // key sensors, the CxC part (modes 1 and 2) likewise with slot 0's pairs; 1 when all are made.
  int _08aCheckInitLfdPickSns();
  // Calls the image-value hook (which by default gives no values and answers 0).
  int _08eLfddPickSnsSpctmSI(int64_t voxel, int64_t row, int64_t& count, double* values) {
    return (this->*m_imageHook)(voxel, row, count, values);
  }
  // Moments and computed values of row r; 0 for a row without valid data.
  int _08bGetMom_LfPickSnsBcm(int window, int64_t voxel, int64_t row);
  // The voxel's values of row r (count in: room, out: values written); 0 when none. The
  // amplitude part's measures come from the beam pick: the field of the row's moment at every
  // forward sensor, the sensors of largest field and their samples at `sample` of the trial
  // selected (moved by its trigger offset as the selection is), matched by pairs.
  int64_t _08cBmeaCmp2SI(int64_t voxel, int window, int64_t sample, int64_t row, int64_t& count, double* values);
  // The moment (or source covariance entries) of the last row of a part: 0 amplitude, 1-3 slot.
  // A slot's are its moment from the linear pairs, then the upper triangle (row by row) of its
  // source covariance from the quadratic pairs, as its pairs have them.
  const std::vector<double>& lastMoments(int part) const { return m_moment[part]; }
  // The computed values of the last row of a part, one per pick; the measured values of row r of
  // the current selection (null outside it).
  const std::vector<double>& lastComputed(int part) const { return m_computed[part]; }
  const double* measuredRow(int part, int64_t r) const;

  // Values per voxel of a result image: 2 x components + 12.
  int64_t valuesPerVoxelImage() const;
  // A new zeroed image of voxels x values x slices on the forward grid, a copy of the template
  // image with the grid and the lead-field components, with its memory estimated first; -1
  // takes the points-per-voxel setting or window 0's slices. Null with "Not enough memory for
  // the amplitude CxC source image: ..." or on failure.
  CVolumSourcImagqv* _91getSam4Default(int64_t values, int64_t slices);
  // Names the image (the name, or "<session>_trial_<current trial>" for an empty one with a
  // dataset), focuses its slice, resets its peaks and hands it to the trial; on 0 the caller
  // still owns it.
  int addNewFnctVlum2Trial(CVolumSourcImagqv* image, CMDTrialqv* trial, const CString& name);
  // Adds a trial's image into a summed image of the same layout; 0 for another layout.
  static int addImage2Sum(const CVolumSourcImagqv* image, CVolumSourcImagqv* sum);
  // Finishes the summed images (any may be null; the function takes them): the note "<label>
  // <count> trl summational image", division by the count, attachment to the result trial with
  // the label as name ("All" in mode 1, the marker class's name in mode 2); then the trial goes
  // back to the dataset. 0 without a trial (the images are deleted) or when one is not taken.
  int _99addSamSum2TrlSum(CVolumSourcImagqv* a, CVolumSourcImagqv* b, CVolumSourcImagqv* c, CMDTrialqv* trial,
                          int count);

  // The settings text: lead-field normalisation, scan and CxC mode, multi-trial settings, and
  // with a marker class its trigger shifts (smallest, largest, mean).
  CString getSettingInfo() const;
  int cbfshowDlgSrcModeling() { return 0; }

  void showMessage(const CString& text);
  int askYesNo(const CString& text);

  // The information dialog's texts: the progress prefix with "total->done", or a given text,
  // written into the caller's text and announced by message 32777. 0, with no effect, without
  // a visible dialog or a text.
  static constexpr unsigned kInfoMessage = 32777;
  int setInfDialog(CDialog* dialog);
  int updateProgressInf(int64_t total, int64_t done);
  int setDlgInfo(const CString& text);

  // The filter layer on the owner's dataset-processing facade (0 or null without one): whether
  // a current filter exists, running the standard filter set-up first when asked and there is
  // none; the standard (non-zero) or basic set-up; the current filter, offering the filter
  // profile dialog ("Would you like to setup filter?!") when there is none.
  int checkCurrentFiltersetting(bool setup);
  int setupCurrentFilters(int standard);
  CMEGFilterqv* getCurrentFilter();

  CMEGDataqv* megData = nullptr;  // not owned
  CMDTrialqv* mdTrial = nullptr;  // not owned
  CMarkerData* markerData = nullptr;  // not owned: the class of trial mode 2 and of the alignment
  CMDTrialqv* resultTrial = nullptr;  // not owned: receives the summed images
  CDialog* infDialog = nullptr;  // not owned
  CArrayMEDataSetqv* dataSets = nullptr;  // not owned
  CMEGDataProcFaceqv* dataProcFace = nullptr;  // not owned: holds the current filter
  CWnd* parentWnd = nullptr;  // not owned
  CString* infText = nullptr;  // not owned: the caller's text

  int32_t trialSelectMode = 0;
  int32_t alignTrigger = 1;
  int32_t goodSensorsOnly = 1;
  int32_t referenceSensors = 0;
  int32_t goodTrialsOnly = 1;
  int32_t recordedTrialsOnly = 1;
  int32_t multiTrialResults = 0;
  int64_t resultTrialIndex = 0;
  int64_t scannedTrials = 0;
  int64_t triggerMarks = 0;
  int64_t trialIndex = 0;
  Window windows[3];
  int32_t activeWindows = 0;
  int64_t storeMode = kRealTime;
  int64_t accumSegment = 0;
  int32_t normVoxLfRms = 1;
  int32_t scanMode = kAmplitude;
  int32_t cxcMode = 1;
  int32_t slotCode[3] = {-1, -1, -1};
  int32_t slotFlag[3] = {1, 1, 1};
  int64_t cxcWindow = 3;
  int64_t cxcStep = 1;
  int64_t cxcValues = 0;
  int32_t mixedCombination = 0;  // 1 arithmetic, 0 geometric mean
  int64_t pointsPerVoxel = 21;
  // "Global Channel Normalization" of the coherence scans, which normalise each trial with it.
  int32_t channelNorm = 1;
  int32_t filterMode = 0;
  int64_t ampTotalSensors = 30;  // sensors per voxel of the amplitude pick
  int64_t slotTotalSensors[3] = {30, 30, 30};
  int64_t slotNormalSensors[3] = {30, 30, 30};  // N: operate then pick keeps (C x M + N)^2 pairs
  int64_t slotVectorSensors[3] = {0, 0, 0};     // M
  int64_t ampKeySensors = 60;                   // key sensors of the amplitude match
  int64_t slotKeySensors[3] = {60, 60, 60};     // key pairs of each slot's match
  int64_t failedVoxels = 0;
  int32_t autoConfirm = 0;
  CString lastMessage;
  // The forward's compensation grade and the channels it took, for the notes of the images.
  CString channelNote;
  CString scanName = CString("AmpCxc Source Scan");
  CString progressPrefix = CString("Volumetrically estimating sources for AmpCxc data");

  CSrcSnsAmpMatchqv ampMatch;
  CSrcSnsAmpMatchqv cxcMatch;
  // The beam pick of the amplitude part, linked to ampMatch: the sensor pick matcher, the
  // electrode one for the electrode twin.
  ampcxc::BeamPickSlot beamPick;
  CSrcMomentDirPrcsqv momentDir;
  // How the engines store a voxel's values: raw, or best and accumulated by its accumulation
  // type, with the running statistics when they are on ("Voxel Acum Mode").
  CVoxelProduceStoreqv voxelStore;
  // The matrix-inverse and SVD settings ("Matrix Operation", "SVD Operation"), reported in the
  // settings text.
  CSFFMatriqv matrixWork;
  CFaceSVDqv svdFace;

 protected:
  // The average over every forward sensor subtracted from each sample (EEG twin).
  bool m_averageReference = false;
  // The electrode twin's matcher set-up (key count lowered, the question asked).
  bool m_electrodeMatch = false;
  // The selections of the scan modes: the picked sensors' samples, slot 0's pair series, and
  // both (with every slot in use).
  int selectTrlData2Mtx01Amp(CMDTrialqv* trial, int window, int64_t voxel) { return selectParts(trial, window, voxel, 1); }
  int selectTrlData2Mtx02Cxc(CMDTrialqv* trial, int window, int64_t voxel) { return selectParts(trial, window, voxel, 2); }
  int selectTrlData2Mtx03MixAmpCxc(CMDTrialqv* trial, int window, int64_t voxel) {
    return selectParts(trial, window, voxel, 1 | 2 | 4 | 8);
  }
  // The counts into the inverse data they came from (the pipeline's own data hold them).
  virtual void storeInverseCounts() {}
  // The template image the result images start from; none here.
  virtual const CVolumSourcImagqv* templateImage() const { return nullptr; }

  // The amplitude pick: the K strongest sensors of every voxel, strongest first (K the
  // amplitude total; "Number of sensor-beam is out of range?!" for K x K below 2 or K above the
  // sensors, and silently 0 below 3, the fewest records inverse data take).
  int _41BsetSnsBeam4Invs_LfdAmpPikOpt();
  // Pick then operate into a slot: the slot's total K strongest sensors of every voxel, then
  // the code's operator on them, all K x K pairs.
  int _42aBsetSnsBeam4Invs_LfdCxcPikOpt(int code, int slot);
  // Operate then pick into a slot: the code's operator on all S x S pairs of every voxel, then
  // the B x B strongest pairs, B = components x the slot's sensor-vector count + its
  // sensor-normal count. Both CxC picks refuse a beam count giving fewer than 2 pairs or above
  // the sensors with "Number of sensor-beam is out of range?!", and a code without operator.
  int _42bBsetSnsBeam4Invs_LfdCxcOptPik(int code, int slot);

 private:
  // The measured rows of the parts in `parts` (bit 0 amplitude, bits 1-3 slots 0-2).
  int selectParts(CMDTrialqv* trial, int window, int64_t voxel, int parts);
  int noImageValues(int64_t, int64_t, int64_t&, double*) { return 0; }
  int (CMEGAmpCxcSrcPrcs::*m_imageHook)(int64_t, int64_t, int64_t&, double*) = &CMEGAmpCxcSrcPrcs::noImageValues;
  // Voxel v's sensor lead fields as sensor records (channel, position and lead-field vector).
  void voxelRecords(int64_t v, CFISrcSnsLf& out) const;
  // Starts the pairs of a slot made with code; false with the message for a beam count out of
  // range or a code without operator.
  bool startSlot(int code, int slot, int64_t beams);
  // Sensors of the amplitude part (-1) or pairs of a slot per voxel, from the counts.
  int64_t partEntries(int part) const;
  // One part's matcher: counts, the key-sensor check, the comparison kind and key buffers.
  int setUpMatcher(CSrcSnsAmpMatchqv& m, int64_t total, int64_t& key, int64_t n, bool lower);
  int solveRow(const VoxelOperator& op, const double* y, std::vector<double>& moment, std::vector<double>& computed) const;
  int64_t matchPart(const VoxelOperator& op, int part, int64_t row, double* out);
  // The amplitude part's beam-pick measures of row r into values (room); 0 when a step fails.
  int64_t beamPickPart(int64_t voxel, int window, int64_t sample, int64_t row, int64_t room, double* values);
  const double* sensorSamples(CMDTrialqv* trial, int64_t sensor) const;

  std::shared_ptr<Shared> m_shared;
  struct ImageGrid {
    int64_t dims[3] = {0, 1, 1};
    double start[3] = {0, 0, 0}, end[3] = {0, 0, 0}, step = 0.0;
  } m_grid;
  // Work rows of the current voxel: measured values per part (0 amplitude, 1-3 slots), rows x
  // picks; moments and computed values of the last row.
  std::vector<double> m_measured[4];
  int64_t m_rows = 0;
  int64_t m_validRows = 0;
  std::vector<double> m_moment[4];
  std::vector<double> m_computed[4];
  std::vector<double> m_reference;  // per sample of the trial (EEG twin)
  double m_trialScale = 1.0;
  std::vector<double> m_sensorWork;  // referenced samples of one sensor
  std::vector<double> m_sensorWorkB;
  int64_t m_lastRow[4] = {-1, -1, -1, -1};
  int m_lastWindow = -1;
  CMDTrialqv* m_lastTrial = nullptr;  // not owned: the trial of the current selection
};

class CMDataForwardqv;
class CMDataTimeInverseqv;
class CMForwardqv;

namespace ampcxc {
template <class Inv>
struct InverseSlots;
}

class CMInverseqv;
class CVirtSnsPOXlistqv;

class CMEGAmpCxcSrcPrcsqv
    : public CAmpCxcPipeline<CMEGAmpCxcSrcPrcs, CMDataForwardqv, CMForwardqv, CMDataTimeInverseqv, CMInverseqv> {
 public:
  CMEGAmpCxcSrcPrcsqv();

  // The slot codes of the root, then the inverse data they need (settleInverseSlots).
  int checkInitDataInvAmpCxc();
  // The picks of the root with the counts of the inverse data.
  int fwdGrdSrcSnsLfx2InvGrdSrcPickSnsLf();
  // Takes over another pipeline's settings and references: dataset, trials, trial selection,
  // sensor and trial switches, forward data and template image (shared: whichever object goes
  // last frees them), slot codes and flags, scan and CxC mode, store mode, dialogs and texts.
  // 0 for null.
  int setParams(const CMEGAmpCxcSrcPrcsqv* other);
};

extern template class CAmpCxcPipeline<CMEGAmpCxcSrcPrcs, CMDataForwardqv, CMForwardqv, CMDataTimeInverseqv, CMInverseqv>;
