// The information layout dialog: its template, its corner lists filled from a bio-image, moving
// items between the lists, and the overlay switches and fonts.
#include "display/bio_render/DlgBioImgInfoSet.h"

#include "anatomy/bio_analysis_data/BioAnaDataFile.h"
#include "display/bio_render/BioAnaDataRnd2D01Pmt.h"

#include <bit>

namespace {

using afxui::Control;
using C = CDlgBioImgInfoSet;

// Lets the user sort image information texts between a middle list of hidden items and four corner
// lists, and switch or restyle the information and orientation overlays. fillItems puts
// identifiers and texts into the lists' arrays, and OnInitDialog shows them once the controls are
// attached. A click in a list is handed by OnCommand to that list, which reports itself through
// selectOwnControl; the arrow buttons then act on this current list. Overlay switches go straight
// to the renderer, followed by a repaint of the view.
constexpr DWORD kListStyle = LBS_NOTIFY | WS_BORDER | WS_VSCROLL | WS_TABSTOP;

const afxui::DialogTemplateRegistration registerBioImgInfoSet({
    .id = C::IDD,
    .caption = "Image Information Setting",
    .cx = 300,
    .cy = 243,
    .fontName = "MS Shell Dlg",
    .fontSize = 8,
    .style = DS_MODALFRAME | WS_POPUP | WS_CAPTION | WS_SYSMENU,
    .controls = {
        {IDOK, Control::DefPushButton, "OK", 242, 207, 50, 14, WS_TABSTOP},
        {IDCANCEL, Control::PushButton, "Cancel", 242, 222, 50, 14, WS_TABSTOP},
        {C::IDC_LIST_TOP_LEFT, Control::ListBox, "", 7, 9, 64, 76, kListStyle},
        {C::IDC_LIST_BOTTOM_LEFT, Control::ListBox, "", 7, 122, 66, 82, kListStyle},
        {C::IDC_LIST_HIDDEN, Control::ListBox, "", 114, 22, 68, 173, kListStyle},
        {C::IDC_LIST_TOP_RIGHT, Control::ListBox, "", 226, 7, 64, 76, kListStyle},
        {C::IDC_LIST_BOTTOM_RIGHT, Control::ListBox, "", 226, 121, 66, 82, kListStyle},
        {C::IDC_MOVE_TOP_LEFT, Control::PushButton, "Left Up", 75, 36, 34, 30, BS_ICON | WS_TABSTOP},
        {C::IDC_MOVE_BOTTOM_LEFT, Control::PushButton, "Left Bottom", 76, 152, 34, 30, BS_ICON | WS_TABSTOP},
        {C::IDC_MOVE_TOP_RIGHT, Control::PushButton, "Left Up", 187, 37, 34, 30, BS_ICON | WS_TABSTOP},
        {C::IDC_MOVE_BOTTOM_RIGHT, Control::PushButton, "Left Bottom", 188, 152, 34, 30, BS_ICON | WS_TABSTOP},
        {IDC_STATIC, Control::GroupBox, "Image Information", 7, 208, 93, 28},
        {C::IDC_SHOW_INFO, Control::CheckBox, "Show", 7, 221, 38, 10, WS_TABSTOP},
        {C::IDC_INFO_FONT, Control::PushButton, "Font", 50, 217, 40, 14, WS_TABSTOP},
        {IDC_STATIC, Control::GroupBox, "Image Orientation", 105, 208, 93, 28},
        {C::IDC_SHOW_ORIENTATION, Control::CheckBox, "Show", 107, 221, 38, 10, WS_TABSTOP},
        {C::IDC_ORIENTATION_FONT, Control::PushButton, "Font", 148, 219, 40, 14, WS_TABSTOP},
        {C::IDC_APPLY, Control::PushButton, "Apply", 205, 209, 32, 14, WS_TABSTOP},
    }});

}  // namespace

// ---- CListBioImgParam ----

void CListBioImgParam::addItem(unsigned id, const CString& text) {
  // The two arrays run in parallel: index i of one belongs to index i of the other, so they must
  // be changed together.
  itemIds.Add(id);
  itemTexts.Add(text);
}

void CListBioImgParam::clearItems() {
  itemIds.RemoveAll();
  itemTexts.RemoveAll();
}

