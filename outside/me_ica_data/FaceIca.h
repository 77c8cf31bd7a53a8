// The ICA data facade a trial holds: its list of ICA results (CTrialIcaDataqv, owned) with the
// current one, the amplitude factor of the component displays, its archive and its manager
// window.
#pragma once

#include "afx/Collections.h"
#include "afx/String.h"

#include <cstdint>
#include <functional>
#include <memory>

class CArchive;
class CDlgIcaManager;
class CFaceIcaqv;
class CTrialIcaDataqv;
class CWnd;

// What the manager window asks of the program around the ICA data. The libraries that can do it
// fill these in (the ICA viewer's facade and the ICA processing facade); an empty one leaves
// its action disabled.
struct CIcaManagerHost {
  // True while the dataset of the data (or any dataset the data may belong to) is being
  // processed: the window then neither reads nor changes the data.
  std::function<bool()> isBusy;
  // Shows the entry, already made current, in the ICA viewer; 1 when shown (else the user was
  // told why).
  std::function<int(CFaceIcaqv& face, int entry)> showEntry;
  // Projects the entry's components not marked for removal back to the sensors into a new
  // dataset; 1 when the dataset was made, 0 when not, -1 when not and the user was told why.
  std::function<int(CFaceIcaqv& face, int entry)> projectEntry;
};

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
  // Deletes entry i; the current entry stays the same entry where it remains, else the one
  // before it. 0 outside the list.
  int deleteIcaData(int i);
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
  static constexpr int kVersion = 20270104;

  // Writes or reads the facade at the archive's position and leaves the position after the
  // facade's own data: tag "FACEICAQV", version, the byte length of the record, then the record
  // (name, amplitude factor, current entry, the entries). Storing a facade without entries
  // writes nothing and returns 0 (nothing to keep: the trial writes the facade as absent), else
  // 1. Loading replaces the entries by the record's and returns 1; a record that cannot be read
  // is said ("The ICA results of the trial cannot be read: ..."), skipped when its length is
  // known, and leaves the facade as it was; 0.
  int serialize(CArchive& ar);
};

class CFaceIcaqv : public CFaceIca09File {
 public:
  CFaceIcaqv();
  ~CFaceIcaqv() override;
  // Shows the modeless manager window of these data, made on first use (one per facade, owned
  // by it); 1 when shown. The window has no owner window, so it stays when the window that
  // opened it (parent) closes.
  int showDlgIcaManager(CWnd* parent);
  CDlgIcaManager* getManager() const { return manager.get(); }

  CIcaManagerHost managerHost;

 private:
  std::unique_ptr<CDlgIcaManager> manager;
};
