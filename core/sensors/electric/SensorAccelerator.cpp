// The accelerometer's archive record and assignment.
#include "core/sensors/electric/SensorAccelerator.h"

#include "afx/MessageBox.h"

int CSensorAccelerator09File::serializeqv(CArchive& ar) {
  if (ar.IsStoring()) {
    ar << CString("ACCELERATOR") << 200200210;
    return serializeqv20200428(ar);
  }
  CString tag;
  ar >> tag;
  if (tag != "ACCELERATOR") {
    AfxMessageBox("The opened file is not miscellanea sensor file or corrupted!");
    return 0;
  }
  int version = 0;
  ar >> version;
  if (version != 200200210) {
    AfxMessageBox("Wrong accelerator file format!!?");
    return 0;
  }
  return serializeqv20200428(ar);
}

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
