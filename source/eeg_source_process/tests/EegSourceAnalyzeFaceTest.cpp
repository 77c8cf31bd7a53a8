// The EEG source analysis facade: one dialog for its life, shown and prepared by doDipoleProf,
// handed new values only while shown, and the empty dipole query.
#include "source/eeg_source_process/EegSourceAnalyzeFace.h"

#include "source/eeg_source_process/DlgEegDipoleFit.h"
#include "source/eeg_source_process/tests/EegFitDataset.h"

#include <gtest/gtest.h>

#include <thread>

namespace {

struct Facade : ::testing::Test {
  testsupport::MessageBoxRecorder boxes;
  testsupport::TempDir dir;
  CMEGDataqv data;
  CWnd host;
  CEegSourceAnalyzeFaceqv face;

  void SetUp() override {
    std::vector<eegfittest::Channel> channels;
    for (int i = 0; i < 5; ++i)
      channels.push_back({"E" + std::to_string(i), 302, true, {10.0 * i, 0, 80}, {0, 1.0 * i, 0}});
    eegfittest::makeDataset(data, dir, channels);
    ASSERT_TRUE(host.CreateEx(0, nullptr, _T("host"), WS_POPUP, 0, 0, 10, 10, nullptr, 0));
  }
};

TEST_F(Facade, OpensOneDialogAndPreparesEachDatasetInIt) {
  auto* anatomy = reinterpret_cast<CAnaDatProcessqv*>(&host);  // kept only, never used
  EXPECT_EQ(face.updateDipoleFitView(&data, nullptr, &host), 0);
  EXPECT_EQ(face.dialog(), nullptr);
  EXPECT_EQ(face.doDipoleProf(&data, anatomy, &host), 1);
  CDlgEegDipoleFit* dialog = face.dialog();
  ASSERT_NE(dialog, nullptr);
  EXPECT_TRUE(dialog->IsWindowVisible());
  EXPECT_EQ(dialog->m_pDataset, &data);
  EXPECT_EQ(dialog->m_pAnatomy, anatomy);
  EXPECT_EQ(dialog->m_pHostView, &host);
  EXPECT_EQ(dialog->m_sensorRows, 5);
  EXPECT_EQ(dialog->m_seedCount, 1u);
  EXPECT_EQ(testsupport::textOf(*dialog, CDlgEegDipoleFit::IDC_SEED_COUNT), CString("1"));

  // Hidden (closed by the user), it takes no values; a second open reuses and prepares it.
  dialog->ShowWindow(SW_HIDE);
  EXPECT_EQ(face.updateDipoleFitView(nullptr, nullptr, nullptr), 0);
  EXPECT_EQ(dialog->m_pDataset, &data);
  dialog->m_sensorRows = 0;
  EXPECT_EQ(face.doDipoleProf(&data, nullptr, nullptr), 1);
  EXPECT_EQ(face.dialog(), dialog);
  EXPECT_TRUE(dialog->IsWindowVisible());
  EXPECT_EQ(dialog->m_sensorRows, 5);
  EXPECT_EQ(face.updateDipoleFitView(nullptr, anatomy, &host), 1);
  EXPECT_EQ(dialog->m_pDataset, nullptr);
  EXPECT_EQ(dialog->m_pHostView, &host);
  EXPECT_EQ(boxes.count(), 0u);
}

TEST_F(Facade, OpensWithoutDataOrWithTheDataErrorForAnEmptyDataset) {
  EXPECT_EQ(face.doDipoleProf(nullptr, nullptr, nullptr), 1);
  ASSERT_NE(face.dialog(), nullptr);
  EXPECT_TRUE(face.dialog()->IsWindowVisible());
  EXPECT_EQ(boxes.count(), 0u);
  CMEGDataqv empty;
  EXPECT_EQ(face.doDipoleProf(&empty, nullptr, nullptr), 1);
  ASSERT_EQ(boxes.count(), 1u);
  EXPECT_EQ(boxes.last(), CString("Data error: sample:0 channel:0!"));
  EXPECT_TRUE(face.dialog()->IsWindowVisible());
}

// A dialog whose window cannot be made (here: asked from a thread other than the interface's)
// is not kept; the next call on the interface's thread makes and shows it.
TEST_F(Facade, ADialogThatFailedToBeMadeIsMadeAgain) {
  int result = -1;
  std::thread other([&] { result = face.doDipoleProf(&data, nullptr, nullptr); });
  other.join();
  EXPECT_EQ(result, 0);
  EXPECT_EQ(face.dialog(), nullptr);
  EXPECT_EQ(face.doDipoleProf(&data, nullptr, nullptr), 1);
  ASSERT_NE(face.dialog(), nullptr);
  EXPECT_NE(face.dialog()->GetSafeHwnd(), nullptr);
  EXPECT_TRUE(face.dialog()->IsWindowVisible());
}

TEST_F(Facade, TheCurrentSampleDipoleIsAnEmptyQuery) {
  float position[3] = {1, 2, 3}, moment[3] = {4, 5, 6};
  EXPECT_EQ(face.getCurntTrialCurntSampleDipole(&data, position, moment), 0);
  EXPECT_EQ(face.getCurntTrialCurntSampleDipole(nullptr, nullptr, nullptr), 0);
  EXPECT_EQ(position[0], 1.0f);
  EXPECT_EQ(moment[2], 6.0f);
}

}  // namespace
