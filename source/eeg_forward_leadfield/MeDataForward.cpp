// The EEG forward data: owned parts, initialisation and the mean local sphere.
#include "source/eeg_forward_leadfield/MeDataForward.h"

#include "core/sensors/electric/EEGelectrode.h"
#include "source/common_forward_leadfield/FwdDataStoreT.h"
#include "virtual_sensors/virtual_sensor_data/VirtSnsPOXlist.h"

#include <algorithm>
#include <new>

template class CFwdDataStoreT<CFISrcElectrodeLf>;

CMeDataForward::~CMeDataForward() {
  cleanVoxSnsLfx();
  cleanPos();
  cleanChnl();
}

int CMeDataForward::cleanPos() {
  delete fwPos;
  fwPos = nullptr;
  return 1;
}

int CMeDataForward::cleanChnl() {
  delete fwChnl;
  fwChnl = nullptr;
  return 1;
}

int CMeDataForward::setHeadShape(const double* xyz, int64_t count) {
  headShape.clear();
  if (xyz == nullptr || count <= 0) return 1;
  try {
    headShape.assign(xyz, xyz + 3 * count);
  } catch (const std::bad_alloc&) {
    return 0;
  }
  return 1;
}

int64_t CMeDataForward::getNumChnl() const { return fwChnl ? fwChnl->numChnl : 0; }

CForwardChnlEegqv* CMeDataForward::getFwChnl(bool create) {
  if (!create) return fwChnl;
  if (fwChnl == nullptr) fwChnl = new (std::nothrow) CForwardChnlEegqv;
  if (fwChnl == nullptr) return nullptr;
  fwChnl->dataset = nullptr;
  fwChnl->trial = nullptr;
  fwChnl->goodOnly = 1;
  fwChnl->useRef = 0;
  fwChnl->dataKind = 0;
  return fwChnl;
}

CForwardC0Electrodeqv* CMeDataForward::getFwChSC() const { return fwChnl ? fwChnl->records : nullptr; }

CForwardSrcqv* CMeDataForward::getFwPos(bool create) {
  if (fwPos == nullptr && create) fwPos = new (std::nothrow) CForwardSrcqv;
  return fwPos;
}

CGrid3D* CMeDataForward::getGrid3D() const { return fwPos ? fwPos->getGrid3D() : nullptr; }

int CMeDataForward::initFwdChn(CMEGDataqv* data, CMDTrialqv* trial, int dataKind, int goodOnly, int useRef) {
  if (fwChnl == nullptr) fwChnl = new (std::nothrow) CForwardChnlEegqv;
  if (fwChnl == nullptr) return 0;
  if (!fwChnl->initChnl(data, trial, dataKind, goodOnly, useRef)) return 0;
  numSns = fwChnl->numMea;
  return 1;
}

int CMeDataForward::initFwdPosGrd(const CGrid3D* grid) {
  if (grid == nullptr) return 0;
  if (numSrc != grid->total) cleanVoxSnsLfx();
  if (getFwPos(true) == nullptr) return 0;
  if (!fwPos->setGrid(grid)) return 0;
  numSrc = fwPos->getTotalSrc();
  return 1;
}

int CMeDataForward::initFwdPosVsp(CVirtSnsPOXlistqv* list) {
  if (list == nullptr || list->GetSize() == 0) return 0;
  if (numSrc != list->GetSize()) cleanVoxSnsLfx();
  if (getFwPos(true) == nullptr) return 0;
  if (!fwPos->setVirtSnsPos(list, 3)) return 0;
  numSrc = fwPos->getTotalSrc();
  return 1;
}

int64_t CMeDataForward::getMeanSphere4SnsLocalSpheres(CSphereqv* out, CGrid3D* box) {
  if (fwChnl == nullptr || fwChnl->records == nullptr || fwChnl->numChnl <= 0 || out == nullptr) return 0;
  out->zeroSphere();
  double sum[3] = {0, 0, 0};
  int64_t count = 0;
  forEachElectrode([&](CEEGelectrodeqv& e, CForwardC0Electrodeqv& r) {
    if (!r.isEEGMeasureSns()) return;
    const double* c = e.auxVector;
    for (int k = 0; k < 3; ++k) sum[k] += c[k];
    if (box != nullptr) {
      if (count == 0) {
        box->startX = box->endX = c[0];
        box->startY = box->endY = c[1];
        box->startZ = box->endZ = c[2];
      } else {
        box->startX = std::min(box->startX, c[0]);
        box->startY = std::min(box->startY, c[1]);
        box->startZ = std::min(box->startZ, c[2]);
        box->endX = std::max(box->endX, c[0]);
        box->endY = std::max(box->endY, c[1]);
        box->endZ = std::max(box->endZ, c[2]);
      }
    }
    ++count;
  });
  if (count == 0) return 0;
  const double n = static_cast<double>(count);
  out->setSphere(sum[0] / n, sum[1] / n, sum[2] / n, box ? box->getRadiusMin0Mean1Max2(0) : 0.0);
  return count;
}

int CMeDataForwardqv::checkVoxSnsLfx4Lfd(int64_t components) const {
  if (fwChnl == nullptr || numSns <= 1) return 0;
  if (fwPos == nullptr || fwPos->getTotalSrc() <= 0 || fwPos->getTotalSrc() != numSrc) return 0;
  if (voxSnsLfx == nullptr) return 1;
  return components == numLf && voxSnsLfx[0].numLf == components ? 1 : 0;
}
