// Tests of the Neuroscan reader on hand-built continuous, epoched and averaged files.
#include "readers/eeg_nx/NeuroScanRead.h"

#include "core/markers/MarkerData.h"
#include "core/markers/MarkerManager.h"
#include "core/sensors/electric/EEGelectrode.h"
#include "readers/eeg_nx/tests/EegFixtures.h"
#include "testsupport/AllocFailure.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using eegfix::NsElectrode;
using eegfix::NsFile;
using eegfix::NsSweep;
using eegfix::ReadFrame;
using eegfix::expectSamples;

// Base for the tests that need no gain or baseline. With two channels a frame of 16-bit samples is
// 4 bytes, the number that the byte counts and messages in the cut-file test rest on.
NsFile twoChannels() {
  NsFile ns;
  ns.electrodes = {NsElectrode{"Cz"}, NsElectrode{"VEOG"}};
  return ns;
}

// Three channels of 4 samples with two events; channel 1 has a baseline and a gain of 2 uV a unit.
NsFile cntFixture() {
  // Only the rate, the time window and the electrodes are set here. Texts such as the operator and
  // the patient fields keep the defaults of NsFile, so a changed default there shows up as a
  // failure in the record info test.
  NsFile ns;
  ns.rate = 1000;
  ns.xMin = -0.1f;
  ns.xMax = 0.5f;
  // HEOG is the one channel with its own scaling, so a reader that skipped the baseline or the
  // gain, or applied them to the wrong channel, would be noticed. Fz and EKG must come back as the
  // plain stored numbers.
  ns.electrodes = {NsElectrode{"Fz"}, NsElectrode{"HEOG", 0, 10, 409.6f, 1.0f}, NsElectrode{"EKG"}};
  return ns;
}

// One inner list is one frame, with the values in electrode order: 4 frames of 3 channels at 2
// bytes, 24 bytes in all. Channel 0 is therefore the first column, 1, 2, 3, 4.
const std::vector<std::vector<int16_t>> kCntSamples = {{1, 20, -3}, {2, 30, -4}, {3, 40, -5}, {4, 50, -6}};

TEST(NeuroScanCnt, ReadsChannelsSamplesKindsAndRecordInfo) {
  ReadFrame f;
  const NsFile ns = cntFixture();
  const CString path = f.write("rec.cnt", ns.cnt(kCntSamples, 2, {ns.eventOffset(1)}).b);
  CNeuroScanRead reader;
  ASSERT_EQ(reader.readNeuroScanCnt(path, &f.datasets, &f.document), 1);
  ASSERT_EQ(f.datasets.GetSize(), 1);
  // A clean read must be silent, so even a harmless extra message box fails the test.
  EXPECT_EQ(f.boxes.count(), 0u);
  CMEGDataqv* d = f.dataset();
  ASSERT_EQ(d->getTotalTrial(), 1);
  expectSamples(f.samples(0, 0), {1, 2, 3, 4});
  // 409.6 / 204.8 = 2 uV a unit above the baseline of 10.
  expectSamples(f.samples(0, 1), {20, 40, 60, 80});
  // Raw and scaled numbers are the same here because the electrode keeps the default gain and
  // baseline.
  expectSamples(f.samples(0, 2), {-3, -4, -5, -6});
  // The stored data must already be scaled: the last raw value of 50 gives (50 - 10) * 2 = 80.
  CMDChannelqv* c1 = f.channel(0, 1);
  ASSERT_NE(c1->getBkData(), nullptr);
  EXPECT_NEAR(c1->getBkData()[3], 80.0, 1e-5);

  struct Kind {
    int index;
    const char* name;
    int type;
  };
  // The expected channel type goes with the electrode's name, and the name itself must survive
  // unchanged in the sensor name, the recorded name and the label.
  for (const Kind& k : {Kind{0, "Fz", 302}, Kind{1, "HEOG", 310}, Kind{2, "EKG", 330}}) {
    CMDChannelqv* c = f.channel(0, k.index);
    SCOPED_TRACE(k.name);
    EXPECT_EQ(c->getSensorTypeName(), k.name);
    EXPECT_EQ(c->recordedName, k.name);
    EXPECT_EQ(eegnx::labelText(*c), k.name);
    EXPECT_EQ(eegnx::unitText(*c), "microvolt");
    EXPECT_EQ(c->getGeomType(), CMDChannel::geomEEGElectrode);
    EXPECT_EQ(c->getChannelType(), k.type);
    EXPECT_TRUE(d->isShowChnl4Alltrials(k.index));
  }

  CMEGRecordInfoqvProqv* info = d->getMEGRecordInfoqv();
  EXPECT_EQ(info->channels, 3);
  // The count comes from the samples in the file, 4 a channel, and not from the header's time
  // window of 0.6 s, which would be 600 samples at this rate.
  EXPECT_EQ(info->samplesPerTrial, 4);
  EXPECT_EQ(info->orgSamplesPerTrial, 4);
  EXPECT_EQ(info->sampleRate, 1000.0);
  EXPECT_EQ(info->orgSampleRate, 1000.0);
  EXPECT_EQ(info->preTrigPts, -100);  // the epoch starts 0.1 s before the stimulus
  // This is xMax - xMin = 0.5 - (-0.1). Neither value is exact in a float, hence the tolerance.
  EXPECT_NEAR(info->epochTime, 0.6, 1e-6);
  // From here on the expected values are the fixture's default header fields, as cntFixture sets
  // none of them.
  EXPECT_EQ(info->operatorName, "Operator A");
  EXPECT_EQ(info->runTitle, "Label E");
  EXPECT_EQ(info->dataDate, "01/02/03");
  EXPECT_EQ(info->dataTime, "10:11:12");
  EXPECT_EQ(info->runDescription, "cmp.cmp");
  EXPECT_EQ(info->dataDescription, "sort.srt");
  EXPECT_EQ(info->auxText1, "P042");
  EXPECT_EQ(info->auxText2, "Jane");
  EXPECT_EQ(info->auxShort1, 37);
  // Sex and handedness as one-character texts; ages and the amplifier sensitivity as read.
  EXPECT_EQ(info->auxText8, "F");
  EXPECT_EQ(info->auxText9, "R");
  // These doubles are compared without a wide tolerance because 30.5, 2.5 and 5.0 are exact in a
  // float too.
  EXPECT_DOUBLE_EQ(info->auxDouble2, 30.5);
  EXPECT_DOUBLE_EQ(info->auxDouble3, 2.5);
  EXPECT_DOUBLE_EQ(info->auxDouble4, 5.0);
  EXPECT_EQ(info->auxInt4, 7);  // trigger value truncated
  EXPECT_EQ(info->auxInt10, 888);
  EXPECT_EQ(info->triggerMask, 255);
}

