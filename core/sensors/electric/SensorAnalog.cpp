// The analog input sensor's archive record and assignment.
#include "core/sensors/electric/SensorAnalog.h"

#include "afx/MessageBox.h"
#include "core/sensors/electric/SensorAccelerator.h"

// Stores and loads an analog sensor's kind and two names behind the head it shares with the
// accelerometer. The body has no reserved integer after the kind, so tag and version alone do not
// tell the two layouts apart.
int CSensorAnalog09File::serializeqv(CArchive& ar) { return acceleratorRecordHead(ar) ? serializeqv20200428(ar) : 0; }

int CSensorAnalog09File::serializeqv20200428(CArchive& ar) {
  if (ar.IsStoring()) {
    ar << chnlGeomType << sensorName << acqSensorName;
    return 1;
  }
  int geomType = 0;
  ar >> geomType;
  if (!acceptsLoadedGeomType(geomType, geomNone)) {
    AfxMessageBox("The opened file is not miscellanea sensor file or corrupted!");
    return 0;
  }
  // Members are assigned after the last read, so a failing read changes none.
  CString name, acqName;
  ar >> name >> acqName;
  chnlGeomType = geomType;
  sensorName = name;
  acqSensorName = acqName;
  return 1;
}

CSensorAnalogqv& CSensorAnalogqv::operator=(const CSensorAnalogqv& other) {
  chnlGeomType = other.chnlGeomType;
  sensorName = other.sensorName;
  acqSensorName = other.acqSensorName;
  return *this;
}
