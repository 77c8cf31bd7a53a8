// The ICA data manager window on a facade with two entries: what the lists show, and what each
// command does to the data, with and without the program's actions and while the dataset is
// being processed.
#include "outside/me_ica_data/DlgIcaManager.h"

#include "outside/matrix/AryVctMtxBasic.h"
#include "outside/me_ica_data/FaceIca.h"
#include "outside/me_ica_data/TrialIcaData.h"
#include "testsupport/TestSupport.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace {

using D = CDlgIcaManager;
using namespace testsupport;

// An entry of c components over 3 channels and 4 samples; component k's wave is k + 1 at every
// sample (so its RMS is k + 1).
CTrialIcaDataqv* entry(const char* name, int c) {
  double** W = CAryVctMtxBasic::newMatrix2D(c, 3);
  double** A = CAryVctMtxBasic::newMatrix2D(3, c);
  double** Y = CAryVctMtxBasic::newMatrix2D(c, 4);
  for (int k = 0; k < c; ++k)
    for (int s = 0; s < 4; ++s) Y[k][s] = k + 1;
  auto* d = new CTrialIcaDataqv;
  EXPECT_EQ(d->addIcaData(c, 3, 4, W, A, Y), 1);
  CAryVctMtxBasic::freeMatrix2D(W);
  CAryVctMtxBasic::freeMatrix2D(A);
  CAryVctMtxBasic::freeMatrix2D(Y);
  d->name = name;
  return d;
}

struct Fixture {
  Fixture() {
    CTrialIcaDataqv* first = entry("Run", 3);
    first->algorithm = "Extended Infomax";
    first->sampleOffset = 250;
    first->filterLow = 1;
    first->filterHigh = 40;
    for (int i = 0; i < 3; ++i) first->getIcaParamqv(1)->channelIndices.Add(static_cast<UINT>(i + 2));
    face.appendIcaData(first);
    face.appendIcaData(entry("Other", 2));
    face.getIcaData(1)->components[1].showFlag = 0;
    EXPECT_EQ(face.showDlgIcaManager(nullptr), 1);
  }
  D& dlg() { return *face.getManager(); }
  bool enabled(int id) { return dlg().GetDlgItem(id)->IsWindowEnabled() != FALSE; }
  CFaceIcaqv face;
};

TEST(IcaManager, ListsTheEntriesAndTheComponentsOfTheChosenOne) {
  MessageBoxRecorder boxes;
  Fixture f;
  D& d = f.dlg();
  EXPECT_TRUE(d.IsWindowVisible());
  ASSERT_EQ(rowsOf(d, D::IDC_ENTRIES), 2);
  const char* const first[] = {"Run", "Extended Infomax", "3", "3", "4", "250", "1-40 Hz", "Yes"};
  const char* const second[] = {"Other", "Unknown", "3", "2", "4", "0", "None", "Yes"};
  for (int c = 0; c < 8; ++c) {
    EXPECT_EQ(cellOf(d, D::IDC_ENTRIES, 0, c), CString(first[c])) << c;
    EXPECT_EQ(cellOf(d, D::IDC_ENTRIES, 1, c), CString(second[c])) << c;
  }
  // The current entry is chosen first.
  EXPECT_EQ(d.chosenEntry(), f.face.getIcaData(0));
  ASSERT_EQ(rowsOf(d, D::IDC_COMPONENTS), 3);
  EXPECT_EQ(cellOf(d, D::IDC_COMPONENTS, 2, 0), CString("ICA 3"));
  EXPECT_EQ(cellOf(d, D::IDC_COMPONENTS, 2, 3), CString("3"));
  EXPECT_EQ(textOf(d, D::IDC_NAME), CString("Run"));

  clickListRow(d, D::IDC_ENTRIES, 1);
  EXPECT_EQ(d.chosenEntry(), f.face.getIcaData(1));
  ASSERT_EQ(rowsOf(d, D::IDC_COMPONENTS), 2);
  EXPECT_EQ(cellOf(d, D::IDC_COMPONENTS, 1, 1), CString("No"));
  EXPECT_EQ(cellOf(d, D::IDC_COMPONENTS, 1, 2), CString("Kept"));
  EXPECT_EQ(textOf(d, D::IDC_NAME), CString("Other"));
  // Choosing does not change the facade's current entry.
  EXPECT_EQ(f.face.getCurrentIca(), 0);
  // One window per facade.
  EXPECT_EQ(f.face.showDlgIcaManager(nullptr), 1);
  EXPECT_EQ(f.face.getManager(), &d);
  EXPECT_EQ(boxes.count(), 0u);
}

