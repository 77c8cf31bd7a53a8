// Small trials for the trial tests: channels of a kind with samples, sensors and electrodes at
// given points, and a geometry object that reports its own destruction.
#pragma once

#include <vector>

#include "acquisition/me_acquisition_data/MeAcgChannelqv.h"
#include "acquisition/me_acquisition_data/MeAcqTrialqv.h"
#include "core/sensors/electric/EEGelectrode.h"
#include "core/sensors/electric/MisceSnsr.h"
#include "core/sensors/magnetic/MEGSensor.h"

namespace trialtest {

// A new channel of the kind with that shown name (raw name too) and those samples in both buffers.
inline CMeAcgChannelqv* channel(int kind, const char* name, const std::vector<double>& samples = {}) {
  auto* c = new CMeAcgChannelqv;
  c->channelType = kind;
  c->showName = name;
  c->rawName = name;
  if (!samples.empty()) c->addData(static_cast<LONGLONG>(samples.size()), samples.data());
  return c;
}

// Appends a channel to the trial and returns it.
inline CMeAcgChannelqv* add(CMeAcqTrialqv& t, int kind, const char* name, const std::vector<double>& samples = {}) {
  CMeAcgChannelqv* c = channel(kind, name, samples);
  t._addChnl(c, -1);
  return c;
}

// Gives the channel a SQUID MEG sensor whose first coil sits at (x, y, z).
inline CMEGSensorqv* placeSensor(CMeAcgChannelqv* c, double x, double y, double z) {
  auto* s = new CMEGSensorqv;
  s->setSnsPos(CMEGSensor::hwSquid, 0, x, y, z);
  delete c->geomHw;
  c->geomHw = s;
  c->geomType = CMeAcgChannel::kGeomMEGSensor;
  return s;
}

// Gives the channel an EEG electrode at (x, y, z).
inline CEEGelectrodeqv* placeElectrode(CMeAcgChannelqv* c, double x, double y, double z) {
  auto* e = new CEEGelectrodeqv;
  e->position[0] = x;
  e->position[1] = y;
  e->position[2] = z;
  delete c->geomHw;
  c->geomHw = e;
  c->geomType = CMeAcgChannel::kGeomEEGElectrode;
  return e;
}

// A geometry object that counts its destructions, to show that owners delete what they drop.
struct WatchedGeom : CMisceSnsrqv {
  explicit WatchedGeom(int& deaths) : deaths(deaths) {}
  ~WatchedGeom() override { ++deaths; }
  int& deaths;
};

inline void watch(CMeAcgChannelqv* c, int& deaths) {
  delete c->geomHw;
  c->geomHw = new WatchedGeom(deaths);
  c->geomType = CMeAcgChannel::kGeomMisceSensor;
}

}  // namespace trialtest
