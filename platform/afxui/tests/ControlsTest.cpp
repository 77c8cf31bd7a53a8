// Controls on a modeless, resizable dialog: the report-view list control with image lists and
// item-changed notifications, combo and list boxes, resizing, hiding and showing again.
#include "afxui/Controls.h"

#include "afxui/DataExchange.h"
#include "afxui/Dialog.h"
#include "afxui/BitmapResource.h"
#include "afxui/detail/WindowImpl.h"
#include "testsupport/TestSupport.h"

#include <QAbstractButton>

#include <gtest/gtest.h>

namespace {

enum : int {
  IDD_POINTS = 9002,
  IDC_POINTS = 201,
  IDC_REGION = 202,
  IDC_NAMES = 203,
  IDC_SORTED = 204,
  IDC_RANGE = 205,
  IDI_POINT = 18110,
  IDI_LABEL = 18114,
};

// This object is built during static initialisation, which is what lets SetUp create the dialog by
// number. The style has no WS_VISIBLE, so the window starts hidden, and the list box has no sort
// style, so it keeps the order of insertion.
const afxui::DialogTemplateRegistration registerPoints({
    .id = IDD_POINTS,
    .caption = "Points",
    .cx = 294,
    .cy = 242,
    .style = WS_POPUP | WS_CAPTION | WS_SYSMENU | WS_THICKFRAME | WS_MINIMIZEBOX | WS_MAXIMIZEBOX,
    .controls = {
        {IDC_REGION, afxui::Control::DropDownList, "", 7, 7, 100, 120, WS_VSCROLL},
        {IDC_SORTED, afxui::Control::DropDown, "", 110, 7, 100, 120, CBS_SORT},
        {IDC_RANGE, afxui::Control::Edit, "", 215, 7, 40, 14},
        {IDOK, afxui::Control::DefPushButton, "Exit", 237, 221, 50, 14},
        {IDC_NAMES, afxui::Control::ListBox, "", 7, 25, 60, 40},
        {IDC_POINTS, afxui::Control::ListView, "", 7, 70, 280, 140, LVS_REPORT | LVS_SINGLESEL | WS_BORDER},
    }});

// A copy of the notification's fields, because the structure behind the header pointer belongs to
// the sender and tests look at the values after the handler has returned.
struct ItemChange {
  int item;
  UINT newState, oldState, changed;
};

// Handlers write what they receive into the public members, and the tests read those members after
// driving the controls.
class CPointsDlg : public CDialogEx {
 public:
  explicit CPointsDlg(CWnd* parent = nullptr) : CDialogEx(IDD_POINTS, parent) {}
  CListCtrl points;
  CComboBox region;
  CImageList largeImages, smallImages;
  // Put into the edit box when the dialog is initialised and replaced from it on exit, so 10
  // becomes 25 once "25" has been typed and Exit clicked.
  double range = 10.0;
  std::vector<ItemChange> changes;
  std::vector<CSize> sizes;
  int regionChanges = 0;
  // Starts at -2 because GetCurSel returns CB_ERR, which is -1, for no selection. A handler that
  // never ran can thus be told from one that ran without a selection.
  int regionAtChange = -2;
  int exits = 0;

