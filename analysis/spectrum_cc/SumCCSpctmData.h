// The summary of one data kind over the channel-pair records of a trial's cross-channel spectra:
// per time and frequency point the minimum, mean, maximum, positive and negative averages and
// root mean square over the records, the same taken over all values, and its archive
// "SUMCCSPCTMDATA". Grids are buffers of CSpctmBasicx.
#pragma once

#include "analysis/spectrum_cc/SpctmChnChnData.h"

class CArchive;

class CSumCCSpctmData : public CSpctmBasicx {
 public:
  CSumCCSpctmData() = default;
  CSumCCSpctmData(const CSumCCSpctmData&) = delete;
  CSumCCSpctmData& operator=(const CSumCCSpctmData&) = delete;
  ~CSumCCSpctmData() { cleanAll(); }

  // Every field 0 and every grid absent without freeing anything (for a summary holding none).
  int reset();
  // Frees the grids and zeroes the counts, flags, overall statistics and spare integers; the
  // absolute maximum and minimum and the spare value stay.
  int cleanAll();
  // All six grids exist with t x f values afterwards; another size frees them first. 0 for a
  // size below 1 or a lack of memory ("Has enough memory?"; the summary is empty then).
  int checkInit(INT64 t, INT64 f);
  // The grid of an index 0 min, 1 mean, 2 max, 3 positive, 4 negative, 5 RMS; null otherwise.
  double** grid(int index) const;

  INT64 timePt = 0;
  INT64 freqPt = 0;
  double** gridMin = nullptr;
  double** gridMean = nullptr;
  double** gridMax = nullptr;
  double** gridPos = nullptr;
  double** gridNeg = nullptr;
  double** gridRms = nullptr;
  int valid = 0;
  INT64 recordCount = 0;
  double allMax = 0.0;
  double allMean = 0.0;
  double allMin = 0.0;
  double allPos = 0.0;
  double allNeg = 0.0;
  double allRms = 0.0;
  double absMax = 0.0;
  double spareValue = 0.0;
  double absMin = 0.0;
  INT64 spareInt1 = 0;
  INT64 spareInt2 = 0;
  INT64 spareInt3 = 0;

 protected:
  double**& gridRef(int index);
};

// "SUMCCSPCTMDATA": version 20130514 written; 20111222 read past and dropped.
class CSumCCSpctmData09File : public CSumCCSpctmData {
 public:
  int serializeSumCCD(CArchive& ar);
  int serialize20111222(CArchive& ar);
  int b00serialSumChnData_New(CArchive& ar);
  int b01serialInfo_New(CArchive& ar);
};

class CSumCCSpctmDataqv : public CSumCCSpctmData09File {};
