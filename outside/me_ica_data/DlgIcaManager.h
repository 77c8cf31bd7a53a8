// CDlgIcaManager: the modeless window that lists the ICA entries of one trial's ICA data with
// their components and shows, marks, renames, deletes and projects them.
#pragma once

#include "afxui/afxui.h"

#include "afx/String.h"

#include <vector>

class CFaceIcaqv;
class CTrialIcaDataqv;

class CDlgIcaManager : public CDialog {
 public:
  enum : int {
    IDD = 24100,
    IDC_ENTRIES = 24101,
    IDC_COMPONENTS = 24102,
    IDC_SHOW = 24103,
    IDC_REMOVE = 24104,
    IDC_KEEP = 24105,
    IDC_PROJECT = 24106,
    IDC_DELETE = 24107,
    IDC_NAME = 24108,
    IDC_RENAME = 24109,
    IDC_REFRESH = 24110,
    IDC_STATUS = 24111,
    kRefreshTimer = 1,
  };
  explicit CDlgIcaManager(CFaceIcaqv* face);
  ~CDlgIcaManager() override;

  // Fills both lists from the data anew, keeping the chosen entry where it still exists; while
  // the dataset is being processed only the status says so. 1 when the lists were filled.
  int refreshLists();
  // The entry whose components are listed; null when none is.
  CTrialIcaDataqv* chosenEntry() const;
  int chosenIndex() const;

  CListCtrl entries;
  CListCtrl componentList;

 protected:
  BOOL OnInitDialog() override;
  void DoDataExchange(CDataExchange* pDX) override;
  void OnOK() override;
  void OnCancel() override;
  afx_msg void OnEntryChanged(NMHDR* header, LRESULT* result);
  afx_msg void OnShow();
  afx_msg void OnRemove();
  afx_msg void OnKeep();
  afx_msg void OnProject();
  afx_msg void OnDelete();
  afx_msg void OnRename();
  afx_msg void OnRefresh();
  afx_msg void OnTimer(UINT_PTR id);
  afx_msg void OnDestroy();
  DECLARE_MESSAGE_MAP()

 private:
  bool busy() const;
  // True, after saying so, while the dataset is being processed.
  bool refusedWhileBusy();
  // What the lists would show now, to tell whether the data changed.
  std::vector<CString> snapshot() const;
  void fillComponents();
  void markSelected(int flag);
  void enableActions();
  void setStatus(const CString& text);

  CFaceIcaqv* face;                    // not owned: the facade owns this window
  CTrialIcaDataqv* chosen = nullptr;   // one of the facade's entries or null
  std::vector<CString> shown;          // the snapshot the lists were filled from
  bool filling = false;
};
