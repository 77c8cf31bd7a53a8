// The EEG forward channel set: private electrode copies; the shared set measures at electrodes.
#include "source/eeg_forward_leadfield/ForwardChnlEeg.h"

#include "afx/MessageBox.h"
#include "core/sensors/electric/EEGelectrode.h"
#include "dataset/channel/MDChannelqv.h"
#include "source/common_forward_leadfield/FwdChnlSetT.h"
#include "source/eeg_forward_leadfield/FISrcElectrodeLf.h"

#include <algorithm>
#include <new>

// Keeps one record per channel with its own deep copy of the electrode, so moving or scaling that
// copy leaves the trial's channel untouched. setChnl2FwdSns fills a record, and its type then
// decides through measuringPoint whether the electrode can be measured at. The shared channel set,
// instantiated here for electrodes, does the nearest-point search on those answers. Every path
// that replaces or drops an electrode goes through cleanCoils.
CForwardC0Electrodeqv::~CForwardC0Electrodeqv() { cleanCoils(); }

CForwardC0Electrodeqv& CForwardC0Electrodeqv::operator=(const CForwardC0Electrodeqv& other) {
  if (this == &other) return *this;
  // Freeing first also nulls the pointer, so a source without an electrode, or a failed
  // allocation, leaves this record without one.
  cleanCoils();
  type = other.type;
  chnlID = other.chnlID;
  if (other.electrode != nullptr) electrode = new (std::nothrow) CEEGelectrodeqv(*other.electrode);
  return *this;
}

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
    // Type -1 matches neither the measuring types 302 and 303 nor the reference type 300, so the
    // record takes no part.
    type = -1;
    return 0;
  }
  // Stored before the electrode check, so a refused channel still carries its index.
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

bool CForwardChnlEegKind::isMeasureChannel(const CMDChannelqv& c) { return c.isEEGMeasureChannel(); }

bool CForwardChnlEegKind::isReferenceChannel(const CMDChannelqv& c) { return c.isEEGReferenceChannel(); }

// A reference electrode (type 300) gives null even though its record holds a copy.
CEEGelectrodeqv* CForwardChnlEegKind::measuringPoint(const CForwardC0Electrodeqv& r) {
  return r.isEEGMeasureSns() ? r.electrode : nullptr;
}

void CForwardChnlEegKind::pointPosition(const CEEGelectrodeqv& e, double p[3]) {
  e.getElectrodePositionD(p[0], p[1], p[2]);
}

template class CFwdChnlSetT<CForwardChnlEegKind>;

CEEGelectrodeqv* CForwardChnlEegqv::findNearestElectrode4Src(const ELECT_POTENT* source) {
  return source != nullptr ? findNearestPoint(source->pos) : nullptr;
}

// The pointer still belongs to the record; null means no record or no electrode.
CEEGelectrodeqv* CForwardChnlEegqv::getEEGSns4ChnlID(int64_t index) const {
  const CForwardC0Electrodeqv* r = recordAt(index);
  return r != nullptr ? r->electrode : nullptr;
}
