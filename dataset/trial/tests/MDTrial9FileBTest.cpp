// Tests of the trial archive "MEGTRIALQV" in its current and older layouts, and of the trial
// text export.
#include "dataset/trial/MDTrial9FileB.h"

#include "dataset/trial/tests/TrialBytes.h"

#include "afx/Exception.h"
#include "afxui/Document.h"
#include "analysis/channel_coherence/SnsCohFace.h"
#include "analysis/spectrum_cc/MEGSpctmCCDataFace.h"
#include "core/sensors/electric/EEGelectrode.h"
#include "dataset/spectrum/SpctmTrial.h"
#include "outside/me_ica_data/FaceIca.h"
#include "outside/me_ica_data/TrialIcaData.h"
#include "source/source_coherence/SrcCohFace.h"
#include "source/volume_source_coherence_image/FaceVolumSourceCoherenceImage.h"
#include "source/volume_source_image/FaceVolumSourceImage.h"
#include "testsupport/AllocFailure.h"
#include "testsupport/TestSupport.h"
#include "virtual_sensors/virtual_sensor_data/FaceVirtChnlSpctm.h"
#include "virtual_sensors/virtual_sensor_data/FaceVirtChnlWave.h"
#include "virtual_sensors/virtual_sensor_data/VirtChnlSpctm.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

using namespace trialtest;

