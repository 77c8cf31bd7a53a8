// Owner-drawn list boxes: each visible entry reaches the bound object's DrawItem (through the
// parent's reflection) with its id, state, item data and rectangle; a selection change draws the
// two entries again as ODA_SELECT; MeasureItem's height places the entries; a parent with its
// own ON_WM_DRAWITEM takes the entries itself; the parent's ON_WM_CTLCOLOR gives the entries'
// background and DC colours.
#include "afxui/Controls.h"

#include "afxui/CtlColor.h"
#include "afxui/DC.h"
#include "afxui/DataExchange.h"
#include "afxui/Dialog.h"
#include "afxui/SystemColors.h"
#include "testsupport/TestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

namespace {

enum : int { IDD_OWNER_LISTS = 9071, IDC_FIXED = 301, IDC_VARIABLE = 302, IDC_PLAIN = 303 };

const afxui::DialogTemplateRegistration registerOwnerLists({
    .id = IDD_OWNER_LISTS,
    .caption = "Owner lists",
    .cx = 330,
    .cy = 120,
    .controls = {
        {IDC_FIXED, afxui::Control::ListBox, "", 7, 7, 100, 60, LBS_NOTIFY | LBS_OWNERDRAWFIXED | LBS_HASSTRINGS | WS_VSCROLL},
        {IDC_VARIABLE, afxui::Control::ListBox, "", 115, 7, 100, 100,
         LBS_NOTIFY | LBS_OWNERDRAWVARIABLE | LBS_HASSTRINGS | WS_VSCROLL},
        {IDC_PLAIN, afxui::Control::ListBox, "", 223, 7, 100, 60, LBS_NOTIFY | LBS_OWNERDRAWFIXED | LBS_HASSTRINGS},
        {IDOK, afxui::Control::DefPushButton, "OK", 273, 100, 50, 14},
    }});

constexpr int kFixedHeight = 18;

// Fills each entry with the colour of its item data and notes every call.
class CColourList : public CListBox {
 public:
  std::vector<DRAWITEMSTRUCT> draws;
  std::vector<MEASUREITEMSTRUCT> measures;
  bool variable = false;

  // As many Windows owners draw: the whole entry only when asked to, a selection change by
  // inverting the entry and a focus change by toggling the focus rectangle, over the entry as
  // the window holds it.
  bool togglesOverTheEntry = false;
  // Draws nothing: the entry shows the background the box gave it.
  bool leavesTheBackground = false;
  std::vector<COLORREF> bkColours;

  void DrawItem(LPDRAWITEMSTRUCT d) override {
    draws.push_back(*d);
    CDC* dc = CDC::FromHandle(d->hDC);
    ASSERT_NE(dc, nullptr);
    bkColours.push_back(dc->GetBkColor());
    if (leavesTheBackground) return;
    if (!togglesOverTheEntry) {
      dc->FillSolidRect(&d->rcItem, static_cast<COLORREF>(d->itemData));
      return;
    }
    if (d->itemAction & ODA_DRAWENTIRE) {
      dc->FillSolidRect(&d->rcItem, static_cast<COLORREF>(d->itemData));
      if (d->itemState & ODS_SELECTED) dc->InvertRect(&d->rcItem);
      if (d->itemState & ODS_FOCUS) dc->DrawFocusRect(&d->rcItem);
    }
    if (d->itemAction & ODA_SELECT) dc->InvertRect(&d->rcItem);
    if (d->itemAction & ODA_FOCUS) dc->DrawFocusRect(&d->rcItem);
  }
  void MeasureItem(LPMEASUREITEMSTRUCT m) override {
    measures.push_back(*m);
    m->itemHeight = variable ? 10 + 4 * m->itemID : kFixedHeight;
  }
  void forget() {
    draws.clear();
    measures.clear();
  }
  const DRAWITEMSTRUCT* drawOf(UINT item) const {
    auto it = std::find_if(draws.begin(), draws.end(), [item](const DRAWITEMSTRUCT& d) { return d.itemID == item; });
    return it == draws.end() ? nullptr : &*it;
  }
};

class COwnerListsDlg : public CDialog {
 public:
  COwnerListsDlg() : CDialog(IDD_OWNER_LISTS) {}
  CColourList fixed, variable;
  CListBox plain;
  bool drawsItself = false;
  std::vector<UINT> parentDraws;
  // The fixed box's entries on the active caption colour, with the DC's background colour set.
  bool colours = false;
  std::vector<UINT> colourKinds;

