// The wave manager and the package manager: what their lists show and what each command does to
// the set or the package.
#include "virtual_sensors/virtual_sensor_data/DlgVirtWaveManager.h"

#include "testsupport/MenuAnswer.h"
#include "testsupport/TestSupport.h"
#include "ui/DlgRichInfo.h"
#include "virtual_sensors/virtual_sensor_data/DlgParam4VirtSns.h"
#include "virtual_sensors/virtual_sensor_data/FaceVirtChnlWave.h"
#include "virtual_sensors/virtual_sensor_data/PkgFaceVirtChnlWave.h"
#include "virtual_sensors/virtual_sensor_data/VirtChnlWave.h"
#include "virtual_sensors/virtual_sensor_data/VirtSnsParam.h"

#include "afxui/Menu.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using namespace virtwavemanager;
using namespace testsupport;

// Channels "c0" .. "c<n-1>" of 10 + i samples at (i, -i, 2i), with rms, kurtosis and peak
// from the tables below; current 1.
constexpr double kRms[] = {2, 5, 1, 3};
constexpr double kKurtosis[] = {0.5, -1, 4, 2};
// The measures are set by hand, not derived from the samples, so that each measure puts the
// channels in a known order: by rms c1, c3, c0, c2, but by kurtosis c2, c3, c0, c1.
void fill(CFaceVirtChnlWaveqv& set, int n = 4) {
  for (int i = 0; i < n; ++i) {
    auto* w = new CVirtChnlWaveqv;
    w->showName.Format("c%d", i);
    std::vector<double> v(static_cast<size_t>(10 + i), 0.5 * i);
    w->addData(static_cast<INT64>(v.size()), v.data());
    CVirtSnsParamqv p;
    p.location[0] = i;
    p.location[1] = -i;
    p.location[2] = 2 * i;
    w->setVirtSnsParamqv(&p);
    w->waveParam.rms = kRms[i % 4];
    w->waveParam.kurtosis = kKurtosis[i % 4];
    w->waveParam.skewness = 0.25 * i;
    w->waveParam.standardDeviation = 10 - i;
    // The third absolute value is the absolute maximum, which the list shows as the peak: 100 for
    // c0 up to 103 for c3.
    w->waveParam.absTriple[2] = 100 + i;
    set.Add(w);
  }
  set.current = 1;
}

// Gives the order of the set itself, with "-" for an empty slot. Compared with rowNames, it shows
// whether the list and the set agree.
std::vector<CString> names(const CFaceVirtChnlWaveqv& set) {
  std::vector<CString> out;
  for (INT_PTR i = 0; i < set.GetSize(); ++i) out.push_back(set.channelAt(i) ? set.channelAt(i)->showName : CString("-"));
  return out;
}

std::vector<CString> rowNames(CDlgVirtWaveManager& d) {
  std::vector<CString> out;
  for (int r = 0; r < rowsOf(d, IDC_WAVE_LIST); ++r) out.push_back(cellOf(d, IDC_WAVE_LIST, r, 0));
  return out;
}

void selectOnly(CListCtrl& list, const std::vector<int>& rows) {
  // Item -1 clears the selection of all rows first, including the current row that the manager
  // selects when it opens.
  list.SetItemState(-1, 0, LVIS_SELECTED);
  for (int r : rows) list.SetItemState(r, LVIS_SELECTED, LVIS_SELECTED);
}

void rightClick(CDialog& d, CListCtrl& list) {
  // The list's handle as WPARAM tells the dialog that the click was over the list. The command
  // comes from the MenuAnswer that the caller has set up beforehand.
  d.SendMessage(WM_CONTEXTMENU, reinterpret_cast<WPARAM>(list.GetSafeHwnd()), MAKELPARAM(20, 30));
}

// Sends the notification a list control sends to its parent when a column heading is clicked;
// iSubItem carries the column.
void clickHeading(CDialog& d, CListCtrl& list, int id, int column) {
  NMLISTVIEW click;
  click.hdr.hwndFrom = list.GetSafeHwnd();
  click.hdr.idFrom = static_cast<UINT_PTR>(id);
  click.hdr.code = LVN_COLUMNCLICK;
  click.iSubItem = column;
  d.SendMessage(WM_NOTIFY, static_cast<WPARAM>(id), reinterpret_cast<LPARAM>(&click));
}

