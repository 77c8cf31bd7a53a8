// The virtual sensor position list and its modal editor.
#include "outside/virtual_sensor_maker_wave/VcSrcLocations.h"

#include "virtual_sensors/virtual_sensor_data/VirtSnsPOXlist.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <new>
#include <string>
#include <string_view>

namespace {

using afxui::Control;

// Used for the list cells and the edit boxes alike, so both show the same text: 1.23456 appears as
// 1.235.
CString number(double v) {
  CString s;
  s.Format("%.3f", v);
  return s;
}

// A finite number filling the whole text, surrounding blanks allowed.
bool parseNumber(const CString& text, double& out) {
  std::string s = afx::utf16ToUtf8(std::u16string_view(text.GetString(), static_cast<size_t>(text.GetLength())));
  const size_t a = s.find_first_not_of(" \t");
  const size_t b = s.find_last_not_of(" \t");
  if (a == std::string::npos) return false;
  s = s.substr(a, b - a + 1);
  char* end = nullptr;
  const double v = std::strtod(s.c_str(), &end);
  // The end test refuses "12abc", where strtod stops at the a. The finite test refuses "nan",
  // "inf" and overflow such as "1e999", all of which strtod accepts. `out` keeps its value on
  // refusal.
  if (end != s.c_str() + s.size() || !std::isfinite(v)) return false;
  out = v;
  return true;
}

// A namespace-scope object, so the template is registered during static initialisation, without a
// call from the dialog.
const afxui::DialogTemplateRegistration registerEditor({
    .id = CDlgEditVcSrcLocat::IDD,
    .caption = "Virtual Sensor Positions",
    .cx = 400,
    .cy = 200,
    .fontName = "MS Shell Dlg",
    .fontSize = 8,
    .style = DS_MODALFRAME | WS_POPUP | WS_CAPTION | WS_SYSMENU,
    .controls = {
        {CDlgEditVcSrcLocat::IDC_VS_LIST, Control::ListView, "", 7, 7, 386, 120,
         LVS_REPORT | LVS_SHOWSELALWAYS | LVS_SINGLESEL | WS_BORDER},
        {IDC_STATIC, Control::Text, "Name", 7, 136, 30, 8},
        {CDlgEditVcSrcLocat::IDC_VS_NAME, Control::Edit, "", 40, 133, 80, 14, ES_AUTOHSCROLL},
        {IDC_STATIC, Control::Text, "Position", 7, 154, 30, 8},
        {CDlgEditVcSrcLocat::IDC_VS_X, Control::Edit, "", 40, 151, 50, 14, ES_AUTOHSCROLL},
        {CDlgEditVcSrcLocat::IDC_VS_Y, Control::Edit, "", 94, 151, 50, 14, ES_AUTOHSCROLL},
        {CDlgEditVcSrcLocat::IDC_VS_Z, Control::Edit, "", 148, 151, 50, 14, ES_AUTOHSCROLL},
        {IDC_STATIC, Control::Text, "Direction", 7, 172, 30, 8},
        {CDlgEditVcSrcLocat::IDC_VS_DX, Control::Edit, "", 40, 169, 50, 14, ES_AUTOHSCROLL},
        {CDlgEditVcSrcLocat::IDC_VS_DY, Control::Edit, "", 94, 169, 50, 14, ES_AUTOHSCROLL},
        {CDlgEditVcSrcLocat::IDC_VS_DZ, Control::Edit, "", 148, 169, 50, 14, ES_AUTOHSCROLL},
        {CDlgEditVcSrcLocat::IDC_VS_APPLY, Control::PushButton, "Apply", 210, 150, 50, 14},
        {CDlgEditVcSrcLocat::IDC_VS_DELETE, Control::PushButton, "Delete", 210, 168, 50, 14},
        {IDOK, Control::DefPushButton, "OK", 290, 150, 50, 14},
        {IDCANCEL, Control::PushButton, "Cancel", 343, 150, 50, 14},
    }});

}  // namespace

IMPLEMENT_DYNAMIC(CListVcSrcLocations, CListCtrl)

int CListVcSrcLocations::initVirtChnlListCtlIcon() {
  SetExtendedStyle(LVS_EX_FULLROWSELECT);
  return 1;
}

int CListVcSrcLocations::fillColumnVirtChnl() {
  // Makes repeated calls harmless: without it a second call would insert the ten columns again.
  // The flag is set only after all of them went in.
  if (m_columns) return 1;
  static const char* const kColumns[] = {"No.", "Name", "Label", "X", "Y", "Z", "Dir X", "Dir Y", "Dir Z", "Kind"};
  for (int c = 0; c < 10; ++c)
    if (InsertColumn(c, kColumns[c], LVCFMT_LEFT, c == 1 || c == 2 ? 80 : 55, c) < 0) return 0;
  m_columns = true;
  return 1;
}

