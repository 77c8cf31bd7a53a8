// The ICA data facade a trial holds: its list of ICA results (CTrialIcaDataqv, owned) with the
// current one, the amplitude factor of the component displays, and its archive, which has no
// record yet.
#pragma once

#include "afx/Collections.h"
#include "afx/String.h"

#include <cstdint>

class CArchive;
class CTrialIcaDataqv;
class CWnd;

class CFaceIca {
 public:
  CFaceIca() = default;
  CFaceIca(const CFaceIca&) = delete;
  CFaceIca& operator=(const CFaceIca&) = delete;
  virtual ~CFaceIca();

  // Appends an entry, which the facade owns from then on; returns its index, -1 for null.
  // The current entry does not change.
  int64_t appendIcaData(CTrialIcaDataqv* data);
  int64_t getTotalIca() const { return static_cast<int64_t>(icaList.GetSize()); }
  // Entry i (-1: the current one); null outside the list.
  CTrialIcaDataqv* getIcaData(int i) const;
  // The current entry when there is one, else the last; null for an empty list.
  CTrialIcaDataqv* getTrlIcaDataAny() const;
  // Makes entry i current; 0 outside the list.
  int setCurrentIca(int i);
  int getCurrentIca() const { return currentIca; }
  // Deletes every entry.
  int cleanAll();

  CString name = CString("ICA");
  double amplitudeFactor = 1.0;  // drawn as 1 when 0 or less

 protected:
  CPtrArray icaList;  // CTrialIcaDataqv*, owned
  int currentIca = 0;
};

class CFaceIca02Prcs : public CFaceIca {
 public:
  // Records the filter band on entries first .. last (clamped into the list).
  int setFilterParam(double low, double high, int64_t first, int64_t last);
  // The selection of the current entry; 0 (both 0) without one.
  int64_t getSelect(int64_t& first, int64_t& last) const;
  int setSelect(int64_t a, int64_t b);
};

class CFaceIca08Show : public CFaceIca02Prcs {
 public:
  // The longest sample count of the entries.
  int64_t getMaxSample() const;
  // Of the current entry: its shown components with data, and the longest of their names.
  int getNumShowSns() const;
  CString getLongestChannelName() const;
  // Makes the first shown component of the current entry with that name current; 0 when
  // there is none.
  int showChnlName(const CString& componentName);
  // Statistics of the current entry's current component over its selection (flag 1: the
  // current entry; any other value gives 0).
  int getMeasurementResults(double& min, double& mean, double& max, double& rms, int flag) const;
};

class CFaceIca09File : public CFaceIca08Show {
 public:
  // Writes or reads the facade at the archive's position and leaves the position after the
  // facade's own data. The facade's record has no format yet: storing writes nothing, and
  // loading reads nothing; both return 0. A trial that nests this archive ignores the result,
  // so it writes presence flag 0 for the facade, and on reading a file with presence flag 1
  // here the bytes that follow are not consumed.
  int serialize(CArchive& ar);
};

class CFaceIcaqv : public CFaceIca09File {
 public:
  // The manager window of the ICA entries is not built yet: answers 0.
  int showDlgIcaManager(CWnd* parent);
};
