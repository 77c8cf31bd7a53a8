// A trial file written by the acquisition is read by the data-set model's reader of acquired
// trials with every sample, kind, mark and unit in place.
#include <gtest/gtest.h>

#include <vector>

#include "acquisition/me_acquisition_data/tests/AcqTrialInteropWriter.h"
#include "afx/Archive.h"
#include "afx/Exception.h"
#include "afx/File.h"
#include "core/sensors/electric/MtgUnit4CommonRef.h"
#include "dataset/channel/MDChannelqv.h"
#include "dataset/trial/MDTrialqv.h"
#include "testsupport/TestSupport.h"

// Writer and reader are separate classes that share nothing but the file layout, so a change to
// either one alone shows up here.
TEST(AcqTrialFileInterop, TheDataSetReaderReadsOurTrialFile) {
  testsupport::TempDir dir;
  const CString path = dir.file("rec0.trla");
  ASSERT_EQ(interop::writeTrial(path), 1);

  CMDTrialqv t;
  // Collects message boxes, so the count of 0 below shows that the file was accepted without
  // complaint.
  testsupport::MessageBoxRecorder boxes;
  CFile file(path, CFile::modeRead);
  CArchive ar(&file, CArchive::load);
  ASSERT_EQ(t.serializeAcq(ar), 1);
  EXPECT_EQ(boxes.count(), 0u);
  ASSERT_EQ(t.getTotalChannel(), 3);
  EXPECT_EQ(t.getChannelArray().current(), 1);
  const std::vector<double>* waves[] = {&interop::kMeg, &interop::kEeg, &interop::kTrig};
  // The order must follow the writer's channels and the waves above: MEG, EEG, trigger.
  const int kinds[] = {100, 302, 600};
  for (int i = 0; i < 3; ++i) {
    SCOPED_TRACE(i);
    const CMDChannelqv* c = t.getChannel(i);
    ASSERT_NE(c, nullptr);
    EXPECT_EQ(c->channelType, kinds[i]);
    // Stops the test on a wrong length, as the loop below would read past the samples.
    ASSERT_EQ(c->getTotalSample(), static_cast<INT64>(waves[i]->size()));
    // Compared exactly, since samples are to arrive without scaling or rounding.
    for (size_t k = 0; k < waves[i]->size(); ++k) EXPECT_EQ(c->getDataWave()[k], (*waves[i])[k]);
  }
  EXPECT_EQ(t.getTrigMark().value1, 5000);
  EXPECT_EQ(t.getTrigMark().sourceName, CString("Stim"));
  EXPECT_EQ(t.getMontageApplied().commonRef, 1);
  ASSERT_NE(t.getMontageCr(), nullptr);
  // The reader must rebuild the reference unit as an object, not just carry over the flag that it
  // is applied.
  EXPECT_EQ(t.getMontageCr()->refName, CString("CAR"));
  EXPECT_EQ(t.getTotalSeegProbe(), 1);
  EXPECT_EQ(t.getResampling().step, 4);
}