// The dialog belongs to the set, so the reference must not outlive it. EXPECT is used because the
// ASSERT macros return without a value and do not compile in a function that has a result.
CDlgVirtWaveManager& open(CFaceVirtChnlWaveqv& set) {
  EXPECT_EQ(set.showDlgVirtWaveManager(nullptr), 1);
  return *set.managerDlg;
}

CRect clientRectOf(CWnd& parent, CWnd& child) {
  CRect r;
  child.GetWindowRect(&r);
  // The rectangle arrives in screen coordinates and is converted, so that it can be compared with
  // the size given to resizeClient.
  parent.ScreenToClient(&r);
  return r;
}

}  // namespace

TEST(VirtWaveManager, ListsTheChannelsOfItsSet) {
  CFaceVirtChnlWaveqv set;
  fill(set);
  set.InsertAt(2, static_cast<void*>(nullptr));  // an empty slot has no row
  set.channelAt(3)->shown = 0;                   // "c2"
  set.channelAt(4)->_cleanVirtSnsParam();        // "c3": no sensor record
  ASSERT_EQ(set.showDlgVirtWaveManager(nullptr), 1);
  ASSERT_NE(set.managerDlg, nullptr);
  CDlgVirtWaveManager& d = *set.managerDlg;
  EXPECT_TRUE(d.IsWindowVisible());
  CString caption;
  d.GetWindowText(caption);
  EXPECT_EQ(caption, CString("Virtual Wave Manager"));

  ASSERT_EQ(rowNames(d), (std::vector<CString>{"c0", "c1", "c2", "c3"}));
  // This is c1 traced through fill: 10 + 1 samples, position (1, -1, 2), kurtosis -1, skewness
  // 0.25 * 1, standard deviation 10 - 1, rms 5 and peak 100 + 1. It is "Active" because the
  // current index is 1.
  const char* const row1[] = {"c1", "11", "1", "-1", "2", "-1", "0.25", "9", "5", "101", "Active"};
  for (int c = 0; c < 11; ++c) EXPECT_EQ(cellOf(d, IDC_WAVE_LIST, 1, c), CString(row1[c])) << c;
  EXPECT_EQ(cellOf(d, IDC_WAVE_LIST, 0, 10), CString("Rest"));
  // The name and the sample count do not need a sensor record, so c3 still shows its 10 + 3
  // samples. The columns from 2 on stay empty, even those for the measures.
  EXPECT_EQ(cellOf(d, IDC_WAVE_LIST, 3, 1), CString("13"));
  for (int c = 2; c < 11; ++c) EXPECT_EQ(cellOf(d, IDC_WAVE_LIST, 3, c), CString()) << c;  // no record
  EXPECT_EQ(d.waveList.GetItemImage(1), 1);
  EXPECT_EQ(d.waveList.GetItemImage(2), 0);  // hidden
  // Rows and slots differ from here on: the empty slot 2 has no row, so slot 3 is listed in row 2
  // and slot 4 in row 3. Code that goes from a row to a channel has to allow for this shift.
  EXPECT_EQ(set.channelAt(3)->listRow, 2);
  EXPECT_EQ(set.channelAt(4)->listRow, 3);
  EXPECT_TRUE(d.waveList.GetItemState(1, LVIS_SELECTED) & LVIS_SELECTED);  // the current row
  EXPECT_EQ(textOf(d, IDC_NAME), CString("c1"));
  EXPECT_EQ(textOf(d, IDC_INDEX), CString("1"));

  // Shown again: the same dialog, refreshed with what changed meanwhile.
  set.channelAt(0)->showName = "renamed";
  // The manager is hidden, not destroyed, so the second call below has to find the same object and
  // fill its list again.
  clickButton(d, IDOK);
  EXPECT_FALSE(d.IsWindowVisible());
  ASSERT_EQ(set.showDlgVirtWaveManager(nullptr), 1);
  EXPECT_EQ(set.managerDlg, &d);
  EXPECT_TRUE(d.IsWindowVisible());
  EXPECT_EQ(cellOf(d, IDC_WAVE_LIST, 0, 0), CString("renamed"));
}

