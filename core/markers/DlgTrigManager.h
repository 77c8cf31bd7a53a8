// The trigger manager: a modeless window that shows one marker class of a manager with its
// marked points, renames it, deletes points and shows its shift statistics.
#pragma once

#include "afxui/afxui.h"

#include "core/markers/ListTriggers.h"

class CMarkerManager;
class CMarkerDataqv;

class CDlgTrigManager : public CDialog {
  DECLARE_DYNAMIC(CDlgTrigManager)
 public:
  enum { IDD = 16042 };
  explicit CDlgTrigManager(CWnd* parent = nullptr);
  ~CDlgTrigManager() override = default;

  int showCurrentMarker();
  int fillMarkerCombo();
  void showTrigShiftInfo();
  // The text and title that showTrigShiftInfo shows; false without a shown class.
  bool trigShiftInfo(CString& text, CString& title);
  // The Delete key pressed in the point list deletes the shown class's current point (in the
  // name or range fields it only edits their text); every key then goes on to the standard
  // dialog keys, so the list still receives it.
  BOOL PreTranslateMessage(MSG* pMsg) override;

  CMarkerManager* m_pMarkerManager = nullptr;  // not owned
  CString m_strName;
  __int64 m_nPtMin = 1;
  __int64 m_nPtMax = 2;
  CListTriggers m_listTrig;
  CComboBox m_comboMarker;

 protected:
  void DoDataExchange(CDataExchange* pDX) override;
  BOOL OnInitDialog() override;
  afx_msg void OnSelchangeMarkerCombo();
  afx_msg void OnBnClickedApply();
  afx_msg void OnBnClickedDeleteInRange();
  afx_msg void OnBnClickedUpdate();
  afx_msg void OnBnClickedParameters();
  afx_msg void OnDeleteSelectedTriggers();
  afx_msg void OnItemchangedTriggerList(NMHDR* header, LRESULT* result);
  afx_msg void OnSize(UINT type, int cx, int cy);
  afx_msg void OnContextMenu(CWnd* window, CPoint point);
  DECLARE_MESSAGE_MAP()

 private:
  // The shown class while it still belongs to the manager (classes may be removed behind the
  // window's back); otherwise the list is cleared and null returned.
  CMarkerDataqv* shownMarker();
  // The class at the manager's current index clamped into range, or null.
  CMarkerDataqv* currentMarker() const;
};
