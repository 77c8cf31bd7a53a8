// The 3D display option dialogs: the render module and merge choice, the mark components and
// colours, the grey range, brightness and contrast bars with their texts, and the head
// coordinates of the item; each opened through the volume list and redrawing its windows.
#include "anatomy/analysis_data/DlgAnaData3DOptions.h"

#include "anatomy/analysis_data/tests/ToolDialogFixture.h"
#include "testsupport/TestSupport.h"

#include <gtest/gtest.h>

#include <limits>
#include <string>

using namespace testsupport;
using namespace tooldlgtest;

namespace {

// One volume in a list and one visible window that counts its paints. Members are destroyed in
// reverse order, so the window goes before the list whose dialogs may be linked to it.
struct List {
  CFaceAnaDataqv list;
  std::unique_ptr<CCountingWnd> view = shownWindow();
  List() { list.addAnaData(-1, volume("a", 8, 8, 8)); }
  CAnaDataqv& item() { return *list.getAnaData(-1); }
  // Waits for the paints queued so far, then counts from there.
  int settledPaints() {
    // The condition is never true, so the pump runs for its full time and lets queued paints
    // arrive. Without this a late paint from opening the dialog could pass for the repaint a test
    // is waiting for.
    pumpUntil([] { return false; }, 30);
    return view->paints;
  }
  // Compares with a count taken by settledPaints before the action. It pumps messages while
  // waiting, so a repaint that was merely queued by the action is found too.
  bool repaintedSince(int before) {
    return pumpUntil([&] { return view->paints > before; }, 1000);
  }
};

// A scroll message as the bar sends it; the user-input helper stands for the codes a user makes
// alone, the others (a released thumb, the end of scrolling) come straight.
void scroll(CDialog& dlg, int id, UINT code, int pos) {
  if (code == SB_THUMBPOSITION || code == SB_ENDSCROLL) {
    // The position travels in the upper 16 bits of the parameter, next to the scroll code, and the
    // bar's own handle tells the dialog which of its bars moved.
    dlg.SendMessage(WM_HSCROLL, MAKEWPARAM(code, static_cast<WORD>(pos)),
                    reinterpret_cast<LPARAM>(dlg.GetDlgItem(id)->GetSafeHwnd()));
  } else {
    scrollBar(dlg, id, code, pos);
  }
}

}  // namespace

// "Render" ------------------------------------------------------------------------------

TEST(DlgAnaData3DRenderModuleOption, TheChoicesComeFromAndGoToTheItem) {
  using R = CDlgAnaData3DRenderModuleOption;
  // Item merge code, the radio shown (a code the dialog does not offer keeps the last one).
  const struct {
    int merge;
    int shown;
  } fills[] = {{2, 1}, {1, 2}, {0, 0}, {7, 0}};
  List l;
  // The rows depend on their order: merge code 7 has no radio, so it must show the 0 left by the
  // row before it.
  for (const auto& f : fills) {
    SCOPED_TRACE(f.merge);
    l.item().mergeModality = f.merge;
    R* dlg = static_cast<R*>(l.list.show3DRenderModuleOptionDlg(l.view.get()));
    ASSERT_NE(dlg, nullptr);
    EXPECT_EQ(dlg->mergeChoice, f.shown);
    // The merge radios do not have consecutive ids: choices 0, 1 and 2 sit at offsets 0, 2 and 5
    // from IDC_MERGE_NON.
    EXPECT_EQ(checkOf(*dlg, R::IDC_MERGE_NON + (f.shown == 0 ? 0 : f.shown == 1 ? 2 : 5)), BST_CHECKED);
  }
  R* dlg = static_cast<R*>(l.list.show3DRenderModuleOptionDlg(l.view.get()));
  // Clicked radio, the item's module and merge code after it.
  const struct {
    int id;
    int module;
    int merge;
  } clicks[] = {{R::IDC_MERGE_VLMSRC, 0, 1}, {R::IDC_RAW, 3, 1}, {R::IDC_MERGE_DIPOLE, 3, 2},
                {R::IDC_SMOGGY, 2, 2},       {R::IDC_MERGE_NON, 2, 0}, {R::IDC_SAFE, 1, 0}};
  for (const auto& c : clicks) {
    SCOPED_TRACE(c.id);
    const int before = l.settledPaints();
    clickButton(*dlg, c.id);
    EXPECT_EQ(l.item().renderModule, c.module);
    EXPECT_EQ(l.item().mergeModality, c.merge);
    EXPECT_TRUE(l.repaintedSince(before));
  }
  // The last click, IDC_SAFE, left module 1, and that is the choice expected to survive the
  // refill.
  l.item().renderModule = 9;  // out of range: the choice stays
  l.list.show3DRenderModuleOptionDlg(nullptr);
  EXPECT_EQ(dlg->moduleChoice, 1);
  setChecked(*dlg, R::IDC_COLOR_ENHANCE, BST_CHECKED);
  EXPECT_EQ(dlg->colorEnhance, 1);
}

