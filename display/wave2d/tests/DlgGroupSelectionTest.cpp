// Tests of the channel selection dialog driven without a screen: the lists filled from the
// dataset and by channel type, moving channels across, and applying by name.
#include "display/wave2d/DlgGroupSelection.h"

#include "afxui/UserInput.h"
#include "display/wave2d/DatasetSwitches.h"
#include "display/wave2d/tests/DrawFixture.h"
#include "testsupport/TestSupport.h"

#include "afxui/BitmapResource.h"

#include <gtest/gtest.h>

using drawtest::SmallData;

namespace {

enum : int {
  IDC_ADD = 3007, IDC_APPLY = 3010, IDC_APPLY_ALL = 3011, IDC_UPDATE = 3013, IDC_EXCLUDED = 3058, IDC_GROUP = 3059,
  IDC_INCLUDED = 3060, ID_SHOW_MAGNETOMETERS = 3178, ID_SHOW_GRADIOMETERS = 3179,
};

using Names = std::vector<CString>;

// Six channels of the types of the table below, channel 2 current; the dialog bound to them.
struct Selection {
  Selection() : a(1, 6, 10) {
    const struct {
      int type;
      const char* name;
    } channels[] = {{100, "MLC11"}, {11, "BR1"}, {302, "Fz"}, {300, "REF"}, {330, "ECG"}, {600, "STI"}};
    for (int i = 0; i < 6; ++i) {
      a.channel(i)->setChannelType(channels[i].type);
      a.trial()->setChannelName(channels[i].name, i, false);
    }
    a.trial()->setCurrentChannel(2);
    dlg.Create(CDlgGroupSelection::IDD);
    dlg.dataSets = &a.list;
  }
  ~Selection() { dlg.DestroyWindow(); }
  Names excluded() { return testsupport::itemsOf(dlg, IDC_EXCLUDED); }
  Names included() { return testsupport::itemsOf(dlg, IDC_INCLUDED); }
  SmallData a;
  CDlgGroupSelection dlg;
};

TEST(ChannelSelectionDialog, ListsFollowTheDisplaySwitchesWithTheCurrentChannelSelected) {
  Selection s;
  s.a.data->setShowChnl4Alltrials(2, 0);
  s.a.data->setShowChnl4Alltrials(5, 0);
  EXPECT_EQ(s.dlg.fillChannelLists(), 1);
  EXPECT_EQ(s.included(), (Names{"MLC11", "BR1", "REF", "ECG"}));
  EXPECT_EQ(s.excluded(), (Names{"Fz", "STI"}));
  // The current channel is switched off: it is selected in the excluded list.
  EXPECT_EQ(testsupport::selectionOf(s.dlg, IDC_EXCLUDED), 0);
  EXPECT_EQ(testsupport::itemsOf(s.dlg, IDC_GROUP).size(), 12u);
  EXPECT_EQ(testsupport::selectionOf(s.dlg, IDC_GROUP), 0);

  // Without data the lists stay as they were.
  CArrayMEDataSetqv empty;
  s.dlg.dataSets = &empty;
  s.dlg.megData = nullptr;
  EXPECT_EQ(s.dlg.fillChannelLists(), 0);
  EXPECT_EQ(s.excluded(), (Names{"Fz", "STI"}));
}

TEST(ChannelSelectionDialog, TheGroupComboSortsTheChannelsByType) {
  struct Case {
    int index;
    Names included;
    const char* message;  // when none is included
  };
  const Case cases[] = {
      {0, {"MLC11", "BR1", "Fz", "REF", "ECG", "STI"}, nullptr},
      {1, {"MLC11", "BR1"}, nullptr},
      {2, {"MLC11"}, nullptr},
      {3, {"BR1"}, nullptr},
      {4, {"Fz", "REF", "ECG"}, nullptr},
      {5, {"Fz"}, nullptr},
      {6, {"REF"}, nullptr},
      {7, {"ECG"}, nullptr},
      {8, {}, nullptr},  // no MCG channel and no message
      {9, {"MLC11", "BR1", "Fz", "REF", "ECG", "STI"}, nullptr},
      {11, {"STI"}, nullptr},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.index);
    Selection s;
    testsupport::MessageBoxRecorder boxes;
    testsupport::chooseItem(s.dlg, IDC_GROUP, k.index);
    EXPECT_EQ(s.included(), k.included);
    EXPECT_EQ(s.excluded().size() + s.included().size(), 6u);
    EXPECT_EQ(boxes.count(), 0u);
  }
  // Types with a message say so when no channel passes.
  Selection s;
  s.a.channel(2)->setChannelType(301);
  testsupport::MessageBoxRecorder boxes;
  testsupport::chooseItem(s.dlg, IDC_GROUP, 5);
  EXPECT_TRUE(s.included().empty());
  EXPECT_EQ(s.excluded().size(), 6u);
  EXPECT_EQ(boxes.last(), CString("No EEG electrodes!?"));
}

// Which way an arrow picture points: 1 right, -1 left, 0 neither (its head's upper stroke).
static int arrowDirection(HICON icon) {
  CBitmap picture;
  if (!afxui::iconBitmap(icon, picture)) return 0;
  auto dark = [&picture](int x, int y) { return GetRValue(picture.pixel(x, y)) < 100; };
  const bool shaft = dark(8, 16) && dark(16, 16) && dark(24, 16);
  if (shaft && dark(22, 11) && !dark(9, 11)) return 1;
  if (shaft && dark(9, 11) && !dark(22, 11)) return -1;
  return 0;
}

