// Tests of the trial's source image and source-coherence image layers, its processing over all
// channels and the EEG average channel, on small trials.
#include "dataset/trial/MDTrial1Source.h"

#include "core/sensors/magnetic/MEGSensor.h"
#include "dataset/channel/MDChannelqv.h"
#include "dataset/trial/MDTrialqv.h"
#include "source/volume_source_coherence_image/FaceVolumSourceCoherenceImage.h"
#include "source/volume_source_coherence_image/VolumSourcCoherencImag.h"
#include "source/volume_source_image/FaceVolumSourceImage.h"
#include "source/volume_source_image/VolumSourcImag.h"
#include "testsupport/AllocFailure.h"
#include "testsupport/TestSupport.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace {

using testsupport::MessageBoxRecorder;

// ---------------------------------------------------------------------------------------------
// Source and source-coherence facades: one set of tests over both layers.

struct SourceLayer {
  using Face = CFaceVolumSourceImageqv;
  using Image = CVolumSourcImagqv;
  // The functions of both layer structs have the same names and parameters, so one test body can
  // drive either set of trial methods. Differences in the trial's own signatures are absorbed
  // here.
  static Face* get(CMDTrialqv& t, bool create) { return t.getVolumeSrcFaceqv(create); }
  static int set(CMDTrialqv& t, Face* f) { return t.setVolumeSrcFaceqv(f); }
  static int add(CMDTrialqv& t, Image* i, bool copy) { return t.addVolumeSrc(i, copy); }
  static int clean(CMDTrialqv& t) { return t._cleanTriallSourceData(); }
  // Looks at the stored facade without creating one, so that a check cannot change what it checks.
  static Face* slot(CMDTrialqv& t) { return t.getVolumeSrcFaceqv(false); }
  static constexpr const char* fullText =
      "This is no space for new Source Imaging Images, please delete one and try again!";
};

struct CoherenceLayer {
  using Face = CFaceVolumSourceCoherenceImageqv;
  using Image = CVolumSourcCoherencImagqv;
  // This layer takes its create flag as an int, hence the conversion.
  static Face* get(CMDTrialqv& t, bool create) { return t.getFaceVolumSourceCoherenceImageqv(create ? 1 : 0); }
  static int set(CMDTrialqv& t, Face* f) { return t.setFaceVolumeSourceCoherencImag(f); }
  // The copy flag is an int too. Passing 7 instead of 1 checks that any value other than 0 asks
  // for a copy.
  static int add(CMDTrialqv& t, Image* i, bool copy) { return t.addVolumeSourceCoherencImag(i, copy ? 7 : 0); }
  static int clean(CMDTrialqv& t) { return t._cleanTriallSourceCoherencData(); }
  static Face* slot(CMDTrialqv& t) { return t.getFaceVolumSourceCoherenceImageqv(0); }
  static constexpr const char* fullText =
      "This is no space for new Source Imaging Images, please delete one and try again!";
};

// The fixture holds nothing. It only carries the layer type, which the test bodies reach as
// TypeParam.
template <class Layer>
class TrialSourceFace : public ::testing::Test {};
using Layers = ::testing::Types<SourceLayer, CoherenceLayer>;
// Each typed test below runs once for every layer in the list, so a new test must use only names
// that both structs define.
TYPED_TEST_SUITE(TrialSourceFace, Layers);

TYPED_TEST(TrialSourceFace, FacadeIsMadeOnlyWhenAskedAndThenKept) {
  MessageBoxRecorder boxes;
  CMDTrialqv t;
  // The first calls must find nothing and make nothing. Once created, the same pointer has to come
  // back whatever the flag says, until the clean-up deletes the facade.
  EXPECT_EQ(TypeParam::get(t, false), nullptr);
  EXPECT_EQ(TypeParam::slot(t), nullptr);
  auto* face = TypeParam::get(t, true);
  ASSERT_NE(face, nullptr);
  EXPECT_EQ(TypeParam::get(t, true), face);
  EXPECT_EQ(TypeParam::get(t, false), face);
  EXPECT_EQ(TypeParam::clean(t), 1);
  EXPECT_EQ(TypeParam::slot(t), nullptr);
  EXPECT_EQ(boxes.count(), 0u);
}