TEST(NeuroScanCnt, EventsBecomeOneClassForEachCode) {
  NsFile ns = cntFixture();
  // Given a value of its own so that the check of m_nValueTolerance below can tell that the header
  // field was carried over.
  ns.trigDirection = 4;
  // An entry is the stimulus code, the keyboard key, the pad byte and the file offset. In the pad
  // byte the low four bits are the key, so 0xD3 is pad 3 and 0xE0 has no key. The offsets are out
  // of time order on purpose, as file order must be kept.
  const std::vector<eegfix::NsEvent> events = {
      {7, 0, 0, ns.eventOffset(2)},   {109, 0, 0, ns.eventOffset(3)}, {7, 0, 0, ns.eventOffset(0)},
      {0, 0, 0xD3, ns.eventOffset(1)},  // a response on pad 3, accepted
      {0, 5, 0, ns.eventOffset(2)},     // a function key
      {0, 0, 0xE0, ns.eventOffset(3)},  // a response without a key
      {0, 3, 0, ns.eventOffset(0)},     // keyboard 3 is not pad 3
  };
  // The same events are written in both table layouts and must give the same classes. Only
  // m_nMainClass differs, since it carries the table type.
  for (uint8_t tableType : {uint8_t(2), uint8_t(1)}) {
    SCOPED_TRACE(static_cast<int>(tableType));
    // A new frame for each table type keeps the dataset array and the message count of one round
    // out of the next.
    ReadFrame g;
    const CString path = g.write("rec.cnt", ns.cntEvents(kCntSamples, tableType, events).b);
    CNeuroScanRead reader;
    ASSERT_EQ(reader.readNeuroScanCnt(path, &g.datasets, &g.document), 1);
    EXPECT_EQ(g.boxes.count(), 0u) << g.boxes.last();
    CMarkerManagerqv* trig = g.dataset()->getTrigManager();
    struct Want {
      const char* name;
      const char* kind;
      const char* matchKey;
      int value;
      std::vector<INT64> samples;
    };
    // Stimuli by their code; responses by the key that gave them, as the independent reader
    // names them.
    const Want wants[] = {{"7", "Stimulus", "Stimulus 7", 7, {2, 0}},
                          {"109", "Stimulus", "Stimulus 109", 109, {3}},
                          {"KeyPad Response 3", "Response", "KeyPad Response 3", 3, {1}},
                          {"Keyboard Response 5", "Response", "Keyboard Response 5", 5, {2}},
                          {"0", "Response", "Response 0", 0, {3}},
                          {"Keyboard Response 3", "Response", "Keyboard Response 3", 3, {0}}};
    // Seven events make six classes, because the two with code 7 share one. Pad 3 and keyboard 3
    // both have the value 3 yet stay apart, so the value alone cannot be the key of a class.
    // Classes stand in the order in which they first occur in the file.
    ASSERT_EQ(trig->getTotalMarkqv(), static_cast<int>(std::size(wants)));
    for (int i = 0; i < static_cast<int>(std::size(wants)); ++i) {
      SCOPED_TRACE(wants[i].name);
      CMarkerDataqv* cls = trig->getMarker(i, false);
      EXPECT_EQ(cls->m_strName, wants[i].name);
      EXPECT_EQ(cls->m_strComments, wants[i].kind);
      EXPECT_EQ(cls->m_strSourceName, wants[i].matchKey);
      EXPECT_EQ(cls->m_nSubType, std::string(wants[i].kind) == "Response" ? 1 : 0);
      EXPECT_EQ(cls->m_nTrigValue, wants[i].value);
      EXPECT_EQ(cls->m_nMainClass, tableType);
      EXPECT_EQ(cls->m_nValueTolerance, 4);
      // The points of a class keep file order as well: class 7 holds sample 2 before sample 0.
      ASSERT_EQ(cls->getTotalTrgMrkPts(), static_cast<INT64>(wants[i].samples.size()));
      for (size_t k = 0; k < wants[i].samples.size(); ++k) {
        // Point events: no duration.
        const MarkTrigClass* p = cls->getMarkPt(static_cast<int>(k));
        EXPECT_EQ(p->trial, 0);
        EXPECT_EQ(p->ptBegin, wants[i].samples[k]);
        EXPECT_EQ(p->ptEnd, p->ptBegin);
        // Times are in milliseconds, and at 1000 samples a second one sample is 1 ms, so the
        // sample number serves as the expected time.
        EXPECT_DOUBLE_EQ(p->timeBegin, static_cast<double>(wants[i].samples[k]));
        EXPECT_DOUBLE_EQ(p->timeEnd, p->timeBegin);
      }
    }
  }
}

