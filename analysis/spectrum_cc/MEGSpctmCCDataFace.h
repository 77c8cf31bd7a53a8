// The spectral cross-channel facade a trial holds: at most one dataset of cross-channel spectra
// per class (0 active, 1 control, 2 the active-control result), their summaries, the
// active-control operation, normalisation, and the archive "SPCTM_CXC_FACEQV". The chain
// CMEGSpctmCCDataFace <- 04Prcs <- 09File <- CMEGSpctmCCDataFaceqv adds operations only.
#pragma once

#include "analysis/spectrum_cc/SpctmTrlCCData.h"

#include "afx/String.h"
#include "afx/Types.h"

class CArchive;
class CDialog;
class CDlgSpctmCCDataManager;
class CWnd;

// A class argument of -1 means the current class where an operation says so.
class CMEGSpctmCCDataFace {
 public:
  CMEGSpctmCCDataFace();
  CMEGSpctmCCDataFace(const CMEGSpctmCCDataFace&) = delete;
  CMEGSpctmCCDataFace& operator=(const CMEGSpctmCCDataFace&) = delete;
  virtual ~CMEGSpctmCCDataFace();

  int getTotalSpctmDataSets() const;
  // Classes 0 to 2: the slot deletes what it held and takes data (null empties it); 0 for any
  // other class, and the caller keeps data.
  int addSpctmDataSet(CSpctmTrlCCDataqv* data, int cls);
  int cleanSpctmCCTrls();
  // Frees the records and summaries of every dataset; the datasets and their settings stay.
  int cleanSpctmCCData();
  int deleteSpctmTrlData(int cls);
  // The class's dataset (made, named after its class, when create is set and it is missing);
  // null for another class. Never changes the current class.
  CSpctmTrlCCDataqv* getCCSpctmTrlData4Class(bool create, int cls);
  int autoFindSetSpctmClass();
  CSpctmTrlCCDataqv* getTrlCohDataAny();
  // Classes 0 to 2 scale that class; any other value all three.
  int scaleSpctmAllClassDataType(int cls, double factor);
  int reloadSpctmDataAll();
  // The class's dataset, made when missing and sized for a computation; null on failure.
  CSpctmTrlCCDataqv* checkInitSpctmCxCData4Class(int cls, INT64 rows, INT64 columns, INT64 timePoints,
                                                 INT64 freqPoints, bool clear, int withImaginary, int withPowerPhase,
                                                 CDialog* progress, CString* text);

  CSpctmTrlCCDataqv* trialData[3] = {nullptr, nullptr, nullptr};  // owned; active, control, result
  int reserved = 0;
  int currentClass = 0;  // -1 none, 0, 1 or 2
  CString name;
  int operatorAC = 0;  // 0 "A-C", 1 "A+C", 2 "A*C", 3 "A/C"; not stored

 protected:
  static bool validClass(int cls) { return cls >= 0 && cls <= 2; }
  // The dataset of a class, -1 meaning the current one; null for another class.
  CSpctmTrlCCDataqv* dataOf(int cls) const;
};

class CMEGSpctmCCDataFace04Prcs : public CMEGSpctmCCDataFace {
 public:
  // The summary of the kind over all records of the dataset (null: the class's), filled; null
  // when the dataset does not qualify (checkCrsChnlSpctmInfo).
  CSumCCSpctmDataqv* cmpSumCCSpctmData(CSpctmTrlCCDataqv* data, int cls, int kind);
  // The same over the records of the dataset's current row only.
  CSumCCSpctmDataqv* cmpSumCCSpctmData4ActSns(CSpctmTrlCCDataqv* data, int cls, int kind);
  // Current rows of every class and kind (the name is the displays').
  int cmpSumCCSpctmAllClassType();
  // All records of every class and kind.
  int cmpSumCCSpctmAllClassType4ActSns();
  // The number of records of the dataset when every record has the kind's grid with points;
  // the largest time and frequency counts go to the outputs.
  INT64 checkCrsChnlSpctmInfo(CSpctmTrlCCDataqv*& data, int cls, int kind, INT64& timePoints, INT64& freqPoints);
  INT64 getSpctmTimePt(INT64 timeIndex, int cls) const;
  // Mode 0: the sum and count of the current record over the window; modes 1, 2, 3: the
  // average and cell count of the summary's mean, minimum or maximum grid over the window
  // (bounds -1: the dataset's selection).
  INT64 getSelectSpctmCCDValueX(int mode, INT64 unused, INT64 time0, INT64 time1, INT64 freq0, INT64 freq1,
                                double& value, INT64& count, int cls, int kind);
  int normSpctmCCData_rootMeanSquare(int cls);
  int doAct_Ctl_operation();
  int computeMagnitude(int mode);
  int computePhase();
  int zeroDiagonal();

 private:
  CSumCCSpctmDataqv* summarise(CSpctmTrlCCDataqv* data, int cls, int kind, bool currentRowOnly);
};

// Archive "SPCTM_CXC_FACEQV" (also read under "SPCTMFACEQV"), version 20110729.
class CMEGSpctmCCDataFace09File : public CMEGSpctmCCDataFace04Prcs {
 public:
  static constexpr int kVersion = 20110729;
  int serializeSpctmFace(CArchive& ar);

 private:
  int serializeSpctmFace20110729(CArchive& ar);
};

class CMEGSpctmCCDataFaceqv : public CMEGSpctmCCDataFace09File {
 public:
  CMEGSpctmCCDataFaceqv() = default;
  ~CMEGSpctmCCDataFaceqv() override;
  // Opens the manager window on this facade (made on first use, then shown again); 0 when it
  // cannot be made.
  int showDlgSpctmCohManager(CWnd* parent);

  CDlgSpctmCCDataManager* managerDlg = nullptr;  // owned; destroyed before the datasets
};
