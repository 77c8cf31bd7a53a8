// Sensor coherence data: the result of one time-domain cross-channel computation for one class
// of a trial, a square matrix of channel-pair value series (one value per time slice) with the
// computation's settings, the selected slices, the current cell, ranges, normalisation and
// display colours; its archive "MEGCOHPTS", .cxc files and text export. The chain CSnsCohData
// <- 00Time <- 02Prcs <- 08Show <- 09File <- CSnsCohDataqv adds operations only; the fields are
// the interface that displays, 3D views and source pipelines read.
#pragma once

#include "analysis/channel_coherence/WavChnlChnlData.h"

#include "afx/Geometry.h"
#include "afx/String.h"
#include "afx/Types.h"

#include <unordered_set>

class CArchive;
class CMMatrix2Dqv;

// Arguments -1 for a slice, row or column mean the current selection or cell.
class CSnsCohData {
 public:
  CSnsCohData();
  CSnsCohData(const CSnsCohData&) = delete;
  CSnsCohData& operator=(const CSnsCohData&) = delete;
  ~CSnsCohData();

  // rows x cols cells of `times` values each; the same shape keeps the cells (zeroed when
  // asked) and the selection. 0 for a size below 1 or a lack of memory (then empty).
  int checkInitSnsCohData(INT64 rows, INT64 cols, INT64 times, bool zero);
  int cleanSnsCohData();
  // 1 plus the window offsets 0, step, 2 step ... below total - window.
  static INT64 getCohTim(INT64 total, INT64 step, INT64 window);
  int getSnsCohRange(double& minimum, double& maximum, bool window, INT64 start, INT64 end, int skipDiagonal);
  // 0.0 without matrices or for a row or column outside the matrix.
  double getValue(INT64 t, INT64 row, INT64 col) const;
  double getValueSelect(INT64 start, INT64 end, INT64 row, INT64 col) const;
  // One rowTotal x columnTotal matrix per time slice, in an array (new[]) the caller deletes.
  int getData2MCohTimSnsSns(CMMatrix2Dqv*& mats, INT64& n) const;
  int setData4MCohTimSnsSns(CMMatrix2Dqv* mats, INT64 n);
  int addMSnsSnsTimID(const CMMatrix2Dqv* mat, INT64 t);
  int verifyWavCohDataSize(INT64 rows, INT64 times) const;
  double getLatency4PtSecond(INT64 t) const;

  // The cell at row, column when both lie inside the matrix; null otherwise.
  CWavChnlChnlDataqv* cellAt(INT64 row, INT64 col) const;
  // The trial indices of the channels the matrix covers: the row and column channels of its cells.
  std::unordered_set<int> cellChannels() const;

  int cxcClass = 0;
  int channelTotal = 0;
  int goodChannelOnly = 0;
  int visibleChannelOnly = 0;
  int chnlTypeID = 0;
  int trialCount = 0;
  int goodTrialOnly = 0;
  int auxInt1 = 0;
  int auxInt2 = 0;
  double sampleRate = 0.0;
  double latencyStart = 0.0;
  double latencyEnd = 0.0;
  INT64 startSample = 0;
  INT64 endSample = 0;
  INT64 windowPoints = 0;
  INT64 stepPoints = 0;
  INT64 halfWindowPoints = 0;
  double freqLow = 0.1;
  double freqHigh = 1.0;
  CString name;
  CString computeInfo;
  bool shown = false;
  int listRow = 0;
  int auxInt4 = 0;
  int operatorIndex = 0;
  INT64 timeTotal = 0;
  INT64 selectStart = 0;
  INT64 selectEnd = 1;
  INT64 currentRow = 0;
  INT64 currentColumn = 0;
  INT64 rowTotal = 0;
  INT64 columnTotal = 0;
  CWavChnlChnlDataqv** matrices = nullptr;  // rowTotal rows of columnTotal cells; owned
  double auxReal = 0.0;
  double valueMin = 0.0;
  double valueMax = 0.0;
  double valueMean = 0.0;
  int normalised = 0;
  double rmsDivisor = 0.0;
  INT64 auxWord = 0;
  double absMin = 0.0;
  double absMax = 1.0;
  double absMid = 0.0;
  int colourScale = 1;
  int valueMode = 0;
  COLORREF basicColour = RGB(255, 125, 125);
  COLORREF activeColour = RGB(255, 0, 0);
  COLORREF suppressiveColour = RGB(0, 0, 255);