namespace {

// Belongs at the start of a test body. GTEST_SKIP returns from the function it is expanded in, so
// inside a helper it would leave only the helper and the test would run on. Tests that only read
// older layouts do without it, since those layouts nest no package.
#define REQUIRE_PACKAGE_ARCHIVE()                                                                     \
  if (!packageArchiveReady()) {                                                                       \
    GTEST_SKIP() << "the virtual-sensor wave package cannot store its record yet; the current trial " \
                    "layout nests it";                                                                \
  }

std::vector<CString> texts(std::initializer_list<const char*> list) {
  std::vector<CString> out;
  for (const char* t : list) out.emplace_back(t);
  return out;
}

// Reads the bytes with serializeqv and returns its result. Archive exceptions are not caught here,
// so a test on cut files has to catch them. The optional remaining tells how many bytes the reader
// left unread.
int load(CMDTrialqv& t, const std::vector<BYTE>& bytes, ULONGLONG* remaining = nullptr) {
  return testsupport::loadWith(bytes, [&](CArchive& ar) { return t.serializeqv(ar); }, remaining);
}

// Writes the trial into memory and returns the bytes, whatever the outcome. A test that cares
// whether the write succeeded must pass result, because a failed write is not visible from the
// bytes.
std::vector<BYTE> store(CMDTrialqv& t, int* result = nullptr) {
  return testsupport::storeWith([&](CArchive& ar) { return t.serializeqv(ar); }, result);
}

// The sections of the stored layouts, as the tests name them.
enum S { basic, chans, vs, vsc, spctm, trig, head, coh, cxc, virtOld, mont, ica, seeg, wave, tail };

// The bytes of one section with the values the tests expect after reading.
Bytes sectionBytes(S s) {
  Bytes b;
  switch (s) {
    case basic: return basicSection();
    case chans:
      return b.i32(1).i32(2).i32(1).i32(1).append(channelRecord(channelA())).i32(1).append(channelRecord(channelB()));
    case vs:
    case vsc:
    case coh:
    case cxc:
    // A lone zero stands for an absent result, so these five sections look alike in the file. If
    // one is left out or added by mistake, the reader takes the next section's bytes for it, and
    // the error surfaces further on.
    case ica: return b.i32(0);
    // One present flag for each of the three kinds of trial spectrum, in the order of the kind
    // index that getSpctmTrial takes.
    case spctm: return b.i32(0).i32(0).i32(0);
    case trig: return trigMarkSection();
    case head: return headLocationRecord("new");
    case virtOld: return b.i32(0).i32(0).i32(0);
    case mont: return montageSection();
    // The current probe comes first and the number of slots second; -1 goes with an empty list.
    case seeg: return b.i32(-1).i32(0);
    case wave: return waveResultRecord(7, 8);
    case tail: return b.i32(1).i64(4);
  }
  return b;
}

// Joins a header and the sections in the order given. The sections carry no names in the file, so
// the list has to be exactly what the reader expects for that version; the version number is the
// only hint it gets.
Bytes layoutBytes(int version, const std::vector<S>& sections) {
  Bytes f;
  f.str("MEGTRIALQV").i32(version);
  for (S s : sections) f.append(sectionBytes(s));
  return f;
}

// Serves two purposes: it is the file order of layout 20190906, and, since it names every value of
// S, the list the checks walk to cover the whole trial. A section added to the enum needs a place
// in those checks without changing this stored layout.
const std::vector<S> k20190906 = {basic, chans, vs, vsc, spctm, trig, head, coh, cxc, virtOld, mont, ica, seeg, wave, tail};

// A trial whose every stored member holds something no fixture uses.
void fillOther(CMDTrialqv& t) {
  // Three channels with current 2 differ from the fixtures' two with current 1, so neither the
  // count nor the index can match by chance after a load.
  setChannels(t, {makeChannel({"old1", "", "", 1, 0, {1}}), makeChannel({"old2", "", "", 1, 0, {2}}),
                  makeChannel({"old3", "", "", 1, 0, {3}})},
              2);
  {
    CTrialIdentity identity = t.getTrialIdentity();
    identity.name = "old";
    identity.filePath = "/old/path.trl";
    t.setTrialIdentity(identity);
  }
  t.setTrialGood(1);
  {
    CTrialSensorLayout layout = t.getSensorLayout();
    layout.megExtent.projScale = 9.0;
    // This value has no place in the file. A load has to carry it over from the trial read into,
    // which is why expectNew looks for 77.
    layout.megExtent.reservedValue = 77;
    t.setSensorLayout(layout);
  }
  {
    CTrialTrigMark mark = t.getTrigMark();
    mark.sourceName = "oldMark";
    mark.value1 = -1;
    t.setTrigMark(mark);
  }
  t.getTrialHeadLocat()->localizeLabel = "old";
  // The getters from here to the source coherence create their result when the last or only flag
  // asks for it. The fixtures store these results as absent, so a load that reads the section must
  // remove them, and mere presence is enough to tell old from new.
  t.getVolumeSrcFaceqv(true);
  t.getFaceVolumSourceCoherenceImageqv(1);
  t.getSpctmTrial(true, 0);
  // Marks the spectrum, so that a kept one can be told from a freshly made one.
  t.getSpctmTrial(false, 0)->m_timePt = 99;
  t.getCoherenceFaceqvTime(true);
  t.getTrlSpctmCCDataFace(1);
  // An index equal to the present total, together with the create flag, adds a wave set at the
  // end. expectOld then counts one.
  t.getFaceVirtChnlWave(t.getTotalFaceVirtSnsWave(), 1);
  t.getFaceVirtChnlSpctmqv(1);
  t.getFaceSrcCoh(1);
  {
    CMontageApplied applied = t.getMontageApplied();
    applied.commonRef = 5;
    t.setMontageApplied(applied);
  }
  t.getFaceIca(1);
  t.addSeegProbe(new CSeegProbeqv);
  t.setSeegProbeCrntID(0);
  t.getTrialWaveResults()->trialValue1 = 91;
  t.setResampling({0, 9});
}

// What fillOther set, section by section.
void expectOld(CMDTrialqv& t, S s) {
  // Each section is checked by itself, so a test can demand old values for some sections and new
  // ones for the rest. An ASSERT that fails ends this call only; the caller's loop continues with
  // the next section.
  switch (s) {
    case basic:
      EXPECT_EQ(t.getTrialName(), CString("old"));
      EXPECT_EQ(t.getSensorLayout().megExtent.projScale, 9.0);
      break;
    case chans:
      ASSERT_EQ(t.getTotalChannel(), 3);
      EXPECT_EQ(t.getChannelName(0), CString("old1"));
      EXPECT_EQ(t.getChannelArray().current(), 2);
      break;
    case vs: EXPECT_NE(t.getVolumeSrcFaceqv(false), nullptr); break;
    case vsc: EXPECT_NE(t.getFaceVolumSourceCoherenceImageqv(0), nullptr); break;
    case spctm:
      ASSERT_NE(t.getSpctmTrial(false, 0), nullptr);
      EXPECT_EQ(t.getSpctmTrial(false, 0)->m_timePt, 99);
      break;
    case trig: EXPECT_EQ(t.getTrigMark().sourceName, CString("oldMark")); break;
    case head: EXPECT_EQ(t.getTrialHeadLocat()->localizeLabel, CString("old")); break;
    case coh: EXPECT_NE(t.getCoherenceFaceqvTime(false), nullptr); break;
    case cxc: EXPECT_NE(t.getTrlSpctmCCDataFace(0), nullptr); break;
    case virtOld:
      EXPECT_EQ(t.getTotalFaceVirtSnsWave(), 1);
      EXPECT_NE(t.getFaceVirtChnlSpctmqv(0), nullptr);
      EXPECT_NE(t.getFaceSrcCoh(0), nullptr);
      break;
    case mont: EXPECT_EQ(t.getMontageApplied().commonRef, 5); break;
    case ica: EXPECT_NE(static_cast<CFaceIcaqv*>(t.getFaceIca(0)), nullptr); break;
    case seeg: EXPECT_EQ(t.getTotalSeegProbe(), 1); break;
    case wave: EXPECT_EQ(t.getTrialWaveResults()->trialValue1, 91); break;
    case tail: EXPECT_EQ(t.getResampling().step, 9); break;
  }
}

// What sectionBytes stores, section by section.
void expectNew(CMDTrialqv& t, S s) {
  // The trial must have gone through fillOther before the load: the basic section expects the
  // unstored 77 to have survived. Used on a plain new trial, that check has nothing to rely on.
  switch (s) {
    case basic:
      EXPECT_EQ(t.getReservedValues().value1, 11);
      EXPECT_EQ(t.isGoodTrial(), 0);
      EXPECT_EQ(t.getSensorLayout().megLaidOut2D, 1);
      EXPECT_EQ(t.getReservedValues().value2, 12);
      EXPECT_EQ(t.getReservedValues().value3, 13);
      EXPECT_EQ(t.getTrialName(), CString("Trial7"));
      EXPECT_EQ(t.getTrialPath(), CString("C:\\data\\t7.trl"));
      EXPECT_EQ(t.getTrialIdentity().virtualTrial, 1);
      EXPECT_EQ(t.getTrialIdentity().origin, 2);
      EXPECT_EQ(t.getTrialIdentity().index, 7);
      EXPECT_EQ(t.getSensorLayout().megExtent.xMin3D, -1.0);
      EXPECT_EQ(t.getSensorLayout().megExtent.yMax3D, 2.0);
      EXPECT_EQ(t.getSensorLayout().megExtent.zMin3D, -3.0);
      EXPECT_EQ(t.getSensorLayout().megExtent.xMax2D, 0.875);
      EXPECT_EQ(t.getSensorLayout().megExtent.yMin2D, 0.25);
      EXPECT_EQ(t.getSensorLayout().megExtent.projScale, 4.0);
      EXPECT_EQ(t.getSensorLayout().megExtent.reservedValue, 77);  // not stored
      break;
    case chans: {
      ASSERT_EQ(t.getTotalChannel(), 2);
      EXPECT_EQ(t.getChannelArray().current(), 1);
      const CMDChannelqv* a = t.getChannel(0);
      const CMDChannelqv* b = t.getChannel(1);
      ASSERT_NE(a, nullptr);
      ASSERT_NE(b, nullptr);
      EXPECT_EQ(a->channelName, CString("MLC11"));
      EXPECT_EQ(a->recordedName, CString("MLC11-1609"));
      EXPECT_EQ(a->channelType, 100);
      EXPECT_EQ(a->megListIndex, 4);
      EXPECT_EQ(samplesOf(a), (std::vector<double>{1.5, -2.5}));
      EXPECT_EQ(b->channelName, CString("EEG001"));
      EXPECT_EQ(b->channelTypeName, CString("EEG"));
      EXPECT_EQ(samplesOf(b), (std::vector<double>{7, 8, 9}));
      EXPECT_EQ(b->getBkDataSample(), 3);
      break;
    }
    case vs: EXPECT_EQ(t.getVolumeSrcFaceqv(false), nullptr); break;
    case vsc: EXPECT_EQ(t.getFaceVolumSourceCoherenceImageqv(0), nullptr); break;
    case spctm:
      // All three kinds have to be empty, although fillOther had created only kind 0.
      for (int kind = 0; kind < 3; ++kind) EXPECT_EQ(t.getSpctmTrial(false, kind), nullptr);
      break;
    case trig:
      EXPECT_EQ(t.getTrigMark().value1, 5000);
      EXPECT_EQ(t.getTrigMark().value2, 2.5);
      EXPECT_EQ(t.getTrigMark().value3, 3);
      EXPECT_EQ(t.getTrigMark().sourceName, CString("Stim"));
      EXPECT_EQ(t.getTrigMark().value4, 4);
      EXPECT_EQ(t.getTrigMark().value5, 6);
      break;
    case head: EXPECT_EQ(t.getTrialHeadLocat()->localizeLabel, CString("new")); break;
    case coh: EXPECT_EQ(t.getCoherenceFaceqvTime(false), nullptr); break;
    case cxc: EXPECT_EQ(t.getTrlSpctmCCDataFace(0), nullptr); break;
    case virtOld:
      EXPECT_EQ(t.getTotalFaceVirtSnsWave(), 0);
      EXPECT_EQ(t.getFaceVirtChnlSpctmqv(0), nullptr);
      EXPECT_EQ(t.getFaceSrcCoh(0), nullptr);
      break;
    case mont: {
      EXPECT_EQ(t.getMontageApplied().commonRef, 1);
      EXPECT_EQ(t.getMontageApplied().individualRef, 0);
      ASSERT_NE(t.getMontageCr(), nullptr);
      EXPECT_EQ(t.getMontageCr()->refName, CString("CAR"));
      EXPECT_EQ(t.getMontageCr()->refDivisor, 2.0);
      EXPECT_EQ(t.getMontageCr()->crFlag, 0);
      ASSERT_EQ(t.getMontageCr()->refTerms.GetSize(), 1);
      EXPECT_EQ(static_cast<CMtgChnlOperatorqv*>(t.getMontageCr()->refTerms[0])->chnlName, CString("EEG001"));
      // The empty slot is not read back as a unit.
      ASSERT_EQ(t.getMontageIrCount(), 1);
      auto* ir = static_cast<CMtgUnit4IndividualRefqv*>(t.getMontageIr(0));
      EXPECT_EQ(ir->input1Id, 1);
      EXPECT_EQ(ir->input2Name, CString("Refs"));
      break;
    }
    case ica: EXPECT_EQ(static_cast<CFaceIcaqv*>(t.getFaceIca(0)), nullptr); break;
    case seeg:
      EXPECT_EQ(t.getTotalSeegProbe(), 0);
      // With no probes left, the current index has to be -1; fillOther had set it to 0.
      EXPECT_EQ(t.getSeegProbeList().current, -1);
      break;
    case wave:
      EXPECT_EQ(t.getTrialWaveResults()->trialValue1, 7);
      EXPECT_EQ(t.getTrialWaveResults()->trialValue2, 8);
      break;
    case tail:
      EXPECT_EQ(t.getResampling().averaged, 1);
      EXPECT_EQ(t.getResampling().step, 4);
      break;
  }
}

// The current layout, built by hand from the field tables.
std::vector<BYTE> currentFixture() {
  Bytes f;
  // The current layout has version 20190730, a lower number than the older 20190906. A larger
  // number does not mean a newer layout, so versions must not be put in order by size.
  f.str("MEGTRIALQV").i32(20190730);
  for (S s : {basic, chans, vs, vsc, spctm, trig, head, coh, cxc}) f.append(sectionBytes(s));
  // The only difference from the section order of 20190906: where that layout has three numbers
  // for the virtual sensors, the current one nests the wave package record, followed by two flags
  // for the absent spectra and source coherence.
  f.append(packageRecord()).i32(0).i32(0);
  for (S s : {mont, ica, seeg, wave, tail}) f.append(sectionBytes(s));
  return f.b;
}

// The same trial as currentFixture, set through the class's own methods. The store test needs the
// two to agree in every byte, and expectNew holds the values a third time, so a change here has to
// be made in all three.
void buildCurrent(CMDTrialqv& t) {
  basicValues(t);
  setChannels(t, {makeChannel(channelA()), makeChannel(channelB())}, 1);
  trigMarkValues(t);
  t.getTrialHeadLocat()->localizeLabel = "new";
  montageValues(t);
  t.setSeegProbeCrntID(-1);
  t.getTrialWaveResults()->trialValue1 = 7;
  t.getTrialWaveResults()->trialValue2 = 8;
  t.setResampling({1, 4});
}

// The trial fillOther made, checked in every section.
void expectUnchanged(CMDTrialqv& t) {
  for (S s : k20190906) expectOld(t, s);
  // Checked separately because expectOld compares the name and the scale of the basic section but
  // not the path.
  EXPECT_EQ(t.getTrialPath(), CString("/old/path.trl"));
}

}  // namespace