TEST(VirtWaveManager, RowChoiceApplyAndSwitchShow) {
  CFaceVirtChnlWaveqv set;
  fill(set);
  CDlgVirtWaveManager& d = open(set);
  // A click on a row moves the set's current index and loads the name and index fields, which
  // Apply and Move To work from.
  clickListRow(d, IDC_WAVE_LIST, 2);
  EXPECT_EQ(set.current, 2);
  EXPECT_EQ(textOf(d, IDC_NAME), CString("c2"));
  EXPECT_EQ(textOf(d, IDC_INDEX), CString("2"));

  typeInto(d, IDC_NAME, "Left MTL");
  clickButton(d, IDC_APPLY);
  EXPECT_EQ(set.channelAt(2)->showName, CString("Left MTL"));
  EXPECT_EQ(cellOf(d, IDC_WAVE_LIST, 2, 0), CString("Left MTL"));

  {
    // An answer of 0 chooses nothing, so the menu's entries can be examined without running a
    // command. The block ends this answer before the next one is set up.
    MenuAnswer menu(0);
    rightClick(d, d.waveList);
    ASSERT_NE(menu.entry(IDM_SHOW), nullptr);
    EXPECT_TRUE(menu.entry(IDM_SHOW)->enabled);
    EXPECT_TRUE(menu.entry(IDM_SHOW)->checked);
  }
  // The button flips the shown flag of the current channel, and the next menu has to show that
  // state in its tick.
  clickButton(d, IDC_SWITCH_SHOW);
  EXPECT_EQ(set.channelAt(2)->shown, 0);
  EXPECT_EQ(d.waveList.GetItemImage(2), 0);
  {
    MenuAnswer menu(0);
    rightClick(d, d.waveList);
    ASSERT_NE(menu.entry(IDM_SHOW), nullptr);
    EXPECT_TRUE(menu.entry(IDM_SHOW)->enabled);
    EXPECT_FALSE(menu.entry(IDM_SHOW)->checked);
    // The lambda is called on the spot, so the list of texts can be const. Separators are left out
    // of it.
    const std::vector<CString> texts = [&] {
      std::vector<CString> t;
      for (const auto& e : menu.shown.back().entries)
        if (!e.separator) t.push_back(e.text);
      return t;
    }();
    EXPECT_EQ(texts, (std::vector<CString>{"Source Edit", "Source Delete", "Hide", "Show"}));
  }
  clickButton(d, IDC_SWITCH_SHOW);
  EXPECT_EQ(set.channelAt(2)->shown, 1);

  // An empty set has no current channel, so Show must be disabled and not merely unticked.
  CFaceVirtChnlWaveqv empty;
  CDlgVirtWaveManager& e = open(empty);
  MenuAnswer menu(0);
  rightClick(e, e.waveList);
  ASSERT_NE(menu.entry(IDM_SHOW), nullptr);
  EXPECT_FALSE(menu.entry(IDM_SHOW)->enabled);
}

TEST(VirtWaveManager, HideAndShowTheSelectedRows) {
  CFaceVirtChnlWaveqv set;
  fill(set);
  CDlgVirtWaveManager& d = open(set);
  // Only row 1 is current, so hiding row 3 as well shows that the command follows the selection
  // and not the current index.
  selectOnly(d.waveList, {1, 3});
  {
    MenuAnswer menu(IDM_HIDE);
    rightClick(d, d.waveList);
  }
  std::vector<int> shown;
  for (INT_PTR i = 0; i < set.GetSize(); ++i) shown.push_back(set.channelAt(i)->shown);
  EXPECT_EQ(shown, (std::vector<int>{1, 0, 1, 0}));
  EXPECT_EQ(d.waveList.GetItemImage(3), 0);
  // Row 1 is no longer selected and must stay hidden, although it is still the current one.
  selectOnly(d.waveList, {3});
  {
    MenuAnswer menu(IDM_SHOW);
    rightClick(d, d.waveList);
  }
  EXPECT_EQ(set.channelAt(3)->shown, 1);
  EXPECT_EQ(set.channelAt(1)->shown, 0);
}

