// The MEG forward channel set: private sensor copies; the shared set measures at first coils.
#include "source/meg_forward_leadfield/ForwardChnl.h"

#include "afx/MessageBox.h"
#include "core/sensors/magnetic/BscMagSns.h"
#include "core/sensors/magnetic/MEGSensor.h"
#include "core/sensors/magnetic/MegBalInfo.h"
#include "dataset/channel/MDChannelqv.h"
#include "dataset/megdata/MEGDataqv.h"
#include "dataset/trial/MDTrialqv.h"
#include "source/common_forward_leadfield/FwdChnlSetT.h"
#include "source/meg_forward_leadfield/FISrcSnsLf.h"

#include <algorithm>
#include <cmath>
#include <new>
#include <vector>

// Keeps one record per channel, each owning a sensor copy and a block of balancing weights that
// can be changed without touching the dataset. A record is filled from its channel first;
// completeRecords then replaces the weights of measuring records and fills the reference records
// they name. Copies are allocated with nothrow new, so a shortage of memory shows as a null
// pointer that has to be tested. The kind's static functions tell the shared set template which
// channels count and where a sensor is measured.
CForwardC0SnsCoilsqv::~CForwardC0SnsCoilsqv() { cleanCoils(); }

CForwardC0SnsCoilsqv& CForwardC0SnsCoilsqv::operator=(const CForwardC0SnsCoilsqv& other) {
  // Without this test cleanCoils would free the very sensor and weights about to be copied.
  if (this == &other) return *this;
  cleanCoils();
  type = other.type;
  chnlID = other.chnlID;
  valueScale = other.valueScale;
  if (other.sensor != nullptr) sensor = new (std::nothrow) CMEGSensorqv(*other.sensor);
  if (other.bal != nullptr && other.numBal > 0) {
    bal = new (std::nothrow) MEG_BalInfo[static_cast<size_t>(other.numBal)];
    if (bal != nullptr) {
      std::copy(other.bal, other.bal + other.numBal, bal);
      // Set only once the block exists, so numBal never promises records behind a null bal.
      numBal = other.numBal;
    }
  }
  return *this;
}

// Nulling the pointers and zeroing the count makes a second call harmless, which matters because
// the setters, the assignment and the destructor all come through here.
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
  valueScale = 1.0;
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
  // Applied to the private copy, before the coil positions are read below.
  sensor->prepareFwdGeometry(channel->getMEGSampleSign());
  valueScale = 1.0;
  const CBscMagSnsqv* first = sensor->getCoil(0);
  const CBscMagSnsqv* second = sensor->getTotalCoils() >= 2 ? sensor->getCoil(1) : nullptr;
  if (channel->getUnitShortName() == CString("fT/cm") && first && second) {
    const double* a = first->posP4;
    const double* b = second->posP4;
    const double baseline = std::hypot(b[0] - a[0], b[1] - a[1], b[2] - a[2]);
    // A difference of 40 fT over a 20 mm baseline is 20 fT/cm, and 10 / 20 = 0.5 turns the one
    // into the other. Coincident coils keep the scale at 1 and avoid a division by zero.
    if (baseline > 0.0) valueScale = 10.0 / baseline;
  }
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

// The old block is freed before refs is read, so refs must not point into this record's own bal. A
// null or empty list clears the weights and counts as success.
int CForwardC0SnsCoilsqv::setBalance(const MEG_BalInfo* refs, int64_t count) {
  delete[] bal;
  bal = nullptr;
  numBal = 0;
  if (refs == nullptr || count <= 0) return 1;
  bal = new (std::nothrow) MEG_BalInfo[static_cast<size_t>(count)];
  if (bal == nullptr) return 0;
  std::copy(refs, refs + count, bal);
  numBal = count;
  return 1;
}

int64_t CForwardChnlMegKind::completeRecords(CMEGDataqv* data, CMDTrialqv* trial, CForwardC0SnsCoilsqv* records,
                                             int64_t count, int64_t& numRef) {
  if (data == nullptr || trial == nullptr || records == nullptr) return 0;
  int64_t compensated = 0;
  std::vector<MEG_BalInfo> refs;
  for (int64_t j = 0; j < count; ++j) {
    CForwardC0SnsCoilsqv& r = records[j];
    if (!r.isMEGMeasureSns() || r.sensor == nullptr) continue;
    // With no coefficient records for this channel, the weights it took from setChnl2FwdSns stay
    // in force.
    if (data->getChnlGradientRefs(trial, static_cast<int>(j), refs) <= 0) continue;
    if (!r.setBalance(refs.data(), static_cast<int64_t>(refs.size()))) return -1;
    // Taken even with useRef 0: without them compensated lead fields are 15-36 % off (CTF grade 3).
    for (const MEG_BalInfo& b : refs) {
      // Indices outside the set are passed over. A reference that already has a sensor is not
      // taken again, so when two measuring channels name the same one it is copied once and raises
      // numRef once.
      if (b.index < 0 || b.index >= count || records[b.index].sensor != nullptr) continue;
      if (!records[b.index].setChnl2FwdSns(trial->getChannel(b.index), b.index)) {
        if (records[b.index].type != -1) return -1;  // out of memory
        // A named channel without an MEG sensor comes back with type -1 and is left out; the other
        // references are still processed.
        continue;
      }
      if (records[b.index].isMEGReferenceSns()) ++numRef;
    }
    ++compensated;
  }
  return compensated;
}

bool CForwardChnlMegKind::isMeasureChannel(const CMDChannelqv& c) { return c.isMEGMeasureChannel(); }

bool CForwardChnlMegKind::isReferenceChannel(const CMDChannelqv& c) { return c.isMEGReferenceChannel(); }

CBscMagSnsqv* CForwardChnlMegKind::measuringPoint(const CForwardC0SnsCoilsqv& r) {
  // Null for reference sensors and for records without a sensor copy, so neither supplies a
  // measuring point.
  return r.isMEGMeasureSns() && r.sensor ? r.sensor->getCoil(0) : nullptr;
}

void CForwardChnlMegKind::pointPosition(const CBscMagSnsqv& coil, double p[3]) {
  coil.getCoilPositionD(p[0], p[1], p[2]);
}

template class CFwdChnlSetT<CForwardChnlMegKind>;

CBscMagSnsqv* CForwardChnlqv::findNearestCoil4Src(const MAGFIELD* source) {
  return source != nullptr ? findNearestPoint(source->pos) : nullptr;
}

CMEGSensorqv* CForwardChnlqv::getMEGSns4ChnlID(int64_t index) const {
  const CForwardC0SnsCoilsqv* r = recordAt(index);
  return r != nullptr ? r->sensor : nullptr;
}

// Orders 0, 3 and 1 among the measuring sensors give 3. Reference sensors are not considered, and
// a set without records gives 0.
int CForwardChnlqv::getGradientOrder() const {
  int order = 0;
  for (int64_t j = 0; records != nullptr && j < numChnl; ++j)
    if (records[j].isMEGMeasureSns() && records[j].sensor != nullptr)
      order = std::max(order, records[j].sensor->getGradOrderNo());
  return order;
}