TEST(CMDTrial9FileB, LoadsTheCurrentLayout) {
  REQUIRE_PACKAGE_ARCHIVE();
  testsupport::MessageBoxRecorder box;
  CMDTrialqv t;
  fillOther(t);
  ULONGLONG remaining = 99;
  ASSERT_EQ(load(t, currentFixture(), &remaining), 1);
  EXPECT_EQ(remaining, 0u);
  EXPECT_TRUE(box.texts().empty());
  // The trace shows the enum value as a number, counted from 0 for basic: a failure marked 10 is
  // in the montage section and one marked 14 in the tail.
  for (S s : k20190906) {
    SCOPED_TRACE(static_cast<int>(s));
    expectNew(t, s);
  }
}

TEST(CMDTrial9FileB, StoresTheCurrentLayoutByteForByte) {
  REQUIRE_PACKAGE_ARCHIVE();
  testsupport::MessageBoxRecorder box;
  CMDTrialqv t;
  buildCurrent(t);
  // Facades whose records cannot store anything yet are written as absent.
  t.getFaceIca(1);
  // Starts as failure, so the 1 expected below must come from the write itself.
  int result = 0;
  EXPECT_EQ(store(t, &result), currentFixture());
  EXPECT_EQ(result, 1);
  EXPECT_TRUE(box.texts().empty());
}

// A trial's ICA results come back from its archive; a record of them that cannot be read is
// said and passed, and the trial is read without them.
TEST(CMDTrial9FileB, IcaResultsComeBackOrAreLeftOutWhenTheirRecordIsDamaged) {
  testsupport::MessageBoxRecorder box;
  CMDTrialqv t;
  buildCurrent(t);
  // Two rows of two weights and two components of three samples. The component waves differ in
  // each value, so the check of component 1 against 8, 9, 10 also catches rows that were swapped.
  double w0[] = {1, 2}, w1[] = {3, 4}, y0[] = {5, 6, 7}, y1[] = {8, 9, 10};
  double* w[] = {w0, w1};
  double* y[] = {y0, y1};
  auto* entry = new CTrialIcaDataqv;
  ASSERT_EQ(entry->addIcaData(2, 2, 3, w, w, y), 1);
  static_cast<CFaceIcaqv*>(t.getFaceIca(1))->appendIcaData(entry);
  int result = 0;
  const std::vector<BYTE> stored = store(t, &result);
  ASSERT_EQ(result, 1);
  {
    CMDTrialqv read;
    ULONGLONG remaining = 99;
    ASSERT_EQ(load(read, stored, &remaining), 1);
    EXPECT_EQ(remaining, 0u);
    auto* face = static_cast<CFaceIcaqv*>(read.getFaceIca(0));
    ASSERT_NE(face, nullptr);
    ASSERT_EQ(face->getTotalIca(), 1);
    EXPECT_EQ(face->getIcaData(0)->getComponent(1)->wave, (std::vector<double>{8, 9, 10}));
  }
  // The record's version, after its tag, made unknown.
  const std::vector<BYTE> tag = Bytes().str("FACEICAQV").b;
  // Looks for the tag in the form the archive writes strings, so the byte right after the match is
  // the first one of the record's version.
  auto at = std::search(stored.begin(), stored.end(), tag.begin(), tag.end());
  ASSERT_NE(at, stored.end());
  std::vector<BYTE> damaged = stored;
  // An exclusive or with a non-zero value always changes the byte. The length of the file stays
  // the same, so the sections behind the record remain where they were and can still be read.
  damaged[static_cast<size_t>(at - stored.begin()) + tag.size()] ^= 0x5A;
  CMDTrialqv read;
  ULONGLONG remaining = 99;
  // The load succeeds in spite of the damage, and no bytes are left over: the reader has to get
  // past the whole ICA record to find the wave results and the tail at their right places.
  ASSERT_EQ(load(read, damaged, &remaining), 1);
  EXPECT_EQ(remaining, 0u);
  EXPECT_EQ(read.getFaceIca(0), nullptr);
  EXPECT_EQ(read.getTrialWaveResults()->trialValue1, 7) << "the sections after it are read";
  EXPECT_EQ(read.getResampling().step, 4);
  EXPECT_EQ(box.texts(), texts({"The ICA results of the trial cannot be read: the record is of an unknown version."}));
}

// Each older layout reads its own sections and leaves the members of the others as they were.
TEST(CMDTrial9FileB, OlderLayouts) {
  const struct {
    // The pairs state which sections each version stores. Versions 20080601 and 20091228 hold the
    // same ones, so they differ in the header alone.
    int version;
    std::vector<S> sections;
  } cases[] = {
      {20080229, {basic, chans, vs, spctm, trig, head}},
      {20080601, {basic, chans, vs, spctm, trig, head, coh}},
      {20091228, {basic, chans, vs, spctm, trig, head, coh}},
      {20100419, {basic, chans, vs, spctm, trig, head, coh, cxc}},
      {20120228, {basic, chans, vs, spctm, trig, head, coh, cxc, virtOld}},
      {20120618, {basic, chans, vs, spctm, trig, head, coh, cxc, virtOld, tail}},
      {20130212, {basic, chans, vs, vsc, spctm, trig, head, coh, cxc, virtOld, tail}},
      {20160704, {basic, chans, vs, vsc, spctm, trig, head, coh, cxc, virtOld, mont, tail}},
      {20161110, {basic, chans, vs, vsc, spctm, trig, head, coh, cxc, virtOld, mont, ica, tail}},
      {20161122, {basic, chans, vs, vsc, spctm, trig, head, coh, cxc, virtOld, mont, ica, seeg, tail}},
      {20190906, k20190906},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.version);
    testsupport::MessageBoxRecorder box;
    CMDTrialqv t;
    // Filling the trial first is what makes the omitted sections visible. For 20080229 six
    // sections must show the stored values and the other nine those of fillOther, so a reader that
    // resets what it does not find fails here.
    fillOther(t);
    ULONGLONG remaining = 99;
    ASSERT_EQ(load(t, layoutBytes(c.version, c.sections).b, &remaining), 1);
    EXPECT_EQ(remaining, 0u);
    EXPECT_TRUE(box.texts().empty());
    for (S s : k20190906) {
      SCOPED_TRACE(static_cast<int>(s));
      if (std::find(c.sections.begin(), c.sections.end(), s) != c.sections.end())
        expectNew(t, s);
      else
        expectOld(t, s);
    }
  }
}