// Both delete commands ask Yes or No: Yes deletes the selected rows, No the current channel.
TEST(VirtWaveManager, DeleteAsksYesOrNo) {
  // The selected rows 1 and 3 and the current row 0 do not overlap, so the channels left over tell
  // which of the two was deleted. After No, index 0 stays current but now means c1.
  struct Case {
    UINT command;  // 0: the "Delete..." button
    int answer;
    std::vector<CString> left;
    INT64 currentAfter;
  } cases[] = {
      {0, IDYES, {"c0", "c2"}, 0},
      {0, IDNO, {"c1", "c2", "c3"}, 0},
      {IDM_SOURCE_DELETE, IDYES, {"c0", "c2"}, 0},
      {IDM_SOURCE_DELETE, IDNO, {"c1", "c2", "c3"}, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.command << " " << c.answer);
    CFaceVirtChnlWaveqv set;
    fill(set);
    CDlgVirtWaveManager& d = open(set);
    selectOnly(d.waveList, {1, 3});
    // Set after the selection, so that selecting rows cannot change which channel counts as
    // current.
    set.current = 0;
    MessageBoxRecorder boxes;
    boxes.answer(c.answer);
    if (c.command) {
      MenuAnswer menu(c.command);
      rightClick(d, d.waveList);
    } else {
      clickButton(d, IDC_DELETE);
    }
    ASSERT_EQ(boxes.count(), 1u);
    EXPECT_EQ(boxes.last(), CString(c.command ? "Delete all selected virtual sensors?" : "Remove all selected virtual sensors!?"));
    // The low four bits of the type hold the set of buttons; the mask drops icon and other flags.
    EXPECT_EQ(boxes.types()[0] & 0xF, static_cast<UINT>(MB_YESNO));
    EXPECT_EQ(names(set), c.left);
    EXPECT_EQ(set.current, c.currentAfter);
    EXPECT_EQ(rowNames(d), c.left);
  }
}

TEST(VirtWaveManager, DeletingTheLastCurrentChannelLeavesNoCurrent) {
  CFaceVirtChnlWaveqv set;
  fill(set, 1);
  set.current = 0;
  CDlgVirtWaveManager& d = open(set);
  // The first call removes the only channel and returns 0, which leaves the index at -1. The
  // second finds no current channel and returns -1.
  EXPECT_EQ(d.waveList.deleteCurrent(), 0);
  EXPECT_EQ(set.current, -1);
  EXPECT_EQ(d.waveList.deleteCurrent(), -1);
}

// A click on a measure's heading sorts by it, largest first; "Select" follows the current index.
TEST(VirtWaveManager, HeadingClickSortsByItsMeasure) {
  struct Case {
    int column;
    std::vector<CString> order;
  } cases[] = {
      {8, {"c1", "c3", "c0", "c2"}},  // RMS 5, 3, 2, 1
      {5, {"c2", "c3", "c0", "c1"}},  // Kurtosis 4, 2, 0.5, -1
      {10, {"c2", "c3", "c0", "c1"}},  // "Select": kurtosis
      {9, {"c3", "c2", "c1", "c0"}},  // Peak 103 ... 100
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.column);
    // A new set for each case, because sorting reorders the channels of the set and not just the
    // rows.
    CFaceVirtChnlWaveqv set;
    fill(set);
    CDlgVirtWaveManager& d = open(set);
    clickHeading(d, d.waveList, IDC_WAVE_LIST, c.column);
    EXPECT_EQ(names(set), c.order);
    EXPECT_EQ(rowNames(d), c.order);
    // The index stays at 1 while the channels move, so another channel can become current. After
    // sorting by rms, row 1 holds c3 and is the "Active" one.
    EXPECT_EQ(set.current, 1);
    for (int r = 0; r < 4; ++r) EXPECT_EQ(cellOf(d, IDC_WAVE_LIST, r, 10), CString(r == 1 ? "Active" : "Rest")) << r;
  }
  CFaceVirtChnlWaveqv set;
  fill(set);
  CDlgVirtWaveManager& d = open(set);
  // Column 1 holds the sample counts. Sorting by it, largest first, would have put c3 on top, so
  // the unchanged order shows that the click was ignored.
  clickHeading(d, d.waveList, IDC_WAVE_LIST, 1);  // not a measure
  EXPECT_EQ(names(set), (std::vector<CString>{"c0", "c1", "c2", "c3"}));
}