// Events filed before the first sample (inside the header, or at the start of the samples, which
// is the position after sample -1) belong to none of the data: they are left out and said, with
// those past the end in the same sentence.
TEST(NeuroScanCnt, EventsOutsideTheDataAreLeftOutWithANote) {
  const NsFile ns = cntFixture();
  // An event's offset is the byte position after its frame. With 6-byte frames, start + 6 is
  // sample 0 and start itself would be sample -1, which does not exist.
  const int32_t start = static_cast<int32_t>(ns.dataStart());
  struct Case {
    const char* what;
    std::vector<int32_t> offsets;
    std::vector<INT64> samples;
    const char* note;  // after "N of the M events of PATH "
  } cases[] = {
      {"before", {100, start, ns.eventOffset(0), -5}, {0},
       "3 of the 4 events of %s lie before the start of its data and are left out."},
      {"both", {start, ns.eventOffset(4), ns.eventOffset(1)}, {1},
       "1 of the 3 events of %s lie before the start of its data and 1 past its end; they are left out."},
  };
  // In "before", the offsets 100, start and -5 are dropped and only sample 0 stays. In "both",
  // start is too early and eventOffset(4) too late for samples 0 to 3, leaving sample 1.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ReadFrame f;
    const CString path = f.write("rec.cnt", ns.cnt(kCntSamples, 2, c.offsets).b);
    CNeuroScanRead reader;
    ASSERT_EQ(reader.readNeuroScanCnt(path, &f.datasets, &f.document), 1);
    // The kept events are expected together in class 0, so its point count shows directly how many
    // survived.
    CMarkerDataqv* cls = f.dataset()->getTrigManager()->getMarker(0, false);
    ASSERT_NE(cls, nullptr);
    ASSERT_EQ(cls->getTotalTrgMrkPts(), static_cast<INT64>(c.samples.size()));
    for (size_t k = 0; k < c.samples.size(); ++k) EXPECT_EQ(cls->getMarkPt(static_cast<int>(k))->ptBegin, c.samples[k]);
    CString note;
    // The path is filled in at run time because it depends on where the frame writes its files.
    note.Format(c.note, path);
    // Two reasons for dropping events must still end in a single box, not one for each reason.
    ASSERT_EQ(f.boxes.count(), 1u);
    EXPECT_EQ(f.boxes.last(), note);
  }
}

// A type 3 table counts an event's file position in sample frames, not bytes.
TEST(NeuroScanCnt, TypeThreeTablesCountPositionsInFrames) {
  const NsFile ns = cntFixture();
  // Three 16-bit channels make a frame of 6 bytes. The header with its three electrode entries
  // takes 900 + 3 * 75 = 1125 bytes, which is 187.5 frames. Sample 0 ends at byte 1131, rounded up
  // to frame 189 (byte 1134); rounding down to 188 would give byte 1128, before the end of that
  // sample.
  const int32_t frame = static_cast<int32_t>(2 * ns.electrodes.size());
  std::vector<eegfix::NsEvent> events;
  // The byte position after sample k, in whole frames (rounded up: the header is no whole
  // number of frames).
  for (int k : {2, 0, 3}) events.push_back({9, 0, 0, (ns.eventOffset(k) + frame - 1) / frame});
  ReadFrame f;
  const CString path = f.write("rec.cnt", ns.cntEvents(kCntSamples, 3, events).b);
  CNeuroScanRead reader;
  ASSERT_EQ(reader.readNeuroScanCnt(path, &f.datasets, &f.document), 1);
  EXPECT_EQ(f.boxes.count(), 0u) << f.boxes.last();
  // The events share code 9 and so form one class, whose points follow the order 2, 0, 3 of the
  // table.
  CMarkerDataqv* cls = f.dataset()->getTrigManager()->getMarker(0, false);
  ASSERT_NE(cls, nullptr);
  ASSERT_EQ(cls->getTotalTrgMrkPts(), 3);
  EXPECT_EQ(cls->getMarkPt(0)->ptBegin, 2);
  EXPECT_EQ(cls->getMarkPt(1)->ptBegin, 0);
  EXPECT_EQ(cls->getMarkPt(2)->ptBegin, 3);
}

TEST(NeuroScanCnt, EventTimeIsMillisecondsAtTheRate) {
  ReadFrame f;
  NsFile ns;
  ns.rate = 1000;
  ns.electrodes = {NsElectrode{"Cz"}};
  // There must be more than 1500 samples, or the event below would lie past the data and be left
  // out.
  std::vector<std::vector<int16_t>> samples(1600, std::vector<int16_t>{1});
  const CString path = f.write("long.cnt", ns.cnt(samples, 2, {ns.eventOffset(1500)}).b);
  CNeuroScanRead reader;
  ASSERT_EQ(reader.readNeuroScanCnt(path, &f.datasets, &f.document), 1);
  const MarkTrigClass* p = f.dataset()->getTrigManager()->getMarker(0, false)->getMarkPt(0);
  EXPECT_EQ(p->ptBegin, 1500);
  // 1500 samples at 1000 a second are 1.5 s; the expected 1500.0 fixes the unit as milliseconds,
  // not seconds.
  EXPECT_DOUBLE_EQ(p->timeBegin, 1500.0);
}

