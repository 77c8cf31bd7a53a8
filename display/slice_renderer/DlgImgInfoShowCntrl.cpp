// The image-information layout dialog and its parameter lists.
#include "display/slice_renderer/DlgImgInfoShowCntrl.h"

#include "afx/Archive.h"
#include "afx/MessageBox.h"
#include "anatomy/analysis_data/AnaData9File.h"
#include "display/slice_renderer/AtmDta2DRnd01Pmt.h"
#include "display/slice_renderer/InfoLayoutLists.h"

#include <algorithm>
#include <vector>

namespace {

using afxui::Control;
using C = CDlgImgInfoShowCntrl;

// Lets the user distribute texts about a volume over the four corners of a view, with a fifth list
// for the hidden ones. The code and text arrays of each list are the real layout; the list boxes
// are views that fillItems rebuilds from them, so the layout can be filled, stored and loaded
// while no window exists. Selecting or focusing a list makes it the active one, and moveItem uses
// that to decide the direction of an arrow button. Font and check box handlers write to the
// renderer at once and invalidate the redraw window. OK and Cancel hide the dialog instead of
// ending it.
const afxui::DialogTemplateRegistration registerImgInfoShowCntrl({
    .id = C::IDD,
    .caption = "Image Information Setting",
    .cx = 330,
    .cy = 250,
    .fontName = "MS Sans Serif",
    .fontSize = 8,
    .style = DS_MODALFRAME | WS_POPUP | WS_CAPTION | WS_SYSMENU,
    .controls = {
        {IDC_STATIC, Control::Text, "Top Left", 7, 5, 95, 8},
        {C::IDC_TOP_LEFT, Control::ListBox, "", 7, 15, 95, 80, LBS_NOTIFY | WS_BORDER | WS_VSCROLL | WS_TABSTOP},
        {IDC_STATIC, Control::Text, "Bottom Left", 7, 99, 95, 8},
        {C::IDC_BOTTOM_LEFT, Control::ListBox, "", 7, 109, 95, 80, LBS_NOTIFY | WS_BORDER | WS_VSCROLL | WS_TABSTOP},
        {C::IDC_MOVE_TOP_LEFT, Control::PushButton, "", 106, 45, 16, 16, BS_ICON | WS_TABSTOP},
        {C::IDC_MOVE_BOTTOM_LEFT, Control::PushButton, "", 106, 140, 16, 16, BS_ICON | WS_TABSTOP},
        {IDC_STATIC, Control::Text, "Not Shown", 126, 40, 78, 8},
        {C::IDC_MIDDLE, Control::ListBox, "", 126, 50, 78, 110, LBS_NOTIFY | WS_BORDER | WS_VSCROLL | WS_TABSTOP},
        {C::IDC_MOVE_TOP_RIGHT, Control::PushButton, "", 208, 45, 16, 16, BS_ICON | WS_TABSTOP},
        {C::IDC_MOVE_BOTTOM_RIGHT, Control::PushButton, "", 208, 140, 16, 16, BS_ICON | WS_TABSTOP},
        {IDC_STATIC, Control::Text, "Top Right", 228, 5, 95, 8},
        {C::IDC_TOP_RIGHT, Control::ListBox, "", 228, 15, 95, 80, LBS_NOTIFY | WS_BORDER | WS_VSCROLL | WS_TABSTOP},
        {IDC_STATIC, Control::Text, "Bottom Right", 228, 99, 95, 8},
        {C::IDC_BOTTOM_RIGHT, Control::ListBox, "", 228, 109, 95, 80,
         LBS_NOTIFY | WS_BORDER | WS_VSCROLL | WS_TABSTOP},
        {IDC_STATIC, Control::GroupBox, "Image Information", 7, 194, 150, 28},
        {C::IDC_SHOW_INFO, Control::CheckBox, "Show", 15, 206, 50, 10, WS_TABSTOP},
        {C::IDC_TEXT_FONT, Control::PushButton, "Font", 95, 204, 50, 14, WS_TABSTOP},
        {IDC_STATIC, Control::GroupBox, "Image Orientation", 173, 194, 150, 28},
        {C::IDC_SHOW_ORIENTATION, Control::CheckBox, "Show", 181, 206, 50, 10, WS_TABSTOP},
        {C::IDC_ORIENTATION_FONT, Control::PushButton, "Font", 261, 204, 50, 14, WS_TABSTOP},
        {C::IDC_APPLY, Control::PushButton, "Apply", 163, 229, 50, 14, WS_TABSTOP},
        {IDOK, Control::DefPushButton, "OK", 218, 229, 50, 14, WS_TABSTOP},
        {IDCANCEL, Control::PushButton, "Cancel", 273, 229, 50, 14, WS_TABSTOP},
    }});

// A default item: its code and the volume text it shows (texts counted from the volume name as
// 0, so text n is the volume's text(n + 1)).
struct DefaultItem {
  UINT code;
  int text;
};

// Appends the items whose texts are not empty.
void addTexts(CListbImgParm& list, const CAnaDataqv& v, std::initializer_list<DefaultItem> items) {
  for (const DefaultItem& item : items) {
    // The offset of one skips the first text: item {1, 3} shows text(4) under code 1.
    const CString& text = v.text(item.text + 1);
    // An empty text adds neither code nor text, so the length of a default list depends on the
    // volume.
    if (!text.IsEmpty()) list.addItem(item.code, text);
  }
}

CString formatted(const char* format, double a) {
  CString s;
  s.Format(format, a);
  return s;
}

}  // namespace

