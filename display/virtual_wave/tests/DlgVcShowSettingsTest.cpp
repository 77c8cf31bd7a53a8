// The wave viewer's three modal dialogs driven without a screen: the show settings applied at
// each click, the channel selection lists with their moves and Apply, and the montage settings
// with the pair re-reference.
#include "display/virtual_wave/DlgVcShowSettings.h"

#include "afxui/Wnd.h"
#include "display/virtual_wave/DrawVirtSnsWave.h"
#include "display/virtual_wave/StatVirtSnsWave.h"
#include "display/virtual_wave/tests/WaveViewFixture.h"

#include <gtest/gtest.h>

using namespace testsupport;
using wavefix::Waves;

namespace {

// A drawer and a wave window bound to the fixture's wave set, as the viewer holds them.
struct Display {
  explicit Display(Waves& w) {
    drawer.setDrawMEGData(&w.list);
    window.drawer = &drawer;
  }
  CDrawVirtSnsWaveqv drawer;
  CStatVirtSnsWaveqv window;
};

std::vector<CString> names(std::initializer_list<const char*> list) {
  std::vector<CString> v;
  for (const char* s : list) v.emplace_back(s);
  return v;
}

}  // namespace

TEST(VirtualWaveShowSettings, OpensWithTheDrawersFlagsAndAppliesEachClickAtOnce) {
  Waves w;
  Display d(w);
  d.drawer.drawBaseLine = 0;
  d.drawer.drawChannelName = 1;
  d.drawer.drawDataValue = 0;
  d.drawer.drawTimeGrid = 1;
  d.drawer.highlightCurrent = 0;
  d.drawer.maxShownWaves = 120;
  MessageBoxRecorder boxes;
  CDlgVcShowSettings dlg;
  dlg.drawer = &d.drawer;
  dlg.waveWindow = &d.window;
  dlg.animateStep = 7;
  DialogScript script;
  script.then([&](CDialog& s) {
    EXPECT_EQ(checkOf(s, CDlgVcShowSettings::IDC_DRAW_BASELINE), BST_UNCHECKED);
    EXPECT_EQ(checkOf(s, CDlgVcShowSettings::IDC_DRAW_NAME), BST_CHECKED);
    EXPECT_EQ(checkOf(s, CDlgVcShowSettings::IDC_DRAW_VALUE), BST_UNCHECKED);
    EXPECT_EQ(checkOf(s, CDlgVcShowSettings::IDC_DRAW_TIME), BST_CHECKED);
    EXPECT_EQ(checkOf(s, CDlgVcShowSettings::IDC_HIGHLIGHT), BST_UNCHECKED);
    EXPECT_EQ(textOf(s, CDlgVcShowSettings::IDC_MAX_WAVES), CString("120"));
    EXPECT_EQ(textOf(s, CDlgVcShowSettings::IDC_ANIMATE_STEP), CString("7"));
    // Unchecking the names reaches the drawer, and the display is redrawn, before OK.
    w.set()->redrawNeeded = 0;
    typeInto(s, CDlgVcShowSettings::IDC_MAX_WAVES, "40");
    clickButton(s, CDlgVcShowSettings::IDC_DRAW_NAME);
    EXPECT_EQ(d.drawer.drawChannelName, 0);
    EXPECT_EQ(d.drawer.maxShownWaves, 40);
    EXPECT_EQ(d.drawer.drawTimeGrid, 1);
    EXPECT_EQ(w.set()->redrawNeeded, 1);
    typeInto(s, CDlgVcShowSettings::IDC_ANIMATE_STEP, "25");
    EXPECT_EQ(dlg.animateStep, 25);
    clickButton(s, IDOK);
  });
  EXPECT_EQ(dlg.DoModal(), IDOK);
  EXPECT_EQ(dlg.animateStep, 25);
  EXPECT_EQ(boxes.count(), 0u);

  // Cancel keeps what the clicks applied.
  CDlgVcShowSettings again;
  again.drawer = &d.drawer;
  again.waveWindow = &d.window;
  script.then([&](CDialog& s) {
    clickButton(s, CDlgVcShowSettings::IDC_DRAW_BASELINE);
    clickButton(s, IDCANCEL);
  });
  EXPECT_EQ(again.DoModal(), IDCANCEL);
  EXPECT_EQ(d.drawer.drawBaseLine, 1);
}