TEST(CMDTrial9FileB, WrongTagOrVersionWithoutLayout) {
  // The first tag differs from the right one only in case, which shows that the comparison is
  // exact. Version 20200727 belongs to the acquired archive and is refused under this tag.
  const struct {
    const char* tag;
    int version;
    const char* message;
  } cases[] = {
      {"megtrialqv", 20190730, "The opened file is not trial or corrupted!"},
      {"MEGCHANNELQV", 20190730, "The opened file is not trial or corrupted!"},
      {"MEGTRIALQV", 20190609, "Wrong MEG data file format!!?"},
      {"MEGTRIALQV", 20200727, "Wrong MEG data file format!!?"},
      {"MEGTRIALQV", 0, "Wrong MEG data file format!!?"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.version);
    testsupport::MessageBoxRecorder box;
    CMDTrialqv t;
    fillOther(t);
    Bytes g;
    g.str(c.tag).i32(c.version);
    // Complete, well-formed sections follow the header, so the refusal can only be due to the tag
    // or the version and not to missing bytes.
    for (S s : k20190906) g.append(sectionBytes(s));
    EXPECT_EQ(load(t, g.b), 0);
    EXPECT_EQ(box.texts(), texts({c.message}));
    expectUnchanged(t);
  }
}

// A file cut off anywhere is refused (by result or archive exception) and changes nothing.
TEST(CMDTrial9FileB, TruncatedFileLeavesTheTrialUnchanged) {
  const Bytes whole = layoutBytes(20190906, k20190906);
  for (size_t n = 0; n < whole.b.size(); ++n) {
    SCOPED_TRACE(n);
    testsupport::MessageBoxRecorder box;
    CMDTrialqv t;
    fillOther(t);
    // The address is compared after the failed load. Channels replaced by others with equal values
    // would pass expectUnchanged but would leave callers with dangling pointers.
    CMDChannelqv* firstChannel = t.getChannel(0);
    // Neither success nor refusal, so the check below fails unless the reader returned 0 or threw.
    // An exception with a cause other than the end of the file is also reported.
    int result = -1;
    try {
      result = load(t, whole.cut(n).b);
    } catch (const CArchiveException& e) {
      EXPECT_EQ(e.m_cause, CArchiveException::endOfFile);
      result = 0;
    }
    EXPECT_EQ(result, 0);
    expectUnchanged(t);
    EXPECT_EQ(t.getChannel(0), firstChannel);
  }
}

// A nested record or count that fails stops the reader at its section; the trial stays as it was.
TEST(CMDTrial9FileB, DamagedSectionsStopTheReader) {
  // Replaces one section and keeps the valid bytes around it. The reader thus arrives at the
  // damaged section with the earlier ones already read, and the trial must still come out
  // untouched.
  auto withSection = [](S replaced, const Bytes& bytes) {
    Bytes f;
    f.str("MEGTRIALQV").i32(20190906);
    for (S s : k20190906) f.append(s == replaced ? bytes : sectionBytes(s));
    return f;
  };
  Bytes badChannel = channelRecord(channelB());
  badChannel.b[7] = 'X';  // inside the tag "MEGCHANNELQV"
  // A nested record that fails reports its own message first, and the trial archive adds its
  // general one. A bad count is found by the trial archive itself and gives only the second. As
  // for the size, 1 << 30 channels would need 4 GiB for their present flags alone.
  const struct {
    const char* what;
    Bytes file;
    std::vector<CString> messages;
  } cases[] = {
      {"channel record with a wrong tag",
       withSection(chans, Bytes().i32(0).i32(2).i32(1).i32(1).append(channelRecord(channelA())).i32(1).append(badChannel)),
       texts({"The opened file is not channel file or corrupted!", "Trial file format!!?"})},
      {"channel count the file cannot hold", withSection(chans, Bytes().i32(0).i32(1 << 30).i32(1)),
       texts({"Trial file format!!?"})},
      {"negative channel count", withSection(chans, Bytes().i32(0).i32(-2).i32(1)), texts({"Trial file format!!?"})},
      {"trial spectrum with a wrong tag", withSection(spctm, Bytes().i32(1).str("SPCTMTRIALQX").i32(20150707)),
       texts({"The opened file is not trial data or corrupted!", "Trial file format!!?"})},
      {"head localisation with a wrong tag", withSection(head, Bytes().str("HEADLOCATIONTRIAX").i32(20160320)),
       texts({"The opened file is not trial head localization!", "Trial file format!!?"})},
      {"volume source images not readable", withSection(vs, Bytes().i32(1).str("NOSOURCE").i32(1)),
       texts({"Unknown MEG/EEG sourc imaging file!", "Trial file format!!?"})},
      {"montage unit count the file cannot hold", withSection(mont, Bytes().i32(0).i32(0).i32(0).i64(INT64(1) << 40)),
       texts({"Trial file format!!?"})},
      {"negative probe count", withSection(seeg, Bytes().i32(0).i32(-1)), texts({"Trial file format!!?"})},
      {"wave results of an unknown version", withSection(wave, Bytes().str("TRIALWAVEANALYSISRESULTS").i32(20190610)),
       texts({" entropy file format error!", "Trial file format!!?"})},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    testsupport::MessageBoxRecorder box;
    CMDTrialqv t;
    fillOther(t);
    EXPECT_EQ(load(t, c.file.b), 0);
    EXPECT_EQ(box.texts(), c.messages);
    expectUnchanged(t);
  }
}

TEST(CMDTrial9FileB, ChannelSectionCases) {
  // Uses the layout with the fewest sections, so that little besides the channel section can
  // affect the outcome.
  auto file = [](const Bytes& channels) {
    Bytes f;
    f.str("MEGTRIALQV").i32(20080229).append(basicSection()).append(channels);
    for (S s : {vs, spctm, trig, head}) f.append(sectionBytes(s));
    return f;
  };
  {
    SCOPED_TRACE("no channel array: the stored current stays, the count is 0");
    CMDTrialqv t;
    fillOther(t);
    // The numbers are current 3, count 5 and an array flag of 0. The count is then not followed by
    // any entries, and reading five of them would run into the next section.
    ASSERT_EQ(load(t, file(Bytes().i32(3).i32(5).i32(0)).b), 1);
    EXPECT_EQ(t.getAllChannelPt(), nullptr);
    EXPECT_EQ(t.getTotalChannel(), 0);
    EXPECT_EQ(t.getChannelArray().current(), 3);
  }
  {
    SCOPED_TRACE("any non-zero flag is present; an empty entry stays empty at its index");
    CMDTrialqv t;
    // Read in order: current 7, count 3, array flag -1, then entry 0 absent, entry 1 present with
    // flag 2 and its record, entry 2 absent. The current 7 lies outside the three entries and is
    // still kept, unlike the current probe, which is corrected.
    ASSERT_EQ(load(t, file(Bytes().i32(7).i32(3).i32(-1).i32(0).i32(2).append(channelRecord(channelA())).i32(0)).b), 1);
    ASSERT_EQ(t.getTotalChannel(), 3);
    EXPECT_EQ(t.getChannelArray().current(), 7);  // taken as stored
    EXPECT_EQ(t.getChannelArray().at(0), nullptr);
    ASSERT_NE(t.getChannelArray().at(1), nullptr);
    EXPECT_EQ(t.getChannelArray().at(1)->channelName, CString("MLC11"));
    EXPECT_EQ(t.getChannelArray().at(2), nullptr);
  }
  {
    SCOPED_TRACE("an empty channel array");
    CMDTrialqv t;
    fillOther(t);
    // Here the array flag is 1 and the count 0, so the array is present but has no entries. The
    // three old channels must be gone all the same.
    ASSERT_EQ(load(t, file(Bytes().i32(0).i32(0).i32(1)).b), 1);
    EXPECT_EQ(t.getTotalChannel(), 0);
  }
}