TEST(NeuroScanCnt, EventsPastTheDataAreLeftOutWithANote) {
  ReadFrame f;
  const NsFile ns = cntFixture();
  // Four samples: an event after the last frame (the end of the data) belongs to the last sample;
  // one frame further lies past the data.
  const CString path =
      f.write("rec.cnt", ns.cnt(kCntSamples, 2, {ns.eventOffset(3), ns.eventOffset(4), INT32_MAX, ns.eventOffset(1)}).b);
  CNeuroScanRead reader;
  ASSERT_EQ(reader.readNeuroScanCnt(path, &f.datasets, &f.document), 1);
  CMarkerDataqv* cls = f.dataset()->getTrigManager()->getMarker(0, false);
  // The offsets for samples 3 and 1 stay. The one for sample 4 and INT32_MAX, the largest offset
  // the field can hold, are dropped and counted in the note.
  ASSERT_EQ(cls->getTotalTrgMrkPts(), 2);
  EXPECT_EQ(cls->getMarkPt(0)->ptBegin, 3);
  EXPECT_EQ(cls->getMarkPt(1)->ptBegin, 1);
  ASSERT_EQ(f.boxes.count(), 1u);
  EXPECT_EQ(f.boxes.last(), "2 of the 4 events of " + path + " lie past the end of its data and are left out.");
}

TEST(NeuroScanCnt, AFileCutInItsEventTableKeepsTheEventsItHoldsAndSaysSo) {
  const NsFile ns = cntFixture();
  const eegfix::Bytes whole = ns.cnt(kCntSamples, 2, {ns.eventOffset(0), ns.eventOffset(1), ns.eventOffset(2)});
  // The event table starts right after the samples: 4 frames * 3 channels * 2 bytes = 24 bytes
  // past the start of the data. Its own header is 9 bytes, so table + 9 + 5 cuts inside the first
  // event, while dropping just the file's last byte spoils only the third one.
  const size_t table = ns.dataStart() + kCntSamples.size() * ns.electrodes.size() * 2;
  struct Case {
    size_t cut;  // bytes kept
    int events;
    const char* said;  // after the path
  } cases[] = {
      {whole.b.size() - 1, 2, " ends inside its event table: 2 of its 3 events are read, the rest were dropped."},
      {table + 9 + 5, 0, " ends inside its event table: 0 of its 3 events are read, the rest were dropped."},
      {table, 0, " ends before its event table: it is read without events."},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.cut);
    ReadFrame f;
    const CString path = f.write("cut.cnt", std::vector<unsigned char>(whole.b.begin(), whole.b.begin() + static_cast<long>(c.cut)));
    CNeuroScanRead reader;
    ASSERT_EQ(reader.readNeuroScanCnt(path, &f.datasets, &f.document), 1) << f.boxes.last();
    CMarkerManagerqv* trig = f.dataset()->getTrigManager();
    // Without events there is no class at all, so the number of classes is asked before class 0 is
    // fetched.
    EXPECT_EQ(trig->getTotalMarkqv() ? trig->getMarker(0, false)->getTotalTrgMrkPts() : 0, c.events);
    // The cuts fall at or behind the start of the table, so the four samples of each channel must
    // be complete in all cases.
    EXPECT_EQ(f.dataset()->getMEGRecordInfoqv()->samplesPerTrial, static_cast<INT64>(kCntSamples.size()));
    ASSERT_EQ(f.boxes.count(), 1u);
    EXPECT_EQ(f.boxes.last(), path + c.said);
  }
}

TEST(NeuroScanCnt, SixtyThousandEventsInOnePass) {
  // Every event its own stimulus code: each makes a class, and no class is searched for.
  ReadFrame f;
  NsFile ns;
  ns.electrodes = {NsElectrode{"Cz"}};
  const int count = 60000;
  std::vector<std::vector<int16_t>> samples(count, std::vector<int16_t>{1});
  std::vector<eegfix::NsEvent> events;
  // Codes run from 1 to 60000, which fits the 16-bit field. Starting at 0 would not do: an event
  // with code 0 is taken as a response, not as a stimulus.
  for (int k = 0; k < count; ++k) events.push_back({static_cast<uint16_t>(k + 1), 0, 0, ns.eventOffset(k)});
  const CString path = f.write("many.cnt", ns.cntEvents(samples, 2, events).b);
  CNeuroScanRead reader;
  ASSERT_EQ(reader.readNeuroScanCnt(path, &f.datasets, &f.document), 1);
  CMarkerManagerqv* trig = f.dataset()->getTrigManager();
  ASSERT_EQ(trig->getTotalMarkqv(), count);
  // The last class has the name of its code, 60000, and lies at sample 59999, as codes start at 1
  // and samples at 0.
  EXPECT_EQ(trig->getMarker(count - 1, false)->m_strName, "60000");
  EXPECT_EQ(trig->getMarker(count - 1, false)->getMarkPt(0)->ptBegin, count - 1);
}

