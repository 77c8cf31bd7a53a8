// The real 4D/BTi recording read end to end and compared with the independent reader's summary.
#include "readers/bti4d/MEGReadFaceBiomag4D.h"

#include "afxui/Document.h"
#include "core/geometry/Fiducial.h"
#include "dataset/channel/MDChannelqv.h"
#include "dataset/megdata/MEGDataqv.h"
#include "dataset/trial/MDTrialqv.h"
#include "readers/bti4d/Biomag4DRead.h"
#include "testsupport/Json.h"
#include "testsupport/TestSupport.h"

#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <sstream>

namespace {

std::string str(const CString& s) { return s.toUtf8(); }

testsupport::json::Value loadSummary(const std::string& path) {
  std::ifstream in(path);
  std::stringstream ss;
  ss << in.rdbuf();
  testsupport::json::Value summary;
  EXPECT_TRUE(testsupport::json::parse(ss.str(), summary)) << "summary unreadable: " << path;
  return summary;
}

}  // namespace

TEST(Biomag4DRecording, ReadsTheSimulatedRunLikeTheIndependentReader) {
  SORAVEX_REQUIRE_TESTDATA(root);
  const std::string folder = root + "/bti/4Dsim";
  const testsupport::json::Value summary = loadSummary(folder + "/c_rfDC.mne.json");

  testsupport::TempDir work;
  CDocument doc;
  doc.SetPathName(work.file("run.meg"), false);
  testsupport::MessageBoxRecorder boxes;
  boxes.answer(IDNO);  // keep the dewar size: positions in millimetres
  CPtrArray datasets;
  CMEGReadFaceBiomag4Dqv face;
  ASSERT_EQ(face.readData2PA(CString(folder + "/c,rfDC"), &datasets, &doc, nullptr), 1);
  ASSERT_EQ(datasets.GetSize(), 1);
  auto* data = static_cast<CMEGDataqv*>(datasets[0]);
  // Every channel of the data file has its configuration record, and the head shape gives the
  // fiducials: the only question is the dewar size.
  for (size_t i = 1; i < boxes.count(); ++i) ADD_FAILURE() << "unexpected box: " << str(boxes.texts()[i]);
  ASSERT_GE(boxes.count(), 1u);
  EXPECT_EQ(str(boxes.texts()[0]), "Would you like to constrain dewar size?");

  const int channels = static_cast<int>(summary["n_channels"].number);
  const INT64 samples = static_cast<INT64>(summary["n_samples"].number);
  // The rate is the epoch's points over its duration; the independent reader takes 1 / sample
  // period. Both are single-precision fields of the header and differ by 2e-8 of the rate.
  EXPECT_NEAR(data->getMEGRecordInfoqv()->sampleRate, summary["sfreq"].number, 1e-7 * summary["sfreq"].number);
  EXPECT_EQ(data->getMEGRecordInfoqv()->samplesPerTrial, samples);
  ASSERT_EQ(data->getTotalTrial(), 1);
  CMDTrialqv* trial = data->getTrialqv(0);
  ASSERT_NE(trial, nullptr);
  ASSERT_EQ(trial->getTotalChannel(), channels);

  const testsupport::json::Value& list = summary["channels"];
  for (int k = 0; k < channels; ++k) {
    const testsupport::json::Value& expect = list[static_cast<size_t>(k)];
    CMDChannelqv* ch = trial->getChannel(k);
    ASSERT_NE(ch, nullptr);
    SCOPED_TRACE(expect["name"].text);
    EXPECT_EQ(str(ch->getSensorTypeName()), expect["name"].text);
    ASSERT_EQ(ch->getTotalSample(), samples);
    const double* wave = ch->getDataWave();
    const std::string& type = expect["mne_type"].text;
    if (type == "mag") {
      EXPECT_EQ(ch->getChannelType(), 100);
    } else if (type == "ref_meg") {
      EXPECT_EQ(ch->getChannelType(), 10);
    }
    // Both readers give MEG channels in femtotesla (upb x scale / gain x 1e15) and the trigger
    // channels as raw counts (upb 1). The "misc" channels of this run are utility (UACurrent)
    // and external channels that hold zeros only, so their unit factors (the summary's 1e6,
    // ours 1 and 20000) cannot differ in a value.
    const auto close = [](double got, double want) { return std::fabs(got - want) <= 1e-9 * std::fabs(want); };
    for (int j = 0; j < 8; ++j)
      EXPECT_PRED2(close, wave[j], expect["first"][static_cast<size_t>(j)].number) << "sample " << j;
    double sum = 0.0, lo = wave[0], hi = wave[0];
    for (INT64 j = 0; j < samples; ++j) {
      sum += wave[j];
      lo = std::min(lo, wave[j]);
      hi = std::max(hi, wave[j]);
    }
    const double mean = sum / static_cast<double>(samples);
    double var = 0.0;
    for (INT64 j = 0; j < samples; ++j) var += (wave[j] - mean) * (wave[j] - mean);
    EXPECT_PRED2(close, mean, expect["mean"].number);
    EXPECT_PRED2(close, std::sqrt(var / static_cast<double>(samples)), expect["std"].number);
    EXPECT_PRED2(close, lo, expect["min"].number);
    EXPECT_PRED2(close, hi, expect["max"].number);
  }

  // Fiducials from hs_file, turned into the system's axes.
  double x, y, z;
  EXPECT_TRUE(data->getFidHeadMsr()->getNasion(x, y, z));
  EXPECT_TRUE(data->getFidHeadMsr()->getLeftEar(x, y, z));
  EXPECT_TRUE(data->getFidHeadMsr()->getRightEar(x, y, z));
  EXPECT_EQ(data->getHeadLocationDataset()->headLocalType, 1);
  EXPECT_EQ(data->getHeadLocationDataset()->fidCoilCount, 3);

  for (INT_PTR i = 0; i < datasets.GetSize(); ++i) delete static_cast<CMEGDataqv*>(datasets[i]);
}

