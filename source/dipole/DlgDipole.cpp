// The dipole manager with its list, the dipole editor, the coordinate settings and "Set Name".
#include "source/dipole/DlgDipole.h"

#include "source/dipole/DipoleFace.h"

#include "afx/MessageBox.h"
#include "afxui/CmdUI.h"
#include "afxui/CommonDialogs.h"
#include "afxui/Keyboard.h"
#include "afxui/DC.h"
#include "afxui/Menu.h"
#include "afxui/MouseInput.h"

#include <algorithm>
#include <new>
#include <vector>

namespace {

using afxui::Control;

// The templates, message maps and menu share these ids. ID_SHOW_ALL and ID_HIDE_ALL serve a menu
// item and a button alike: a button click arrives as a command with notification code 0, so one
// ON_COMMAND handler covers both.
enum : int {
  IDC_LOC_X = 20002, IDC_LOC_Y = 20003, IDC_LOC_Z = 20005, IDC_COLOUR = 20006, IDC_SIZE = 20008,
  IDC_MERGE = 20010, IDC_LABEL = 20011, IDC_ADD = 20012, IDC_DELETE = 20013, IDC_APPLY = 20014,
  IDC_NEXT = 20015, IDC_PREVIOUS = 20016, IDC_SHOW = 20017, IDC_ORI_X = 20018, IDC_ORI_Y = 20020,
  IDC_ORI_Z = 20022, IDC_LENGTH = 20024,
  IDC_SHIFT_X = 20019, IDC_SHIFT_Y = 20021, IDC_SHIFT_Z = 20023, IDC_CO_X = 20025, IDC_CO_Y = 20026,
  IDC_CO_Z = 20027, IDC_CO_APPLY = 20028, IDC_ROT_X = 20029, IDC_ROT_Y = 20031, IDC_ROT_Z = 20032,
  IDC_LIST = 20030, IDC_DYNAMIC = 20127, IDC_SHOW_ORIENTATION = 20128, IDC_NAME = 20043,
  IDR_MANAGER_MENU = 20004,
  ID_EXIT = 20033, ID_DELETE = 20034, ID_SHOW = 20035, ID_HIDE = 20036, ID_SHOW_ALL = 20037, ID_HIDE_ALL = 20038,
  ID_SHOW_CURRENT_ONLY = 20039, ID_EDIT = 20040, ID_IMPORT_CTF = 20041, ID_NAME_SELECTED = 20044,
  ID_COLOR_SELECTED = 20045, ID_AVERAGE_AS = 20046, ID_AVERAGE_ZIP = 20047, ID_EXPORT_EXCEL = 20048,
  IDI_DIPOLE_SHOWN = 20049, IDI_DIPOLE_HIDDEN = 20050,
};

// Lacks WS_VISIBLE, so a dialog with this style stays hidden after Create until ShowWindow is
// called. That leaves time to bind its set and viewer.
constexpr DWORD kModeless = WS_POPUP | WS_CAPTION | WS_SYSMENU;

const afxui::DialogTemplateRegistration registerCoordinate({
    .id = CDlgDipoleCoordinate::IDD,
    .caption = "Dipole coordinate settings",
    .cx = 166,
    .cy = 154,
    .style = kModeless,
    .controls = {
        {IDC_STATIC, Control::GroupBox, " Location", 7, 7, 152, 36},
        {IDC_SHIFT_X, Control::Edit, "", 14, 20, 44, 14, ES_AUTOHSCROLL},
        {IDC_SHIFT_Y, Control::Edit, "", 61, 20, 44, 14, ES_AUTOHSCROLL},
        {IDC_SHIFT_Z, Control::Edit, "", 108, 20, 44, 14, ES_AUTOHSCROLL},
        {IDC_STATIC, Control::GroupBox, "Orientation", 7, 47, 152, 36},
        {IDC_CO_X, Control::Edit, "", 14, 60, 44, 14, ES_AUTOHSCROLL},
        {IDC_CO_Y, Control::Edit, "", 61, 60, 44, 14, ES_AUTOHSCROLL},
        {IDC_CO_Z, Control::Edit, "", 108, 60, 44, 14, ES_AUTOHSCROLL},
        {IDC_STATIC, Control::GroupBox, "Rotation", 7, 87, 152, 36},
        {IDC_ROT_X, Control::Edit, "", 14, 100, 44, 14, ES_AUTOHSCROLL},
        {IDC_ROT_Y, Control::Edit, "", 61, 100, 44, 14, ES_AUTOHSCROLL},
        {IDC_ROT_Z, Control::Edit, "", 108, 100, 44, 14, ES_AUTOHSCROLL},
        {IDC_CO_APPLY, Control::PushButton, "Apply", 7, 131, 46, 16},
        {IDOK, Control::DefPushButton, "OK", 60, 131, 46, 16},
        {IDCANCEL, Control::PushButton, "Cancel", 113, 131, 46, 16},
    }});

const afxui::DialogTemplateRegistration registerNewName({
    .id = CDlgNewName::IDD,
    .caption = "Set Name",
    .cx = 186,
    .cy = 50,
    .style = DS_MODALFRAME | WS_POPUP | WS_CAPTION | WS_SYSMENU,
    .controls = {
        {IDC_NAME, Control::Edit, "", 7, 7, 172, 14, ES_AUTOHSCROLL},
        {IDOK, Control::DefPushButton, "OK", 75, 29, 50, 14},
        {IDCANCEL, Control::PushButton, "Cancel", 129, 29, 50, 14},
    }});

// The "Exit" button has the id IDOK, so it runs OnOK, which stores the fields and hides the
// window.
const afxui::DialogTemplateRegistration registerEditor({
    .id = CDlgDipoleEditor::IDD,
    .caption = "Dipole Edit",
    .cx = 233,
    .cy = 134,
    .style = kModeless,
    .controls = {
        {IDC_STATIC, Control::GroupBox, "Current Dipole Location", 7, 4, 150, 32},
        {IDC_LOC_X, Control::Edit, "", 12, 16, 44, 14, ES_AUTOHSCROLL},
        {IDC_LOC_Y, Control::Edit, "", 59, 16, 44, 14, ES_AUTOHSCROLL},
        {IDC_LOC_Z, Control::Edit, "", 106, 16, 44, 14, ES_AUTOHSCROLL},
        {IDC_STATIC, Control::Text, "Size", 162, 8, 20, 8},
        {IDC_SIZE, Control::Edit, "", 162, 18, 28, 14, ES_AUTOHSCROLL},
        {IDC_COLOUR, Control::PushButton, "Color", 194, 18, 32, 14},
        {IDC_STATIC, Control::GroupBox, "Current Dipole Orientation", 7, 40, 150, 32},
        {IDC_ORI_X, Control::Edit, "", 12, 52, 44, 14, ES_AUTOHSCROLL},
        {IDC_ORI_Y, Control::Edit, "", 59, 52, 44, 14, ES_AUTOHSCROLL},
        {IDC_ORI_Z, Control::Edit, "", 106, 52, 44, 14, ES_AUTOHSCROLL},
        {IDC_STATIC, Control::Text, "Length", 162, 44, 24, 8},
        {IDC_LENGTH, Control::Edit, "", 162, 54, 28, 14, ES_AUTOHSCROLL},
        {IDC_SHOW, Control::CheckBox, "Show", 194, 56, 32, 10},
        {IDC_STATIC, Control::Text, "Merge Radius", 7, 80, 46, 8},
        {IDC_MERGE, Control::Edit, "", 55, 77, 40, 14, ES_AUTOHSCROLL},
        {IDC_STATIC, Control::Text, "Dipole Label", 100, 80, 44, 8},
        {IDC_LABEL, Control::Edit, "", 146, 77, 80, 14, ES_AUTOHSCROLL},
        {IDC_ADD, Control::PushButton, "Add", 7, 108, 34, 16},
        {IDC_DELETE, Control::PushButton, "Delete", 44, 108, 34, 16},
        {IDC_PREVIOUS, Control::PushButton, "Previous", 81, 108, 38, 16},
        {IDC_NEXT, Control::PushButton, "Next", 122, 108, 34, 16},
        {IDC_APPLY, Control::PushButton, "Apply", 159, 108, 32, 16},
        {IDOK, Control::DefPushButton, "Exit", 194, 108, 32, 16},
    }});

// The order of the popups matters: OnContextMenu takes the one at position 1, "Tools", as the
// right-click menu. Entries with id 0 and no text are separators.
const afxui::MenuTemplateRegistration registerManagerMenu(
    {.id = IDR_MANAGER_MENU,
     .items = {{0, "File", {{ID_IMPORT_CTF, "Import CTF", {}}, {0, "", {}}, {ID_EXPORT_EXCEL, "Export Excel", {}},
                            {0, "", {}}, {ID_EXIT, "Exit", {}}}},
               {0,
                "Tools",
                {{ID_DELETE, "Delete", {}},
                 {ID_EDIT, "Edit", {}},
                 {0, "", {}},
                 {ID_SHOW, "Show", {}},
                 {ID_HIDE, "Hide", {}},
                 {ID_SHOW_ALL, "Show All ", {}},
                 {ID_HIDE_ALL, "Hide  All ", {}},
                 {ID_SHOW_CURRENT_ONLY, "Show Current Only", {}},
                 {0, "", {}},
                 {ID_AVERAGE_AS, "Average As...", {}},
                 {ID_AVERAGE_ZIP, "Average Zip...", {}},
                 {0, "", {}},
                 {ID_NAME_SELECTED, "Name Selected...", {}},
                 {ID_COLOR_SELECTED, "Color Selected...", {}}}}}});

// The thick frame lets the user resize the window, and OnSize then stretches the list to fit.
const afxui::DialogTemplateRegistration registerManager({
    .id = CDlgDipoleManagerqv::IDD,
    .caption = "Dipole Manager",
    .cx = 328,
    .cy = 122,
    .style = WS_POPUP | WS_CAPTION | WS_SYSMENU | WS_THICKFRAME | WS_MINIMIZEBOX | WS_MAXIMIZEBOX,
    .controls = {
        {IDC_DYNAMIC, Control::CheckBox, "Dynamic update...", 7, 6, 80, 10},
        {ID_SHOW_ALL, Control::PushButton, "Show All", 92, 4, 45, 14},
        {ID_HIDE_ALL, Control::PushButton, "Hide  All", 141, 4, 45, 14},
        {IDC_SHOW_ORIENTATION, Control::CheckBox, "Show Orientation", 192, 6, 75, 10},
        {IDC_LIST, Control::ListView, "", 7, 22, 314, 93, LVS_REPORT | LVS_SHOWSELALWAYS | WS_BORDER},
    },
    .exStyle = WS_EX_TOOLWINDOW,
    .menu = IDR_MANAGER_MENU});

CString number(const char* format, double v) {
  CString text;
  text.Format(format, v);
  return text;
}

// Accepts a null window or one whose handle is gone, so callers need not check their viewer. With
// erase FALSE the background is not cleared before painting, which avoids flicker.
void redraw(CWnd* w, BOOL erase = TRUE) {
  if (w && w->GetSafeHwnd()) w->Invalidate(erase);
}

}  // namespace

