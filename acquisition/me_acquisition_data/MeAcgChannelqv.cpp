// The complete acquired channel: geometry set-up from a channel record, copying channel
// information, channel arithmetic.
#include <new>

#include "acquisition/channel_geometry/AcqChnlGeom.h"
#include "acquisition/me_acquisition_data/ElectrodeStatusqv.h"
#include "acquisition/me_acquisition_data/MeAcgChannelqv.h"
#include "afx/MessageBox.h"

namespace {
// Fills one channel from outside: setChnlGeom from a geometry record, copyChannelInfo from another
// channel, and operateChnl with the sample-wise result of two channels. The first two start with
// _cleanGeomHw and then hang a new object from makeGeom on geomHw, so the channel never shares the
// record's or the source's object. Samples are touched by operateChnl alone, which writes the
// working buffer and its backup together. A return of 0 means the request was refused or memory
// ran out.
const char* const kNoMemory = "Is there enough memory?!";
}

// A null record leaves the channel without geometry. The gain is taken before the kind is tested,
// so it changes even when the kind is refused.
int CMeAcgChannelqv::setChnlGeom(const CAcqChnlGeomqv* record) {
  _cleanGeomHw();
  if (!record) return 0;
  geomScale = record->m_dGain;
  const int kind = record->m_nGeomType;
  if (kind < kGeomMEGSensor || kind > kGeomAnalog) return 0;
  // A record without a sensor object still counts as success: only the gain has been taken, and
  // type and names keep their values.
  if (!record->m_pSensor) return 1;
  geomHw = makeGeom(kind, record->m_pSensor);
  if (!geomHw) {
    AfxMessageBox(kNoMemory, MB_OK);
    return 0;
  }
  // Set only after the object exists, because casts of geomHw rely on geomType naming its class.
  geomType = kind;
  // The attributes come from the record's object: the sensor classes' assignments copy only
  // part of it (the accelerometer's type, the electrode's port and address stay behind).
  const CGeomqv* from = record->m_pSensor;
  auto take = [this](int type, const CString& raw, const CString& shown) {
    channelType = type;
    rawName = raw;
    showName = shown;
  };
  switch (kind) {
    case kGeomMEGSensor: {
      const auto* s = static_cast<const CMEGSensorqv*>(from);
      take(s->channelType, s->rawName, s->showName);
      break;
    }
    case kGeomEEGElectrode: {
      const auto* s = static_cast<const CEEGelectrodeqv*>(from);
      take(s->channelType, s->electrodeName, s->givenName);
      break;
    }
    case kGeomStimTrig: {
      const auto* s = static_cast<const CStimTrigqv*>(from);
      take(s->channelType, s->trigName, s->trigName);
      break;
    }
    case kGeomMisceSensor: {
      const auto* s = static_cast<const CMisceSnsrqv*>(from);
      // This kind gets the fixed code 632; the other kinds take the code from their sensor object.
      take(632, s->sensorName, s->sensorName);
      break;
    }
    case kGeomAccelerator: {
      const auto* s = static_cast<const CSensorAcceleratorqv*>(from);
      take(s->channelType, s->acqSensorName, s->sensorName);
      break;
    }
    // Only kGeomAnalog arrives here, since the range test above refused anything outside 1 to 6.
    default: {
      const auto* s = static_cast<const CSensorAnalogqv*>(from);
      take(s->channelType, s->acqSensorName, s->sensorName);
      break;
    }
  }
  if (kind == kGeomEEGElectrode) {
    CElectrodeStatusqv* status = getAcqDataStatus(1);
    // The geometry is complete by now, so a missing status object costs the port, address and
    // board index but not the success.
    if (!status) return 1;
    const auto* electrode = static_cast<const CEEGelectrodeqv*>(from);
    status->portName = CStringA(electrode->comPort);
    status->netAddress = CStringA(electrode->ipAddress);
    // The electrode keeps its board channel index in its own integer word beside the SEEG ids.
    status->boardChannel = electrode->auxInt;
  }
  return 1;
}

// Copies the description, not the recording: samples, backup, current position, gainDirApplied and
// the status object stay as they are in this channel. When an allocation fails it returns 0 with
// the fields assigned up to there already changed.
int CMeAcgChannelqv::copyChannelInfo(const CMeAcgChannelqv* source) {
  if (!source) return 0;
  // Must come before _cleanGeomHw, which would otherwise act on the object that is about to be
  // copied.
  if (source == this) return 1;
  _cleanGeomHw();
  channelTypeName = source->channelTypeName;
  channelType = source->channelType;
  geomType = source->geomType;
  if (source->geomHw && source->geomType >= kGeomMEGSensor && source->geomType <= kGeomMisceSensor) {
    geomHw = makeGeom(source->geomType, source->geomHw);
    if (!geomHw) {
      AfxMessageBox(kNoMemory, MB_OK);
      return 0;
    }
  }
  megBalParam = source->megBalParam;
  megChnlNumBal = source->megChnlNumBal;
  if (source->megBalInf && megChnlNumBal > 0) {
    // The table gets its own array, as the channel owns it; the count was assigned just above and
    // must match its length.
    megBalInf = new (std::nothrow) MEG_BalInfo[static_cast<size_t>(megChnlNumBal)];
    if (!megBalInf) {
      AfxMessageBox(kNoMemory, MB_OK);
      return 0;
    }
    for (int i = 0; i < megChnlNumBal; ++i) megBalInf[i] = source->megBalInf[i];
  }
  megListNumber = source->megListNumber;
  eegListNumber = source->eegListNumber;
  chnlInfoValue1 = source->chnlInfoValue1;
  meg2DPosX = source->meg2DPosX;
  meg2DPosY = source->meg2DPosY;
  chnlInfoValue4 = source->chnlInfoValue4;
  chnlInfoInt1 = source->chnlInfoInt1;
  chnlInfoInt2 = source->chnlInfoInt2;
  chnlInfoInt3 = source->chnlInfoInt3;
  chnlInfoInt4 = source->chnlInfoInt4;
  chnlInfoInt5 = source->chnlInfoInt5;
  geomScale = source->geomScale;
  rangeValue1 = source->rangeValue1;
  rangeValue2 = source->rangeValue2;
  showName = source->showName;
  rawName = source->rawName;
  return 1;
}

// op selects 0 for a - b, 1 for a + b, 2 for a * b: samples 5 and 3 give 2, 8 or 15. The result
// has a's length, and surplus samples of b are ignored.
int CMeAcgChannelqv::operateChnl(const CMeAcgChannelqv* a, const CMeAcgChannelqv* b, bool, int op) {
  if (!a || !a->dataWave || a->totalSample <= 0 || !b || !b->dataWave || b->totalSample <= 0) return 0;
  // b must cover a; an unknown operation would leave the result uninitialised.
  if (b->totalSample < a->totalSample || op < 0 || op > 2) return 0;
  const LONGLONG n = a->totalSample;
  // Reallocating this channel would free an operand's samples.
  if ((a == this || b == this) && (totalSample != n || bkDataSample != n)) return 0;
  if (!initData(n, false)) return 0;
  for (LONGLONG i = 0; i < n; ++i) {
    // Both operands are read before the result is stored, so this channel may itself be a or b.
    const double x = a->dataWave[i], y = b->dataWave[i];
    const double r = op == 0 ? x - y : (op == 1 ? x + y : x * y);
    dataWave[i] = r;
    bkData[i] = r;
  }
  return 1;
}
