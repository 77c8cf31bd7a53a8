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
// The root's members and services are the MEG pipeline's (ScanPipelineRoot.h). Not copyable
// (it owns its inverse data); setSettings of the complete class copies settings.
#pragma once

#include "afx/String.h"
#include "analysis/coherence_process/MEGDataCoherence.h"
#include "dsp/algebra/Cholesky.h"
#include "dsp/algebra/FaceEvd.h"
#include "dsp/algebra/FaceSVD.h"
#include "dsp/algebra/SortItm.h"
#include "dsp/math/basic/MathBasic.h"
#include "outside/matrix/Matrix2D.h"
#include "outside/matrix_work/SFFMatri.h"
#include "source/cai_engines/source_scan_basic_process/ScanForwardLayer.h"
#include "source/cai_engines/source_scan_basic_process/ScanPipelineRoot.h"
#include "source/cai_engines/source_scan_basic_process/ScanTrials.h"
#include "source/cai_engines/source_scan_basic_process/SrcMomentDirPrcs.h"
#include "source/cai_engines/source_scan_basic_process/VoxelProduceStore.h"
#include "source/eeg_forward_leadfield/EegForwardqv.h"
#include "source/pattern_match/source_sensor_pattern_match/SrcSnsAmpMatch.h"
#include "source/pattern_match/source_sensor_pattern_match_e/SrcSEldEcmPickMatch.h"
#include "source/solver_core/basic/MFwdInvsUtil.h"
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

class CEEGVolumLocal : public CScanPipelineRoot<CSFFMatriqv, CMeDataForwardqv, CEDataTimeInverseqv> {
 public:
  CEEGVolumLocal() = default;
  ~CEEGVolumLocal();

  CFaceSVDqv svdFace;
  CMEGDataCoherenceqv coherence;
  CFaceEvdqv evdFace;
  CCholeskyD03 cholesky;
  CSortItmqv sortItems;
  CMMathBasicqv mathBasic;
  CMMathMiscqv mathMisc;
  CMFwdInvsUtilqv fwdInvUtil;
  CEegForwardqv forwardModel;
  CEInverseqv inverse;
  CEMomToEcmpqv momToEcmp;
  CSrcSnsAmpMatchqv ampMatch;
  CSrcSnsGrdMatchqv grdMatch;
  CSrcSEldEcmPickMatchqv pickMatch;
  CSrcSnsEcmCvCPickMatchqv cvcPickMatch;
  CSrcMomentDirPrcsqv momDirPrcs;
  CVoxelProduceStoreqv voxelStore;
};

extern template class CScanPipelineRoot<CSFFMatriqv, CMeDataForwardqv, CEDataTimeInverseqv>;

class CEEGVolumLocal00Bsc : public CEEGVolumLocal {
 public:
  // out receives, for each electrode of the inverse record, a copy of the forward voxel's
  // record of that electrode; 0 when anything is missing or out of range.
  int matchInvVxlSns4SrcFwd(const CFISrcElectrodeLf* inverse, int64_t voxel, CFISrcElectrodeLf* out);
};

class CEEGVolumLocal01Fwd : public CScanForwardLayer<CEEGVolumLocal00Bsc, CFISrcElectrodeLf> {
 public:
  // The SVD of every voxel's lead field; 0 naming the first voxel that fails.
  int _16fwdVoxSnsLfd2Svd();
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
  // By |lead field| of one component; null pointers mean the pipeline's forward and inverse data.
  int _22setInvVxlSnsLf4BeamLf1Fwd(CMeDataForwardqv* forward, CEDataTimeInverseqv* inverse, int64_t component);
  int _22setInvVxlSnsLf4BeamWtFwd();
  // Types 2 and 5: C' = min(C, S) strongest electrodes, then D' per component with
  // D' = (S - C') / M when C' + M D exceeds S; no electrode twice; C and D stay stored, and
  // type 5 is written back as 2.
  int _22setInvVxlSnsLf4BeamLfnxFwd();
  // The counts types 2 and 5 use for S electrodes and M components; 0 for S or M <= 0.
  static int beamCounts(int64_t s, int64_t m, int64_t c, int64_t d, int64_t& cUsed, int64_t& dUsed);

 private:
  int prepareSelection(CMeDataForwardqv* forward, CEDataTimeInverseqv* inverse, int64_t k, int type, bool sort);
};

class CEEGVolumLocal03SrcEldLfd : public CScanLeadFieldMatrices<CEEGVolumLocal02Inv, CFISrcElectrodeLf> {};

extern template class CScanForwardLayer<CEEGVolumLocal00Bsc, CFISrcElectrodeLf>;
extern template class CScanLeadFieldMatrices<CEEGVolumLocal02Inv, CFISrcElectrodeLf>;