 protected:
  void DoDataExchange(CDataExchange* pDX) override {
    CDialog::DoDataExchange(pDX);
    DDX_Control(pDX, IDC_FIXED, fixed);
    DDX_Control(pDX, IDC_VARIABLE, variable);
    DDX_Control(pDX, IDC_PLAIN, plain);
  }
  afx_msg void OnDrawItem(int id, LPDRAWITEMSTRUCT d) {
    if (drawsItself && id == IDC_FIXED) {
      parentDraws.push_back(d->itemID);
      CDC::FromHandle(d->hDC)->FillSolidRect(&d->rcItem, RGB(0, 0, 0));
      return;
    }
    CDialog::OnDrawItem(id, d);
  }
  afx_msg HBRUSH OnCtlColor(CDC* dc, CWnd* control, UINT kind) {
    if (!colours) return nullptr;
    colourKinds.push_back(kind);
    dc->SetBkColor(RGB(1, 2, 3));
    return control && control->m_hWnd == fixed.m_hWnd ? GetSysColorBrush(COLOR_ACTIVECAPTION) : nullptr;
  }
  DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(COwnerListsDlg, CDialog)
  ON_WM_DRAWITEM()
  ON_WM_CTLCOLOR()
END_MESSAGE_MAP()

constexpr COLORREF kColours[] = {RGB(200, 30, 30), RGB(30, 160, 40), RGB(20, 40, 220), RGB(230, 200, 10)};

void fill(CListBox& list, int count) {
  for (int i = 0; i < count; ++i) {
    CString text;
    text.Format("entry %d", i);
    const int row = list.AddString(text);
    list.SetItemData(row, kColours[i % 4]);
  }
}

// The colour of the picture at the middle of an entry's rectangle (the list's frame shifts the
// client area by a pixel or two, well inside the entry).
COLORREF colourAt(CBitmap& shot, const RECT& item) {
  return shot.pixel((item.left + item.right) / 2 + 2, (item.top + item.bottom) / 2 + 2);
}

class OwnerDrawList : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(dlg.Create(IDD_OWNER_LISTS));
    dlg.variable.variable = true;
    dlg.ShowWindow(SW_SHOW);
  }
  void render(CWnd& window, CBitmap& shot) { ASSERT_TRUE(afxui::renderWindow(&window, shot)); }
  COwnerListsDlg dlg;
};

TEST_F(OwnerDrawList, EachVisibleEntryIsDrawnByTheBoundObjectWithItsIdStateDataAndPlace) {
  fill(dlg.fixed, 20);
  dlg.fixed.SetCurSel(1);
  CBitmap shot;
  render(dlg.fixed, shot);

  CRect client;
  dlg.fixed.GetClientRect(&client);
  const int visible = (client.Height() + kFixedHeight - 1) / kFixedHeight;
  ASSERT_GT(visible, 2);
  ASSERT_LT(visible, 20) << "the fixture needs entries below the visible ones";
  std::vector<UINT> ids;
  for (const DRAWITEMSTRUCT& d : dlg.fixed.draws) ids.push_back(d.itemID);
  std::sort(ids.begin(), ids.end());
  ids.erase(std::unique(ids.begin(), ids.end()), ids.end());
  ASSERT_EQ(ids.size(), static_cast<size_t>(visible));
  for (UINT i = 0; i < ids.size(); ++i) EXPECT_EQ(ids[i], i);

  for (const DRAWITEMSTRUCT& d : dlg.fixed.draws) {
    SCOPED_TRACE(d.itemID);
    EXPECT_EQ(d.CtlType, ODT_LISTBOX);
    EXPECT_EQ(d.CtlID, static_cast<UINT>(IDC_FIXED));
    EXPECT_EQ(d.hwndItem, dlg.fixed.m_hWnd);
    EXPECT_EQ(d.itemAction, static_cast<UINT>(ODA_DRAWENTIRE));
    EXPECT_EQ((d.itemState & ODS_SELECTED) != 0, d.itemID == 1);
    EXPECT_EQ(d.itemData, static_cast<ULONG_PTR>(kColours[d.itemID % 4]));
    // MeasureItem's height places the entries one below the other.
    EXPECT_EQ(d.rcItem.top, static_cast<LONG>(d.itemID) * kFixedHeight);
    EXPECT_EQ(d.rcItem.bottom - d.rcItem.top, kFixedHeight);
    EXPECT_EQ(d.rcItem.left, 0);
    EXPECT_EQ(d.rcItem.right, dlg.fixed.draws.front().rcItem.right);
    if (d.rcItem.bottom <= client.bottom) {
      EXPECT_EQ(colourAt(shot, d.rcItem), kColours[d.itemID % 4]);
    }
  }
  // A fixed box measures once, with the entry height the font gives as the default.
  ASSERT_EQ(dlg.fixed.measures.size(), 1u);
  EXPECT_EQ(dlg.fixed.measures[0].CtlType, ODT_LISTBOX);
  EXPECT_EQ(dlg.fixed.measures[0].CtlID, static_cast<UINT>(IDC_FIXED));
  EXPECT_GT(dlg.fixed.measures[0].itemHeight, 0u);
}

