// CAcqChnlGeom ... CAcqChnlGeomqv: one channel that an acquisition device delivers: its kind,
// the sensor object of that kind, and the per-channel flags the acquired data set takes over.
#pragma once

#include "afx/String.h"
#include "core/sensors/electric/EEGelectrode.h"
#include "core/sensors/electric/Geom.h"
#include "core/sensors/electric/MisceSnsr.h"
#include "core/sensors/electric/SensorAccelerator.h"
#include "core/sensors/electric/SensorAnalog.h"
#include "core/sensors/electric/StimTrig.h"
#include "core/sensors/magnetic/MEGSensor.h"

#include <cstdint>
#include <memory>

class CAcqChnlGeom {
 public:
  // Values of m_nGeomType: kinds 0 to 5 are those of the sensor objects' own records.
  enum GeomKind : int32_t {
    kindNone = CGeomqv::geomNone,
    kindMagSensor = CGeomqv::geomMEGSensor,
    kindElectrode = CGeomqv::geomEEGElectrode,
    kindTrigger = CGeomqv::geomStimTrig,
    kindMisc = CGeomqv::geomMisceSensor,
    kindAccelerator = CGeomqv::geomAccelerator,
    kindAnalog = 6,
    kindResponse = 7,
    kindTimer = 8,
  };

  CAcqChnlGeom() = default;
  // The lower layers copy every field as it is, the sensor pointer included.
  CAcqChnlGeom(const CAcqChnlGeom&) = default;
  CAcqChnlGeom& operator=(const CAcqChnlGeom&) = default;
  // Does not delete the sensor object: only clean() does.
  ~CAcqChnlGeom() = default;

  // Deletes the sensor object of kinds 1 to 8 (other kinds only forget the pointer), then
  // kind 0. The byte block stays. Returns 1.
  int clean() {
    if (m_nGeomType >= kindMagSensor && m_nGeomType <= kindTimer) delete m_pSensor;
    m_pSensor = nullptr;
    m_nGeomType = kindNone;
    return 1;
  }

  CString getGeomTypeName() const {
    switch (m_nGeomType) {
      case kindMagSensor: return CString("Magnetic Sensor");
      case kindElectrode: return CString("EEG Electrode");
      case kindTrigger: return CString("Trigger");
      case kindMisc: return CString("Misc Channel");
      case kindAccelerator: return CString("Acceleration sensor");
      default: return CString("Unknown Channel");
    }
  }

  // The channel name the sensor object holds, or the kind's "... empty!?" text without one.
  CString getGeom2ChnlName() const {
    switch (m_nGeomType) {
      case kindMagSensor:
        if (const auto* s = sensorAs<CMEGSensorqv>()) return s->rawName;
        return CString("MagSns empty!?");
      case kindElectrode:
        if (const auto* s = sensorAs<CEEGelectrodeqv>()) return s->electrodeName;
        return CString("Electrode empty!?");
      case kindTrigger:
        if (const auto* s = sensorAs<CStimTrigqv>()) return s->trigName;
        return CString("Stim empty!?");
      case kindAccelerator:
        if (const auto* s = sensorAs<CSensorAcceleratorqv>()) return s->sensorName;
        return CString("Acc empty!?");
      case kindMisc:
      case kindResponse:
      case kindTimer:
        if (const auto* s = sensorAs<CMisceSnsrqv>()) return s->sensorName;
        return CString(m_nGeomType == kindMisc       ? "Misc empty!?"
                       : m_nGeomType == kindResponse ? "Response empty!?"
                                                     : "Timer empty!?");
      default: return CString("Unknown Geomtry-Channel");
    }
  }

  // 1 for kinds 1 to 5 (nothing set without a sensor object), 0 for any other kind.
  int setGeom2ChnlName(CString name, CString label) {
    switch (m_nGeomType) {
      case kindMagSensor:
        if (auto* s = sensorAs<CMEGSensorqv>()) {
          s->rawName = name;
          s->showName = label;
        }
        return 1;
      case kindElectrode:
        if (auto* s = sensorAs<CEEGelectrodeqv>()) {
          s->electrodeName = name;
          s->givenName = label;
        }
        return 1;
      case kindTrigger:
        if (auto* s = sensorAs<CStimTrigqv>()) s->trigName = name;
        return 1;
      case kindMisc:
        if (auto* s = sensorAs<CMisceSnsrqv>()) {
          s->sensorName = name;
          s->acqSensorName = label;
        }
        return 1;
      case kindAccelerator:
        if (auto* s = sensorAs<CSensorAcceleratorqv>()) s->sensorName = name;
        return 1;
      default: return 0;
    }
  }

  // The sensor's own set-up dialog; its result, or 0 for other kinds or without a sensor.
  int geomSetup() {
    switch (m_nGeomType) {
      case kindMagSensor:
        if (auto* s = sensorAs<CMEGSensorqv>()) return s->setupSensorOpm();
        return 0;
      case kindElectrode:
        if (auto* s = sensorAs<CEEGelectrodeqv>()) return s->setupElectrode();
        return 0;
      case kindTrigger:
        if (auto* s = sensorAs<CStimTrigqv>()) return s->setupTrig();
        return 0;
      default: return 0;
    }
  }