TYPED_TEST(TrialSourceFace, FailedCreationReportsAndGivesNull) {
  MessageBoxRecorder boxes;
  CMDTrialqv t;
  // Built before the failure is armed, so that the refused allocation is one made by the trial.
  typename TypeParam::Image image;
  {
    allocfail::FailNothrowAllocation fail;
    EXPECT_EQ(TypeParam::get(t, true), nullptr);
    EXPECT_TRUE(fail.happened());
  }
  {
    // A second guard in a scope of its own arms the failure again. Here the add has to make the
    // facade first, so it fails with the facade's message and not one about the image.
    allocfail::FailNothrowAllocation fail;
    EXPECT_EQ(TypeParam::add(t, &image, true), 0);
  }
  EXPECT_EQ(TypeParam::slot(t), nullptr);
  ASSERT_EQ(boxes.count(), 2u);
  EXPECT_EQ(boxes.texts()[0], CString("Initializing volume source error!"));
  EXPECT_EQ(boxes.texts()[1], CString("Initializing volume source error!"));
}

TYPED_TEST(TrialSourceFace, ReplacingAFacadeAsksFirst) {
  MessageBoxRecorder boxes;
  CMDTrialqv t;
  // A plain new, because the trial takes ownership on success and deletes the facade when it is
  // replaced.
  auto* first = new typename TypeParam::Face;
  EXPECT_EQ(TypeParam::set(t, first), 1);  // an empty slot takes it without a question
  EXPECT_EQ(boxes.count(), 0u);
  EXPECT_EQ(TypeParam::slot(t), first);

  // Held by a smart pointer while it is unclear who will own it. After the No it still belongs to
  // the test.
  std::unique_ptr<typename TypeParam::Face> second(new typename TypeParam::Face);
  boxes.answer(IDNO);
  EXPECT_EQ(TypeParam::set(t, second.get()), 0);  // declined: nothing changes, the caller keeps it
  EXPECT_EQ(TypeParam::slot(t), first);
  ASSERT_EQ(boxes.count(), 1u);
  EXPECT_EQ(boxes.last(), CString("Would you like to delete the existing one?"));
  // The mask keeps the bits that choose the buttons, so an icon flag in the same value does not
  // matter.
  EXPECT_EQ(boxes.types()[0] & 0xF, static_cast<UINT>(MB_YESNO));

  boxes.answer(IDYES);
  EXPECT_EQ(TypeParam::set(t, second.get()), 1);
  // Ownership is given up only after the trial has accepted the facade. Without the release it
  // would be deleted twice.
  EXPECT_EQ(TypeParam::slot(t), second.release());

  boxes.answer(IDYES);
  // Null is treated as a replacement too, so it asks like any other. That makes the third
  // question.
  EXPECT_EQ(TypeParam::set(t, nullptr), 1);  // null empties the slot
  EXPECT_EQ(TypeParam::slot(t), nullptr);
  EXPECT_EQ(boxes.count(), 3u);
}

TYPED_TEST(TrialSourceFace, AddCopiesOrHandsOverTheImage) {
  MessageBoxRecorder boxes;
  CMDTrialqv t;
  // This image lives on the stack, so the facade may only hold a copy of it. The test on
  // samFiles[0] makes sure of that.
  typename TypeParam::Image kept;
  EXPECT_EQ(TypeParam::add(t, &kept, true), 1);  // makes the facade
  auto* face = TypeParam::slot(t);
  ASSERT_NE(face, nullptr);
  ASSERT_EQ(face->totalSamFiles, 1);
  EXPECT_NE(face->samFiles[0], &kept);

  // Without copying, the pointer itself is stored and the facade will delete it, so the image has
  // to come from new and is not deleted here.
  auto* given = new typename TypeParam::Image;
  EXPECT_EQ(TypeParam::add(t, given, false), 1);
  ASSERT_EQ(face->totalSamFiles, 2);
  EXPECT_EQ(face->samFiles[1], given);  // the facade owns it now
  // The image added last becomes the current one.
  EXPECT_EQ(face->crntSamFileID, 1);
  EXPECT_EQ(boxes.count(), 0u);
}