// ---- Coordinate settings ----

IMPLEMENT_DYNAMIC(CDlgDipoleCoordinate, CDialog)

BEGIN_MESSAGE_MAP(CDlgDipoleCoordinate, CDialog)
  ON_BN_CLICKED(IDC_CO_APPLY, &CDlgDipoleCoordinate::onApplyClicked)
END_MESSAGE_MAP()

CDlgDipoleCoordinate::CDlgDipoleCoordinate() : CDialog(IDD, nullptr) {}

// The window goes down here, while the members and the message map of this class still exist. The
// editor does the same.
CDlgDipoleCoordinate::~CDlgDipoleCoordinate() { DestroyWindow(); }

// One routine for both directions: UpdateData(TRUE) reads the controls into the members and
// UpdateData(FALSE) writes the members out.
void CDlgDipoleCoordinate::DoDataExchange(CDataExchange* pDX) {
  CDialog::DoDataExchange(pDX);
  DDX_Text(pDX, IDC_SHIFT_X, shift[0]);
  DDX_Text(pDX, IDC_SHIFT_Y, shift[1]);
  DDX_Text(pDX, IDC_SHIFT_Z, shift[2]);
  DDX_Text(pDX, IDC_CO_X, orientation[0]);
  DDX_Text(pDX, IDC_CO_Y, orientation[1]);
  DDX_Text(pDX, IDC_CO_Z, orientation[2]);
  DDX_Text(pDX, IDC_ROT_X, angles[0]);
  DDX_Text(pDX, IDC_ROT_Y, angles[1]);
  DDX_Text(pDX, IDC_ROT_Z, angles[2]);
}

