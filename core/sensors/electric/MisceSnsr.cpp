// The miscellaneous sensor's archive record and assignment.
#include "core/sensors/electric/MisceSnsr.h"

#include "afx/MessageBox.h"

namespace {
// Stores a sensor as tag, version and body, and loads either of two body versions. New records use
// 20200210; the body of 20090701 holds just the name, so loading it leaves chnlGeomType as it was.
const char* const kWrongTag = "The opened file is not miscellanea sensor file or corrupted!";
}

int CMisceSnsr09File::serializeqv(CArchive& ar) {
  if (ar.IsStoring()) {
    ar << CString("MISCESNSRQV") << 20200210;
    return serializeqv20200210(ar);
  }
  CString tag;
  ar >> tag;
  if (tag != "MISCESNSRQV") {
    AfxMessageBox(kWrongTag);
    return 0;
  }
  int version = 0;
  ar >> version;
  if (version == 20090701) return serializeqv20090701(ar);
  if (version == 20200210) return serializeqv20200210(ar);
  AfxMessageBox("Wrong file format!!?");
  return 0;
}

int CMisceSnsr09File::serializeqv20090701(CArchive& ar) {
  if (ar.IsStoring()) {
    ar << sensorName;
  } else {
    ar >> sensorName;
  }
  return 1;
}

int CMisceSnsr09File::serializeqv20200210(CArchive& ar) {
  if (ar.IsStoring()) {
    ar << chnlGeomType << sensorName;
    return 1;
  }
  int geomType = 0;
  ar >> geomType;
  if (!acceptsLoadedGeomType(geomType, geomMisceSensor)) {
    AfxMessageBox(kWrongTag);
    return 0;
  }
  // The members are assigned only after both values have been read, so a refused type or an
  // exception from the archive leaves the sensor unchanged.
  CString name;
  ar >> name;
  chnlGeomType = geomType;
  sensorName = name;
  return 1;
}

CMisceSnsrqv& CMisceSnsrqv::operator=(const CMisceSnsrqv& other) {
  chnlGeomType = other.chnlGeomType;
  sensorName = other.sensorName;
  acqSensorName = other.acqSensorName;
  return *this;
}
