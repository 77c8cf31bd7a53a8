// The MEG forward channel set: private sensor copies; the shared set measures at first coils.
#include "source/meg_forward_leadfield/ForwardChnl.h"

#include "afx/MessageBox.h"
#include "core/sensors/magnetic/BscMagSns.h"
#include "core/sensors/magnetic/MEGSensor.h"
#include "dataset/channel/MDChannelqv.h"
#include "source/common_forward_leadfield/FwdChnlSetT.h"
#include "source/meg_forward_leadfield/FISrcSnsLf.h"

#include <algorithm>
#include <new>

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

bool CForwardChnlMegKind::isMeasureChannel(const CMDChannelqv& c) { return c.isMEGMeasureChannel(); }

bool CForwardChnlMegKind::isReferenceChannel(const CMDChannelqv& c) { return c.isMEGReferenceChannel(); }

CBscMagSnsqv* CForwardChnlMegKind::measuringPoint(const CForwardC0SnsCoilsqv& r) {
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
