// The time-frequency spectrum of one channel: working and backup planes, their processing and
// their archive record "SPCTMCHNLQV".
#pragma once

#include "afx/String.h"
#include "afx/Types.h"

#include <new>

class CArchive;

// Data layer: up to four planes (0 R, 1 I, 2 M, 3 A) of time count x frequency count doubles,
// time-major (t x frequency count + f), and a backup copy of the same planes.
class CSpctmChnl {
 public:
  CSpctmChnl() = default;
  ~CSpctmChnl();
  CSpctmChnl(const CSpctmChnl&) = delete;
  CSpctmChnl& operator=(const CSpctmChnl&) = delete;

  int _cleanSpctmData();
  int _cleanBkSpctmData();
  int initSpctmSpace(INT64 timePt, INT64 freqPt, int zero, int withI, int withMA);

  // Row inputs: timePt pointers to freqPt doubles. reset drops everything first, replace copies
  // (else accumulates), backup takes a backup after a successful add.
  int addSpctmDataR(const double* const* r, INT64 timePt, INT64 freqPt, int reset, int replace,
                    int backup);
  int addSpctmDataRI(const double* const* r, const double* const* i, INT64 timePt, INT64 freqPt,
                     int reset, int replace, int backup);
  int addSpctmDataRIM(const double* const* r, const double* const* i, const double* const* m,
                      INT64 timePt, INT64 freqPt, int reset, int replace, int backup);
  int addSpctmDataRIMA(const double* const* r, const double* const* i, const double* const* m,
                       const double* const* a, INT64 timePt, INT64 freqPt, int reset, int replace,
                       int backup);
  // Flat inputs: one time-major block each.
  int addSpctmDataRIM1d(const double* r, const double* i, const double* m, INT64 timePt,
                        INT64 freqPt, int reset, int replace, int backup);
  int addSpctmDataRIMA1d(const double* r, const double* i, const double* m, const double* a,
                         INT64 timePt, INT64 freqPt, int reset, int replace, int backup);

  // The plane of a kind (null when absent or kind outside 0..3); the counts go to the given
  // outputs in any case.
  double* getSpctmDataPtr(int kind, INT64* timePt = nullptr, INT64* freqPt = nullptr) const;

  int storeData2Backupfile();
  int storeSpctmResult();
  int reloadRawSpctmDataRIX();

  // rows arrays of cols doubles; null (and "Has enough memory?") when an allocation fails.
  static double** newBufferF2d(INT64 rows, INT64 cols, int zero);
  // The same without the message, for callers that say it in their own words.
  static double** tryBufferF2d(INT64 rows, INT64 cols, int zero);
  static int freeBufferF2d(INT64 rows, INT64 cols, double**& buffer);

  // Number of doubles of a rows x cols plane, or -1 when a count is not positive or the byte
  // size would reach 2^64 (2^61 elements).
  static INT64 planeElements(INT64 rows, INT64 cols);
  // A new plane of rows x cols doubles (zero-filled on request), or null.
  static double* newPlane(INT64 rows, INT64 cols, bool zero);
  // new T[n] that gives null instead of throwing when the memory is not there.
  template <class T>
  static T* tryNewArray(size_t n) {
    try {
      return new T[n];
    } catch (const std::bad_alloc&) {
      return nullptr;
    }
  }

  INT64 m_timePt = 0;
  INT64 m_freqPt = 0;
  double* m_pSpctm[4] = {nullptr, nullptr, nullptr, nullptr};  // R, I, M, A
  double m_rangeMax = 0;
  double m_rangeMin = 0;
  double m_rangeMean = 0;
  INT64 m_bkTimePt = 0;
  INT64 m_bkFreqPt = 0;
  double* m_pBkSpctm[4] = {nullptr, nullptr, nullptr, nullptr};  // backup R, I, M, A

 protected:
  // Elements of the working planes (0 when a count is not positive).
  INT64 elements() const;

 private:
  // One add: the planes flagged in `carried` come from rows (rowInput) or flat blocks.
  int addPlanes(const void* const in[4], bool rowInput, unsigned carried, INT64 timePt,
                INT64 freqPt, int reset, int replace, int backup);
};

