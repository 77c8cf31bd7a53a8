// Gradiometer basis: reset values, the gain product and the basis part of the model records.
#include "core/sensors/magnetic/MegGrdBsc.h"

#include "afx/Archive.h"

#include <algorithm>

// Holds the gain, order and balancing values common to the hardware models and gives those models
// shared steps to reset, copy and archive them. Flags let the calling model decide whether name,
// scaleFactor and auxCode take part. The gain product is computed in initSensorInfo alone; a copy
// or a load takes totalGain as stored, so changing a single gain factor directly leaves totalGain
// as it was.
CMegGrdBsc::CMegGrdBsc() : auxCode(0) { resetBasis(true); }

void CMegGrdBsc::resetBasis(bool resetAuxCode) {
  runNumber = 0;
  scaleFactor = 1.0;
  gainOffset = 0;
  rangeLimit = 1e17;
  properGain = 1.0;
  gainFactor2 = 1.0;
  gainFactor3 = 1.0;
  totalGain = 1.0;
  gradOrderNo = 0;
  if (resetAuxCode) auxCode = 0;
  realIdealCoefMode = false;
  adaptiveBalance = false;
  extraA = 0;
  extraB = 0;
  std::fill(reserveA, reserveA + 4, 0.0);
  std::fill(reserveB, reserveB + 4, 0.0);
  std::fill(reserveCode, reserveCode + 4, 0);
}

void CMegGrdBsc::copyBasis(const CMegGrdBsc& source, bool withName, bool withScaleFactor, bool withAuxCode) {
  if (this == &source) return;
  if (withName) name = source.name;
  runNumber = source.runNumber;
  if (withScaleFactor) scaleFactor = source.scaleFactor;
  gainOffset = source.gainOffset;
  rangeLimit = source.rangeLimit;
  properGain = source.properGain;
  gainFactor2 = source.gainFactor2;
  gainFactor3 = source.gainFactor3;
  totalGain = source.totalGain;
  gradOrderNo = source.gradOrderNo;
  if (withAuxCode) auxCode = source.auxCode;
  realIdealCoefMode = source.realIdealCoefMode;
  adaptiveBalance = source.adaptiveBalance;
  extraA = source.extraA;
  extraB = source.extraB;
  std::copy(source.reserveA, source.reserveA + 4, reserveA);
  std::copy(source.reserveB, source.reserveB + 4, reserveB);
  std::copy(source.reserveCode, source.reserveCode + 4, reserveCode);
}

int CMegGrdBsc::initSensorInfo(int runNumberValue, int gradOrderNoValue, double properGainValue,
                               double gainFactor2Value, double gainFactor3Value, double gainOffsetValue) {
  runNumber = runNumberValue;
  gradOrderNo = gradOrderNoValue;
  properGain = properGainValue;
  gainFactor2 = gainFactor2Value;
  gainFactor3 = gainFactor3Value;
  gainOffset = gainOffsetValue;
  // Works on the members just assigned, so it has to follow them. Gains 4.5, 2 and 3 give 9 and
  // then 27. The grouping fixes the order of rounding; another one could change the last bits.
  totalGain = (properGain * gainFactor2) * gainFactor3;
  return 1;
}

void CMegGrdBsc::serializeBasis(CArchive& ar, bool withAuxCode) {
  if (ar.IsStoring()) {
    ar << runNumber << scaleFactor << gainOffset << rangeLimit << properGain << gainFactor2 << gainFactor3
       << totalGain << gradOrderNo;
    if (withAuxCode) ar << auxCode;
    ar << realIdealCoefMode << adaptiveBalance << extraA << extraB;
    // The reserves are interleaved by index: reserveA[0], reserveB[0], reserveCode[0], then the
    // three values of index 1.
    for (int k = 0; k < 4; ++k) ar << reserveA[k] << reserveB[k] << reserveCode[k];
  } else {
    ar >> runNumber >> scaleFactor >> gainOffset >> rangeLimit >> properGain >> gainFactor2 >> gainFactor3 >>
        totalGain >> gradOrderNo;
    // Nothing in the stream marks whether auxCode is present, so a load must pass the same flag as
    // the store did; otherwise the fields after it are read from the wrong place.
    if (withAuxCode) ar >> auxCode;
    ar >> realIdealCoefMode >> adaptiveBalance >> extraA >> extraB;
    for (int k = 0; k < 4; ++k) ar >> reserveA[k] >> reserveB[k] >> reserveCode[k];
  }
}