TEST(CMDTrial9FileB, CurrentProbeIsKeptInsideTheProbes) {
  const Bytes probe = probeRecord("P");
  // The stored index is brought into the range from 0 to the last probe, or to -1 when there is
  // none. It is measured against the probes actually read: in the last case three slots give two
  // probes, so the stored 5 becomes 1, not 2.
  const struct {
    int stored;
    std::vector<int> flags;
    int probes;
    int current;
  } cases[] = {
      {1, {1}, 1, 0},         // equal to the count: the last probe
      {0, {}, 0, -1},         // no probes
      {-3, {1, 1}, 2, 0},     // negative with probes
      {1, {1, 1}, 2, 1},      // inside
      {5, {1, 0, 1}, 2, 1},   // an empty slot adds no probe
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.stored);
    Bytes section;
    // Writes the number of slots, including empty ones; an empty slot is a flag of 0 with no
    // record behind it.
    section.i32(c.stored).i32(static_cast<int>(c.flags.size()));
    for (int flag : c.flags) {
      section.i32(flag);
      if (flag) section.append(probe);
    }
    Bytes f;
    f.str("MEGTRIALQV").i32(20161122);
    // In layout 20161122 the probes come directly before the tail. The wave results are not part
    // of it, so the probe section built here is followed by the tail alone.
    for (S s : {basic, chans, vs, vsc, spctm, trig, head, coh, cxc, virtOld, mont, ica}) f.append(sectionBytes(s));
    f.append(section).append(sectionBytes(tail));
    CMDTrialqv t;
    fillOther(t);
    ASSERT_EQ(load(t, f.b), 1);
    ASSERT_EQ(t.getTotalSeegProbe(), c.probes);
    EXPECT_EQ(t.getSeegProbeList().current, c.current);
    if (c.probes) {
      EXPECT_EQ(static_cast<CSeegProbeqv*>(t.getSeegProbeList().probes[0].get())->probeName, CString("P"));
    }
  }
}

TEST(CMDTrial9FileB, RoundTripOfAFullTrial) {
  REQUIRE_PACKAGE_ARCHIVE();
  testsupport::MessageBoxRecorder box;
  CMDTrialqv t;
  buildCurrent(t);
  // The empty entry in the middle must keep its index, otherwise the current index 2 would point
  // past the end after reading.
  setChannels(t, {makeChannel(channelA()), nullptr, makeChannel(channelB())}, 2);
  t.getSpctmTrial(true, 0);
  t.getSpctmTrial(false, 0)->m_timePt = 12;
  // Kinds 0 and 2 are present and kind 1 is not, so a reader that packs the spectra together would
  // put the last one under the wrong kind.
  t.getSpctmTrial(true, 2);
  t.getSpctmTrial(false, 2)->m_freqHigh = 40.0;
  auto* ir2 = new CMtgUnit4IndividualRefqv;
  ir2->input1Name = "MLC11";
  // The trial stores a copy of the unit, so the original is deleted here. A probe is the other way
  // round: addSeegProbe takes the object itself, and deleting it would leave the trial with a dead
  // pointer.
  t.addCopyMuIr(ir2);
  delete ir2;
  for (const char* name : {"A", "B"}) {
    auto* p = new CSeegProbeqv;
    p->probeName = name;
    t.addSeegProbe(p);
  }
  t.setSeegProbeCrntID(1);
  // Asking with 1 creates the statistics data, so an optional part nested deep in the wave results
  // is written and read too.
  t.getTrialWaveResults()->channelResult2.getStatisticAnalyData(1)->name = "Stats";
  const std::vector<BYTE> bytes = store(t);

  CMDTrialqv back;
  fillOther(back);
  ASSERT_EQ(load(back, bytes), 1);
  EXPECT_TRUE(box.texts().empty());
  // Only the sections that still hold the values of buildCurrent can be checked this way; the
  // others were extended above and are compared one by one.
  for (S s : {basic, trig, head, tail}) expectNew(back, s);
  ASSERT_EQ(back.getTotalChannel(), 3);
  EXPECT_EQ(back.getChannelArray().current(), 2);
  EXPECT_EQ(back.getChannelArray().at(1), nullptr);
  EXPECT_EQ(samplesOf(back.getChannelArray().at(2)), (std::vector<double>{7, 8, 9}));
  ASSERT_NE(back.getSpctmTrial(false, 0), nullptr);
  EXPECT_EQ(back.getSpctmTrial(false, 0)->m_timePt, 12);
  EXPECT_EQ(back.getSpctmTrial(false, 1), nullptr);
  ASSERT_NE(back.getSpctmTrial(false, 2), nullptr);
  EXPECT_EQ(back.getSpctmTrial(false, 2)->m_freqHigh, 40.0);
  ASSERT_NE(back.getMontageCr(), nullptr);
  ASSERT_EQ(back.getMontageIrCount(), 2);
  EXPECT_EQ(static_cast<CMtgUnit4IndividualRefqv*>(back.getMontageIr(1))->input1Name, CString("MLC11"));
  ASSERT_EQ(back.getTotalSeegProbe(), 2);
  EXPECT_EQ(static_cast<CSeegProbeqv*>(back.getSeegProbeList().probes[1].get())->probeName, CString("B"));
  EXPECT_EQ(back.getSeegProbeList().current, 1);
  ASSERT_NE(back.getTrialWaveResults()->channelResult2.statisticsData, nullptr);
  EXPECT_EQ(back.getTrialWaveResults()->channelResult2.statisticsData->name, CString("Stats"));
  // What is read back is written again unchanged, except that the empty montage slot is gone.
  const std::vector<BYTE> rewritten = store(back);
  // The empty montage slot took one int, its flag, and was not read back as a unit. The second
  // writing is shorter by just that, and from then on reading and writing gives the same bytes.
  EXPECT_EQ(rewritten.size(), bytes.size() - sizeof(int));
  CMDTrialqv third;
  ASSERT_EQ(load(third, rewritten), 1);
  EXPECT_EQ(store(third), rewritten);

  // An older file is written in the current layout.
  CMDTrialqv old;
  ASSERT_EQ(load(old, layoutBytes(20190906, k20190906).b), 1);
  const std::vector<BYTE> upgraded = store(old);
  // Compares tag and version only, since these show that the file was written in the current
  // layout. The values are checked through the reload below.
  const std::vector<BYTE> header = Bytes().str("MEGTRIALQV").i32(20190730).b;
  ASSERT_GT(upgraded.size(), header.size());
  EXPECT_EQ(std::vector<BYTE>(upgraded.begin(), upgraded.begin() + static_cast<long>(header.size())), header);
  CMDTrialqv again;
  fillOther(again);
  ASSERT_EQ(load(again, upgraded), 1);
  for (S s : k20190906) expectNew(again, s);
}