// Magnitude and phase, frequency bands, standard deviations over time, polarity.
class CSpctmChnl01Function : public CSpctmChnl {
 public:
  int computeMagnitude();
  int computePhase();
  int getOneFreqBandData(int kind, double* out, INT64 freqIndex, INT64 n) const;
  int getOneFreqBandDataTbe(int kind, double* out, INT64 freqIndex, INT64 timeBegin,
                            INT64 timeEnd) const;
  // Population standard deviation over time per frequency; count -1 asks for one value per
  // frequency. The caller frees the array with delete[].
  double* getStdR_T1Fn(INT64& count) const { return stdOverTime(0, count); }
  double* getStdI_T1Fn(INT64& count) const { return stdOverTime(1, count); }
  double* getStdM_T1Fn(INT64& count) const { return stdOverTime(2, count); }
  double* getStdA_T1Fn(INT64& count) const { return stdOverTime(3, count); }
  int setPolarity2Magnitude(int mode);

 private:
  double* stdOverTime(int kind, INT64& count) const;
};

// In-place operations on one plane; bounds are clamped to the plane, never rejected.
class CSpctmChnl03Process : public CSpctmChnl01Function {
 public:
  int cutSpctmDataExtrama(double low, double high, double value, int kind);
  int cutSpctmFreqBlock(INT64 freqBegin, INT64 freqEnd, double value, int kind);
  int cutSpctmTimeBlock(INT64 timeBegin, INT64 timeEnd, double value, int kind);
  int cutSpctmSelect(INT64 timeBegin, INT64 timeEnd, INT64 freqBegin, INT64 freqEnd,
                     double value, int kind);
  double getSelectSpctmValue(INT64 timeBegin, INT64 timeEnd, INT64 freqBegin, INT64 freqEnd,
                             int kind) const;
  INT64 getSelectSpctmValueMMMR(int kind, INT64 timeBegin, INT64 timeEnd, INT64 freqBegin,
                                INT64 freqEnd, double& minimum, double& mean, double& maximum,
                                double& rms) const;
  int getSelectSpctmValueX(INT64 timeBegin, INT64 timeEnd, INT64 freqBegin, INT64 freqEnd,
                           double& sum, INT64& count, int kind) const;
  CString getSelectSpctmValue2Txt(int kind, INT64 timeBegin, INT64 timeEnd, INT64 freqBegin,
                                  INT64 freqEnd) const;
  double getSpctmFreqAbsMax(INT64 freqIndex, int kind) const;
  double getSpctmFreqAverage(INT64 freqIndex, int compute, int kind) const;
  double getSpctmFreqRootMean(INT64 freqIndex, int kind) const;
  int getSpctmRange(double& minimum, double& maximum, double& mean, int compute, int kind);
  int getSpctmRangeAbs(double& minimum, double& maximum, double& mean, int flag,
                       int kind) const;
  int globaleNormalSpctmFreq(INT64 freqIndex, double divisor, int kind);
  int normSpctmValue2Shrt(double scale, double offset, int kind);
  int normalizeSpctm4FreqX(double unused, int kind);
  int rootStrip(INT64 timeBegin, INT64 timeEnd, double factor, int kind);
  int scaleSpctm(double factor, int kind);
  int setSpctmNAN2zero(int kind);
  int transformSpctm2log(int kind);
};

// Archive record "SPCTMCHNLQV"; writes version 20190609 and reads every older one.
class CSpctmChnl09File : public CSpctmChnl03Process {
 public:
  int serializeSpctmCqv(CArchive& ar);

 private:
  int serializeSpctmC20090726(CArchive& ar);
  int serializeSpctmC20120725(CArchive& ar);
  int serializeSpctmC20131218(CArchive& ar);
  int serializeSpctmC20131219(CArchive& ar);
  int serializeSpctmC20190609(CArchive& ar);

  int _01serializeSpctmData(CArchive& ar);
  int _02serializeSpctm2BkFile(CArchive& ar);
  int _01serializeSpctmData_New(CArchive& ar);
  int _02serializeSpctm2BkFile_new(CArchive& ar);
  int _01serializeSpctmData_New2(CArchive& ar);
  int _02serializeSpctm2BkFile_new2(CArchive& ar);
  int _01serializeSpctmData_Fast_obsolete201906(CArchive& ar);
  int _02serializeSpctm2BkFile_Fast_obsolete201906(CArchive& ar);
  int _01serializeSpctmData_Fast(CArchive& ar);
  int _02serializeSpctm2BkFile_Fast(CArchive& ar);

  // Reads the range values and the counts, the first fields of every data section.
  void readRangeAndCounts(CArchive& ar);
};

// The complete channel spectrum: adds and combines whole spectra.
class CSpctmChnlqv : public CSpctmChnl09File {
 public:
  int addSpctmChnlqv(const CSpctmChnlqv* other, bool allocate);
  int operateSpctmChnlAB2C(const CSpctmChnlqv* a, const CSpctmChnlqv* b, bool allocate,
                           int operation);
  int has3Data() const;
  int has4Data() const;
  int setParameters(const CSpctmChnlqv* other);
};