TEST(NeuroScanCnt, UnknownEventTableTypeIsLeftOutWithANote) {
  ReadFrame f;
  const NsFile ns = cntFixture();
  eegfix::Bytes file = ns.cnt(kCntSamples, 2, {ns.eventOffset(1)});
  // The first byte of the event table is its type, and the table begins 4 frames * 3 channels * 2
  // bytes after the start of the data. Overwriting that byte in a well-formed file leaves the type
  // as the only thing wrong.
  file.put<uint8_t>(ns.dataStart() + 4 * 3 * 2, 9);
  const CString path = f.write("rec.cnt", file.b);
  CNeuroScanRead reader;
  // An unknown table costs only the events; the read itself still succeeds with the samples.
  ASSERT_EQ(reader.readNeuroScanCnt(path, &f.datasets, &f.document), 1);
  EXPECT_EQ(f.dataset()->getTrigManager()->getTotalMarkqv(), 0);
  EXPECT_EQ(f.boxes.last(), "The event table of " + path + " is of the unknown type 9; its events are left out.");
}

// A continuous file cut short inside its samples (its event table gone with the rest), or whose
// header puts the end of the samples inside a frame: the whole frames are read, nothing is made
// up, and one message says what was dropped.
TEST(NeuroScanCnt, FilesCutShortKeepTheirWholeFramesAndSayWhatWasDropped) {
  // The argument of head() is where the header says the samples end and the event table begins.
  // The cases below set it apart from the number of bytes that really follow.
  NsFile ns = twoChannels();
  struct Case {
    const char* what;
    eegfix::Bytes file;
    std::vector<double> first, second;
    const char* said;  // after the path
  };
  // The header claims 6 samples, the file holds 2 and half a frame, and no event table.
  eegfix::Bytes cut = ns.head(static_cast<int32_t>(ns.dataStart() + 6 * 2 * 2));
  // Five values are 10 bytes, two frames of 4 bytes and 2 more. The values 5 to 8 split into {5,
  // 7} and {6, 8}, and the lone 9 must not appear in either channel.
  for (int16_t v : {5, 6, 7, 8, 9}) cut.append<int16_t>(v);
  // The same without the half frame.
  eegfix::Bytes frames = ns.head(static_cast<int32_t>(ns.dataStart() + 6 * 2 * 2));
  for (int16_t v : {5, 6, 7, 8}) frames.append<int16_t>(v);
  // The header's end of the samples lies inside the third frame; an empty event table follows.
  eegfix::Bytes inside = ns.head(static_cast<int32_t>(ns.dataStart() + 2 * 2 * 2 + 2));
  for (int16_t v : {5, 6, 7, 8, 9}) inside.append<int16_t>(v);
  // Nine bytes are a complete table header, here with no events. Without them the file would also
  // lack its event table, and the message would be about a cut file instead of the header's odd
  // end.
  for (int k = 0; k < 9; ++k) inside.append<uint8_t>(0);
  const Case cases[] = {
      {"cut inside a frame", cut, {5, 7}, {6, 8},
       " is cut short: it holds 2 of the 6 samples a channel that its header gives (its last sample frame has 2 of its "
       "4 bytes), and not its event table: the rest of the samples and the events were dropped."},
      {"cut after a frame", frames, {5, 7}, {6, 8},
       " is cut short: it holds 2 of the 6 samples a channel that its header gives, and not its event table: the rest "
       "of the samples and the events were dropped."},
      {"header's end inside a frame", inside, {5, 7}, {6, 8},
       " gives 10 bytes of samples, which end inside a sample frame: its 2 whole samples a channel are read and the "
       "last 2 bytes were dropped."},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ReadFrame f;
    CNeuroScanRead reader;
    const CString path = f.write("cut.cnt", c.file.b);
    ASSERT_EQ(reader.readNeuroScanCnt(path, &f.datasets, &f.document), 1) << f.boxes.last();
    // Samples that are not in the file are not made up.
    expectSamples(f.samples(0, 0), c.first);
    expectSamples(f.samples(0, 1), c.second);
    // The record info must follow the frames that were read, 2, and not the 6 that the header
    // claims.
    EXPECT_EQ(f.dataset()->getMEGRecordInfoqv()->samplesPerTrial, 2);
    EXPECT_EQ(f.dataset()->getTrigManager()->getTotalMarkqv(), 0);
    ASSERT_EQ(f.boxes.count(), 1u);
    EXPECT_EQ(f.boxes.last(), path + c.said);
  }
}