int CListVcSrcLocations::updateMEGData() { return dataSetList ? 1 : 0; }

// `row` is the place in the control and `n` the number shown in the first column; they differ when
// the source list has null entries.
int CListVcSrcLocations::writeRow(int row, int n, const CVirtSnsParam& p) {
  CString no;
  no.Format("%d", n);
  const int item = InsertItem(row, no);
  if (item < 0) return 0;
  CString kind;
  kind.Format("%d", p.kind);
  const CString cells[] = {p.name,
                           p.label,
                           number(p.location[0]),
                           number(p.location[1]),
                           number(p.location[2]),
                           number(p.direction[0]),
                           number(p.direction[1]),
                           number(p.direction[2]),
                           kind};
  // Column 0 got its text from InsertItem, so cell c belongs in column c + 1. The order of `cells`
  // must follow kColumns.
  for (int c = 0; c < 9; ++c)
    if (!SetItemText(item, c + 1, cells[c])) return 0;
  return 1;
}

int CListVcSrcLocationsqv::updataSrcLocatList(const CVirtSnsPOXlist* list) {
  DeleteAllItems();
  if (!list) return 0;
  int row = 0;
  int shownCurrent = -1;
  for (INT_PTR i = 0; i < list->GetSize(); ++i) {
    const CVirtSnsParamqv* p = list->elementAt(i);
    if (!p) continue;
    // `current` counts null entries but rows do not. For the entries A, null, C with current 2, C
    // is shown in row 1 under the number 2, and row 1 is selected.
    if (i == list->current) shownCurrent = row;
    writeRow(row++, static_cast<int>(i), *p);
  }
  if (shownCurrent >= 0) SetItemState(shownCurrent, LVIS_SELECTED | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED);
  return 1;
}

// Records held by value have no gaps, so row, number and index agree and `current` can be used as
// a row directly. A value out of range selects nothing.
int CListVcSrcLocationsqv::updataSrcLocatList(const std::vector<CVirtSnsParamqv>& records, int current) {
  DeleteAllItems();
  for (size_t i = 0; i < records.size(); ++i) writeRow(static_cast<int>(i), static_cast<int>(i), records[i]);
  if (current >= 0 && current < static_cast<int>(records.size()))
    SetItemState(current, LVIS_SELECTED | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED);
  return 1;
}

IMPLEMENT_DYNAMIC(CDlgEditVcSrcLocat, CDialog)

BEGIN_MESSAGE_MAP(CDlgEditVcSrcLocat, CDialog)
  ON_BN_CLICKED(IDC_VS_APPLY, &CDlgEditVcSrcLocat::onApply)
  ON_BN_CLICKED(IDC_VS_DELETE, &CDlgEditVcSrcLocat::onDelete)
  ON_NOTIFY(LVN_ITEMCHANGED, IDC_VS_LIST, &CDlgEditVcSrcLocat::onRowChanged)
END_MESSAGE_MAP()

CDlgEditVcSrcLocat::CDlgEditVcSrcLocat(CWnd* parent) : CDialog(IDD, parent) {}

CDlgEditVcSrcLocat::~CDlgEditVcSrcLocat() = default;

BOOL CDlgEditVcSrcLocat::OnInitDialog() {
  CDialog::OnInitDialog();
  // `list` must be set before the dialog is run; without it there is nothing to edit and the
  // dialog ends as cancelled.
  if (!list) {
    EndDialog(IDCANCEL);
    return TRUE;
  }
  // m_list has no window until it is attached, so this comes before the style, the columns and the
  // rows.
  m_list.SubclassDlgItem(IDC_VS_LIST, this);
  m_list.initVirtChnlListCtlIcon();
  m_list.fillColumnVirtChnl();
  // All editing happens on this copy, which is why Cancel needs no undo: `list` is written only in
  // OnOK().
  m_work.clear();
  int current = -1;
  for (INT_PTR i = 0; i < list->GetSize(); ++i) {
    const CVirtSnsParamqv* p = list->elementAt(i);
    if (!p) continue;
    // Taken before the push, so it is the index the record is about to get in m_work, with null
    // entries left out.
    if (i == list->current) current = static_cast<int>(m_work.size());
    m_work.push_back(*p);
  }
  if (current < 0 && !m_work.empty()) current = 0;
  m_selected = -1;
  m_list.updataSrcLocatList(m_work, current);
  // Called directly because an empty list sends no selection message, and the boxes must still be
  // cleared and disabled.
  select(current);
  return TRUE;
}