TEST(IcaManager, MarksRenamesAndDeletes) {
  MessageBoxRecorder boxes;
  Fixture f;
  D& d = f.dlg();
  CTrialIcaDataqv* run = f.face.getIcaData(0);

  // Marking needs chosen components.
  clickButton(d, D::IDC_REMOVE);
  EXPECT_EQ(boxes.last(), CString("Please choose the components first."));
  clickListRow(d, D::IDC_COMPONENTS, 1);
  clickButton(d, D::IDC_REMOVE);
  EXPECT_EQ(run->components[1].removeFlag, 1);
  EXPECT_EQ(run->components[0].removeFlag, 0);
  EXPECT_EQ(cellOf(d, D::IDC_COMPONENTS, 1, 2), CString("Removed"));
  clickListRow(d, D::IDC_COMPONENTS, 1);
  clickButton(d, D::IDC_KEEP);
  EXPECT_EQ(run->components[1].removeFlag, 0);

  // Rename: the typed name, trimmed; an empty one is refused.
  typeInto(d, D::IDC_NAME, CString("  Blinks  "));
  clickButton(d, D::IDC_RENAME);
  EXPECT_EQ(run->name, CString("Blinks"));
  EXPECT_EQ(cellOf(d, D::IDC_ENTRIES, 0, 0), CString("Blinks"));
  typeInto(d, D::IDC_NAME, CString(" "));
  clickButton(d, D::IDC_RENAME);
  EXPECT_EQ(boxes.last(), CString("Please enter a name."));
  EXPECT_EQ(run->name, CString("Blinks"));

  // Delete asks first; No keeps the entry.
  f.face.setCurrentIca(1);
  boxes.answer(IDNO);
  clickButton(d, D::IDC_DELETE);
  EXPECT_EQ(boxes.last(), CString("Delete the ICA data \"Blinks\"?"));
  EXPECT_EQ(f.face.getTotalIca(), 2);
  boxes.answer(IDYES);
  clickButton(d, D::IDC_DELETE);
  ASSERT_EQ(f.face.getTotalIca(), 1);
  EXPECT_EQ(f.face.getIcaData(0)->name, CString("Other"));
  EXPECT_EQ(f.face.getCurrentIca(), 0);  // the current entry moved down with its place
  EXPECT_EQ(rowsOf(d, D::IDC_ENTRIES), 1);
  EXPECT_EQ(d.chosenEntry(), f.face.getIcaData(0));
  boxes.answer(IDYES);
  clickButton(d, D::IDC_DELETE);
  EXPECT_EQ(f.face.getTotalIca(), 0);
  EXPECT_EQ(rowsOf(d, D::IDC_ENTRIES), 0);
  EXPECT_EQ(rowsOf(d, D::IDC_COMPONENTS), 0);
  EXPECT_EQ(d.chosenEntry(), nullptr);
  EXPECT_FALSE(f.enabled(D::IDC_DELETE));
}