 protected:
  // Moves every stored field and the matrices of other into this object (the colours stay);
  // other is left empty.
  void takeFrom(CSnsCohData& other);
};

class CSnsCohData00Time : public CSnsCohData {
 public:
  static double** s_newCohData(int n);
  static int s_freeCohData(int n, double** p);
  int setCohAnaDataTscsInfo(bool value) {
    shown = value;
    return 1;
  }
  int getCohAnaDataTscsInfo(bool& value) const {
    value = shown;
    return 1;
  }
  int resetCohTimeInfo() { return 0; }
  INT64 getSnsCohTimTotal() const { return timeTotal; }
  INT64 getSnsCohSnsTotal() const { return matrices ? rowTotal : 0; }
  CWavChnlChnlDataqv** getMCC4class() const { return matrices; }
  INT64 setSelect(INT64 start, INT64 end);
  INT64 getSelect(INT64& start, INT64& end) const;
  int checkSelect(INT64 a, INT64 b) const;
};

class CSnsCohData02Prcs : public CSnsCohData00Time {
 public:
  // Both release the matrices first: the totals must keep describing what is held.
  int resetSnsCoh();
  int setChnlRowCol(INT64 rows, INT64 cols);
  int getChnlRowCol(INT64& rows, INT64& cols) const;
  int setAnaLatency(double start, double end);
  int getAnaLatency(double& start, double& end) const;
  int normRMS();
  int checkDataRange();
  int setColumnCrt(int column);
  CString getStatistics();
  int zeroDiagonal();
};

class CSnsCohData08Show : public CSnsCohData02Prcs {
 public:
  CString getCxcCmptInfo() const { return computeInfo; }
  INT64 nextSelect(int step, int wrap);
  CString getChnlTypeIDname() const;
  int getCxcAbsRange(double& minimum, double& maximum, bool ignored, bool window, INT64 start, INT64 end);
  int setBasicColor();
  int setActiveColor();
  int setSuppressiveColor();
  int findSelectCxC(int) { return 0; }
};

// Archive "MEGCOHPTS": version 20160311 written; 20080601, 20080720, 20120714, 20130402 and
// 20130511 read as well.
class CSnsCohData09File : public CSnsCohData08Show {
 public:
  int serialize(CArchive& ar);
  // Ask for a file and save (through a temporary file renamed over the target), open (into a
  // new object that replaces this one's contents only when the whole file was read) or export
  // the values as text; 1 when that was done.
  int saveCxcDataStd();
  int openCxcDataStd();
  int exportCxc2txtFile();

  // The same without the file choosers, for a path already chosen.
  int saveCxcData(const CString& path);
  int openCxcData(const CString& path);
  int exportCxc2txt(const CString& path);

 protected:
  int _01serializeCxcData(CArchive& ar);

 private:
  int serialize20080601(CArchive& ar);
  int serialize20080720(CArchive& ar);
  int serialize20120714(CArchive& ar);
  int serialize20130402(CArchive& ar);
  int serialize20130511(CArchive& ar);
  int serialize20160311(CArchive& ar);
  int readCells(CArchive& ar);
  int readRows(CArchive& ar);
  void exchangeSettings(CArchive& ar, int version);
};

class CSnsCohDataqv : public CSnsCohData09File {
 public:
  int sumDatSetSns(const CSnsCohDataqv& other);
  int accumulateTime1();
};

namespace snscoh {

// A dataset behind its presence flag (int 1 or 0), as the coherence packages keep theirs:
// stored, or loaded into d, which is null before and stays null for a flag of 0. 0 when the
// dataset's own archive failed (nothing is kept then).
int serializeFlagged(CArchive& ar, CSnsCohDataqv*& d);

}  // namespace snscoh