// Works without a window too: the members are filled and the controls are written only once a
// handle exists.
void CDlgDipoleCoordinate::loadCoordinates() {
  if (!dipoleSet) return;
  dipoleSet->getAllDipoleLocational(shift[0], shift[1], shift[2]);
  dipoleSet->getAllDipoleRotation(angles[0], angles[1], angles[2]);
  if (GetSafeHwnd()) UpdateData(FALSE);
}

// Nothing reaches the set if a field does not parse. After storing, the values are read back so
// the fields show what the set really holds.
int CDlgDipoleCoordinate::onApply() {
  if (!dipoleSet) return 0;
  if (!UpdateData(TRUE)) return 0;
  dipoleSet->setAllDipoleLocational(shift[0], shift[1], shift[2]);
  dipoleSet->setAllDipoleRotation(angles[0], angles[1], angles[2]);
  redraw(viewer, FALSE);
  loadCoordinates();
  return 1;
}

// ---- Set Name ----

IMPLEMENT_DYNAMIC(CDlgNewName, CDialog)

CDlgNewName::CDlgNewName() : CDialog(IDD, nullptr) {}

// The caller puts the initial text in name before DoModal and reads the result from it after IDOK.
void CDlgNewName::DoDataExchange(CDataExchange* pDX) {
  CDialog::DoDataExchange(pDX);
  DDX_Text(pDX, IDC_NAME, name);
}

// ---- Colour button ----

IMPLEMENT_DYNAMIC(CDipoleColourButton, CButton)

BEGIN_MESSAGE_MAP(CDipoleColourButton, CButton)
  ON_WM_PAINT()
END_MESSAGE_MAP()

void CDipoleColourButton::setFace(COLORREF colour) {
  // May be called before the button has a window; the colour is kept and used at the first paint.
  face = colour;
  if (GetSafeHwnd()) Invalidate();
}

void CDipoleColourButton::OnPaint() {
  CPaintDC dc(this);
  CRect r;
  GetClientRect(&r);
  dc.FillSolidRect(&r, face);
  dc.Draw3dRect(&r, RGB(255, 255, 255), RGB(64, 64, 64));
  // The caption in black or white, whichever reads better on the face.
  const int luma = (GetRValue(face) * 299 + GetGValue(face) * 587 + GetBValue(face) * 114) / 1000;
  CString text;
  GetWindowText(text);
  // The button's own font replaces the one in the device context, and the old one is put back
  // before the context is released.
  CFont* previous = dc.SelectObject(GetFont());
  dc.SetBkMode(TRANSPARENT);
  dc.SetTextColor(luma < 128 ? RGB(255, 255, 255) : RGB(0, 0, 0));
  dc.DrawText(text, &r, DT_CENTER | DT_VCENTER | DT_SINGLELINE);
  if (previous) dc.SelectObject(previous);
}

// ---- Editor ----

IMPLEMENT_DYNAMIC(CDlgDipoleEditor, CDialog)

BEGIN_MESSAGE_MAP(CDlgDipoleEditor, CDialog)
  ON_BN_CLICKED(IDC_COLOUR, &CDlgDipoleEditor::onColour)
  ON_BN_CLICKED(IDC_SHOW, &CDlgDipoleEditor::onShowOrientation)
  ON_EN_CHANGE(IDC_MERGE, &CDlgDipoleEditor::onMergeRadiusChange)
  ON_BN_CLICKED(IDC_ADD, &CDlgDipoleEditor::onAdd)
  ON_BN_CLICKED(IDC_DELETE, &CDlgDipoleEditor::onDelete)
  ON_BN_CLICKED(IDC_PREVIOUS, &CDlgDipoleEditor::onPrevious)
  ON_BN_CLICKED(IDC_NEXT, &CDlgDipoleEditor::onNext)
  ON_BN_CLICKED(IDC_APPLY, &CDlgDipoleEditor::onApply)
END_MESSAGE_MAP()

CDlgDipoleEditor::CDlgDipoleEditor() : CDialog(IDD, nullptr) {}

CDlgDipoleEditor::~CDlgDipoleEditor() { DestroyWindow(); }

void CDlgDipoleEditor::DoDataExchange(CDataExchange* pDX) {
  CDialog::DoDataExchange(pDX);
  // Attaches the colour button object to its control on the first pass, which is what makes its
  // OnPaint run.
  DDX_Control(pDX, IDC_COLOUR, colourButton);
  DDX_Text(pDX, IDC_LOC_X, position[0]);
  DDX_Text(pDX, IDC_LOC_Y, position[1]);
  DDX_Text(pDX, IDC_LOC_Z, position[2]);
  DDX_Text(pDX, IDC_SIZE, size);
  DDX_Text(pDX, IDC_ORI_X, orientation[0]);
  DDX_Text(pDX, IDC_ORI_Y, orientation[1]);
  DDX_Text(pDX, IDC_ORI_Z, orientation[2]);
  DDX_Text(pDX, IDC_LENGTH, orientationLength);
  DDX_Check(pDX, IDC_SHOW, showOrientation);
  DDX_Text(pDX, IDC_MERGE, mergeRadius);
  // Must directly follow the exchange of the merge radius, because a failed range check refers to
  // the control exchanged last.
  DDV_MinMaxFloat(pDX, mergeRadius, 1.0f, 9000.0f);
  DDX_Text(pDX, IDC_LABEL, label);
}