 protected:
  // Runs in both directions. During initialisation it attaches the two members to their controls
  // and fills the edit box from range; through UpdateData(TRUE) in OnExit it reads the edit box
  // back into range.
  void DoDataExchange(CDataExchange* pDX) override {
    CDialogEx::DoDataExchange(pDX);
    DDX_Control(pDX, IDC_POINTS, points);
    DDX_Control(pDX, IDC_REGION, region);
    DDX_Text(pDX, IDC_RANGE, range);
  }
  BOOL OnInitDialog() override {
    // Has to come first: the base class runs the data exchange that attaches points and region,
    // and the calls below need their windows.
    CDialogEx::OnInitDialog();
    SetIcon(afxui::loadIcon(IDI_LABEL), TRUE);
    // The view type is a two-bit value in which LVS_REPORT is 1, LVS_SMALLICON is 2 and both
    // together mean LVS_LIST, so the small-icon bit is removed as the report bit is added.
    points.ModifyStyle(LVS_SMALLICON, LVS_REPORT | LVS_ALIGNLEFT);
    points.SetExtendedStyle(LVS_EX_TWOCLICKACTIVATE | LVS_EX_FULLROWSELECT | LVS_EX_TRACKSELECT);
    largeImages.Create(32, 32, ILC_COLOR16, 0, 1);
    smallImages.Create(16, 16, ILC_COLOR16, 0, 1);
    // The order fixes the image indexes in both lists: IDI_POINT becomes 0 and IDI_LABEL 1. SetUp
    // gives its rows image 1, the label.
    for (UINT id : {IDI_POINT, IDI_LABEL}) {
      largeImages.Add(::LoadIcon(AfxGetResourceHandle(), MAKEINTRESOURCE(id)));
      smallImages.Add(afxui::loadIcon(id));
    }
    // The control refers to these very objects, as GetImageList later returns the member's
    // address. They are therefore members and not locals of this method.
    points.SetImageList(&largeImages, LVSIL_NORMAL);
    points.SetImageList(&smallImages, LVSIL_SMALL);
    // Headings take columns 0, 1 and 2, and the same numbers serve as subitem indexes when SetUp
    // fills "Region" (1) and "X" (2).
    int column = 0;
    for (const char* heading : {"ID", "Region", "X"}) points.InsertColumn(column++, heading, LVCFMT_LEFT, 90);
    for (const char* r : {"Brain Region", "Left Frontal", "Right Frontal"}) region.AddString(r);
    return TRUE;
  }
  afx_msg void OnItemChanged(NMHDR* header, LRESULT* result) {
    // NMLISTVIEW begins with an NMHDR, so the pointer to the header is also the pointer to the
    // whole structure that LVN_ITEMCHANGED carries.
    auto* nm = reinterpret_cast<NMLISTVIEW*>(header);
    EXPECT_EQ(header->idFrom, static_cast<UINT_PTR>(IDC_POINTS));
    EXPECT_EQ(header->hwndFrom, points.m_hWnd);
    changes.push_back({nm->iItem, nm->uNewState, nm->uOldState, nm->uChanged});
    *result = 0;
  }
  afx_msg void OnSize(UINT type, int cx, int cy) {
    CDialogEx::OnSize(type, cx, cy);
    // Recorded before the check for the list's window, so that a size message arriving before the
    // controls are attached would still show up in the tests.
    sizes.emplace_back(cx, cy);
    // Until the data exchange has attached points there is no window to measure or move.
    if (!points.GetSafeHwnd()) return;
    CRect r;
    points.GetWindowRect(&r);
    // GetWindowRect answers in screen coordinates, while MoveWindow places a child in its parent's
    // client coordinates.
    ScreenToClient(&r);
    // The top-left corner stays and the size is chosen to leave 10 pixels at the right and bottom.
    // With a client area of 600 by 450 the right edge is left + (600 - 10 - left) = 590 and the
    // bottom edge 440.
    points.MoveWindow(r.left, r.top, cx - 10 - r.left, cy - 10 - r.top);
  }
  afx_msg void OnRegion() {
    ++regionChanges;
    regionAtChange = region.GetCurSel();
  }
  afx_msg void OnExit() {
    ++exits;
    // The fields are read while the controls still exist and before the dialog closes. For this
    // modeless dialog EndDialog merely hides the window; removing it takes DestroyWindow.
    UpdateData(TRUE);
    EndDialog(IDOK);
  }
  DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(CPointsDlg, CDialogEx)
  ON_NOTIFY(LVN_ITEMCHANGED, IDC_POINTS, &CPointsDlg::OnItemChanged)
  ON_CBN_SELCHANGE(IDC_REGION, &CPointsDlg::OnRegion)
  ON_BN_CLICKED(IDOK, &CPointsDlg::OnExit)
  ON_WM_SIZE()
END_MESSAGE_MAP()

class ModelessDialog : public ::testing::Test {
 protected:
  // Leaves three rows with the IDs "10", "11", "12" and X values "0.000", "1.500", "3.000". A
  // failed ASSERT here keeps the test body from running on a dialog without a window.
  void SetUp() override {
    ASSERT_TRUE(dlg.Create(IDD_POINTS));
    for (int i = 0; i < 3; ++i) {
      CString id;
      id.Format("%d", 10 + i);
      // Inserting at index i while i rows exist appends, so the returned index equals i. The last
      // argument is the image index.
      ASSERT_EQ(dlg.points.InsertItem(i, id, 1), i);
      CString x;
      x.Format("%.3f", 1.5 * i);
      EXPECT_TRUE(dlg.points.SetItemText(i, 1, "Left Frontal"));
      EXPECT_TRUE(dlg.points.SetItemText(i, 2, x));
    }
  }
  // GoogleTest builds a new fixture for each test, so every test starts with its own dialog and
  // empty records.
  CPointsDlg dlg;
};

TEST_F(ModelessDialog, IsCreatedHiddenAndShownOnRequest) {
  EXPECT_NE(dlg.GetSafeHwnd(), nullptr);
  EXPECT_FALSE(dlg.IsWindowVisible());
  EXPECT_FALSE(dlg.isModal());
  // ShowWindow returns whether the window was visible before the call, hence false on the first
  // showing.
  EXPECT_FALSE(dlg.ShowWindow(SW_SHOW));
  dlg.SetForegroundWindow();
  EXPECT_TRUE(dlg.IsWindowVisible());
  EXPECT_TRUE(dlg.points.IsWindowVisible());
  EXPECT_EQ(afxui::iconResourceId(dlg.GetIcon(TRUE)), static_cast<UINT>(IDI_LABEL));
  // "Exit" reads the fields and hides the window; the object and its window stay for later.
  testsupport::typeInto(dlg, IDC_RANGE, "25");
  testsupport::clickButton(dlg, IDOK);
  EXPECT_EQ(dlg.exits, 1);
  EXPECT_DOUBLE_EQ(dlg.range, 25.0);
  EXPECT_FALSE(dlg.IsWindowVisible());
  EXPECT_TRUE(::IsWindow(dlg.m_hWnd));
  dlg.ShowWindow(SW_SHOW);
  EXPECT_TRUE(dlg.IsWindowVisible());
  EXPECT_EQ(testsupport::textOf(dlg, IDC_RANGE), CString("25"));
  // Destroying the dialog also detaches the bound list: its handle becomes null, and asking it for
  // a count then gives 0.
  EXPECT_TRUE(dlg.DestroyWindow());
  EXPECT_EQ(dlg.m_hWnd, nullptr);
  EXPECT_EQ(dlg.points.m_hWnd, nullptr);
  EXPECT_EQ(dlg.points.GetItemCount(), 0);
}

TEST_F(ModelessDialog, ListControlHoldsColumnsRowsAndImages) {
  EXPECT_EQ(afxui::input::columnHeadings(dlg, IDC_POINTS), (std::vector<CString>{"ID", "Region", "X"}));
  EXPECT_EQ(dlg.points.GetColumnWidth(1), 90);
  EXPECT_EQ(dlg.points.GetItemCount(), 3);
  EXPECT_EQ(dlg.points.GetItemText(2, 0), CString("12"));
  EXPECT_EQ(dlg.points.GetItemText(2, 2), CString("3.000"));
  EXPECT_EQ(dlg.points.GetItemImage(1), 1);
  // Three columns and three rows give valid indexes 0 to 2, so index 3 is refused in either
  // direction, and no cell is added to make room for it.
  EXPECT_FALSE(dlg.points.SetItemText(0, 3, "beyond the columns"));
  EXPECT_FALSE(dlg.points.SetItemText(3, 0, "beyond the rows"));
  EXPECT_EQ(dlg.points.GetExtendedStyle(), LVS_EX_TWOCLICKACTIVATE | LVS_EX_FULLROWSELECT | LVS_EX_TRACKSELECT);
  // The call returns the previous set of extended styles and replaces it as a whole.
  EXPECT_EQ(dlg.points.SetExtendedStyle(LVS_EX_ONECLICKACTIVATE | LVS_EX_TRACKSELECT),
            LVS_EX_TWOCLICKACTIVATE | LVS_EX_FULLROWSELECT | LVS_EX_TRACKSELECT);
  EXPECT_TRUE(dlg.points.GetStyle() & LVS_REPORT);
  EXPECT_EQ(dlg.smallImages.GetImageCount(), 2);
  EXPECT_EQ(dlg.largeImages.iconIdAt(0), static_cast<UINT>(IDI_POINT));
  EXPECT_EQ(dlg.smallImages.iconIdAt(1), static_cast<UINT>(IDI_LABEL));
  EXPECT_EQ(dlg.points.GetImageList(LVSIL_SMALL), &dlg.smallImages);
  // Inserting in the middle and past the end, data per row, deleting.
  EXPECT_EQ(dlg.points.InsertItem(1, "middle"), 1);
  // A position past the end is brought back to the end: four rows exist by now, so 99 becomes
  // index 4.
  EXPECT_EQ(dlg.points.InsertItem(99, "end"), 4);
  EXPECT_TRUE(dlg.points.SetItemData(4, 77));
  EXPECT_EQ(dlg.points.GetItemData(4), 77u);
  // The row "11" stood at index 1 and was pushed to 2 by "middle". Deleting index 1 below brings
  // it back.
  EXPECT_EQ(dlg.points.GetItemText(2, 0), CString("11"));
  EXPECT_TRUE(dlg.points.DeleteItem(1));
  EXPECT_FALSE(dlg.points.DeleteItem(7));
  EXPECT_EQ(dlg.points.GetItemText(1, 0), CString("11"));
  EXPECT_TRUE(dlg.points.DeleteAllItems());
  EXPECT_EQ(dlg.points.GetItemCount(), 0);
  EXPECT_TRUE(dlg.changes.empty());  // none of this changed an item's state
}

TEST_F(ModelessDialog, ClickingRowsNotifiesEveryStateChange) {
  dlg.ShowWindow(SW_SHOW);
  testsupport::clickListRow(dlg, IDC_POINTS, 1);
  ASSERT_EQ(dlg.changes.size(), 1u);
  EXPECT_EQ(dlg.changes[0].item, 1);
  // Selection and focus arrive together in a single notification, not in one for each bit.
  EXPECT_EQ(dlg.changes[0].newState, LVIS_SELECTED | LVIS_FOCUSED);
  EXPECT_EQ(dlg.changes[0].oldState, 0u);
  EXPECT_EQ(dlg.changes[0].changed, LVIF_STATE);
  // Starting from -1 makes the search include row 0; the result is the first row with the
  // requested state, or -1 if there is none.
  EXPECT_EQ(dlg.points.GetNextItem(-1, LVNI_SELECTED), 1);
  EXPECT_EQ(dlg.points.GetSelectionMark(), 1);
  EXPECT_EQ(dlg.points.GetSelectedCount(), 1u);

  dlg.changes.clear();
  testsupport::clickListRow(dlg, IDC_POINTS, 2);
  ASSERT_EQ(dlg.changes.size(), 2u);  // the old row first loses its state, then the new one gains
  EXPECT_EQ(dlg.changes[0].item, 1);
  EXPECT_EQ(dlg.changes[0].newState, 0u);
  EXPECT_EQ(dlg.changes[1].item, 2);
  EXPECT_EQ(dlg.changes[1].newState, LVIS_SELECTED | LVIS_FOCUSED);

  // GetNextSelectedItem returns the row at pos and moves pos on to the next selected one. With a
  // single selection pos is null right after the first call.
  POSITION pos = dlg.points.GetFirstSelectedItemPosition();
  EXPECT_EQ(dlg.points.GetNextSelectedItem(pos), 2);
  EXPECT_EQ(pos, nullptr);
}

TEST_F(ModelessDialog, ProgrammaticSelectionNotifiesToo) {
  // The second argument holds the new bits and the third the mask of bits that may change. The
  // dialog is still hidden here, and the notification comes all the same.
  EXPECT_TRUE(dlg.points.SetItemState(0, LVIS_SELECTED | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED));
  ASSERT_EQ(dlg.changes.size(), 1u);
  EXPECT_EQ(dlg.changes[0].item, 0);
  EXPECT_EQ(dlg.points.GetItemState(0, LVIS_SELECTED), LVIS_SELECTED);
  EXPECT_TRUE(dlg.points.EnsureVisible(0, FALSE));
  // Single selection: selecting another row clears the first.
  dlg.points.SetItemState(2, LVIS_SELECTED, LVIS_SELECTED);
  EXPECT_EQ(dlg.points.GetItemState(0, LVIS_SELECTED), 0u);
  EXPECT_EQ(dlg.points.GetNextItem(-1, LVNI_SELECTED), 2);
  // The mask of the last call named LVIS_SELECTED alone, so the selection moved to row 2 while the
  // focus stayed on row 0.
  EXPECT_EQ(dlg.points.GetNextItem(-1, LVNI_FOCUSED), 0);
  // Deleting the selected row sends nothing and leaves no stray focus on a neighbour.
  dlg.changes.clear();
  EXPECT_TRUE(dlg.points.DeleteItem(2));
  EXPECT_TRUE(dlg.changes.empty());
  EXPECT_EQ(dlg.points.GetNextItem(-1, LVNI_SELECTED), -1);
}

TEST_F(ModelessDialog, ResizingMovesTheListWithTheWindow) {
  EXPECT_TRUE(dlg.sizes.empty());  // creation sends no WM_SIZE to a dialog not yet initialised
  dlg.ShowWindow(SW_SHOW);
  testsupport::resizeClient(dlg, 600, 450);
  // Fatal on purpose, since calling back() on an empty vector is undefined.
  ASSERT_FALSE(dlg.sizes.empty());
  EXPECT_EQ(dlg.sizes.back(), CSize(600, 450));
  CRect client, list;
  dlg.GetClientRect(&client);
  EXPECT_EQ(client, CRect(0, 0, 600, 450));
  dlg.points.GetWindowRect(&list);
  dlg.ScreenToClient(&list);
  EXPECT_EQ(list.right, 590);
  EXPECT_EQ(list.bottom, 440);
  size_t before = dlg.sizes.size();
  testsupport::resizeClient(dlg, 600, 450);
  EXPECT_EQ(dlg.sizes.size(), before);  // no change, no message
  // The size given for the window arrives unchanged as the client size, so no frame or caption is
  // subtracted here.
  dlg.MoveWindow(0, 0, 500, 300);
  EXPECT_EQ(dlg.sizes.back(), CSize(500, 300));
}

TEST_F(ModelessDialog, DropDownListSelectsOnlyWhenAskedAndNotifiesTheUsersChoice) {
  CComboBox& c = dlg.region;
  EXPECT_EQ(c.GetCount(), 3);
  EXPECT_EQ(c.GetCurSel(), CB_ERR);  // filling selects nothing
  // Valid indexes are 0 to 2. The refused call reports CB_ERR and the box stays without a
  // selection.
  EXPECT_EQ(c.SetCurSel(5), CB_ERR);
  EXPECT_EQ(c.GetCurSel(), CB_ERR);
  EXPECT_EQ(c.SetCurSel(1), 1);
  // Selecting from code does not reach OnRegion; the count rises only with the user's choice
  // further down.
  EXPECT_EQ(dlg.regionChanges, 0);
  CString text;
  c.GetLBText(1, text);
  EXPECT_EQ(text, CString("Left Frontal"));
  c.GetWindowText(text);
  EXPECT_EQ(text, CString("Left Frontal"));
  // FindStringExact ignores case but needs the whole text, so "Right" finds nothing, whereas
  // FindString accepts it as a beginning.
  EXPECT_EQ(c.FindStringExact(-1, "right frontal"), 2);
  EXPECT_EQ(c.FindStringExact(-1, "Right"), CB_ERR);
  EXPECT_EQ(c.FindString(-1, "right"), 2);
  EXPECT_EQ(c.FindString(2, "b"), 0);  // the search wraps around
  EXPECT_EQ(c.SelectString(-1, "Brain"), 0);
  EXPECT_EQ(c.GetCurSel(), 0);
  EXPECT_EQ(c.SetItemData(2, 1234), CB_OKAY);
  EXPECT_EQ(c.GetItemData(2), 1234u);
  EXPECT_EQ(c.InsertString(0, "First"), 0);
  EXPECT_EQ(c.GetCurSel(), 1);  // the selected entry moved down with its text
  // Item data travels with its entry: "Right Frontal" went from index 2 to 3 when "First" was
  // inserted at the top.
  EXPECT_EQ(c.GetItemData(3), 1234u);
  // The return value is the number of entries left, not the index: four entries minus "Brain
  // Region" makes 3.
  EXPECT_EQ(c.DeleteString(1), 3);
  EXPECT_EQ(c.GetCurSel(), CB_ERR);  // the selected entry is gone
  EXPECT_EQ(c.DeleteString(9), CB_ERR);

  // The entries are now "First", "Left Frontal" and "Right Frontal", so index 2 is the last one.
  testsupport::chooseItem(dlg, IDC_REGION, 2);
  EXPECT_EQ(dlg.regionChanges, 1);
  EXPECT_EQ(dlg.regionAtChange, 2);  // the handler sees the new selection
  c.ResetContent();
  EXPECT_EQ(c.GetCount(), 0);
  EXPECT_EQ(c.GetCurSel(), CB_ERR);
  EXPECT_FALSE(afxui::input::chooseItem(dlg, IDC_REGION, 0));
}

TEST_F(ModelessDialog, TheDroppedListIsNeverNarrowerThanTheBox) {
  CComboBox& c = dlg.region;
  CRect box;
  c.GetWindowRect(&box);
  EXPECT_EQ(c.GetDroppedWidth(), box.Width());
  // The width in effect is returned, not the one asked for: 10 is below the box's own width and is
  // raised to it.
  EXPECT_EQ(c.SetDroppedWidth(10), box.Width());
  EXPECT_EQ(c.GetDroppedWidth(), box.Width());
  EXPECT_EQ(c.SetDroppedWidth(static_cast<UINT>(box.Width() + 200)), box.Width() + 200);
  EXPECT_EQ(c.GetDroppedWidth(), box.Width() + 200);
  EXPECT_EQ(c.GetHorizontalExtent(), 0u);
  c.SetHorizontalExtent(300);
  EXPECT_EQ(c.GetHorizontalExtent(), 300u);
  // With no window attached, both width calls report CB_ERR.
  CComboBox unbound;
  EXPECT_EQ(unbound.SetDroppedWidth(50), CB_ERR);
  EXPECT_EQ(unbound.GetDroppedWidth(), CB_ERR);
}

TEST_F(ModelessDialog, SortedDropDownAndListBox) {
  // No member is bound to this control, so GetDlgItem supplies a wrapper of the control's own
  // class, which is what makes the cast valid.
  auto* sorted = static_cast<CComboBox*>(dlg.GetDlgItem(IDC_SORTED));
  ASSERT_NE(sorted, nullptr);
  for (const char* s : {"delta", "Alpha", "charlie", "bravo"}) sorted->AddString(s);
  EXPECT_EQ(testsupport::itemsOf(dlg, IDC_SORTED), (std::vector<CString>{"Alpha", "bravo", "charlie", "delta"}));
  EXPECT_EQ(sorted->InsertString(0, "zulu"), 0);  // InsertString does not sort
  testsupport::typeInto(dlg, IDC_SORTED, "typed");
  EXPECT_EQ(testsupport::textOf(dlg, IDC_SORTED), CString("typed"));
  // Typed text that matches no entry leaves the box without a selection.
  EXPECT_EQ(sorted->GetCurSel(), CB_ERR);

  auto* names = static_cast<CListBox*>(dlg.GetDlgItem(IDC_NAMES));
  ASSERT_NE(names, nullptr);
  EXPECT_EQ(names->AddString("one"), 0);
  EXPECT_EQ(names->AddString("two"), 1);
  EXPECT_EQ(names->InsertString(0, "zero"), 0);
  EXPECT_EQ(names->GetCount(), 3);
  EXPECT_EQ(names->GetCurSel(), LB_ERR);
  EXPECT_EQ(names->SetCurSel(2), 2);
  CString t;
  names->GetText(names->GetCurSel(), t);
  EXPECT_EQ(t, CString("two"));
  EXPECT_EQ(names->FindStringExact(-1, "ONE"), 1);
  // Returns the count left, 2, and shifts the rest up, so index 0 in the next two calls means
  // "one".
  EXPECT_EQ(names->DeleteString(0), 2);
  EXPECT_EQ(names->SetItemData(0, 5), LB_OKAY);
  EXPECT_EQ(names->GetItemData(0), 5u);
}

TEST_F(ModelessDialog, WrappersOfGetDlgItemAreTheBoundObjects) {
  EXPECT_EQ(dlg.GetDlgItem(IDC_POINTS), &dlg.points);
  EXPECT_EQ(CWnd::FromHandle(dlg.points.m_hWnd), &dlg.points);
  // A control without a bound object gets a wrapper of its own class.
  CWnd* names = dlg.GetDlgItem(IDC_NAMES);
  ASSERT_NE(names, nullptr);
  EXPECT_TRUE(names->IsKindOf(RUNTIME_CLASS(CListBox)));
  EXPECT_EQ(dlg.GetDlgItem(IDC_NAMES), names);
  // A second object cannot take a control that is bound already.
  CListCtrl other;
  EXPECT_FALSE(other.SubclassDlgItem(IDC_POINTS, &dlg));
  CListBox box;
  // An automatic wrapper gives way to an object bound explicitly, unlike the bound list above.
  // From here on GetDlgItem returns box and not the earlier pointer.
  EXPECT_TRUE(box.SubclassDlgItem(IDC_NAMES, &dlg));
  EXPECT_EQ(dlg.GetDlgItem(IDC_NAMES), &box);
}

TEST(ImageList, CreateAddAndRemove) {
  CImageList list;
  EXPECT_EQ(list.Add(afxui::loadIcon(1)), -1);  // not created yet
  EXPECT_TRUE(list.Create(16, 16, ILC_COLOR4, 0, 1));
  // A list that already exists is not created again over its contents.
  EXPECT_FALSE(list.Create(16, 16, ILC_COLOR4, 0, 1));
  EXPECT_EQ(list.Add(afxui::loadIcon(4001)), 0);
  // A null icon is refused without using up an index, so the next icon gets 1.
  EXPECT_EQ(list.Add(nullptr), -1);
  EXPECT_EQ(list.Add(afxui::loadIcon(4002)), 1);
  EXPECT_EQ(list.GetImageCount(), 2);
  EXPECT_EQ(afxui::loadIcon(4001), afxui::loadIcon(4001));  // shared, as LoadIcon's icons are
  // Later images move down: 4002 goes from index 1 to 0. Rows that refer to images by number would
  // have to follow such a shift.
  EXPECT_TRUE(list.Remove(0));
  EXPECT_EQ(list.iconIdAt(0), 4002u);
  EXPECT_TRUE(list.DeleteImageList());
  EXPECT_EQ(list.GetImageCount(), 0);
}

}  // namespace

namespace {

// ---- Notifications reflected to the control's own class ----

enum : int { IDD_REFLECT = 9005, IDC_OWN_LIST = 211, IDC_PLAIN_LIST = 212 };

// Both lists have the same kind and style, so any difference in how their notifications travel
// comes from the class bound to each.
const afxui::DialogTemplateRegistration registerReflect({
    .id = IDD_REFLECT,
    .caption = "Reflect",
    .cx = 200,
    .cy = 120,
    .controls = {
        {IDC_OWN_LIST, afxui::Control::ListView, "", 7, 7, 90, 100, LVS_REPORT},
        {IDC_PLAIN_LIST, afxui::Control::ListView, "", 100, 7, 90, 100, LVS_REPORT},
    }});

// Handles its own double-clicks through a reflected entry in its message map, which is asked
// before the parent dialog's.
class COwnList : public CListCtrl {
 public:
  std::vector<int> doubleClicks;