TYPED_TEST(TrialSourceFace, AFullFacadeRefusesTheImageWithZero) {
  MessageBoxRecorder boxes;
  CMDTrialqv t;
  typename TypeParam::Image image;
  // A facade holds 99 images. Adding copies lets one stack image fill it.
  for (int i = 0; i < 99; ++i) ASSERT_EQ(TypeParam::add(t, &image, true), 1);
  auto* extra = new typename TypeParam::Image;
  // Both forms are refused when full, each with one message. For the form that hands over, 0 tells
  // the caller that the image was not taken.
  EXPECT_EQ(TypeParam::add(t, extra, false), 0);  // refused: still the caller's
  EXPECT_EQ(TypeParam::add(t, &image, true), 0);
  EXPECT_EQ(TypeParam::slot(t)->totalSamFiles, 99);
  // No slot may hold the refused image, or the delete below would leave a dangling pointer that
  // the facade deletes again.
  for (int i = 0; i < 99; ++i) EXPECT_NE(TypeParam::slot(t)->samFiles[i], extra);
  delete extra;
  ASSERT_EQ(boxes.count(), 2u);
  EXPECT_EQ(boxes.last(), CString(TypeParam::fullText));
}

TYPED_TEST(TrialSourceFace, AFailedCopyGivesZero) {
  MessageBoxRecorder boxes;
  CMDTrialqv t;
  // The facade is made beforehand, so the failing allocation belongs to the copy of the image.
  ASSERT_NE(TypeParam::get(t, true), nullptr);
  typename TypeParam::Image image;
  {
    allocfail::FailNothrowAllocation fail;
    EXPECT_EQ(TypeParam::add(t, &image, true), 0);
    EXPECT_TRUE(fail.happened());
  }
  // The facade survives the failure, and its count must not include the image that could not be
  // copied.
  EXPECT_EQ(TypeParam::slot(t)->totalSamFiles, 0);
  EXPECT_EQ(boxes.count(), 1u);
}

// ---------------------------------------------------------------------------------------------
// Processing over all channels

struct Chan {
  const char* name;
  int type;
  std::vector<double> values;  // samples and backup; empty: the entry stays null
};

// Like fill() above the sensor tests, but with samples. The list order gives the indexes, and
// addData sets the samples and the backup to the same values, which the tests use as their
// starting point.
void build(CMDTrialqv& t, const std::vector<Chan>& specs) {
  ASSERT_EQ(t.allocateChannels(static_cast<int>(specs.size())), 1);
  for (size_t i = 0; i < specs.size(); ++i) {
    const Chan& s = specs[i];
    if (s.values.empty()) {
      // The entry becomes null but still counts, so loops over the channels have to step over it.
      t.setChannelPt(i, nullptr);
      continue;
    }
    CMDChannelqv* c = t.getChannelArray().at(i);
    c->setChannelName(CString(s.name), false);
    c->setChannelType(s.type);
    c->addData(static_cast<INT64>(s.values.size()), s.values.data());
  }
}

// Replaces a channel's backup by n copies of value.
void setBackup(CMDChannelqv* c, INT64 n, double value) {
  // With n = 0 the channel gets a null backup of length 0, which is how a test takes a backup
  // away.
  double* backup = n > 0 ? new double[n] : nullptr;
  for (INT64 i = 0; i < n; ++i) backup[i] = value;
  c->setBkData(backup, n);
}

// Returns a copy, so a result taken earlier does not change when the channel is processed again.
std::vector<double> samplesOf(const CMDChannelqv* c) {
  return std::vector<double>(c->getDataWave(), c->getDataWave() + c->getTotalSample());
}
// Uses the backup's own length, which can differ from the number of samples.
std::vector<double> backupOf(const CMDChannelqv* c) {
  return std::vector<double>(c->getBkData(), c->getBkData() + c->getBkDataSample());
}