BOOL CDlgDipoleEditor::OnInitDialog() {
  CDialog::OnInitDialog();
  // Works only if the creator set dipoleSet before Create; otherwise the fields stay as
  // constructed.
  loadCurrentDipole();
  return TRUE;
}

void CDlgDipoleEditor::showFields() {
  if (!GetSafeHwnd()) return;
  UpdateData(FALSE);
}

void CDlgDipoleEditor::redrawViewer() { redraw(viewer); }

// The caption shows the zero-based current index and then the total, so the third of 12 dipoles
// reads 2(12). Without a current dipole only the caption and merge radius are renewed, and the
// other fields keep their last values.
int CDlgDipoleEditor::loadCurrentDipole() {
  if (!dipoleSet) return 0;
  CString caption;
  caption.Format("Current dipole (Total dipoles):%d(%d)", dipoleSet->currentDipole, dipoleSet->totalDipoles);
  if (GetSafeHwnd()) SetWindowText(caption);
  mergeRadius = dipoleSet->mergeRadius;
  if (const CDipolesqv* d = dipoleSet->getCurrentDipole()) {
    size = d->size;
    std::copy(d->position, d->position + 3, position);
    std::copy(d->orientation, d->orientation + 3, orientation);
    orientationLength = d->orientationLength;
    label = d->label;
    showOrientation = d->showOrientation;
    // The colour is shown straight from the dipole; it has no text field and no member in the
    // editor.
    colourButton.setFace(d->colour);
  }
  showFields();
  return 1;
}

// The reverse of loadCurrentDipole. The fields are read first, so one that does not parse leaves
// both the set and the dipole unchanged. Colour is missing here because onColour writes it to the
// dipole directly.
int CDlgDipoleEditor::storeCurrentDipole() {
  if (!dipoleSet) return 0;
  if (GetSafeHwnd() && !UpdateData(TRUE)) return 0;
  dipoleSet->showOrientationAll = showOrientation;
  dipoleSet->mergeRadius = mergeRadius;
  if (CDipolesqv* d = dipoleSet->getCurrentDipole()) {
    d->size = size;
    d->orientationLength = orientationLength;
    std::copy(position, position + 3, d->position);
    std::copy(orientation, orientation + 3, d->orientation);
    d->label = label;
    d->showOrientation = showOrientation;
  }
  // The list shows copies of the dipole's values as text, so a visible one must be refilled to
  // match.
  if (list && list->GetSafeHwnd() && list->IsWindowVisible()) list->fillList();
  return 1;
}

// Does not call the base class, whose EndDialog is meant for modal dialogs. Hiding keeps the
// window ready for the next time it is opened. Without a set there is nothing to store and the
// editor simply closes.
void CDlgDipoleEditor::OnOK() {
  if (!storeCurrentDipole() && dipoleSet) return;  // a field that does not read keeps the editor open
  ShowWindow(SW_HIDE);
}

// Takes effect at once, without Apply. If the chooser is cancelled the dipole keeps its colour and
// the button is painted with the same one.
void CDlgDipoleEditor::onColour() {
  if (!dipoleSet) return;
  if (CDipolesqv* d = dipoleSet->getCurrentDipole()) {
    d->setColor();
    colourButton.setFace(d->colour);
  }
  redrawViewer();
}

// Applies the check box to every dipole of the set, not only the current one. All fields are read
// on the way, so one that does not parse stops the change.
void CDlgDipoleEditor::onShowOrientation() {
  if (!UpdateData(TRUE) || !dipoleSet) return;
  dipoleSet->setShowDipoleOrientationAll(showOrientation);
  redrawViewer();
}

// What the user types is checked at once; the editor's own filling of the field is not.
void CDlgDipoleEditor::onMergeRadiusChange() {
  // Updates only the editor's members; the set receives the radius later, in storeCurrentDipole.
  UpdateData(TRUE);
}

void CDlgDipoleEditor::onAdd() {
  if (!dipoleSet) return;
  dipoleSet->addDipole();
  loadCurrentDipole();
}

// The set chooses the current dipole after a deletion, so the fields are loaded again to follow
// it.
void CDlgDipoleEditor::onDelete() {
  if (!dipoleSet) return;
  dipoleSet->deleteCurrentDipole();
  loadCurrentDipole();
}

// Edits that were not applied are lost here, because loading the neighbour overwrites the fields.
void CDlgDipoleEditor::step(bool next) {
  if (!dipoleSet) return;
  if (next)
    dipoleSet->getNextDipole();
  else
    dipoleSet->getPreviousDipole();
  loadCurrentDipole();
  // list is filled in by the manager when it opens this editor; an editor opened through the
  // facade's dipoleEdit gets none there.
  if (list) list->selectCurrentDipoleRow();
}

void CDlgDipoleEditor::onPrevious() { step(false); }
void CDlgDipoleEditor::onNext() { step(true); }

void CDlgDipoleEditor::onApply() {
  storeCurrentDipole();
  redrawViewer();
}

// ---- List ----

IMPLEMENT_DYNAMIC(CListDipoles, CListCtrl)

BEGIN_MESSAGE_MAP(CListDipoles, CListCtrl)
  ON_NOTIFY_REFLECT(LVN_COLUMNCLICK, &CListDipoles::onColumnClick)
  ON_WM_KEYDOWN()
END_MESSAGE_MAP()

CListDipoles::~CListDipoles() {
  // The image lists are detached first: a list control otherwise destroys the lists assigned to it
  // along with its window, and these objects are deleted just below.
  if (GetSafeHwnd()) {
    SetImageList(nullptr, LVSIL_SMALL);
    SetImageList(nullptr, LVSIL_NORMAL);
  }
  delete smallImages;
  delete largeImages;
  DestroyWindow();
}

