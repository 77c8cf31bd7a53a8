// One trial's cross-channel spectra of one class: a rows x columns array of channel-pair
// records with their time and frequency axes, selected windows, current record, three
// summaries and the settings copied from the trial's spectrum. The chain CSpctmTrlCCData <-
// 03Process (axes, windows) <- 08Show (display support) <- 09File (archive
// "SPCTM_CXC_TRIALQV") <- CSpctmTrlCCDataqv (settings copy, add, reductions) adds operations
// only; the fields are the interface that displays and source pipelines read.
#pragma once

#include "analysis/spectrum_cc/SpctmChnChnData.h"
#include "analysis/spectrum_cc/SumCCSpctmData.h"
#include "outside/matrix/Matrix1D.h"

#include "afx/String.h"
#include "afx/Types.h"

class CArchive;
class CDialog;

// Posted to a progress window while records are sized; lParam is a `new CString` with the
// progress text, which the window deletes (it is deleted here when it cannot be posted).
inline constexpr unsigned kSpctmCxcProgressMessage = 0x8000 + 9;

// Kinds (buffer selectors): 0 real, 1 imaginary, 2 power/phase. Row and column arguments -1
// stand for the current row or column where an operation says so.
class CSpctmTrlCCData {
 public:
  CSpctmTrlCCData();
  CSpctmTrlCCData(const CSpctmTrlCCData&) = delete;
  CSpctmTrlCCData& operator=(const CSpctmTrlCCData&) = delete;
  ~CSpctmTrlCCData();

  int _cleanSumCCSpctmData();
  CSumCCSpctmDataqv* getSumCCSpctmData(int kind);
  int _cleanAll();
  // Destroys every record and the row array; the counts become 0.
  int _cleanSpctmCC();
  int verifySpctmCCData(INT64 rows, INT64 columns, INT64 timePoints, INT64 freqPoints, int needImaginary,
                        int needPowerPhase) const;
  // Sizes rows x columns records of timePoints x freqPoints; the same counts re-size the records
  // in place. 0 for a size below 1 or a lack of memory (the dataset is empty afterwards).
  int checkInitSpctmCCData(INT64 rows, INT64 columns, INT64 timePoints, INT64 freqPoints, bool clear,
                           int withImaginary, int withPowerPhase, CDialog* progress, CString* text);
  int checkInitSpctmCCDataP(const CSpctmTrlCCData* other);
  int getSpctmTrlListID() const { return spctmTrlListID; }
  INT64 getActSns();
  INT64 getSnsCC();
  // The record at row, column (each -1: current; clamped); null without records or that row.
  CSpctmChnChnDataqv* getSnsActCC(INT64 row, INT64 column) const;

  int getSpctmRange4AllChnl(double* minimum, double* maximum, int recompute, int kind);
  int getSpctmRange4AllChnlAbs(double* minimum, double* maximum, int recompute, int kind);
  int getSpctmRange4ChnlArray(double* minimum, double* maximum, int recompute, int kind, int row);
  int getSpctmRange4ChnlArrayAbs(double* minimum, double* maximum, int recompute, int kind, int row);
  int getSpctmRange4ChnlChnl(double* minimum, double* maximum, int recompute, int kind, int row, int column);
  int getSpctmRange4ChnlChnlAbs(double* minimum, double* maximum, int recompute, int kind, int row, int column);
  int getSpctmRange4OneChnlShow(double* minimum, double* maximum, int recompute, int kind, int row, int column,
                                int mode);
  int getSpctmRange4OneChnlShowAbs(double* minimum, double* maximum, int recompute, int kind, int row, int column,
                                   int mode);

