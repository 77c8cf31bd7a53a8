// The text item list: its arrays, the carry-over of values, its popup menu commands and its
// archive.
#include "records/medimage_report/ListBoxTextqv.h"

#include "afx/Archive.h"
#include "afxui/Menu.h"
#include "afxui/Print.h"
#include "afxui/StringTable.h"
#include "records/medimage_report/DlgItmTxtInput.h"
#include "records/medimage_report/ReportListParts.h"
#include "records/medimage_report/StatMedicalReportViewer.h"

#include <algorithm>

namespace {

// Stores one list of report text items in five parallel arrays, where one index means the same
// item in each, and shows their names in a list box. Commands change the arrays and then call
// refill, which lists the names again, returns to page 1 and redraws the viewer. A separate store
// of values by identifier outlives clear, and loadFrom uses it to carry text from one template to
// the next. The arrays work without a window, so items can be filled or loaded before the list box
// exists.
const afxui::MenuTemplateRegistration registerTextMenu({
    .id = IDR_MENU_LISTBOX_TEXT,
    .items = {{0,
               "ListboxText",
               {{ID_LISTBOX_TEXT_EDIT, "Edit Item", {}},
                {ID_LISTBOX_TEXT_ADD, "Add Item", {}},
                {ID_LISTBOX_TEXT_DELETE, "Delete Item", {}},
                {ID_LISTBOX_TEXT_SHOW, "Show", {}}}}}});

// The commands' prompts ("status-bar prompt\ntooltip").
const afxui::StringTableRegistration registerPrompts({
    {ID_LISTBOX_TEXT_ADD, "Add Item\nAdd Item"},
    {ID_LISTBOX_TEXT_DELETE, "Delete Item\nDelete Item"},
    {ID_LISTBOX_TEXT_EDIT, "Edit Item\nEdit Item"},
});

const CString kSelectFirst("Please select one first!");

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

void CListBoxTextqv::redrawViewer() {
  if (m_pViewer) m_pViewer->redraw();
}

// Call this after the arrays change. Without a window the rows are skipped, but the page and the
// viewer are still updated.
int CListBoxTextqv::refill() {
  if (GetSafeHwnd()) {
    const bool listed = medreport::listNames(*this, m_names, m_nCount, [this](int at, size_t k) {
      // SetItemData returns LB_ERR, a negative value, on failure; the callback then reports it and
      // returns false, and refill leaves without changing page or redrawing.
      if (SetItemData(at, k < m_shows.size() && m_shows[k] ? 0xFF : 0xFF00) >= 0) return true;
      AfxMessageBox(CString("Set item error!"));
      return false;
    });
    if (!listed) return 1;
    if (m_nCurrent >= 0 && m_nCurrent < m_nCount) SetCurSel(m_nCurrent);
  }
  // Text items are drawn on the pages before the images, so a refill takes the viewer back to the
  // first page, wherever it was.
  if (m_pPageState) m_pPageState->m_nCurPage = 1;
  redrawViewer();
  return 1;
}

// Does not redraw the viewer, so several lists can be emptied and refilled before one update shows
// the result.
int CListBoxTextqv::clear() {
  m_texts.clear();
  m_names.clear();
  m_kinds.clear();
  m_shows.clear();
  m_ids.clear();
  m_nCount = 0;
  m_nCurrent = -1;
  if (GetSafeHwnd()) ResetContent();
  return 1;
}

// Changes the array without refilling. The rows show names and not texts, so the list box stays
// right, but the viewer shows the new text at its next redraw.
int CListBoxTextqv::setItemText(UINT32 id, const CString& text) {
  for (int i = 0; i < m_nCount && i < static_cast<int>(m_ids.size()) && i < static_cast<int>(m_texts.size()); ++i) {
    if (m_ids[static_cast<size_t>(i)] == id) {
      m_texts[static_cast<size_t>(i)] = text;
      return 1;
    }
  }
  return 0;
}

// Appends to the target without emptying it first. An item lacking an entry in a shorter array
// gets an empty name or text, kind 1 or identifier 0.
int CListBoxTextqv::copyTo(CReportItemList* list) const {
  if (!list) return 0;
  // The count is raised to at least 0 before the cast, since a negative one would become a huge
  // size_t.
  for (size_t i = 0; i < static_cast<size_t>(std::max(0, m_nCount)) && i < m_shows.size(); ++i)
    list->append(i < m_names.size() ? m_names[i] : CString(), i < m_texts.size() ? m_texts[i] : CString(),
                 i < m_kinds.size() ? m_kinds[i] : 1, m_shows[i], i < m_ids.size() ? m_ids[i] : 0);
  return 1;
}

// Works in two passes. The first saves the present texts under their identifiers, the second
// rebuilds the arrays from the template and prefers a saved text to the template's own. So a value
// typed for identifier 5 comes back after a change to a template without that item and back again.
int CListBoxTextqv::loadFrom(const CReportItemList* list) {
  if (!list) return 0;
  for (size_t i = 0; i < m_texts.size() && i < m_ids.size(); ++i) {
    // An empty text does not overwrite a saved one, so the store keeps the last value that had
    // content.
    if (m_texts[i].IsEmpty()) continue;
    auto at = std::find(m_storeIds.begin(), m_storeIds.end(), m_ids[i]);
    if (at == m_storeIds.end()) {
      m_storeIds.push_back(m_ids[i]);
      m_storeTexts.push_back(m_texts[i]);
    } else {
      m_storeTexts[static_cast<size_t>(at - m_storeIds.begin())] = m_texts[i];
    }
  }
  // Has to come after the saving loop, which reads the arrays emptied here. It also sets
  // m_nCurrent to -1, so no row is selected after the reload.
  clear();
  for (int i = 0; i < list->GetCount(); ++i) {
    const size_t k = static_cast<size_t>(i);
    const UINT32 id = k < list->m_ids.size() ? list->m_ids[k] : 0;
    CString text = k < list->m_texts.size() ? list->m_texts[k] : CString();
    auto at = std::find(m_storeIds.begin(), m_storeIds.end(), id);
    if (at != m_storeIds.end()) text = m_storeTexts[static_cast<size_t>(at - m_storeIds.begin())];
    m_names.push_back(k < list->m_names.size() ? list->m_names[k] : CString());
    m_texts.push_back(text);
    m_kinds.push_back(k < list->m_kinds.size() ? list->m_kinds[k] : 1);
    m_shows.push_back(list->m_shows[k]);
    m_ids.push_back(id);
  }
  m_nCount = list->GetCount();
  return refill();
}

// All five arrays are exchanged together so that an item keeps its text, kind, flag and
// identifier. There is no refill, and m_nCurrent stays on the position and not on the item.
int CListBoxTextqv::swapItems(int a, int b) {
  if (a == b || a < 0 || b < 0 || a >= m_nCount || b >= m_nCount) return 0;
  const size_t i = static_cast<size_t>(a), j = static_cast<size_t>(b);
  if (std::max(i, j) >= std::min({m_texts.size(), m_names.size(), m_kinds.size(), m_shows.size(), m_ids.size()}))
    return 0;
  // The check above covers the shortest array, so neither index can run past the end of one of
  // them.
  std::swap(m_texts[i], m_texts[j]);
  std::swap(m_names[i], m_names[j]);
  std::swap(m_kinds[i], m_kinds[j]);
  std::swap(m_shows[i], m_shows[j]);
  std::swap(m_ids[i], m_ids[j]);
  return 1;
}

// Makes the new item current but does not list it; callers refill afterwards, once for as many
// items as they add.
int CListBoxTextqv::addItem(const CString& name, const CString& text, INT32 kind, bool show, UINT32 id) {
  m_names.push_back(name);
  m_texts.push_back(text);
  m_kinds.push_back(kind);
  m_shows.push_back(show ? 1 : 0);
  m_ids.push_back(id);
  m_nCount = static_cast<INT32>(m_shows.size());
  m_nCurrent = m_nCount - 1;
  return 1;
}

UINT32 CListBoxTextqv::nextUserId() const {
  UINT32 m = kFirstUserItemId, n = 0;
  for (UINT32 id : m_ids) {
    if (id > m) {
      ++n;
      m = id;
    }
  }
  return m + n;
}

bool CListBoxTextqv::hasSelection() const { return m_nCurrent >= 0 && m_nCurrent < m_nCount; }

void CListBoxTextqv::removeAt(size_t k) {
  // The arrays must lose the same position together, or the items behind it would take over each
  // other's values. The value store is not touched.
  medreport::eraseAt(k, m_texts, m_names, m_kinds, m_shows, m_ids);
  m_nCount = std::max(0, m_nCount - 1);
  // The following item becomes current; deleting the last of four pulls index 3 back to 2, and an
  // emptied list gets -1.
  m_nCurrent = m_nCount == 0 ? -1 : std::clamp(m_nCurrent, 0, m_nCount - 1);
}

void CListBoxTextqv::OnContextMenu(CWnd*, CPoint point) {
  const bool shown = hasSelection() && static_cast<size_t>(m_nCurrent) < m_shows.size() &&
                     m_shows[static_cast<size_t>(m_nCurrent)];
  medreport::trackShowMenu(this, IDR_MENU_LISTBOX_TEXT, ID_LISTBOX_TEXT_SHOW, shown, point);
}

void CListBoxTextqv::OnAddItem() {
  CDlgItmTxtInput dlg;
  dlg.m_strName = "Name";
  dlg.m_strContext = "Context";
  dlg.m_nReport = 1;
  // Items added by hand are of kind 1. Cancelling adds nothing, yet the refill below still returns
  // to page 1.
  if (dlg.DoModal() == IDOK) addItem(dlg.m_strName, dlg.m_strContext, 1, dlg.m_nReport != 0, nextUserId());
  refill();
}

void CListBoxTextqv::OnEditItem() {
  if (!hasSelection()) {
    AfxMessageBox(kSelectFirst);
    return;
  }
  const size_t k = static_cast<size_t>(m_nCurrent);
  CDlgItmTxtInput dlg;
  dlg.m_strName = k < m_names.size() ? m_names[k] : CString();
  dlg.m_strContext = k < m_texts.size() ? m_texts[k] : CString();
  dlg.m_nReport = 1;
  // The arrays are written only after IDOK, and the item is changed in place, so its kind and
  // identifier stay.
  if (dlg.DoModal() == IDOK && k < m_names.size() && k < m_texts.size() && k < m_shows.size()) {
    m_names[k] = dlg.m_strName;
    m_texts[k] = dlg.m_strContext;
    m_shows[k] = dlg.m_nReport ? 1 : 0;
  }
  refill();
}

void CListBoxTextqv::OnDeleteItem() {
  if (!hasSelection()) {
    AfxMessageBox(kSelectFirst);
    return;
  }
  removeAt(static_cast<size_t>(m_nCurrent));
  refill();
}

void CListBoxTextqv::OnShowItem() {
  if (!hasSelection()) {
    AfxMessageBox(kSelectFirst);
    return;
  }
  const size_t k = static_cast<size_t>(m_nCurrent);
  // A hidden item keeps its row, which is how it can be selected and shown again.
  if (k < m_shows.size()) m_shows[k] = m_shows[k] ? 0 : 1;
  refill();
}

void CListBoxTextqv::OnSelChange() {
  if (!m_pPageState) return;
  if (GetSafeHwnd()) m_nCurrent = GetCurSel();
  // Text items are selected in the viewer while page 1 is shown. The list passes itself because an
  // index alone does not tell which list it belongs to.
  if (m_pPageState->m_nCurPage == 1 && m_pViewer) m_pViewer->selectTextItem(this, m_nCurrent);
  redrawViewer();
}

void CListBoxTextqv::OnGainFocus() {
  if (m_pPageState) m_pPageState->m_nCurPage = 1;
  redrawViewer();
}

int CListBoxTextqv::serialize(CArchive& ar) {
  return medreport::versionedRecord(ar, kVersion, true, [this](CArchive& a) { return serialize_2004_01_01(a); });
}

int CListBoxTextqv::serialize_2004_01_01(CArchive& ar) {
  const medreport::TextItemArrays items{m_kinds, m_shows, m_texts, m_names};
  if (ar.IsStoring()) {
    // The number stored is limited to the show flags present, in case m_nCount is larger.
    medreport::storeTextItems(ar, m_nCurrent, std::min<INT32>(m_nCount, static_cast<INT32>(m_shows.size())), items);
    return 1;
  }
  INT32 current = -1;
  const INT32 n = medreport::loadTextItems(ar, current, items);
  // A negative count means the record could not be read; returning here leaves the identifiers,
  // count and current index as they were.
  if (n < 0) return 0;
  // The identifiers stay by position; positions past them get none (0).
  m_ids.resize(static_cast<size_t>(n), 0);
  m_nCount = n;
  // A stored index outside the loaded items becomes -1, meaning no selection.
  m_nCurrent = current >= 0 && current < n ? current : -1;
  // GetSafeHwnd is tested first because IsWindowVisible needs a window. A hidden list is not
  // refilled here, so its rows and the viewer wait for a later refill.
  if (GetSafeHwnd() && IsWindowVisible()) refill();
  return 1;
}