// ---- CListbImgParm ----

int CListbImgParm::fillItems() { return info_layout::refillListBox(*this, texts); }

// Both arrays grow together, which keeps code i and text i a pair. The list box itself changes at
// the next fillItems.
void CListbImgParm::addItem(UINT code, const CString& text) {
  codes.Add(code);
  texts.Add(text);
}

void CListbImgParm::clearItems() {
  codes.RemoveAll();
  texts.RemoveAll();
}

int CListbImgParm::removeItem(int index) {
  if (index < 0 || index >= texts.GetSize()) return 0;
  texts.RemoveAt(index);
  // The codes have a test of their own because a loaded list brings two independent counts. With 3
  // codes and 4 texts, removing index 3 takes out a text alone.
  if (index < codes.GetSize()) codes.RemoveAt(index);
  return 1;
}

int CListbImgParm::serializeItems(CArchive& ar) {
  if (ar.IsStoring()) {
    ar << kTag;
    // Counts and codes are written as INT32, the width ReadList::load reads them back with; the
    // two sides have to change together.
    ar << static_cast<INT32>(codes.GetSize());
    for (UINT code : codes) ar << static_cast<INT32>(code);
    ar << static_cast<INT32>(texts.GetSize());
    for (const CString& text : texts) ar << text;
    return 1;
  }
  // Reading goes into a temporary first, so a wrong tag or an archive exception leaves the present
  // arrays untouched.
  ReadList read;
  if (!read.load(ar)) return 0;
  read.applyTo(*this);
  return 1;
}

int CListbImgParm::ReadList::load(CArchive& ar) {
  INT32 tag = 0;
  ar >> tag;
  if (tag != kTag) {
    AfxMessageBox("Wrong CListbImagParm format!");
    return 0;
  }
  INT32 n = 0;
  ar >> n;
  // A count beyond the data ends the archive (its exception goes to the caller); a negative one
  // holds nothing.
  if (n > 0) ar.RequireHold(n, sizeof(INT32));
  // The clamp comes before the cast: a count of -1 turned straight into size_t would ask for an
  // enormous vector.
  codes.resize(static_cast<size_t>(std::max<INT32>(n, 0)));
  for (UINT& code : codes) {
    // The code passes through a signed INT32 because that is how it was stored; the cast back
    // restores the unsigned value.
    INT32 c = 0;
    ar >> c;
    code = static_cast<UINT>(c);
  }
  INT32 m = 0;
  ar >> m;
  // A stored text takes at least its length byte.
  if (m > 0) ar.RequireHold(m, 1);
  texts.resize(static_cast<size_t>(std::max<INT32>(m, 0)));
  for (CString& text : texts) ar >> text;
  return 1;
}

void CListbImgParm::ReadList::applyTo(CListbImgParm& list) const {
  // Loaded items replace the old ones instead of following them.
  list.clearItems();
  for (UINT code : codes) list.codes.Add(code);
  for (const CString& text : texts) list.texts.Add(text);
}

void CListbImgParm::onNotifyActive() {
  // The owner is null until OnInitDialog sets it, so a notification that arrives earlier is
  // dropped here.
  if (owner) owner->onListActive(this);
}

// ---- CDlgImgInfoShowCntrl ----

IMPLEMENT_DYNAMIC(CDlgImgInfoShowCntrl, CDialog)