int CListDipoles::setupColumns() {
  for (auto [images, side] : {std::pair{&largeImages, 32}, std::pair{&smallImages, 16}}) {
    // Lists from an earlier call are kept. The order in which the icons are added fixes their
    // numbers, 0 for shown and 1 for hidden, and insertDipoleRow relies on that.
    if (*images) continue;
    *images = new (std::nothrow) CImageList;
    if (!*images) continue;
    (*images)->Create(side, side, ILC_COLOR16, 2, 1);
    (*images)->Add(afxui::loadIcon(IDI_DIPOLE_SHOWN));
    (*images)->Add(afxui::loadIcon(IDI_DIPOLE_HIDDEN));
  }
  SetImageList(largeImages, LVSIL_NORMAL);
  SetImageList(smallImages, LVSIL_SMALL);
  static const char* const kColumns[] = {"Index",         "Latency(ms)",   "Position X(mm)", "Position Y(mm)",
                                         "Position Z(mm)", "Orientation X", "Orientation Y",  "Orientation Z",
                                         "Fit Error",     "Moment",        "Label"};
  // The column number is also the key given to sortDipoles on a header click, and insertDipoleRow
  // fills the cells by the same numbers. Reordering the titles means changing all three.
  for (int c = 0; c < 11; ++c) InsertColumn(c, kColumns[c], LVCFMT_LEFT, 80, c);
  return 1;
}

// Rebuilds all rows from the set, which also drops the user's selection. It stops at the first
// dipole that cannot be inserted, an empty slot included, and returns 0 with the rows so far left
// in place.
int CListDipoles::fillList() {
  if (!dipoleSet) return 0;
  if (!DeleteAllItems()) {
    AfxMessageBox("Clean all items error");
    return 0;
  }
  int result = 1;
  for (int i = 0; i < dipoleSet->totalDipoles && result; ++i)
    if (!insertDipoleRow(i)) result = 0;
  SetExtendedStyle(GetExtendedStyle() | LVS_EX_FULLROWSELECT | LVS_EX_TRACKSELECT | LVS_EX_TWOCLICKACTIVATE);
  return result;
}

int CListDipoles::insertDipoleRow(int index) {
  CDipolesqv* d = dipoleSet ? dipoleSet->getDipole(index) : nullptr;
  if (!d) return 0;
  CString text;
  text.Format("%d", d->number);
  const int row = InsertItem(index, text, d->shown ? 0 : 1);
  if (row < 0) return 0;
  // Links the dipole to its row. The selection methods find dipoles through this id, so it has to
  // be renewed whenever the rows are rebuilt.
  d->listItemId = row;
  const double values[] = {d->latency,       d->position[0],    d->position[1],    d->position[2], d->orientation[0],
                           d->orientation[1], d->orientation[2], d->fitError,       d->moment};
  // Column 0 already holds the dipole number, so the nine values go to columns 1 to 9 and the
  // label to 10.
  for (int c = 0; c < 9; ++c)
    if (!SetItemText(row, c + 1, number("%.4f", values[c]))) return 0;
  return SetItemText(row, 10, d->label) ? 1 : 0;
}

// The range check also covers a dipole that is not in the list, whose row id is -1 by default.
bool CListDipoles::isRowSelected(int row) const {
  return row >= 0 && row < GetItemCount() && (GetItemState(row, LVIS_SELECTED) & LVIS_SELECTED);
}

// The loop relies on the remaining dipoles keeping their indices and row ids while it runs, so
// sorting waits until all selected ones are deleted. The refill then gives them new rows.
int CListDipoles::deleteSelectedDipoles() {
  if (!dipoleSet || dipoleSet->totalDipoles <= 0) return 0;
  for (int i = 0; i < dipoleSet->totalDipoles; ++i)
    if (dipoleSet->dipoles[i] && isRowSelected(dipoleSet->dipoles[i]->listItemId)) dipoleSet->deleteDipole(i, 0);
  dipoleSet->reSortDipoles();
  return fillList();
}

// Goes through setShowDipole, so the current dipole can move as well: when several are shown, the
// last selected one in storage order ends up current.
int CListDipoles::showSelected(int flag) {
  if (!dipoleSet || dipoleSet->totalDipoles <= 0) return 0;
  for (int i = 0; i < dipoleSet->totalDipoles; ++i)
    if (dipoleSet->dipoles[i] && isRowSelected(dipoleSet->dipoles[i]->listItemId)) dipoleSet->setShowDipole(i, flag);
  return fillList();
}

int CListDipoles::showAll(int flag) {
  if (!dipoleSet) return 0;
  dipoleSet->setShowAllDipole(flag);
  return fillList();
}

int CListDipoles::colorSelected() {
  if (!dipoleSet || dipoleSet->totalDipoles <= 0) return 0;
  // The chooser's custom colours live as long as the program; the first is the current dipole's.
  static COLORREF custom[16] = {RGB(255, 255, 255), RGB(255, 255, 255), RGB(255, 255, 255), RGB(255, 255, 255),
                                RGB(255, 255, 255), RGB(255, 255, 255), RGB(255, 255, 255), RGB(255, 255, 255),
                                RGB(255, 255, 255), RGB(255, 255, 255), RGB(255, 255, 255), RGB(255, 255, 255),
                                RGB(255, 255, 255), RGB(255, 255, 255), RGB(255, 255, 255), RGB(255, 255, 255)};
  // Renewed each time the chooser opens, so the first custom colour follows the current dipole
  // while the other fifteen keep what the user defined.
  if (const CDipolesqv* current = dipoleSet->getCurrentDipole()) custom[0] = current->colour;
  CColorDialog dialog;
  dialog.m_cc.lpCustColors = custom;
  // Cancelling returns 0 before any dipole is touched, and the list keeps its rows and selection.
  if (dialog.DoModal() != IDOK) return 0;
  const COLORREF chosen = dialog.GetColor();
  for (int i = 0; i < dipoleSet->totalDipoles; ++i)
    if (dipoleSet->dipoles[i] && isRowSelected(dipoleSet->dipoles[i]->listItemId)) dipoleSet->setDipoleColor(i, chosen);
  return fillList();
}