  int isAccumSpctm() const { return accumSpctm == 1 ? 1 : 0; }
  INT64 getSelectSpctmCCDValueX(INT64 time0, INT64 time1, INT64 freq0, INT64 freq1, INT64 row, INT64 column,
                                int kind, double& sum, INT64& count) const;
  // Mebibytes that channels x channels records of timePoints x freqPoints would take, with their
  // backup copies (each buffer is held twice) and the row tables of the buffers.
  static double estimateDataSizeMB(INT64 channels, INT64 timePoints, INT64 freqPoints, bool clear, int withImaginary,
                                   int withPowerPhase);
  int scaleSpctmAllDataType4Class(double factor);
  int animateCCDSpctmPx();
  double getValueSelectTimFrq(INT64 row, INT64 column, int kind) const;
  INT64 reloadSpctmDataTrl();
  int updateProInfo(INT64 total, INT64 index);

  int srcSpctmSelect = 0;
  int spctmCmptType = 1;
  int accumSpctm = 0;
  int cxcOperatorType = 1;
  INT64 timeDataLength = 0;
  INT64 timeDataBegin = 0;
  INT64 timeDataEnd = 0;
  INT64 timeEdgePt = 0;
  INT64 timeAuxPt = 0;
  INT64 trialSpctmTimeStep = 1;
  double latencyBeginMs = 0.0;
  double latencyEndMs = 0.0;
  double timeScale = 1.0;
  double auxScale = 1.0;
  INT64 auxValue = 0;
  double freqBeginHz = 0.0;
  double freqEndHz = 0.0;
  int logFreqScale = 0;
  double freqStepHz = 1.0;
  double freqRatio = 1.0;
  int spctmInfoA = 0;
  int spctmResultType = 0;
  int spctmInfoB = 0;
  INT64 selTimeBegin = 0;
  INT64 selTimeEnd = 0;
  INT64 selFreqBegin = 0;
  INT64 selFreqEnd = 0;
  INT64 spctmChnlCount = 0;
  int goodChnlOnly = 1;
  int withReference = 0;
  int sensorKind = 1;
  INT64 spctmTrialCount = 0;
  int goodTrialsOnly = 1;
  int recordedTrials = 0;
  CString measureText;
  int measureParamA = 0;
  int measureParamB = 0;
  double causalityDelay = 0.0;
  int measureParamC = 0;
  CMMatrix1Dqv freqMeans;
  CMMatrix1Dqv timeMeans;
  CString name;
  bool showFlag = true;
  int spctmTrlListID = 0;
  INT64 trialSpctmTimePt = 0;
  INT64 trialSpctmFreqPt = 0;
  INT64 actSnsCount = 0;
  INT64 cxcSnsCount = 0;
  CSpctmChnChnDataqv** spctmCC = nullptr;  // actSnsCount rows of cxcSnsCount records; rows may be null
  INT64 actSns = 0;
  INT64 cxcSns = 0;
  int hasDataR = 0;
  int hasDataI = 0;
  int hasDataX = 0;
  CSumCCSpctmDataqv sumCCSpctmData[3];
  CDialog* progressDlg = nullptr;  // not owned
  CString* progressText = nullptr;  // not owned
  CString dataKindName[3];

 protected:
  // The record at row r, column c without clamping; null outside or for a missing row.
  CSpctmChnChnDataqv* recordAt(INT64 r, INT64 c) const;
  // A new row of `columns` default records, or null.
  static CSpctmChnChnDataqv* newRow(INT64 columns);
  int initRecords(INT64 rows, INT64 columns, INT64 timePoints, INT64 freqPoints, bool clear, int withImaginary,
                  int withPowerPhase, const char* rowMemoryText);
  void reportInitError(INT64 rows, INT64 sized);
};