TEST(VirtWaveManager, MoveTo) {
  CFaceVirtChnlWaveqv set;
  fill(set);
  CDlgVirtWaveManager& d = open(set);
  {
    MessageBoxRecorder boxes;
    // The index field still holds the 1 that the manager filled in, which equals the current
    // index, so there is a message and no move.
    clickButton(d, IDC_MOVE_TO);  // the current index as shown
    ASSERT_EQ(boxes.count(), 1u);
    EXPECT_EQ(boxes.last(), CString("New ID equal to the old one!?"));
    EXPECT_EQ(names(set), (std::vector<CString>{"c0", "c1", "c2", "c3"}));
  }
  typeInto(d, IDC_INDEX, "3");
  clickButton(d, IDC_MOVE_TO);
  // c1 is taken out of slot 1 and put in at index 3, so c2 and c3 each move down by one. The
  // current index follows the moved channel.
  EXPECT_EQ(names(set), (std::vector<CString>{"c0", "c2", "c3", "c1"}));
  EXPECT_EQ(set.current, 3);
  EXPECT_EQ(textOf(d, IDC_NAME), CString("c1"));
  EXPECT_EQ(rowNames(d), names(set));
  {
    MessageBoxRecorder boxes;
    typeInto(d, IDC_INDEX, "x");
    clickButton(d, IDC_MOVE_TO);  // not a number: nothing moves
    // At least one message has to appear; the exact number is left open.
    EXPECT_GE(boxes.count(), 1u);
    EXPECT_EQ(names(set), (std::vector<CString>{"c0", "c2", "c3", "c1"}));
  }
}

TEST(VirtWaveManager, SourceEditOpensTheSensorParameters) {
  CFaceVirtChnlWaveqv set;
  fill(set);
  CDlgVirtWaveManager& d = open(set);
  DialogScript script;
  // The step is queued before the menu command, because the parameter dialog is modal and the
  // command returns only after it has closed.
  script.then([](CDialog& p) {
    typeInto(p, IDC_EDIT_VSPOS_X, "7.5");
    clickButton(p, IDOK);
  });
  {
    MenuAnswer menu(IDM_SOURCE_EDIT);
    rightClick(d, d.waveList);
  }
  ASSERT_EQ(script.runs(), 1);
  EXPECT_EQ(script.captions()[0], CString("Virtual Sensor Parameters"));
  EXPECT_EQ(set.channelAt(1)->sensorParam->location[0], 7.5);
  // The menu command also refills the list once the dialog has closed, so the new x is visible
  // without Refresh.
  EXPECT_EQ(cellOf(d, IDC_WAVE_LIST, 1, 2), CString("7.5"));

  // Without a record the dialog still opens, on no record: its fields stay at their defaults,
  // OK stores nothing and the list is refilled.
  set.channelAt(1)->_cleanVirtSnsParam();
  DialogScript none;
  none.then([](CDialog& p) {
    EXPECT_EQ(textOf(p, IDC_EDIT_VSPOS_X), CString("0"));
    EXPECT_EQ(textOf(p, IDC_EDIT_VSNAME), CString(""));
    typeInto(p, IDC_EDIT_VSPOS_X, "3");
    clickButton(p, IDOK);
  });
  // The typed 3 must not create a record: sensorParam stays null and the row's position cell stays
  // empty.
  MenuAnswer menu(IDM_SOURCE_EDIT);
  rightClick(d, d.waveList);
  EXPECT_EQ(none.runs(), 1);
  EXPECT_EQ(set.channelAt(1)->sensorParam, nullptr);
  EXPECT_EQ(cellOf(d, IDC_WAVE_LIST, 1, 2), CString(""));
}

