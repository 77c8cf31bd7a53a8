// Marker managers: ordered lists of marker classes with a current class, the trigger-scan
// settings that filled them, per-trial reports and the list archive "MEGLISTMKS".
#pragma once

#include "core/markers/MarkerData.h"
#include "core/markers/TrigScanParam.h"

#include "afx/Archive.h"
#include "afx/Collections.h"
#include "afx/String.h"

#include <vector>

class CDlgTrigManager;
class CWnd;

class CMarkerManager {
 public:
  CMarkerManager();
  ~CMarkerManager();
  CMarkerManager(const CMarkerManager&) = delete;
  CMarkerManager& operator=(const CMarkerManager&) = delete;

  int getTotalMarkqv() const { return static_cast<int>(m_arrMarkers.GetSize()); }
  int getCurrentMark() const { return m_nCurrentMark; }
  int setCurrentMark(int index);
  CMarkerDataqv* getMarker(int index, bool makeCurrent);
  CMarkerDataqv* getMarkerRoundIndx(int index, bool makeCurrent);
  int newMegMarkerqv(CString name, unsigned long colour, CMarkerDataqv* cls = nullptr);
  int addMarker(CMarkerDataqv* cls);
  int addTrigger(int value, int tolerance, unsigned begin, unsigned end);
  int addTrigger2(int mainClass, int value, CString name, bool keepSource);
  int copyNewTrigType(CMarkerDataqv* src, bool mergeSameValue);
  int addFindMatchMarker(CMarkerDataqv* cls);
  // Many classes at once, in one pass over the held ones: a class whose match key (source name)
  // is held already, or came earlier in the list, gives all its points to that class and is
  // destroyed; the others are appended in their order. The manager owns every class of the
  // list afterwards and the list is emptied. Returns the number of classes appended.
  int addFindMatchMarkers(std::vector<CMarkerDataqv*>& classes);
  int deleteMegMarkerqv(int index);
  int cleanMarks();
  CMarkerDataqv* findMatchMarkerData(CMarkerDataqv* cls) const;
  CMarkerDataqv* findMatchMarkerDataV(__int64 value) const;
  CMarkerDataqv* findMatchMarkerVlmNam(__int64 value, CString name, int create, int both);
  int getTrialTrigID(int trial) const;
  CString getTrialTriggerName(int trial) const;
  CString getTrialAllTrigInfoPro(int trial, __int64& count) const;
  CString getTrialAllTrigInfoStd(int trial, __int64& count) const;
  int setAllBackup();
  int reloadAllBackup();

  CMarkerDataqv* markerAt(INT_PTR i) const { return static_cast<CMarkerDataqv*>(m_arrMarkers.GetAt(i)); }

  CString m_strDescription;
  TrigScanParam m_trigScanParam;
  int m_nCurrentMark = 0;
  CPtrArray m_arrMarkers;  // CMarkerDataqv*, owned
  double m_dExtraValue = 0.5;
  int m_nExtraSetting = 1;
};

class CMarkerManager09File : public CMarkerManager {
 public:
  CMarkerManager09File() = default;
  ~CMarkerManager09File() = default;

  // Writes or reads the marker list; 1 on success, 0 on failure. A read past the end of the
  // data throws CArchiveException.
  int serializeMLM(CArchive& ar);

 private:
  int serialize20060616(CArchive& ar);
  int serialize20140516(CArchive& ar);
  int serialize20170702(CArchive& ar);
  int ioClasses(CArchive& ar);
};

class CMarkerManagerqv : public CMarkerManager09File {
 public:
  CMarkerManagerqv();
  virtual ~CMarkerManagerqv();
  CMarkerManagerqv(const CMarkerManagerqv&) = delete;
  CMarkerManagerqv& operator=(const CMarkerManagerqv& other);

  // Opens (on the first call: creates) the modeless trigger manager on this manager.
  int showTrigManager(CWnd* owner);
  // The trigger setup dialog, modal; 1 when left with OK.
  static int setupTrgClsMks(CMarkerDataqv& cls, TrigScanParam* scan);
  static int setupTrgClsMks1(CMarkerDataqv* cls);

  CDlgTrigManager* m_pDlgTrigManager = nullptr;  // owned
};
