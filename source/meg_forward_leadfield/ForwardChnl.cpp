// The MEG forward channel set: private sensor copies, the dewar centre and the nearest coil.
#include "source/meg_forward_leadfield/ForwardChnl.h"

#include "afx/MessageBox.h"
#include "analysis/channel_coherence/SnsCohFace.h"
#include "core/sensors/magnetic/BscMagSns.h"
#include "core/sensors/magnetic/MEGSensor.h"
#include "dataset/channel/MDChannelqv.h"
#include "dataset/megdata/MEGDataqv.h"
#include "dataset/trial/MDTrialqv.h"
#include "source/meg_forward_leadfield/FISrcSnsLf.h"

#include <algorithm>
#include <new>
#include <unordered_set>

CForwardC0SnsCoilsqv::~CForwardC0SnsCoilsqv() { cleanCoils(); }

int CForwardC0SnsCoilsqv::cleanCoils() {
  delete sensor;
  sensor = nullptr;
  delete[] bal;
  bal = nullptr;
  numBal = 0;
  return 1;
}

int CForwardC0SnsCoilsqv::reset() {
  cleanCoils();
  chnlID = type = 0;
  return 1;
}

int CForwardC0SnsCoilsqv::setChnl2FwdSns(CMDChannelqv* channel, int64_t index) {
  cleanCoils();
  if (channel == nullptr) {
    type = -1;
    return 0;
  }
  chnlID = index;
  const CMEGSensorqv* source = channel->isMEGChannel() ? channel->getMEGSensorqv() : nullptr;
  if (source == nullptr) {
    type = -1;
    return 0;
  }
  sensor = new (std::nothrow) CMEGSensorqv(*source);
  if (sensor == nullptr) return 0;
  type = channel->getChannelType();
  const int count = channel->getMegChnlNumBal();
  const MEG_BalInfo* from = channel->getMegBalInf();
  if (count > 0 && from != nullptr) {
    bal = new (std::nothrow) MEG_BalInfo[static_cast<size_t>(count)];
    if (bal == nullptr) return 0;
    std::copy(from, from + count, bal);
    numBal = count;
  }
  return 1;
}

CForwardChnlqv::~CForwardChnlqv() { cleanSnsCoils(); }

int CForwardChnlqv::cleanSnsCoils() {
  delete[] records;
  records = nullptr;
  numChnl = numMea = numRef = 0;
  return 1;
}

int CForwardChnlqv::initChnl(CMEGDataqv* data, CMDTrialqv* t, int kind, int good, int ref) {
  dataset = data;
  trial = t;
  dataKind = kind;
  goodOnly = good;
  useRef = ref;
  if (trial == nullptr) return 0;
  return updateChnl();
}

int CForwardChnlqv::updateChnl() {
  if (trial == nullptr) return 0;
  switch (dataKind) {
    case 0:
      return updateChnl01Basic();
    case 1:
      return updateChnl02Spctm();
    case 2:
      return updateChnl03Cxc();
    default:
      return 0;
  }
}

template <class RoleOf>
int CForwardChnlqv::rebuild(RoleOf role) {
  cleanSnsCoils();
  coordState = unitState = 0;
  shift[0] = shift[1] = shift[2] = 0.0;
  if (trial == nullptr) return 0;
  const int n = trial->getTotalChannel();
  if (n <= 1) return 0;
  CMDChannelqv** channels = trial->getAllChannelPt();
  if (channels == nullptr) return 0;
  records = new (std::nothrow) CForwardC0SnsCoilsqv[static_cast<size_t>(n)];
  if (records == nullptr) return 0;
  int64_t mea = 0, ref = 0;
  for (int j = 0; j < n; ++j) {
    const Role r = role(j, channels[j]);
    if (r == Role::none) {
      records[j].type = -1;
      continue;
    }
    if (!records[j].setChnl2FwdSns(channels[j], j)) {
      numChnl = n;
      numMea = mea;
      numRef = ref;
      return 0;
    }
    (r == Role::measuring ? mea : ref) += 1;
  }
  numChnl = n;
  numMea = mea;
  numRef = ref;
  return 1;
}

int CForwardChnlqv::updateChnl01Basic() {
  return rebuild([this](int j, CMDChannelqv* c) {
    if (c == nullptr) return Role::none;
    if (goodOnly && (dataset == nullptr || !dataset->isGoodChnl4Alltrials(j))) return Role::none;
    if (c->isMEGMeasureChannel()) return Role::measuring;
    if (useRef && c->isMEGReferenceChannel()) return Role::reference;
    return Role::none;
  });
}

