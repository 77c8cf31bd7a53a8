// CListBoxTextqv: a list box of the report setup window that is also the store of its text
// items (information, sections or signatures): five parallel arrays, a value store that carries
// values across template changes, the popup menu commands and the list's archive.
#pragma once

#include "afxui/Controls.h"
#include "afxui/afxui.h"
#include "records/medimage_report/ReportTemplate.h"

#include <vector>

class CPrintInfo;
class CStatMedicalReportViewer;

inline constexpr UINT IDR_MENU_LISTBOX_TEXT = 3035;
inline constexpr UINT ID_LISTBOX_TEXT_ADD = 3077;
inline constexpr UINT ID_LISTBOX_TEXT_DELETE = 3083;
inline constexpr UINT ID_LISTBOX_TEXT_SHOW = 3084;
inline constexpr UINT ID_LISTBOX_TEXT_EDIT = 3093;

class CListBoxTextqv : public CListBox {
  DECLARE_DYNAMIC(CListBoxTextqv)
 public:
  CListBoxTextqv();
  ~CListBoxTextqv() override;

  CPrintInfo* m_pPageState = nullptr;              // the setup window's, not owned
  CStatMedicalReportViewer* m_pViewer = nullptr;  // not owned
  std::vector<CString> m_texts;
  std::vector<CString> m_names;
  std::vector<INT32> m_kinds;
  std::vector<BYTE> m_shows;
  std::vector<UINT32> m_ids;
  INT32 m_nCount = 0;
  INT32 m_nCurrent = -1;
  // The last non-empty value per identifier, kept across template changes.
  std::vector<CString> m_storeTexts;
  std::vector<UINT32> m_storeIds;

  // Lists the names (item data 0xFF shown, 0xFF00 hidden), shows page 1 and redraws the viewer.
  int refill();
  // Empties the five arrays and the list box; the value store stays.
  int clear();
  // The first item with the identifier gets the text; 0 when none has it.
  int setItemText(UINT32 id, const CString& text);
  int copyTo(CReportItemList* list) const;
  // Records the current non-empty values by identifier, then reloads from the template list,
  // taking stored values where the store has one for the identifier.
  int loadFrom(const CReportItemList* list);
  int swapItems(int a, int b);
  int addItem(const CString& name, const CString& text, INT32 kind, bool show, UINT32 id);
  // The identifier an item added by hand gets: 1000 plus one for each identifier above the last.
  UINT32 nextUserId() const;

  // The list archive; loading reads into new arrays and takes them over only when the whole
  // record was read. The identifiers are not stored: a loaded list keeps its own by position.
  int serialize(CArchive& ar);
  int serialize_2004_01_01(CArchive& ar);
  static constexpr INT32 kVersion = 20030109;

  // The popup menu's commands (also reached through the setup window's command routing).
  afx_msg void OnEditItem();
  afx_msg void OnAddItem();
  afx_msg void OnDeleteItem();
  afx_msg void OnShowItem();
  afx_msg void OnSelChange();
  afx_msg void OnGainFocus();

 protected:
  afx_msg void OnContextMenu(CWnd* wnd, CPoint point);
  DECLARE_MESSAGE_MAP()

 private:
  bool hasSelection() const;
  void removeAt(size_t index);
  void redrawViewer();
};