class CSpctmTrlCCData03Process : public CSpctmTrlCCData {
 public:
  int getSpctmCmptType() const { return spctmCmptType; }
  int getSpctmResultType() const { return spctmResultType; }
  int setSpctmResultType(int type) {
    spctmResultType = type;
    return 1;
  }
  int setTrialSpctmInfo(int, int, double minimum, double maximum, double, double, int, int kind);
  int setSpctmTimePtFreqPt(INT64 timePoints, INT64 freqPoints, INT64 timeStep);
  int setTrialTimeDataRange4Spctm(INT64 begin, INT64 end);
  int getSpctmFreqRangeHz(double& begin, double& end) const;
  INT64 getTrialSpctmTimePt() const { return trialSpctmTimePt; }
  INT64 getTrialSpctmFreqPt() const { return trialSpctmFreqPt; }
  INT64 getTrialSpctmTimeStep() const { return trialSpctmTimeStep; }
  double getTrialSpctmFreqStep() const { return freqStepHz; }
  INT64 getSpctmFreqIndex4Freq(double hz) const;
  double getSpctmFreq4FreqIndex(INT64 index) const;
  int getTrialSpctmSelectFreqHz(double& low, double& high) const;
  int getTrialSpctmGivenFreqID4Hz(INT64 first, INT64 last, double& low, double& high) const;
  int setTrialSpctmSelectTime(INT64 first, INT64 last);
  int setTrialSpctmSelectFreq(INT64 first, INT64 last);
  int setTrialSpctmSelectTimeFreqBB(INT64 time, INT64 frequency);
  int setTrialSpctmSelectTimeFreqEE(INT64 time, INT64 frequency);
  int getTrialSpctmSelectTimeFreqBB(INT64& time, INT64& frequency) const;
  int getTrialSpctmSelectTimeFreqEE(INT64& time, INT64& frequency) const;
  INT64 getTrialSpctmSelectTime(INT64& first, INT64& last);
  INT64 getTrialSpctmSelectFreq(INT64& first, INT64& last);
};

class CSpctmTrlCCData08Show : public CSpctmTrlCCData03Process {
 public:
  int checkDataIntegraty();
  INT64 nextSelectT(int step, int wrap);
  INT64 nextSelectF(int step, int wrap);
  int nextSelectTF(int step, int wrap);
  INT64 setActSns(INT64 row);
  INT64 setCxcSns(INT64 column);
  int computeMagnitude(int source);
  int computePhase();
  int zeroDiagnonal();
  CString getStatisticsF(int kind);
  CString getStatisticsFx(int kind);
  CString getStatisticsTx(int kind);

 private:
  // The per-point statistics over all records, the row means' combination per point.
  struct PointStatistics {
    double minimum = 0, mean = 0, maximum = 0, absSum = 0, rmsSum = 0;
  };
  // perFrequency: the values at frequency point `point` over time; else at time point `point`
  // over frequency.
  void statisticsAt(int kind, bool perFrequency, INT64 point, PointStatistics& out) const;
  CString statisticsTable(int kind, bool perFrequency, bool table);
};

// Archive "SPCTM_CXC_TRIALQV" (also read under "SPCTMTRIALQV"): version 20130524 written,
// 20090726, 20130513 and 20130514 read.
class CSpctmTrlCCData09File : public CSpctmTrlCCData08Show {
 public:
  int serializeTrlSpctmQv(CArchive& ar);
  int serializeTrlSpctm20090726(CArchive& ar);
  int serializeTrlSpctm20130513(CArchive& ar);
  int serializeTrlSpctm20130514(CArchive& ar);
  int serializeTrlSpctm20130524(CArchive& ar);
  int _00serializeTralSpctmBasic(CArchive& ar);
  int _00Zold_serializeTralSpctmBasic(CArchive& ar);
  int _01serializeSumCCSpctmData(CArchive& ar);
  int _02serializeTrlSpctmCCData(CArchive& ar);
  int _02Zold_serializeTrlSpctmCCData(CArchive& ar);

 private:
  // The blocks of version 20090726, which version 20130513 holds after its measure fields.
  int serializeTrlSpctm20090726Body(CArchive& ar);
  int readRecords(CArchive& ar, bool square);
};

class CSpctmTrlCCDataqv : public CSpctmTrlCCData09File {
 public:
  int setParameters(const CSpctmTrlCCDataqv* other);
  int add(const CSpctmTrlCCDataqv* other, CDialog* progress, CString* text);
  int accumulateTime1();
  int accumulateFreq1();
  int accumulateTimeFreq1();

 private:
  int reduce(bool overTime, bool overFrequency);
};
