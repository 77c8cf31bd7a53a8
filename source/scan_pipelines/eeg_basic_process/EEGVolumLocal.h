// The root of the time-domain EEG scan pipeline (CEEGVolumLocal: the members of the chain,
// trial checks, progress, questions and the memory check) and its layers up to the
// electrode lead-field matrices: forward data binding, the inverse electrode selection and
// the average reference of the selected lead fields.
//
// The pipeline is the electrode twin of the MEG one. Electrode potentials have no absolute
// zero, so every voxel's selected lead fields and the potentials cut for that voxel get the
// same average-reference projector I - 1 1^T / K over the voxel's K electrodes; a fit between
// quantities of different zero would be meaningless.
//
// Not copyable (it owns its inverse data); setSettings of the complete class copies settings.
// The stop flag is atomic; with autoConfirm set (a worker thread) no question is asked.
#pragma once

#include "afx/String.h"
#include "dsp/algebra/SortItm.h"
#include "outside/matrix/Matrix2D.h"
#include "outside/matrix_work/SFFMatri.h"
#include "source/cai_engines/source_scan_basic_process/ScanTrials.h"
#include "source/cai_engines/source_scan_basic_process/SrcMomentDirPrcs.h"
#include "source/eeg_forward_leadfield/EegForwardqv.h"
#include "source/pattern_match/source_sensor_pattern_match/SrcSnsAmpMatch.h"
#include "source/pattern_match/source_sensor_pattern_match/SrcSnsPairMatch.h"
#include "source/solver_core/eeg/EInverseqv.h"

#include <atomic>
#include <cstdint>

class CArrayMEDataSetqv;
class CDialog;
class CGrid3D;
class CEDataTimeInverseqv;
class CFISrcElectrodeLf;
class CMarkerData;
class CMEGDataProcFaceqv;
class CMDTrialqv;
class CMEGDataqv;
class CMeDataForwardqv;
class CVolumSourcImagqv;
class CWnd;

class CEEGVolumLocal : public CSFFMatriqv {
 public:
  enum { kScanRealTime = 0, kScanAccumulation = 1, kScanSequence = 2 };
  static constexpr unsigned kInfoMessage = 32777;

  CEEGVolumLocal() = default;
  CEEGVolumLocal(const CEEGVolumLocal&) = delete;
  CEEGVolumLocal& operator=(const CEEGVolumLocal&) = delete;
  ~CEEGVolumLocal();

  CVolumSourcImagqv* getSamSettings(bool create);
  // The root owns the image from now on (a former one is deleted).
  int setSamSettings(CVolumSourcImagqv* image);
  int checkSamSettings();
  // The default source box (26 x 16 x 33 voxels of 6 mm); 0 when the image cannot be made.
  int resetSamSettings();
  int checkTrl(int trial, int current) const;
  int cleanTimDataB();
  // The largest cube edge n whose (n + 1)^3 voxels of perVoxel bytes stay below limit.
  static int64_t findMaxSrcCubeSize4SnsLf(int64_t limit, int64_t perVoxel);
  // Trial `index` of the dataset; null when absent, bad (with goodTrialsOnly) or virtual
  // (with skipVirtual).
  CMDTrialqv* openCheckTril(int index, bool skipVirtual);
  int getControlStateID() const;
  CEDataTimeInverseqv* getSelectDatTimInv() const { return timInvData; }
  int getSnsLfd4SA(int64_t& fwdSensors, int64_t& invSensors, int64_t& leadFieldComponents) const;
  int setDlgInfo(const CString& text);
  int setInfDialog(CDialog* dialog);
  int setMDTrialqv(CMDTrialqv* trial);
  int setMEGDataqv(CMEGDataqv* data);
  int updateMEGData();
  int updateProgressInf(int64_t total, int64_t current);
  bool isStopped() const { return stopFlag != nullptr && stopFlag->load() != 0; }

  // An OK message: in the info dialog under autoConfirm, else a message box.
  void showMessage(const CString& text);
  // A Yes/No question; under autoConfirm Yes without asking. Non-zero for Yes.
  int askYesNo(const CString& text);
  // 1 when `bytes` more can be allocated; else "Not enough memory for ..." and 0.
  int checkMemory(double bytes, const char* what);

  CArrayMEDataSetqv* dataSets = nullptr;
  CMEGDataqv* megData = nullptr;
  CMDTrialqv* mdTrial = nullptr;
  CMDTrialqv* workTrial = nullptr;
  int32_t trialSelectMode = 0;  // 0 the current trial, 1 every trial, 2 the marked trials
  CMarkerData* markerData = nullptr;
  int32_t fixTriggerShift = 1;
  int32_t workTrialIndex = 1;
  int32_t multiTrialSum = 0;
  int32_t goodChannelsOnly = 1;
  int32_t withReferenceSensors = 0;
  int32_t goodTrialsOnly = 1;
  int32_t recordedTrialsOnly = 1;
  int32_t filterMode = 0;
  CMEGDataProcFaceqv* dataProcFace = nullptr;
  int32_t windowIndex = 0;
  int32_t windowCount = 0;
  int32_t windowOn[3] = {1, 0, 0};
  int64_t windowStart[3] = {0, 0, 0};
  int64_t windowEnd[3] = {0, 0, 0};
  int64_t windowSize[3] = {0, 0, 0};
  int64_t accumSliceCount = 1200;
  int64_t sliceCount[3] = {0, 0, 0};
  CMeDataForwardqv* fwdData = nullptr;        // owned only when getFwd made it
  CEDataTimeInverseqv* timInvData = nullptr;  // owned unless shared by setSettings
  CMMatrix2Dqv dataMtx[3];
  CMMatrix2Dqv bcmpMtx[3];
  CMMatrix2Dqv momMtx[3];
  int32_t normVoxLfRms = 1;
  int64_t pointsPerVoxel = 21;
  CVolumSourcImagqv* samSettings = nullptr;  // owned
  int32_t srcImagingType = 0;
  int32_t matchType = 0;
  int64_t scanMode = kScanRealTime;
  CWnd* parentWnd = nullptr;
  CDialog* infDialog = nullptr;
  std::atomic<int32_t>* stopFlag = nullptr;
  CString* infText = nullptr;
  CString progressPrefix = CString("VolumSourceScan(TimeData) ");
  CString methodName = CString("CAI");