// Whatever count is typed, a click applies it with the flags (the drawer keeps at least one
// wave when it draws).
TEST(VirtualWaveShowSettings, AnyWaveCountIsAppliedWithTheFlags) {
  struct Case {
    const char* typed;
    int shown;
  } cases[] = {{"0", 1}, {"-3", 1}, {"2", 2}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.typed);
    Waves w;
    Display d(w);
    MessageBoxRecorder boxes;
    CDlgVcShowSettings dlg;
    dlg.drawer = &d.drawer;
    dlg.waveWindow = &d.window;
    DialogScript script;
    script.then([&](CDialog& s) {
      typeInto(s, CDlgVcShowSettings::IDC_MAX_WAVES, c.typed);
      clickButton(s, CDlgVcShowSettings::IDC_DRAW_VALUE);
      clickButton(s, IDCANCEL);
    });
    dlg.DoModal();
    EXPECT_EQ(boxes.count(), 0u);
    EXPECT_EQ(d.drawer.drawDataValue, 0);
    EXPECT_EQ(d.drawer.maxShownWaves, c.shown);
  }
}

TEST(VirtualChannelSelection, ListsFollowTheShownFlagsAndMovesCarryTheChannelIndex) {
  Waves w(4);
  CFaceVirtChnlWaveqv& set = *w.set();
  const char* shownNames[4] = {"Cz", "Az", "Bz", "Dz"};
  for (int c = 0; c < 4; ++c) set.channelAt(c)->showName = shownNames[c];
  set.channelAt(3)->shown = 0;
  CDlgVirtSnsSelect dlg;
  ASSERT_EQ(dlg.bindData(&w.list, 0), 1);
  DialogScript script;
  script.then([&](CDialog& s) {
    EXPECT_EQ(itemsOf(s, CDlgVirtSnsSelect::IDC_GROUP), names({"All"}));
    EXPECT_EQ(selectionOf(s, CDlgVirtSnsSelect::IDC_GROUP), 0);
    EXPECT_EQ(itemsOf(s, CDlgVirtSnsSelect::IDC_INCLUDED), names({"Az", "Bz", "Cz"}));
    EXPECT_EQ(itemsOf(s, CDlgVirtSnsSelect::IDC_EXCLUDED), names({"Dz"}));
    // The third entry of the sorted list is channel 0, whatever its place in the set.
    doubleClickRow(s, CDlgVirtSnsSelect::IDC_INCLUDED, 2);
    EXPECT_EQ(itemsOf(s, CDlgVirtSnsSelect::IDC_INCLUDED), names({"Az", "Bz"}));
    EXPECT_EQ(itemsOf(s, CDlgVirtSnsSelect::IDC_EXCLUDED), names({"Cz", "Dz"}));
    EXPECT_EQ(dlg.excludedList.GetItemData(0), 0u);
    EXPECT_EQ(set.channelAt(0)->shown, 1);  // nothing applied yet
    clickButton(s, IDOK);
  });
  EXPECT_EQ(dlg.DoModal(), IDOK);
  EXPECT_EQ(set.channelAt(0)->shown, 0);
  EXPECT_EQ(set.channelAt(1)->shown, 1);
  EXPECT_EQ(set.channelAt(2)->shown, 1);
  EXPECT_EQ(set.channelAt(3)->shown, 0);
}

