// The channel's sensor layer: type codes, names and the sensor object.
#include "dataset/channel/MDChannel0SensorInfo.h"

#include "core/sensors/electric/EEGelectrode.h"
#include "core/sensors/magnetic/BscMagSns.h"
#include "core/sensors/magnetic/MEGSensor.h"

// Stores a channel's type code, names and sensor object and answers questions about them. The
// family tests compare the one stored type code with fixed ranges, and the sensor getters hand out
// a pointer when the geometry kind matches the class they cast to. The init calls store the type,
// fetch or make the MEG sensor and pass the rest on to it; initSensorBasic runs before
// initSensorInfo. A code above 4000, or a negative one, which turns huge as unsigned, is refused
// and leaves the old code in place.
int CMDChannel0SensorInfo::setChannelType(int code) {
  if (static_cast<unsigned>(code) > 4000u) return 0;
  channelType = code;
  return 1;
}

int CMDChannel0SensorInfo::setGeomType(int kind) {
  if (kind < geomMEGSensor || kind > geomMisceSensor) return 0;
  // Nothing to do only while an object exists; a channel loaded with a kind but no object still
  // gets its object made here.
  if (kind == geomType && sensorObject) return 1;
  // The object follows the kind: a kind stored beside an object of another class would have
  // that object used as the class the kind names.
  return _replaceGeomHw(kind);
}

int CMDChannel0SensorInfo::setChannelTypeName(const CString& name) {
  channelTypeName = name;
  return 1;
}

int CMDChannel0SensorInfo::setChannelName(const CString& name, bool recorded) {
  if (recorded)
    recordedName = name;
  else
    channelName = name;
  return 1;
}

int CMDChannel0SensorInfo::replaceDataChannlName(const CString& from, const CString& to, bool restore) {
  // Starting again from the recorded name keeps earlier replacements from piling up: MLC11-1609
  // with "-1609" replaced by nothing gives MLC11 and returns 1.
  if (restore) channelName = recordedName;
  return channelName.Replace(from, to);
}

int CMDChannel0SensorInfo::matchSensorName(const CString& query) const {
  // Without this exit a search for empty text could succeed and match any query.
  if (channelName.IsEmpty()) return 0;
  if (channelName == query) return 2;
  const int dash = query.Find(u'-');
  // For MLC11-1609 the dash is at 5 and the part compared is MLC11; a dash at 0 leaves an empty
  // part, which equals no name.
  if (dash >= 0 && channelName == query.Left(dash)) return 2;
  return query.Find(channelName) >= 0 ? 1 : 0;
}

CMEGSensorqv* CMDChannel0SensorInfo::getMEGSensorqv() const {
  return geomType == geomMEGSensor ? static_cast<CMEGSensorqv*>(sensorObject) : nullptr;
}

CBscMagSnsqv* CMDChannel0SensorInfo::getMEGCoilqv(int coil) const {
  const CMEGSensorqv* sensor = getMEGSensorqv();
  return sensor ? sensor->getCoil(coil) : nullptr;
}

int CMDChannel0SensorInfo::getSnsCoilWkCpyXYZ(int, double& x, double& y, double& z) const {
  const CMEGSensorqv* sensor = getMEGSensorqv();
  if (!sensor) return 0;
  // The sensor's own technology (-1), so that an OPM sensor reads its position as a SQUID does.
  return sensor->getSnsPos(CMEGSensor::hwNone, -1, x, y, z);
}

CEEGelectrodeqv* CMDChannel0SensorInfo::getEegElectrode(int measuringOnly) const {
  if (geomType != geomEEGElectrode || !sensorObject) return nullptr;
  const bool typeFits = measuringOnly ? channelType == 302 : typeIn(300, 354);
  return typeFits ? static_cast<CEEGelectrodeqv*>(sensorObject) : nullptr;
}

CMEGSensorqv* CMDChannel0SensorInfo::ensureMEGSensor() {
  if (CMEGSensorqv* sensor = getMEGSensorqv()) return sensor;
  // This replaces an object of another kind, so no pointer to it may be kept across the call.
  if (!_replaceGeomHw(geomMEGSensor)) return nullptr;
  return getMEGSensorqv();
}

int CMDChannel0SensorInfo::initSensorInfo(int kind, int type, int a, int b, double c, double d, double e, double f) {
  // Stored first because isMEGChannel reads it: type 100 makes a missing sensor, while type 302
  // without one returns 0 with the new type kept.
  channelType = type;
  // A MEG sensor held already is filled, not made anew: a new one would lose the names and
  // coils that initSensorBasic gave it just before.
  CMEGSensorqv* sensor = isMEGChannel() ? ensureMEGSensor() : getMEGSensorqv();
  if (!sensor) return 0;
  return sensor->initSensorInfo(kind, type, a, b, c, d, e, f);
}

int CMDChannel0SensorInfo::initSensorBasic(int kind, int type, CString s1, CString s2, int v, int* ip, double* d1,
                                           double* d2, double* d3, double* d4) {
  channelType = type;
  CMEGSensorqv* sensor = ensureMEGSensor();
  if (!sensor) return 0;
  return sensor->initSensorBasic(kind, s1, s2, v, ip, d1, d2, d3, d4);
}

int CMDChannel0SensorInfo::setGradientNoiseReduction(int order, CCoefficientDataqv* coefficients) const {
  const CMEGSensorqv* sensor = getMEGSensorqv();
  return (order <= 3 && coefficients && sensor && sensor->getGradOrderNo() == order) ? 1 : 0;
}

// Both bounds belong to the range. Type 330 passes isEEGChannel but not this test, whose second
// range ends at 309.
int CMDChannel0SensorInfo::isMXG_EXG_Channel() const { return (typeIn(9, 209) || typeIn(299, 309)) ? 1 : 0; }
bool CMDChannel0SensorInfo::isMEGReferenceChannel() const { return typeIn(10, 13); }
bool CMDChannel0SensorInfo::isMEGChannel() const { return typeIn(10, 200); }
int CMDChannel0SensorInfo::isMEGMeasureChannel() const { return typeIn(100, 103) ? 1 : 0; }
// This range lies inside that of isMEGChannel, so type 120 passes both tests.
int CMDChannel0SensorInfo::isMKGChannel() const { return typeIn(120, 140) ? 1 : 0; }
int CMDChannel0SensorInfo::isMKGMeasureChannel() const { return channelType == 120 ? 1 : 0; }
int CMDChannel0SensorInfo::isMKGReferenceChannel() const { return channelType == 140 ? 1 : 0; }
int CMDChannel0SensorInfo::isEEGChannel() const { return typeIn(300, 354) ? 1 : 0; }
int CMDChannel0SensorInfo::isEEGReferenceChannel() const { return channelType == 300 ? 1 : 0; }
int CMDChannel0SensorInfo::isEEGMeasureChannel() const { return (channelType == 302 || channelType == 303) ? 1 : 0; }
int CMDChannel0SensorInfo::isEKGChannel() const { return channelType == 330 ? 1 : 0; }
int CMDChannel0SensorInfo::isIeegChannel() const { return channelType == 340 ? 1 : 0; }
int CMDChannel0SensorInfo::isSeegChannel() const { return channelType == 350 ? 1 : 0; }
bool CMDChannel0SensorInfo::isTriggerChannel() const { return channelType == 600; }
int CMDChannel0SensorInfo::isMEG_EEG_Channel() const { return (typeIn(10, 200) || typeIn(300, 354)) ? 1 : 0; }
int CMDChannel0SensorInfo::isVirtualChannel_obsolete() const { return typeIn(902, 904) ? 1 : 0; }