TEST_F(OwnerDrawList, ASelectionChangeDrawsTheOldAndNewEntriesAsSelectionChanges) {
  fill(dlg.fixed, 6);
  dlg.fixed.SetCurSel(1);
  CBitmap first, second;
  render(dlg.fixed, first);
  dlg.fixed.forget();
  dlg.fixed.SetCurSel(2);
  render(dlg.fixed, second);

  const DRAWITEMSTRUCT* was = dlg.fixed.drawOf(1);
  const DRAWITEMSTRUCT* now = dlg.fixed.drawOf(2);
  const DRAWITEMSTRUCT* other = dlg.fixed.drawOf(0);
  ASSERT_TRUE(was && now && other);
  EXPECT_EQ(now->itemAction, static_cast<UINT>(ODA_SELECT));
  EXPECT_NE(now->itemState & ODS_SELECTED, 0u);
  EXPECT_EQ(was->itemAction, static_cast<UINT>(ODA_SELECT));
  EXPECT_EQ(was->itemState & ODS_SELECTED, 0u);
  EXPECT_EQ(other->itemAction, static_cast<UINT>(ODA_DRAWENTIRE));
  EXPECT_EQ(other->itemState & ODS_SELECTED, 0u);
  EXPECT_TRUE(dlg.fixed.measures.empty()) << "a fixed box is not measured again";
}

// A selection change is drawn over the entry as it was drawn before, as the window holds it on
// Windows: an owner that inverts the entry keeps its picture (not the inverse of a blank entry).
TEST_F(OwnerDrawList, ASelectionChangeIsDrawnOverTheEntryAsItWas) {
  dlg.fixed.togglesOverTheEntry = true;
  fill(dlg.fixed, 6);
  dlg.fixed.SetCurSel(1);
  CBitmap first, second;
  render(dlg.fixed, first);
  const auto inverse = [](COLORREF c) { return RGB(255 - GetRValue(c), 255 - GetGValue(c), 255 - GetBValue(c)); };
  const DRAWITEMSTRUCT* selected = dlg.fixed.drawOf(1);
  ASSERT_TRUE(selected);
  EXPECT_EQ(colourAt(first, selected->rcItem), inverse(kColours[1]));
  dlg.fixed.forget();
  dlg.fixed.SetCurSel(2);
  render(dlg.fixed, second);
  const DRAWITEMSTRUCT* was = dlg.fixed.drawOf(1);
  const DRAWITEMSTRUCT* now = dlg.fixed.drawOf(2);
  ASSERT_TRUE(was && now);
  ASSERT_EQ(was->itemAction, static_cast<UINT>(ODA_SELECT));
  ASSERT_EQ(now->itemAction, static_cast<UINT>(ODA_SELECT));
  EXPECT_EQ(colourAt(second, was->rcItem), kColours[1]);
  EXPECT_EQ(colourAt(second, now->rcItem), inverse(kColours[2]));
  EXPECT_EQ(colourAt(second, dlg.fixed.drawOf(0)->rcItem), kColours[0]);
  // Entries changed since they were drawn are drawn whole again.
  dlg.fixed.forget();
  dlg.fixed.DeleteString(0);
  dlg.fixed.SetCurSel(0);
  CBitmap third;
  render(dlg.fixed, third);
  for (const DRAWITEMSTRUCT& d : dlg.fixed.draws) EXPECT_EQ(d.itemAction, static_cast<UINT>(ODA_DRAWENTIRE)) << d.itemID;
  EXPECT_EQ(colourAt(third, dlg.fixed.drawOf(0)->rcItem), inverse(kColours[1]));
}

TEST_F(OwnerDrawList, AVariableBoxMeasuresEachEntryAndPlacesItAtItsHeight) {
  fill(dlg.variable, 5);
  CBitmap shot;
  render(dlg.variable, shot);
  std::vector<UINT> measured;
  for (const MEASUREITEMSTRUCT& m : dlg.variable.measures) measured.push_back(m.itemID);
  std::sort(measured.begin(), measured.end());
  measured.erase(std::unique(measured.begin(), measured.end()), measured.end());
  EXPECT_EQ(measured, (std::vector<UINT>{0, 1, 2, 3, 4}));
  LONG top = 0;
  for (UINT i = 0; i < 5; ++i) {
    SCOPED_TRACE(i);
    const DRAWITEMSTRUCT* d = dlg.variable.drawOf(i);
    ASSERT_NE(d, nullptr);
    EXPECT_EQ(d->rcItem.top, top);
    EXPECT_EQ(d->rcItem.bottom - d->rcItem.top, static_cast<LONG>(10 + 4 * i));
    top = d->rcItem.bottom;
  }
}

