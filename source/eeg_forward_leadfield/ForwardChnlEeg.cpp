// The EEG forward channel set: private electrode copies, their centre and the nearest electrode.
#include "source/eeg_forward_leadfield/ForwardChnlEeg.h"

#include "afx/MessageBox.h"
#include "analysis/channel_coherence/SnsCohFace.h"
#include "core/sensors/electric/EEGelectrode.h"
#include "dataset/channel/MDChannelqv.h"
#include "dataset/megdata/MEGDataqv.h"
#include "dataset/trial/MDTrialqv.h"
#include "source/eeg_forward_leadfield/FISrcElectrodeLf.h"

#include <algorithm>
#include <new>
#include <unordered_set>

CForwardC0Electrodeqv::~CForwardC0Electrodeqv() { cleanCoils(); }

int CForwardC0Electrodeqv::cleanCoils() {
  delete electrode;
  electrode = nullptr;
  return 1;
}

int CForwardC0Electrodeqv::reset() {
  cleanCoils();
  chnlID = type = 0;
  return 1;
}

int CForwardC0Electrodeqv::setChnl2FwdSns(CMDChannelqv* channel, int64_t index) {
  cleanCoils();
  if (channel == nullptr) {
    type = -1;
    return 0;
  }
  chnlID = index;
  const CEEGelectrodeqv* source = channel->getEegElectrode(0);
  if (source == nullptr) {
    type = -1;
    return 0;
  }
  electrode = new (std::nothrow) CEEGelectrodeqv(*source);
  if (electrode == nullptr) return 0;
  type = channel->getChannelType();
  return 1;
}

CForwardChnlEegqv::~CForwardChnlEegqv() { cleanSnsCoils(); }

int CForwardChnlEegqv::cleanSnsCoils() {
  delete[] records;
  records = nullptr;
  numChnl = numMea = numRef = 0;
  return 1;
}

int CForwardChnlEegqv::initChnl(CMEGDataqv* data, CMDTrialqv* t, int kind, int good, int ref) {
  dataset = data;
  trial = t;
  dataKind = kind;
  goodOnly = good;
  useRef = ref;
  if (trial == nullptr) return 0;
  return updateChnl();
}

int CForwardChnlEegqv::updateChnl() {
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
int CForwardChnlEegqv::rebuild(RoleOf role) {
  cleanSnsCoils();
  coordState = unitState = 0;
  shift[0] = shift[1] = shift[2] = 0.0;
  if (trial == nullptr) return 0;
  const int n = trial->getTotalChannel();
  if (n <= 1) return 0;
  CMDChannelqv** channels = trial->getAllChannelPt();
  if (channels == nullptr) return 0;
  records = new (std::nothrow) CForwardC0Electrodeqv[static_cast<size_t>(n)];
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

int CForwardChnlEegqv::updateChnl01Basic() {
  return rebuild([this](int j, CMDChannelqv* c) {
    if (c == nullptr) return Role::none;
    if (goodOnly && (dataset == nullptr || !dataset->isGoodChnl4Alltrials(j))) return Role::none;
    if (c->isEEGMeasureChannel()) return Role::measuring;
    if (useRef && c->isEEGReferenceChannel()) return Role::reference;
    return Role::none;
  });
}

int CForwardChnlEegqv::updateChnl02Spctm() {
  return rebuild([this](int, CMDChannelqv* c) {
    if (c == nullptr) return Role::none;
    if (c->isEEGMeasureChannel() && c->getSpctmChnlA(false) != nullptr) return Role::measuring;
    if (useRef && c->isEEGReferenceChannel()) return Role::reference;
    return Role::none;
  });
}

int CForwardChnlEegqv::updateChnl03Cxc() {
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
      if (c->isEEGMeasureChannel()) return Role::measuring;
      AfxMessageBox("Non-MEG Sensor Cxc data for source scan?!", MB_OK);
    }
    if (useRef && c->isEEGReferenceChannel()) return Role::reference;
    return Role::none;
  });
  dataKind = 2;
  return result;
}

int CForwardChnlEegqv::updateDewarCnt() {
  if (records == nullptr || numChnl <= 0) return 0;
  dewarSphere.zeroSphere();
  coilBox.reset();
  double sum[3] = {0, 0, 0};
  int64_t count = 0;
  for (int64_t j = 0; j < numChnl; ++j) {
    const CForwardC0Electrodeqv& r = records[j];
    if (!r.isEEGMeasureSns() || r.electrode == nullptr) continue;
    double p[3];
    r.electrode->getElectrodePositionD(p[0], p[1], p[2]);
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

CEEGelectrodeqv* CForwardChnlEegqv::findNearestElectrode4Src(const ELECT_POTENT* source) {
  if (source == nullptr || records == nullptr || numChnl <= 0) return nullptr;
  CEEGelectrodeqv* best = nullptr;
  double bestD2 = 0.0;
  for (int64_t j = 0; j < numChnl; ++j) {
    const CForwardC0Electrodeqv& r = records[j];
    CEEGelectrodeqv* coil = r.isEEGMeasureSns() ? r.electrode : nullptr;
    if (coil == nullptr) continue;
    double p[3];
    coil->getElectrodePositionD(p[0], p[1], p[2]);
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

int CForwardChnlEegqv::resetModes() {
  coordState = unitState = 0;
  return 1;
}

CEEGelectrodeqv* CForwardChnlEegqv::getEEGSns4ChnlID(int64_t index) const {
  if (records == nullptr || numChnl <= 0 || index < 0 || index >= numChnl) return nullptr;
  return records[index].electrode;
}
