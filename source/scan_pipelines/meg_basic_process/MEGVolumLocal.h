// The root of the time-domain MEG scan pipeline (CMEGVolumLocal: the root the EEG pipeline
// shares, ScanPipelineRoot.h, with the members only the MEG chain reads) and its first layer
// CMEGVolumLocal00Bsc (virtual-sensor list, inverse-to-forward sensor match).
//
// A pipeline object is not copyable: it owns its inverse data and settings image, and a copy
// would share them. setSettings (complete class) copies the settings of another pipeline.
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
#include "source/cai_engines/source_scan_basic_process/ScanPipelineRoot.h"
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

class CMEGVolumLocal : public CScanPipelineRoot<CMEGDataCoherenceqv, CMDataForwardqv, CMDataTimeInverseqv> {
 public:
  CMEGVolumLocal();
  ~CMEGVolumLocal();

  // The pattern-match zoom and gradiometer-minus settings; the computation note shows them.
  int32_t patternMatchZoom = 0;
  int32_t gradiometerMinus = 0;
  CRunMeanSdSkwKts runStats;
  int64_t setting3 = 3;
  CFaceAnaData* anaDataFace = nullptr;
  int32_t setting0 = 0;
  CVirtSnsPOXlistqv* virtSnsList = nullptr;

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

extern template class CScanPipelineRoot<CMEGDataCoherenceqv, CMDataForwardqv, CMDataTimeInverseqv>;

class CMEGVolumLocal00Bsc : public CMEGVolumLocal {
 public:
  CVirtSnsPOXlistqv* getVirtSnsPOXlistqv(int wave);
  // out receives, for each sensor of the inverse record, a copy of the forward voxel's record
  // of that forward sensor; 0 without forward data, for a voxel outside it, a sensor index
  // outside the forward record, or when out cannot be shaped.
  int matchInvVxlSns4SrcFwd(const CFISrcSnsLf* inverse, int64_t voxel, CFISrcSnsLf* out);
};
