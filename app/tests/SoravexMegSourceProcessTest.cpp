// The document's MEG source localisation facade: held by every document, it makes its window
// only when asked, and no command of the program opens it ("Dipole Fitting..." does nothing).
#include "app/SoravexDoc.h"

#include <gtest/gtest.h>

#include <vector>

#include "afxui/CmdUI.h"
#include "app/tests/ProgramFixture.h"
#include "dataset/megdata/MEGDataqv.h"
#include "dataset/trial/MDTrialqv.h"
#include "source/meg_source_process/MegSourceProcesFace.h"
#include "testsupport/TestSupport.h"

namespace {

// Null except while the second test runs: currentData() takes no context of its own, so the
// dataset has to reach it through this global.
CMEGDataqv* g_data = nullptr;
CMEGDataqv* currentData(CPtrArray**) { return g_data; }

// One trial of three channels with 100 samples each at 1000 Hz, so 0.1 s; channel c is flat at c +
// 1, giving 1, 2 and 3. Both tests hand the raw pointer to a document and never delete it
// themselves.
CMEGDataqv* dataset() {
  auto* data = new CMEGDataqv();
  EXPECT_EQ(data->initMEGData(1, 3, 100), 1);
  CMDTrialqv* trial = data->getMDTrial(0);
  for (int c = 0; c < 3; ++c) programtest::makeMegChannel(trial, c, std::vector<double>(100, c + 1.0));
  EXPECT_EQ(data->checkInitChnlParam(trial), 1);
  data->getMEGRecordInfoqv()->sampleRate = 1000.0;
  return data;
}

class MegSourceProcessTest : public programtest::ProgramFixture {
 protected:
  static bool enabled(CCmdTarget& doc, UINT id) { return programtest::enabledThrough(&doc, id); }
  // True means only that a handler took the command, not that it had an effect, so callers check
  // the window separately.
  static bool run(CCmdTarget& doc, UINT id) { return doc.OnCmdMsg(id, CN_COMMAND, nullptr, nullptr) != FALSE; }
};

TEST_F(MegSourceProcessTest, DipoleFittingOpensNoWindow) {
  testsupport::MessageBoxRecorder boxes;
  CSoravexDocqv doc;
  doc.addNewDataset(dataset());
  CMegSourceProcesFaceqv* face = doc.getMegSourceProcessFace();
  ASSERT_TRUE(face);
  EXPECT_EQ(face->window(), nullptr);
  EXPECT_TRUE(enabled(doc, 162));
  EXPECT_TRUE(run(doc, 162));
  EXPECT_EQ(face->window(), nullptr);
  EXPECT_FALSE(isWindowOpenCallback());
  // Returns 0 while there is no window to update; the next test gets 1 from the same call once the
  // window is open.
  EXPECT_EQ(face->updateDipoleFitView(currentData, nullptr, nullptr), 0);
  EXPECT_EQ(boxes.count(), 0u);
}

// The document's facade opens its window on the document's dataset and takes it away with it.
TEST_F(MegSourceProcessTest, TheDocumentsFacadeOpensItsWindowAndTakesItAlong) {
  testsupport::MessageBoxRecorder boxes;
  {
    // The inner scope destroys the document before the last checks, while the recorder outside it
    // still counts boxes raised during that teardown.
    CSoravexDocqv doc;
    doc.addNewDataset(dataset());
    // Set before the window is opened, since currentData() hands out whatever this holds.
    g_data = doc.getCurrentData();
    CDialog* window = doc.getMegSourceProcessFace()->magenticSourceLocalization(currentData, nullptr, nullptr, nullptr);
    ASSERT_TRUE(window);
    EXPECT_TRUE(window->IsWindowVisible());
    CString caption;
    window->GetWindowText(caption);
    EXPECT_EQ(caption, CString("MEG Source Localization"));
    EXPECT_EQ(static_cast<CDlgMEGSourceLocalizationqv*>(window)->m_pData, g_data);
    EXPECT_TRUE(isWindowOpenCallback());
    EXPECT_EQ(doc.getMegSourceProcessFace()->updateDipoleFitView(currentData, nullptr, nullptr), 1);
  }
  g_data = nullptr;
  EXPECT_FALSE(isWindowOpenCallback());
  EXPECT_EQ(boxes.count(), 0u);
}

}  // namespace
