// The data file: header, epochs and events, channel references, samples into trials, record
// information and event markers, from hand-built files.
#include "readers/bti4d/Biomag4DRead.h"

#include "afxui/Document.h"
#include "core/markers/MarkerData.h"
#include "dataset/channel/MDChannelqv.h"
#include "dataset/megdata/MEGDataqv.h"
#include "dataset/megdata/RecordedTrials.h"
#include "dataset/trial/MDTrialqv.h"
#include "readers/bti4d/tests/BtiFixtures.h"
#include "testsupport/TestSupport.h"

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <iterator>

using btifix::ChannelRef;
using btifix::Epoch;
using btifix::Pdf;

namespace {

std::string str(const CString& s) { return s.toUtf8(); }

// Three channels: MEG (2e-15 T a bit), EEG (1e-7 V a bit), trigger (1 a bit), gain 1.
btifix::Config threeChannels(uint16_t systemType = 7) {
  btifix::Config c;
  c.systemType = systemType;
  btifix::Channel meg;
  meg.name = "A1";
  meg.number = 1;
  meg.type = 1;
  meg.unitsPerBit = 2e-15f;
  meg.loops = {{{0, 0, 0.01}, {0, 0, 1}, 0.009, 1}};
  btifix::Channel eeg;
  eeg.name = "E1";
  eeg.number = 2;
  eeg.type = 2;
  eeg.unitsPerBit = 1e-7f;
  btifix::Channel trig;
  trig.name = "TRIGGER";
  trig.number = 3;
  trig.type = 5;
  trig.userText = "STIM";
  eeg.unit = "V";
  trig.unit = "bit";
  c.channels = {meg, eeg, trig};
  return c;
}

// Columns in the reverse of the reference order, so that a reader that ignores the column
// index gives the wrong channel its values.
Pdf threeChannelPdf(std::vector<Epoch> epochs) {
  Pdf p;
  p.epochs = std::move(epochs);
  p.refs = {{"A1", 1, 1.0f, 2}, {"E1", 2, 1.0f, 1}, {"TRIGGER", 3, 1.0f, 0}};
  return p;
}

int16_t constantTen(int, int, int) { return 10; }
// The trigger column (0) counts epoch x 1000 + point; the others hold 10.
int16_t countingTrigger(int e, int j, int c) { return c == 0 ? static_cast<int16_t>(e * 1000 + j) : 10; }

struct PdfRun {
  explicit PdfRun(const btifix::Config& config = threeChannels()) {
    doc.SetPathName(dir.file("run.meg"), false);
    data.setDocument(&doc, false);
    reader.dataset = &data;
    reader.document = &doc;
    EXPECT_EQ(reader.parseConfig(config.bytes()), 1);
  }
  int read(const std::vector<uint8_t>& bytes) {
    testsupport::writeFileBytes(dir.path() + "/c,rfDC", bytes);
    return reader.readPdfFile(dir.file("c,rfDC"));
  }
  CMDTrialqv* trial(int i) { return data.getTrialqv(i); }
  testsupport::TempDir dir;
  CDocument doc;
  CMEGDataqv data;
  CBiomag4DReadqv reader;
};

}  // namespace

TEST(Biomag4DDataFile, RawValuesAreCalibratedByChannelType) {
  PdfRun run;
  Pdf p = threeChannelPdf({{1000, 1.0f, {}}});
  p.sample = constantTen;
  testsupport::MessageBoxRecorder boxes;
  ASSERT_EQ(run.read(p.bytes()), 1);
  EXPECT_EQ(boxes.count(), 0u);
  ASSERT_EQ(run.data.getTotalTrial(), 1);
  CMDTrialqv* t = run.trial(0);
  ASSERT_NE(t, nullptr);
  ASSERT_EQ(t->getTotalChannel(), 3);
  const double expect[] = {20.0, 1.0, 10.0};  // fT, uV, counts
  for (int k = 0; k < 3; ++k) {
    SCOPED_TRACE(k);
    CMDChannelqv* ch = t->getChannel(k);
    ASSERT_EQ(ch->getTotalSample(), 1000);
    EXPECT_NEAR(ch->getDataWave()[0], expect[k], 1e-6);
    EXPECT_NEAR(ch->getDataWave()[999], expect[k], 1e-6);
    ASSERT_NE(ch->getBkData(), nullptr);
    EXPECT_NEAR(ch->getBkData()[999], expect[k], 1e-6);
  }
  EXPECT_EQ(t->getChannel(0)->getChannelType(), 100);
  EXPECT_EQ(t->getChannel(2)->getChannelType(), 602);
  // The trigger's samples stay in the unit its label names; the scaled kinds show their own.
  EXPECT_EQ(str(t->getChannel(0)->getUnitShortName()), "fT");
  EXPECT_EQ(str(t->getChannel(1)->getUnitShortName()), "uV");
  EXPECT_EQ(str(t->getChannel(2)->getUnitShortName()), "bit");
}