TEST(DlgAnaData3DRenderModuleOption, OneDialogServesEveryListAndForgetsOneThatIsGone) {
  CFaceAnaDataqv empty;
  EXPECT_EQ(empty.show3DRenderModuleOptionDlg(nullptr), nullptr);
  // Created on the heap so that the list can be deleted while the dialog, shared with the second
  // list, lives on.
  auto* first = new List;
  CDialog* shared = first->list.show3DRenderModuleOptionDlg(nullptr);
  List second;
  EXPECT_EQ(second.list.show3DRenderModuleOptionDlg(nullptr), shared);
  // The dialog was last opened for the second list. Opening it from the first again makes the
  // first its current list, so the delete below hits the one it points to.
  first->list.show3DRenderModuleOptionDlg(nullptr);
  delete first;
  auto* dlg = static_cast<CDlgAnaData3DRenderModuleOption*>(shared);
  EXPECT_EQ(dlg->faceAnaData, nullptr);
  clickButton(*dlg, CDlgAnaData3DRenderModuleOption::IDC_RAW);  // no list: nothing to change
  // The click must not fall through to the second list, although that list used the same dialog
  // earlier.
  EXPECT_EQ(second.item().renderModule, 0);
}

// "Mark Options" ------------------------------------------------------------------------

TEST(DlgAnaDataDrawOption, EachRadioSetsItsComponentAndTheItemIsRefilled) {
  using M = CDlgAnaDataDrawOption;
  List l;
  // Component codes are the radio's place plus 100, so 106 selects choice 6, the radio with id
  // 2820.
  l.item().mkComponents = 106;
  ASSERT_EQ(l.list.show3DDrawOptionDlg(l.view.get()), 1);
  M& dlg = *l.list.dlgDrawOption;
  EXPECT_EQ(dlg.componentChoice, 6);
  EXPECT_EQ(checkOf(dlg, 2820), BST_CHECKED);  // "Mk4 Fill Points"
  const struct {
    int id;
    const char* text;
    int value;
  } radios[] = {
      {2559, "All points", 100},      {2810, "All Mks Points", 101},      {2565, "Mks 1-3 Points", 102},
      {2561, "MK1 points", 103},      {2573, "MK2  points", 104},         {2806, "MK3 points", 105},
      {2820, "Mk4 Fill Points", 106}, {2562, "Non-MK1  points", 107},     {2575, "Non-MK2  points", 108},
      {2826, "Non-MK3 points", 109},  {2827, "Non-MK4 fill points", 110}, {2818, "Non-Mks points", 111},
  };
  for (const auto& r : radios) {
    SCOPED_TRACE(r.text);
    EXPECT_EQ(textOf(dlg, r.id), CString(r.text));
    // The render index is asked for before each click, so that the null pointer expected
    // afterwards is the effect of that click and not left over from the previous row.
    l.item().get3Dxyz2liqv(true, false);
    const int before = l.settledPaints();
    clickButton(dlg, r.id);
    EXPECT_EQ(l.item().mkComponents, r.value);
    EXPECT_EQ(dlg.componentChoice, r.value - 100);
    EXPECT_EQ(l.item().xyz2li, nullptr);  // the render index is rebuilt for the new choice
    EXPECT_TRUE(l.repaintedSince(before));
  }
}

