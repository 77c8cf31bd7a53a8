// CSensorAnalog ... CSensorAnalogqv: an analog input sensor and its "ACCELERATOR" record.
#pragma once

#include "core/sensors/electric/Geom.h"

#include "afx/Archive.h"
#include "afx/String.h"

class CSensorAnalog : public CGeomqv {
 public:
  CSensorAnalog() = default;  // chnlGeomType stays 0: analog sensors carry no kind of their own
  CSensorAnalog(const CSensorAnalog&) = default;
  CSensorAnalog& operator=(const CSensorAnalog&) = default;
  ~CSensorAnalog() override = default;

  int channelType = 420;
  CString sensorName = "Analog";
  CString acqSensorName = "Analog";
};

class CSensorAnalog09File : public CSensorAnalog {
 public:
  // Stores (version 200200210) or loads the record; 1, or 0 for a refused record. The tag is
  // the accelerometer's: callers pick the class by the channel's geometry kind.
  int serializeqv(CArchive& ar);

 private:
  int serializeqv20200428(CArchive& ar);
};

class CSensorAnalogqv : public CSensorAnalog09File {
 public:
  CSensorAnalogqv() = default;
  CSensorAnalogqv(const CSensorAnalogqv&) = default;
  // Copies chnlGeomType and the two names; the target keeps the rest.
  CSensorAnalogqv& operator=(const CSensorAnalogqv& other);
};