BEGIN_MESSAGE_MAP(CDlgImgInfoShowCntrl, CDialog)
  ON_BN_CLICKED(IDC_MOVE_TOP_RIGHT, &CDlgImgInfoShowCntrl::OnMoveTopRight)
  ON_BN_CLICKED(IDC_MOVE_BOTTOM_RIGHT, &CDlgImgInfoShowCntrl::OnMoveBottomRight)
  ON_BN_CLICKED(IDC_MOVE_TOP_LEFT, &CDlgImgInfoShowCntrl::OnMoveTopLeft)
  ON_BN_CLICKED(IDC_MOVE_BOTTOM_LEFT, &CDlgImgInfoShowCntrl::OnMoveBottomLeft)
  ON_LBN_SELCHANGE(IDC_MIDDLE, &CDlgImgInfoShowCntrl::OnMiddleActive)
  ON_LBN_SETFOCUS(IDC_MIDDLE, &CDlgImgInfoShowCntrl::OnMiddleActive)
  ON_LBN_SELCHANGE(IDC_TOP_RIGHT, &CDlgImgInfoShowCntrl::OnTopRightActive)
  ON_LBN_SETFOCUS(IDC_TOP_RIGHT, &CDlgImgInfoShowCntrl::OnTopRightActive)
  ON_LBN_SELCHANGE(IDC_BOTTOM_RIGHT, &CDlgImgInfoShowCntrl::OnBottomRightActive)
  ON_LBN_SETFOCUS(IDC_BOTTOM_RIGHT, &CDlgImgInfoShowCntrl::OnBottomRightActive)
  ON_LBN_SELCHANGE(IDC_TOP_LEFT, &CDlgImgInfoShowCntrl::OnTopLeftActive)
  ON_LBN_SETFOCUS(IDC_TOP_LEFT, &CDlgImgInfoShowCntrl::OnTopLeftActive)
  ON_LBN_SELCHANGE(IDC_BOTTOM_LEFT, &CDlgImgInfoShowCntrl::OnBottomLeftActive)
  ON_LBN_SETFOCUS(IDC_BOTTOM_LEFT, &CDlgImgInfoShowCntrl::OnBottomLeftActive)
  ON_BN_CLICKED(IDC_TEXT_FONT, &CDlgImgInfoShowCntrl::OnTextFont)
  ON_BN_CLICKED(IDC_ORIENTATION_FONT, &CDlgImgInfoShowCntrl::OnOrientationFont)
  ON_BN_CLICKED(IDC_SHOW_INFO, &CDlgImgInfoShowCntrl::OnShowInfo)
  ON_BN_CLICKED(IDC_SHOW_ORIENTATION, &CDlgImgInfoShowCntrl::OnShowOrientation)
  ON_BN_CLICKED(IDC_APPLY, &CDlgImgInfoShowCntrl::OnApply)
END_MESSAGE_MAP()

CDlgImgInfoShowCntrl::CDlgImgInfoShowCntrl(CWnd* parent) : CDialog(IDD, parent) {}

CDlgImgInfoShowCntrl::~CDlgImgInfoShowCntrl() {
  // The window goes here, in the derived destructor, while the list and button members attached to
  // it still exist.
  if (GetSafeHwnd()) DestroyWindow();
}

void CDlgImgInfoShowCntrl::DoDataExchange(CDataExchange* pDX) {
  CDialog::DoDataExchange(pDX);
  DDX_Control(pDX, IDC_MIDDLE, middleList);
  DDX_Control(pDX, IDC_TOP_RIGHT, topRightList);
  DDX_Control(pDX, IDC_BOTTOM_RIGHT, bottomRightList);
  DDX_Control(pDX, IDC_TOP_LEFT, topLeftList);
  DDX_Control(pDX, IDC_BOTTOM_LEFT, bottomLeftList);
  DDX_Control(pDX, IDC_MOVE_TOP_LEFT, moveTopLeft);
  DDX_Control(pDX, IDC_MOVE_TOP_RIGHT, moveTopRight);
  DDX_Control(pDX, IDC_MOVE_BOTTOM_LEFT, moveBottomLeft);
  DDX_Control(pDX, IDC_MOVE_BOTTOM_RIGHT, moveBottomRight);
  // The two flags follow the check boxes only when data is exchanged, so the handlers call
  // UpdateData(TRUE) before they read them.
  DDX_Check(pDX, IDC_SHOW_INFO, showImageInfo);
  DDX_Check(pDX, IDC_SHOW_ORIENTATION, showImageOrientation);
}

BOOL CDlgImgInfoShowCntrl::OnInitDialog() {
  // This attaches the list and button members to their controls; refreshLists below fills the
  // boxes through them.
  CDialog::OnInitDialog();
  for (CListbImgParm* list : {&middleList, &topRightList, &bottomRightList, &topLeftList, &bottomLeftList})
    list->owner = this;
  refreshLists();
  return TRUE;
}