TEST(VirtualChannelSelection, AddMovesTheSelectedEntriesTheWayTheFocusSaysAndApplyShowsThem) {
  Waves w(5);
  CFaceVirtChnlWaveqv& set = *w.set();
  set.showAllChannels(0);
  Display d(w);
  CDlgVirtSnsSelect dlg;
  ASSERT_EQ(dlg.bindData(&w.list, 0), 1);
  dlg.waveWindow = &d.window;
  DialogScript script;
  script.then([&](CDialog& s) {
    focusControl(s, CDlgVirtSnsSelect::IDC_EXCLUDED);
    EXPECT_EQ(afxui::iconResourceId(dlg.addButton.GetIcon()), static_cast<UINT>(CDlgVirtSnsSelect::IDI_ADD_TO_INCLUDED));
    selectRows(s, CDlgVirtSnsSelect::IDC_EXCLUDED, {1, 3});
    clickButton(s, CDlgVirtSnsSelect::IDC_ADD);
    EXPECT_EQ(itemsOf(s, CDlgVirtSnsSelect::IDC_INCLUDED), names({"VS1", "VS3"}));
    EXPECT_EQ(itemsOf(s, CDlgVirtSnsSelect::IDC_EXCLUDED), names({"VS0", "VS2", "VS4"}));
    clickButton(s, CDlgVirtSnsSelect::IDC_APPLY);
    EXPECT_EQ(set.getNumShowSns(), 2);
    EXPECT_EQ(set.channelAt(1)->shown, 1);
    EXPECT_EQ(set.channelAt(3)->shown, 1);
    // From the included list "Add" goes back, and the other list's selection is cleared.
    selectRows(s, CDlgVirtSnsSelect::IDC_EXCLUDED, {0});
    focusControl(s, CDlgVirtSnsSelect::IDC_INCLUDED);
    EXPECT_EQ(afxui::iconResourceId(dlg.addButton.GetIcon()), static_cast<UINT>(CDlgVirtSnsSelect::IDI_ADD_TO_EXCLUDED));
    EXPECT_EQ(dlg.excludedList.GetSelCount(), 0);
    selectRows(s, CDlgVirtSnsSelect::IDC_INCLUDED, {0});
    clickButton(s, CDlgVirtSnsSelect::IDC_ADD);
    EXPECT_EQ(itemsOf(s, CDlgVirtSnsSelect::IDC_INCLUDED), names({"VS3"}));
    // Update fills the lists from the set again: the unapplied move is gone.
    clickButton(s, CDlgVirtSnsSelect::IDC_UPDATE);
    EXPECT_EQ(itemsOf(s, CDlgVirtSnsSelect::IDC_INCLUDED), names({"VS1", "VS3"}));
    clickButton(s, IDCANCEL);
  });
  EXPECT_EQ(dlg.DoModal(), IDCANCEL);
  EXPECT_EQ(set.getNumShowSns(), 2);
}

TEST(VirtualWaveMontageSettings, OpensOnTheWholeChannelRangeAndReferencesThePair) {
  Waves w(12, 20);
  Display d(w);
  CFaceVirtChnlWaveqv& set = *w.set();
  set.montageVisibleOnly = 0;
  set.montageExcludeAverage = 0;
  MessageBoxRecorder boxes;
  CDlgVsMontageSet dlg;
  dlg.waveSet = &set;
  dlg.waveWindow = &d.window;
  DialogScript script;
  script.then([&](CDialog& s) {
    EXPECT_EQ(textOf(s, CDlgVsMontageSet::IDC_FIRST), CString("0"));
    EXPECT_EQ(textOf(s, CDlgVsMontageSet::IDC_SECOND), CString("11"));
    EXPECT_EQ(textOf(s, CDlgVsMontageSet::IDC_RANGE), CString("Reference channel ID range:0->11"));
    EXPECT_EQ(textOf(s, CDlgVsMontageSet::IDC_WEIGHT), CString("1"));
    // A channel outside the set is refused by the re-referencing before anything changes.
    typeInto(s, CDlgVsMontageSet::IDC_SECOND, "12");
    clickButton(s, CDlgVsMontageSet::IDC_PAIR);
    EXPECT_EQ(boxes.texts(), std::vector<CString>{CString("Reference channel pair 0 - 12")});
    EXPECT_EQ(set.channelAt(0)->samples[3], wavefix::value(0, 3));
    typeInto(s, CDlgVsMontageSet::IDC_FIRST, "2");
    typeInto(s, CDlgVsMontageSet::IDC_SECOND, "5");
    set.redrawNeeded = 0;
    clickButton(s, CDlgVsMontageSet::IDC_PAIR);
    EXPECT_EQ(set.montageState, 6);
    EXPECT_EQ(set.redrawNeeded, 1);
    for (int c : {0, 2, 11})
      EXPECT_DOUBLE_EQ(set.channelAt(c)->samples[3],
                       wavefix::value(c, 3) - 0.5 * (wavefix::value(2, 3) + wavefix::value(5, 3)))
          << c;
    // A negative weight is a weight like any other.
    typeInto(s, CDlgVsMontageSet::IDC_WEIGHT, "-0.5");
    clickButton(s, IDOK);
  });
  EXPECT_EQ(dlg.DoModal(), IDOK);
  EXPECT_DOUBLE_EQ(set.montageWeight, -0.5);
}
