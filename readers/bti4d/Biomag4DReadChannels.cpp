// Channel names, type codes and sensor objects of a trial from the configuration's channel records.
#include "readers/bti4d/Biomag4DRead.h"

#include "core/geometry/CoordinateProcess.h"
#include "core/sensors/electric/EEGelectrode.h"
#include "core/sensors/electric/MisceSnsr.h"
#include "core/sensors/electric/StimTrig.h"
#include "core/sensors/magnetic/MEGSensor.h"
#include "core/sensors/magnetic/MegSquid.h"
#include "dataset/channel/MDChannelqv.h"
#include "dataset/megdata/MEGDataqv.h"
#include "dataset/trial/MDTrialqv.h"

#include <algorithm>
#include <new>

namespace {

constexpr double kPi = 3.14159;

// The area stays in the file's square metres; the radius, which the forward models integrate
// the loop over, is given in the unit of the positions.
void setCoil(CMagCoilqv& coil, const double pos[3], const double dir[3], const BTI_LOOP& loop, double scale) {
  for (int k = 0; k < 3; ++k) {
    coil.posP4[k] = pos[k];
    coil.oriP4[k] = dir[k];
  }
  coil.posP4[3] = 0.0;
  coil.oriP4[3] = 0.0;
  coil.coilTurns = loop.turns;
  coil.coilRadius = loop.radius * scale;
  coil.coilArea = kPi * loop.radius * loop.radius;
}

// A SQUID sensor with the record's loops; null when memory runs out.
CMEGSensorqv* makeSquidSensor(const BTI_CHANNEL_RECORD& r, bool measuring, double scale) {
  auto* sensor = new (std::nothrow) CMEGSensorqv;
  auto* model = sensor ? new (std::nothrow) CMegSquidqv : nullptr;
  if (!model) {
    delete sensor;
    return nullptr;
  }
  const int loops = std::min<int>(static_cast<int>(r.loops.size()), CMEGSensor::kBankSize);
  if (measuring) {
    model->coilCount = loops;
    model->reserveCount = loops;
    model->properGain = 1.0;
    model->gainFactor2 = 1.0;
    model->gainFactor3 = 1.0;
    model->auxCode = 1;
  }
  // The loop records already lie in the frame the channel's device transform maps into (the
  // transform takes the coil's own frame, origin at the coil centre, onto them), so the
  // transform is not applied again: both geometries are the loops, in millimetres and the
  // system's axes, for measuring and reference channels alike.
  for (int c = 0; c < loops; ++c) {
    const BTI_LOOP& loop = r.loops[static_cast<size_t>(c)];
    double pos[3], dir[3];
    for (int k = 0; k < 3; ++k) {
      pos[k] = loop.pos[k] * scale;
      dir[k] = loop.dir[k];
    }
    CCoordinateProcess::cvtCtf_D3Dqv(pos[0], pos[1], pos[2]);
    CCoordinateProcess::cvtCtf_D3Dqv(dir[0], dir[1], dir[2]);
    setCoil(model->dewarCoils[c], pos, dir, loop, scale);
    setCoil(model->headCoils[c], pos, dir, loop, scale);
  }
  sensor->attachSquidModel(model);
  sensor->hardwareType = CMEGSensor::hwSquid;
  sensor->channelType = measuring ? 100 : 10;
  if (loops > 0) sensor->setCoilsHead2work();
  return sensor;
}

}  // namespace

int CBiomag4DRead06ChnlData::setChannelSensors(CMDTrialqv* target) {
  if (!target || !dataset) return 0;
  CMDChannelqv** chans = target->getAllChannelPt();
  const int count = target->getTotalChannel();
  if (!chans) return 0;
  for (int k = 0; k < count && k < static_cast<int>(matchedChannels.size()); ++k) {
    const int m = matchedChannels[static_cast<size_t>(k)];
    CMDChannelqv* ch = chans[k];
    if (m < 0 || !ch) continue;
    const BTI_CHANNEL_RECORD& r = channels[static_cast<size_t>(m)];
    ch->setChannelName(r.name, true);
    ch->setChannelName(r.name, false);
    // The unit label names the samples' unit where they stay in it. Measuring, reference, EEG
    // and external channels are scaled (to femtotesla, microvolts, by 20000): the file's label
    // (T, V) would misname them, so they keep the unit of their kind.
    if (r.type != kBtiMeg && r.type != kBtiReference && r.type != kBtiEeg && r.type != kBtiExternal)
      ch->setUnit(0.0, r.unitLabel);
    CGeomqv* object = nullptr;
    int kind = CMDChannel::geomMisceSensor;
    int code = 632;
    bool shown = false;
    switch (r.type) {
      case kBtiMeg:
      case kBtiReference:
        object = makeSquidSensor(r, r.type == kBtiMeg, positionScale);
        kind = CMDChannel::geomMEGSensor;
        code = r.type == kBtiMeg ? 100 : 10;
        shown = r.type == kBtiMeg;
        break;
      case kBtiEeg: {
        auto* e = new (std::nothrow) CEEGelectrodeqv;
        if (e && r.hasDevice) e->impedance = r.impedance;
        object = e;
        kind = CMDChannel::geomEEGElectrode;
        code = 302;
        shown = true;
        break;
      }
      case kBtiTrigger: {
        auto* t = new (std::nothrow) CStimTrigqv;
        if (t && !r.userText.IsEmpty()) t->trigName = r.userText;
        object = t;
        kind = CMDChannel::geomStimTrig;
        code = 602;
        shown = true;
        break;
      }
      default: {
        auto* s = new (std::nothrow) CMisceSnsrqv;
        if (s) {
          if (r.type == kBtiShorted)
            s->sensorName = "BTI Shorted Device";
          else if (r.type == kBtiUtility || r.type == kBtiExternal || r.type == kBtiDerived) {
            if (!r.userText.IsEmpty()) s->sensorName = r.userText;
          } else {
            s->sensorName = "BTI unknown device";
          }
        }
        object = s;
        code = r.type == kBtiUtility ? 602 : 632;
        break;
      }
    }
    if (!object) return 0;  // out of memory: the remaining channels stay without sensors
    // The table's channel group and channel flag have no field of their own on the channel: the
    // group follows from the type code, and no member of the channel holds a flag of that name.
    ch->setChannelType(code);
    ch->_attachGeomHw(kind, object);
    dataset->setShowChnl4Alltrials(k, shown ? 1 : 0);
  }
  return 1;
}
