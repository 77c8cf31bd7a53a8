// The root of the time-domain MEG scan pipeline (CMEGVolumLocal: every data member of the
// chain, the settings image, trial checks and progress) and its first layer
// CMEGVolumLocal00Bsc (virtual-sensor list, inverse-to-forward sensor match).
//
// A pipeline object is not copyable: it owns its inverse data and settings image, and a copy
// would share them. setSettings (complete class) copies the settings of another pipeline.
// The stop flag is atomic; the front end sets it and the worker polls it between voxels.
// With autoConfirm set (a scan on a worker thread) no question is asked: the pipeline applies
// the correction the question offers and reports it through the info dialog.
#pragma once

#include "afx/String.h"
#include "analysis/coherence_process/MEGDataCoherence.h"
#include "dsp/algebra/Cholesky.h"
#include "dsp/algebra/FaceEvd.h"
#include "dsp/algebra/FaceSVD.h"
#include "dsp/algebra/SortItm.h"
#include "dsp/math/basic/MathBasic.h"
#include "dsp/math/basic/RunMeanSdSkwKts.h"
#include "outside/matrix/Matrix2D.h"
#include "outside/matrix_work/SFFMatri.h"
#include "source/cai_engines/source_scan_basic_process/ScanTrials.h"
#include "source/cai_engines/source_scan_basic_process/SrcMomentDirPrcs.h"
#include "source/cai_engines/source_scan_basic_process/VoxelProduceStore.h"
#include "source/meg_forward_leadfield/MForwardqv.h"
#include "source/pattern_match/source_sensor_pattern_match/SrcSnsAmpMatch.h"
#include "source/pattern_match/source_sensor_pattern_match/SrcSnsPairMatch.h"
#include "source/solver_core/basic/MFwdInvsUtil.h"
#include "source/solver_core/meg/MInverseqv.h"
#include "source/solver_core/meg/MMomToBcmp.h"

#include <atomic>
#include <cstdint>

class CArrayMEDataSetqv;
class CDialog;
class CFaceAnaData;
class CFISrcSnsLf;
class CMarkerData;
class CMDataForwardqv;
class CMDataTimeInverseqv;
class CMDTrialqv;
class CMEGDataProcFaceqv;
class CMEGDataqv;
class CVirtSnsPOXlistqv;
class CVolumSourcImagqv;
class CWnd;

class CMEGVolumLocal : public CMEGDataCoherenceqv {
 public:
  enum { kScanRealTime = 0, kScanAccumulation = 1, kScanSequence = 2 };
  static constexpr unsigned kInfoMessage = 32777;

  CMEGVolumLocal();
  CMEGVolumLocal(const CMEGVolumLocal&) = delete;
  CMEGVolumLocal& operator=(const CMEGVolumLocal&) = delete;
  ~CMEGVolumLocal();

  CVolumSourcImagqv* getSamSettings(bool create);
  // The root owns the image from now on (a former one is deleted).
  int setSamSettings(CVolumSourcImagqv* image);
  int checkSamSettings();
  // The default source box; 0 when the settings image cannot be made.
  int resetSamSettings();
  int checkTrl(int trial, int current) const;
  int cleanTimDataB();
  static int64_t findMaxSrcCubeSize4SnsLf(int64_t limit, int64_t perVoxel);
  int getControlStateID() const;
  CMDataTimeInverseqv* getSelectDatTimInv() const { return timInvData; }
  int getSnsLfd4SA(int64_t& fwdSensors, int64_t& invSensors, int64_t& leadFieldComponents) const;
  CMDTrialqv* openCheckTril(int index, bool skipVirtual);
  int setDlgInfo(const CString& text);
  int setInfDialog(CDialog* dialog);
  int setMDTrialqv(CMDTrialqv* trial);
  int setMEGDataqv(CMEGDataqv* data);
  int updateMEGData();
  int updateProgressInf(int64_t total, int64_t current);
  bool isStopped() const { return stopFlag != nullptr && stopFlag->load() != 0; }

  // An OK message: in the info dialog under autoConfirm, else a message box.
  void showMessage(const CString& text);
  // A Yes/No question; under autoConfirm the answer is Yes without asking (the text goes to
  // the info dialog). Non-zero for Yes.
  int askYesNo(const CString& text);
  // 1 when `bytes` more can be allocated; else "Not enough memory for <what>: ... MB needed,
  // ... MB available." and 0. An unknown amount of available memory lets the allocation try.
  int checkMemory(double bytes, const char* what);