TEST(VirtWaveManager, MenuShowsTheChannelTable) {
  CFaceVirtChnlWaveqv set;
  fill(set, 2);
  set.setName = "Trial 3 waves";
  CDlgVirtWaveManager& d = open(set);
  DialogScript script;
  script.then([](CDialog& info) {
    // The script receives a plain CDialog. The cast holds because this command opens the text
    // dialog, whose table starts with its ID column.
    EXPECT_EQ(static_cast<CDlgRichInfoqv&>(info).m_szInfo.Left(3), CString("ID,"));
    clickButton(info, IDOK);
  });
  EXPECT_TRUE(afxui::input::chooseMenuCommand(d, IDM_EXPORT_INFO));
  ASSERT_EQ(script.runs(), 1);
  EXPECT_EQ(script.captions()[0], CString("Trial 3 waves"));
  // The brain lobe commands show the group table of the set.
  for (int k = 0; k < 3; ++k) script.then([](CDialog& info) { clickButton(info, IDOK); });
  for (UINT id : {IDM_LOBE_MIN, IDM_LOBE_MEAN, IDM_LOBE_MAX, IDM_EXIT}) EXPECT_TRUE(afxui::input::chooseMenuCommand(d, id)) << id;
  ASSERT_EQ(script.runs(), 4);
  // The caption is the set's name with the group measure appended directly, without a space.
  EXPECT_EQ(script.captions()[1], CString("Trial 3 wavesGroupMin"));
  EXPECT_EQ(script.captions()[2], CString("Trial 3 wavesGroupMean"));
  EXPECT_EQ(script.captions()[3], CString("Trial 3 wavesGroupMax"));
}

TEST(VirtWaveManager, ListFollowsTheDialogSize) {
  CFaceVirtChnlWaveqv set;
  fill(set);
  CDlgVirtWaveManager& d = open(set);
  const CRect before = clientRectOf(d, d.waveList);
  resizeClient(d, 900, 500);
  const CRect after = clientRectOf(d, d.waveList);
  EXPECT_EQ(after.left, before.left);
  EXPECT_EQ(after.top, before.top);
  // The list keeps its upper left corner and grows to 10 pixels from the right and bottom edges:
  // 900 - 10 = 890 and 500 - 10 = 490.
  EXPECT_EQ(after.right, 890);
  EXPECT_EQ(after.bottom, 490);
}

// ---- Package manager ----

namespace {

// Sets "S0" (channels of 500 and 800 samples, one hidden), "S1" (empty) and "S2" (one channel of
// 40 samples), current 2.
void fill(CPkgFaceVirtChnlWaveqv& pkg) {
  for (int s = 0; s < 3; ++s) {
    CFaceVirtChnlWaveqv* set = pkg.newFaceVirtChnlWave();
    set->setName.Format("S%d", s);
    // The fractions have more digits than the list shows, so that its three decimals are put to
    // the test: 0.12345 appears as 0.123 and 2/3 as 0.667.
    set->waveParamAll.kurtosis = s + 0.12345;
    set->waveParamAll.skewness = -s;
    set->waveParamAll.variance = 2.0 / 3;
    // No expected row contains 99, so a list that showed the standard deviation in place of the
    // variance would fail.
    set->waveParamAll.standardDeviation = 99;
    set->waveParamAll.absTriple[2] = 1e3 + s;
  }
  for (INT64 n : {500, 800}) {
    auto* w = new CVirtChnlWaveqv;
    w->initData(n);
    pkg.setAt(0)->Add(w);
  }
  pkg.setAt(0)->channelAt(1)->shown = 0;
  auto* w = new CVirtChnlWaveqv;
  w->initData(40);
  pkg.setAt(2)->Add(w);
  pkg.current = 2;
}

// The package owns this dialog, so the reference is good only as long as the package lives.
CDlgVirtWavePkgManager& open(CPkgFaceVirtChnlWaveqv& pkg) {
  EXPECT_EQ(pkg.showDlgVirtWavePkgManager(nullptr), 1);
  return *pkg.managerDlg;
}

std::vector<CString> names(CPkgFaceVirtChnlWaveqv& pkg) {
  std::vector<CString> out;
  for (INT_PTR i = 0; i < pkg.fvcwList.GetSize(); ++i) out.push_back(pkg.getFaceVirtChnlName(static_cast<int>(i)));
  return out;
}

}  // namespace

