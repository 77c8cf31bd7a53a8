// CListBoxTextqv of the older report build: a list box of the setup window that is also the
// store of its text items (name, text, kind, show flag), with its pop-up menu commands and its
// archive.
#pragma once

#include "afxui/Controls.h"
#include "afxui/afxui.h"

#include <vector>

class CArchive;
class CPrintInfo;

namespace older_report {

class CStatMedicalReportViewer;

inline constexpr UINT IDR_MENU_LISTBOX_TEXT = 1005;
inline constexpr UINT ID_LISTBOX_TEXT_ADD = 1028;
inline constexpr UINT ID_LISTBOX_TEXT_DELETE = 1029;
inline constexpr UINT ID_LISTBOX_TEXT_SHOW = 1030;
inline constexpr UINT ID_LISTBOX_TEXT_EDIT = 1031;

class CListBoxTextqv : public CListBox {
  DECLARE_DYNAMIC(CListBoxTextqv)
 public:
  CListBoxTextqv();
  ~CListBoxTextqv() override;

  std::vector<CString> m_names;
  std::vector<CString> m_texts;  // the items' contexts
  std::vector<INT32> m_kinds;
  std::vector<BYTE> m_shows;
  INT32 m_nCount = 0;
  INT32 m_nCurrent = -1;
  CPrintInfo* m_pPageState = nullptr;              // the setup window's, not owned
  CStatMedicalReportViewer* m_pViewer = nullptr;  // not owned

  void clear();
  void append(const CString& name, const CString& text, INT32 kind, bool show);
  // Lists the names, shows page 1 and repaints the viewer.
  int refresh();
  // The four lists of another list (the count and current index too).
  void takeItemsFrom(CListBoxTextqv& other);

  // The text list archive. Loading reads every item into new lists and takes them over only
  // when the whole record was read; 0 (the list as it was) otherwise.
  int serialize(CArchive& ar);
  static constexpr INT32 kVersion = 20030109;

  afx_msg void OnEditItem();
  afx_msg void OnAddItem();
  afx_msg void OnDeleteItem();
  afx_msg void OnShowItem();
  afx_msg void OnSelChange();
  afx_msg void OnGainFocus();
  afx_msg void OnDoubleClick() { OnEditItem(); }

 protected:
  afx_msg void OnContextMenu(CWnd* wnd, CPoint point);
  DECLARE_MESSAGE_MAP()

 private:
  bool hasSelection() const;
  void redrawViewer(bool erase);
};

}  // namespace older_report