// Damaged files: each is refused with one message and the array stays empty.
TEST(NeuroScanRead, DamagedFilesAreRefusedWithNothingAdded) {
  const NsFile ns = cntFixture();
  const std::vector<unsigned char> good = ns.cnt(kCntSamples, 2, {}).b;
  struct Case {
    const char* what;
    std::vector<unsigned char> bytes;
    const char* message;  // after the path; all three forms alike unless cntOnly
    bool cntOnly;
  };
  // Copies the good file and overwrites one field, so a case has exactly one defect. The type of
  // the value decides how many bytes are written, which is why the callers cast: a plain 0 would
  // be an int and run over the field next to a 16-bit one.
  auto with = [&](size_t at, auto value) {
    eegfix::Bytes b{good};
    b.put(at, value);
    return b.b;
  };
  NsFile counted = ns;
  // The samples take 24 bytes. Two samples for each of 3 channels fill them only at 4 bytes a
  // value, which is how the header's count gives 32-bit data away.
  counted.samplesWritten = 2;  // 4 frames of 16-bit samples are 2 of 32-bit ones
  // The patched fields are the channel count at 370, the rate at 376 and the end of the samples at
  // 886. The first cut leaves 899 bytes, one short of the 900-byte header; the other keeps two of
  // the three 75-byte electrode entries. Four bytes of samples are less than the 6 of a frame.
  const std::vector<Case> cases = {
      {"header cut short", std::vector<unsigned char>(good.begin(), good.begin() + 899),
       " cannot be read: its header is cut short.", false},
      {"no channels", with(370, int16_t(0)), " cannot be read: its header gives no channels.", false},
      {"negative channel count", with(370, int16_t(-3)), " cannot be read: its header gives no channels.", false},
      {"rate 0", with(376, uint16_t(0)), " cannot be read: its header gives no sampling rate.", false},
      {"electrode table cut short", std::vector<unsigned char>(good.begin(), good.begin() + 900 + 75 * 2),
       " cannot be read: its electrode table is cut short.", false},
      {"event table before the data", with(886, int32_t(900)),
       " cannot be read: its header puts the end of the samples before their start.", true},
      {"less than one frame of samples", with(886, static_cast<int32_t>(ns.dataStart() + 4)),
       " cannot be read: its header gives 4 bytes of samples, less than one frame of its 3 channels.", true},
      {"32-bit samples", counted.cnt(kCntSamples, 2, {}).b, " holds 32-bit samples, which this reader cannot read.",
       true},
  };
  for (const Case& c : cases) {
    for (int form = 0; form < 3; ++form) {
      // The last three cases depend on how a continuous file lays out its samples, so they are
      // tried with that form only.
      if (c.cntOnly && form != 0) continue;
      SCOPED_TRACE(std::string(c.what) + " form " + std::to_string(form));
      ReadFrame f;
      // One neutral extension serves the three forms, because the method called decides the
      // format, not the file name.
      const CString path = f.write("bad.dat", c.bytes);
      CNeuroScanRead reader;
      int r = form == 0   ? reader.readNeuroScanCnt(path, &f.datasets, &f.document)
              : form == 1 ? reader.readNeuroScanEeg(path, &f.datasets, &f.document)
                          : reader.readNeuroScanAvg(path, &f.datasets, &f.document);
      EXPECT_EQ(r, 0);
      EXPECT_EQ(f.datasets.GetSize(), 0);
      // Exactly one box: a refusal must not be followed by a second, more general complaint.
      ASSERT_EQ(f.boxes.count(), 1u);
      EXPECT_EQ(f.boxes.last(), path + c.message);
    }
  }
}

TEST(NeuroScanRead, FrameRefusals) {
  ReadFrame f;
  CNeuroScanRead a;
  // Without an array to fill, the read fails silently, even though the file does not exist either;
  // the missing array is therefore noticed first.
  EXPECT_EQ(a.readNeuroScanCnt(f.dir.file("x.cnt"), nullptr, &f.document), 0);
  EXPECT_EQ(f.boxes.count(), 0u);
  CNeuroScanRead b;
  EXPECT_EQ(b.readNeuroScanCnt(CString(), &f.datasets, &f.document), 0);
  // The frame is shared by the three refusals and its boxes add up, so from here on the last text
  // is checked and not a fresh count.
  EXPECT_EQ(f.boxes.last(), "Please setup the destination file first!");
  CNeuroScanRead c;
  const CString missing = f.dir.file("missing.cnt");
  EXPECT_EQ(c.readNeuroScanCnt(missing, &f.datasets, &f.document), 0);
  CString expected;
  // The cause is an enum value; the cast makes it match %u in the variable argument list.
  expected.Format("Can't open file %s, error = %u\n", missing, static_cast<unsigned>(CFileException::fileNotFound));
  EXPECT_EQ(f.boxes.last(), expected);
  EXPECT_EQ(f.datasets.GetSize(), 0);
}

TEST(NeuroScanRead, NoMemoryForTheDatasetIsReported) {
  ReadFrame f;
  const NsFile ns = cntFixture();
  const CString path = f.write("rec.cnt", ns.cnt(kCntSamples, 2, {}).b);
  CNeuroScanRead reader;
  // Starts as success, so that the 0 checked below can only come from the call.
  int r = 1;
  {
    // The file is written before this guard exists and the results are checked after its block
    // ends, so the forced failure covers the read alone. Checking happened() keeps the test from
    // passing when no allocation was made to fail.
    allocfail::FailNothrowAllocation failFirst(0);
    r = reader.readNeuroScanCnt(path, &f.datasets, &f.document);
    EXPECT_TRUE(failFirst.happened());
  }
  EXPECT_EQ(r, 0);
  EXPECT_EQ(f.boxes.last(), "Out of  memory!");
  EXPECT_EQ(f.datasets.GetSize(), 0);
}

// Epoched files --------------------------------------------------------------------------------

NsSweep sweep(uint8_t accept, int16_t type, int16_t response, float time, std::vector<int32_t> values) {
  // Values are given frame by frame, as for continuous data, and in 32 bits so that the same sweep
  // can be written with either sample size. The response time is in seconds.
  NsSweep s;
  s.accept = accept;
  s.type = type;
  s.response = response;
  s.responseTime = time;
  s.values = std::move(values);
  return s;
}