  // v: position x, y, z then orientation x, y, z. 1 for kinds 1 and 2 (also without a sensor),
  // 0 for other kinds and a null v.
  int setPosOrn(const double* v) {
    if (!v) return 0;
    if (m_nGeomType == kindMagSensor) {
      if (auto* s = sensorAs<CMEGSensorqv>()) {
        s->setSnsPos(-1, 0, v[0], v[1], v[2]);
        s->setSnsOrn(-1, 0, v[3], v[4], v[5]);
      }
      return 1;
    }
    if (m_nGeomType == kindElectrode) {
      if (auto* s = sensorAs<CEEGelectrodeqv>()) {
        for (int i = 0; i < 3; ++i) {
          s->position[i] = v[i];
          s->direction[i] = v[3 + i];
        }
      }
      return 1;
    }
    return 0;
  }

  // The reverse of setPosOrn; without a sensor v is left as it is.
  int getPosOrn(double* v) const {
    if (!v) return 0;
    if (m_nGeomType == kindMagSensor) {
      if (const auto* s = sensorAs<CMEGSensorqv>()) {
        s->getSnsPos(-1, 0, v[0], v[1], v[2]);
        s->getSnsOrn(-1, 0, v[3], v[4], v[5]);
      }
      return 1;
    }
    if (m_nGeomType == kindElectrode) {
      if (const auto* s = sensorAs<CEEGelectrodeqv>()) {
        for (int i = 0; i < 3; ++i) {
          v[i] = s->position[i];
          v[3 + i] = s->direction[i];
        }
      }
      return 1;
    }
    return 0;
  }

  int getGradient() const {
    if (m_nGeomType == kindMagSensor)
      if (const auto* s = sensorAs<CMEGSensorqv>()) return s->getCurrentCoilID();
    return -1;
  }

  // The sensor object as the class of its kind; null without one or when the object is not of
  // that class (a pointer set by hand under the wrong kind is never used as another class).
  template <class S>
  S* sensorAs() const {
    return dynamic_cast<S*>(m_pSensor);
  }

  int32_t m_nState = 1;
  int32_t m_nGeomType = kindNone;
  CGeomqv* m_pSensor = nullptr;  // owned, of the kind's class; deleted by clean() only
  int32_t m_nChnlFlag = 1;
  int32_t m_nBad = 0;
  int32_t m_nUsed = 1;
  double m_dGain = 1.0;
  int32_t m_nChnlId = -1;
  int32_t m_nLink = -1;
  int32_t m_nBlockSize = 0;
  // Optional byte block of m_nBlockSize bytes. The geometry never frees it (the lower layers'
  // copies share it); whoever allocates it frees it.
  unsigned char* m_pBlock = nullptr;
};

class CAcqChnlGeom02Prcs : public CAcqChnlGeom {};

class CAcqChnlGeom09File : public CAcqChnlGeom02Prcs {};

class CAcqChnlGeomqv : public CAcqChnlGeom09File {
 public:
  CAcqChnlGeomqv() = default;
  // A copy holds its own sensor object, as with the assignment below.
  CAcqChnlGeomqv(const CAcqChnlGeomqv& other) : CAcqChnlGeom09File() { *this = other; }

  // Cleans this geometry, copies the state, kind and flags (not the gain, the link word or the
  // byte block) and gives it a new sensor object that is a copy of the other's.
  CAcqChnlGeomqv& operator=(const CAcqChnlGeomqv& other) {
    if (this == &other) return *this;
    // The sensor copy is made first, so that a copy that throws leaves this geometry as it was.
    CGeomqv* sensor = copySensor(other);
    clean();
    m_nState = other.m_nState;
    m_nGeomType = other.m_nGeomType;
    m_nChnlFlag = other.m_nChnlFlag;
    m_nBad = other.m_nBad;
    m_nUsed = other.m_nUsed;
    m_nChnlId = other.m_nChnlId;
    m_pSensor = sensor;
    return *this;
  }

 private:
  template <class S>
  static CGeomqv* copyAs(const CAcqChnlGeom& other) {
    const S* source = other.sensorAs<S>();
    if (!source) return nullptr;
    auto copy = std::make_unique<S>();
    *copy = *source;
    return copy.release();
  }

  // Kinds outside 1 to 8 carry no sensor class that could be copied: the copy has none.
  static CGeomqv* copySensor(const CAcqChnlGeom& other) {
    switch (other.m_nGeomType) {
      case kindMagSensor: return copyAs<CMEGSensorqv>(other);
      case kindElectrode: return copyAs<CEEGelectrodeqv>(other);
      case kindTrigger: return copyAs<CStimTrigqv>(other);
      case kindAccelerator: return copyAs<CSensorAcceleratorqv>(other);
      case kindAnalog: return copyAs<CSensorAnalogqv>(other);
      case kindMisc:
      case kindResponse:
      case kindTimer: return copyAs<CMisceSnsrqv>(other);
      default: return nullptr;
    }
  }
};
