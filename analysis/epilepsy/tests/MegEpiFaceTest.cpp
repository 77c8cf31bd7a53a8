// The epilepsy review window: made once by the facade and made again after it was closed, the
// opened dataset reaching the display's list, damaged archives refused with the shown dataset
// kept, the command states of each play mode, stepping to both ends, and the interval limits.
#include "analysis/epilepsy/MegEpiFace.h"

#include "analysis/coherence_process/tests/WaveFixtures.h"
#include "dataset/megdata/MEGDataqv.h"
#include "dataset/megdata/tests/MEGDataTestState.h"
#include "testsupport/TestSupport.h"

#include "afx/Archive.h"
#include "afx/File.h"
#include "afx/ProfileSettings.h"
#include "afxui/Ui.h"
#include "afxui/WndClass.h"

#include <gtest/gtest.h>

#include <memory>

#include <algorithm>
#include <string>
#include <vector>

using namespace testsupport;

namespace {

using F = CMegEpiMainFrame;

// A dataset archive of 4 channels x 1000 samples.
CString writeDataset(const TempDir& dir, const char* name) {
  CMEGDataqv data;
  wavetest::makeMemoryDataset(data, 4, 1000, [](int, int c, INT64 t) { return c + 0.001 * t; });
  // The trial goes to its own file, which the archive names.
  CString trialPath = dir.file(std::string(name) + ".trl");
  EXPECT_EQ(data.getMDTrial(0)->saveTrialData(trialPath, nullptr, CString(), true), 1);
  datasettest::addTrialPath(data, trialPath);
  datasettest::changeFiles(data, [&](CDatasetFiles& files) { files.trialFolder = CString(dir.path().c_str()) + "/"; });
  const CString path = dir.file(name);
  CFile file(path, CFile::modeCreate | CFile::modeWrite);
  CArchive ar(&file, CArchive::store);
  EXPECT_EQ(data.serializeqv(ar), 1);
  return path;
}

TEST(MegEpiFace, MadeOnceAndAgainAfterItWasClosed) {
  CMegEpiFaceqv face;
  ASSERT_EQ(face.initialMegEpi(), 1);
  CMegEpiMainFrame* first = face.getFrame();
  ASSERT_NE(first, nullptr);
  EXPECT_TRUE(first->IsWindowVisible());
  EXPECT_NE(first->reviewView, nullptr);
  EXPECT_EQ(afxui::iconResourceId(first->GetIcon(TRUE)), 228u);
  // A splitter of one row and two review views: the left one is the review view, as wide as the
  // screen less an icon and three pixels; the right one takes the rest.
  EXPECT_EQ(first->splitter.GetRowCount(), 1);
  ASSERT_EQ(first->splitter.GetColumnCount(), 2);
  EXPECT_EQ(first->splitter.GetPane(0, 0), first->reviewView);
  CWnd* right = first->splitter.GetPane(0, 1);
  ASSERT_NE(right, nullptr);
  EXPECT_NE(dynamic_cast<CMegEpiView*>(right), nullptr);
  EXPECT_NE(right, first->reviewView);
  int width = 0, minimum = 0;
  first->splitter.GetColumnInfo(0, width, minimum);
  CRect client;
  first->splitter.GetClientRect(&client);
  EXPECT_EQ(width, std::min(GetSystemMetrics(SM_CXSCREEN) - 32 - 3, std::max(0, static_cast<int>(client.Width()) - CSplitterWnd::kBarSize)));
  std::unique_ptr<CObject> doc(RUNTIME_CLASS(CMegEpiDoc)->CreateObject());
  EXPECT_NE(dynamic_cast<CMegEpiDoc*>(doc.get()), nullptr);
  ASSERT_EQ(face.initialMegEpi(), 1);
  EXPECT_EQ(face.getFrame(), first);
  first->DestroyWindow();
  EXPECT_EQ(face.getFrame(), nullptr);
  ASSERT_EQ(face.initialMegEpi(), 1);
  EXPECT_NE(face.getFrame(), nullptr);
}

TEST(MegEpiFace, OpenedDatasetsAndDamagedArchives) {
  TempDir dir;
  const CString path = writeDataset(dir, "run.med");
  CMegEpiFaceqv face;
  ASSERT_EQ(face.initialMegEpi(), 1);
  F& f = *face.getFrame();
  ASSERT_EQ(f.openDataset(path), 1);
  CMEGDataqv* shown = f.dataset();
  ASSERT_NE(shown, nullptr);
  EXPECT_EQ(shown->getTotalSample(), 1000);
  EXPECT_EQ(f.dataSetList.getTotalDataset(), 1);
  EXPECT_EQ(f.reviewView->dataset, shown);
  // A missing file and archives cut short change nothing.
  std::vector<unsigned char> bytes = readFileBytes(path.toUtf8());
  EXPECT_EQ(f.openDataset(dir.file("none.med")), 0);
  for (size_t keep : {size_t(0), size_t(10), bytes.size() / 2, bytes.size() - 1}) {
    writeFileBytes(dir.path() + "/cut.med", std::vector<unsigned char>(bytes.begin(), bytes.begin() + keep));
    EXPECT_EQ(f.openDataset(dir.file("cut.med")), 0) << keep;
    EXPECT_EQ(f.dataset(), shown) << keep;
    EXPECT_EQ(f.dataSetList.getTotalDataset(), 1);
  }
  // A second whole archive replaces the first.
  ASSERT_EQ(f.openDataset(path), 1);
  EXPECT_EQ(f.dataSetList.getTotalDataset(), 1);
}

TEST(MegEpiFace, CommandStatesStepsAndIntervals) {
  TempDir dir;
  const CString path = writeDataset(dir, "run.med");
  CMegEpiFaceqv face;
  ASSERT_EQ(face.initialMegEpi(), 1);
  F& f = *face.getFrame();
  const UINT ids[] = {F::ID_BACKWARD, F::ID_FORWARD, F::ID_MOVIE, F::ID_STOP, F::ID_FASTER, F::ID_SLOWER, F::ID_OPEN};
  auto states = [&] {
    std::vector<int> out;
    for (UINT id : ids) {
      bool enabled = false, checked = false;
      f.commandState(id, enabled, checked);
      out.push_back(enabled * 1 + checked * 2);
    }
    return out;
  };
  // No dataset: only Open; the play commands do nothing.
  EXPECT_EQ(states(), (std::vector<int>{0, 0, 0, 0, 0, 0, 1}));
  f.SendMessage(WM_COMMAND, F::ID_FORWARD, 0);
  EXPECT_EQ(f.playMode, 0);
  ASSERT_EQ(f.openDataset(path), 1);
  EXPECT_EQ(states(), (std::vector<int>{1, 1, 1, 0, 0, 0, 1}));

  // Forward: ends at the last sample with the mode back at 0.
  f.SendMessage(WM_COMMAND, F::ID_FORWARD, 0);
  EXPECT_EQ(f.playMode, 1);
  EXPECT_EQ(states(), (std::vector<int>{0, 2, 0, 1, 1, 1, 1}));
  int ticks = 0;
  while (f.playMode == 1 && ticks < 10000) {
    f.timerTick();
    ++ticks;
  }
  EXPECT_EQ(f.playMode, 0);
  // 20 samples a tick: the 50th tick reaches sample 999.
  EXPECT_EQ(ticks, 50);
  unsigned long begin = 0;
  float scale = 0;
  int columns = 0;
  f.display.getDisplayXpam(begin, scale, columns);
  EXPECT_EQ(begin, 999u);

  // Backward from the end runs down to the start.
  f.SendMessage(WM_COMMAND, F::ID_BACKWARD, 0);
  EXPECT_EQ(f.playMode, 2);
  EXPECT_EQ(states(), (std::vector<int>{2, 0, 0, 1, 1, 1, 1}));
  ticks = 0;
  while (f.playMode == 2 && ticks < 10000) {
    f.timerTick();
    ++ticks;
  }
  EXPECT_EQ(f.playMode, 0);
  f.display.getDisplayXpam(begin, scale, columns);
  EXPECT_LE(begin, 1u);

  // Faster halves the running mode's period (600 ms ten times: 0 ms), slower doubles it, and
  // slower from 0 goes to 1 ms.
  f.SendMessage(WM_COMMAND, F::ID_FORWARD, 0);
  for (int i = 0; i < 9; ++i) f.SendMessage(WM_COMMAND, F::ID_FASTER, 0);
  EXPECT_EQ(f.stepInterval, 1u);
  f.SendMessage(WM_COMMAND, F::ID_SLOWER, 0);
  EXPECT_EQ(f.stepInterval, 2u);
  f.SendMessage(WM_COMMAND, F::ID_FASTER, 0);
  f.SendMessage(WM_COMMAND, F::ID_FASTER, 0);
  EXPECT_EQ(f.stepInterval, 0u);
  f.SendMessage(WM_COMMAND, F::ID_SLOWER, 0);
  EXPECT_EQ(f.stepInterval, 1u);
  f.SendMessage(WM_COMMAND, F::ID_SLOWER, 0);
  EXPECT_EQ(f.stepInterval, 2u);
  EXPECT_EQ(f.movieInterval, 30u);
  f.SendMessage(WM_COMMAND, F::ID_STOP, 0);
  EXPECT_EQ(f.playMode, 0);
  // Faster and slower do nothing while stopped.
  f.stepInterval = 20;
  f.SendMessage(WM_COMMAND, F::ID_FASTER, 0);
  EXPECT_EQ(f.stepInterval, 20u);

  // Slower doubles without a ceiling of its own (38400 to 76800 ms), up to the longest period a
  // timer takes, where it stays instead of wrapping to a short one.
  f.SendMessage(WM_COMMAND, F::ID_FORWARD, 0);
  f.stepInterval = 38400;
  f.SendMessage(WM_COMMAND, F::ID_SLOWER, 0);
  EXPECT_EQ(f.stepInterval, 76800u);
  for (int i = 0; i < 40; ++i) f.SendMessage(WM_COMMAND, F::ID_SLOWER, 0);
  EXPECT_EQ(f.stepInterval, F::kMaxInterval);
  // Opening a dataset while playing keeps the mode and the display's begin.
  f.timerTick();
  f.display.getDisplayXpam(begin, scale, columns);
  const unsigned long playedTo = begin;
  ASSERT_GT(playedTo, 0u);
  ASSERT_EQ(f.openDataset(path), 1);
  EXPECT_EQ(f.playMode, 1);
  f.display.getDisplayXpam(begin, scale, columns);
  EXPECT_EQ(begin, playedTo);
  f.SendMessage(WM_COMMAND, F::ID_STOP, 0);

  // The movie runs on the display until stopped.
  f.SendMessage(WM_COMMAND, F::ID_MOVIE, 0);
  EXPECT_EQ(f.playMode, 3);
  EXPECT_EQ(states(), (std::vector<int>{0, 0, 2, 1, 1, 1, 1}));
  for (int i = 0; i < 5; ++i) f.timerTick();
  EXPECT_EQ(f.playMode, 3);
  f.SendMessage(WM_COMMAND, F::ID_STOP, 0);
  EXPECT_EQ(f.playMode, 0);
}

}  // namespace