TEST(Biomag4DRecording, SurvivesTruncatedAndMutatedCopiesOfTheRealFiles) {
  SORAVEX_REQUIRE_TESTDATA(root);
  const std::string folder = root + "/bti/4Dsim";
  const std::vector<unsigned char> config = testsupport::readFileBytes(folder + "/config");
  const std::vector<unsigned char> pdf = testsupport::readFileBytes(folder + "/c,rfDC");
  ASSERT_FALSE(config.empty());
  ASSERT_FALSE(pdf.empty());
  {
    CBiomag4DReadqv reader;
    ASSERT_EQ(reader.parseConfig(config), 1);
    EXPECT_EQ(reader.channels.size(), 386u);
    EXPECT_EQ(reader.userBlocks.size(), 11u);
  }
  // Every cut of the configuration is refused whole.
  for (size_t i = 0; i < 64; ++i) {
    const size_t n = config.size() * i / 64 + i;
    SCOPED_TRACE(n);
    CBiomag4DReadqv reader;
    EXPECT_EQ(reader.parseConfig(std::vector<uint8_t>(config.begin(), config.begin() + static_cast<long>(n))), 0);
    EXPECT_FALSE(reader.configRead);
  }
  // Damaged bytes in the header, the user blocks and the first channel records: never a crash.
  for (size_t at = 0; at < 40000 && at < config.size(); at += 13) {
    std::vector<uint8_t> bad(config.begin(), config.end());
    bad[at] ^= 0xA5;
    CBiomag4DReadqv reader;
    reader.parseConfig(bad);
    if (reader.configRead) {
      EXPECT_LE(reader.channels.size(), 0xFFFFu);
    }
  }
  // Damaged bytes in the data file's header block: the file is refused or read, never beyond
  // its samples.
  testsupport::TempDir dir;
  CDocument doc;
  doc.SetPathName(dir.file("run.meg"), false);
  const size_t header = 255568;  // the aligned header offset of this file
  for (size_t at = header; at + 8 < pdf.size(); at += 997) {
    SCOPED_TRACE(at);
    std::vector<unsigned char> bad = pdf;
    bad[at] ^= 0x5A;
    testsupport::writeFileBytes(dir.path() + "/c,rfDC", bad);
    testsupport::MessageBoxRecorder boxes(IDNO);
    CMEGDataqv data;
    data.setDocument(&doc, false);
    CBiomag4DReadqv reader;
    reader.dataset = &data;
    ASSERT_EQ(reader.parseConfig(config), 1);
    reader.readPdfFile(dir.file("c,rfDC"));
    EXPECT_LE(data.getTotalTrial(), 1);
  }
}