TEST(VirtWavePkgManager, ListsTheSetsOfItsPackage) {
  CPkgFaceVirtChnlWaveqv pkg;
  fill(pkg);
  CDlgVirtWavePkgManager& d = open(pkg);
  EXPECT_TRUE(d.IsWindowVisible());
  ASSERT_EQ(rowsOf(d, IDC_PACKAGE_LIST), 3);
  // S0 has 2 channels, one of them hidden, with lengths of 800 and 500 samples. The measures
  // follow with three decimals, the last being the peak 1e3 + 0.
  const char* const row0[] = {"S0", "2", "1", "800", "500", "0.123", "0.000", "0.667", "1000.000"};
  for (int c = 0; c < 9; ++c) EXPECT_EQ(cellOf(d, IDC_PACKAGE_LIST, 0, c), CString(row0[c])) << c;
  // Without channels the counts and lengths are 0, but the measures stored in the set are still
  // listed.
  const char* const row1[] = {"S1", "0", "0", "0", "0", "1.123", "-1.000", "0.667", "1001.000"};
  for (int c = 0; c < 9; ++c) EXPECT_EQ(cellOf(d, IDC_PACKAGE_LIST, 1, c), CString(row1[c])) << c;
  // Filling the list has a side effect on the set, which keeps the longest length it worked out.
  EXPECT_EQ(pkg.setAt(0)->maxSampleCache, 800);  // computed into the cache
  // Image 1 marks the current set here, whereas in the wave manager it marks a shown channel.
  EXPECT_EQ(d.packageList.GetItemImage(2), 1);     // the current set
  EXPECT_EQ(d.packageList.GetItemImage(0), 0);
  EXPECT_EQ(textOf(d, IDC_PACKAGE_NAME), CString("S2"));
  EXPECT_EQ(textOf(d, IDC_INDEX), CString("2"));

  clickListRow(d, IDC_PACKAGE_LIST, 0);
  EXPECT_EQ(pkg.current, 0);
  EXPECT_EQ(textOf(d, IDC_PACKAGE_NAME), CString("S0"));
  EXPECT_EQ(textOf(d, IDC_INDEX), CString("0"));
  // The click moves the current index; the icons are checked only after Refresh has filled the
  // list again.
  clickButton(d, IDC_REFRESH);
  EXPECT_EQ(d.packageList.GetItemImage(0), 1);
}

TEST(VirtWavePkgManager, ApplyRenamesTheCurrentSetUnlessTheNameIsEmpty) {
  CPkgFaceVirtChnlWaveqv pkg;
  fill(pkg);
  CDlgVirtWavePkgManager& d = open(pkg);
  // An empty field must leave the current set's name alone, so Apply changes none of the three
  // names.
  typeInto(d, IDC_PACKAGE_NAME, "");
  clickButton(d, IDC_APPLY);
  EXPECT_EQ(names(pkg), (std::vector<CString>{"S0", "S1", "S2"}));
  typeInto(d, IDC_PACKAGE_NAME, "Evoked");
  clickButton(d, IDC_APPLY);
  EXPECT_EQ(names(pkg), (std::vector<CString>{"S0", "S1", "Evoked"}));
  EXPECT_EQ(cellOf(d, IDC_PACKAGE_LIST, 2, 0), CString("S2"));  // the list is not refreshed
}

TEST(VirtWavePkgManager, DeleteAsksYesOrNo) {
  // Sets 0 and 2 are selected and set 1 is current, so the names left over tell which branch ran.
  // After No, S1 is gone and index 1 means S2.
  struct Case {
    int answer;
    std::vector<CString> left;
    INT64 currentAfter;
  } cases[] = {
      {IDYES, {"S1"}, 1},  // the selected sets go; the current index stays as it was
      {IDNO, {"S0", "S2"}, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.answer);
    CPkgFaceVirtChnlWaveqv pkg;
    fill(pkg);
    CDlgVirtWavePkgManager& d = open(pkg);
    selectOnly(d.packageList, {0, 2});
    pkg.current = 1;
    MessageBoxRecorder boxes;
    boxes.answer(c.answer);
    clickButton(d, IDC_DELETE);
    ASSERT_EQ(boxes.count(), 1u);
    EXPECT_EQ(boxes.last(), CString("Remove all selected virtual sensors!?"));
    EXPECT_EQ(boxes.types()[0] & 0xF, static_cast<UINT>(MB_YESNO));
    EXPECT_EQ(names(pkg), c.left);
    EXPECT_EQ(pkg.current, c.currentAfter);
    EXPECT_EQ(rowsOf(d, IDC_PACKAGE_LIST), static_cast<int>(c.left.size()));
  }
}

