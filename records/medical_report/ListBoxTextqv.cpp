// The older text item list: its four lists, the pop-up menu commands and its archive.
#include "records/medical_report/ListBoxTextqv.h"

#include "afx/Archive.h"
#include "afxui/Menu.h"
#include "afxui/Print.h"
#include "afxui/StringTable.h"
#include "records/medical_report/StatMedicalReportViewer.h"
#include "records/medical_report/DlgItmTxtInput.h"
#include "records/medimage_report/ReportListParts.h"
#include "records/medimage_report/ReportTemplate.h"

#include <algorithm>

namespace older_report {

namespace {

// Stores the report's text items in four parallel lists (name, text, kind, show flag) and edits
// them through a pop-up menu and an input dialog. Commands work on the item at the current index,
// which follows the selected row, and finish with refresh(), which relists the names, goes to page
// 1 and repaints the viewer. The lists must keep equal lengths, so append() and the delete command
// change all four together. Items can be held and archived without a window.
const afxui::MenuTemplateRegistration registerTextMenu({
    .id = IDR_MENU_LISTBOX_TEXT,
    .items = {{0,
               "ListboxText",
               {{ID_LISTBOX_TEXT_EDIT, "Edit Item", {}},
                {ID_LISTBOX_TEXT_ADD, "Add Item", {}},
                {ID_LISTBOX_TEXT_DELETE, "Delete Item", {}},
                {ID_LISTBOX_TEXT_SHOW, "Show", {}}}}}});

// Each string holds the status bar prompt before the line break and the tooltip text after it, as
// MFC expects for a command's id.
const afxui::StringTableRegistration registerPrompts({
    {ID_LISTBOX_TEXT_ADD, "Add item \n Add item"},
    {ID_LISTBOX_TEXT_DELETE, "Delete item \nDelete item"},
    {ID_LISTBOX_TEXT_EDIT, "Edit item \nEdit Item"},
});

const char* const kSelectFirst = "Please select one first!";

}  // namespace

IMPLEMENT_DYNAMIC(CListBoxTextqv, CListBox)

BEGIN_MESSAGE_MAP(CListBoxTextqv, CListBox)
  ON_WM_CONTEXTMENU()
  ON_COMMAND(ID_LISTBOX_TEXT_EDIT, &CListBoxTextqv::OnEditItem)
  ON_COMMAND(ID_LISTBOX_TEXT_ADD, &CListBoxTextqv::OnAddItem)
  ON_COMMAND(ID_LISTBOX_TEXT_DELETE, &CListBoxTextqv::OnDeleteItem)
  ON_COMMAND(ID_LISTBOX_TEXT_SHOW, &CListBoxTextqv::OnShowItem)
END_MESSAGE_MAP()

CListBoxTextqv::CListBoxTextqv() = default;
CListBoxTextqv::~CListBoxTextqv() = default;

void CListBoxTextqv::redrawViewer(bool erase) {
  if (m_pViewer) m_pViewer->redraw(erase);
}

// Empties the store but not the rows on screen, which change at the next refresh().
void CListBoxTextqv::clear() {
  m_names.clear();
  m_texts.clear();
  m_kinds.clear();
  m_shows.clear();
  m_nCount = 0;
  m_nCurrent = -1;
}

// Makes the new item current but doesn't refresh, so a caller can add several items and refresh
// once at the end.
void CListBoxTextqv::append(const CString& name, const CString& text, INT32 kind, bool show) {
  m_names.push_back(name);
  m_texts.push_back(text);
  m_kinds.push_back(kind);
  m_shows.push_back(show ? 1 : 0);
  m_nCount = static_cast<INT32>(m_shows.size());
  m_nCurrent = m_nCount - 1;
}

int CListBoxTextqv::refresh() {
  if (GetSafeHwnd())
    medreport::listNames(*this, m_names, std::min(m_nCount, static_cast<INT32>(m_names.size())), [](int, size_t) { return true; });
  // Unlike the image list, a change here goes to page 1 whichever item is selected.
  if (m_pPageState) m_pPageState->m_nCurPage = 1;
  redrawViewer(false);
  return 1;
}

void CListBoxTextqv::takeItemsFrom(CListBoxTextqv& other) {
  m_names = std::move(other.m_names);
  m_texts = std::move(other.m_texts);
  m_kinds = std::move(other.m_kinds);
  m_shows = std::move(other.m_shows);
  m_nCount = other.m_nCount;
  m_nCurrent = other.m_nCurrent;
  // Comes last, because clear() also resets the count and index copied above. The other list must
  // therefore not be this one.
  other.clear();
}

// Checks the length of the show flags alone; the names, texts and kinds are indexed on the
// strength of the lists being equally long.
bool CListBoxTextqv::hasSelection() const {
  return m_nCurrent >= 0 && m_nCurrent < m_nCount && m_nCurrent < static_cast<int>(m_shows.size());
}

void CListBoxTextqv::OnContextMenu(CWnd*, CPoint point) {
  const bool shown = hasSelection() && m_shows[static_cast<size_t>(m_nCurrent)];
  medreport::trackShowMenu(this, IDR_MENU_LISTBOX_TEXT, ID_LISTBOX_TEXT_SHOW, shown, point);
}

void CListBoxTextqv::OnEditItem() {
  if (!hasSelection()) {
    AfxMessageBox(CString(kSelectFirst));
    return;
  }
  const size_t k = static_cast<size_t>(m_nCurrent);
  CDlgItmTxtInput dlg;
  // The dialog works on copies, so cancelling leaves the item unchanged. The kind isn't offered
  // for editing and stays as it was.
  dlg.m_strName = m_names[k];
  dlg.m_strContext = m_texts[k];
  dlg.m_nReport = m_shows[k] ? 1 : 0;
  if (dlg.DoModal() == IDOK) {
    m_names[k] = dlg.m_strName;
    m_texts[k] = dlg.m_strContext;
    m_shows[k] = dlg.m_nReport ? 1 : 0;
  }
  refresh();
}

void CListBoxTextqv::OnAddItem() {
  CDlgItmTxtInput dlg;
  // Items added by hand get kind 1, and since append() selects them, a following edit or delete
  // applies to the new item.
  if (dlg.DoModal() == IDOK) append(dlg.m_strName, dlg.m_strContext, 1, dlg.m_nReport != 0);
  refresh();
}

void CListBoxTextqv::OnDeleteItem() {
  if (!hasSelection()) {
    AfxMessageBox(CString(kSelectFirst));
    return;
  }
  medreport::eraseAt(static_cast<size_t>(m_nCurrent), m_names, m_texts, m_kinds, m_shows);
  m_nCount = static_cast<INT32>(m_shows.size());
  // Deleting index 1 of 4 keeps index 1, now the next item; deleting the last, index 3, gives 2.
  // An empty list gets -1, as clamp can't take a high bound below its low one.
  m_nCurrent = m_nCount == 0 ? -1 : std::clamp(m_nCurrent, 0, m_nCount - 1);
  refresh();
}

void CListBoxTextqv::OnShowItem() {
  if (!hasSelection()) {
    AfxMessageBox(CString(kSelectFirst));
    return;
  }
  BYTE& show = m_shows[static_cast<size_t>(m_nCurrent)];
  show = show ? 0 : 1;
  refresh();
}

// Just records the row for later commands; the page and the viewer stay as they are.
void CListBoxTextqv::OnSelChange() {
  if (GetSafeHwnd()) m_nCurrent = GetCurSel();
}

void CListBoxTextqv::OnGainFocus() {
  if (m_pPageState) m_pPageState->m_nCurPage = 1;
  redrawViewer(true);
}

int CListBoxTextqv::serialize(CArchive& ar) {
  return medreport::versionedRecord(ar, kVersion, false, [this](CArchive& a) {
    // One set of arrays serves both storing and loading. Texts come before names here, and both
    // are lists of CString, so swapping them would still compile but exchange the two in the
    // archive.
    const medreport::TextItemArrays items{m_kinds, m_shows, m_texts, m_names};
    if (a.IsStoring()) {
      // The count is limited to the flags really held, so a larger m_nCount can't lead to reading
      // past the lists.
      medreport::storeTextItems(a, m_nCurrent, std::min<INT32>(m_nCount, static_cast<INT32>(m_shows.size())), items);
      return 1;
    }
    INT32 current = -1;
    const INT32 n = medreport::loadTextItems(a, current, items);
    // A negative result means the items couldn't be read; returning here keeps the old count and
    // index.
    if (n < 0) return 0;
    m_nCount = n;
    m_nCurrent = current >= 0 && current < n ? current : -1;
    // A hidden list isn't refreshed, so loading it doesn't move the page state to 1.
    if (GetSafeHwnd() && IsWindowVisible()) refresh();
    return 1;
  });
}

}  // namespace older_report