// The dialog starts with the current dipole's label, which need not belong to a selected one. OK
// gives the same name to every selected dipole.
int CListDipoles::nameSelected() {
  if (!dipoleSet || dipoleSet->totalDipoles <= 0) return 0;
  CDlgNewName dialog;
  if (const CDipolesqv* current = dipoleSet->getCurrentDipole()) dialog.name = current->label;
  if (dialog.DoModal() != IDOK) return 0;
  for (int i = 0; i < dipoleSet->totalDipoles; ++i)
    if (dipoleSet->dipoles[i] && isRowSelected(dipoleSet->dipoles[i]->listItemId))
      dipoleSet->setDipoleName(i, dialog.name);
  dipoleSet->reSortDipoles();
  return fillList();
}

// Adds one dipole holding the plain mean of the selected ones; with zip the selected ones are
// deleted too. For positions (10, 20, 30) and (14, 20, 34) the result is at (12, 20, 32).
// Orientations are averaged by component and not normalised, so (1, 0, 0) and (0, 1, 0) give (0.5,
// 0.5, 0). Nothing is added when no row is selected.
int CListDipoles::average(bool zip) {
  if (!dipoleSet || dipoleSet->totalDipoles <= 0) return 0;
  int n = 0;
  double sumPos[3] = {0, 0, 0}, sumOri[3] = {0, 0, 0}, sumLatency = 0, sumMoment = 0, sumError = 0;
  double high[3] = {0, 0, 0}, low[3] = {0, 0, 0};
  for (int i = 0; i < dipoleSet->totalDipoles; ++i) {
    CDipolesqv* d = dipoleSet->dipoles[i];
    if (!d || !isRowSelected(d->listItemId)) continue;
    // The extent is that of the averaged dipoles themselves, not stretched to the origin.
    for (int a = 0; a < 3; ++a) {
      sumPos[a] += d->position[a];
      sumOri[a] += d->orientation[a];
      // The first selected dipole sets both limits; starting from the initial zeros would pull the
      // origin into the range.
      high[a] = n == 0 ? d->position[a] : std::max(high[a], d->position[a]);
      low[a] = n == 0 ? d->position[a] : std::min(low[a], d->position[a]);
    }
    sumLatency += d->latency;
    sumMoment += d->moment;
    sumError += d->fitError;
    ++n;
    // Comes last in the loop body because d must not be used after the deletion.
    if (zip) dipoleSet->deleteDipole(i, 0);
  }
  if (zip) dipoleSet->reSortDipoles();
  if (n == 0) return 0;
  if (!dipoleSet->addDipole()) return 0;
  // Relies on addDipole having made the new dipole the current one.
  CDipolesqv* average = dipoleSet->getCurrentDipole();
  for (int a = 0; a < 3; ++a) {
    average->position[a] = sumPos[a] / n;
    average->orientation[a] = sumOri[a] / n;
  }
  average->latency = sumLatency / n;
  average->moment = sumMoment / n;
  average->fitError = sumError / n;
  // The size is the mean of the three half extents. Ranges of 4, 0 and 4 give (2 + 0 + 2) / 3,
  // about 1.33, and a single averaged dipole gets size 0.
  average->size = ((high[0] - low[0]) / 2 + (high[1] - low[1]) / 2 + (high[2] - low[2]) / 2) / 3;
  // The number is how many dipoles went in, and the underscore marks an average whose sources were
  // kept: two dipoles give AverageDipole_2, or AverageDipole2 with zip.
  average->label.Format(zip ? "AverageDipole%d" : "AverageDipole_%d", n);
  dipoleSet->reSortDipoles();
  fillList();
  return 1;
}

int CListDipoles::selectCurrentDipoleRow() {
  if (!dipoleSet || dipoleSet->totalDipoles <= 0) return 0;
  const CDipolesqv* d = dipoleSet->getCurrentDipole();
  if (!d) return 0;
  // Item -1 addresses all rows, so any earlier selection is cleared before the one row is
  // selected. Both steps send change notices to the manager.
  SetItemState(-1, 0, LVIS_SELECTED);
  SetItemState(d->listItemId, LVIS_SELECTED, LVIS_SELECTED);
  SetFocus();
  return 1;
}

// Searches by row id instead of taking the row as an index. A match becomes the current dipole;
// without one the result is -1 and the current dipole stays.
int CListDipoles::selectDipoleOfItem(int row) {
  if (!dipoleSet) return -1;
  for (int i = 0; i < dipoleSet->totalDipoles; ++i)
    if (dipoleSet->dipoles[i] && dipoleSet->dipoles[i]->listItemId == row) {
      dipoleSet->currentDipole = i;
      return i;
    }
  return -1;
}

int CListDipoles::reorderDipoles() {
  if (!dipoleSet) return 0;
  dipoleSet->reOrderDipoles();
  return fillList();
}

void CListDipoles::redrawViewer() { redraw(viewer); }

void CListDipoles::onColumnClick(NMHDR* header, LRESULT* result) {
  const auto* click = reinterpret_cast<const NMLISTVIEW*>(header);
  if (dipoleSet) {
    // Sorting changes the order in the set itself, so the rows and their ids are out of date until
    // the refill.
    dipoleSet->sortDipoles(click->iSubItem);
    fillList();
  }
  *result = 0;
}

// The arrow keys move the set's current dipole first. The base class then moves the row selection,
// and its notice brings the manager and an open editor up to date.
void CListDipoles::OnKeyDown(UINT key, UINT repeat, UINT flags) {
  if (dipoleSet && (key == VK_UP || key == VK_DOWN)) {
    if (key == VK_UP)
      dipoleSet->getPreviousDipole();
    else
      dipoleSet->getNextDipole();
    redrawViewer();
  }
  CListCtrl::OnKeyDown(key, repeat, flags);
}

IMPLEMENT_DYNAMIC(CListDipolesqv, CListDipoles)

BEGIN_MESSAGE_MAP(CListDipolesqv, CListDipoles)
  ON_NOTIFY_REFLECT(NM_DBLCLK, &CListDipolesqv::onDoubleClick)
END_MESSAGE_MAP()

void CListDipolesqv::onDoubleClick(NMHDR*, LRESULT* result) {
  // Any double click on the list opens the editor, whichever part was hit; the editor shows the
  // set's current dipole.
  if (manager && manager->IsWindowVisible()) manager->showDipoleEditor();
  *result = 0;
}

// ---- Manager ----

