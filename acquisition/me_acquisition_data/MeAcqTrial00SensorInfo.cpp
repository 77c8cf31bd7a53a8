// Sensor and electrode lookup of a trial: positions, array extents, name matching, sensor
// parameters and standard cap positions.
#include <algorithm>
#include <cmath>
#include <new>

#include "acquisition/me_acquisition_data/MeAcgChannelqv.h"
#include "acquisition/me_acquisition_data/MeAcqTrialqv.h"
#include "afx/MessageBox.h"
#include "core/sensors/electric/EEGelectrode.h"
#include "core/sensors/electric/MisceSnsr.h"
#include "core/sensors/electric/SensorExtent.h"
#include "core/sensors/electric/StimTrig.h"
#include "core/sensors/magnetic/BscMagSns.h"
#include "core/sensors/magnetic/MEGSensor.h"

// Finds, measures and sets the sensor geometry held by a trial's channels. A channel's geomHw is
// read through megSensorOf and electrodeOf, which give null when it is of another kind. The extent
// methods gather the placed points into a box and store it in megLayout2D or eegLayout2D, from
// which centre and size are then worked out. The setters reuse a geometry object of the right kind
// or replace it, and setEegElectrodePosStd places electrodes by a standard lookup.
bool CMeAcqTrial00SensorInfo::megPlacedPoint(const CMeAcgChannelqv* c, double& x, double& y, double& z) {
  if (!c || c->channelType < 100 || c->channelType > 103) return false;
  const CMEGSensorqv* s = megSensorOf(c);
  if (!s) return false;
  // Coil 0 stands for the whole sensor, so further coils do not widen the extent.
  const CBscMagSnsqv* coil = s->getCoil(0);
  if (!coil) return false;
  coil->getCoilPositionD(x, y, z);
  return true;
}

bool CMeAcqTrial00SensorInfo::eegPlacedPoint(const CMeAcgChannelqv* c, double& x, double& y, double& z) {
  if (!c || c->channelType != 302) return false;
  const CEEGelectrodeqv* e = electrodeOf(c);
  if (!e) return false;
  e->getElectrodePositionD(x, y, z);
  return true;
}

int CMeAcqTrial00SensorInfo::getChannelPos(int index, double& x, double& y, double& z) const {
  // Cleared first, so a missing channel or one without a MEG sensor gives the origin; the return
  // value only tells whether the channel exists.
  x = y = z = 0;
  const CMeAcgChannelqv* c = getChannel(index);
  if (!c) return 0;
  if (const CMEGSensorqv* s = megSensorOf(c)) s->getSnsPos(-1, 0, x, y, z);
  return 1;
}

int CMeAcqTrial00SensorInfo::getChannelPsnDir(double& x, double& y, double& z, double& dx, double& dy, double& dz,
                                               int index) const {
  x = y = z = dx = dy = dz = 0;
  const CMeAcgChannelqv* c = getChannel(index);
  if (!c) return 0;
  if (c->isMEGChannel()) {
    const CMEGSensorqv* s = megSensorOf(c);
    if (!s) return 0;
    s->getSnsPos(-1, 0, x, y, z);
    s->getSnsNmlDir(-1, 0, dx, dy, dz);
    return 1;
  }
  // Only a position is read from an electrode, so dx, dy and dz stay 0.
  if (c->isEEGChannel()) {
    const CEEGelectrodeqv* e = electrodeOf(c);
    if (!e) return 0;
    e->getElectrodePositionD(x, y, z);
    return 1;
  }
  return 0;
}

// With fewer than two channels it returns 0 and leaves the stored layout as it was. Channels
// without a usable point are skipped, not counted as lying at the origin.
int CMeAcqTrial00SensorInfo::measureExtent(bool eeg) {
  if (getTotalChannel() < 2) return 0;
  SensorBox3D box;
  for (int i = 0; i < channelCount; ++i) {
    double p[3];
    if (eeg ? eegPlacedPoint(channels[i], p[0], p[1], p[2]) : megPlacedPoint(channels[i], p[0], p[1], p[2])) box.add(p);
  }
  return box.storeInto(eeg ? eegLayout2D : megLayout2D);
}

