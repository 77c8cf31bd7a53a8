// The EEG pipeline root, forward binding, electrode selection and lead-field matrices.
#include "source/scan_pipelines/eeg_basic_process/EEGVolumLocal.h"

#include "afx/MessageBox.h"
#include "afx/SystemDevices.h"
#include "afxui/Dialog.h"
#include "core/markers/MarkerData.h"
#include "dataset/datasetlist/ArrayMEDataSet.h"
#include "dataset/megdata/MEGDataqv.h"
#include "dataset/trial/MDTrialqv.h"
#include "source/cai_engines/source_scan_basic_process/ScanForwardLayerT.h"
#include "source/cai_engines/source_scan_basic_process/ScanPipelineRootT.h"
#include "source/cai_engines/source_scan_basic_process/ScanSensorRank.h"
#include "source/eeg_forward_leadfield/MeDataForward.h"
#include "source/solver_core/eeg/EDataTimeInverse.h"
#include "source/volume_source_image/VolumSourcImag.h"

#include <algorithm>
#include <cmath>
#include <new>
#include <vector>

// Chooses which forward electrodes each inverse voxel keeps, and builds the shared scan templates
// for the EEG types. fwdVoxSnsLf2InvsVoxSnsLf picks a selection method by the beam mode; the
// method gets its sort key ready, settles the electrode count k, passes prepareSelection and only
// then copies or picks the electrodes. The sorting methods share the pipeline's sortItems as
// scratch space. The average reference comes last, because it depends on which electrodes were
// kept.
template class CScanPipelineRoot<CSFFMatriqv, CMeDataForwardqv, CEDataTimeInverseqv>;
template class CScanForwardLayer<CEEGVolumLocal00Bsc, CFISrcElectrodeLf>;
template class CScanLeadFieldMatrices<CEEGVolumLocal02Inv, CFISrcElectrodeLf>;

CEEGVolumLocal::~CEEGVolumLocal() { svdFace.cleanSvd(); }

int CEEGVolumLocal00Bsc::matchInvVxlSns4SrcFwd(const CFISrcElectrodeLf* inverse, int64_t voxel,
                                               CFISrcElectrodeLf* out) {
  return forwardSensorsOfInverse(fwdData, inverse, voxel, out);
}

int CEEGVolumLocal01Fwd::_16fwdVoxSnsLfd2Svd() {
  if (fwdData == nullptr || fwdData->getVoxSnsLfx() == nullptr || fwdData->getNumSrc() < 1) return 0;
  return decomposeVoxelLeadFields(*this, fwdData, inverse);
}

int CEEGVolumLocal02Inv::fwdVoxSnsLf2InvsVoxSnsLf() {
  if (fwdData == nullptr || timInvData == nullptr) return 0;
  int done = 0;
  switch (timInvData->m_nBeamMode) {
    case 0:
      done = _22setInvVxlSnsLf4AllFwd();
      break;
    case 1:
      done = _22setInvVxlSnsLf4BeamLfnFwd();
      break;
    case 2:
    case 5:
      done = _22setInvVxlSnsLf4BeamLfnxFwd();
      break;
    case 3:
      done = _22setInvVxlSnsLf4BeamLf1Fwd(nullptr, nullptr, timInvData->m_nActLf);
      break;
    case 4:
      done = _22setInvVxlSnsLf4BeamWtFwd();
      break;
    default:
      return 0;
  }
  // The projector I - 1 1^T / K needs the final K electrodes of a voxel, so it runs after the
  // selection, and not at all when the selection returned 0.
  return done && timInvData->setAvgRef4VoxLfd() ? 1 : 0;
}

int CEEGVolumLocal02Inv::prepareSelection(CMeDataForwardqv* forward, CEDataTimeInverseqv* inverse, int64_t k,
                                          int type, bool sort) {
  if (forward == nullptr || inverse == nullptr || forward->getFwPos(false) == nullptr ||
      forward->getFwChSC() == nullptr || forward->getVoxSnsLfx() == nullptr || k < 1)
    return 0;
  return prepareVoxelSelection(*this, forward, inverse, k, type, sort);
}

int CEEGVolumLocal02Inv::_22setInvVxlSnsLf4AllFwd() {
  if (fwdData == nullptr || timInvData == nullptr) return 0;
  // k is the full electrode count and nothing is ranked, so no sorting is asked for.
  if (!prepareSelection(fwdData, timInvData, fwdData->getNumSns(), 0, false)) return 0;
  return copyAllVoxelSensors(fwdData, timInvData);
}

