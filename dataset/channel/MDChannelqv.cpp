// The complete channel: copy of another channel's identity and sensor, channel arithmetic.
#include "dataset/channel/MDChannelqv.h"

#include "afx/MessageBox.h"
#include "core/sensors/electric/EEGelectrode.h"
#include "core/sensors/electric/MisceSnsr.h"
#include "core/sensors/electric/StimTrig.h"
#include "core/sensors/magnetic/MEGSensor.h"

#include <new>
#include <vector>

namespace {

const char* const kEnoughMemory = "Is there enough memory?!";

// A new object of the class of `source`, assigned from it; null when it cannot be made.
template <class T>
CGeomqv* copyOf(const CGeomqv* source) {
  const T* typed = dynamic_cast<const T*>(source);
  if (!typed) return nullptr;
  T* copy = new (std::nothrow) T;
  if (copy) *copy = *typed;
  return copy;
}

CGeomqv* copySensor(int kind, const CGeomqv* source) {
  switch (kind) {
    case CMDChannel::geomMEGSensor:
      return copyOf<CMEGSensorqv>(source);
    case CMDChannel::geomEEGElectrode:
      return copyOf<CEEGelectrodeqv>(source);
    case CMDChannel::geomStimTrig:
      return copyOf<CStimTrigqv>(source);
    case CMDChannel::geomMisceSensor:
      return copyOf<CMisceSnsrqv>(source);
    default:
      return nullptr;
  }
}

}  // namespace

int CMDChannelqv::copyChannelInfo(const CMDChannelqv* source) {
  if (!source) return 0;
  if (source == this) return 1;
  _cleanGeomHw();
  channelTypeName = source->channelTypeName;
  channelType = source->channelType;
  const int kind = source->geomType;
  if (kind >= geomMEGSensor && kind <= geomMisceSensor && source->sensorObject) {
    CGeomqv* copy = copySensor(kind, source->sensorObject);
    if (!copy || !_attachGeomHw(kind, copy)) {
      AfxMessageBox(kEnoughMemory);
      geomType = kind;
      return 0;
    }
  } else {
    // Kinds copied without an object (accelerometers among them) keep only the kind.
    geomType = kind;
  }
  balanceKind = source->balanceKind;
  balanceCount = source->balanceCount;
  if (source->balanceList && source->balanceCount > 0) {
    MEG_BalInfo* list = new (std::nothrow) MEG_BalInfo[static_cast<size_t>(source->balanceCount)];
    if (!list) {
      balanceCount = 0;
      AfxMessageBox(kEnoughMemory);
      return 0;
    }
    for (int i = 0; i < source->balanceCount; ++i) {
      list[i].index = source->balanceList[i].index;
      list[i].name = source->balanceList[i].name;
      list[i].value = source->balanceList[i].value;
    }
    balanceList = list;
  } else {
    // A count without a list would promise entries that are not there.
    balanceCount = 0;
  }
  megListIndex = source->megListIndex;
  eegListIndex = source->eegListIndex;
  // The unit factor and the unit's name (info text 1) travel together: a copy without the name
  // would read a planar gradiometer's fT/cm as fT and scale an ADC channel's volts as "u".
  infoValue1 = source->infoValue1;
  infoText1 = source->infoText1;
  meg2DX = source->meg2DX;
  meg2DY = source->meg2DY;
  flag2 = source->flag2;
  highlight = source->highlight;
  flag3 = source->flag3;
  infoCount = source->infoCount;
  infoInt1 = source->infoInt1;
  infoInt2 = source->infoInt2;
  infoValue2 = source->infoValue2;
  infoValue5 = source->infoValue5;
  infoValue6 = source->infoValue6;
  channelName = source->channelName;
  recordedName = source->recordedName;
  return 1;
}

int CMDChannelqv::operateChnl(const CMDChannelqv* a, const CMDChannelqv* b, bool, int operation) {
  if (!a || !a->samples || a->sampleCount <= 0) return 0;
  if (!b || !b->samples || b->sampleCount <= 0) return 0;
  const INT64 n = a->sampleCount;
  // b is read over the length of a: a shorter b is refused rather than read past its end.
  if (b->sampleCount < n) return 0;
  // When this channel is one of the operands, initData may replace its buffers: work from
  // copies then.
  std::vector<double> copyA, copyB;
  if (a == this) copyA.assign(a->samples, a->samples + n);
  if (b == this) copyB.assign(b->samples, b->samples + n);
  const double* pa = a == this ? copyA.data() : a->samples;
  const double* pb = b == this ? copyB.data() : b->samples;
  if (!initData(n, false)) return 0;
  double* const backup = getBkData();
  switch (operation) {
    case 0:
      for (INT64 i = 0; i < n; ++i) samples[i] = backup[i] = pa[i] - pb[i];
      break;
    case 1:
      for (INT64 i = 0; i < n; ++i) samples[i] = backup[i] = pa[i] + pb[i];
      break;
    case 2:
      for (INT64 i = 0; i < n; ++i) samples[i] = backup[i] = pa[i] * pb[i];
      break;
    default:
      return 0;
  }
  return 1;
}