TEST(DlgAnaDataDrawOption, ColourButtonsAskForTheirColour) {
  using M = CDlgAnaDataDrawOption;
  List l;
  l.list.show3DDrawOptionDlg(l.view.get());
  M& dlg = *l.list.dlgDrawOption;
  // Pairs each button with the colour field it should write. The member pointer lets one loop
  // check all five fields.
  const struct {
    int id;
    COLORREF CAnaDataqv::*colour;
  } buttons[] = {{M::IDC_BASIC, &CAnaDataqv::colorBasic}, {M::IDC_MARK1, &CAnaDataqv::colorMark1},
                 {M::IDC_MARK2, &CAnaDataqv::colorMark2}, {M::IDC_MARK3, &CAnaDataqv::colorMark3},
                 {M::IDC_MARK4, &CAnaDataqv::colorMark4}};
  COLORREF c = RGB(10, 20, 30);
  for (const auto& b : buttons) {
    SCOPED_TRACE(b.id);
    // A new script for each button, holding the one colour its dialog will answer with.
    ColorDialogScript colours;
    colours.choose(c);
    clickButton(dlg, b.id);
    EXPECT_EQ(l.item().*b.colour, c);
    // Each button gets a different colour, so one that wrote into a neighbour's field would be
    // noticed. The sum works per channel because none passes 255: the fifth colour is RGB(14, 28,
    // 42).
    c += RGB(1, 2, 3);
  }
}

TEST(DlgAnaDataDrawOption, LinksThreeWindowsOnceEach) {
  MessageBoxRecorder boxes;
  List l;
  // A list without a volume answers 0 and opens nothing, even when it is given a window.
  EXPECT_EQ(CFaceAnaDataqv().show3DDrawOptionDlg(l.view.get()), 0);
  l.list.show3DDrawOptionDlg(l.view.get());
  // Opening again with the same window must not link it twice, which would use up a place.
  l.list.show3DDrawOptionDlg(l.view.get());
  EXPECT_EQ(l.list.dlgDrawOption->linkCount(), 1);
  auto b = shownWindow(), c = shownWindow(), d = shownWindow();
  l.list.show3DDrawOptionDlg(b.get());
  l.list.show3DDrawOptionDlg(c.get());
  EXPECT_EQ(boxes.count(), 0u);
  // The windows b and c took the second and third places silently. The fourth window, d, is
  // refused with one message and the count stays at 3.
  l.list.show3DDrawOptionDlg(d.get());
  EXPECT_EQ(l.list.dlgDrawOption->linkCount(), 3);
  EXPECT_EQ(boxes.texts(), std::vector<CString>{"Maximum link windows is 2"});
}

// "3D Render  Settings" -----------------------------------------------------------------

TEST(DlgAnaDataViewCtl, AFreshItemFillsTheBarsAndTexts) {
  using V = CDlgAnaDataViewCtl;
  List l;
  ASSERT_EQ(l.list.showDlg3DViewCtl(l.view.get()), 1);
  V& dlg = *l.list.dlgViewCtl;
  CString caption;
  dlg.GetWindowText(caption);
  EXPECT_EQ(caption, CString("3D Render  Settings"));
  // A fresh volume's window 1 .. 4094 over the 256 display levels: contrast 255 / 4093, lightness 0.
  EXPECT_EQ(dlg.contrastBar.GetScrollPos(), 4);
  EXPECT_EQ(textOf(dlg, V::IDC_CONTRAST_TEXT), CString("Contrast0.06:4 (1 - 400)"));
  EXPECT_EQ(dlg.brightnessBar.GetScrollPos(), 0);
  EXPECT_EQ(textOf(dlg, V::IDC_BRIGHTNESS_TEXT), CString("Lightness:0 (-2047 -> 2047)"));
  EXPECT_EQ(textOf(dlg, V::IDC_MAXIMUM_TEXT), CString("Maximum:4094"));
  EXPECT_EQ(textOf(dlg, V::IDC_MINIMUM_TEXT), CString("Minimum:1"));
  int low = 0, high = 0;
  dlg.brightnessBar.GetScrollRange(&low, &high);
  EXPECT_EQ(low, -2047);
  EXPECT_EQ(high, 2047);
  dlg.contrastBar.GetScrollRange(&low, &high);
  EXPECT_EQ(low, 1);
  EXPECT_EQ(high, 400);
}

