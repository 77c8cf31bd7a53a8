// The group of waveform coherence datasets a trial holds: an ordered list of any length with a
// current position, the average and the minimum, mean and maximum of all datasets, the viewer
// list and the archive "GROUPCXCDATAFACE". The group is not stored with the trial. The chain
// CGroupMeegCxcFace <- 02Prcs <- 08Show <- 09File <- CGroupMeegCxcFaceqv adds operations only.
#pragma once

#include "analysis/channel_coherence/CohViewers.h"
#include "analysis/channel_coherence/SnsCohData.h"

#include "afx/String.h"
#include "afx/Types.h"

#include <vector>

#include <functional>
#include <memory>

class CArchive;
class CDlgGroupTrlCxcDataManager;
class CMMatrix2Dqv;
class CRichInfoqv;
class CWnd;

// A position of -1 means the current position. "Clamped" operations move a position into the
// list; "strict" ones treat a position outside it as no dataset.
class CGroupMeegCxcFace {
 public:
  CGroupMeegCxcFace();
  CGroupMeegCxcFace(const CGroupMeegCxcFace&) = delete;
  CGroupMeegCxcFace& operator=(const CGroupMeegCxcFace&) = delete;
  virtual ~CGroupMeegCxcFace();

  INT64 getTotalCohDataset() const { return static_cast<INT64>(datasets.size()); }
  int getCohDatasetListID(int position) const;
  int setCurrentCohDataset(int position);
  int setCurntCohDataSetID(int position);
  int getCurntCohDataSetID() const { return currentPosition; }
  // Inserts data (which the group then owns) at the position: negative at the front, beyond the
  // end at the end.
  int setCohData(CSnsCohDataqv* data, int position);
  CSnsCohDataqv* getCoherenceData(int position) const;  // strict
  CSnsCohDataqv* getTrlCohDataAny() const;               // clamped
  int hasCohTimeData4Show() const { return datasets.empty() ? 0 : 1; }
  int deleteCohDataset(int position);                    // clamped
  // Appends a new dataset named "CxcData<n>", sized channels x channels x times.
  int checkInitSnsCohPkg(int channels, INT64 times, bool clear);
  int cleanSnsCohPkg();
  INT64 getTimeSliceMax() const;
  INT64 getTimeSliceMin() const;
  INT64 getCxcSizeMax(INT64& rows, INT64& columns) const;
  INT64 getCxcSizeMin(INT64& rows, INT64& columns) const;
  CString getCohDataPkgName() const { return packageName; }
  bool getCohDataPkgShow() const { return packageShown; }

  int reserved = 0;
  CString packageName;
  CString remark;
  bool packageShown = false;
  int operation = 0;
  int currentPosition = -1;
  std::vector<CSnsCohDataqv*> datasets;  // owned
  CCohViewers viewerList;

 protected:
  // The dataset at a position (-1: current) inside the list, or null.
  CSnsCohDataqv* strictAt(int position) const;
  int clamped(int position) const;
};

class CGroupMeegCxcFace02Prcs : public CGroupMeegCxcFace {
 public:
  INT64 getCohTimSlcMax() const;
  int getSnsCohRange(int position, double& minimum, double& maximum, bool selectionOnly, int withoutDiagonal);
  int checkSelect4Class(INT64 first, INT64 last, int position) const;
  int accumulateTrlCoh(CSnsCohDataqv* data);
  double getLatency4PtSecond(INT64) const { return 0.0; }
  // Appends the average of all datasets; the new count, or 0 when nothing was appended.
  int averageAll();
  // Appends their minimum, mean and maximum; the new count, or 0.
  int summaryAll();

 private:
  int combineAll(bool summary);
};

class CGroupMeegCxcFace08Show : public CGroupMeegCxcFace02Prcs {
 public:
  int hasCohData4show() const { return strictAt(-1) ? 1 : 0; }
  CMMatrix2Dqv* getSnsCohMtx4class(int);
  CString getCxcDataName4Id(int) const;
  int setShowAllCxc(int show);
  int viewerAdd(CWnd* window) { return viewerList.viewerAdd(window); }
  int viewerRemove(CWnd* window, bool all) { return viewerList.viewerRemove(window, all); }
  int viewerInvalidate(bool erase, CWnd* window, bool all) { return viewerList.viewerInvalidate(erase, window, all); }
};

class CGroupMeegCxcFace09File : public CGroupMeegCxcFace08Show {
 public:
  static constexpr int kVersion = 20180725;
  int serialize(CArchive& ar);
  int serialize20180725(CArchive& ar);
  int _01SerializeCohDataPA(CArchive& ar);
  int _03SerializeOthers(CArchive& ar);
};

class CGroupMeegCxcFaceqv : public CGroupMeegCxcFace09File {
 public:
  CGroupMeegCxcFaceqv();
  // Destroys the manager window before the datasets it shows.
  ~CGroupMeegCxcFaceqv() override;
  int sumPkg(const CSnsCohDataqv& data, int position);
  // Makes the group manager window on the first request, binds it to this group and shows it;
  // 1, or 0 when it could not be made.
  int showDlgGroupCxcManager(CWnd* parent);
  CDlgGroupTrlCxcDataManager* manager() const { return m_pManager; }

  // Set by the program: true while a run fills this data. The manager then refuses every
  // command that changes or deletes data.
  std::function<bool()> busyCheck;
  bool busy() const { return busyCheck && busyCheck(); }

 private:
  CDlgGroupTrlCxcDataManager* m_pManager = nullptr;  // owned
  std::unique_ptr<CRichInfoqv> m_pInfo;              // the manager's statistics window
};