// The virtual spectra of a trial keep no time axis of their own: a saved trial gives them back
// the axis of its spectrogram with their counts, and a spectrum that no spectrogram describes
// is saved with a word to the user that its axis is not kept.
TEST(CMDTrial9FileB, VirtualSpectraTakeTheirTimeAxisFromTheTrialsSpectrogram) {
  REQUIRE_PACKAGE_ARCHIVE();
  // Adds a spectrum with the given counts and always the same time axis, so that the two calls
  // below differ only in whether a spectrogram with these counts exists.
  auto addSpectrum = [](CMDTrialqv& t, INT64 rows, INT64 cols) {
    SpctmTable re = CVirtChnlSpctm::newBufferF2d(rows, cols, true);
    auto s = std::make_unique<CVirtChnlSpctmqv>();
    s->addSpctmData2ChannelCWTr(re, rows, cols, 0, 1, 0);
    CVirtChnlSpctm::freeBufferF2d(rows, cols, re);
    s->firstSample = 100;
    s->lastSample = 400;
    s->kernelBorder = 5;
    s->timeStep = 50;
    t.getFaceVirtChnlSpctmqv(1)->addVirtChnlSpctm(std::move(s));
  };
  CMDTrialqv t;
  CSpctmTrial& sp = *t.getSpctmTrial(true, 0);
  // Three time points and two frequencies match the 3 rows and 2 columns of the first spectrum.
  // The window, offset and step repeat the spectrum's own axis, so after a reload the values 100,
  // 400, 5 and 50 can be taken from here.
  sp.m_timePt = 3;
  sp.m_freqPt = 2;
  sp.m_winBegin = 100;
  sp.m_winEnd = 400;
  sp.m_beginOffset = 5;
  sp.m_timeStep = 50;
  addSpectrum(t, 3, 2);
  {
    testsupport::MessageBoxRecorder box;
    const std::vector<BYTE> bytes = store(t);
    EXPECT_TRUE(box.texts().empty());
    CMDTrialqv back;
    ASSERT_EQ(load(back, bytes), 1);
    const CFaceVirtChnlSpctmqv* set = back.getFaceVirtChnlSpctmqv(0);
    ASSERT_NE(set, nullptr);
    ASSERT_EQ(set->getTotalVirtChnlSpctm(), 1);
    const CVirtChnlSpctmqv* s = set->getVirtChnlSpctm(0);
    EXPECT_EQ(s->firstSample, 100);
    EXPECT_EQ(s->lastSample, 400);
    EXPECT_EQ(s->kernelBorder, 5);
    EXPECT_EQ(s->timeStep, 50);
  }
  // A second spectrum of other counts has no spectrogram to take its axis from.
  addSpectrum(t, 4, 2);
  testsupport::MessageBoxRecorder box;
  const std::vector<BYTE> bytes = store(t);
  ASSERT_EQ(box.count(), 1u);
  // A position of 0 means that the message begins with these words; what follows them is left
  // open.
  EXPECT_TRUE(box.last().toUtf8().find("The time axis of the virtual spectra is not stored") == 0);
  CMDTrialqv back;
  ASSERT_EQ(load(back, bytes), 1);
  EXPECT_EQ(back.getFaceVirtChnlSpctmqv(0)->getVirtChnlSpctm(0)->firstSample, 100);
  EXPECT_EQ(back.getFaceVirtChnlSpctmqv(0)->getVirtChnlSpctm(1)->firstSample, 0);
}

// A channel that its own archive refuses to write makes the whole write fail.
TEST(CMDTrial9FileB, FailedSectionFailsTheWrite) {
  testsupport::MessageBoxRecorder box;
  CMDTrialqv t;
  CMDChannelqv* c = makeChannel(channelA());
  c->_replaceGeomHw(CMDChannel::geomEEGElectrode);
  c->geomType = CMDChannel::geomMEGSensor;  // an object of another kind than the channel says
  setChannels(t, {c}, 0);
  // Starts as success, so the 0 must have been set by the failed write.
  int result = 1;
  store(t, &result);
  EXPECT_EQ(result, 0);
  EXPECT_EQ(box.texts(), texts({"Wrong channel file format!!?", "Trial file format!!?"}));
}

namespace {
// The bytes the channel export writes: UTF-16 code units of an ASCII text and one NUL.
std::vector<BYTE> utf16Nul(const std::string& ascii) {
  // Each character gives its own byte and a zero, and two zeros end the text: "C0 \n" has four
  // characters and makes ten bytes. The high byte is fixed at zero, so this holds for ASCII only.
  std::vector<BYTE> out;
  for (char ch : ascii) out.insert(out.end(), {static_cast<BYTE>(ch), 0});
  out.insert(out.end(), {0, 0});
  return out;
}
}  // namespace

TEST(CMDTrial9FileB, TextExportOfOneChannel) {
  CMDTrialqv t;
  setChannels(t, {makeChannel({"C0", "", "", 1, 0, {1}}), makeChannel({"C1", "", "", 1, 0, {2.5, 3}}),
                  makeChannel({"C2", "", "", 1, 0, {4}}), nullptr},
              1);
  // A channel of -1 means the current one, here C1. Any other number is clamped to the entries: -5
  // becomes 0, and 99 becomes 3, which is the empty entry, so the result is 0 and not a byte is
  // written.
  const struct {
    int channel;
    int result;
    std::string text;
  } cases[] = {
      {-1, 1, " C1 Samples: 2 \n2.500000 3.000000 \n"},
      {-5, 1, " C0 Samples: 1 \n1.000000 \n"},
      {2, 1, " C2 Samples: 1 \n4.000000 \n"},
      {99, 0, ""},  // clamped to the last entry, which is empty
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.channel);
    CMemFile f;
    EXPECT_EQ(t.exportMEGData2TxtFile(f, c.channel, 0, 0, 0), c.result);
    EXPECT_EQ(f.GetData(), c.text.empty() ? std::vector<BYTE>{} : utf16Nul(c.text));
  }
  CMDTrialqv full;
  setChannels(full, {makeChannel({"C0", "", "", 1, 0, {1}}), makeChannel({"C1", "", "", 1, 0, {2}})}, 0);
  CMemFile last;
  EXPECT_EQ(full.exportMEGData2TxtFile(last, 99, 0, 0, 0), 1);
  EXPECT_EQ(last.GetData(), utf16Nul(" C1 Samples: 1 \n2.000000 \n"));
  CMemFile ranged;
  // Only the second sample, 3.0, is written, although the given 5 lies beyond the two samples. The
  // heading still names the channel's full count of 2, so it does not tell how many values follow.
  EXPECT_EQ(t.exportMEGData2TxtFile(ranged, 1, 1, 5, 1), 1);
  EXPECT_EQ(ranged.GetData(), utf16Nul(" C1 Samples: 2 \n3.000000 \n"));

  CMDTrialqv empty;
  CMemFile none;
  EXPECT_EQ(empty.exportMEGData2TxtFile(none, -1, 0, 0, 0), 0);
  EXPECT_EQ(empty.exportSnsrInf2TxtFile(none), 0);
  EXPECT_TRUE(none.GetData().empty());
  EXPECT_EQ(empty.export_importMEGTrial(nullptr, true), 1);
}

TEST(CMDTrial9FileB, SensorInformationOfEveryPresentChannel) {
  CMDTrialqv t;
  setChannels(t, {makeChannel({"C0", "", "", 1, 0, {1}}), nullptr, makeChannel({"C2", "", "", 1, 0, {4}})}, 0);
  CMemFile f;
  // The result counts the channels written, not the entries: 2 of 3. Each channel's text ends with
  // its own NUL, which is why the expected bytes are joined from two finished texts.
  EXPECT_EQ(t.exportSnsrInf2TxtFile(f), 2);
  std::vector<BYTE> expected = utf16Nul("C0 \n");
  const std::vector<BYTE> second = utf16Nul("C2 \n");
  expected.insert(expected.end(), second.begin(), second.end());
  EXPECT_EQ(f.GetData(), expected);
}