// A volume file may hold any contrast: one that is no number, huge either way or 0 still fills
// the bar and its text, and dragging the bar then sets a contrast from its position.
TEST(DlgAnaDataViewCtl, AContrastOutsideTheBarStillFillsAndTheBarReplacesIt) {
  using V = CDlgAnaDataViewCtl;
  // 1e300 as "%0.2f" prints it.
  const std::string e300 =
      "1000000000000000052504760255204420248704468581108159154915854115511802457988908195786371375080447864"
      "0437044438328838781769425232353604305756447921847867069828483872009265758037378302337947880900593689"
      "5323497079994508111903896764088007465274278014249457925878882005684283811566947219638686545940054016"
      "0.00";
  // The thumb is held to the bar's 1 to 400, while the text prints the position before that limit.
  // So a contrast of 0 reads 0 with the thumb at 1, and 1e300 reads 1073741824 with the thumb at
  // 400. A contrast that is no number counts as position 0.
  const struct {
    double contrast;
    int thumb;
    std::string text;
  } cases[] = {
      {std::numeric_limits<double>::quiet_NaN(), 1, "Contrastnan:0 (1 - 400)"},
      {1e300, 400, "Contrast" + e300 + ":1073741824 (1 - 400)"},
      {-1e300, 1, "Contrast-" + e300 + ":-1073741824 (1 - 400)"},
      {0.0, 1, "Contrast0.00:0 (1 - 400)"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.contrast);
    List l;
    // Set before the dialog is opened, because opening is what fills the bar and its text from the
    // item.
    l.item().contrast3D = c.contrast;
    ASSERT_EQ(l.list.showDlg3DViewCtl(l.view.get()), 1);
    V& dlg = *l.list.dlgViewCtl;
    EXPECT_EQ(dlg.contrastBar.GetScrollPos(), c.thumb);
    EXPECT_EQ(textOf(dlg, V::IDC_CONTRAST_TEXT).toUtf8(), c.text);
    // Dragging derives the contrast from the position alone, 160 / 80 = 2.0, so nothing of the
    // unusable old value remains. The label written by a drag starts with a small letter, unlike
    // the one written by the fill.
    scroll(dlg, V::IDC_CONTRAST, SB_THUMBTRACK, 160);
    EXPECT_DOUBLE_EQ(l.item().contrast3D, 2.0);
    EXPECT_EQ(textOf(dlg, V::IDC_CONTRAST_TEXT), CString("contrast2.00:160 (1 - 400)"));
  }
}

TEST(DlgAnaDataViewCtl, WithoutAnItemItSaysSo) {
  MessageBoxRecorder boxes;
  CFaceAnaDataqv list;
  // Without a volume the dialog is not even created: the call returns 0, the pointer stays null
  // and one message is shown.
  EXPECT_EQ(list.showDlg3DViewCtl(nullptr), 0);
  EXPECT_EQ(list.dlgViewCtl, nullptr);
  EXPECT_EQ(boxes.texts(), std::vector<CString>{"No 3D point data"});
}