TEST(Biomag4DDataFile, EveryDataFormatIsReadAndCalibrated) {
  // Gain 4 in the configuration and scale 3 in the data file's reference, so that a reader that
  // leaves either out, or uses the integer rule for floats, gives other values. Integers count
  // bits: raw x units per bit x scale / gain; floats are scaled by scale x gain.
  btifix::Config config = threeChannels();
  for (btifix::Channel& c : config.channels) c.gain = 4.0f;
  struct Case {
    int16_t format;
    double meg, eeg, trigger;  // fT, uV, raw
  };
  // Units per bit are single precision in the configuration.
  const double megBit = static_cast<double>(2e-15f), eegBit = static_cast<double>(1e-7f);
  const Case cases[] = {
      {1, 10 * megBit * 3 / 4 * 1e15, 10 * eegBit * 3 / 4 * 1e6, 10},
      {2, 10 * megBit * 3 / 4 * 1e15, 10 * eegBit * 3 / 4 * 1e6, 10},
      {3, 10 * 3 * 4 * 1e15, 10 * 3 * 4 * 1e6, 10 * 3 * 4},
      {4, 10 * 3 * 4 * 1e15, 10 * 3 * 4 * 1e6, 10 * 3 * 4},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.format);
    PdfRun run(config);
    Pdf p = threeChannelPdf({{64, 0.064f, {}}});
    p.format = c.format;
    for (ChannelRef& r : p.refs) r.scale = 3.0f;
    p.sample = constantTen;
    testsupport::MessageBoxRecorder boxes;
    ASSERT_EQ(run.read(p.bytes()), 1);
    EXPECT_EQ(boxes.count(), 0u);
    ASSERT_EQ(run.data.getTotalTrial(), 1);
    const double expect[] = {c.meg, c.eeg, c.trigger};
    for (int k = 0; k < 3; ++k) {
      const double* w = run.trial(0)->getChannel(k)->getDataWave();
      EXPECT_NEAR(w[0], expect[k], 1e-9 * std::fabs(expect[k])) << k;
      EXPECT_NEAR(w[63], expect[k], 1e-9 * std::fabs(expect[k])) << k;
    }
  }
}

TEST(Biomag4DDataFile, RecordInformationDescribesTheRecording) {
  struct Case {
    uint16_t systemType;
    const char* runTitle;
  };
  // From system type 4 on, the acquisition mode is counted from 1.
  for (const Case& k : {Case{7, "Acq Mode:4"}, Case{4, "Acq Mode:4"}, Case{3, "Acq Mode:3"}}) {
    SCOPED_TRACE(k.systemType);
    PdfRun run(threeChannels(k.systemType));
    Pdf p = threeChannelPdf({{500, 0.25f, {}}});
    p.inputEpochs = 7;
    ASSERT_EQ(run.read(p.bytes()), 1);
    CMEGRecordInfoqvProqv* info = run.data.getMEGRecordInfoqv();
    EXPECT_EQ(str(info->runTitle), k.runTitle);
    EXPECT_EQ(str(info->appName), "BTI(4D) software version:1");
    EXPECT_EQ(str(info->sensorFileName), "BTI(4D) " + std::to_string(k.systemType));
    EXPECT_EQ(str(info->instruments), "daq01");
    // Configuration values without a field of their own: site, fixed gain, volts per bit.
    EXPECT_EQ(str(info->auxText1), "Site A");
    EXPECT_DOUBLE_EQ(info->auxDouble1, 1.0);
    EXPECT_DOUBLE_EQ(info->auxDouble5, static_cast<double>(8.6304e-05f));
    EXPECT_EQ(str(info->runDescription), "Power supply frequency:50");
    EXPECT_EQ(str(info->dataDescription), "BTI(4D) file type:Bts");
    EXPECT_EQ(str(info->dataOrigin), "Total Channel:3 total edit class:2");
    EXPECT_EQ(str(info->collectionDescriptor), "X axis labels");
    EXPECT_EQ(info->channels, 3);
    EXPECT_EQ(info->trials, 1);
    EXPECT_EQ(info->trials4Avrg, 7);
    EXPECT_DOUBLE_EQ(info->sampleRate, 2000.0);
    EXPECT_DOUBLE_EQ(info->orgSampleRate, 2000.0);
    EXPECT_EQ(info->samplesPerTrial, 500);
    EXPECT_NEAR(info->epochTime, 1.0, 1e-6);
  }
}