// A trial on which nothing was allocated has to answer with 0, and with -1 for the look-up, rather
// than touch a missing array.
TEST(MDTrial2Process, OperationsOverAllChannelsNeedAChannelArray) {
  CMDTrialqv t;
  EXPECT_EQ(t.applyMEGSnsrGainDir2Chnls(true), 0);
  EXPECT_EQ(t.scaleWaveData(2.0, 1, 0), 0);
  EXPECT_EQ(t.setStimTrigChannel2AbsDc(1), 0);
  EXPECT_EQ(t.checkInitEegMeaAvrg(1), 0);
  EXPECT_EQ(t.findChnlID4NameS(CString("A")), -1);
}

TEST(MDTrial2Process, ScaleWorksOnEveryChannelAndTheBackupOnlyWhenAsked) {
  CMDTrialqv t;
  build(t, {{"A", 100, {1, 2}}, {"gap", 0, {}}, {"B", 302, {3}}});
  // The second argument decides about the backup. Here it is 0, so channel 0 goes from 1, 2 to 2,
  // 4 while its backup stays.
  EXPECT_EQ(t.scaleWaveData(2.0, 0, 99), 1);
  EXPECT_EQ(samplesOf(t.getChannelArray().at(0)), (std::vector<double>{2, 4}));
  EXPECT_EQ(backupOf(t.getChannelArray().at(0)), (std::vector<double>{1, 2}));
  // Now the backup is scaled too. Channel 2 had become 6 and turns into -6, but its backup missed
  // the first scaling and goes from 3 to -3.
  EXPECT_EQ(t.scaleWaveData(-1.0, 1, 0), 1);
  EXPECT_EQ(samplesOf(t.getChannelArray().at(2)), (std::vector<double>{-6}));
  EXPECT_EQ(backupOf(t.getChannelArray().at(2)), (std::vector<double>{-3}));
}

TEST(MDTrial2Process, TriggerChannelsBecomeAbsoluteAboveTheirMinimum) {
  CMDTrialqv t;
  build(t, {{"STIM", 600, {-3, 1, 2}}, {"gap", 0, {}}, {"EEG", 302, {-3, 1, 2}}});
  EXPECT_EQ(t.setStimTrigChannel2AbsDc(0), 1);
  // The absolute values 3, 1, 2 have the minimum 1, and subtracting it gives 2, 0, 1.
  EXPECT_EQ(samplesOf(t.getChannelArray().at(0)), (std::vector<double>{2, 0, 1}));
  EXPECT_EQ(backupOf(t.getChannelArray().at(0)), (std::vector<double>{-3, 1, 2}));
  EXPECT_EQ(samplesOf(t.getChannelArray().at(2)), (std::vector<double>{-3, 1, 2}));  // not a trigger channel
  // The second run includes the backup, which is still -3, 1, 2 and ends like the samples. The
  // samples already have the minimum 0, so running again does not shift them.
  EXPECT_EQ(t.setStimTrigChannel2AbsDc(1), 1);
  EXPECT_EQ(backupOf(t.getChannelArray().at(0)), (std::vector<double>{2, 0, 1}));
}

TEST(MDTrial2Process, SensorGainIsAppliedOnceWhenAsked) {
  CMDTrialqv t;
  build(t, {{"MLC11", 100, {1, -2}}, {"gap", 0, {}}, {"EEG", 302, {5}}});
  ASSERT_EQ(t.getChannelArray().at(0)->setGeomType(CMDChannel::geomMEGSensor), 1);
  CMEGSensorqv* sensor = t.getChannelArray().at(0)->getMEGSensorqv();
  ASSERT_NE(sensor, nullptr);
  // A gain of -3.5 is reported as -1.0, so only its sign reaches the data. The assertion below
  // pins this down before the samples are checked.
  sensor->initSensorInfo(CMEGSensor::hwSquid, 0, 0, 0, -3.5, 1.0, 1.0, 0.0);
  ASSERT_EQ(sensor->getSnsGainCtf(), -1.0);
  EXPECT_EQ(t.applyMEGSnsrGainDir2Chnls(true), 1);
  EXPECT_EQ(samplesOf(t.getChannelArray().at(0)), (std::vector<double>{-1, 2}));
  EXPECT_EQ(backupOf(t.getChannelArray().at(0)), (std::vector<double>{-1, 2}));
  // The trial must know that the gain is already in the samples, since a second multiplication by
  // -1 would silently bring back the old signs.
  EXPECT_EQ(t.applyMEGSnsrGainDir2Chnls(true), 1);  // already applied
  EXPECT_EQ(samplesOf(t.getChannelArray().at(0)), (std::vector<double>{-1, 2}));
  // Asking with false takes the gain out again, and the samples return to 1, -2.
  EXPECT_EQ(t.applyMEGSnsrGainDir2Chnls(false), 1);
  EXPECT_EQ(samplesOf(t.getChannelArray().at(0)), (std::vector<double>{1, -2}));
  EXPECT_EQ(samplesOf(t.getChannelArray().at(2)), (std::vector<double>{5}));
}