  CArrayMEDataSetqv* dataSets = nullptr;
  CMEGDataqv* megData = nullptr;
  CMDTrialqv* mdTrial = nullptr;
  CMDTrialqv* workTrial = nullptr;
  int32_t trialSelectMode = 0;
  CMarkerData* markerData = nullptr;
  int32_t fixTriggerShift = 1;
  int32_t goodChannelsOnly = 1;
  int32_t withReferenceSensors = 0;
  int32_t goodTrialsOnly = 1;
  int32_t recordedTrialsOnly = 1;
  int32_t multiTrialSum = 0;
  int32_t workTrialIndex = 1;
  int32_t filterMode = 0;
  CMEGDataProcFaceqv* dataProcFace = nullptr;
  int32_t globalChannelNorm = 1;
  int64_t selectCount = 0;
  int64_t selectIndex = 0;
  int64_t scannedTrialCount = 0;
  int32_t windowIndex = 0;
  int32_t windowCount = 0;
  int32_t windowOn[3] = {1, 0, 0};
  int64_t windowStart[3] = {0, 0, 0};
  int64_t windowEnd[3] = {0, 0, 0};
  int64_t windowSize[3] = {0, 0, 0};
  int64_t accumSliceCount = 1200;
  int64_t sliceCount[3] = {0, 0, 0};
  int32_t normVoxLfRms = 1;
  CMDataForwardqv* fwdData = nullptr;       // owned only when getFwd made it
  CMDataTimeInverseqv* timInvData = nullptr;  // owned unless shared by setSettings
  CMMatrix2Dqv dataMtx[3];
  CMMatrix2Dqv bcmpMtx[3];
  CMMatrix2Dqv momMtx[3];
  CMMatrix2Dqv auxMtx[3];
  CMMatrix2Dqv snsTimMtx[3];
  int32_t srcImagingType = 0;
  int32_t matchType = 0;
  CVolumSourcImagqv* samSettings = nullptr;  // owned
  int64_t scanMode = kScanRealTime;
  int64_t pointsPerVoxel = 21;
  CRunMeanSdSkwKts runStats;
  int64_t setting3 = 3;
  CFaceAnaData* anaDataFace = nullptr;
  CWnd* parentWnd = nullptr;
  CDialog* infDialog = nullptr;
  std::atomic<int32_t>* stopFlag = nullptr;
  CString* infText = nullptr;
  CString progressPrefix = CString("VolumSourceScan(TimeData) ");
  CString methodName = CString("CAI");
  int32_t setting0 = 0;
  CVirtSnsPOXlistqv* virtSnsList = nullptr;

  // Set by a scan running on a worker thread: questions are not asked there.
  int32_t autoConfirm = 0;
  // The trial normalisation's factor (CMEGTrialDataNorm): the trial data matrices of normTrial
  // are divided by it as they are built; the trial itself is not changed. The trial is told by
  // dataset and index: the object normalised is unloaded when a scan opens another trial.
  CScanTrialRef normTrial;
  double normFactor = 1.0;
  // Whether timInvData and fwdData are this object's to delete.
  bool ownsTimInvData = true;
  bool ownsFwdData = false;

  CSFFMatriqv matrixWork;
  CFaceSVDqv svdFace;
  CFaceEvdqv evdFace;
  CCholeskyD03 cholesky;
  CSortItmqv sortItems;
  CMMathBasicqv mathBasic;
  CMMathMiscqv mathMisc;
  CMFwdInvsUtilqv fwdInvUtil;
  CMForwardqv forwardModel;
  CMInverseqv inverse;
  CMMomToBcmpqv momToBcmp;
  CSrcSnsAmpMatchqv ampMatch;
  CSrcSnsGrdMatchqv grdMatch;
  CSrcSnsBcmPickMatchqv pickMatch;
  CSrcSnsBcmCvCPickMatchqv cvcPickMatch;
  CMxTimSnsBmeaBcmpMatchqv timSnsMatch;
  CSrcMomentDirPrcsqv momDirPrcs;
  CVoxelProduceStoreqv voxelStore;
};

class CMEGVolumLocal00Bsc : public CMEGVolumLocal {
 public:
  CVirtSnsPOXlistqv* getVirtSnsPOXlistqv(int wave);
  // out receives, for each sensor of the inverse record, a copy of the forward voxel's record
  // of that forward sensor; 0 without forward data, for a voxel outside it, a sensor index
  // outside the forward record, or when out cannot be shaped.
  int matchInvVxlSns4SrcFwd(const CFISrcSnsLf* inverse, int64_t voxel, CFISrcSnsLf* out);
};
