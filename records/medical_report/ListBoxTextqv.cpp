// The older text item list: its four lists, the pop-up menu commands and its archive.
#include "records/medical_report/ListBoxTextqv.h"

#include "afx/Archive.h"
#include "afxui/Menu.h"
#include "afxui/Print.h"
#include "afxui/StringTable.h"
#include "records/medical_report/StatMedicalReportViewer.h"
#include "records/medimage_report/DlgItmTxtInput.h"
#include "records/medimage_report/ReportTemplate.h"

#include <algorithm>

namespace older_report {

namespace {

const afxui::MenuTemplateRegistration registerTextMenu({
    .id = IDR_MENU_LISTBOX_TEXT,
    .items = {{0,
               "ListboxText",
               {{ID_LISTBOX_TEXT_EDIT, "Edit Item", {}},
                {ID_LISTBOX_TEXT_ADD, "Add Item", {}},
                {ID_LISTBOX_TEXT_DELETE, "Delete Item", {}},
                {ID_LISTBOX_TEXT_SHOW, "Show", {}}}}}});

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

void CListBoxTextqv::clear() {
  m_names.clear();
  m_texts.clear();
  m_kinds.clear();
  m_shows.clear();
  m_nCount = 0;
  m_nCurrent = -1;
}

void CListBoxTextqv::append(const CString& name, const CString& text, INT32 kind, bool show) {
  m_names.push_back(name);
  m_texts.push_back(text);
  m_kinds.push_back(kind);
  m_shows.push_back(show ? 1 : 0);
  m_nCount = static_cast<INT32>(m_shows.size());
  m_nCurrent = m_nCount - 1;
}

int CListBoxTextqv::refresh() {
  if (GetSafeHwnd()) {
    ResetContent();
    for (int i = 0; i < m_nCount && i < static_cast<int>(m_names.size()); ++i) {
      if (AddString(m_names[static_cast<size_t>(i)]) < 0) {
        AfxMessageBox(CString("Insert item error!"));
        break;
      }
    }
  }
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
  other.clear();
}

bool CListBoxTextqv::hasSelection() const {
  return m_nCurrent >= 0 && m_nCurrent < m_nCount && m_nCurrent < static_cast<int>(m_shows.size());
}

void CListBoxTextqv::OnContextMenu(CWnd*, CPoint point) {
  CMenu menu;
  if (!menu.LoadMenu(IDR_MENU_LISTBOX_TEXT)) return;
  if (CMenu* popup = menu.GetSubMenu(0)) {
    const bool shown = hasSelection() && m_shows[static_cast<size_t>(m_nCurrent)];
    popup->CheckMenuItem(ID_LISTBOX_TEXT_SHOW, MF_BYCOMMAND | (shown ? MF_CHECKED : MF_UNCHECKED));
    popup->TrackPopupMenu(TPM_LEFTALIGN | TPM_RIGHTBUTTON, point.x, point.y, this);
  }
  menu.DestroyMenu();
}

void CListBoxTextqv::OnEditItem() {
  if (!hasSelection()) {
    AfxMessageBox(CString(kSelectFirst));
    return;
  }
  const size_t k = static_cast<size_t>(m_nCurrent);
  CDlgItmTxtInput dlg;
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
  if (dlg.DoModal() == IDOK) append(dlg.m_strName, dlg.m_strContext, 1, dlg.m_nReport != 0);
  refresh();
}

void CListBoxTextqv::OnDeleteItem() {
  if (!hasSelection()) {
    AfxMessageBox(CString(kSelectFirst));
    return;
  }
  const auto k = static_cast<std::ptrdiff_t>(m_nCurrent);
  m_names.erase(m_names.begin() + k);
  m_texts.erase(m_texts.begin() + k);
  m_kinds.erase(m_kinds.begin() + k);
  m_shows.erase(m_shows.begin() + k);
  m_nCount = static_cast<INT32>(m_shows.size());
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

void CListBoxTextqv::OnSelChange() {
  if (GetSafeHwnd()) m_nCurrent = GetCurSel();
}

void CListBoxTextqv::OnGainFocus() {
  if (m_pPageState) m_pPageState->m_nCurPage = 1;
  redrawViewer(true);
}

int CListBoxTextqv::serialize(CArchive& ar) {
  if (ar.IsStoring()) {
    const INT32 n = std::min<INT32>(m_nCount, static_cast<INT32>(m_shows.size()));
    ar << kVersion << m_nCurrent << n;
    for (INT32 i = 0; i < n; ++i) {
      const size_t k = static_cast<size_t>(i);
      ar << m_kinds[k] << m_shows[k] << m_texts[k] << m_names[k];
    }
    return 1;
  }
  INT32 version = 0;
  ar >> version;
  if (version != kVersion) {
    medreport::wrongFormat();
    return 0;
  }
  INT32 current = -1, n = 0;
  ar >> current >> n;
  // An item takes at least a kind, a flag and two one-byte empty texts.
  if (!medreport::countFits(ar, n, 7)) return 0;
  CListBoxTextqv loaded;
  for (INT32 i = 0; i < n; ++i) {
    INT32 kind = 0;
    BYTE show = 0;
    CString text, name;
    ar >> kind >> show >> text >> name;
    loaded.m_kinds.push_back(kind);
    loaded.m_shows.push_back(show);
    loaded.m_texts.push_back(text);
    loaded.m_names.push_back(name);
  }
  loaded.m_nCount = n;
  loaded.m_nCurrent = current >= 0 && current < n ? current : -1;
  takeItemsFrom(loaded);
  if (GetSafeHwnd() && IsWindowVisible()) refresh();
  return 1;
}

}  // namespace older_report
