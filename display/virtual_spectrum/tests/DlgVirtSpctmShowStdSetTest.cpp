// The virtual spectrum display settings window: registered windows, the first reload from the
// data, the select and fit buttons, the scroll bars, colour counts, polarity, the kind relayed
// to the one-channel window, and the messages for missing or empty data.
#include "display/virtual_spectrum/DlgVirtSpctmShowStdSet.h"

#include "display/virtual_spectrum/DlgVirtSpctm1C.h"
#include "display/virtual_spectrum/VirtSpctmDraw.h"
#include "display/virtual_spectrum/VirtSpctmShow2DFace.h"
#include "display/virtual_spectrum/tests/SpctmWindowFixture.h"
#include "testsupport/TestSupport.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

using spctmwin::SpectrumList;
using D = CDlgVirtSpctmShowStdSet;

namespace {

// Reads a bar's position back through the dialog. A missing control is recorded as a failure with
// its id, and -1 is returned, which matches no position the tests expect, so the caller carries on
// without touching a null pointer.
int scrollPosOf(CWnd& dialog, int id) {
  auto* bar = dynamic_cast<CScrollBar*>(dialog.GetDlgItem(id));
  EXPECT_NE(bar, nullptr) << id;
  return bar ? bar->GetScrollPos() : -1;
}

// Two spectra of 4 x 3 real values whose range over the set is lo .. hi.
void fillRanged(SpectrumList& list, double lo, double hi) {
  // The minimum sits in "A" at (0, 0) and the maximum in "B" at (3, 2); every other cell holds the
  // midpoint. For -3 .. 5, "A" covers -3 .. 1 and "B" covers 1 .. 5, so a range taken from one
  // spectrum alone fails the checks.
  list.add("A", 4, 3, [=](INT64 t, INT64 b) { return t == 0 && b == 0 ? lo : (lo + hi) / 2; });
  list.add("B", 4, 3, [=](INT64 t, INT64 b) { return t == 3 && b == 2 ? hi : (lo + hi) / 2; });
  list.set->setCurrent(0);
}

// Holds one settings window and the drawer it writes to. The drawer is declared before the window,
// so it is destroyed after it and the window's pointer to it stays valid. Some tests build their
// own windows instead and leave this one uncreated.
class Settings : public ::testing::Test {
 protected:
  // Both pointers must be set before Create, because the first reload runs during creation and
  // reads the data and fills the drawer. A failed ASSERT here ends this helper, not the calling
  // test.
  void open(SpectrumList& data) {
    dlg.dataSetList = &data.list;
    dlg.drawer = &drawer;
    ASSERT_TRUE(dlg.Create(D::IDD));
  }
  void TearDown() override {
    // The handle is null in tests that never created this window, so there is nothing to destroy
    // then.
    if (dlg.GetSafeHwnd()) dlg.DestroyWindow();
  }
  testsupport::MessageBoxRecorder boxes;
  CVirtSpctmDrawqv drawer;
  D dlg;
};

// Registration returns 1 when the pointer is stored and 0 for null, a duplicate or a full table.
// The CWnd objects have no window behind them: the pointer is enough to register.
TEST_F(Settings, RegistersUpToTwelveWindowsOnce) {
  SpectrumList data;
  open(data);
  boxes.clear();  // the empty set's range error
  std::vector<std::unique_ptr<CWnd>> windows;
  EXPECT_EQ(dlg.registerWindow(nullptr), 0);
  for (int i = 0; i < 13; ++i) windows.push_back(std::make_unique<CWnd>());
  EXPECT_EQ(dlg.registerWindow(windows[0].get()), 1);
  EXPECT_EQ(dlg.registerWindow(windows[0].get()), 0);
  // Null and a repeated window are refused silently; the message belongs to the full table alone.
  EXPECT_EQ(boxes.count(), 0u);
  // Window 0 is already in, so these eleven fill slots 1 to 11 and the thirteenth object finds no
  // room.
  for (int i = 1; i < 12; ++i) EXPECT_EQ(dlg.registerWindow(windows[i].get()), 1) << i;
  EXPECT_EQ(dlg.registerWindow(windows[12].get()), 0);
  EXPECT_EQ(boxes.last(), CString("Spectral settings control maximum 12 windows!"));
  EXPECT_EQ(dlg.windows[11], windows[11].get());
}

TEST_F(Settings, OpensWithItsIconKindsAndBarsInTheMiddle) {
  SpectrumList data;
  // Set before creation, so that the kind list has to open on entry 1 rather than on its first
  // entry.
  dlg.dataKind = 1;
  open(data);
  EXPECT_EQ(afxui::iconResourceId(dlg.GetIcon(TRUE)), 2142u);
  auto* kinds = dynamic_cast<CComboBox*>(dlg.GetDlgItem(D::IDC_KIND));
  ASSERT_NE(kinds, nullptr);
  ASSERT_EQ(kinds->GetCount(), 3);
  const char* names[] = {"Real Data", "Imag Data", "Junction"};
  for (int i = 0; i < 3; ++i) {
    CString text;
    kinds->GetLBText(i, text);
    EXPECT_EQ(text, CString(names[i])) << i;
  }
  EXPECT_EQ(kinds->GetCurSel(), 1);
  EXPECT_FALSE(dlg.GetDlgItem(D::IDC_UNUSED)->IsWindowEnabled());
  // The empty set gives no range, so both bars stay where they start.
  for (int id : {D::IDC_LOW_BAR, D::IDC_HIGH_BAR}) {
    auto* bar = dynamic_cast<CScrollBar*>(dlg.GetDlgItem(id));
    ASSERT_NE(bar, nullptr) << id;
    SCROLLINFO info{};
    info.cbSize = sizeof(info);
    ASSERT_TRUE(bar->GetScrollInfo(&info, SIF_ALL)) << id;
    EXPECT_EQ(info.nMin, 0) << id;
    EXPECT_EQ(info.nMax, 1024) << id;
    EXPECT_EQ(info.nPage, 102u) << id;
    EXPECT_EQ(info.nPos, 512) << id;
  }
}

// With -3 .. 5 the select values follow absolute values: the trial button gives 0 .. 5, the first
// reload puts low at half of high (2.5), and autofit halves the high value to 2.5 over a low of 0.
// With 2 .. 6 nothing crosses zero, so low stays at the minimum 2 throughout and autofit gives
// high 6 / 2 = 3.
TEST_F(Settings, TheFirstReloadComesFromTheDataAndLaterOnesFromTheDrawer) {
  struct Case {
    double lo, hi;
    double high, low;          // the first reload
    double trialHigh, trialLow;  // "Set Trial  to Select"
    double fitHigh, fitLow;      // "Autofit Trial Data"
  };
  for (const Case& c : {Case{-3, 5, 5, 2.5, 5, 0, 2.5, 0}, Case{2, 6, 6, 2, 6, 2, 3, 2}}) {
    SCOPED_TRACE(c.lo);
    SpectrumList data;
    fillRanged(data, c.lo, c.hi);
    CVirtSpctmDrawqv d;
    D window;
    window.dataSetList = &data.list;
    window.drawer = &d;
    ASSERT_TRUE(window.Create(D::IDD));
    EXPECT_DOUBLE_EQ(window.selectHighValue, c.high);
    EXPECT_DOUBLE_EQ(window.selectLowValue, c.low);
    EXPECT_DOUBLE_EQ(d.selectHigh, c.high);
    EXPECT_DOUBLE_EQ(d.selectLow, c.low);
    EXPECT_DOUBLE_EQ(window.trialMin, c.lo);
    EXPECT_DOUBLE_EQ(window.trialMax, c.hi);
    // The flag drops to 0 once a reload has found a usable range; from then on the drawer's values
    // win over the data's.
    EXPECT_EQ(window.firstReset, 0);
    CString low;
    // The reload writes this label with a small "s", while the scroll handler writes "Select
    // Low:". The comparison is exact, so the two formats are not interchangeable.
    low.Format("select low:%0.3f", c.low);
    EXPECT_EQ(testsupport::textOf(window, D::IDC_LOW_TEXT), low);
    // Later reloads show the drawer's values.
    d.selectHigh = 9;
    // 9 lies outside both data ranges, so seeing it in the window shows that it came from the
    // drawer.
    EXPECT_EQ(window.resetControls(), 1);
    EXPECT_DOUBLE_EQ(window.selectHighValue, 9);
    testsupport::clickButton(window, D::IDC_TRIAL_TO_SELECT);
    EXPECT_DOUBLE_EQ(d.selectHigh, c.trialHigh);
    EXPECT_DOUBLE_EQ(d.selectLow, c.trialLow);
    testsupport::clickButton(window, D::IDC_AUTOFIT_TRIAL);
    EXPECT_DOUBLE_EQ(d.selectHigh, c.fitHigh);
    EXPECT_DOUBLE_EQ(d.selectLow, c.fitLow);
    // The button refreshes the window's own field as well as the drawer.
    EXPECT_DOUBLE_EQ(window.selectHighValue, c.fitHigh);
    window.DestroyWindow();
  }
}

TEST_F(Settings, TheChannelButtonsUseTheShownSpectrum) {
  SpectrumList data;
  // The current spectrum runs from -8 to 2; its absolute values from 0 to 8.
  data.add("A", 3, 2, [](INT64 t, INT64 b) { return t == 0 && b == 0 ? -8.0 : t == 2 && b == 1 ? 2.0 : 0.0; });
  // The constant 50 lies far outside "A"'s range, so a button that used the whole set instead of
  // the current spectrum would give a high value of 50 or 25.
  data.add("B", 3, 2, [](INT64, INT64) { return 50.0; });
  data.set->setCurrent(0);
  open(data);
  // Opening stores the signed range. Autofit below replaces it with the absolute one, 0 .. 8, and
  // sets the high value to half of 8.
  EXPECT_DOUBLE_EQ(dlg.channelMin, -8);
  EXPECT_DOUBLE_EQ(dlg.channelMax, 2);
  testsupport::clickButton(dlg, D::IDC_CHANNEL_TO_SELECT);
  EXPECT_DOUBLE_EQ(drawer.selectHigh, 8);
  EXPECT_DOUBLE_EQ(drawer.selectLow, 0);
  testsupport::clickButton(dlg, D::IDC_AUTOFIT_CHANNEL);
  EXPECT_DOUBLE_EQ(dlg.channelMin, 0);
  EXPECT_DOUBLE_EQ(dlg.channelMax, 8);
  EXPECT_DOUBLE_EQ(drawer.selectHigh, 4);
  EXPECT_DOUBLE_EQ(drawer.selectLow, 0);
}

TEST_F(Settings, AnEmptyRangeIsReportedAndChangesNothing) {
  struct Case {
    const char* what;
    // A function rather than a value, so that one case can leave the set without any spectrum. In
    // the other case minimum and maximum are both 3, a range without width.
    std::function<void(SpectrumList&)> fill;
  };
  for (const Case& c : {Case{"no spectrum", [](SpectrumList&) {}},
                        Case{"one value", [](SpectrumList& l) { l.add("A", 2, 2, [](INT64, INT64) { return 3.0; }); }}}) {
    SCOPED_TRACE(c.what);
    SpectrumList data;
    c.fill(data);
    boxes.clear();
    // A marker that neither case's data could produce; it must survive the failed creation reload,
    // the explicit reload and all three buttons.
    drawer.selectHigh = 7;
    D window;
    window.dataSetList = &data.list;
    window.drawer = &drawer;
    ASSERT_TRUE(window.Create(D::IDD));
    EXPECT_EQ(boxes.last(), CString("Spectral data range error!"));
    // A failed reload leaves the flag up, so the next successful one would still take its values
    // from the data.
    EXPECT_EQ(window.firstReset, 1);
    EXPECT_EQ(window.resetControls(), 0);
    for (int id : {D::IDC_GET_RANGE, D::IDC_TRIAL_TO_SELECT, D::IDC_AUTOFIT_TRIAL}) {
      boxes.clear();
      testsupport::clickButton(window, id);
      EXPECT_EQ(boxes.last(), CString("Spectral data range error!")) << id;
    }
    EXPECT_DOUBLE_EQ(drawer.selectHigh, 7);
    window.DestroyWindow();
  }
}

// "Get Data Range" reloads the ranges and leaves the set's current spectrum where it is, also
// when that one holds no table of the kind.
TEST_F(Settings, GetDataRangeKeepsTheCurrentSpectrum) {
  SpectrumList data;
  data.add("A", 4, 3, [](INT64 t, INT64 b) { return static_cast<double>(t + b); });
  data.add("B", 4, 3, [](INT64 t, INT64 b) { return static_cast<double>(t - b); }, true);
  data.set->setCurrent(0);
  dlg.dataKind = 1;  // imaginary: only "B" has it
  open(data);
  // Selected again after opening, so that the check below measures the button alone. The imaginary
  // range comes from "B", whose values 2 * (t - b) run from -4 to 6, so no range error is
  // expected.
  data.set->setCurrent(0);
  boxes.clear();
  testsupport::clickButton(dlg, D::IDC_GET_RANGE);
  EXPECT_EQ(boxes.count(), 0u);
  EXPECT_EQ(data.set->getCurrentIndex(), 0);
}

TEST_F(Settings, TheScrollBarsSetTheSelectValuesFromTheTrialMaximum) {
  SpectrumList data;
  fillRanged(data, -4, 10);
  open(data);
  struct Case {
    int bar;
    UINT code;
    // The thumb position sent with the message, which counts for the two thumb codes; the other
    // codes pass 0 and move from where the bar stands. `position` is where the bar must end.
    int pos;
    int position;
  };
  // From the first reload: low 5 -> 512, high 10 -> 1024, which is beyond the last position a
  // bar with a page of 102 takes (1024 - 102 + 1).
  constexpr int last = 923;
  EXPECT_EQ(scrollPosOf(dlg, D::IDC_HIGH_BAR), last);
  EXPECT_EQ(scrollPosOf(dlg, D::IDC_LOW_BAR), 512);
  // The cases depend on their order, since each starts where the previous one left its bar. Low
  // goes 512, 513, 513 - 102 = 411, then 0 and stays there; high goes from 923 to 821, back to
  // 923, to 256 and to 923 again.
  for (const Case& c : {Case{D::IDC_LOW_BAR, SB_THUMBPOSITION, 512, 512}, Case{D::IDC_LOW_BAR, SB_LINERIGHT, 0, 513},
                        Case{D::IDC_LOW_BAR, SB_PAGELEFT, 0, 411}, Case{D::IDC_LOW_BAR, SB_LEFT, 0, 0},
                        Case{D::IDC_LOW_BAR, SB_LINELEFT, 0, 0}, Case{D::IDC_HIGH_BAR, SB_PAGELEFT, 0, last - 102}, Case{D::IDC_HIGH_BAR, SB_PAGERIGHT, 0, last},
                        Case{D::IDC_HIGH_BAR, SB_THUMBTRACK, 256, 256}, Case{D::IDC_HIGH_BAR, SB_RIGHT, 0, last}, Case{D::IDC_HIGH_BAR, SB_LINERIGHT, 0, last}}) {
    SCOPED_TRACE(testing::Message() << c.bar << " " << c.code);
    testsupport::scrollBar(dlg, c.bar, c.code, c.pos);
    EXPECT_EQ(scrollPosOf(dlg, c.bar), c.position);
    // The trial maximum 10 is spread over 1024 steps: position 512 gives 5, 256 gives 2.5, and the
    // last position, 923, gives about 9.014.
    const double value = 10.0 / 1024 * c.position;
    CString text;
    if (c.bar == D::IDC_LOW_BAR) {
      EXPECT_DOUBLE_EQ(drawer.selectLow, value);
      text.Format("Select Low:%0.3f", value);
      EXPECT_EQ(testsupport::textOf(dlg, D::IDC_LOW_TEXT), text);
    } else {
      EXPECT_DOUBLE_EQ(drawer.selectHigh, value);
      text.Format("Select High: %0.3f", value);
      EXPECT_EQ(testsupport::textOf(dlg, D::IDC_HIGH_TEXT), text);
    }
  }
}

TEST_F(Settings, ColourCountsPolarityAndEdits) {
  SpectrumList data;
  fillRanged(data, -3, 5);
  struct Case {
    int count, choice;
  };
  // 765 matches none of the four choices and is shown as 1024. It comes last so that the drawer
  // still holds it when the fixture's window opens; Apply then turns it into 1024.
  for (const Case& c : {Case{256, 0}, Case{512, 1}, Case{768, 2}, Case{1024, 3}, Case{765, 3}}) {
    drawer.colorCount = c.count;
    D window;
    window.dataSetList = &data.list;
    window.drawer = &drawer;
    ASSERT_TRUE(window.Create(D::IDD));
    EXPECT_EQ(window.colourChoice, c.choice) << c.count;
    EXPECT_EQ(testsupport::checkOf(window, D::IDC_COLORS_1024), c.choice == 3 ? 1 : 0) << c.count;
    window.DestroyWindow();
  }
  open(data);
  testsupport::clickButton(dlg, D::IDC_APPLY);
  EXPECT_EQ(drawer.colorCount, 1024);
  // The colour buttons and the polarity check reach the drawer at once, without Apply.
  testsupport::clickButton(dlg, D::IDC_COLORS_512);
  EXPECT_EQ(drawer.colorCount, 512);
  testsupport::setChecked(dlg, D::IDC_POLARITY, 0);
  EXPECT_EQ(drawer.polarityView, 0);
  testsupport::typeInto(dlg, D::IDC_SELECT_HIGH, "3.25");
  testsupport::typeInto(dlg, D::IDC_SELECT_LOW, "0.5");
  testsupport::clickButton(dlg, D::IDC_APPLY);
  EXPECT_DOUBLE_EQ(drawer.selectHigh, 3.25);
  EXPECT_DOUBLE_EQ(drawer.selectLow, 0.5);
  // Text that is no number is reported and the drawer keeps its values.
  testsupport::typeInto(dlg, D::IDC_SELECT_HIGH, "high");
  testsupport::clickButton(dlg, D::IDC_APPLY);
  EXPECT_EQ(boxes.last(), CString("Please enter a number."));
  EXPECT_DOUBLE_EQ(drawer.selectHigh, 3.25);
}

TEST_F(Settings, TheKindGoesToTheOneChannelWindow) {
  SpectrumList data;
  fillRanged(data, -3, 5);
  CVirtSpctmShow2DFaceqv face;
  // The face makes both windows and links them, so the fixture's own window stays unused. The
  // one-channel window is opened first, so it exists when the kind is relayed.
  ASSERT_EQ(face.showSpctmDlgActOneChnl(&data.list, nullptr), 1);
  ASSERT_EQ(face.showSpctmSetDlg(&data.list, nullptr), 1);
  D& settings = *face.settingsDialog;
  EXPECT_TRUE(settings.IsWindowVisible());
  EXPECT_EQ(testsupport::itemsOf(settings, D::IDC_KIND), (std::vector<CString>{"Real Data", "Imag Data", "Junction"}));
  testsupport::chooseItem(settings, D::IDC_KIND, 2);
  EXPECT_EQ(settings.dataKind, 2);
  EXPECT_EQ(face.oneChannelDialog->dataKind, 2);
  EXPECT_EQ(face.oneChannelDialog->spectrumView.dataKind, 2);
  // The index is what the two windows share, not the text: entry 2 reads "Junction" here and
  // "Power/Phase" in the one-channel window.
  EXPECT_EQ(testsupport::selectionOf(*face.oneChannelDialog, CDlgVirtSpctm1C::IDC_KIND), 2);
}

TEST_F(Settings, TheDataButtonsAskForData) {
  CArrayMEDataSetqv empty;
  dlg.dataSetList = &empty;
  dlg.drawer = &drawer;
  ASSERT_TRUE(dlg.Create(D::IDD));
  for (int id : {D::IDC_CHECK_SPECTRUM, D::IDC_RAW_DATA}) {
    boxes.clear();
    testsupport::clickButton(dlg, id);
    // Comparing the whole list of texts also proves that each button shows exactly one box.
    EXPECT_EQ(boxes.texts(), (std::vector<CString>{"Is there any MEG data?!"})) << id;
  }
  SpectrumList data;
  fillRanged(data, -3, 5);
  // The list is exchanged while the window is open; the button has to look at the current pointer
  // when clicked, not at what it found on creation.
  dlg.dataSetList = &data.list;
  data.data->setProcessing(1);
  boxes.clear();
  testsupport::clickButton(dlg, D::IDC_RAW_DATA);
  EXPECT_EQ(boxes.last(), CString("MEG data processing in progress..."));
  data.data->setProcessing(0);
}

}  // namespace
