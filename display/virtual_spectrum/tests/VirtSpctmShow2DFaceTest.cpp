// The virtual spectrum display facade: windows made once and reused, the binding to a list and
// its spectrum list, the range setters and the kind message.
#include "display/virtual_spectrum/VirtSpctmShow2DFace.h"

#include "afxui/DC.h"
#include "display/virtual_spectrum/DlgVirtSpctm1C.h"
#include "display/virtual_spectrum/DlgVirtSpctmShowStdSet.h"
#include "display/virtual_spectrum/tests/SpctmWindowFixture.h"
#include "testsupport/TestSupport.h"

#include <gtest/gtest.h>

using spctmwin::SpectrumList;
using D = CDlgVirtSpctm1C;

namespace {

// Only the address matters: the tests compare it with the pointer the dialog holds and do not
// check the result.
int callbackOf(int) { return 0; }

TEST(VirtSpctmFace, TheFirstCallMakesBothWindowsAndLaterOnesReuseThem) {
  testsupport::MessageBoxRecorder boxes;
  SpectrumList list;
  list.add("Left", 10, 5, [](INT64, INT64) { return 1.0; });
  list.add("Right", 10, 5, [](INT64, INT64) { return 2.0; });
  list.set->setCurrent(1);
  CVirtSpctmShow2DFaceqv face;
  // These settings are made before any window exists and differ from the drawer's defaults, so the
  // check boxes and source list can only match if the new window reads them from the drawer.
  face.drawer.showSelect = false;
  face.drawer.showInfo = true;
  face.drawer.showSource = 3;
  // The callback is also given before the dialog exists, so the facade has to keep it and hand it
  // on when it makes the window.
  EXPECT_EQ(face.setSpctmCallbackFunction(&callbackOf), 1);
  EXPECT_EQ(face.showSpctmDlgActOneChnl(&list.list, nullptr), 1);
  D* dlg = face.oneChannelDialog;
  ASSERT_NE(dlg, nullptr);
  ASSERT_NE(face.settingsDialog, nullptr);
  EXPECT_TRUE(dlg->IsWindowVisible());
  EXPECT_FALSE(face.settingsDialog->IsWindowVisible());
  EXPECT_EQ(face.settingsDialog->facade, &face);
  // The settings window keeps a table of map views, and the dialog's view takes the first slot.
  EXPECT_EQ(face.settingsDialog->windows[0], &dlg->spectrumView);
  CString text;
  dlg->GetWindowText(text);
  EXPECT_EQ(text, CString("Virtual Spectrum..."));
  EXPECT_EQ(dlg->facade, &face);
  EXPECT_EQ(dlg->callback, &callbackOf);
  // The facade, dialog and view share one drawer that is a member of the facade, so a change made
  // through one is seen by the others, and the pointers are good only while the facade lives.
  EXPECT_EQ(dlg->drawer, &face.drawer);
  EXPECT_EQ(dlg->spectrumView.drawer, &face.drawer);
  EXPECT_EQ(testsupport::checkOf(*dlg, D::IDC_SELECT), 0);
  EXPECT_EQ(testsupport::checkOf(*dlg, D::IDC_INFO), 1);
  EXPECT_EQ(testsupport::checkOf(*dlg, D::IDC_BAR), 1);
  EXPECT_EQ(testsupport::selectionOf(*dlg, D::IDC_SOURCE), 3);
  EXPECT_EQ(testsupport::itemsOf(*dlg, D::IDC_SPECTRUM), (std::vector<CString>{"Left", "Right"}));
  EXPECT_EQ(testsupport::selectionOf(*dlg, D::IDC_SPECTRUM), 1);

  // A second call makes nothing new, shows the same window again and registers its map once.
  CDlgVirtSpctmShowStdSet* settings = face.settingsDialog;
  // Hiding the window first makes the visibility check below depend on the second call.
  dlg->ShowWindow(SW_HIDE);
  list.add("Third", 10, 5, [](INT64, INT64) { return 3.0; });
  EXPECT_EQ(face.showSpctmDlgActOneChnl(&list.list, nullptr), 1);
  EXPECT_EQ(face.oneChannelDialog, dlg);
  EXPECT_EQ(face.settingsDialog, settings);
  EXPECT_TRUE(dlg->IsWindowVisible());
  EXPECT_EQ(settings->windows[1], nullptr);
  // The list is refilled, not extended: appending three names to the two already there would give
  // five.
  EXPECT_EQ(testsupport::itemsOf(*dlg, D::IDC_SPECTRUM).size(), 3u);
  EXPECT_EQ(boxes.count(), 0u);
}

TEST(VirtSpctmFace, TheSpectrumListNamesEmptySlotsAndMendsAStaleCurrentIndex) {
  SpectrumList list;
  for (const char* name : {"One", "Two", "Three"}) list.add(name, 4, 3, [](INT64, INT64) { return 1.0; });
  spctmwin::SetSlots::empty(*list.set, 1);
  // Index 5 lies past the three slots, 0 to 2; the facade must mend it in the set itself, not just
  // in the selection shown.
  spctmwin::SetSlots::setCurrentRaw(*list.set, 5);
  CVirtSpctmShow2DFaceqv face;
  ASSERT_EQ(face.showSpctmDlgActOneChnl(&list.list, nullptr), 1);
  D* dlg = face.oneChannelDialog;
  // An empty slot keeps its line, so a position in the list equals the index in the set. Dropping
  // it would make "Three" select slot 1.
  EXPECT_EQ(testsupport::itemsOf(*dlg, D::IDC_SPECTRUM), (std::vector<CString>{"One", "Empty", "Three"}));
  EXPECT_EQ(list.set->getCurrentIndex(), 0);
  EXPECT_EQ(testsupport::selectionOf(*dlg, D::IDC_SPECTRUM), 0);
  // Choosing the empty slot paints the note-free empty map without failing.
  testsupport::chooseItem(*dlg, D::IDC_SPECTRUM, 1);
  EXPECT_EQ(list.set->getCurrentIndex(), 1);
  CBitmap shown;
  EXPECT_TRUE(afxui::renderWindow(&dlg->spectrumView, shown));
}

TEST(VirtSpctmFace, ClosingAWindowOnlyHidesIt) {
  SpectrumList list;
  list.add("A", 4, 3, [](INT64, INT64) { return 1.0; });
  CVirtSpctmShow2DFaceqv face;
  ASSERT_EQ(face.showSpctmDlgActOneChnl(&list.list, nullptr), 1);
  ASSERT_EQ(face.showSpctmSetDlg(&list.list, nullptr), 1);
  D* dlg = face.oneChannelDialog;
  CDlgVirtSpctmShowStdSet* settings = face.settingsDialog;
  dlg->SendMessage(WM_CLOSE);
  EXPECT_FALSE(dlg->IsWindowVisible());
  // The window handle must survive closing, because the next call shows this same window again.
  EXPECT_TRUE(dlg->GetSafeHwnd());
  testsupport::clickButton(*settings, IDOK);
  EXPECT_FALSE(settings->IsWindowVisible());
  EXPECT_TRUE(settings->GetSafeHwnd());
  ASSERT_EQ(face.showSpctmDlgActOneChnl(&list.list, nullptr), 1);
  EXPECT_EQ(face.oneChannelDialog, dlg);
  EXPECT_TRUE(dlg->IsWindowVisible());
  // The dialog's button leads back to the facade's existing settings window and makes no second
  // one.
  testsupport::clickButton(*dlg, D::IDC_SETTING);
  EXPECT_EQ(face.settingsDialog, settings);
  EXPECT_TRUE(settings->IsWindowVisible());
}

TEST(VirtSpctmFace, WithoutADatasetTheWindowOpensEmptyAndSaysSo) {
  CArrayMEDataSetqv empty;
  CVirtSpctmShow2DFaceqv face;
  ASSERT_EQ(face.showSpctmDlgActOneChnl(&empty, nullptr), 1);
  D* dlg = face.oneChannelDialog;
  EXPECT_TRUE(dlg->IsWindowVisible());
  EXPECT_TRUE(testsupport::itemsOf(*dlg, D::IDC_SPECTRUM).empty());
  EXPECT_EQ(dlg->spectrumView.trial, nullptr);
  CBitmap shown;
  ASSERT_TRUE(afxui::renderWindow(&dlg->spectrumView, shown));
  // Counting black pixels where the note is painted shows that something was written there without
  // tying the test to its wording.
  int inked = 0;
  for (int y = 10; y < 26; ++y)
    for (int x = 10; x < 120; ++x) inked += shown.pixel(x, y) == RGB(0, 0, 0);
  EXPECT_GT(inked, 20);
  // No button, key or mouse press finds anything to change.
  for (int id : {D::IDC_AUTOFIT, D::IDC_UPDATE, D::IDC_MANAGER, D::IDC_RESET, D::IDC_IN})
    testsupport::clickButton(*dlg, id);
  // With data the right arrow could move the first time point; here it has to stay at 0.
  testsupport::pressKey(*dlg, 0, VK_RIGHT);
  EXPECT_EQ(face.drawer.firstTimePoint, 0);
}

TEST(VirtSpctmFace, TheKindMessageAndTheRangeSetters) {
  SpectrumList list;
  list.add("A", 4, 3, [](INT64 t, INT64 b) { return static_cast<double>(t * 3 + b) - 2; }, true);
  CVirtSpctmShow2DFaceqv face;
  // Before the window exists the message is taken and nothing happens.
  EXPECT_EQ(face.sendMessageX(4, 2), 1);
  ASSERT_EQ(face.showSpctmDlgActOneChnl(&list.list, nullptr), 1);
  D* dlg = face.oneChannelDialog;
  EXPECT_EQ(face.sendMessageX(4, 2), 1);
  // The kind is held by the dialog, by its view and by the selection in the list, and one message
  // must bring all three into step.
  EXPECT_EQ(dlg->dataKind, 2);
  EXPECT_EQ(dlg->spectrumView.dataKind, 2);
  EXPECT_EQ(testsupport::selectionOf(*dlg, D::IDC_KIND), 2);
  // Message 3 is accepted with 1 as well but leaves the kind alone.
  EXPECT_EQ(face.sendMessageX(3, 0), 1);
  EXPECT_EQ(dlg->dataKind, 2);
  CVirtSpctmShow2DFace base;
  // The base class answers 0 to the message that the derived facade takes.
  EXPECT_EQ(base.sendMessageX(4, 1), 0);

  EXPECT_EQ(face.setSpctmRange(-0.5, 0.75), 1);
  EXPECT_DOUBLE_EQ(face.drawer.showMin, -0.5);
  EXPECT_DOUBLE_EQ(face.drawer.showMax, 0.75);
  // The imaginary table runs from 2 * -2 to 2 * 9.
  EXPECT_EQ(face.initSpctmRange(&list.list, 1), 0);
  EXPECT_DOUBLE_EQ(face.drawer.showMin, -4);
  EXPECT_DOUBLE_EQ(face.drawer.showMax, 18);
  // A kind no spectrum holds gives the set's -1 .. 1.
  SpectrumList realOnly;
  realOnly.add("R", 2, 2, [](INT64, INT64) { return 1.0; });
  // The range comes from the list passed in, not the one shown in the window, and the fallback
  // replaces the -4 to 18 left by the call before.
  EXPECT_EQ(face.initSpctmRange(&realOnly.list, 2), 0);
  EXPECT_DOUBLE_EQ(face.drawer.showMin, -1);
  EXPECT_DOUBLE_EQ(face.drawer.showMax, 1);
}

}  // namespace