TEST(MDTrial2Process, NamePartFindsTheFirstChannelContainingIt) {
  CMDTrialqv t;
  build(t, {{"gap", 0, {}}, {"MLC11", 100, {1}}, {"MLC12", 100, {1}}, {"EEG Fp1", 302, {1}}});
  struct Case {
    const char* text;
    int index;
  };
  // The text must lie inside a channel name, with the same case. MLC fits channels 1 and 2 and
  // gives the lower index, while MLC11x is longer than any name it resembles.
  const Case cases[] = {{"MLC", 1}, {"C12", 2}, {"Fp1", 3}, {"mlc", -1}, {"MLC11x", -1}, {"XYZ", -1}};
  for (const Case& k : cases) {
    SCOPED_TRACE(k.text);
    EXPECT_EQ(t.findChnlID4NameS(CString(k.text)), k.index);
  }
  // The sensor look-up goes the other way: a channel name inside the text.
  EXPECT_EQ(t.getChannelID4Name(CString("MLC")), -1);
  EXPECT_EQ(t.getChannelID4Name(CString("MLC11x")), 1);
}

TEST(MDTrial2Process, ChannelDataAccessByIndex) {
  CMDTrialqv t;
  build(t, {{"A", 100, {1, 2, 3}}, {"gap", 0, {}}, {"B", 302, {4, 5}}});
  // Channel 2 gets 4 backup values against 2 samples, so a method that returned the wrong one of
  // the two lengths would be noticed.
  setBackup(t.getChannelArray().at(2), 4, 9.0);
  t.setStoredCurrentChannel(2);
  struct Case {
    int index;
    const CMDChannelqv* channel;
    INT64 samples, backup;
  };
  // Index -1 follows the current channel, here 2, but -2 has no such meaning and counts as out of
  // range, like 3. The empty entry gives null and 0 as well.
  const Case cases[] = {
      {0, t.getChannelArray().at(0), 3, 3}, {-1, t.getChannelArray().at(2), 2, 4}, {2, t.getChannelArray().at(2), 2, 4},
      {1, nullptr, 0, 0},       {3, nullptr, 0, 0},        {-2, nullptr, 0, 0},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.index);
    // Pointers are compared, not values: the caller gets the channel's own buffer.
    EXPECT_EQ(t.getChannMEGData(k.index), k.channel ? k.channel->getDataWave() : nullptr);
    EXPECT_EQ(t.getChnlBkData(k.index), k.channel ? k.channel->getBkData() : nullptr);
    EXPECT_EQ(t.getChnlBkDataSz(k.index), k.backup);
    EXPECT_EQ(t.getTotalSample(k.index), k.samples);
  }
  CMDTrialqv empty;
  EXPECT_EQ(empty.getChannMEGData(-1), nullptr);
  EXPECT_EQ(empty.getChnlBkData(0), nullptr);
  EXPECT_EQ(empty.getChnlBkDataSz(0), 0);
  EXPECT_EQ(empty.getTotalSample(-1), 0);
}

// ---------------------------------------------------------------------------------------------
// EEG average channel

std::vector<double> filled(size_t n, double v) { return std::vector<double>(n, v); }