TEST(Biomag4DDataFile, DurationsThatGiveNoRateLeaveItToTheSamplePeriod) {
  // The fixture's sample period is 1 ms.
  struct Case {
    float duration;
    double rate;
  };
  const Case cases[] = {{0.25f, 2000.0}, {0.0f, 1000.0}, {-1.0f, 1000.0}, {INFINITY, 1000.0}, {NAN, 1000.0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.duration);
    PdfRun run;
    ASSERT_EQ(run.read(threeChannelPdf({{500, c.duration, {}}}).bytes()), 1);
    EXPECT_NEAR(run.data.getMEGRecordInfoqv()->sampleRate, c.rate, 1e-6 * c.rate);
  }
}

TEST(Biomag4DDataFile, SeveralEpochsGiveOneTrialEachOrOneTrialForAll) {
  {
    PdfRun run;
    Pdf p = threeChannelPdf({{300, 0.3f, {}}, {300, 0.3f, {}}});
    p.sample = countingTrigger;
    testsupport::MessageBoxRecorder boxes;
    boxes.answer(IDNO);
    ASSERT_EQ(run.read(p.bytes()), 1);
    ASSERT_EQ(boxes.count(), 1u);
    EXPECT_EQ(str(boxes.texts()[0]), "Would you like to integrate 2 epochs to one epoch (trial)? ");
    ASSERT_EQ(run.data.getTotalTrial(), 2);
    EXPECT_EQ(run.data.getMEGRecordInfoqv()->samplesPerTrial, 300);
    EXPECT_DOUBLE_EQ(run.trial(1)->getChannel(2)->getDataWave()[5], 1005.0);
    EXPECT_DOUBLE_EQ(run.trial(0)->getChannel(2)->getDataWave()[299], 299.0);
  }
  {
    PdfRun run;
    Pdf p = threeChannelPdf({{300, 0.3f, {}}, {300, 0.3f, {}}});
    p.sample = countingTrigger;
    testsupport::MessageBoxRecorder boxes;
    boxes.answer(IDYES);
    ASSERT_EQ(run.read(p.bytes()), 1);
    ASSERT_EQ(run.data.getTotalTrial(), 1);
    EXPECT_EQ(run.data.getMEGRecordInfoqv()->samplesPerTrial, 600);
    const double* w = run.trial(0)->getChannel(2)->getDataWave();
    ASSERT_EQ(run.trial(0)->getChannel(2)->getTotalSample(), 600);
    EXPECT_DOUBLE_EQ(w[299], 299.0);
    EXPECT_DOUBLE_EQ(w[300], 1000.0);
    EXPECT_DOUBLE_EQ(w[599], 1299.0);
  }
}

