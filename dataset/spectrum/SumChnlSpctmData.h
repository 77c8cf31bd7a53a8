// The statistics of one spectrum plane kind over the channels of a trial, and its archive
// record "SUMCHNLQV".
#pragma once

#include "afx/Types.h"

class CArchive;

// Six planes on the common time-frequency grid (time-major) and six whole-grid statistics.
class CSumChnlSpctmData {
 public:
  enum Plane { kMin = 0, kMean, kMax, kPositive, kNegative, kRms, kPlaneCount };

  CSumChnlSpctmData() = default;
  ~CSumChnlSpctmData();
  CSumChnlSpctmData(const CSumChnlSpctmData&) = delete;
  CSumChnlSpctmData& operator=(const CSumChnlSpctmData&) = delete;

  // Prepares zero planes of that size; planes that exist on the same grid keep their values.
  int checkInit(INT64 timePt, INT64 freqPt);
  int clean();
  // Frees the minimum, mean and maximum planes only.
  int _cleanSpctmGlobeRange();

  INT64 m_timePt = 0;
  INT64 m_freqPt = 0;
  double* m_pPlane[kPlaneCount] = {};  // minimum, mean, maximum, positive, negative, RMS
  int m_computed = 0;
  INT64 m_chnlCount = 0;
  double m_max = 0;
  double m_mean = 0;
  double m_min = 0;
  double m_positiveMean = 0;
  double m_negativeMean = 0;
  double m_rms = 0;
  double m_further[3] = {};  // kept by clean
  double m_more[3] = {};     // cleared by clean; the trial keeps its absolute range here
                             // (maximum, mean, minimum)
  // 1 while m_more holds the absolute range of the channels; not stored, cleared by clean.
  int m_absRangeValid = 0;
};

class CSumChnlSpctmData09File : public CSumChnlSpctmData {
 public:
  // Writes version 20131220; reads 20131220 and 20120725, refuses 20120423.
  int serialSumChnl(CArchive& ar);

 private:
  int serialSumChnl20120423(CArchive& ar);
  int serialSumChnl20120725(CArchive& ar);
  int serialSumChnl20131220(CArchive& ar);
  int b00serialSumChnData(CArchive& ar);
  int b00serialSumChnData_New(CArchive& ar);
  int b00serialSumChnData_Fast(CArchive& ar);
  int b01serialInfo(CArchive& ar);
  int b01serialInfo_New(CArchive& ar);
  int b03serialPeakFreqValue(CArchive& ar);
};

class CSumChnlSpctmDataqv : public CSumChnlSpctmData09File {};