// Builds the box from the texts alone; after a change to the arrays the box is out of date until
// this runs.
int CListBioImgParam::refillList() { return info_layout::refillListBox(*this, itemTexts); }

BOOL CListBioImgParam::OnChildNotify(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result) {
  // For WM_COMMAND from a control, the high word of wParam is the notification code.
  const UINT code = HIWORD(wParam);
  // Focus counts as well as a changed selection, so returning to a list whose selection stays the
  // same still makes it current.
  if (message == WM_COMMAND && (code == LBN_SELCHANGE || code == LBN_SETFOCUS)) {
    if (ownerDlg) ownerDlg->selectOwnControl(this);
    if (result) *result = 0;
    // TRUE tells OnCommand that the notification is used up. This holds without an owner too, as
    // before OnInitDialog has set one.
    return TRUE;
  }
  return CListBox::OnChildNotify(message, wParam, lParam, result);
}

// ---- CDlgBioImgInfoSet ----

IMPLEMENT_DYNAMIC(CDlgBioImgInfoSet, CDialogEx)

BEGIN_MESSAGE_MAP(CDlgBioImgInfoSet, CDialogEx)
  ON_BN_CLICKED(IDC_MOVE_TOP_RIGHT, &CDlgBioImgInfoSet::OnMoveTopRight)
  ON_BN_CLICKED(IDC_MOVE_BOTTOM_RIGHT, &CDlgBioImgInfoSet::OnMoveBottomRight)
  ON_BN_CLICKED(IDC_MOVE_TOP_LEFT, &CDlgBioImgInfoSet::OnMoveTopLeft)
  ON_BN_CLICKED(IDC_MOVE_BOTTOM_LEFT, &CDlgBioImgInfoSet::OnMoveBottomLeft)
  ON_BN_CLICKED(IDC_INFO_FONT, &CDlgBioImgInfoSet::OnInfoFont)
  ON_BN_CLICKED(IDC_ORIENTATION_FONT, &CDlgBioImgInfoSet::OnOrientationFont)
  ON_BN_CLICKED(IDC_SHOW_INFO, &CDlgBioImgInfoSet::OnShowInfo)
  ON_BN_CLICKED(IDC_SHOW_ORIENTATION, &CDlgBioImgInfoSet::OnShowOrientation)
  ON_BN_CLICKED(IDC_APPLY, &CDlgBioImgInfoSet::OnApply)
END_MESSAGE_MAP()

CDlgBioImgInfoSet::CDlgBioImgInfoSet(CWnd* parent) : CDialogEx(IDD, parent) {}

// Runs before the member lists and buttons are destroyed, so the window goes while the controls
// attached to it still exist.
CDlgBioImgInfoSet::~CDlgBioImgInfoSet() {
  if (GetSafeHwnd()) DestroyWindow();
}

// Fills the arrays only. Called before the dialog opens, OnInitDialog shows the result; with the
// window already open, each changed list needs refillList. Without a renderer or an image it
// returns 0 and leaves the lists as they were.
int CDlgBioImgInfoSet::fillItems(CBioAnaDataRnd2D01Pmt* from) {
  if (!from) from = renderer;
  if (!from || !from->bioImage) return 0;
  const CBioAnaDataqv& v = *from->bioImage;
  // Identifiers: 1-7 the seven texts, 8 the weight, 11-38 the twenty-eight texts, 41-42 the two
  // texts after the integer triples, 43 the size, 44 the thickness, 45 the spacing.
  const auto text = [](CListBioImgParam& list, unsigned id, const CString& s) {
    // Empty texts get no row, so a row's position says nothing about which text it is; the
    // identifier does.
    if (!s.IsEmpty()) list.addItem(id, s);
  };
  CString value;
  listTopLeft.clearItems();
  // The sequence sets the order of the rows, while the identifier follows the index: k = 4 comes
  // third and gets identifier 5. Index 3 is not listed.
  for (int k : {0, 2, 4, 1, 5, 6}) text(listTopLeft, 1 + k, v.texts7[k]);
  // The field's bits are read as a double; an ordinary conversion would give a different number.
  value.Format("Weight:%0.3f", std::bit_cast<double>(v.value7));
  listTopLeft.addItem(8, value);
  for (int k : {0, 1, 2, 3}) text(listTopLeft, 11 + k, v.texts28[k]);

  listBottomLeft.clearItems();
  text(listBottomLeft, 41, v.texts14[0]);
  text(listBottomLeft, 42, v.texts14[1]);
  // %d takes an int from the variable arguments, so the sizes are narrowed before they are passed.
  value.Format("W:%d H:%d D:%d", static_cast<int>(v.dimX), static_cast<int>(v.dimY), static_cast<int>(v.dimZ));
  listBottomLeft.addItem(43, value);
  value.Format("Thickness:%0.3f", std::bit_cast<double>(v.values13[0]));
  listBottomLeft.addItem(44, value);
  value.Format("Space:%0.3f\\%0.3f\\%0.3f", v.spaceX, v.spaceY, v.spaceZ);
  listBottomLeft.addItem(45, value);

  listHidden.clearItems();
  // Again the order of the rows, not of the indexes: 12 comes before 11, giving identifier 23
  // before 22.
  for (int k : {16, 17, 4, 5, 6, 7, 9, 10, 12, 11, 21}) text(listHidden, 11 + k, v.texts28[k]);
  listBottomRight.clearItems();
  for (int k : {23, 24}) text(listBottomRight, 11 + k, v.texts28[k]);
  return 1;
}