namespace {

// The frame's placement entries in a profile of the test's own.
struct Placement : ::testing::Test {
  TempDir dir;
  void SetUp() override { afx::profile::setFile(dir.path() + "/profile.ini"); }
  void TearDown() override { afx::profile::setFile(std::string()); }
  static int entry(const char* name) {
    return afx::profile::getInt(CString("MainFrameMEEPWndSet"), CString("MainFrameMEEPWndSet_") + CString(name), -1);
  }
  static void setEntry(const char* section, const CString& name, int value) {
    CString text;
    text.Format("%d", value);
    afx::profile::setString(CString(section), name, text);
  }
  static void setAll(int status, int top, int left, int bottom, int right) {
    const char* names[5] = {"STATUS", "TOP", "LFT", "BTM", "RGT"};
    const int values[5] = {status, top, left, bottom, right};
    for (int i = 0; i < 5; ++i)
      setEntry("MainFrameMEEPWndSet", CString("MainFrameMEEPWndSet_") + CString(names[i]), values[i]);
  }
};

struct ProbeFrame : CMegEpiMainFrame {
  using CMegEpiMainFrame::PreCreateWindow;
};

}  // namespace

TEST_F(Placement, ExitAndCloseSaveItAndTheNextFrameOpensThere) {
  CMegEpiFaceqv face;
  ASSERT_EQ(face.initialMegEpi(), 1);
  EXPECT_EQ(entry("STATUS"), -1);
  ASSERT_TRUE(face.getFrame()->OnCmdMsg(F::ID_EXIT, CN_COMMAND, nullptr, nullptr));
  EXPECT_FALSE(face.getFrame()->IsWindowVisible());
  for (const char* name : {"STATUS", "TOP", "LFT", "BTM", "RGT"}) EXPECT_NE(entry(name), -1) << name;
  setAll(SW_SHOWNORMAL, -1, -1, -1, -1);
  face.getFrame()->SendMessage(WM_CLOSE);
  afxui::processEvents();
  EXPECT_EQ(face.getFrame(), nullptr);
  EXPECT_NE(entry("TOP"), -1) << "closing saves it too";
  EXPECT_EQ(entry("STATUS"), SW_SHOWNORMAL) << "closed while hidden: opens shown next time";

  // A stored placement gives the next frame its size; one missing entry leaves the frame's own.
  setAll(SW_SHOWNORMAL, 30, 40, 430, 540);
  ProbeFrame probe;
  CREATESTRUCT cs;
  ASSERT_TRUE(probe.PreCreateWindow(cs));
  EXPECT_EQ(cs.cx, 500);
  EXPECT_EQ(cs.cy, 400);
  EXPECT_EQ(cs.x, std::min(40, GetSystemMetrics(SM_CXSCREEN) - 32));
  setEntry("MainFrameMEEPWndSet", CString("MainFrameMEEPWndSet_BTM"), -1);
  CREATESTRUCT kept;
  kept.cx = 7;
  ASSERT_TRUE(probe.PreCreateWindow(kept));
  EXPECT_EQ(kept.cx, 7);
}

TEST_F(Placement, SwitchedOffNothingIsReadOrWritten) {
  setEntry("MEG_EEG_SET", CString("MEG_EEG_SET_MAIN_WND_POS"), 0);
  setAll(SW_SHOWNORMAL, 30, 40, 430, 540);
  ProbeFrame probe;
  CREATESTRUCT cs;
  cs.cx = 9;
  ASSERT_TRUE(probe.PreCreateWindow(cs));
  EXPECT_EQ(cs.cx, 9);
  CMegEpiFaceqv face;
  ASSERT_EQ(face.initialMegEpi(), 1);
  ASSERT_TRUE(face.getFrame()->OnCmdMsg(F::ID_EXIT, CN_COMMAND, nullptr, nullptr));
  face.getFrame()->SendMessage(WM_CLOSE);
  afxui::processEvents();
  EXPECT_EQ(entry("LFT"), 40);
  EXPECT_EQ(entry("RGT"), 540);
}
