// The forward layer, the inverse sensor selection and the voxel lead-field matrices.
#include "source/scan_pipelines/meg_basic_process/MEGVolumLocal01Fwd.h"

#include "afx/MessageBox.h"
#include "dsp/algebra/SortItm.h"
#include "source/cai_engines/source_scan_basic_process/ScanForwardLayerT.h"
#include "source/cai_engines/source_scan_basic_process/ScanSensorRank.h"
#include "source/common_forward_leadfield/Grid3D.h"
#include "source/meg_forward_leadfield/MDataForward.h"
#include "source/solver_core/meg/MDataTimeInverse.h"
#include "source/volume_source_image/VolumSourcImag.h"
#include "virtual_sensors/virtual_sensor_data/VirtSnsPOXlist.h"

#include <algorithm>
#include <cmath>
#include <new>
#include <vector>

// Prepares the forward lead fields and picks, for the inverse data, the sensors that each voxel
// will use. The beam mode stored in the inverse data chooses one selection method; each runs the
// common preparation and then copies or ranks sensors by its own key. Keys such as strength or vb
// are computed on the forward data before the ranking reads them. All selections share the
// sortItems member, and steps report failure by returning 0, which stops the chain.
template class CScanForwardLayer<CMEGVolumLocal00Bsc, CFISrcSnsLf>;
template class CScanLeadFieldMatrices<CMEGVolumLocal02Inv, CFISrcSnsLf>;

int CMEGVolumLocal01Fwd::_11setVirtSnsPos() {
  if (virtSnsList == nullptr || virtSnsList->GetSize() < 1) {
    showMessage(CString("Virtual sensor position has not been defined!?"));
    return 0;
  }
  // The call is made for its effect as well as its result: the next line uses fwdData, which may
  // not exist before it.
  if (getFwd(true) == nullptr) return 0;
  return fwdData->initFwdPosVsp(virtSnsList);
}

int CMEGVolumLocal01Fwd::_16fwdVoxSnsLfd2Svd() {
  // Positions, sensors, lead fields and at least one voxel must all be present before anything is
  // decomposed, so incomplete forward data leave the voxel records untouched.
  if (fwdData == nullptr || fwdData->getFwPos(false) == nullptr || fwdData->getFwChSC() == nullptr ||
      fwdData->getVoxSnsLfx() == nullptr || fwdData->getNumSrc() < 1)
    return 0;
  return decomposeVoxelLeadFields(*this, fwdData, inverse);
}

int CMEGVolumLocal01Fwd::posVirtDewar2VxlSnsLfd() {
  if (!_11setVirtSnsPos()) return 0;
  return finishForward();
}

int CMEGVolumLocal02Inv::fwdVoxSnsLf2InvsVoxSnsLf() {
  if (fwdData == nullptr || timInvData == nullptr) return 0;
  // Modes 2 and 5 share one selection, and an unknown mode returns 0 with the inverse data
  // unchanged. Mode 3 passes nulls, which stand for the pipeline's own forward and inverse data.
  switch (timInvData->m_nBeamMode) {
    case 0:
      return _22setInvVxlSnsLf4AllFwd();
    case 1:
      return _22setInvVxlSnsLf4BeamLfnFwd();
    case 2:
    case 5:
      return _22setInvVxlSnsLf4BeamLfnxFwd();
    case 3:
      return _22setInvVxlSnsLf4BeamLf1Fwd(nullptr, nullptr, timInvData->m_nActLf);
    case 4:
      return _22setInvVxlSnsLf4BeamWtFwd();
    default:
      return 0;
  }
}

int CMEGVolumLocal02Inv::prepareSelection(CMDataForwardqv* forward, CMDataTimeInverseqv* inverse, int64_t k,
                                          int type, bool sort) {
  // The forward data must be complete here because the shared preparation and the copying after it
  // work from these records; k is the number of sensors each voxel record will get.
  if (forward == nullptr || inverse == nullptr || forward->getFwPos(false) == nullptr ||
      forward->getFwChSC() == nullptr || forward->getVoxSnsLfx() == nullptr)
    return 0;
  return prepareVoxelSelection(*this, forward, inverse, k, type, sort);
}

