// CSensorAccelerator ... CSensorAcceleratorqv: an accelerometer and its "ACCELERATOR" record.
#pragma once

#include "core/sensors/electric/Geom.h"

#include "afx/Archive.h"
#include "afx/String.h"

class CSensorAccelerator : public CGeomqv {
 public:
  CSensorAccelerator() { chnlGeomType = geomAccelerator; }
  CSensorAccelerator(const CSensorAccelerator&) = default;
  CSensorAccelerator& operator=(const CSensorAccelerator&) = default;
  ~CSensorAccelerator() override = default;

  int reservedValue = 0;
  int channelType = 900;
  CString sensorName = "Accelarator";
  CString acqSensorName = "Accelarator";
};

// The head of the "ACCELERATOR" record, which the analog sensor's record shares: written when
// storing; read and checked when loading, false after its message when refused.
bool acceleratorRecordHead(CArchive& ar);

class CSensorAccelerator09File : public CSensorAccelerator {
 public:
  // Stores (version 200200210) or loads the record; 1, or 0 for a refused record.
  int serializeqv(CArchive& ar);

 private:
  int serializeqv20200428(CArchive& ar);
};

class CSensorAcceleratorqv : public CSensorAccelerator09File {
 public:
  CSensorAcceleratorqv() = default;
  CSensorAcceleratorqv(const CSensorAcceleratorqv&) = default;
  // Copies chnlGeomType and the two names; the target keeps the rest.
  CSensorAcceleratorqv& operator=(const CSensorAcceleratorqv& other);
};