 protected:
  afx_msg void OnDblclk(NMHDR* header, LRESULT* result) {
    // For NM_DBLCLK the header is the start of an NMITEMACTIVATE, whose iItem is the row that was
    // hit.
    doubleClicks.push_back(reinterpret_cast<NMITEMACTIVATE*>(header)->iItem);
    *result = 0;
  }
  DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(COwnList, CListCtrl)
  ON_NOTIFY_REFLECT(NM_DBLCLK, &COwnList::OnDblclk)
END_MESSAGE_MAP()

class CReflectDlg : public CDialog {
 public:
  CReflectDlg() : CDialog(IDD_REFLECT) {}
  COwnList own;
  CListCtrl plain;
  std::vector<std::pair<UINT_PTR, UINT>> seen;  // (control, code) the dialog got

 protected:
  void DoDataExchange(CDataExchange* pDX) override {
    CDialog::DoDataExchange(pDX);
    DDX_Control(pDX, IDC_OWN_LIST, own);
    DDX_Control(pDX, IDC_PLAIN_LIST, plain);
  }
  BOOL OnInitDialog() override {
    CDialog::OnInitDialog();
    // The elements of a braced list in a range-based for must share one type, so the COwnList
    // pointer is converted to its base class.
    for (CListCtrl* l : {static_cast<CListCtrl*>(&own), &plain}) {
      l->InsertColumn(0, "A", LVCFMT_LEFT, 60);
      for (int i = 0; i < 3; ++i) l->InsertItem(i, "row");
    }
    return TRUE;
  }
  afx_msg void OnOwn(NMHDR* header, LRESULT*) { seen.emplace_back(header->idFrom, header->code); }
  afx_msg void OnPlain(NMHDR* header, LRESULT*) { seen.emplace_back(header->idFrom, header->code); }
  DECLARE_MESSAGE_MAP()
};

// The double-click entry for IDC_OWN_LIST is there to expose a notification that slips past the
// reflected handler. IDC_PLAIN_LIST has no NM_CLICK entry, so the click that precedes its
// double-click leaves no trace in seen.
BEGIN_MESSAGE_MAP(CReflectDlg, CDialog)
  ON_NOTIFY(NM_DBLCLK, IDC_OWN_LIST, &CReflectDlg::OnOwn)
  ON_NOTIFY(NM_CLICK, IDC_OWN_LIST, &CReflectDlg::OnOwn)
  ON_NOTIFY(NM_DBLCLK, IDC_PLAIN_LIST, &CReflectDlg::OnPlain)
END_MESSAGE_MAP()

TEST(ReflectedNotifications, TheControlsOwnHandlerRunsInsteadOfTheParents) {
  CReflectDlg dlg;
  ASSERT_TRUE(dlg.Create(IDD_REFLECT));
  ASSERT_TRUE(afxui::input::doubleClickRow(dlg, IDC_OWN_LIST, 2));
  // The braces make a vector with the single element 2, the row number, not a vector of two
  // elements.
  EXPECT_EQ(dlg.own.doubleClicks, std::vector<int>{2});
  // The click before the double-click has no reflected handler and reaches the dialog.
  const std::vector<std::pair<UINT_PTR, UINT>> afterOwn = {{IDC_OWN_LIST, NM_CLICK}};
  EXPECT_EQ(dlg.seen, afterOwn);
  // A control class without a reflected handler leaves the notification to the dialog.
  ASSERT_TRUE(afxui::input::doubleClickRow(dlg, IDC_PLAIN_LIST, 1));
  const std::vector<std::pair<UINT_PTR, UINT>> afterPlain = {{IDC_OWN_LIST, NM_CLICK}, {IDC_PLAIN_LIST, NM_DBLCLK}};
  EXPECT_EQ(dlg.seen, afterPlain);
  // The double-click on the plain list did not reach the other control's handler.
  EXPECT_EQ(dlg.own.doubleClicks.size(), 1u);
}

}  // namespace

// An icon or bitmap button shows its picture in place of its text (BS_ICON, BS_BITMAP) and keeps
// its caption as its window text; a plain push button with an icon shows both.
TEST(ButtonPictures, IconAndBitmapButtonsShowThePictureInPlaceOfTheText) {
  // The template is passed in directly, so this dialog needs no registration object. Only button
  // 301 carries a picture style in it; 303 gets its bitmap through setButtonBitmap.
  CDialog dialog(afxui::DialogTemplate{.id = 9123,
                                       .caption = "Buttons",
                                       .cx = 120,
                                       .cy = 40,
                                       .controls = {{301, afxui::Control::PushButton, "Icon", 4, 4, 30, 14, BS_ICON},
                                                    {302, afxui::Control::PushButton, "Plain", 40, 4, 30, 14},
                                                    {303, afxui::Control::PushButton, "Bitmap", 76, 4, 30, 14}}});
  ASSERT_TRUE(dialog.Create(9123u, nullptr));
  // Reads the text of the Qt widget behind the control, which is what gets drawn, whereas
  // GetWindowText gives the caption. A control that is no button yields "?", which matches none of
  // the expectations below.
  auto shownText = [&](int id) {
    auto* b = qobject_cast<QAbstractButton*>(afxui::detail::implOf(dialog.GetDlgItem(id)->m_hWnd)->widget.data());
    return b ? b->text() : QStringLiteral("?");
  };
  auto* icon = static_cast<CButton*>(dialog.GetDlgItem(301));
  auto* plain = static_cast<CButton*>(dialog.GetDlgItem(302));
  icon->SetIcon(afxui::loadIcon(IDI_POINT));
  plain->SetIcon(afxui::loadIcon(IDI_POINT));
  CBitmap picture;
  ASSERT_TRUE(picture.CreateBitmap(8, 6, 1, 32, nullptr));
  ASSERT_TRUE(afxui::setButtonBitmap(*static_cast<CButton*>(dialog.GetDlgItem(303)), picture));
  EXPECT_TRUE(shownText(301).isEmpty());
  EXPECT_EQ(shownText(302), QStringLiteral("Plain"));
  EXPECT_TRUE(shownText(303).isEmpty());
  for (const auto& [id, caption] : {std::pair{301, "Icon"}, std::pair{302, "Plain"}, std::pair{303, "Bitmap"}}) {
    CString text;
    dialog.GetDlgItem(id)->GetWindowText(text);
    EXPECT_EQ(text, CString(caption)) << id;
  }
  // A new caption of a picture button stays its window text and is not shown.
  dialog.GetDlgItem(301)->SetWindowText(CString("Renamed"));
  CString renamed;
  dialog.GetDlgItem(301)->GetWindowText(renamed);
  EXPECT_EQ(renamed, CString("Renamed"));
  EXPECT_TRUE(shownText(301).isEmpty());
  // Done explicitly because picture was declared after dialog and would otherwise be destructed
  // while the buttons still exist.
  dialog.DestroyWindow();
}
