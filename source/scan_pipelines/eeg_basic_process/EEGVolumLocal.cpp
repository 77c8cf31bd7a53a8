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

template class CScanPipelineRoot<CSFFMatriqv, CMeDataForwardqv, CEDataTimeInverseqv>;
template class CScanForwardLayer<CEEGVolumLocal00Bsc, CFISrcElectrodeLf>;
template class CScanLeadFieldMatrices<CEEGVolumLocal02Inv, CFISrcElectrodeLf>;

CEEGVolumLocal::~CEEGVolumLocal() = default;

int CEEGVolumLocal::cleanTimDataB() {
  for (int w = 0; w < 3; ++w) dataMtx[w].cleanMatrixData();
  return 1;
}

int CEEGVolumLocal00Bsc::matchInvVxlSns4SrcFwd(const CFISrcElectrodeLf* inverse, int64_t voxel,
                                               CFISrcElectrodeLf* out) {
  return forwardSensorsOfInverse(fwdData, inverse, voxel, out);
}

int CEEGVolumLocal01Fwd::_16fwdVoxSnsLfd2Svd() {
  if (fwdData == nullptr || fwdData->getVoxSnsLfx() == nullptr || fwdData->getNumSrc() < 1) return 0;
  return decomposeVoxelLeadFields(*this, fwdData, inverse);
}

int CEEGVolumLocal01Fwd::gridDewar2VoxSnsLfx() {
  if (getFwd(true) == nullptr || !checkSamSettings() || !_11setVxlPos()) return 0;
  if (!_12setSnsPos() || !_13prepareData4GridSnsLf() || !_14computeVoxSnsLfx() || !fwdData->postScanLfProcess())
    return 0;
  if (normVoxLfRms && !fwdData->normVoxSnsLfd_rootMeanSquare()) return 0;
  return 1;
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
      done = _22setInvVxlSnsLf4BeamLf1Fwd(timInvData->m_nActLf);
      break;
    case 4:
      done = _22setInvVxlSnsLf4BeamWtFwd();
      break;
    default:
      return 0;
  }
  return done && timInvData->setAvgRef4VoxLfd() ? 1 : 0;
}

int CEEGVolumLocal02Inv::prepareSelection(int64_t k, int type, bool sort) {
  if (fwdData->getFwPos(false) == nullptr || fwdData->getVoxSnsLfx() == nullptr || k < 1) return 0;
  return prepareVoxelSelection(*this, fwdData, timInvData, k, type, sort);
}

int CEEGVolumLocal02Inv::_22setInvVxlSnsLf4AllFwd() {
  if (fwdData == nullptr || timInvData == nullptr) return 0;
  if (!prepareSelection(fwdData->getNumSns(), 0, false)) return 0;
  return copyAllVoxelSensors(fwdData, timInvData);
}

int CEEGVolumLocal02Inv::_22setInvVxlSnsLf4BeamLfnFwd() {
  if (fwdData == nullptr || timInvData == nullptr || !fwdData->computLfStrength() ||
      !lowerBeamCount(fwdData, timInvData))
    return 0;
  const int64_t k = timInvData->m_nTotalSns;
  if (!prepareSelection(k, 1, true)) return 0;
  return selectVoxelSensorsByKey(fwdData, timInvData, sortItems, k, [](const CFiElectrodeLf& r) { return r.strength; });
}

int CEEGVolumLocal02Inv::_22setInvVxlSnsLf4BeamLf1Fwd(int64_t component) {
  if (fwdData == nullptr || timInvData == nullptr || component < 0 || component >= fwdData->getNumLf()) return 0;
  if (!lowerBeamCount(fwdData, timInvData)) return 0;
  const int64_t k = timInvData->m_nTotalSns;
  if (!prepareSelection(k, 3, true)) return 0;
  return selectVoxelSensorsByKey(fwdData, timInvData, sortItems, k,
                                 [component](const CFiElectrodeLf& r) { return std::fabs(r.getLf(component)); });
}

int CEEGVolumLocal02Inv::_22setInvVxlSnsLf4BeamWtFwd() {
  if (fwdData == nullptr || timInvData == nullptr) return 0;
  // The weights of every electrode come from the singular values of its voxel's lead field.
  if (!_16fwdVoxSnsLfd2Svd()) return 0;
  if (!fwdData->computVB2LfID3() || !lowerBeamCount(fwdData, timInvData)) return 0;
  const int64_t k = timInvData->m_nTotalSns;
  if (!prepareSelection(k, 4, true)) return 0;
  return selectVoxelSensorsByKey(fwdData, timInvData, sortItems, k, [](const CFiElectrodeLf& r) { return r.vb; });
}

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
  const int64_t k = c + m * d;
  const int type = timInvData->m_nBeamMode;
  if (!prepareSelection(k, type, true)) return 0;
  return selectStrongestThenPerComponent(fwdData, timInvData, sortItems, c, d);
}