int CMEGVolumLocal02Inv::_22setInvVxlSnsLf4AllFwd() {
  if (fwdData == nullptr || timInvData == nullptr) return 0;
  // No ranking is needed when every forward sensor is taken, so k is the full sensor count and
  // sort is false.
  if (!prepareSelection(fwdData, timInvData, fwdData->getNumSns(), 0, false)) return 0;
  return copyAllVoxelSensors(fwdData, timInvData);
}

int CMEGVolumLocal02Inv::_22setInvVxlSnsLf4BeamLfnFwd() {
  if (fwdData == nullptr || timInvData == nullptr || !fwdData->computLfStrength() ||
      !lowerBeamCount(fwdData, timInvData))
    return 0;
  // The count is read after lowerBeamCount, so that a reduction made there reaches both the record
  // size and the selection.
  const int64_t k = timInvData->m_nTotalSns;
  if (!prepareSelection(fwdData, timInvData, k, 1, true)) return 0;
  return selectVoxelSensorsByKey(fwdData, timInvData, sortItems, k, [](const CFISnsLf& r) { return r.strength; });
}

int CMEGVolumLocal02Inv::_22setInvVxlSnsLf4BeamLf1Fwd(CMDataForwardqv* forward, CMDataTimeInverseqv* inverse,
                                                     int64_t component) {
  if (forward == nullptr) forward = fwdData;
  if (inverse == nullptr) inverse = timInvData;
  // The component indexes the lead field of each sensor record, so it must lie in 0 to getNumLf()
  // - 1; with three components, 3 is refused.
  if (forward == nullptr || inverse == nullptr || component < 0 || component >= forward->getNumLf()) return 0;
  if (!lowerBeamCount(forward, inverse)) return 0;
  const int64_t k = inverse->m_nTotalSns;
  if (!prepareSelection(forward, inverse, k, 3, true)) return 0;
  // The key ignores the sign of the lead field: values of -5 and 5 rank alike.
  return selectVoxelSensorsByKey(forward, inverse, sortItems, k,
                                 [component](const CFISnsLf& r) { return std::fabs(r.getLf(component)); });
}

int CMEGVolumLocal02Inv::_22setInvVxlSnsLf4BeamWtFwd() {
  if (fwdData == nullptr || timInvData == nullptr) return 0;
  // The order matters: the SVD comes first, voxel 0 is then checked for a decomposition, and only
  // after that are the vb keys computed. Index 0 exists because the SVD step returns 0 when there
  // are no voxels.
  if (!_16fwdVoxSnsLfd2Svd() || fwdData->getVoxSnsLfx()[0].svd == nullptr || !fwdData->computVB2LfID3() ||
      !lowerBeamCount(fwdData, timInvData))
    return 0;
  const int64_t k = timInvData->m_nTotalSns;
  if (!prepareSelection(fwdData, timInvData, k, 4, true)) return 0;
  return selectVoxelSensorsByKey(fwdData, timInvData, sortItems, k, [](const CFISnsLf& r) { return r.vb; });
}

int CMEGVolumLocal02Inv::_22setInvVxlSnsLf4BeamLfnxFwd() {
  if (fwdData == nullptr || timInvData == nullptr || !fwdData->computLfStrength()) return 0;
  const int64_t s = fwdData->getNumSns(), m = fwdData->getNumLf();
  int64_t c = timInvData->m_nNormalSns, d = timInvData->m_nVectorSns;
  if (c < 0 || d < 0) return 0;
  // The selection takes c sensors overall plus d for each of the m components. With c = 20, d = 10
  // and m = 3 it needs 50; if only 40 exist and the user agrees, c becomes 40 and d becomes 0.
  // Both are stored back so that the inverse data agree with the records made from them.
  if (s < m * d + c) {
    CString text;
    text.Format("Beam sensors:%d > forward sensors:%d , Correct and continue?!", static_cast<int>(m * d + c),
                static_cast<int>(s));
    if (!askYesNo(text)) return 0;
    c = s;
    d = 0;
    timInvData->m_nNormalSns = static_cast<int32_t>(c);
    timInvData->m_nVectorSns = 0;
  }
  const int64_t k = m * d + c;
  if (!prepareSelection(fwdData, timInvData, k, 2, true)) return 0;
  return selectStrongestThenPerComponent(fwdData, timInvData, sortItems, c, d);
}