// Epoch trials live in the working store: made from one model of the channels and each epoch's
// samples whenever they open, dropped while unchanged, nothing written, the raw copy equal to the
// samples as read.
TEST(Biomag4DDataFile, EpochTrialsAreMadeAgainFromOneModelWheneverTheyOpen) {
  PdfRun run;
  Pdf p = threeChannelPdf({{300, 0.3f, {}}, {300, 0.3f, {}}, {300, 0.3f, {}}});
  p.sample = countingTrigger;
  testsupport::MessageBoxRecorder boxes;
  boxes.answer(IDNO);
  ASSERT_EQ(run.read(p.bytes()), 1);
  ASSERT_EQ(run.data.getTotalTrial(), 3);
  const CDatasetTrials& store = run.data.getTrialStore();
  ASSERT_NE(store.recording, nullptr);
  EXPECT_EQ(store.recording->count(), 3);
  for (int e : {0, 2, 1, 0}) {
    SCOPED_TRACE(e);
    CMDTrialqv* t = run.trial(e);
    ASSERT_NE(t, nullptr);
    EXPECT_EQ(store.slots.origin(e), CTrialSlots::Origin::recording);
    const CMDChannelqv* c = t->getChannel(2);
    ASSERT_EQ(c->getTotalSample(), 300);
    EXPECT_DOUBLE_EQ(c->getDataWave()[7], e * 1000.0 + 7);
    ASSERT_NE(c->getBkData(), nullptr);
    EXPECT_DOUBLE_EQ(c->getBkData()[299], e * 1000.0 + 299);
  }
  EXPECT_FALSE(run.data.hasUnsavedTrials());
  // Nothing beside the recording.
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(run.dir.path()), std::filesystem::directory_iterator()), 1);
}

TEST(Biomag4DDataFile, UnequalEpochsAreCutToTheShortestAndKeepTheirOwnStart) {
  PdfRun run;
  Pdf p = threeChannelPdf({{500, 0.5f, {}}, {600, 0.6f, {}}});
  p.sample = countingTrigger;
  testsupport::MessageBoxRecorder boxes;
  boxes.answer(IDNO);
  ASSERT_EQ(run.read(p.bytes()), 1);
  ASSERT_EQ(boxes.count(), 2u);
  EXPECT_EQ(str(boxes.texts()[1]), "Epoch data points are not equal:500-600");
  ASSERT_EQ(run.data.getTotalTrial(), 2);
  EXPECT_EQ(run.data.getMEGRecordInfoqv()->samplesPerTrial, 500);  // what each trial holds
  EXPECT_EQ(run.trial(1)->getChannel(2)->getTotalSample(), 500);
  EXPECT_DOUBLE_EQ(run.trial(1)->getChannel(2)->getDataWave()[0], 1000.0);
  EXPECT_DOUBLE_EQ(run.trial(1)->getChannel(2)->getDataWave()[499], 1499.0);
}

TEST(Biomag4DDataFile, ASampleBlockShorterThanTheHeaderSaysAsksFirst) {
  Pdf p = threeChannelPdf({{1000, 1.0f, {}}});
  p.sample = countingTrigger;
  std::vector<uint8_t> b = p.bytes();
  // Four values fewer: the header moves 8 bytes down and the trailer says so.
  b.erase(b.begin(), b.begin() + 8);
  const size_t t = b.size() - 8;
  b[t + 7] = static_cast<uint8_t>(b[t + 7] - 8);
  for (int answer : {IDNO, IDYES}) {
    SCOPED_TRACE(answer);
    PdfRun run;
    testsupport::MessageBoxRecorder boxes;
    boxes.answer(answer);
    run.read(b);
    ASSERT_EQ(boxes.count(), 1u);
    EXPECT_EQ(str(boxes.texts()[0]), "Possible size error:1000 3 == 2996");
    if (answer == IDNO) {
      EXPECT_EQ(run.data.getTotalTrial(), 0);
    } else {
      ASSERT_EQ(run.data.getTotalTrial(), 1);
      // The values are taken as they lie: four missing values shift every point by one point
      // and one column, so the trigger column reads the next column's 10; a position past the
      // end of the block stays 0.
      const double* w = run.trial(0)->getChannel(2)->getDataWave();
      EXPECT_DOUBLE_EQ(w[0], 10.0);
      EXPECT_DOUBLE_EQ(w[998], 10.0);
      EXPECT_DOUBLE_EQ(w[999], 0.0);
    }
  }
}

