// The waveform coherence package a trial holds: at most one sensor coherence dataset per class
// (0 active, 1 control, 2 the active-control result), the current class, the active-control
// operation, the viewers to repaint and the archive "SNSCOHFACE". The chain CSnsCohFace <-
// 02Prcs <- 08Show <- 09File <- CSnsCohFaceqv adds operations only.
#pragma once

#include "analysis/channel_coherence/CohViewers.h"
#include "analysis/channel_coherence/SnsCohData.h"

#include "afx/String.h"
#include "afx/Types.h"

#include <functional>
#include <memory>

class CArchive;
class CDlgSnsCohManager;
class CMMatrix2Dqv;
class CRichInfoqv;
class CWnd;

// A class argument of -1 means the current class; 0, 1 or 2 also makes that class current
// unless an operation says otherwise.
class CSnsCohFace {
 public:
  CSnsCohFace();
  CSnsCohFace(const CSnsCohFace&) = delete;
  CSnsCohFace& operator=(const CSnsCohFace&) = delete;
  // Deletes the datasets of every class.
  virtual ~CSnsCohFace();

  INT64 getTotalCohDataset() const;
  int getCohDatasetListID(int position) const;
  int setCurrentCohDataset(int position);
  int setCurntCohDataSetID(int position);
  int getCurntCohDataSetID() const { return currentKind; }
  int setCohData(CSnsCohDataqv* data, int cls);
  // The class's dataset; -1 with no current class shows "This is no data!".
  CSnsCohDataqv* getCoherenceData(int cls);
  CSnsCohDataqv* getTrlCohDataAny();
  int hasCohTimeData4Show() const { return getTotalCohDataset() > 0 ? 1 : 0; }
  CSnsCohDataqv* actCohDataset2ListID(int row);
  int deleteCohDataset(int cls);
  int checkInitSnsCohPkg(int channels, INT64 activeTimes, INT64 controlTimes, INT64 resultTimes, bool clear);
  // The class's dataset (made and named when missing) sized channels x channels x times.
  CSnsCohDataqv* checkInitSnsCoh4Class(int channels, INT64 times, int cls, bool clear);
  int cleanSnsCohPkg();
  int setTrlCxcClass(int cls);
  CString getCohDataPkgName() const { return packageName; }
  bool getCohDataPkgShow() const { return packageShown; }

  int reserved = 0;
  CString packageName;
  CString remark;
  bool packageShown = false;
  int operation = 0;      // 0 "A-C", 1 "A+C", 2 "A*C", 3 "A/C"; not stored
  int currentKind = -1;   // the current class: -1 none, 0, 1 or 2
  CSnsCohDataqv* cohData[3] = {nullptr, nullptr, nullptr};  // owned; active, control, result
  CCohViewers viewerList;

 protected:
  static bool validClass(int cls) { return cls >= 0 && cls <= 2; }
  // Prepares one slot: made and named when missing, then sized.
  CSnsCohDataqv* prepare(int cls, int channels, INT64 times, bool clear);
};

class CSnsCohFace02Prcs : public CSnsCohFace {
 public:
  INT64 getCohTimSlcMax() const;
  int getSnsCohRange(int cls, double& minimum, double& maximum, bool selectionOnly, int withoutDiagonal);
  int matchAtiveControl(INT64& activeFirst, INT64& activeLast, INT64& controlFirst, INT64& controlLast);
  int checkSelect4Class(INT64 first, INT64 last, int cls);
  int doAct_Ctl_operation();
  int accumulateTrlCoh(CSnsCohDataqv* data);
  double getLatency4PtSecond(INT64) const { return 0.0; }
};

class CSnsCohFace08Show : public CSnsCohFace02Prcs {
 public:
  int hasCohData4show();
  // One matrix per time slice of the class's dataset, in an array (new[]) the caller deletes;
  // null for an empty slot or another class.
  CMMatrix2Dqv* getSnsCohMtx4class(int cls);
  int viewerAdd(CWnd* window) { return viewerList.viewerAdd(window); }
  int viewerRemove(CWnd* window, bool all) { return viewerList.viewerRemove(window, all); }
  int viewerInvalidate(bool erase, CWnd* window, bool all) { return viewerList.viewerInvalidate(erase, window, all); }
  CString getCxcDataName4Class(int cls);
};

class CSnsCohFace09File : public CSnsCohFace08Show {
 public:
  static constexpr int kVersion = 20121016;

  // Tag "SNSCOHFACE"; version 20121016 written, 20080721 read as well.
  int serialize(CArchive& ar);
  int serialize20080721(CArchive& ar);
  int serialize20121016(CArchive& ar);
  int _01SerializeCohDataPA(CArchive& ar);
  int _03SerializeOthers(CArchive& ar);
  int _03SerializeOthers_obsolete(CArchive& ar);
};

class CSnsCohFaceqv : public CSnsCohFace09File {
 public:
  CSnsCohFaceqv();
  // Destroys the manager window before the datasets it shows.
  ~CSnsCohFaceqv() override;
  int sumPkg(const CSnsCohDataqv& data, int cls);
  int sumFace(const CSnsCohFaceqv& other);
  // Makes the manager window on the first request, binds it to this package and shows it;
  // 1, or 0 when it could not be made.
  int showDlgSnsCohManager(CWnd* parent);
  CDlgSnsCohManager* manager() const { return m_pManager; }

  // Set by the program: true while a run fills this data. The manager then refuses every
  // command that changes or deletes data.
  std::function<bool()> busyCheck;
  bool busy() const { return busyCheck && busyCheck(); }

 private:
  CDlgSnsCohManager* m_pManager = nullptr;  // owned
  std::unique_ptr<CRichInfoqv> m_pInfo;     // the manager's statistics window
};
