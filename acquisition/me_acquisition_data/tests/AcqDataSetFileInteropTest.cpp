// A data set recorded and written by the acquisition is opened by the data-set model's reader of
// acquired data sets with every trial and every sample in place, after the post-recording save
// and from the recorder's index in the middle of a recording.
#include <gtest/gtest.h>

#include "acquisition/me_acquisition_data/tests/AcqDataSetInteropWriter.h"
#include "afxui/Document.h"
#include "dataset/channel/MDChannelqv.h"
#include "dataset/megdata/MEGDataqv.h"
#include "dataset/trial/MDTrialqv.h"
#include "testsupport/TestSupport.h"

TEST(AcqDataSetFileInterop, TheDataSetReaderOpensOurRecordedDataSets) {
  struct Case {
    const char* name;
    int trials;
    int written;  // -1: the post-recording save of every trial
    int listed;
  };
  const Case cases[] = {{"post-recording save", 2, -1, 2}, {"index after one of three trials", 3, 1, 1},
                        {"index at preparation", 3, 0, 0}};
  const int channels = 3;
  const int samples = 5;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    testsupport::TempDir acqDir;
    testsupport::TempDir docDir;
    testsupport::MessageBoxRecorder boxes;
    ASSERT_EQ(interop::writeRecordedDataSet(acqDir.path(), c.trials, channels, samples, c.written), 1);
    CDocument doc;
    doc.SetPathName(docDir.file("proj.meg"));
    CMEGDataqv d;
    ASSERT_EQ(d.openRecordMeX(acqDir.file("rec.mega"), &doc), 1);
    EXPECT_EQ(boxes.count(), 0u) << (boxes.count() ? boxes.last().toUtf8() : std::string());
    ASSERT_EQ(d.getAcqTrialPaths().GetSize(), c.listed);
    ASSERT_EQ(d.getTotalTrial(), c.listed);
    for (int t = 0; t < c.listed; ++t) {
      SCOPED_TRACE(t);
      const CMDTrialqv* trial = d.getTrialRecord(t);
      ASSERT_NE(trial, nullptr);
      ASSERT_EQ(trial->getTotalChannel(), channels);
      for (int ch = 0; ch < channels; ++ch) {
        const CMDChannelqv* channel = trial->getChannel(ch);
        ASSERT_NE(channel, nullptr);
        EXPECT_EQ(channel->channelType, ch == 0 ? 100 : 302);
        ASSERT_EQ(channel->getTotalSample(), samples);
        for (int k = 0; k < samples; ++k)
          EXPECT_EQ(channel->getDataWave()[k], interop::recordedCode(ch, t, k)) << "channel " << ch << " sample " << k;
      }
    }
  }
}