TEST(IcaManager, ShowAndProjectGoToTheProgramsActions) {
  MessageBoxRecorder boxes;
  Fixture f;
  D& d = f.dlg();
  // Without the program's actions both stay disabled.
  EXPECT_FALSE(f.enabled(D::IDC_SHOW));
  EXPECT_FALSE(f.enabled(D::IDC_PROJECT));

  std::vector<int> showed, projected;
  int answer = 1;
  f.face.managerHost.showEntry = [&](CFaceIcaqv& face, int e) {
    EXPECT_EQ(&face, &f.face);
    EXPECT_EQ(face.getCurrentIca(), e);  // made current before the viewer shows it
    showed.push_back(e);
    return 1;
  };
  f.face.managerHost.projectEntry = [&](CFaceIcaqv&, int e) {
    projected.push_back(e);
    return answer;
  };
  clickButton(d, D::IDC_REFRESH);
  clickListRow(d, D::IDC_ENTRIES, 1);
  clickButton(d, D::IDC_SHOW);
  EXPECT_EQ(showed, std::vector<int>{1});
  EXPECT_EQ(f.face.getCurrentIca(), 1);

  clickButton(d, D::IDC_PROJECT);
  EXPECT_EQ(projected, std::vector<int>{1});
  EXPECT_EQ(textOf(d, D::IDC_STATUS),
            CString("A new dataset holds 2 of the 2 components projected back to the sensors."));
  // A failure the action did not explain is reported; one it explained is not repeated.
  answer = 0;
  clickButton(d, D::IDC_PROJECT);
  EXPECT_EQ(boxes.last(), CString("The projection failed: no dataset was made."));
  boxes.clear();
  answer = -1;
  clickButton(d, D::IDC_PROJECT);
  EXPECT_EQ(boxes.count(), 0u);
  // With every component marked for removal nothing is projected.
  for (CChnlIcaData& c : f.face.getIcaData(1)->components) c.removeFlag = 1;
  projected.clear();
  clickButton(d, D::IDC_PROJECT);
  EXPECT_TRUE(projected.empty());
  EXPECT_EQ(boxes.last(), CString("Every component is marked for removal: nothing is left to project."));
}

TEST(IcaManager, RefusesEverythingWhileTheDatasetIsProcessedAndRefreshesAfterwards) {
  MessageBoxRecorder boxes;
  Fixture f;
  D& d = f.dlg();
  bool busy = true;
  int calls = 0;
  f.face.managerHost.isBusy = [&] { return busy; };
  f.face.managerHost.showEntry = f.face.managerHost.projectEntry = [&](CFaceIcaqv&, int) { return ++calls; };
  // The commands say why they do nothing and change nothing.
  for (int id : {(int)D::IDC_SHOW, (int)D::IDC_REMOVE, (int)D::IDC_PROJECT, (int)D::IDC_RENAME, (int)D::IDC_DELETE}) {
    boxes.clear();
    d.SendMessage(WM_COMMAND, MAKEWPARAM(id, BN_CLICKED), 0);
    EXPECT_EQ(boxes.last(), CString("Data Processing in progress...?!")) << id;
  }
  EXPECT_EQ(calls, 0);
  EXPECT_EQ(f.face.getTotalIca(), 2);
  EXPECT_EQ(f.face.getIcaData(0)->name, CString("Run"));

  // A run adds an entry meanwhile: the lists are not read until the work is done.
  f.face.appendIcaData(entry("Later", 4));
  clickButton(d, D::IDC_REFRESH);
  EXPECT_EQ(rowsOf(d, D::IDC_ENTRIES), 2);
  EXPECT_EQ(textOf(d, D::IDC_STATUS), CString("Data processing in progress: the lists show the ICA data as they were."));
  EXPECT_FALSE(f.enabled(D::IDC_DELETE));
  d.SendMessage(WM_TIMER, D::kRefreshTimer, 0);
  EXPECT_EQ(rowsOf(d, D::IDC_ENTRIES), 2);

  // Afterwards the timer notices the change by itself, also one made by another window.
  busy = false;
  d.SendMessage(WM_TIMER, D::kRefreshTimer, 0);
  ASSERT_EQ(rowsOf(d, D::IDC_ENTRIES), 3);
  EXPECT_EQ(cellOf(d, D::IDC_ENTRIES, 2, 0), CString("Later"));
  EXPECT_TRUE(f.enabled(D::IDC_DELETE));
  f.face.getIcaData(0)->components[0].showFlag = 0;
  d.SendMessage(WM_TIMER, D::kRefreshTimer, 0);
  EXPECT_EQ(cellOf(d, D::IDC_COMPONENTS, 0, 1), CString("No"));
}

TEST(IcaManager, GoesWithItsFacade) {
  MessageBoxRecorder boxes;
  auto face = std::make_unique<CFaceIcaqv>();
  face->appendIcaData(entry("Run", 2));
  ASSERT_EQ(face->showDlgIcaManager(nullptr), 1);
  face->getManager()->SendMessage(WM_TIMER, D::kRefreshTimer, 0);
  face.reset();  // the window is destroyed before the entries it lists
  pumpUntil([] { return false; }, 20);
  EXPECT_EQ(boxes.count(), 0u);
}

}  // namespace