TEST(Biomag4DDataFile, DamagedFilesAreRefusedWithoutTrials) {
  Pdf p = threeChannelPdf({{100, 0.1f, {}}});
  p.sample = constantTen;
  const std::vector<uint8_t> good = p.bytes();
  const size_t trailer = good.size() - 8;
  auto withTrailer = [&](int64_t offset) {
    std::vector<uint8_t> b = good;
    for (int i = 0; i < 8; ++i) b[trailer + static_cast<size_t>(i)] = static_cast<uint8_t>(static_cast<uint64_t>(offset) >> (56 - 8 * i));
    return b;
  };
  struct Case {
    const char* what;
    std::vector<uint8_t> bytes;
  };
  std::vector<Case> cases = {
      {"trailer beyond the end", withTrailer(static_cast<int64_t>(good.size()) + 100)},
      {"trailer before the start", withTrailer(-8)},
      {"header at the trailer", withTrailer(static_cast<int64_t>(trailer))},
      {"no trailer", std::vector<uint8_t>(good.begin(), good.begin() + 6)},
  };
  // Data formats the header cannot mean.
  for (int16_t format : {0, 5, 70, 102, -1}) {
    Pdf wrongFormat = p;
    wrongFormat.format = format;
    cases.push_back({"unknown data format", wrongFormat.bytes()});
  }
  // No channel at all.
  Pdf noChannels = p;
  noChannels.refs.clear();
  cases.push_back({"no channel", noChannels.bytes()});
  // The header block cut short (the trailer kept): every record must fit.
  const size_t header = 600;  // 100 points x 3 channels x 2 bytes, a multiple of 8
  for (size_t n = header; n < trailer; n += 24) {
    std::vector<uint8_t> cut(good.begin(), good.begin() + static_cast<long>(n));
    cut.insert(cut.end(), good.begin() + static_cast<long>(trailer), good.end());
    cases.push_back({"header cut", cut});
  }
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    PdfRun run;
    testsupport::MessageBoxRecorder boxes;
    EXPECT_EQ(run.read(c.bytes), 0);
    EXPECT_EQ(run.data.getTotalTrial(), 0);
    EXPECT_EQ(boxes.count(), 0u);
    EXPECT_FALSE(run.reader.pdfFailure.IsEmpty());  // the read's message says why
  }
}

TEST(Biomag4DDataFile, ReferencesWithoutAConfigurationRecordKeepZeros) {
  PdfRun run;
  Pdf p = threeChannelPdf({{100, 0.1f, {}}});
  p.sample = constantTen;
  p.refs[1].number = 77;
  p.refs[2].number = 78;
  testsupport::MessageBoxRecorder boxes;
  ASSERT_EQ(run.read(p.bytes()), 1);
  ASSERT_EQ(boxes.count(), 3u);
  EXPECT_EQ(str(boxes.texts()[0]), "Creating Original Channel reference failed!?");
  EXPECT_EQ(str(boxes.texts()[1]), "Creating Original Channel reference failed!?");
  EXPECT_EQ(str(boxes.texts()[2]), "Creating original channel error!?");
  CMDTrialqv* t = run.trial(0);
  EXPECT_NEAR(t->getChannel(0)->getDataWave()[50], 20.0, 1e-6);
  EXPECT_DOUBLE_EQ(t->getChannel(1)->getDataWave()[50], 0.0);
  EXPECT_EQ(t->getChannel(1)->sensorObject, nullptr);
}

TEST(Biomag4DDataFile, AColumnOutsideThePointLeavesTheChannelZero) {
  PdfRun run;
  Pdf p = threeChannelPdf({{100, 0.1f, {}}});
  p.sample = constantTen;
  p.refs[0].column = 3;
  ASSERT_EQ(run.read(p.bytes()), 1);
  EXPECT_DOUBLE_EQ(run.trial(0)->getChannel(0)->getDataWave()[0], 0.0);
  EXPECT_DOUBLE_EQ(run.trial(0)->getChannel(2)->getDataWave()[0], 10.0);
}