  int32_t autoConfirm = 0;
  // The trial normalisation's factor (CEEGTrialDataNorm): the trial data matrices of normTrial
  // are divided by it as they are built; the trial itself is not changed. The trial is told by
  // dataset and index: the object normalised is unloaded when a scan opens another trial.
  CScanTrialRef normTrial;
  double normFactor = 1.0;
  bool ownsTimInvData = true;
  bool ownsFwdData = false;

  CSortItmqv sortItems;
  CEegForwardqv forwardModel;
  CEInverseqv inverse;
  CEMomToEcmpqv momToEcmp;
  CSrcSnsAmpMatchqv ampMatch;
  CSrcSnsGrdMatchqv grdMatch;
  CSrcSEldEcmPickMatchqv pickMatch;
  CSrcSnsEcmCvCPickMatchqv cvcPickMatch;
  CSrcMomentDirPrcsqv momDirPrcs;
};

class CEEGVolumLocal00Bsc : public CEEGVolumLocal {
 public:
  // out receives, for each electrode of the inverse record, a copy of the forward voxel's
  // record of that electrode; 0 when anything is missing or out of range.
  int matchInvVxlSns4SrcFwd(const CFISrcElectrodeLf* inverse, int64_t voxel, CFISrcElectrodeLf* out);
};

class CEEGVolumLocal01Fwd : public CEEGVolumLocal00Bsc {
 public:
  // Forward data made here belong to the pipeline; data given by setFwd stay the caller's.
  CMeDataForwardqv* getFwd(bool create);
  int setFwd(CMeDataForwardqv* data);
  // The voxel grid of the settings image into the forward data.
  int _11setVxlPos();
  // The electrodes: the dataset's EEG channels (good in all trials with goodChannelsOnly,
  // with its reference electrodes when withReferenceSensors is set).
  int _12setSnsPos();
  int _13prepareData4GridSnsLf();
  int _14computeVoxSnsLfx();
  // The SVD of every voxel's lead field; 0 naming the first voxel that fails.
  int _16fwdVoxSnsLfd2Svd();
  // Grid, electrodes, preparation, lead fields, post-processing, RMS normalisation.
  int gridDewar2VoxSnsLfx();
  // Lead fields of the voxels of a sub-cube, one column per (voxel, component); out must be
  // sized by the caller (0 when it is too small).
  int getCubVxlLfd(CGrid3D* grid, int64_t x0, int64_t y0, int64_t z0, int64_t edge, CFISrcElectrodeLf* voxels,
                   CMMatrix2Dqv* out);
};

class CEEGVolumLocal02Inv : public CEEGVolumLocal01Fwd {
 public:
  // Fills the inverse data from the forward data by the beam mode of the inverse data, then
  // applies the average reference over each voxel's electrodes.
  int fwdVoxSnsLf2InvsVoxSnsLf();
  int _22setInvVxlSnsLf4AllFwd();
  // Types 1, 3 and 4: the beam count of the inverse data is first lowered to the electrode
  // count (and stays lowered).
  int _22setInvVxlSnsLf4BeamLfnFwd();
  int _22setInvVxlSnsLf4BeamLf1Fwd(int64_t component);
  int _22setInvVxlSnsLf4BeamWtFwd();
  // Types 2 and 5: C' = min(C, S) strongest electrodes, then D' per component with
  // D' = (S - C') / M when C' + M D exceeds S; no electrode twice; C and D stay stored.
  int _22setInvVxlSnsLf4BeamLfnxFwd();
  // The counts types 2 and 5 use for S electrodes and M components; 0 for S or M <= 0.
  static int beamCounts(int64_t s, int64_t m, int64_t c, int64_t d, int64_t& cUsed, int64_t& dUsed);

 private:
  int prepareSelection(int64_t k, int type, bool sort);
  template <class Key>
  int selectByKey(int64_t k, Key key);
  int lowerBeamCount();
};

class CEEGVolumLocal03SrcEldLfd : public CEEGVolumLocal02Inv {
 public:
  // out[c][s] = lead field of component c at electrode s; 0 when out is too small.
  int _25getMtxVxgnSns(const CFISrcElectrodeLf* voxel, CMMatrix2Dqv* out) const;
  // out[s][c], the same values.
  int _26getMtxSnsVxgn(const CFISrcElectrodeLf* voxel, CMMatrix2Dqv* out) const;
};
