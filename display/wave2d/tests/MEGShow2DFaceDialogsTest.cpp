// Tests of the facade's dialogs of the waveform view: each made once and re-bound on every show,
// the channel lists loaded for the current dataset, and the refresh of a visible settings dialog.
#include "display/wave2d/MEGShow2DFace.h"

#include "display/contourmap/DlgMapFrameSettings.h"
#include "display/wave2d/DlgGroupSelection.h"
#include "display/wave2d/DlgMegShowParameters.h"
#include "display/wave2d/tests/DrawFixture.h"
#include "testsupport/TestSupport.h"

#include <gtest/gtest.h>

using drawtest::SmallData;

namespace {

constexpr int IDC_EXCLUDED = 3058, IDC_INCLUDED = 3060, IDC_TIME = 3045;
using Names = std::vector<CString>;

TEST(MEGShow2DFaceDialogs, TheBasicGroupLoadsTheDisplaySwitchesOfTheCurrentDataset) {
  CMEGShow2DFaceqv face;
  CArrayMEDataSetqv empty;
  // An empty list gives 0, yet the dialog is created all the same and serves the later calls.
  EXPECT_EQ(face.initialBasicGroup(&empty), 0);
  ASSERT_TRUE(face.groupSelectDlg);
  CDlgGroupSelection* made = face.groupSelectDlg;
  EXPECT_FALSE(made->IsWindowVisible());  // made hidden

  SmallData a(1, 3, 10);
  // C1 is switched off and then made current, so the selection has to appear in the excluded list.
  a.data->setShowChnl4Alltrials(1, 0);
  a.trial()->setCurrentChannel(1);
  EXPECT_EQ(face.initialBasicGroup(&a.list), 1);
  EXPECT_EQ(face.groupSelectDlg, made);
  EXPECT_EQ(testsupport::itemsOf(*made, IDC_INCLUDED), (Names{"C0", "C2"}));
  EXPECT_EQ(testsupport::itemsOf(*made, IDC_EXCLUDED), (Names{"C1"}));
  // The selection is a row of the list, not a channel index: C1 is channel 1 but stands in row 0.
  EXPECT_EQ(testsupport::selectionOf(*made, IDC_EXCLUDED), 0);  // the current channel, switched off

  // Showing re-binds the dialog to the list given and refills it.
  SmallData b(1, 2, 10);
  // The second dataset has only two channels, so a C2 left in the list would show that the old
  // entries were not cleared.
  EXPECT_EQ(face.showGroupSelectDlg(nullptr, &b.list), 1);
  EXPECT_EQ(face.groupSelectDlg, made);
  EXPECT_TRUE(made->IsWindowVisible());
  EXPECT_EQ(testsupport::itemsOf(*made, IDC_INCLUDED), (Names{"C0", "C1"}));
}

TEST(MEGShow2DFaceDialogs, TheSettingsDialogIsMadeOnceAndRefreshedOnlyWhileVisible) {
  CMEGShow2DFaceqv face;
  // Without a dialog the refresh returns 0.
  EXPECT_EQ(face.updateDisplaySetDlg(), 0);  // never shown
  SmallData a(1, 2, 100);
  EXPECT_EQ(face.showDisplaySetDlg(nullptr, &a.list), 1);
  CDlgMegShowParameters* made = face.displaySetDlg;
  ASSERT_TRUE(made);
  EXPECT_TRUE(made->IsWindowVisible());
  // The dialog works on the facade's own drawer, which is why a time scale set through
  // getMegDrawqv reaches its fields on a refresh.
  EXPECT_EQ(made->drawer, face.getMegDrawqv());
  EXPECT_EQ(made->megData, a.data);

  face.getMegDrawqv()->timeScale = 0.125;
  EXPECT_EQ(face.updateDisplaySetDlg(), 1);
  EXPECT_EQ(testsupport::textOf(*made, IDC_TIME), CString("0.125"));
  testsupport::clickButton(*made, IDOK);  // "Exit" hides it
  face.getMegDrawqv()->timeScale = 0.5;
  // Hiding does not destroy the window: its text can still be read, and it keeps the old 0.125
  // because the refresh skips a hidden dialog.
  EXPECT_EQ(face.updateDisplaySetDlg(), 0);
  EXPECT_EQ(testsupport::textOf(*made, IDC_TIME), CString("0.125"));

  // Showing it again fills the fields anew, which brings in the 0.5 that the skipped refresh left
  // out.
  EXPECT_EQ(face.showDisplaySetDlg(nullptr, &a.list), 1);
  EXPECT_EQ(face.displaySetDlg, made);
  EXPECT_EQ(testsupport::textOf(*made, IDC_TIME), CString("0.5"));
}

}  // namespace

// The facade takes autofit and size by reference. They fill the dialog when it opens and are
// changed only if it is closed with OK.
TEST(MEGShow2DFaceDialogs, TheMapFrameSettingsEditAutofitAndSize) {
  CMEGShow2DFaceqv face;
  int autofit = 0, size = 100;
  testsupport::DialogScript script;
  // The steps are queued before the calls; each showDlgMapFramSiz below runs the next one while
  // its dialog is open.
  script.then([](CDialog& d) {
    EXPECT_EQ(testsupport::checkOf(d, CDlgMapFrameSettings::IDC_AUTOFIT), 0);
    EXPECT_EQ(testsupport::textOf(d, CDlgMapFrameSettings::IDC_SIZE), CString("100"));
    testsupport::setChecked(d, CDlgMapFrameSettings::IDC_AUTOFIT, 1);
    testsupport::typeInto(d, CDlgMapFrameSettings::IDC_SIZE, CString("240"));
    testsupport::clickButton(d, IDOK);
  });
  script.then([](CDialog& d) {
    testsupport::typeInto(d, CDlgMapFrameSettings::IDC_SIZE, CString("50"));
    testsupport::clickButton(d, IDCANCEL);
  });
  EXPECT_EQ(face.showDlgMapFramSiz(autofit, size), 1);
  EXPECT_EQ(autofit, 1);
  EXPECT_EQ(size, 240);
  // The typed 50 is discarded by Cancel, so both variables keep the values of the first run.
  EXPECT_EQ(face.showDlgMapFramSiz(autofit, size), 0);
  EXPECT_EQ(autofit, 1);
  EXPECT_EQ(size, 240);
  // Two captions prove that both dialogs really opened, so that the checks inside the steps were
  // run.
  EXPECT_EQ(script.captions(), (std::vector<CString>{"Map Frame Settings", "Map Frame Settings"}));
}