int CEEGVolumLocal02Inv::_22setInvVxlSnsLf4BeamLfnFwd() {
  // The strengths must exist before the selection reads r.strength as its key, and the beam count
  // must be lowered before k is read from it: a count of 80 with 64 electrodes gives k = 64.
  if (fwdData == nullptr || timInvData == nullptr || !fwdData->computLfStrength() ||
      !lowerBeamCount(fwdData, timInvData))
    return 0;
  const int64_t k = timInvData->m_nTotalSns;
  if (!prepareSelection(fwdData, timInvData, k, 1, true)) return 0;
  return selectVoxelSensorsByKey(fwdData, timInvData, sortItems, k, [](const CFiElectrodeLf& r) { return r.strength; });
}

int CEEGVolumLocal02Inv::_22setInvVxlSnsLf4BeamLf1Fwd(CMeDataForwardqv* forward, CEDataTimeInverseqv* inverse,
                                                     int64_t component) {
  if (forward == nullptr) forward = fwdData;
  if (inverse == nullptr) inverse = timInvData;
  if (forward == nullptr || inverse == nullptr || component < 0 || component >= forward->getNumLf()) return 0;
  if (!lowerBeamCount(forward, inverse)) return 0;
  const int64_t k = inverse->m_nTotalSns;
  if (!prepareSelection(forward, inverse, k, 3, true)) return 0;
  // The key is the magnitude, so lead fields of -3 and 3 rank equally and both come ahead of 2.
  return selectVoxelSensorsByKey(forward, inverse, sortItems, k,
                                 [component](const CFiElectrodeLf& r) { return std::fabs(r.getLf(component)); });
}

int CEEGVolumLocal02Inv::_22setInvVxlSnsLf4BeamWtFwd() {
  if (fwdData == nullptr || timInvData == nullptr) return 0;
  // The weights of every electrode come from the singular values of its voxel's lead field.
  if (!_16fwdVoxSnsLfd2Svd() || fwdData->getVoxSnsLfx()[0].svd == nullptr) return 0;
  // This step follows the decomposition because the vb key read below rests on the singular
  // values.
  if (!fwdData->computVB2LfID3() || !lowerBeamCount(fwdData, timInvData)) return 0;
  const int64_t k = timInvData->m_nTotalSns;
  if (!prepareSelection(fwdData, timInvData, k, 4, true)) return 0;
  return selectVoxelSensorsByKey(fwdData, timInvData, sortItems, k, [](const CFiElectrodeLf& r) { return r.vb; });
}

// Keeps cUsed + m * dUsed <= s. With s = 10, m = 3, c = 4 and d = 3, the wish 4 + 9 = 13 exceeds
// 10, so dUsed = (10 - 4) / 3 = 2 and all 10 are used. With s = 9 the division rounds down to 1,
// and 4 + 3 = 7 electrodes are used. When c >= s, the strongest take every electrode and dUsed is
// 0.
int CEEGVolumLocal02Inv::beamCounts(int64_t s, int64_t m, int64_t c, int64_t d, int64_t& cUsed, int64_t& dUsed) {
  cUsed = dUsed = 0;
  if (s <= 0 || m <= 0 || c < 0 || d < 0) return 0;
  cUsed = std::min(c, s);
  dUsed = cUsed + m * d > s ? (s - cUsed) / m : d;
  return 1;
}

int CEEGVolumLocal02Inv::_22setInvVxlSnsLf4BeamLfnxFwd() {
  if (fwdData == nullptr || timInvData == nullptr || !fwdData->computLfStrength()) return 0;
  const int64_t s = fwdData->getNumSns(), m = fwdData->getNumLf();
  int64_t c = 0, d = 0;
  if (!beamCounts(s, m, timInvData->m_nNormalSns, timInvData->m_nVectorSns, c, d)) return 0;
  // c and d are the reduced counts, not the stored ones. Both may be 0, and prepareSelection then
  // refuses k = 0.
  const int64_t k = c + m * d;
  if (!prepareSelection(fwdData, timInvData, k, 2, true)) return 0;
  return selectStrongestThenPerComponent(fwdData, timInvData, sortItems, c, d);
}