// ---- trial files ----

namespace {

std::string utf8(const CString& s) { return afx::nativePath(s); }

std::vector<std::string> filesIn(const std::string& folder) {
  std::vector<std::string> names;
  for (const auto& e : std::filesystem::directory_iterator(folder)) names.push_back(e.path().filename().string());
  // The order in which a directory is listed is not specified, so the names are sorted before they
  // are compared with a fixed list.
  std::sort(names.begin(), names.end());
  return names;
}

// A trial that its own archive cannot write: a channel's sensor object is of another kind than
// the channel says.
void makeUnwritable(CMDTrialqv& t) {
  // The mismatch is met in the channel section, after the header and the basic section have
  // already been written. A save of this trial therefore fails halfway and not before it begins.
  CMDChannelqv* c = makeChannel(channelA());
  c->_replaceGeomHw(CMDChannel::geomEEGElectrode);
  c->geomType = CMDChannel::geomMEGSensor;
  setChannels(t, {c}, 0);
}

}  // namespace

TEST(CMDTrial9FileB, SavedFileOpensBackByPath) {
  REQUIRE_PACKAGE_ARCHIVE();
  testsupport::MessageBoxRecorder box;
  testsupport::TempDir dir;
  CMDTrialqv t;
  buildCurrent(t);
  CString path = dir.file("t1.trl");
  ASSERT_EQ(t.saveTrialData(path, nullptr, CString(), true), 1);
  EXPECT_EQ(t.getTrialPath(), path);
  EXPECT_EQ(path, dir.file("t1.trl"));
  EXPECT_EQ(filesIn(dir.path()), std::vector<std::string>{"t1.trl"});
  // The file is the trial's archive, recording its own path.
  t.setTrialPath(path);
  // The path is part of the basic section, so the bytes agree only if the file was written with
  // the path it was saved under, not with the earlier one from buildCurrent.
  EXPECT_EQ(testsupport::readFileBytes(utf8(path)), store(t));

  CMDTrialqv back;
  fillOther(back);
  CString stored = path;
  ASSERT_EQ(back.openTrialData(stored, nullptr, CString()), 1);
  EXPECT_EQ(back.getTrialPath(), path);
  EXPECT_EQ(back.getTotalChannel(), 2);
  EXPECT_EQ(back.getTrialName(), CString("Trial7"));
  EXPECT_TRUE(box.texts().empty());
}

TEST(CMDTrial9FileB, OpenFindsTheFileBesideTheDocument) {
  REQUIRE_PACKAGE_ARCHIVE();
  testsupport::MessageBoxRecorder box;
  testsupport::TempDir dir;
  CMDTrialqv t;
  buildCurrent(t);
  CString path = dir.file("moved.trl");
  ASSERT_EQ(t.saveTrialData(path, nullptr, CString(), true), 1);
  CDocument document;
  // No study.meg is created; the search needs only the folder of the document's path. The file
  // name moved.trl is what remains of the stored path after its last separator.
  document.SetPathName(dir.file("study.meg"));
  CMDTrialqv back;
  CString stored("C:\\old\\place\\moved.trl");
  ASSERT_EQ(back.openTrialData(stored, &document, CString()), 1);
  EXPECT_EQ(back.getTrialPath(), path);
  // Opening records the place where the file was found in the trial, but leaves the caller's
  // stored path alone.
  EXPECT_EQ(stored, CString("C:\\old\\place\\moved.trl"));
  EXPECT_TRUE(box.texts().empty());
}

TEST(CMDTrial9FileB, OpenRefusesMissingAndDamagedFiles) {
  testsupport::TempDir dir;
  {
    SCOPED_TRACE("missing, and the user does not look for it");
    testsupport::MessageBoxRecorder box(IDNO);
    CMDTrialqv t;
    fillOther(t);
    CString path = dir.file("none.trl");
    EXPECT_EQ(t.openTrialData(path, nullptr, CString()), 0);
    // One box, the question itself. After the user has declined, no extra message about the failed
    // opening is shown.
    ASSERT_EQ(box.count(), 1u);
    EXPECT_EQ(box.types()[0], UINT(MB_YESNO));
    expectUnchanged(t);
  }
  const Bytes whole = layoutBytes(20190906, k20190906);
  // A file that ends too soon breaks off with an exception and gives only the message of the
  // opening method. A file the reader refuses gives the reader's message first.
  const struct {
    const char* what;
    std::vector<BYTE> bytes;
    std::vector<CString> messages;
  } cases[] = {
      {"cut off", whole.cut(whole.b.size() / 2).b, texts({"Open trail data error!"})},
      {"not a trial", Bytes().str("MEACQTRIALQV").i32(20200727).b,
       texts({"The opened file is not trial or corrupted!", "Open trail data error!"})},
      {"a channel count the file cannot hold",
       Bytes().str("MEGTRIALQV").i32(20080229).append(basicSection()).i32(0).i32(1 << 30).i32(1).b,
       texts({"Trial file format!!?", "Open trail data error!"})},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    testsupport::MessageBoxRecorder box;
    testsupport::writeFileBytes(dir.path() + "/bad.trl", c.bytes);
    CMDTrialqv t;
    fillOther(t);
    CString path = dir.file("bad.trl");
    EXPECT_EQ(t.openTrialData(path, nullptr, CString()), 0);
    EXPECT_EQ(box.texts(), c.messages);
    expectUnchanged(t);
  }
}

TEST(CMDTrial9FileB, FailedWriteKeepsTheOldFile) {
  REQUIRE_PACKAGE_ARCHIVE();
  testsupport::TempDir dir;
  CMDTrialqv good;
  buildCurrent(good);
  CString path = dir.file("t1.trl");
  {
    testsupport::MessageBoxRecorder box;
    ASSERT_EQ(good.saveTrialData(path, nullptr, CString(), true), 1);
  }
  // The good file's bytes are kept to show that the failed save over the same path neither emptied
  // nor shortened it.
  const std::vector<BYTE> before = testsupport::readFileBytes(utf8(path));
  testsupport::MessageBoxRecorder box;
  CMDTrialqv bad;
  makeUnwritable(bad);
  EXPECT_EQ(bad.saveTrialData(path, nullptr, CString(), true), 0);
  // The messages run from the inside out: the channel record, the trial archive, then the saving
  // method.
  EXPECT_EQ(box.texts(), texts({"Wrong channel file format!!?", "Trial file format!!?", "Save trail data error!"}));
  EXPECT_EQ(testsupport::readFileBytes(utf8(path)), before);
  EXPECT_EQ(filesIn(dir.path()), std::vector<std::string>{"t1.trl"});  // no temporary file left behind
}