TEST(NeuroScanEeg, SixteenBitSweepsBecomeTrialsWithMarkers) {
  ReadFrame f;
  NsFile ns = twoChannels();
  ns.points = 3;
  ns.rate = 500;
  ns.sweepsCompleted = 2;
  ns.sweepsExpected = 2;
  ns.trigType = 5;
  // Subtracting a baseline of -2 adds 2: channel 1 of the first sweep, stored as 2, 4, 6, must
  // read as 4, 6, 8.
  ns.electrodes[1].baseline = -2;
  const std::vector<NsSweep> sweeps = {sweep(1, 11, 21, 0.25f, {1, 2, 3, 4, 5, 6}),
                                       sweep(0, 12, 22, 0.5f, {-1, -2, -3, -4, -5, -6})};
  CNeuroScanRead reader;
  ASSERT_EQ(reader.readNeuroScanEeg(f.write("ep.eeg", eegfix::eegFile(ns, sweeps, 2).b), &f.datasets, &f.document), 1);
  EXPECT_EQ(f.boxes.count(), 0u) << "too small for 32-bit samples: no question";
  CMEGDataqv* d = f.dataset();
  ASSERT_EQ(d->getTotalTrial(), 2);
  expectSamples(f.samples(0, 0), {1, 3, 5});
  expectSamples(f.samples(0, 1), {4, 6, 8});
  // The sweep's accept flag is kept with the trial. The rejected second sweep is still read and
  // marked 0, not skipped.
  EXPECT_EQ(d->getTrialqv(0)->getReservedValues().value2, 1);
  expectSamples(f.samples(1, 0), {-1, -3, -5});
  expectSamples(f.samples(1, 1), {0, -2, -4});
  EXPECT_EQ(d->getTrialqv(1)->getReservedValues().value2, 0);
  EXPECT_EQ(f.channel(1, 1)->getChannelType(), 310);

  CMarkerManagerqv* trig = d->getTrigManager();
  // One marker for each sweep. Its name holds the trial number counted from 0 and the accept flag;
  // the response code becomes the trigger value and the sweep's type the subtype.
  ASSERT_EQ(trig->getTotalMarkqv(), 2);
  CMarkerDataqv* second = trig->getMarker(1, false);
  EXPECT_EQ(second->m_strName, "Trial1 Response accept0");
  EXPECT_EQ(second->m_nMainClass, 5);
  EXPECT_EQ(second->m_nTrigValue, 22);
  EXPECT_EQ(second->m_nSubType, 12);
  const MarkTrigClass* p = second->getMarkPt(0);
  EXPECT_EQ(p->trial, 1);
  // The response at 0.5 s is 500 ms, and at 500 samples a second it is sample 250. The marker ends
  // 1 ms later; 501 ms is sample 250.5, and 251 is expected.
  EXPECT_DOUBLE_EQ(p->timeBegin, 500.0);
  EXPECT_DOUBLE_EQ(p->timeEnd, 501.0);
  EXPECT_EQ(p->ptBegin, 250);
  EXPECT_EQ(p->ptEnd, 251);
}

TEST(NeuroScanEeg, ReadsOnlyTheSweepsTheFileHolds) {
  ReadFrame f;
  NsFile ns = twoChannels();
  ns.points = 2;
  // The header promises two sweeps more than are written below.
  ns.sweepsCompleted = 10;
  std::vector<NsSweep> sweeps;
  // A sweep is filled with its own number, so {7, 7} in trial 7 proves that the last sweep was
  // found at its right place and not read shifted.
  for (int i = 0; i < 8; ++i) sweeps.push_back(sweep(1, 0, 0, 0.0f, {i, i, i, i}));
  CNeuroScanRead reader;
  const CString path = f.write("ep.eeg", eegfix::eegFile(ns, sweeps, 2).b);
  ASSERT_EQ(reader.readNeuroScanEeg(path, &f.datasets, &f.document), 1);
  EXPECT_EQ(f.dataset()->getTotalTrial(), 8);
  expectSamples(f.samples(7, 1), {7, 7});
  EXPECT_EQ(f.dataset()->getTrigManager()->getTotalMarkqv(), 8);
  EXPECT_EQ(f.boxes.last(), path + " holds 8 of the 10 sweeps its header gives; those are read.");
}

TEST(NeuroScanEeg, ThirtyTwoBitQuestion) {
  NsFile ns = twoChannels();
  ns.points = 2;
  ns.sweepsCompleted = 1;
  // Large enough for 32-bit samples: ((2*2 + 4) * 1 * 4) + 150 + 900 bytes.
  const std::vector<NsSweep> sweeps = {sweep(1, 0, 0, 0.0f, {70000, -70000, 3, 4})};
  // Among these cases the question says "as" only when nextFile is 100 and the flag is 1; with the
  // flag at 0 it says "in", whatever nextFile is.
  struct Case {
    int32_t nextFile;
    uint8_t flag;
    const char* question;
    int answer;
  };
  for (const Case& c : {Case{0, 0, "Read Neuroscan .EEG data in 32 Bits?", IDYES},
                        Case{100, 1, "Read Neuroscan .EEG data as 32 Bits?", IDYES},
                        Case{100, 0, "Read Neuroscan .EEG data in 32 Bits?", IDNO}}) {
    SCOPED_TRACE(c.question);
    ReadFrame f;
    ns.nextFile = c.nextFile;
    eegfix::Bytes file = eegfix::eegFile(ns, sweeps, 4);
    // The flag is patched in after the file is built, since it is a single header byte that varies
    // from case to case.
    file.put<uint8_t>(152, c.flag);
    // The answer has to be in place before the read, because the question comes up in the middle
    // of it.
    f.boxes.answer(c.answer);
    CNeuroScanRead reader;
    ASSERT_EQ(reader.readNeuroScanEeg(f.write("ep.eeg", file.b), &f.datasets, &f.document), 1);
    ASSERT_EQ(f.boxes.count(), 1u);
    EXPECT_EQ(f.boxes.texts()[0], c.question);
    // 70000 and -70000 do not fit into 16 bits, so they come back whole only if the answer was
    // followed. Read as 16-bit, 70000 - 65536 = 4464 is the first value, as the low half is stored
    // first.
    if (c.answer == IDYES) {
      expectSamples(f.samples(0, 0), {70000, 3});
      expectSamples(f.samples(0, 1), {-70000, 4});
    } else {
      // Read as 16-bit: the first sweep's first value is the low half of 70000.
      EXPECT_NEAR(f.samples(0, 0)[0], static_cast<double>(static_cast<int16_t>(70000 & 0xFFFF)), 1e-3);
    }
  }
}