// Measuring EEG channels of 1000 and 500 samples, a null entry, a reference and an EKG channel
// that do not take part, and one backup shorter than its samples.
void buildAverageTrial(CMDTrialqv& t) {
  // The reference and the EKG channel hold 100, far above the others, so that letting either into
  // the average would show clearly.
  build(t, {{"Fp1", 302, filled(1000, 1)},
            {"gap", 0, {}},
            {"Fp2", 303, filled(1000, 2)},
            {"REF", 300, filled(1000, 100)},
            {"F3", 302, filled(500, 4)},
            {"EKG", 330, filled(2000, 100)},
            {"F4", 302, filled(1000, 8)}});
  // Each backup holds ten times the sample value: 10, 20, 40 and 80. An average taken from the
  // wrong buffer would therefore be off by about that factor.
  for (int i : {0, 2, 4, 6}) setBackup(t.getChannelArray().at(i), t.getChannelArray().at(i)->getTotalSample(), 10 * t.getChannelArray().at(i)->getDataWave()[0]);
  // F4 keeps 1000 samples but only 300 backup values, so the two averages need separate counts of
  // the channels that reach a position.
  setBackup(t.getChannelArray().at(6), 300, 80);
}

TEST(MDTrial2Process, EegAverageDividesEachSampleByTheChannelsThatReachIt) {
  MessageBoxRecorder boxes;
  CMDTrialqv t;
  buildAverageTrial(t);
  t.setStoredCurrentChannel(4);
  // The old channel pointers are kept to show that the append moves neither the channels nor their
  // order, even if the array itself is allocated anew.
  CMDChannelqv* const* before = t.getAllChannelPt();
  std::vector<CMDChannelqv*> old(before, before + t.getTotalChannel());

  // With 0 the call only tells whether the average channel is there. It returns 1 for the same
  // argument once the channel exists.
  EXPECT_EQ(t.checkInitEegMeaAvrg(0), 0);  // not asked to create
  EXPECT_EQ(t.getTotalChannel(), 7);
  ASSERT_EQ(t.checkInitEegMeaAvrg(1), 1);
  ASSERT_EQ(t.getTotalChannel(), 8);
  // Adding the channel does not make it current.
  EXPECT_EQ(t.getChannelArray().current(), 4);
  EXPECT_EQ(std::vector<CMDChannelqv*>(t.getAllChannelPt(), t.getAllChannelPt() + 7), old);

  const CMDChannelqv* avg = t.getChannelArray().at(7);
  ASSERT_NE(avg, nullptr);
  EXPECT_EQ(avg->getChannelType(), 360);
  EXPECT_EQ(avg->getChannelTypeName(), CString("EEG MEASURE CHANNEL AVERAGE"));
  EXPECT_EQ(avg->recordedName, CString("EEG MEASURE CHANNEL AVERAGE"));
  EXPECT_EQ(avg->getSensorTypeName(), CString("EEG MEASURE CHANNEL AVERAGE"));
  ASSERT_EQ(avg->getTotalSample(), 1000);
  ASSERT_EQ(avg->getBkDataSample(), 1000);
  struct Case {
    INT64 i;
    double sample, backup;
  };
  // The rows sit on both sides of each change. Samples: (1 + 2 + 4 + 8) / 4 = 15 / 4 up to 499,
  // then F3 ends and 11 / 3 is left. Backup: 150 / 4 up to 299, 70 / 3 once F4 has ended, and (10
  // + 20) / 2 from 500.
  const Case cases[] = {
      {0, 15.0 / 4, 150.0 / 4},   {299, 15.0 / 4, 150.0 / 4}, {300, 15.0 / 4, 70.0 / 3},
      {499, 15.0 / 4, 70.0 / 3},  {500, 11.0 / 3, 30.0 / 2},  {999, 11.0 / 3, 30.0 / 2},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.i);
    EXPECT_DOUBLE_EQ(avg->getDataWave()[k.i], k.sample);
    EXPECT_DOUBLE_EQ(avg->getBkData()[k.i], k.backup);
  }

  EXPECT_EQ(t.checkInitEegMeaAvrg(1), 1);  // already there: nothing added
  EXPECT_EQ(t.checkInitEegMeaAvrg(0), 1);
  EXPECT_EQ(t.getTotalChannel(), 8);
  EXPECT_EQ(boxes.count(), 0u);
}

