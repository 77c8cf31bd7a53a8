// Marker classes: one kind of event of a recording with its ordered list of marked points,
// their backup, shift statistics, reports, sort and archive "MDTRIGMARK".
#pragma once

#include "afx/Archive.h"
#include "afx/Collections.h"
#include "afx/String.h"

// One marked point: an event inside one trial.
struct MarkTrigClass {
  __int64 listId = 0;  // written by a list that shows the point (its row)
  CString label;
  int trial = 0;
  int channel = 0;
  double timeBegin = 0.0;  // ms from the synchronisation point
  double timeEnd = 0.0;
  __int64 ptBegin = 0;  // sample index of the begin within the trial
  __int64 ptEnd = 0;
  __int64 preValue = 0;
  __int64 secondValue = 0;
  double matchValue[4] = {0.0, 0.0, 0.0, 0.0};
};

class CMarkerData {
 public:
  CMarkerData();
  virtual ~CMarkerData();
  CMarkerData(const CMarkerData&) = delete;
  CMarkerData& operator=(const CMarkerData&) = delete;

  int reset();
  CString getName() const { return m_strName; }
  int getTrigV() const { return static_cast<int>(m_nTrigValue); }
  bool isSameTrigValue(int value, int halfWidth);
  int updatePrePtRange(int point, int value);
  int updatePostPtRange(int point, int value);

  __int64 getTotalTrgMrkPts() const { return m_arrMarkPts.GetSize(); }
  __int64 getTotalTrgMrkPts4Trial(int trial) const;
  int findTrial(int trial) const;
  MarkTrigClass* getMarkPt(int index) const;
  int getTrgMrkTrial(int index) const;
  MarkTrigClass* getMarkPt4Trl(int trial) const;
  MarkTrigClass* getMarkPt4TrlMid(int trial, __int64 k) const;
  MarkTrigClass* findMarkPt4PtListID(int id) const;

  // Appends a point; its times count from the synchronisation point (offset: pre-trigger ms).
  int addClassifyTrial(int trial, int channel, __int64 begin, __int64 end, double rate, double offset);
  __int64 deleteMarker(__int64 index);
  __int64 deleteMarker4TrgPtRng(__int64 first, __int64 last);
  int cleanMarkedPts();
  int setMarkPts2Bk();
  int reloadBkMarkPts();
  int setCurrentTrig(int index);
  int correctIndexE();

  int getTrgPtsShft2Syn(__int64& min, __int64& max, __int64& mean) const;
  int getTrgPtsShft2SynTims(double& min, double& max, double& mean) const;
  __int64 getMeanTrgShft2Syn() const;
  CString getTrgPtsShiftTimeInfoPro(double& minTime, double& maxTime, double& meanTime, __int64& minPt,
                                    __int64& maxPt, __int64& meanPt) const;
  CString getTrgPtsShiftTimeInfoStd(double& minTime, double& maxTime, double& meanTime, __int64& minPt,
                                    __int64& maxPt, __int64& meanPt) const;

  MarkTrigClass* pointAt(INT_PTR i) const { return static_cast<MarkTrigClass*>(m_arrMarkPts.GetAt(i)); }

  int m_nMainClass = 0;
  int m_nSubType = 0;
  __int64 m_nTrigValue = 0;
  __int64 m_nSourceValue = 0;
  __int64 m_nValueTolerance = 0;
  __int64 m_nTrialCount = 0;
  CString m_strName;
  CString m_strComments;
  CString m_strOthers;
  int m_nColour = 0;  // COLORREF 0x00BBGGRR
  CString m_strExtraText1;
  CString m_strExtraText2;
  CString m_strThreshold;
  CString m_strSourceName;
  bool m_bEditable = false;
  bool m_bCreated = false;
  int m_nAuxIndex = 0;
  double m_dSampleRate = 0.0;
  __int64 m_nAiModelID = -1;
  CString m_strDiseaseNames;
  CString m_strDiseaseInfo;
  double m_dAiThreshold = 0.5;
  __int64 m_nPreRangeCentre = 0;
  __int64 m_nPreRangeDeviation = 0;
  __int64 m_nPostRangeCentre = 0;
  __int64 m_nPostRangeWidth = 0;
  CPtrArray m_arrMarkPts;  // MarkTrigClass*, owned
  __int64 m_nCurrentPt = 0;
  __int64 m_nExtraValue[4] = {0, 0, 0, 0};
  CPtrArray m_arrBkMarkPts;  // MarkTrigClass*, owned
  int m_nSortKey = 0;

 protected:
  // Fixes the current point after a deletion and returns it.
  __int64 fixCurrentAfterDelete();
  CString shiftReport(bool pro, double& minTime, double& maxTime, double& meanTime, __int64& minPt, __int64& maxPt,
                      __int64& meanPt) const;
};

class CMarkerData02Prcs : public CMarkerData {
 public:
  CMarkerData02Prcs() = default;
  ~CMarkerData02Prcs() override = default;
};

class CMarkerData09File : public CMarkerData02Prcs {
 public:
  CMarkerData09File() = default;
  ~CMarkerData09File() override = default;

  // Writes (storing) or reads (loading) the class; 1 on success, 0 on failure. A read past the
  // end of the data throws CArchiveException.
  int serializeqv(CArchive& ar);

 protected:
  int _01BasicNew(CArchive& ar);
  int _01BasicOld(CArchive& ar);
  int _Zold_01Basic(CArchive& ar);

 private:
  int serialize_2003_3_9(CArchive& ar);
  int serialize_2003_03_20(CArchive& ar);
  int serialize20080104(CArchive& ar);
  int serialize20120618(CArchive& ar);
  int serialize20130421(CArchive& ar);
  int serialize20140516(CArchive& ar);
  int serialize20160320(CArchive& ar);
  int serialize20170701(CArchive& ar);
  int serialize20191030(CArchive& ar);
};

class CMarkerDataqv : public CMarkerData09File {
 public:
  CMarkerDataqv();
  ~CMarkerDataqv() override = default;

  // Deep copy of the fields and of both point lists; the sort key stays this class's own.
  CMarkerDataqv& operator=(const CMarkerDataqv& other);
  __int64 getAiPatternMatchRange(int kind, double& lo, double& hi) const;
  MarkTrigClass* findSmallMk(int kind, double limit) const;
  int sort(int key);
};