// Loads a record into the edit boxes and makes it the target of Apply and Delete. Any row outside
// m_work becomes -1, which empties and disables the fields. The highlight in the list is not moved
// here.
void CDlgEditVcSrcLocat::select(int row) {
  m_selected = row >= 0 && row < static_cast<int>(m_work.size()) ? row : -1;
  const bool any = m_selected >= 0;
  // Gives the reference something to bind to when no row is selected; its values are not shown.
  const CVirtSnsParamqv empty;
  const CVirtSnsParamqv& p = any ? m_work[static_cast<size_t>(m_selected)] : empty;
  SetDlgItemText(IDC_VS_NAME, any ? p.name : CString());
  const int ids[] = {IDC_VS_X, IDC_VS_Y, IDC_VS_Z, IDC_VS_DX, IDC_VS_DY, IDC_VS_DZ};
  // The first three ids are the position and the last three the direction: k = 4 writes
  // direction[1] to IDC_VS_DY.
  for (int k = 0; k < 6; ++k)
    SetDlgItemText(ids[k], any ? number(k < 3 ? p.location[k] : p.direction[k - 3]) : CString());
  for (int id : {IDC_VS_NAME, IDC_VS_X, IDC_VS_Y, IDC_VS_Z, IDC_VS_DX, IDC_VS_DY, IDC_VS_DZ, IDC_VS_APPLY,
                 IDC_VS_DELETE})
    if (CWnd* w = GetDlgItem(id)) w->EnableWindow(any);
}

// The path from the edit boxes to m_work, shared by Apply and OK. All six numbers are parsed
// before the record is changed, so a bad field leaves it whole. With no row selected it answers
// true, which lets OK accept an empty list.
bool CDlgEditVcSrcLocat::takeEdits() {
  if (m_selected < 0) return true;
  static const char* const kFields[] = {"X", "Y", "Z", "Dir X", "Dir Y", "Dir Z"};
  const int ids[] = {IDC_VS_X, IDC_VS_Y, IDC_VS_Z, IDC_VS_DX, IDC_VS_DY, IDC_VS_DZ};
  double v[6];
  for (int k = 0; k < 6; ++k) {
    CString text;
    GetDlgItemText(ids[k], text);
    if (!parseNumber(text, v[k])) {
      CString message;
      message.Format("%s must be a number!", kFields[k]);
      AfxMessageBox(message);
      return false;
    }
  }
  CVirtSnsParamqv& p = m_work[static_cast<size_t>(m_selected)];
  GetDlgItemText(IDC_VS_NAME, p.name);
  // v holds X, Y, Z and then the three direction values, in the order of `ids`, so v + 3 is the
  // start of the direction.
  p.setChannelLOciDir(v, v + 3);
  return true;
}

void CDlgEditVcSrcLocat::onApply() {
  if (!takeEdits()) return;
  const int row = m_selected;
  // Refilling selects the row again, and onRowChanged() ignores that because m_selected is still
  // this row. The select() after it rewrites the boxes in list format, so a typed 1 becomes 1.000.
  m_list.updataSrcLocatList(m_work, row);
  select(row);
}

void CDlgEditVcSrcLocat::onDelete() {
  if (m_selected < 0) return;
  m_work.erase(m_work.begin() + m_selected);
  // Selects the record that moved into the gap, or the new last one. With three rows, deleting row
  // 0 selects row 0 and deleting row 2 selects row 1; deleting the only row gives -1.
  const int row = std::min(m_selected, static_cast<int>(m_work.size()) - 1);
  // The old index no longer names the deleted record, so nothing counts as selected while the list
  // is refilled.
  m_selected = -1;
  m_list.updataSrcLocatList(m_work, row);
  select(row);
}

void CDlgEditVcSrcLocat::onRowChanged(NMHDR* header, LRESULT* result) {
  *result = 0;
  const auto* change = reinterpret_cast<const NMLISTVIEW*>(header);
  // The control also reports focus changes and the row losing its selection; only a row that has
  // just become selected goes on.
  if (!(change->uNewState & LVIS_SELECTED) || (change->uOldState & LVIS_SELECTED)) return;
  // Reloading the row already being edited would overwrite text typed but not yet applied.
  if (change->iItem == m_selected) return;
  select(change->iItem);
}

void CDlgEditVcSrcLocat::OnOK() {
  if (!takeEdits()) return;
  // Build every new record before the list is touched, so that running out of memory loses nothing.
  std::vector<CVirtSnsParamqv*> fresh;
  // With the room reserved, push_back does not allocate, so a copy just made cannot be lost there.
  fresh.reserve(m_work.size());
  for (const CVirtSnsParamqv& p : m_work) {
    auto* copy = new (std::nothrow) CVirtSnsParamqv(p);
    if (!copy) {
      for (CVirtSnsParamqv* c : fresh) delete c;
      AfxMessageBox("Not enough memory!");
      return;
    }
    fresh.push_back(copy);
  }
  // The old records go only now, when every replacement exists. The new pointers are handed to
  // `list` and not deleted here.
  list->cleanAllParam();
  for (CVirtSnsParamqv* c : fresh) list->Add(c);
  // The rebuilt list follows m_work without null entries, so the row index serves as the list
  // index; it is -1 when no record is left.
  list->current = m_selected;
  EndDialog(IDOK);
}