TEST(MDTrial2Process, EegAverageTakesItsLengthFromTheFirstChannel) {
  CMDTrialqv t;
  // Channel 0 is a MEG channel that takes no part in the average, yet its 3 samples set the
  // length. The first value is (1 + 3) / 2 = 2, and the next two come from Fp1 alone.
  build(t, {{"MEG", 100, {0, 0, 0}}, {"Fp1", 302, {1, 2, 3, 4, 5}}, {"Fp2", 302, {3}}});
  ASSERT_EQ(t.checkInitEegMeaAvrg(1), 1);
  // Longer channels are cut; where no channel reaches, the value stays 0.
  EXPECT_EQ(samplesOf(t.getChannelArray().at(3)), (std::vector<double>{2, 2, 3}));

  CMDTrialqv u;
  build(u, {{"MEG", 100, {0, 0, 0, 0}}, {"Fp1", 302, {6, 8}}});
  ASSERT_EQ(u.checkInitEegMeaAvrg(1), 1);
  // Positions 2 and 3 are reached by no channel, so the count there is 0 and the division has to
  // be left out.
  EXPECT_EQ(samplesOf(u.getChannelArray().at(2)), (std::vector<double>{6, 8, 0, 0}));
}

TEST(MDTrial2Process, EegAverageIsNotMadeWithoutWhatItNeeds) {
  struct Case {
    const char* what;
    std::vector<Chan> channels;
    bool noBackup;
  };
  // Three reasons to refuse: no channel that takes part, no first entry to give the length, and a
  // first channel whose backup is empty. In the last case the samples alone would have been enough
  // for an average.
  const Case cases[] = {
      {"reference and EKG only", {{"REF", 300, {1, 2}}, {"EKG", 330, {3, 4}}}, false},
      {"first channel missing", {{"gap", 0, {}}, {"Fp1", 302, {1, 2}}}, false},
      {"first channel without a backup", {{"Fp1", 302, {1, 2}}, {"Fp2", 302, {1, 2}}}, true},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.what);
    MessageBoxRecorder boxes;
    CMDTrialqv t;
    build(t, k.channels);
    if (k.noBackup) setBackup(t.getChannelArray().at(0), 0, 0);
    CMDChannelqv** before = t.getAllChannelPt();
    EXPECT_EQ(t.checkInitEegMeaAvrg(1), 0);
    EXPECT_EQ(t.getTotalChannel(), static_cast<int>(k.channels.size()));
    // The same array pointer shows that the trial was left alone, and no message appears because
    // these cases are not errors.
    EXPECT_EQ(t.getAllChannelPt(), before);
    EXPECT_EQ(boxes.count(), 0u);
  }
}

TEST(MDTrial2Process, EegAverageLeavesTheTrialAsItWasWhenMemoryRunsOut) {
  // Each round lets one more allocation succeed before one is refused, so every allocation of the
  // call fails once. A new trial is built each time, so no round starts from the remains of
  // another.
  for (int skip = 0;; ++skip) {
    SCOPED_TRACE(skip);
    MessageBoxRecorder boxes;
    CMDTrialqv t;
    buildAverageTrial(t);
    CMDChannelqv** before = t.getAllChannelPt();
    int result = 0;
    bool refused = false;
    {
      // Armed only after the trial is built, so that the counted allocations are those of the
      // average channel.
      allocfail::FailNothrowAllocation fail(skip);
      result = t.checkInitEegMeaAvrg(1);
      refused = fail.happened();
    }
    // Nothing was refused, so skip has passed the last allocation and the call must succeed. The
    // check that skip is above 0 makes sure at least one failure was really tried.
    if (!refused) {
      EXPECT_EQ(result, 1);
      EXPECT_GT(skip, 0);
      break;
    }
    EXPECT_EQ(result, 0);
    EXPECT_EQ(t.getTotalChannel(), 7);
    // After a refusal the old array must still be in place with its 7 channels, wherever in the
    // work the memory ran out.
    EXPECT_EQ(t.getAllChannelPt(), before);
    // Ends the test if the call never gets through without a refusal, instead of looping forever.
    ASSERT_LT(skip, 50);
  }
}

}  // namespace