int CMeAcqTrial00SensorInfo::getMeasureMegCoilADimension() { return measureExtent(false); }
int CMeAcqTrial00SensorInfo::getMeasureEegElctDimension() { return measureExtent(true); }

int CMeAcqTrial00SensorInfo::getMeasureMegSnsrCntDmn(double& cx, double& cy, double& cz, double& sx, double& sy,
                                                      double& sz) {
  // Has to come first: it refreshes megLayout2D, which the next line reads.
  getMeasureMegCoilADimension();
  centreAndExtent3D(megLayout2D, cx, cy, cz, sx, sy, sz);
  return 1;
}

int CMeAcqTrial00SensorInfo::getMeasureEegElctCntDmn(double& cx, double& cy, double& cz, double& sx, double& sy,
                                                      double& sz) {
  getMeasureEegElctDimension();
  centreAndExtent3D(eegLayout2D, cx, cy, cz, sx, sy, sz);
  // The centre and size are already filled in when the size is refused; only the return value
  // tells the caller.
  if (!eegArraySizeAccepted(sx, sy, sz, false)) return 0;
  return 1;
}

// Returns -1 without a channel, 0 for an empty oldText, else the number of replacements. Starting
// from rawName keeps repeated calls from building on each other: a raw name MEG 001 with its space
// replaced by nothing gives MEG001 each time.
int CMeAcqTrial00SensorInfo::replaceDataChannlName(const CString& oldText, const CString& newText, int index,
                                                    bool fromRaw) {
  CMeAcgChannelqv* c = entry(index);
  if (!c) return -1;
  if (fromRaw) c->showName = c->rawName;
  if (oldText.IsEmpty()) return 0;
  return c->showName.Replace(oldText, newText);
}

CMEGSensorqv* CMeAcqTrial00SensorInfo::getMEGTrialSensorqv(int index) const { return megSensorOf(getChannel(index)); }

int CMeAcqTrial00SensorInfo::setMEGSensorAll(const CMEGSensorqv* sensor, int index) {
  CMeAcgChannelqv* c = getChannel(index);
  if (!sensor || !c || !c->isMEGChannel()) return 0;
  if (!megSensorOf(c)) {
    // Allocated before the old object is deleted, so a failure keeps the channel's geometry.
    auto* s = new (std::nothrow) CMEGSensorqv;
    if (!s) return 0;
    delete c->geomHw;  // an object of another kind; the channel's kind and names stay
    c->geomHw = s;
  }
  *static_cast<CMEGSensorqv*>(c->geomHw) = *sensor;
  c->geomType = CMeAcgChannel::kGeomMEGSensor;
  return 1;
}

namespace {
// The geometry object of the class kind names, made new (the old object deleted) when the
// channel holds none or one of another kind; null when the allocation fails.
template <class T>
T* ensureGeom(CMeAcgChannelqv* c, int kind) {
  // An object of the right kind is kept, so pointers to it stay valid; replacing one of another
  // kind leaves earlier pointers to it dangling.
  if (c->geomHw && c->geomType == kind) return static_cast<T*>(c->geomHw);
  T* object = new (std::nothrow) T;
  if (!object) return nullptr;
  delete c->geomHw;  // not _cleanGeomHw: the channel's kind, set from the template, stays
  c->geomHw = object;
  c->geomType = kind;
  return object;
}
}  // namespace

int CMeAcqTrial00SensorInfo::setMEGSensorParameter(const CMEGSensorqv* t, int index) {
  CMeAcgChannelqv* c = getChannel(index);
  if (!t || !c) return 0;
  const int kind = t->channelType;
  c->channelType = kind;
  // The kind code picks the class: 10 to 200 a MEG sensor, 300 to 354 an electrode, 600 to 602 a
  // trigger, and everything else, such as 250, the miscellaneous sensor.
  if (kind >= 10 && kind <= 200) {
    auto* s = ensureGeom<CMEGSensorqv>(c, CMeAcgChannel::kGeomMEGSensor);
    if (!s) return 0;
    *s = *t;
    s->setCoilsHead2work();
  } else if (kind >= 300 && kind <= 354) {
    auto* e = ensureGeom<CEEGelectrodeqv>(c, CMeAcgChannel::kGeomEEGElectrode);
    if (!e) return 0;
    // Only position and direction, four values each, pass to the electrode; setEegElectrodePosStd
    // takes its name from the channel.
    std::copy(t->snsPosP4, t->snsPosP4 + 4, e->position);
    std::copy(t->snsOriP4, t->snsOriP4 + 4, e->direction);
  } else if (kind >= 600 && kind <= 602) {
    auto* s = ensureGeom<CStimTrigqv>(c, CMeAcgChannel::kGeomStimTrig);
    if (!s) return 0;
    s->trigName = t->rawName;
  } else {
    auto* m = ensureGeom<CMisceSnsrqv>(c, CMeAcgChannel::kGeomMisceSensor);
    if (!m) return 0;
    m->sensorName = t->rawName;
  }
  return 1;
}