TEST(ChannelSelectionDialog, AddMovesTheSelectedChannelsTheWayTheFocusSays) {
  Selection s;
  s.dlg.fillListsByType(5);  // only Fz included
  testsupport::clickButton(s.dlg, IDC_ADD);  // nothing selected: nothing moves
  EXPECT_EQ(s.included(), (Names{"Fz"}));
  testsupport::focusControl(s.dlg, IDC_EXCLUDED);
  EXPECT_EQ(s.dlg.moveDirection, 1);
  EXPECT_EQ(afxui::iconResourceId(s.dlg.addButton.GetIcon()), 3088u);
  EXPECT_EQ(arrowDirection(s.dlg.addButton.GetIcon()), 1);  // towards the included list
  testsupport::selectRows(s.dlg, IDC_EXCLUDED, {4, 0, 2});  // STI, MLC11, REF
  testsupport::clickButton(s.dlg, IDC_ADD);
  EXPECT_EQ(s.included(), (Names{"Fz", "MLC11", "REF", "STI"}));
  EXPECT_EQ(s.excluded(), (Names{"BR1", "ECG"}));

  // From the included list the other way; its focus clears the excluded list's selection.
  testsupport::selectRows(s.dlg, IDC_EXCLUDED, {1});
  testsupport::focusControl(s.dlg, IDC_INCLUDED);
  EXPECT_EQ(s.dlg.moveDirection, 0);
  EXPECT_EQ(afxui::iconResourceId(s.dlg.addButton.GetIcon()), 3087u);
  EXPECT_EQ(arrowDirection(s.dlg.addButton.GetIcon()), -1);
  EXPECT_EQ(s.dlg.excludedList.GetSelCount(), 0);
  testsupport::selectRows(s.dlg, IDC_INCLUDED, {0});
  testsupport::clickButton(s.dlg, IDC_ADD);
  EXPECT_EQ(s.excluded(), (Names{"BR1", "ECG", "Fz"}));

  // A double click moves that one entry.
  testsupport::doubleClickRow(s.dlg, IDC_EXCLUDED, 1);
  EXPECT_EQ(s.excluded(), (Names{"BR1", "Fz"}));
  EXPECT_EQ(s.included(), (Names{"MLC11", "REF", "STI", "ECG"}));
}

TEST(ChannelSelectionDialog, ApplyShowsExactlyTheIncludedChannelsByName) {
  Selection s;
  CDialog view(afxui::DialogTemplate{.id = 0, .caption = "View", .cx = 40, .cy = 40, .controls = {}});
  view.Create(0u);
  s.dlg.view = &view;
  s.a.trial()->setChannelName("MLC11", 3, false);  // a twin of channel 0
  s.dlg.fillListsByType(2);                         // MLC11 (channel 0) alone
  wave2d::clearMainRedraw(s.a.data);
  testsupport::clickButton(s.dlg, IDC_APPLY);
  for (int i = 0; i < 6; ++i) EXPECT_EQ(s.a.data->isShowChnl4Alltrials(i) != 0, i == 0 || i == 3) << i;
  EXPECT_EQ(wave2d::mainRedrawRequested(s.a.data), 1);
  // "Update" shows the lists as applied.
  testsupport::clickButton(s.dlg, IDC_UPDATE);
  EXPECT_EQ(s.included(), (Names{"MLC11", "MLC11"}));

  // An empty included list hides every channel; "Apply All" does the same as "Apply ".
  testsupport::focusControl(s.dlg, IDC_INCLUDED);
  testsupport::selectRows(s.dlg, IDC_INCLUDED, {0, 1});
  testsupport::clickButton(s.dlg, IDC_ADD);
  testsupport::clickButton(s.dlg, IDC_APPLY_ALL);
  for (int i = 0; i < 6; ++i) EXPECT_EQ(s.a.data->isShowChnl4Alltrials(i), 0) << i;
  view.DestroyWindow();
}

TEST(ChannelSelectionDialog, OkAppliesAndCancelLeavesEverythingAsItWas) {
  {
    Selection s;
    s.dlg.ShowWindow(SW_SHOW);
    s.dlg.fillListsByType(11);
    testsupport::clickButton(s.dlg, IDCANCEL);
    EXPECT_FALSE(s.dlg.IsWindowVisible());
    for (int i = 0; i < 6; ++i) EXPECT_EQ(s.a.data->isShowChnl4Alltrials(i), 1) << i;
  }
  Selection s;
  s.dlg.ShowWindow(SW_SHOW);
  s.dlg.fillListsByType(11);
  testsupport::clickButton(s.dlg, IDOK);
  EXPECT_FALSE(s.dlg.IsWindowVisible());
  for (int i = 0; i < 6; ++i) EXPECT_EQ(s.a.data->isShowChnl4Alltrials(i) != 0, i == 5) << i;
}

TEST(ChannelSelectionDialog, NeuromagCommandsOfTheOptionMenu) {
  Selection s;
  testsupport::MessageBoxRecorder boxes;
  // From the dialog's menu bar, as the user chooses it.
  ASSERT_TRUE(afxui::input::chooseMenuCommand(s.dlg, ID_SHOW_MAGNETOMETERS));
  EXPECT_EQ(s.included(), (Names{"MLC11"}));
  s.dlg.SendMessage(WM_COMMAND, MAKEWPARAM(ID_SHOW_GRADIOMETERS, 0), 0);
  EXPECT_TRUE(s.included().empty());
  EXPECT_EQ(boxes.last(), CString("It seems the MEG data are not from Neuromag System!"));
  s.a.trial()->setChannelName("MEG0113", 1, false);
  s.dlg.SendMessage(WM_COMMAND, MAKEWPARAM(ID_SHOW_GRADIOMETERS, 0), 0);
  EXPECT_EQ(s.included(), (Names{"MEG0113"}));
}

}  // namespace