void CDlgBioImgInfoSet::DoDataExchange(CDataExchange* pDX) {
  CDialogEx::DoDataExchange(pDX);
  // The first exchange attaches each member to its control; later ones, from UpdateData, find it
  // attached and just carry the two check box values.
  DDX_Control(pDX, IDC_LIST_HIDDEN, listHidden);
  DDX_Control(pDX, IDC_LIST_TOP_RIGHT, listTopRight);
  DDX_Control(pDX, IDC_LIST_BOTTOM_RIGHT, listBottomRight);
  DDX_Control(pDX, IDC_LIST_TOP_LEFT, listTopLeft);
  DDX_Control(pDX, IDC_LIST_BOTTOM_LEFT, listBottomLeft);
  DDX_Control(pDX, IDC_MOVE_TOP_LEFT, buttonTopLeft);
  DDX_Control(pDX, IDC_MOVE_TOP_RIGHT, buttonTopRight);
  DDX_Control(pDX, IDC_MOVE_BOTTOM_LEFT, buttonBottomLeft);
  DDX_Control(pDX, IDC_MOVE_BOTTOM_RIGHT, buttonBottomRight);
  DDX_Check(pDX, IDC_SHOW_INFO, showInfoCheck);
  DDX_Check(pDX, IDC_SHOW_ORIENTATION, showOrientationCheck);
}

BOOL CDlgBioImgInfoSet::OnInitDialog() {
  // Must come first: the base class runs the data exchange that attaches the lists, and refillList
  // needs their windows.
  CDialogEx::OnInitDialog();
  for (CListBioImgParam* list : {&listHidden, &listTopRight, &listBottomRight, &listTopLeft, &listBottomLeft}) {
    list->refillList();
    list->ownerDlg = this;
  }
  info_layout::restArrows(arrows());
  return TRUE;
}

BOOL CDlgBioImgInfoSet::OnCommand(WPARAM wParam, LPARAM lParam) {
  // A list's notifications go back to the list itself, as reflected messages; the dialog does
  // not see them.
  const HWND from = reinterpret_cast<HWND>(lParam);
  // Menu and accelerator commands carry no window handle and go directly to the base class.
  if (from)
    for (CListBioImgParam* list : {&listHidden, &listTopRight, &listBottomRight, &listTopLeft, &listBottomLeft}) {
      if (list->GetSafeHwnd() != from) continue;
      LRESULT result = 0;
      // A notification the list does not take leaves the loop's test unmet and reaches the base
      // class below.
      if (list->OnChildNotify(WM_COMMAND, wParam, lParam, &result)) return TRUE;
    }
  return CDialogEx::OnCommand(wParam, lParam);
}

info_layout::Arrows CDlgBioImgInfoSet::arrows() {
  // Filled by position: top right, bottom right, top left, bottom left.
  return {buttonTopRight, buttonBottomRight, buttonTopLeft, buttonBottomLeft};
}

