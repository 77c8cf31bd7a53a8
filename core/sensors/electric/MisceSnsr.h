// CMisceSnsr ... CMisceSnsrqv: a miscellaneous sensor and its "MISCESNSRQV" record.
#pragma once

#include "core/sensors/electric/Geom.h"

#include "afx/Archive.h"
#include "afx/String.h"

class CMisceSnsr : public CGeomqv {
 public:
  CMisceSnsr() { chnlGeomType = geomMisceSensor; }
  CMisceSnsr(const CMisceSnsr&) = default;
  CMisceSnsr& operator=(const CMisceSnsr&) = default;
  ~CMisceSnsr() override = default;

  CString sensorName;
  CString acqSensorName;  // not stored
};

class CMisceSnsr09File : public CMisceSnsr {
 public:
  // Stores (version 20200210) or loads the record; 1, or 0 for a refused record.
  int serializeqv(CArchive& ar);

 private:
  int serializeqv20090701(CArchive& ar);
  int serializeqv20200210(CArchive& ar);
};

class CMisceSnsrqv : public CMisceSnsr09File {
 public:
  CMisceSnsrqv() { sensorName = "Miscellaneous"; }
  CMisceSnsrqv(const CMisceSnsrqv&) = default;
  // Copies chnlGeomType and the two names; the target keeps the rest.
  CMisceSnsrqv& operator=(const CMisceSnsrqv& other);
};