int CForwardChnlqv::updateChnl02Spctm() {
  return rebuild([this](int, CMDChannelqv* c) {
    if (c == nullptr) return Role::none;
    if (c->isMEGMeasureChannel() && c->getSpctmChnlA(false) != nullptr) return Role::measuring;
    if (useRef && c->isMEGReferenceChannel()) return Role::reference;
    return Role::none;
  });
}

int CForwardChnlqv::updateChnl03Cxc() {
  if (trial == nullptr) return 0;
  CSnsCohFaceqv* face = trial->getCoherenceFaceqvTime(false);
  CSnsCohDataqv* coherence = face ? face->getCoherenceData(0) : nullptr;
  if (coherence == nullptr) return 0;
  std::unordered_set<int> listed;
  // The channels of the coherence matrix: the row and column channels of its cells.
  for (INT64 r = 0; r < coherence->rowTotal; ++r) {
    for (INT64 c = 0; c < coherence->columnTotal; ++c) {
      if (const CWavChnlChnlDataqv* cell = coherence->cellAt(r, c)) {
        listed.insert(static_cast<int>(cell->rowChannel));
        listed.insert(static_cast<int>(cell->colChannel));
      }
    }
  }
  const int result = rebuild([&](int j, CMDChannelqv* c) {
    if (c == nullptr) return Role::none;
    if (listed.count(j)) {
      if (c->isMEGMeasureChannel()) return Role::measuring;
      AfxMessageBox("Non-MEG Sensor Cxc data for source scan?!", MB_OK);
    }
    if (useRef && c->isMEGReferenceChannel()) return Role::reference;
    return Role::none;
  });
  dataKind = 2;
  return result;
}

int CForwardChnlqv::updateDewarCnt() {
  if (records == nullptr || numChnl <= 0) return 0;
  dewarSphere.zeroSphere();
  coilBox.reset();
  double sum[3] = {0, 0, 0};
  int64_t count = 0;
  for (int64_t j = 0; j < numChnl; ++j) {
    const CForwardC0SnsCoilsqv& r = records[j];
    const CBscMagSnsqv* coil = r.isMEGMeasureSns() && r.sensor ? r.sensor->getCoil(0) : nullptr;
    if (coil == nullptr) continue;
    double p[3];
    coil->getCoilPositionD(p[0], p[1], p[2]);
    for (int k = 0; k < 3; ++k) sum[k] += p[k];
    if (count == 0) {
      coilBox.startX = coilBox.endX = p[0];
      coilBox.startY = coilBox.endY = p[1];
      coilBox.startZ = coilBox.endZ = p[2];
    } else {
      coilBox.startX = std::min(coilBox.startX, p[0]);
      coilBox.startY = std::min(coilBox.startY, p[1]);
      coilBox.startZ = std::min(coilBox.startZ, p[2]);
      coilBox.endX = std::max(coilBox.endX, p[0]);
      coilBox.endY = std::max(coilBox.endY, p[1]);
      coilBox.endZ = std::max(coilBox.endZ, p[2]);
    }
    ++count;
  }
  if (count == 0) return 0;
  const double n = static_cast<double>(count);
  dewarSphere.setSphere(sum[0] / n, sum[1] / n, sum[2] / n, coilBox.getRadiusMin0Mean1Max2(0));
  return 1;
}

CBscMagSnsqv* CForwardChnlqv::findNearestCoil4Src(const MAGFIELD* source) {
  if (source == nullptr || records == nullptr || numChnl <= 0) return nullptr;
  CBscMagSnsqv* best = nullptr;
  double bestD2 = 0.0;
  for (int64_t j = 0; j < numChnl; ++j) {
    const CForwardC0SnsCoilsqv& r = records[j];
    CBscMagSnsqv* coil = r.isMEGMeasureSns() && r.sensor ? r.sensor->getCoil(0) : nullptr;
    if (coil == nullptr) continue;
    double p[3];
    coil->getCoilPositionD(p[0], p[1], p[2]);
    const double dx = p[0] - source->pos[0], dy = p[1] - source->pos[1], dz = p[2] - source->pos[2];
    const double d2 = dx * dx + dy * dy + dz * dz;
    if (d2 < 1e-100) {
      AfxMessageBox("Distance between coil and src almost zero", MB_OK);
      return nullptr;
    }
    if (best == nullptr || d2 < bestD2) {
      best = coil;
      bestD2 = d2;
    }
  }
  return best;
}

int CForwardChnlqv::resetModes() {
  coordState = unitState = 0;
  return 1;
}

CMEGSensorqv* CForwardChnlqv::getMEGSns4ChnlID(int64_t index) const {
  if (records == nullptr || numChnl <= 0 || index < 0 || index >= numChnl) return nullptr;
  return records[index].sensor;
}