int CDlgBioImgInfoSet::selectOwnControl(CListBioImgParam* list) {
  if (!list) return 0;
  // Stored before the list is identified, so a list outside this dialog becomes current as well;
  // moveItem then matches it with neither side and does nothing.
  currentList = list;
  using info_layout::ActiveList;
  // Assigned in each branch that goes on; the last one returns before it is read.
  ActiveList active;
  if (list == &listHidden) active = ActiveList::Middle;
  else if (list == &listTopRight) active = ActiveList::TopRight;
  else if (list == &listBottomRight) active = ActiveList::BottomRight;
  else if (list == &listTopLeft) active = ActiveList::TopLeft;
  else if (list == &listBottomLeft) active = ActiveList::BottomLeft;
  else return 1;
  // Without the window there are no buttons to set.
  if (GetSafeHwnd()) info_layout::pointArrows(arrows(), active, IsWindowVisible() != FALSE);
  return 1;
}

// Null for a button that is not one of the four arrows, which moveItem treats as nothing to do.
CListBioImgParam* CDlgBioImgInfoSet::cornerOf(int buttonId) {
  switch (buttonId) {
    case IDC_MOVE_TOP_RIGHT: return &listTopRight;
    case IDC_MOVE_BOTTOM_RIGHT: return &listBottomRight;
    case IDC_MOVE_TOP_LEFT: return &listTopLeft;
    case IDC_MOVE_BOTTOM_LEFT: return &listBottomLeft;
    default: return nullptr;
  }
}

// Each arrow works both ways between the middle list and its own corner, the current list deciding
// the direction. With the middle list current, the top left arrow moves the item to the top left;
// with the top left list current, the same arrow brings it back. With the top left list current,
// the top right arrow does nothing, so going from corner to corner takes two moves through the
// middle.
void CDlgBioImgInfoSet::moveItem(int buttonId) {
  CListBioImgParam* corner = cornerOf(buttonId);
  if (!corner || !currentList) return;
  CListBioImgParam* from = nullptr;
  CListBioImgParam* to = nullptr;
  if (currentList == &listHidden) from = &listHidden, to = corner;
  else if (currentList == corner) from = corner, to = &listHidden;
  else return;
  // Identifiers and texts are handed over together so that they stay paired; when nothing was
  // moved, neither box is rebuilt.
  if (!info_layout::moveSelected(*from, from->itemIds, from->itemTexts, to->itemIds, to->itemTexts)) return;
  from->refillList();
  to->refillList();
}

void CDlgBioImgInfoSet::repaintView(BOOL erase) {
  // A hidden view is left alone.
  if (viewWnd && viewWnd->GetSafeHwnd() && viewWnd->IsWindowVisible()) viewWnd->Invalidate(erase);
}

void CDlgBioImgInfoSet::OnInfoFont() {
  if (!renderer) return;
  renderer->setupTextFont();
  repaintView(FALSE);
}

void CDlgBioImgInfoSet::OnShowInfo() {
  if (!renderer) return;
  // Brings the box's new state into showInfoCheck, which until then holds the value of the
  // previous exchange.
  UpdateData(TRUE);
  renderer->showSubjectInfo = showInfoCheck;
  repaintView(FALSE);
}

void CDlgBioImgInfoSet::OnOrientationFont() {
  if (!renderer) return;
  UpdateData(TRUE);
  renderer->setupTextImgOrntFont();
  repaintView(TRUE);
}

void CDlgBioImgInfoSet::OnShowOrientation() {
  if (!renderer) return;
  UpdateData(TRUE);
  // The check value is an integer, reduced here to true or false.
  renderer->showOrientation = showOrientationCheck != 0;
  repaintView(TRUE);
}

// Closes with EndDialog directly, so the exchange is done here rather than by the base class. The
// switches normally reached the renderer when clicked; this repeats them with the final state.
// Without a renderer the dialog just closes.
void CDlgBioImgInfoSet::OnOK() {
  if (renderer) {
    UpdateData(TRUE);
    renderer->showSubjectInfo = showInfoCheck;
    renderer->showOrientation = showOrientationCheck != 0;
  }
  EndDialog(IDOK);
}

void CDlgBioImgInfoSet::OnApply() {
  // Repaints with erasing and, unlike repaintView, does not ask whether the view is visible.
  if (viewWnd && viewWnd->GetSafeHwnd()) viewWnd->Invalidate(TRUE);
}