void CDlgImgInfoShowCntrl::refreshLists() {
  // Without a window there is nothing to refill. The arrays keep their content, and OnInitDialog
  // calls this again once the controls exist.
  if (!GetSafeHwnd()) return;
  for (CListbImgParm* list : {&middleList, &topRightList, &bottomRightList, &topLeftList, &bottomLeftList})
    list->fillItems();
  info_layout::restArrows(arrows());
}

int CDlgImgInfoShowCntrl::fillDefaultItems(CAtmDta2DRnd01Pmt* r) {
  // A renderer passed in is remembered even when the missing volume makes the call return 0; the
  // other handlers then use it as well.
  if (r) renderer = r;
  if (!renderer || !renderer->anaData) return 0;
  const CAnaDataqv& v = *renderer->anaData;

  // Each corner is emptied before it is filled, so a second call does not double its items.
  topLeftList.clearItems();
  addTexts(topLeftList, v, {{1, 3}, {2, 5}, {3, 7}, {4, 4}, {20, 8}, {6, 9}});
  // The weight is added whatever its value, unlike the texts around it that are skipped when
  // empty. It is a separate call to keep its place in the order; 72.5 gives "Weight:72.500".
  topLeftList.addItem(7, formatted("Weight:%0.3f", v.infoValue1));
  addTexts(topLeftList, v, {{8, 10}, {9, 11}, {11, 12}, {10, 13}});

  bottomLeftList.clearItems();
  addTexts(bottomLeftList, v, {{108, 65}, {100, 78}, {101, 79}, {102, 74}, {102, 74}});
  CString size;
  // Format is variadic and %d expects an int, so the dimensions are cast. A volume of 256 x 200 x
  // 180 gives "W:256 H:200 D:180".
  size.Format("W:%d H:%d D:%d", static_cast<int>(v.dimX), static_cast<int>(v.dimY), static_cast<int>(v.dimZ));
  bottomLeftList.addItem(104, size);
  bottomLeftList.addItem(106, formatted("Thickness:%0.3f", v.sliceThickness));
  CString space;
  // The doubled backslash prints as one: spacings 0.5, 0.5 and 1 give "Space:0.500\0.500\1.000".
  space.Format("Space:%0.3f\\%0.3f\\%0.3f", v.spaceX, v.spaceY, v.spaceZ);
  bottomLeftList.addItem(107, space);
  addTexts(bottomLeftList, v, {{2001, 37}, {1000, 49}});

  topRightList.clearItems();
  addTexts(topRightList, v,
           {{200, 26}, {201, 27}, {202, 14}, {203, 15}, {204, 16}, {206, 17}, {207, 19}, {208, 20}, {209, 22},
            {209, 21}, {209, 31}, {2002, 60}, {2003, 63}, {2004, 64}});

  bottomRightList.clearItems();
  addTexts(bottomRightList, v,
           {{210, 38}, {211, 39}, {1001, 40}, {1002, 41}, {1002, 41}, {1003, 42}, {1004, 43}, {1005, 45}, {1006, 46},
            {212, 39}, {2005, 69}, {211, 32}, {213, 33}, {214, 34}});
  return 1;
}

int CDlgImgInfoShowCntrl::serializeItems(CArchive& ar) {
  // The lists carry no name in the archive, so position alone tells them apart. Changing this
  // order would put the items of stored layouts into the wrong corners.
  CListbImgParm* const order[5] = {&middleList, &bottomRightList, &topRightList, &bottomLeftList, &topLeftList};
  if (ar.IsStoring()) {
    ar << kTag;
    for (CListbImgParm* list : order) list->serializeItems(ar);
    return 1;
  }
  INT32 tag = 0;
  ar >> tag;
  if (tag != kTag) {
    AfxMessageBox("DlgImgInfoShowCntrl file error!");
    return 0;
  }
  // Every list is read before any changes, so that an archive that ends early (the read throws)
  // leaves the layout as it was. A list that cannot be read keeps its items; the others load.
  CListbImgParm::ReadList read[5];
  bool good[5] = {};
  for (int i = 0; i < 5; ++i) good[i] = read[i].load(ar) != 0;
  int result = 1;
  for (int i = 0; i < 5; ++i) {
    // Only the arrays change here; refreshLists has to follow for an open window to show the
    // loaded items.
    if (good[i]) read[i].applyTo(*order[i]);
    else result = 0;
  }
  return result;
}