TEST(Biomag4DDataFile, EventsBecomeMarkerClassesByTheirFixedFlag) {
  PdfRun run;
  Pdf p = threeChannelPdf({{1000, 1.0f, {{"Stim", 0.25f, 0.5f, 0.01f, 0}, {"Other", 0.75f, 0.9f, 0.01f, 0}}}});
  p.fixedEvents = {{"Fixed", 0.5f, 0.6f, 0.002f, 1}};
  ASSERT_EQ(run.read(p.bytes()), 1);
  ASSERT_EQ(run.reader.addEpochEventMarkers(), 1);
  CMarkerManagerqv* trig = run.data.getTrigManager();
  ASSERT_EQ(trig->getTotalMarkqv(), 1);
  CMarkerDataqv* stim = trig->getMarker(0, false);
  EXPECT_EQ(str(stim->m_strName), "Stim");
  ASSERT_EQ(stim->getTotalTrgMrkPts(), 1);
  EXPECT_EQ(stim->getMarkPt(0)->trial, 0);
  EXPECT_DOUBLE_EQ(stim->getMarkPt(0)->timeBegin, 250.0);
  // The marked sample is the event's latency at the epoch's rate, as its time is.
  EXPECT_EQ(stim->getMarkPt(0)->ptBegin, 250);
  EXPECT_EQ(stim->m_nPostRangeCentre, 500);

  ASSERT_EQ(run.reader.addFixedEventMarkers(), 1);
  ASSERT_EQ(trig->getTotalMarkqv(), 2);
  CMarkerDataqv* fixed = trig->getMarker(1, false);
  EXPECT_EQ(str(fixed->m_strName), "Fixed");
  EXPECT_EQ(fixed->getTrigV(), 1);
  EXPECT_EQ(fixed->m_nPreRangeCentre, 500);  // 0.5 s at 1000 Hz
  EXPECT_DOUBLE_EQ(fixed->getMarkPt(0)->timeBegin, 500.0);
  EXPECT_EQ(fixed->getMarkPt(0)->ptBegin, 500);
}

TEST(Biomag4DDataFile, EventsOfATriggerValueMergeAndTimesOutOfRangeStayAtItsEnd) {
  PdfRun run;
  // 1000 points a second. Later events of flag 0 widen the first one's pre-trigger range by
  // their distance from it; a latency past any position is held at the range's end, one that is
  // no number is taken as 0.
  Pdf p = threeChannelPdf({{1000, 1.0f, {{"A", 0.1f, 0.2f, 0.01f, 0}, {"B", 1e30f, 1e30f, 0.01f, 7},
                                          {"C", NAN, 0.2f, 0.01f, 0}, {"D", 0.5f, 0.6f, 0.01f, 0}}}});
  ASSERT_EQ(run.read(p.bytes()), 1);
  ASSERT_EQ(run.reader.addEpochEventMarkers(), 1);
  CMarkerManagerqv* trig = run.data.getTrigManager();
  ASSERT_EQ(trig->getTotalMarkqv(), 2);
  CMarkerDataqv* a = trig->getMarker(0, false);
  EXPECT_EQ(str(a->m_strName), "A");
  EXPECT_EQ(a->getTotalTrgMrkPts(), 1);
  EXPECT_EQ(a->m_nPreRangeCentre, 100);
  EXPECT_EQ(a->m_nPreRangeDeviation, 400);  // D lies 400 points after A
  CMarkerDataqv* b = trig->getMarker(1, false);
  EXPECT_EQ(str(b->m_strName), "B");
  EXPECT_EQ(b->getTrigV(), 7);
  EXPECT_GT(b->m_nPreRangeCentre, 9000000000000000000LL);
}

TEST(Biomag4DDataFile, PointCountsTheFileCannotHoldMakeNoTrials) {
  // Epoch records that claim far more points than the file holds, or a negative count: even
  // when the user goes on past the size question, nothing that large is allocated.
  struct Case {
    const char* what;
    std::vector<Epoch> epochs;
  };
  const Case cases[] = {
      {"one huge epoch", {{1 << 30, 1.0f, {}}}},
      {"huge epochs joined", {{100, 0.1f, {}}, {1 << 30, 1.0f, {}}}},
      {"negative epoch joined", {{100, 0.1f, {}}, {-50, 0.1f, {}}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    PdfRun run;
    Pdf p = threeChannelPdf(c.epochs);
    p.sample = constantTen;
    p.writtenPoints = 100;  // the samples really in the file
    testsupport::MessageBoxRecorder boxes(IDYES);
    EXPECT_EQ(run.read(p.bytes()), 0);
    EXPECT_EQ(run.data.getTotalTrial(), 0);
    bool asked = false;
    for (const CString& t : boxes.texts()) {
      asked = asked || str(t).rfind("Possible size error:", 0) == 0;
      EXPECT_NE(str(t), "Not enough memory!");  // refused before any allocation was tried
    }
    EXPECT_TRUE(asked);
  }
}
