// The accelerometer's archive record and assignment.
#include "core/sensors/electric/SensorAccelerator.h"

#include "afx/MessageBox.h"

// Writes or reads a tag and version head, then a body whose first field, the geometry kind, must
// be accepted before the rest is read. The archive's direction decides whether the same call
// stores or loads. The head is a free function so that another sensor's record can begin with it
// too, and its false ends a load before the body is touched.
bool acceleratorRecordHead(CArchive& ar) {
  if (ar.IsStoring()) {
    ar << CString("ACCELERATOR") << 200200210;
    return true;
  }
  CString tag;
  ar >> tag;
  if (tag != "ACCELERATOR") {
    AfxMessageBox("The opened file is not miscellanea sensor file or corrupted!");
    return false;
  }
  int version = 0;
  ar >> version;
  if (version != 200200210) {
    AfxMessageBox("Wrong accelerator file format!!?");
    return false;
  }
  return true;
}

int CSensorAccelerator09File::serializeqv(CArchive& ar) { return acceleratorRecordHead(ar) ? serializeqv20200428(ar) : 0; }

int CSensorAccelerator09File::serializeqv20200428(CArchive& ar) {
  if (ar.IsStoring()) {
    ar << chnlGeomType << reservedValue << sensorName << acqSensorName;
    return 1;
  }
  int geomType = 0;
  ar >> geomType;
  if (!acceptsLoadedGeomType(geomType, geomAccelerator)) {
    AfxMessageBox("The opened file is not miscellanea sensor file or corrupted!");
    return 0;
  }
  // The remaining fields go through locals as well, so an exception from a read leaves the sensor
  // as it was.
  int reserved = 0;
  CString name, acqName;
  ar >> reserved >> name >> acqName;
  chnlGeomType = geomType;
  reservedValue = reserved;
  sensorName = name;
  acqSensorName = acqName;
  return 1;
}

CSensorAcceleratorqv& CSensorAcceleratorqv::operator=(const CSensorAcceleratorqv& other) {
  chnlGeomType = other.chnlGeomType;
  sensorName = other.sensorName;
  acqSensorName = other.acqSensorName;
  return *this;
}