void CDlgImgInfoShowCntrl::onListActive(CListbImgParm* list) {
  // The list is remembered before the window test, so moveItem knows it even if the arrows cannot
  // be updated. Null clears it, and moves then do nothing.
  activeList = list;
  if (!list || !GetSafeHwnd()) return;
  using info_layout::ActiveList;
  ActiveList active;
  // The list is recognised by its address among the five members; a pointer to another list leaves
  // the arrows as they are.
  if (list == &middleList) active = ActiveList::Middle;
  else if (list == &topRightList) active = ActiveList::TopRight;
  else if (list == &bottomRightList) active = ActiveList::BottomRight;
  else if (list == &topLeftList) active = ActiveList::TopLeft;
  else if (list == &bottomLeftList) active = ActiveList::BottomLeft;
  else return;
  info_layout::pointArrows(arrows(), active, IsWindowVisible() != FALSE);
}

info_layout::Arrows CDlgImgInfoShowCntrl::arrows() {
  // The order has to match the fields of Arrows, or a button would be treated as that of another
  // corner.
  return {moveTopRight, moveBottomRight, moveTopLeft, moveBottomLeft};
}

CListbImgParm* CDlgImgInfoShowCntrl::cornerOf(int buttonId) {
  switch (buttonId) {
    case IDC_MOVE_TOP_RIGHT: return &topRightList;
    case IDC_MOVE_BOTTOM_RIGHT: return &bottomRightList;
    case IDC_MOVE_TOP_LEFT: return &topLeftList;
    case IDC_MOVE_BOTTOM_LEFT: return &bottomLeftList;
    default: return nullptr;
  }
}

void CDlgImgInfoShowCntrl::moveItem(int buttonId) {
  CListbImgParm* corner = cornerOf(buttonId);
  if (!corner || !activeList) return;
  CListbImgParm* from = nullptr;
  CListbImgParm* to = nullptr;
  // The active list gives the direction. For the top-left button, an active middle list sends its
  // item to the top left, an active top-left list sends it back to the middle, and an active
  // top-right list does nothing.
  if (activeList == &middleList) from = &middleList, to = corner;
  else if (activeList == corner) from = corner, to = &middleList;
  else return;
  if (!info_layout::moveSelected(*from, from->codes, from->texts, to->codes, to->texts)) return;
  // Both boxes are rebuilt from their arrays, so what is displayed matches what serializeItems
  // would store.
  from->fillItems();
  to->fillItems();
}

void CDlgImgInfoShowCntrl::invalidateTarget(BOOL erase) {
  CWnd* target = redrawWindow();
  // A hidden window is left alone. The pointer is already null when no window was set or its
  // handle is no longer known.
  if (target && target->IsWindowVisible()) target->Invalidate(erase);
}

void CDlgImgInfoShowCntrl::OnTextFont() {
  if (!renderer) return;
  renderer->setupTextFont();
  invalidateTarget(FALSE);
}

void CDlgImgInfoShowCntrl::OnOrientationFont() {
  if (!renderer) return;
  UpdateData(TRUE);
  renderer->setupTextImgOrntFont();
  invalidateTarget(TRUE);
}

void CDlgImgInfoShowCntrl::OnShowInfo() {
  if (!renderer) return;
  UpdateData(TRUE);
  // The switch takes effect at once, without waiting for OK. Cancel merely hides the dialog, so it
  // does not take the change back.
  renderer->showSubjectInfo = static_cast<UINT32>(showImageInfo);
  invalidateTarget(FALSE);
}

void CDlgImgInfoShowCntrl::OnShowOrientation() {
  if (!renderer) return;
  UpdateData(TRUE);
  renderer->showOrientation = showImageOrientation != 0;
  // Erasing the background clears letters that the next paint no longer draws.
  invalidateTarget(TRUE);
}

void CDlgImgInfoShowCntrl::OnApply() {
  // Unlike invalidateTarget, this asks for a redraw without testing whether the window is visible.
  if (CWnd* target = redrawWindow()) target->Invalidate(TRUE);
}

void CDlgImgInfoShowCntrl::OnOK() {
  if (renderer) {
    // The check boxes are read once more, so the renderer's flags agree with them when the dialog
    // disappears.
    UpdateData(TRUE);
    renderer->showSubjectInfo = static_cast<UINT32>(showImageInfo);
    renderer->showOrientation = showImageOrientation != 0;
  }
  // The base OnOK is not called because it ends a modal dialog; this window is modeless and stays
  // alive to be displayed again.
  ShowWindow(SW_HIDE);
}

// The renderer keeps the window for later use: closing it only hides it.
void CDlgImgInfoShowCntrl::OnCancel() { ShowWindow(SW_HIDE); }