TEST_F(OwnerDrawList, AParentWithItsOwnHandlerDrawsTheEntriesInsteadOfTheBox) {
  fill(dlg.fixed, 3);
  dlg.drawsItself = true;
  CBitmap shot;
  render(dlg.fixed, shot);
  EXPECT_TRUE(dlg.fixed.draws.empty());
  std::sort(dlg.parentDraws.begin(), dlg.parentDraws.end());
  EXPECT_EQ(dlg.parentDraws, (std::vector<UINT>{0, 1, 2}));
}

TEST_F(OwnerDrawList, TheParentsCtlColorGivesTheEntriesTheirBackgroundAndTheirDCColours) {
  fill(dlg.fixed, 2);
  fill(dlg.variable, 2);
  dlg.fixed.leavesTheBackground = dlg.variable.leavesTheBackground = true;
  dlg.colours = true;
  CBitmap fixedShot, variableShot;
  render(dlg.fixed, fixedShot);
  render(dlg.variable, variableShot);
  ASSERT_FALSE(dlg.fixed.draws.empty());
  ASSERT_FALSE(dlg.variable.draws.empty());
  ASSERT_FALSE(dlg.colourKinds.empty());
  for (UINT kind : dlg.colourKinds) EXPECT_EQ(kind, CTLCOLOR_LISTBOX);
  for (COLORREF c : dlg.fixed.bkColours) EXPECT_EQ(c, RGB(1, 2, 3));
  EXPECT_EQ(colourAt(fixedShot, dlg.fixed.draws.front().rcItem), GetSysColor(COLOR_ACTIVECAPTION));
  // A null brush keeps the standard background.
  EXPECT_EQ(colourAt(variableShot, dlg.variable.draws.front().rcItem), GetSysColor(COLOR_WINDOW));
}

TEST_F(OwnerDrawList, WithoutAnOverrideTheEntryShowsItsTextAndTheSelectionInTheSystemColours) {
  fill(dlg.plain, 3);
  dlg.plain.SetCurSel(0);
  CBitmap shot;
  render(dlg.plain, shot);
  // The selected entry lies on the highlight colour; the entries' text shows as dark pixels.
  bool highlight = false, text = false;
  const CSize size = shot.GetBitmapDimension();
  for (int y = 0; y < size.cy; ++y) {
    for (int x = 0; x < size.cx; ++x) {
      const COLORREF c = shot.pixel(x, y);
      highlight |= c == GetSysColor(COLOR_HIGHLIGHT);
      text |= GetRValue(c) + GetGValue(c) + GetBValue(c) < 150;
    }
  }
  EXPECT_TRUE(highlight);
  EXPECT_TRUE(text);
}

TEST(DCFocusRect, DrawnTwiceItLeavesThePictureAsItWas) {
  CDC dc;
  ASSERT_TRUE(dc.CreateCompatibleDC(nullptr));
  CBitmap bitmap;
  ASSERT_TRUE(bitmap.CreateBitmap(12, 8, 1, 32, nullptr));
  dc.SelectObject(&bitmap);
  dc.FillSolidRect(0, 0, 12, 8, RGB(10, 20, 30));
  const RECT r{1, 1, 11, 7};
  dc.DrawFocusRect(&r);
  EXPECT_EQ(dc.GetPixel(1, 1), RGB(245, 235, 225));  // the corner starts the dots
  EXPECT_EQ(dc.GetPixel(2, 1), RGB(10, 20, 30));     // the gap between two dots
  EXPECT_EQ(dc.GetPixel(5, 4), RGB(10, 20, 30));     // inside stays
  dc.DrawFocusRect(&r);
  for (int y = 0; y < 8; ++y)
    for (int x = 0; x < 12; ++x) EXPECT_EQ(dc.GetPixel(x, y), RGB(10, 20, 30)) << x << "," << y;
  EXPECT_EQ(CDC::FromHandle(dc.m_hDC), &dc);
  const HDC gone = dc.m_hDC;
  dc.DeleteDC();
  EXPECT_EQ(CDC::FromHandle(gone), nullptr);
}

}  // namespace