TEST(NeuroScanEeg, FileWithoutAWholeSweepIsRefused) {
  ReadFrame f;
  NsFile ns = twoChannels();
  ns.points = 2;
  eegfix::Bytes file = ns.head();
  // Ten bytes would hold the sweep's 2 points * 2 channels * 2 bytes, but not the accept flag,
  // type, response and time that are stored with them.
  for (int i = 0; i < 10; ++i) file.append<uint8_t>(0);
  CNeuroScanRead reader;
  const CString path = f.write("ep.eeg", file.b);
  EXPECT_EQ(reader.readNeuroScanEeg(path, &f.datasets, &f.document), 0);
  EXPECT_EQ(f.datasets.GetSize(), 0);
  EXPECT_EQ(f.boxes.last(), path + " holds no whole sweep.");
}

// Averaged files -------------------------------------------------------------------------------

TEST(NeuroScanAvg, ScalesByCalibrationOverObservations) {
  ReadFrame f;
  NsFile ns;
  ns.points = 3;
  // The second number is the count of observations and the last the calibration. Pz is scaled by 2
  // / 4 = 0.5, so -12 gives -6. MEG1 has a count of 0, which must not be divided by, and its
  // calibration of 2 is not applied either.
  ns.electrodes = {NsElectrode{"Pz", 4, 0, 1.0f, 2.0f}, NsElectrode{"MEG1", 0, 0, 1.0f, 2.0f}};
  CNeuroScanRead reader;
  // Averaged data go channel by channel, one list for each, unlike the frames of the continuous
  // and epoched files.
  const CString path = f.write("a.avg", eegfix::avgFile(ns, {{4, 8, -12}, {1.5f, 2.5f, 3.5f}}).b);
  ASSERT_EQ(reader.readNeuroScanAvg(path, &f.datasets, &f.document), 1);
  EXPECT_EQ(f.boxes.count(), 0u);
  expectSamples(f.samples(0, 0), {2, 4, -6});  // 2 / 4 observations
  // No observations: the values stay as stored.
  expectSamples(f.samples(0, 1), {1.5, 2.5, 3.5});
  CMDChannelqv* meg = f.channel(0, 1);
  // The MEG type, geometry and sensor go with the channel's name, in the same file as an EEG
  // electrode.
  EXPECT_EQ(meg->getChannelType(), 100);
  EXPECT_EQ(meg->getGeomType(), CMDChannel::geomMEGSensor);
  EXPECT_NE(meg->getMEGSensorqv(), nullptr);
}

TEST(NeuroScanAvg, ShortFileOffersTheEstimatedSize) {
  NsFile ns;
  // The header says 4 points while the lists below hold 3, which is what makes the reader ask.
  ns.points = 4;
  ns.electrodes = {NsElectrode{"Pz", 1, 0, 1.0f, 1.0f}, NsElectrode{"Oz", 1, 0, 1.0f, 1.0f}};
  // Room for 3 points a channel.
  const std::vector<unsigned char> bytes = eegfix::avgFile(ns, {{1, 2, 3}, {4, 5, 6}}).b;
  {
    ReadFrame f;
    f.boxes.answer(IDYES);
    CNeuroScanRead reader;
    ASSERT_EQ(reader.readNeuroScanAvg(f.write("a.avg", bytes), &f.datasets, &f.document), 1);
    EXPECT_EQ(f.boxes.texts().at(0), "Sample may be big than file size, use estimate size?");
    // With the estimate of 3 points the second channel starts right after the first one's three
    // values, so both come out complete.
    expectSamples(f.samples(0, 0), {1, 2, 3});
    expectSamples(f.samples(0, 1), {4, 5, 6});
  }
  {
    // Keeping the header's count of 4 points: the second channel is not in the file, and a
    // dataset with an empty channel is no read.
    ReadFrame f;
    f.boxes.answer(IDNO);
    CNeuroScanRead reader;
    const CString path = f.write("a.avg", bytes);
    EXPECT_EQ(reader.readNeuroScanAvg(path, &f.datasets, &f.document), 0);
    EXPECT_EQ(f.datasets.GetSize(), 0);
    // The channel number in the message counts from 1, and no half-filled dataset is left in the
    // array.
    EXPECT_EQ(f.boxes.last(), path + " is shorter than its header says: channel 2 of 2 cannot be read.");
  }
}

}  // namespace