TEST(DlgAnaDataViewCtl, BrightnessAndContrastBarsFollowTheScrollRules) {
  using V = CDlgAnaDataViewCtl;
  // One scroll message with the item's values before and after it. Both values are checked in each
  // row, so a bar that also changed the other bar's value would fail. An empty text means that the
  // label must stay as the fill wrote it.
  struct Case {
    const char* what;
    int bar;
    INT64 brightness;  // start
    double contrast;   // start
    UINT code;
    int pos;
    INT64 brightnessAfter;
    double contrastAfter;
    const char* text;  // of the bar's label afterwards, empty: unchanged
  };
  // Positions beyond a bar are held to its ends: 3000 becomes 2047, and -5 becomes 1, which is a
  // contrast of 1 / 80 = 0.0125, printed as 0.01. A contrast of 1.0 already stands at position 80,
  // so a thumb released there changes nothing.
  const Case cases[] = {
      {"line right off the low end", V::IDC_BRIGHTNESS, -2047, 1.0, SB_LINERIGHT, 0, -2046, 1.0, "Brightness:-2046"},
      {"line left at the low end", V::IDC_BRIGHTNESS, -2047, 1.0, SB_LINELEFT, 0, -2047, 1.0, ""},
      {"thumb beyond the range", V::IDC_BRIGHTNESS, 0, 1.0, SB_THUMBTRACK, 3000, 2047, 1.0, "Brightness:2047"},
      {"to the high end", V::IDC_BRIGHTNESS, 0, 1.0, SB_RIGHT, 0, 2047, 1.0, "Brightness:2047"},
      {"end of scrolling", V::IDC_BRIGHTNESS, 12, 1.0, SB_ENDSCROLL, 0, 12, 1.0, ""},
      {"contrast dragged to 160", V::IDC_CONTRAST, 255, 1.0, SB_THUMBTRACK, 160, 255, 2.0,
       "contrast2.00:160 (1 - 400)"},
      {"contrast 80 to 80", V::IDC_CONTRAST, 255, 1.0, SB_THUMBPOSITION, 80, 255, 1.0, ""},
      {"contrast below 1", V::IDC_CONTRAST, 255, 1.0, SB_THUMBTRACK, -5, 255, 1 / 80.0, "contrast0.01:1 (1 - 400)"},
      {"contrast to the top", V::IDC_CONTRAST, 255, 1.0, SB_RIGHT, 0, 255, 5.0, "contrast5.00:400 (1 - 400)"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // A new list for each row, so that neither the item's values nor the dialog's bars carry over
    // from the row before.
    List l;
    l.item().brightness3D = c.brightness;
    l.item().contrast3D = c.contrast;
    l.list.showDlg3DViewCtl(l.view.get());
    V& dlg = *l.list.dlgViewCtl;
    const int label = c.bar == V::IDC_BRIGHTNESS ? V::IDC_BRIGHTNESS_TEXT : V::IDC_CONTRAST_TEXT;
    // Read after opening, since the fill writes its own wording: "Lightness:" with the range,
    // where a scroll writes "Brightness:" and the bare value.
    const CString before = textOf(dlg, label);
    const int paints = l.settledPaints();
    scroll(dlg, c.bar, c.code, c.pos);
    EXPECT_EQ(l.item().brightness3D, c.brightnessAfter);
    EXPECT_DOUBLE_EQ(l.item().contrast3D, c.contrastAfter);
    const bool changed = *c.text != 0;
    EXPECT_EQ(textOf(dlg, label), changed ? CString(c.text) : before);
    // A repaint is demanded just for rows that change a value; the others make no statement about
    // painting.
    if (changed) EXPECT_TRUE(l.repaintedSince(paints));
  }
}

TEST(DlgAnaDataViewCtl, TheGreyRangeBarsMoveWithinTheItemsGreyValues) {
  using V = CDlgAnaDataViewCtl;
  // The bar under test, the message sent to it and both ends of the visible window afterwards. The
  // end that is not scrolled has to keep its value.
  struct Case {
    const char* what;
    bool upper;
    UINT code;
    int pos;
    INT64 minAfter, maxAfter;
    const char* text;
  };
  // A line moves by 1 and a page by 10, so 900 becomes 901 or 890. A drag past the top stops at
  // 999, one below grayMax. A released thumb or the end of scrolling alone leaves the maximum, and
  // going to the end leaves the minimum. The maximum's label gains a space after the colon once it
  // is rewritten, so the text also tells a change from the first fill.
  const Case cases[] = {
      {"maximum line right", true, SB_LINERIGHT, 0, 100, 901, "Maximum: 901"},
      {"maximum page left", true, SB_PAGELEFT, 0, 100, 890, "Maximum: 890"},
      {"maximum dragged past the top", true, SB_THUMBTRACK, 5000, 100, 999, "Maximum: 999"},
      {"maximum thumb released alone", true, SB_THUMBPOSITION, 500, 100, 900, "Maximum:900"},
      {"maximum end of scrolling", true, SB_ENDSCROLL, 0, 100, 900, "Maximum:900"},
      {"minimum line left", false, SB_LINELEFT, 0, 99, 900, "Minimum:99"},
      {"minimum page right", false, SB_PAGERIGHT, 0, 110, 900, "Minimum:110"},
      {"minimum to the end", false, SB_RIGHT, 0, 100, 900, "Minimum:100"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    List l;
    // Opening takes the bars' ranges from these grey values and the thumbs from the visible
    // window, so all four are set first.
    l.item().grayMin = 0;
    l.item().grayMax = 1000;
    l.item().visibleMin3D = 100;
    l.item().visibleMax3D = 900;
    l.list.showDlg3DViewCtl(l.view.get());
    V& dlg = *l.list.dlgViewCtl;
    scroll(dlg, c.upper ? V::IDC_MAXIMUM : V::IDC_MINIMUM, c.code, c.pos);
    EXPECT_EQ(l.item().visibleMin3D, c.minAfter);
    EXPECT_EQ(l.item().visibleMax3D, c.maxAfter);
    EXPECT_EQ(textOf(dlg, c.upper ? V::IDC_MAXIMUM_TEXT : V::IDC_MINIMUM_TEXT), CString(c.text));
    int low = 0, high = 0;
    (c.upper ? dlg.maximumBar : dlg.minimumBar).GetScrollRange(&low, &high);
    // Both bars run over the item's whole grey range, 0 to 1000, whatever the visible window is.
    EXPECT_EQ(low, 0);
    EXPECT_EQ(high, 1000);
  }
  // One step as its message alone: the minimum's bar moves to the new value, the maximum's
  // stays where the value was (the end of scrolling that follows a user's step places it).
  for (const bool upper : {true, false}) {
    List l;
    l.item().grayMin = 0;
    l.item().grayMax = 1000;
    l.item().visibleMin3D = 100;
    l.item().visibleMax3D = 900;
    l.list.showDlg3DViewCtl(l.view.get());
    V& dlg = *l.list.dlgViewCtl;
    CScrollBar& bar = upper ? dlg.maximumBar : dlg.minimumBar;
    // Sent straight to the dialog and not through scroll(), which would hand a line step to the
    // user-input helper and let further messages follow it.
    dlg.SendMessage(WM_HSCROLL, MAKEWPARAM(upper ? SB_LINERIGHT : SB_LINELEFT, 0),
                    reinterpret_cast<LPARAM>(bar.GetSafeHwnd()));
    // The item's value changes at once for either bar; the difference lies in where the thumb
    // stands afterwards.
    EXPECT_EQ(upper ? l.item().visibleMax3D : l.item().visibleMin3D, upper ? 901 : 99);
    EXPECT_EQ(bar.GetScrollPos(), upper ? 900 : 99) << upper;
  }
}

TEST(DlgAnaDataViewCtl, FullRangeRefillsTheDialog) {
  using V = CDlgAnaDataViewCtl;
  List l;
  l.item().grayMin = 0;
  l.item().grayMax = 1000;
  // A narrow window of 500 - 400 = 100 greys, which the full range has to replace.
  l.item().visibleMin3D = 400;
  l.item().visibleMax3D = 500;
  l.list.showDlg3DViewCtl(l.view.get());
  V& dlg = *l.list.dlgViewCtl;
  clickButton(dlg, V::IDC_FULL_RANGE);
  // Checks merely that the width is no longer 100. The exact ends are the volume's business; what
  // matters here is that the labels below match whatever the item now holds.
  EXPECT_NE(l.item().visibleMax3D - l.item().visibleMin3D, 100);
  CString expected;
  expected.Format("Maximum:%I64d", l.item().visibleMax3D);
  EXPECT_EQ(textOf(dlg, V::IDC_MAXIMUM_TEXT), expected);
  expected.Format("Minimum:%I64d", l.item().visibleMin3D);
  EXPECT_EQ(textOf(dlg, V::IDC_MINIMUM_TEXT), expected);
}

// "Volume coordinate settings" ----------------------------------------------------------

TEST(DlgAnaDataCoordinates, ApplyPlacesTheFirstVoxelInHeadCoordinates) {
  using K = CDlgAnaDataCoordinates;
  List l;
  // Gives the volume a position with fractions and a negative part, so that the edit boxes show it
  // was read from the item.
  l.item().setXYZidoMm(1.5, 2.5, -3.5);
  EXPECT_EQ(CFaceAnaDataqv().show3DPtCoordinateDlg(nullptr), 0);
  ASSERT_EQ(l.list.show3DPtCoordinateDlg(l.view.get()), 1);
  K& dlg = *l.list.dlgCoordinates;
  EXPECT_EQ(textOf(dlg, K::IDC_LOCATION_X), CString("1.5"));
  EXPECT_EQ(textOf(dlg, K::IDC_LOCATION_Z), CString("-3.5"));
  // Typing changes the edit boxes; the volume is moved by the Apply button further down.
  typeInto(dlg, K::IDC_LOCATION_X, "10");
  typeInto(dlg, K::IDC_LOCATION_Y, "-20");
  typeInto(dlg, K::IDC_LOCATION_Z, "35");
  const int before = l.settledPaints();
  clickButton(dlg, K::IDC_APPLY);
  double x = 0, y = 0, z = 0;
  // Asks where voxel (0, 0, 0) lies in head coordinates. After Apply that must be exactly the
  // three numbers typed, whatever the position was before.
  l.item().mriVxl2FidCntMm(0, 0, 0, &x, &y, &z, false);
  EXPECT_EQ(x, 10.0);
  EXPECT_EQ(y, -20.0);
  EXPECT_EQ(z, 35.0);
  EXPECT_TRUE(l.repaintedSince(before));
  // OK hides the dialog without destroying it, so the reference is still valid for the check that
  // follows.
  clickButton(dlg, IDOK);
  EXPECT_FALSE(dlg.IsWindowVisible());
}

// The dialog keeps the item it was filled from; once the list has deleted it, Apply does nothing.
TEST(DlgAnaDataCoordinates, AVolumeDeletedFromTheListIsNotTouched) {
  using K = CDlgAnaDataCoordinates;
  List l;
  // The second volume gets index 1 and is the one the dialog is filled from, as the assertion on
  // anaData makes sure before it is deleted.
  l.list.addAnaData(-1, volume("b", 4, 4, 4));
  l.list.show3DPtCoordinateDlg(nullptr);
  K& dlg = *l.list.dlgCoordinates;
  ASSERT_EQ(dlg.anaData, l.list.getAnaData(1));
  l.list.deleteCurrent3DPtBqv(1);
  typeInto(dlg, K::IDC_LOCATION_X, "10");
  clickButton(dlg, K::IDC_APPLY);  // under the sanitizers a write to the deleted item fails here
  // Apply must not switch to the remaining volume either: its offset is still 0.0 and not derived
  // from the typed 10.
  EXPECT_EQ(l.list.getAnaData(0)->lftPstBtmMm.centreX, 0.0);
}