// A set deleted from the package takes its own open manager with it.
TEST(VirtWavePkgManager, DeletedSetTakesItsManager) {
  CPkgFaceVirtChnlWaveqv pkg;
  fill(pkg);
  CDlgVirtWavePkgManager& d = open(pkg);
  // S2 now has a manager window of its own, while the package manager that is about to delete S2
  // is open as well.
  ASSERT_EQ(pkg.setAt(2)->showDlgVirtWaveManager(nullptr), 1);
  MessageBoxRecorder boxes;
  boxes.answer(IDNO);
  clickButton(d, IDC_DELETE);
  EXPECT_EQ(names(pkg), (std::vector<CString>{"S0", "S1"}));
  // The deleted set was the last one, at index 2, so the index moves back to the new last set.
  EXPECT_EQ(pkg.current, 1);
}

// Both managers ask before they empty their set or package; Cancel keeps everything.
TEST(VirtWavePkgManager, CleanAllInBothManagersAsksFirst) {
  for (int answer : {IDCANCEL, IDOK}) {
    SCOPED_TRACE(answer);
    CFaceVirtChnlWaveqv set;
    fill(set);
    CPkgFaceVirtChnlWaveqv pkg;
    fill(pkg);
    // Both managers are modeless, so they can be open side by side and be driven in turn by the
    // same loop.
    CDialog* dialogs[] = {&open(set), &open(pkg)};
    for (CDialog* d : dialogs) {
      // A new recorder for each dialog, so that the count of 1 applies to a single click.
      MessageBoxRecorder boxes;
      boxes.answer(answer);
      clickButton(*d, IDC_CLEAN_ALL);
      ASSERT_EQ(boxes.count(), 1u);
      EXPECT_EQ(boxes.types()[0] & 0xF, static_cast<UINT>(MB_OKCANCEL));
    }
    const bool cleaned = answer == IDOK;
    EXPECT_EQ(set.getTotalSns(), cleaned ? 0 : 4);
    EXPECT_EQ(rowsOf(*dialogs[0], IDC_WAVE_LIST), cleaned ? 0 : 4);
    EXPECT_EQ(pkg.getTotalFvcw(), cleaned ? 0 : 3);
    EXPECT_EQ(rowsOf(*dialogs[1], IDC_PACKAGE_LIST), cleaned ? 0 : 3);
    // Unlike deleting selected sets, emptying the package resets the current index to -1; Cancel
    // leaves it at 2.
    EXPECT_EQ(pkg.current, cleaned ? -1 : 2);
  }
}

TEST(VirtWavePkgManager, MoveToAndSize) {
  CPkgFaceVirtChnlWaveqv pkg;
  fill(pkg);
  CDlgVirtWavePkgManager& d = open(pkg);
  typeInto(d, IDC_INDEX, "0");
  clickButton(d, IDC_MOVE_TO);
  // S2 goes from index 2 to the front and the other two move down by one. The current index and
  // the name field follow S2.
  EXPECT_EQ(names(pkg), (std::vector<CString>{"S2", "S0", "S1"}));
  EXPECT_EQ(pkg.current, 0);
  EXPECT_EQ(cellOf(d, IDC_PACKAGE_LIST, 0, 0), CString("S2"));
  EXPECT_EQ(textOf(d, IDC_PACKAGE_NAME), CString("S2"));

  resizeClient(d, 700, 420);
  const CRect r = clientRectOf(d, d.packageList);
  // The package list keeps the same 10 pixel margin: 700 - 10 = 690 and 420 - 10 = 410.
  EXPECT_EQ(r.right, 690);
  EXPECT_EQ(r.bottom, 410);
  clickButton(d, IDOK);
  EXPECT_FALSE(d.IsWindowVisible());
}