int CMeAcqTrial00SensorInfo::setMEGSensorName(const CString& raw, const CString& shown, int index) {
  CMeAcgChannelqv* c = getChannel(index);
  if (!c) return 0;
  c->rawName = raw;
  c->showName = shown;
  return 1;
}

// Goes on past a matching channel that has no MEG sensor, where findByName would stop at the first
// matching name. Returns 0 when none is found.
double CMeAcqTrial00SensorInfo::getReferenceSensorGain(const CString& text) const {
  for (int i = 0; i < getTotalChannel(); ++i) {
    const CMeAcgChannelqv* c = channels[i];
    if (c && text.Find(c->showName) >= 0) {
      if (CMEGSensorqv* s = megSensorOf(c)) return s->sensorGain();
    }
  }
  return 0;
}

// The shown name is looked for inside the text, so the text may be longer. A miss gives null, not
// the current channel.
CMeAcgChannelqv* CMeAcqTrial00SensorInfo::findChannel4SensorName(const CString& text) const {
  return entry(findByName(text, false));
}

int CMeAcqTrial00SensorInfo::findSensorGradOrderNo(const CString& text) const {
  for (int i = 0; i < getTotalChannel(); ++i) {
    const CMeAcgChannelqv* c = channels[i];
    if (c && text.Find(c->showName) >= 0) {
      if (const CMEGSensorqv* s = megSensorOf(c)) return s->getGradOrderNo();
    }
  }
  return -1;
}

int CMeAcqTrial00SensorInfo::isMEGChannel(int index) const {
  const CMeAcgChannelqv* c = getChannel(index);
  return c && c->isMEGChannel() ? 1 : 0;
}

int CMeAcqTrial00SensorInfo::isEEGChannel(int index) const {
  const CMeAcgChannelqv* c = getChannel(index);
  return c && c->isEEGChannel() ? 1 : 0;
}

// Returns the number of electrodes placed. A null channel or an EEG channel without an electrode
// object ends the run with 0, but electrodes handled before it keep what was set.
int CMeAcqTrial00SensorInfo::setEegElectrodePosStd(bool quiet, bool cap74) {
  if (!channels) return 0;
  int placed = 0;
  for (int i = 0; i < channelCount; ++i) {
    CMeAcgChannelqv* c = channels[i];
    if (!c) return 0;
    if (!c->isEEGChannel()) continue;
    CEEGelectrodeqv* e = electrodeOf(c);
    if (!e) return 0;
    // The name is taken over once; a later renaming of the channel does not reach the electrode
    // here.
    if (!e->nameFromChannel) {
      e->electrodeName = c->showName;
      e->nameFromChannel = 1;
    }
    int hit = cap74 ? e->findPosEasyCap74() : e->findPosMe();
    // A negative result means no match; findAll is the fallback for either lookup.
    if (hit < 0) hit = e->findAll();
    if (hit < 0) {
      // Without quiet, each failed electrode raises its own message box; either way the loop goes
      // on with the next channel.
      if (!quiet) {
        CString text;
        text.Format("Find standard position for %s error", e->electrodeName);
        AfxMessageBox(text);
      }
      continue;
    }
    // The lookup leaves the table's channel code in electrodeType (302 for the cap entries).
    if (e->electrodeType <= 4000) c->channelType = e->electrodeType;
    e->positionSet = 1;
    ++placed;
  }
  return placed;
}