IMPLEMENT_DYNAMIC(CDlgDipoleManagerqv, CDialog)

BEGIN_MESSAGE_MAP(CDlgDipoleManagerqv, CDialog)
  ON_COMMAND(ID_IMPORT_CTF, &CDlgDipoleManagerqv::onImportCtf)
  ON_COMMAND(ID_EXPORT_EXCEL, &CDlgDipoleManagerqv::onExportExcel)
  ON_COMMAND(ID_EXIT, &CDlgDipoleManagerqv::onExit)
  ON_COMMAND(ID_DELETE, &CDlgDipoleManagerqv::onDelete)
  ON_COMMAND(ID_EDIT, &CDlgDipoleManagerqv::onEdit)
  ON_COMMAND(ID_SHOW, &CDlgDipoleManagerqv::onShow)
  ON_COMMAND(ID_HIDE, &CDlgDipoleManagerqv::onHide)
  ON_COMMAND(ID_SHOW_ALL, &CDlgDipoleManagerqv::onShowAll)
  ON_COMMAND(ID_HIDE_ALL, &CDlgDipoleManagerqv::onHideAll)
  ON_COMMAND(ID_SHOW_CURRENT_ONLY, &CDlgDipoleManagerqv::onShowCurrentOnly)
  ON_COMMAND(ID_AVERAGE_AS, &CDlgDipoleManagerqv::onAverageDipoles)
  ON_COMMAND(ID_AVERAGE_ZIP, &CDlgDipoleManagerqv::onAverageZip)
  ON_COMMAND(ID_NAME_SELECTED, &CDlgDipoleManagerqv::onNameSelected)
  ON_COMMAND(ID_COLOR_SELECTED, &CDlgDipoleManagerqv::onColorSelected)
  ON_BN_CLICKED(IDC_DYNAMIC, &CDlgDipoleManagerqv::onDynamicUpdate)
  ON_BN_CLICKED(IDC_SHOW_ORIENTATION, &CDlgDipoleManagerqv::onShowOrientation)
  ON_UPDATE_COMMAND_UI(ID_SHOW_CURRENT_ONLY, &CDlgDipoleManagerqv::onUpdateShowCurrentOnly)
  ON_NOTIFY(LVN_ITEMCHANGED, IDC_LIST, &CDlgDipoleManagerqv::onListItemChanged)
  ON_MESSAGE(WM_LBUTTONDBLCLK, &CDlgDipoleManagerqv::onBackgroundDoubleClick)
  ON_WM_CONTEXTMENU()
  ON_WM_SIZE()
  ON_WM_DESTROY()
END_MESSAGE_MAP()

CDlgDipoleManagerqv::CDlgDipoleManagerqv() : CDialog(IDD, nullptr) { list.manager = this; }

CDlgDipoleManagerqv::~CDlgDipoleManagerqv() {
  // Destroying the window runs OnDestroy, which deletes the editor and clears the pointer. The
  // delete below then only matters when there was no window to destroy.
  DestroyWindow();
  delete editor;
  editor = nullptr;
}

void CDlgDipoleManagerqv::DoDataExchange(CDataExchange* pDX) {
  CDialog::DoDataExchange(pDX);
  DDX_Control(pDX, IDC_LIST, list);
  DDX_Check(pDX, IDC_DYNAMIC, dynamicUpdate);
  DDX_Check(pDX, IDC_SHOW_ORIENTATION, showOrientation);
}

BOOL CDlgDipoleManagerqv::OnInitDialog() {
  CDialog::OnInitDialog();
  afxui::routeMouseMessages(this, false);  // a double click on the background opens the editor
  // Has to follow the base call, which attaches the list object to its control; before that there
  // is no window to add columns to.
  list.setupColumns();
  SetWindowText(title);
  UpdateData(FALSE);
  return TRUE;
}

void CDlgDipoleManagerqv::OnDestroy() {
  // The editor points to this dialog's list, so it must not outlive the window.
  delete editor;
  editor = nullptr;
  CDialog::OnDestroy();
}

void CDlgDipoleManagerqv::OnSize(UINT type, int cx, int cy) {
  CDialog::OnSize(type, cx, cy);
  // The first size message can arrive before the list is attached to its control.
  if (!list.GetSafeHwnd()) return;
  CRect r;
  list.GetWindowRect(&r);
  ScreenToClient(&r);
  // The top left corner stays and the other two edges follow the window with a margin of 10
  // pixels: a client area of 600 by 300 puts them at 590 and 290.
  r.right = cx - 10;
  r.bottom = cy - 10;
  list.MoveWindow(&r);
  list.Invalidate();
}

void CDlgDipoleManagerqv::OnContextMenu(CWnd*, CPoint point) {
  CMenu menu;
  if (!menu.LoadMenu(IDR_MANAGER_MENU)) return;
  if (CMenu* tools = menu.GetSubMenu(1)) {
    // The menu is loaded afresh for each click, so its check mark has to be set from the flag
    // before it is shown.
    tools->CheckMenuItem(ID_SHOW_CURRENT_ONLY, MF_BYCOMMAND | (showCurrentOnly ? MF_CHECKED : MF_UNCHECKED));
    tools->TrackPopupMenu(TPM_LEFTALIGN | TPM_RIGHTBUTTON, point.x, point.y, this);
  }
  menu.DestroyMenu();
}

void CDlgDipoleManagerqv::onUpdateShowCurrentOnly(CCmdUI* ui) { ui->SetCheck(showCurrentOnly ? 1 : 0); }

LRESULT CDlgDipoleManagerqv::onBackgroundDoubleClick(WPARAM, LPARAM) {
  showDipoleEditor();
  return 0;
}

// Hands the set and viewer to the list before filling it, since the list works from its own
// pointers. Writing the controls out last puts the check boxes back in line with the members.
int CDlgDipoleManagerqv::refreshDipoleList() {
  if (!dipoleSet) return 0;
  list.viewer = viewer;
  list.dipoleSet = dipoleSet;
  if (list.GetSafeHwnd()) list.fillList();
  if (GetSafeHwnd()) {
    SetWindowText(title);
    UpdateData(FALSE);
  }
  return 1;
}