TEST(CMDTrial9FileB, SaveThatCannotCreateItsFileOffersANewOne) {
  REQUIRE_PACKAGE_ARCHIVE();
  testsupport::TempDir dir;
  // The folder "gone" is never created, so creating the file fails with ENOENT. The expected text
  // derives the error number from that code through the same MFC mapping and does not fix it as a
  // literal.
  const CString unreachable = dir.file("gone/x.trl");
  const CString question = CString("File save error:") + unreachable + " " +
                           CString(std::to_string(CFileException::OsErrorToException(ENOENT)).c_str()) +
                           ", would you like to save as a new file?";
  {
    SCOPED_TRACE("the user declines");
    testsupport::MessageBoxRecorder box;
    box.answer(IDOK);
    box.answer(IDNO);
    testsupport::FileDialogScript dialogs;
    CMDTrialqv t;
    buildCurrent(t);
    CString path = unreachable;
    EXPECT_EQ(t.saveTrialData(path, nullptr, CString(), true), 0);
    ASSERT_EQ(box.count(), 2u);
    EXPECT_EQ(box.types()[0], UINT(MB_OK));
    EXPECT_EQ(box.texts()[1], question);
    EXPECT_EQ(box.types()[1], UINT(MB_YESNO));
    EXPECT_TRUE(dialogs.requests().empty());
    EXPECT_EQ(path, unreachable);
    // A save that did not happen must leave the trial's recorded path as buildCurrent set it, not
    // as the path that was tried.
    EXPECT_EQ(t.getTrialPath(), CString("C:\\data\\t7.trl"));
  }
  {
    SCOPED_TRACE("the user picks a new file");
    testsupport::MessageBoxRecorder box;
    box.answer(IDOK);
    box.answer(IDYES);
    testsupport::FileDialogScript dialogs;
    dialogs.choose(dir.file("new.trl"));
    CMDTrialqv t;
    buildCurrent(t);
    CString path = unreachable;
    // The result is 1 also when the user picked another file; the acquired-trial save returns 2 in
    // that situation. Callers here learn of the new place from the changed path.
    EXPECT_EQ(t.saveTrialData(path, nullptr, CString(), true), 1);
    EXPECT_EQ(path, dir.file("new.trl"));
    EXPECT_EQ(t.getTrialPath(), dir.file("new.trl"));
    ASSERT_EQ(dialogs.requests().size(), 1u);
    const FileDialogRequest& r = dialogs.requests()[0];
    EXPECT_FALSE(r.open);
    EXPECT_EQ(r.filter, CString("MEG trial files (*.trl)|*.trl|All Files (*.*)|*.*||"));
    EXPECT_EQ(r.fileName, CString("x"));
    EXPECT_TRUE(r.defaultExtension.IsEmpty());
    EXPECT_TRUE(r.flags & OFN_ENABLESIZING);
    // The dialog itself does not ask before an existing file is overwritten.
    EXPECT_FALSE(r.flags & OFN_OVERWRITEPROMPT);
    EXPECT_EQ(filesIn(dir.path()), std::vector<std::string>{"new.trl"});
    CMDTrialqv back;
    CString stored = path;
    ASSERT_EQ(back.openTrialData(stored, nullptr, CString()), 1);
    EXPECT_EQ(back.getTotalChannel(), 2);
  }
}

TEST(CMDTrial9FileB, SaveResolvesTheStoredPathUnlessToldToKeepIt) {
  REQUIRE_PACKAGE_ARCHIVE();
  testsupport::MessageBoxRecorder box;
  testsupport::TempDir dir;
  // The search finds only files that exist, so something must already lie under this name. Its
  // three bytes are no trial, and the reopening at the end shows that they were replaced.
  testsupport::writeFileBytes(dir.path() + "/t1.trl", {1, 2, 3});
  CDocument document;
  document.SetPathName(dir.file("study.meg"));
  CMDTrialqv t;
  buildCurrent(t);
  CString path("C:\\elsewhere\\t1.trl");
  // With false as the last argument the stored path is looked up first, here by its name beside
  // the document. The caller's path is then changed to the place found, unlike in openTrialData.
  ASSERT_EQ(t.saveTrialData(path, &document, CString(), false), 1);
  EXPECT_EQ(path, dir.file("t1.trl"));
  EXPECT_EQ(t.getTrialPath(), dir.file("t1.trl"));
  EXPECT_TRUE(box.texts().empty());
  CMDTrialqv back;
  ASSERT_EQ(back.openTrialData(path, nullptr, CString()), 1);
  EXPECT_EQ(back.getTrialPath(), dir.file("t1.trl"));
}

// A stored path that resolves to no file: the file error and the question name the empty path,
// and the save dialog proposes no name.
TEST(CMDTrial9FileB, SaveOfAPathNotFoundNamesTheEmptyPath) {
  REQUIRE_PACKAGE_ARCHIVE();
  testsupport::TempDir dir;
  CDocument document;
  document.SetPathName(dir.file("study.meg"));
  testsupport::MessageBoxRecorder box;
  box.answer(IDOK);
  box.answer(IDYES);
  testsupport::FileDialogScript dialogs;
  dialogs.cancel();
  CMDTrialqv t;
  buildCurrent(t);
  CString path("C:\\elsewhere\\t9.trl");
  EXPECT_EQ(t.saveTrialData(path, &document, CString(), false), 0);
  ASSERT_EQ(box.count(), 2u);
  EXPECT_EQ(box.texts()[0], CFileException(CFileException::badPath, -1, CString()).GetErrorMessage());
  // The empty path stands between the colon and the blank, so the text has "error: " followed
  // directly by the number of the cause.
  EXPECT_EQ(box.texts()[1], CString("File save error: ") +
                                CString(std::to_string(CFileException::badPath).c_str()) +
                                ", would you like to save as a new file?");
  ASSERT_EQ(dialogs.requests().size(), 1u);
  EXPECT_EQ(dialogs.requests()[0].fileName, CString());
  // After the cancelled dialog the caller still has the original path, although the messages spoke
  // of an empty one.
  EXPECT_EQ(path, CString("C:\\elsewhere\\t9.trl"));
  EXPECT_TRUE(filesIn(dir.path()).empty());
}

// When memory runs out while reading, the reader says so and the trial stays as it was.
TEST(CMDTrial9FileB, ReadingWithoutMemoryLeavesTheTrialUnchanged) {
  const Bytes file = layoutBytes(20190906, k20190906);
  const struct {
    // With 0 the very first such allocation fails and the reader stops before any section. With 1
    // that one succeeds and the next fails inside the channel section, so the trial's general
    // message follows.
    int skip;  // non-throwing allocations that succeed first
    std::vector<CString> messages;
  } cases[] = {
      {0, texts({"Not enough memory!"})},                           // the trial read into
      {1, texts({"Not enough memory?", "Trial file format!!?"})},  // the first channel
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.skip);
    testsupport::MessageBoxRecorder box;
    CMDTrialqv t;
    fillOther(t);
    int result = -1;
    {
      // The block limits the failure to the load, so the checks below can allocate normally.
      // happened() makes sure that the failure was really met; without it a changed number of
      // allocations could go unnoticed.
      allocfail::FailNothrowAllocation failing(c.skip);
      result = load(t, file.b);
      EXPECT_TRUE(failing.happened());
    }
    EXPECT_EQ(result, 0);
    EXPECT_EQ(box.texts(), c.messages);
    expectUnchanged(t);
  }
}

TEST(CMDTrial9FileB, TrialWithoutChannelsWritesNoChannelArray) {
  REQUIRE_PACKAGE_ARCHIVE();
  CMDTrialqv t;
  t.setStoredCurrentChannel(3);
  const std::vector<BYTE> bytes = store(t);
  Bytes prefix;
  prefix.str("MEGTRIALQV").i32(20190730);
  prefix.i64(0).i32(1).i32(0).i64(0).i64(0).i32(0).i32(0).str("").str("").i32(0).i32(0).i64(0);
  prefix.f64s({0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1.0});
  // Current channel 3, count 0 and an array flag of 0: the index is written as it was set, even
  // though there is no channel it could point to.
  prefix.i32(3).i32(0).i32(0);
  ASSERT_GT(bytes.size(), prefix.b.size());
  // Only the bytes up to the channel section are compared; the sections behind it are not the
  // subject here.
  EXPECT_EQ(std::vector<BYTE>(bytes.begin(), bytes.begin() + static_cast<long>(prefix.b.size())), prefix.b);
  CMDTrialqv back;
  // The three channels set here must disappear, and their current index 2 must give way to the
  // stored 3.
  fillOther(back);
  ASSERT_EQ(load(back, bytes), 1);
  EXPECT_EQ(back.getAllChannelPt(), nullptr);
  EXPECT_EQ(back.getTotalChannel(), 0);
  EXPECT_EQ(back.getChannelArray().current(), 3);
}
