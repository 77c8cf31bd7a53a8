// Tests of the data selection bar driven without a screen, shown through the facade: what the
// combos list, and what choosing in them does to the dataset and the drawer.
#include "display/wave2d/DlgMegDataShowSelection.h"

#include "display/wave2d/DlgGroupSelection.h"
#include "display/wave2d/MEGShow2DFace.h"
#include "display/wave2d/tests/DrawFixture.h"
#include "testsupport/TestSupport.h"

#include <gtest/gtest.h>

using drawtest::SmallData;

namespace {

enum : int { IDC_CHANNEL = 3018, IDC_COLUMNS = 3019, IDC_REGION = 3020, IDC_DATASET = 3021, IDC_TRIAL = 3022, IDC_MODE = 3023 };

using Names = std::vector<CString>;

// A dataset of three trials of three channels kept in trial files (as a recording is), without
// spectra, its second trial current.
struct Recording {
  explicit Recording(const char* name = "run1") : a(3, 3, 50) {
    a.data->setSessionName(name);
    CStringArray paths;
    for (int t = 0; t < 3; ++t) {
      CString trialName;
      trialName.Format("Trial%d", t);
      a.trial(t)->setTrialName(trialName);
      paths.Add(dir.file(std::string(name) + "_" + std::to_string(t) + ".trl"));
    }
    a.data->setTrialFilePaths(paths);
    a.data->saveTrialFiles();
    a.data->saveAllTrials();
    a.data->openTrial(1);
  }
  testsupport::TempDir dir;
  SmallData a;
};

struct Bar {
  Bar() {
    face.getMegDrawqv()->setDrawMEGData(&r.a.list);  // as the view's first paint leaves it
    face.showDataSelectDlg(&r.a.list, nullptr, nullptr, nullptr);
    dlg = face.dataSelectDlg;
  }
  Recording r;
  CMEGShow2DFaceqv face;
  CDlgMegDataShowSelection* dlg = nullptr;
};

TEST(DataSelectionBar, ListsTheDatasetsTrialsRegionsChannelsAndModes) {
  Bar b;
  ASSERT_TRUE(b.dlg);
  EXPECT_TRUE(b.dlg->IsWindowVisible());
  EXPECT_EQ(testsupport::itemsOf(*b.dlg, IDC_DATASET), (Names{"run1"}));
  EXPECT_EQ(testsupport::itemsOf(*b.dlg, IDC_TRIAL), (Names{"Trial0", "Trial1", "Trial2"}));
  // Filling the bar opened every trial for its name; the current one stays current.
  EXPECT_EQ(testsupport::selectionOf(*b.dlg, IDC_TRIAL), 1);
  EXPECT_EQ(b.r.a.data->getCurrentTrialIndx(), 1);
  EXPECT_EQ(testsupport::itemsOf(*b.dlg, IDC_REGION),
            (Names{"All Channels", "Left Channels", "Right Channels", "Frontal Channels", "Central Channels",
                   "Occipital Channels"}));
  EXPECT_EQ(testsupport::itemsOf(*b.dlg, IDC_CHANNEL), (Names{"C0", "C1", "C2"}));
  EXPECT_EQ(testsupport::itemsOf(*b.dlg, IDC_MODE), (Names{"Overlay", "Column"}));
  EXPECT_EQ(testsupport::selectionOf(*b.dlg, IDC_MODE), 1);
  EXPECT_EQ(testsupport::itemsOf(*b.dlg, IDC_COLUMNS).size(), 7u);
  EXPECT_EQ(testsupport::itemsOf(*b.dlg, IDC_COLUMNS)[0], CString("1 Column"));
  EXPECT_EQ(testsupport::itemsOf(*b.dlg, IDC_COLUMNS)[6], CString("7 Columns"));
  EXPECT_EQ(testsupport::selectionOf(*b.dlg, IDC_COLUMNS), 2);  // 3 columns
}

TEST(DataSelectionBar, ChoicesWorkOnARecordingWithoutSpectra) {
  Bar b;
  testsupport::chooseItem(*b.dlg, IDC_TRIAL, 2);
  EXPECT_EQ(b.r.a.data->getCurrentTrialIndx(), 2);
  testsupport::chooseItem(*b.dlg, IDC_CHANNEL, 2);
  EXPECT_EQ(b.r.a.trial(2)->getCurntChnlIndx(), 2);
  testsupport::chooseItem(*b.dlg, IDC_COLUMNS, 4);
  EXPECT_EQ(b.face.getDisplayColum(), 5);
  // The chosen count outlasts the next picture, which would otherwise fit the columns anew.
  drawtest::Canvas canvas(800, 600);
  b.face.drawMain(&canvas.dc, CRect(0, 0, 800, 600), &b.r.a.list);
  EXPECT_EQ(b.face.getDisplayColum(), 5);

  // Overlay disables the column count; "Column" brings it back with the drawer's count.
  testsupport::chooseItem(*b.dlg, IDC_MODE, 0);
  EXPECT_EQ(b.face.getDisplayMode(), 0u);
  EXPECT_FALSE(afxui::input::isEnabled(*b.dlg, IDC_COLUMNS));
  testsupport::chooseItem(*b.dlg, IDC_MODE, 1);
  EXPECT_EQ(b.face.getDisplayMode(), 1u);
  EXPECT_TRUE(afxui::input::isEnabled(*b.dlg, IDC_COLUMNS));
  EXPECT_EQ(testsupport::selectionOf(*b.dlg, IDC_COLUMNS), 4);
}

TEST(DataSelectionBar, ChoosingAnotherDatasetMakesItCurrent) {
  Bar b;
  Recording second("run2");
  auto* other = second.a.data;
  second.a.list.m_arrDataset.RemoveAll();  // handed over to the bar's list
  b.r.a.list.addNewData(other);
  other->setShowChnl4Alltrials(1, 0);
  testsupport::clickButton(*b.dlg, 3015);  // "Update"
  EXPECT_EQ(testsupport::itemsOf(*b.dlg, IDC_DATASET), (Names{"run1", "run2"}));
  testsupport::chooseItem(*b.dlg, IDC_DATASET, 1);
  EXPECT_EQ(b.r.a.list.getSessionData(-1), other);
  EXPECT_EQ(testsupport::selectionOf(*b.dlg, IDC_DATASET), 1);
  // The channel selection follows the new current dataset.
  ASSERT_TRUE(b.face.groupSelectDlg);
  EXPECT_EQ(testsupport::itemsOf(*b.face.groupSelectDlg, 3058), (Names{"C1"}));
}

TEST(DataSelectionBar, WithoutDataTheCombosStayEmptyAndChoicesDoNothing) {
  CMEGShow2DFaceqv face;
  CArrayMEDataSetqv empty;
  face.showDataSelectDlg(&empty, nullptr, nullptr, nullptr);
  ASSERT_TRUE(face.dataSelectDlg);
  EXPECT_TRUE(testsupport::itemsOf(*face.dataSelectDlg, IDC_DATASET).empty());
  EXPECT_TRUE(testsupport::itemsOf(*face.dataSelectDlg, IDC_TRIAL).empty());
  EXPECT_EQ(face.dataSelectDlg->fillDatasetTrialLists(), 0);
  EXPECT_FALSE(face.dataSelectDlg->ready());
}

}  // namespace