void CDlgDipoleManagerqv::storeSettings() {
  if (!dipoleSet) return;
  UpdateData(TRUE);
  dipoleSet->showOrientationAll = showOrientation;
}

// Creates the manager's own editor on first use, separate from the one the facade opens, and
// reuses it later. The set is assigned before Create because initialisation already loads a
// dipole.
void CDlgDipoleManagerqv::showDipoleEditor() {
  if (!dipoleSet) return;
  if (!editor) {
    editor = new (std::nothrow) CDlgDipoleEditor;
    if (!editor) return;
    editor->dipoleSet = dipoleSet;
    editor->Create(CDlgDipoleEditor::IDD, nullptr);
  }
  editor->dipoleSet = dipoleSet;
  editor->viewer = viewer;
  // Lets the editor refill the rows after storing and move the selection when the user steps
  // through the dipoles.
  editor->list = &list;
  editor->ShowWindow(SW_SHOW);
  editor->loadCurrentDipole();
}

// The callback is optional; without one the commands still change the set and the list.
void CDlgDipoleManagerqv::callUpdateViewers() {
  if (cbfUpdateViewers) cbfUpdateViewers(false);
}

void CDlgDipoleManagerqv::redrawViewer() { redraw(viewer); }

void CDlgDipoleManagerqv::onImportCtf() {
  if (!dipoleSet) return;
  dipoleSet->importCTFDipoles();
  list.fillList();
  callUpdateViewers();
}

void CDlgDipoleManagerqv::onExportExcel() {
  if (dipoleSet) dipoleSet->exportExelFile();
}

void CDlgDipoleManagerqv::onDelete() {
  list.deleteSelectedDipoles();
  callUpdateViewers();
}

void CDlgDipoleManagerqv::onShow() {
  list.showSelected(1);
  callUpdateViewers();
}

void CDlgDipoleManagerqv::onHide() {
  list.showSelected(0);
  callUpdateViewers();
}

void CDlgDipoleManagerqv::onShowAll() {
  list.showAll(1);
  callUpdateViewers();
}

void CDlgDipoleManagerqv::onHideAll() {
  list.showAll(0);
  callUpdateViewers();
}

// Only switches the mode and its check mark. The shown flags change later, when onListItemChanged
// sees a row become selected.
void CDlgDipoleManagerqv::onShowCurrentOnly() {
  showCurrentOnly = showCurrentOnly ? 0 : 1;
  refreshDipoleList();
}

void CDlgDipoleManagerqv::onAverageDipoles() {
  list.averageSelected();
  callUpdateViewers();
}

void CDlgDipoleManagerqv::onAverageZip() {
  list.averageZipSelected();
  callUpdateViewers();
}

void CDlgDipoleManagerqv::onNameSelected() {
  list.nameSelected();
  callUpdateViewers();
}

void CDlgDipoleManagerqv::onColorSelected() {
  list.colorSelected();
  callUpdateViewers();
}

void CDlgDipoleManagerqv::onDynamicUpdate() {
  UpdateData(TRUE);
  callUpdateViewers();
}

void CDlgDipoleManagerqv::onShowOrientation() {
  storeSettings();
  callUpdateViewers();
}

// Overwrites every dipole's shown flag, so leaving the mode does not bring back the earlier ones.
// An unknown row changes nothing.
void CDlgDipoleManagerqv::showOnlyDipoleOfItem(int row) {
  const int index = list.selectDipoleOfItem(row);
  if (index < 0) return;
  for (int i = 0; i < dipoleSet->totalDipoles; ++i)
    if (dipoleSet->dipoles[i]) dipoleSet->dipoles[i]->shown = i == index ? 1 : 0;
  // Needed to renew the icons that tell shown from hidden dipoles.
  list.fillList();
  // With dynamic update on, the caller goes on to report the position through cbfDipoleXYZ if one
  // is set, so the redraw is left out here.
  if (!dynamicUpdate) redrawViewer();
}

// Needs a set, which the caller has checked. With several rows selected the last in storage order
// becomes current: dipoles 2 and 5 give 5. With none selected the current one stays.
void CDlgDipoleManagerqv::applySelection() {
  for (int i = 0; i < dipoleSet->totalDipoles; ++i) {
    CDipolesqv* d = dipoleSet->dipoles[i];
    if (!d) continue;
    d->selected = list.isRowSelected(d->listItemId);
    if (d->selected) dipoleSet->currentDipole = i;
  }
  redrawViewer();
}

// Overrides the choice of applySelection: the row named in the notice becomes current, and its
// dipole is shown even if it was hidden.
void CDlgDipoleManagerqv::makeItemCurrent(int row) {
  const int index = list.selectDipoleOfItem(row);
  if (index < 0) return;
  dipoleSet->dipoles[index]->shown = 1;
}

void CDlgDipoleManagerqv::onListItemChanged(NMHDR* header, LRESULT* result) {
  *result = 0;
  const auto* change = reinterpret_cast<const NMLISTVIEW*>(header);
  // Reads the check boxes first, because the dynamic update member decides what follows.
  UpdateData(TRUE);
  if (!dipoleSet) return;
  if (showCurrentOnly) {
    // Refilling the list sends further notices: only a row that became selected counts.
    if (!(change->uNewState & LVIS_SELECTED)) return;
    showOnlyDipoleOfItem(change->iItem);
  } else {
    applySelection();
  }
  if (dynamicUpdate && cbfDipoleXYZ) {
    makeItemCurrent(change->iItem);
    if (const CDipolesqv* d = dipoleSet->getCurrentDipole()) {
      // Starts from zero because getCurrentDipoleXYZ can leave its outputs untouched. The host
      // gets the display position, with shift and rotation applied, followed by the latency.
      double x = 0, y = 0, z = 0;
      dipoleSet->getCurrentDipoleXYZ(x, y, z);
      cbfDipoleXYZ(x, y, z, d->latency);
    }
  }
  // Comes last, when the current dipole is settled, so the open editor shows the final choice.
  if (editor && editor->IsWindowVisible()) editor->loadCurrentDipole();
}
