// One MEG sensor's synthetic-gradient coefficient set (reference names and weights) and its
// archive record "DATASETINFO".
#pragma once

#include "afx/String.h"
#include "afx/Types.h"

class CArchive;

// The set of one gradient order and kind of one sensor: up to kSlotCount reference sensors,
// named by text, each with its weight. Readers fill the fields directly.
class CCoefficientData {
 public:
  static constexpr int kSlotCount = 50;

  CCoefficientData() = default;
  CCoefficientData(const CCoefficientData&) = default;
  CCoefficientData& operator=(const CCoefficientData&) = default;
  virtual ~CCoefficientData() = default;

  // "NOGRAD" for 0, else the four characters of the code, most significant byte first.
  static CString coefficientsType2Name(unsigned int code);
  // The four-character code of a gradient order (0 to 3) and kind; 0 for combinations that
  // have none (order 0 exists only adaptive and real).
  static unsigned int getCoefficientType(int order, bool real, bool adaptive);

  CString getCoefficientDataSensorName() const { return m_sensorName; }

  CString m_sensorName;
  unsigned int m_coefType = 0;  // four-character code, 0 = no gradient
  int m_nCoef = 0;              // slots in use, 0 to kSlotCount
  CString m_refName[kSlotCount];
  double m_coef[kSlotCount] = {};
};

class CCoefficientDataqv : public CCoefficientData {
 public:
  CCoefficientDataqv() = default;
  CCoefficientDataqv(const CCoefficientDataqv&) = default;
  CCoefficientDataqv& operator=(const CCoefficientDataqv&) = default;
  ~CCoefficientDataqv() override = default;

  // Writes version 20080104 and returns 1. Reading: a wrong tag gives 0, an unknown version
  // 0 with nothing changed (an enclosing reader must stop there), a damaged record 0 with
  // nothing changed.
  int serialize(CArchive& ar);

 private:
  int serializeqv20080104(CArchive& ar);
};
