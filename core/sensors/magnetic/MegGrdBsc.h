// Gradiometer basis shared by the SQUID and OPM hardware models: gains, order, balancing
// switches and carried values.
#pragma once

#include "afx/String.h"

class CArchive;

class CMegGrdBsc {
 public:
  // Every hardware model holds three banks (dewar, head, working) of this many elements.
  static constexpr int kBankSize = 8;

  CMegGrdBsc();
  CMegGrdBsc(const CMegGrdBsc&) = default;
  CMegGrdBsc& operator=(const CMegGrdBsc&) = default;
  ~CMegGrdBsc() = default;

  // Stores the six values and sets totalGain to (properGain * gainFactor2) * gainFactor3.
  int initSensorInfo(int runNumber, int gradOrderNo, double properGain, double gainFactor2, double gainFactor3,
                     double gainOffset);

  CString name;
  int runNumber;
  double scaleFactor;
  double gainOffset;
  double rangeLimit;
  double properGain;
  double gainFactor2;
  double gainFactor3;
  double totalGain;
  int gradOrderNo;
  int auxCode;
  bool realIdealCoefMode;
  bool adaptiveBalance;
  double extraA;
  double extraB;
  double reserveA[4];
  double reserveB[4];
  int reserveCode[4];

 protected:
  // Basis fields back to their reset values; name always stays, auxCode when told.
  void resetBasis(bool resetAuxCode);
  // Basis fields from source; name, scaleFactor and auxCode only when told.
  void copyBasis(const CMegGrdBsc& source, bool withName, bool withScaleFactor, bool withAuxCode);
  // The basis part of the model records: runNumber to the reserves, auxCode when told.
  void serializeBasis(CArchive& ar, bool withAuxCode);
};

class CMegGrdBscqv : public CMegGrdBsc {
 public:
  CMegGrdBscqv() = default;
  CMegGrdBscqv(const CMegGrdBscqv&) = default;
  CMegGrdBscqv& operator=(const CMegGrdBscqv&) = default;
  ~CMegGrdBscqv() = default;
};
