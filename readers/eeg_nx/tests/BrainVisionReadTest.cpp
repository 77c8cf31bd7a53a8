// Tests of the BrainVision reader on hand-built header, sample and marker files.
#include "readers/eeg_nx/BrainVisionRead.h"

#include "core/markers/MarkerData.h"
#include "core/markers/MarkerManager.h"
#include "core/sensors/electric/EEGelectrode.h"
#include "readers/eeg_nx/tests/EegFixtures.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

namespace {

using eegfix::ReadFrame;
using eegfix::expectSamples;

// Both parts are pasted in as they stand, so each must end in a line break: extra stands under
// [Common Infos] until it opens a section of its own, and the fixed [Channel Infos] line follows
// it directly. No channel count or sampling interval is given here, so a test that needs them
// passes them in extra.
std::string v1Header(const std::string& extra, const std::string& channels) {
  return "Brain Vision Data Exchange Header File Version 1.0\r\n"
         "; a comment\r\n"
         "[Common Infos]\r\n"
         "DataFile=rec.eeg\r\n"
         "DataFormat=BINARY\r\n" +
         extra + "[Channel Infos]\r\n" + channels;
}

// A version 2 header at 1000 Hz; the body gives the channels and anything else.
std::string v2Header(const std::string& body) {
  // $b is replaced by the header's own base name, so a header written as s01.vhdr reads its
  // samples from s01.eeg. The body goes on inside [Common Infos] until it opens another section.
  // Without a BinaryFormat line the samples are read as 32-bit floats, which is why most tests
  // pair this with floats().
  return "BrainVision Core Data Exchange Header File Version 2.0\n"
         "[Common Infos]\n"
         "DataFile=$b.eeg\n"
         "SamplingInterval=1000\n" +
         body;
}

// Gives the bytes of a sample file, two a value. The unsigned case below uses it too: -1 is stored
// as FF FF and reads back as 65535.
std::vector<unsigned char> int16s(const std::vector<int16_t>& values) {
  eegfix::Bytes b;
  for (int16_t v : values) b.append<int16_t>(v);
  return b.b;
}

// Four bytes a value; the cases about short files count on this, for example floats({1}) is 4
// bytes, half a frame of two channels.
std::vector<unsigned char> floats(const std::vector<float>& values) {
  eegfix::Bytes b;
  for (float v : values) b.append<float>(v);
  return b.b;
}

// Each call makes a fresh reader, so nothing parsed earlier carries over, while the datasets add
// up in the frame: a second successful read appends to the list.
int read(ReadFrame& f, const CString& header) {
  CBrainVisionRead reader;
  return reader.readBrainVision(header, &f.datasets, &f.document);
}

TEST(BrainVision, Int16MultiplexedScaledByResolution) {
  ReadFrame f;
  // An interval is in microseconds, so 2000 gives 1000000 / 2000 = 500 Hz. The text passed as
  // extra opens [Binary Infos] last, which the helper then closes with its own [Channel Infos]
  // line.
  const CString header = f.writeText(
      "rec.vhdr", v1Header("NumberOfChannels=2\r\nSamplingInterval=2000\r\n[Binary Infos]\r\nBinaryFormat=INT_16\r\n",
                           "Ch1=Fp1,,0.1,uV\r\nCh2=EOGv,,0.5,uV\r\n"));
  // Multiplexed is the order when the header names none: the frames are (100, -50), (20, 40) and
  // (-30, 6). The first channel takes 100, 20, -30 times 0.1, the second -50, 40, 6 times 0.5.
  f.write("rec.eeg", int16s({100, -50, 20, 40, -30, 6}));
  ASSERT_EQ(read(f, header), 1);
  EXPECT_EQ(f.boxes.count(), 0u) << f.boxes.last();
  ASSERT_EQ(f.datasets.GetSize(), 1);
  expectSamples(f.samples(0, 0), {10, 2, -3});
  expectSamples(f.samples(0, 1), {-25, 20, 3});
  CMDChannelqv* c = f.channel(0, 1);
  EXPECT_EQ(c->getSensorTypeName(), "EOGv");
  EXPECT_EQ(c->getChannelTypeName(), "EOGv");
  EXPECT_EQ(eegnx::labelText(*c), "EOGv");
  EXPECT_EQ(eegnx::unitText(*c), "microvolt");
  // The resolution is applied when reading: the samples are in microvolts.
  EXPECT_DOUBLE_EQ(c->getUnitFactor(), 1.0);
  EXPECT_EQ(c->getChannelType(), 310);
  CMEGRecordInfoqvProqv* info = f.dataset()->getMEGRecordInfoqv();
  // The header gives no sample count, so it comes from the file's size: 12 bytes over frames of 2
  // channels by 2 bytes make 3 samples.
  EXPECT_EQ(info->samplesPerTrial, 3);
  EXPECT_EQ(info->orgSamplesPerTrial, 3);
  EXPECT_DOUBLE_EQ(info->sampleRate, 500.0);
  EXPECT_DOUBLE_EQ(info->orgSampleRate, 500.0);
}

TEST(BrainVision, ValueFormatsAndOrientations) {
  struct Case {
    const char* what;
    std::string header;
    std::vector<unsigned char> data;
    std::vector<double> ch0, ch1;
  };
  const std::string chans = "[Channel Infos]\nCh1=A,,2,uV\nCh2=B,,,\n";
  eegfix::Bytes int32s;
  // 70000 does not fit in 16 bits, so a reader that took the wrong value width could not give the
  // expected 140000.
  for (int32_t v : {70000, -3, -70000, 5}) int32s.append<int32_t>(v);
  // Vectorized files hold the first channel whole, then the second: 1.5, 2.5, 3.5 become 3, 5, 7
  // at resolution 2, and -1, -2, -3 become -0.1, -0.2, -0.3 at 0.1. In the unsigned case 65535
  // times 2 is 131070; read as signed it would be -2. The offset of 4 bytes skips the two 16-bit
  // values 99 before the first frame.
  const std::vector<Case> cases = {
      // Every layout and value format is scaled by the resolution; the second channel's empty
      // resolution (with no unit either) is 0.1 in a version 2 header.
      {"float vectorized", v2Header("DataOrientation=VECTORIZED\nNumberOfChannels=2\n" + chans),
       floats({1.5f, 2.5f, 3.5f, -1.0f, -2.0f, -3.0f}), {3.0, 5.0, 7.0}, {-0.1, -0.2, -0.3}},
      {"float multiplexed", v2Header("NumberOfChannels=2\n" + chans), floats({1.5f, 10.0f, 2.5f, 20.0f}),
       {3.0, 5.0}, {1.0, 2.0}},
      {"int32 multiplexed", v2Header("NumberOfChannels=2\n[Binary Infos]\nBinaryFormat=INT_32\n" + chans),
       int32s.b, {140000.0, -140000.0}, {-0.3, 0.5}},
      {"uint16 vectorized",
       v2Header("DataOrientation=VECTORIZED\nNumberOfChannels=2\n[Binary Infos]\nBinaryFormat=UINT_16\n" + chans),
       int16s({-1, 2, 10, 20}), {131070.0, 4.0}, {1.0, 2.0}},
      {"int16 with data offset",
       v2Header("DataOffset=4\nNumberOfChannels=2\n[Binary Infos]\nBinaryFormat=INT_16\n" + chans),
       int16s({99, 99, 1, 10, 2, 20}), {2.0, 4.0}, {1.0, 2.0}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ReadFrame f;
    const CString header = f.writeText("s01.vhdr", c.header);
    f.write("s01.eeg", c.data);
    ASSERT_EQ(read(f, header), 1);
    expectSamples(f.samples(0, 0), c.ch0);
    expectSamples(f.samples(0, 1), c.ch1);
    CMDChannelqv* ch = f.channel(0, 0);
    ASSERT_NE(ch->getBkData(), nullptr);
    EXPECT_EQ(ch->getBkDataSample(), static_cast<INT64>(c.ch0.size()));
    // The trial made from the mapped data file stores what reading every sample into memory
    // gives, bit for bit.
    EXPECT_EQ(f.dataset()->getTrialStore().slots.origin(0), CTrialSlots::Origin::recording);
    // Reads the same header into the same frame again, so dataset 0 is the trial made from the
    // mapped file and dataset 1 the one read into memory. The sample checks above must come first
    // or name their dataset by number.
    ASSERT_EQ(eegfix::InMemory<CBrainVisionRead>().readBrainVision(header, &f.datasets, &f.document), 1);
    ASSERT_EQ(f.datasets.GetSize(), 2);
    EXPECT_EQ(eegfix::storedFingerprint(*f.dataset(0)->getTrialqv(0)),
              eegfix::storedFingerprint(*f.dataset(1)->getTrialqv(0)));
  }
}

// The header is parsed alone, with no sample file written. Parsing succeeds even where a full read
// would refuse the recording, such as a header without a channel count; these cases look at what
// the parse keeps, not at whether the recording can be opened.
TEST(BrainVision, HeaderKeysAndSections) {
  struct Case {
    const char* what;
    std::string header;
    double rate;
    size_t channels;
  };
  const std::string ch3 = "[Channel Infos]\nCh1=A\nCh2=B\nCh3=C\n";
  // Leaves the sampling interval out, unlike v2Header, so that the 1 Hz a reader starts with shows
  // wherever a case gives no usable interval.
  auto bare = [](const std::string& body) {
    return "BrainVision Core Data Exchange Header File Version 2.0\n[Common Infos]\nDataFile=$b.eeg\n" + body;
  };
  // In the frequency domain the interval is taken as the rate itself, so 250 stays 250 and does
  // not become 4000. Without a channel count one channel line is still taken. An unknown
  // orientation ends the parse before NumberOfChannels is reached, which leaves no channels but
  // still returns 1. In the version 1 comment case the interval after [Comment] is ignored as
  // well, so the rate stays at 1.
  const std::vector<Case> cases = {
      {"interval 2000 us", bare("NumberOfChannels=3\nSamplingInterval=2000\n" + ch3), 500.0, 3},
      {"keys in any case, comments skipped", bare("numberofchannels=3\n; SamplingInterval=5\n" + ch3), 1.0, 3},
      {"interval 0 keeps 1 Hz", bare("NumberOfChannels=3\nSamplingInterval=0\n" + ch3), 1.0, 3},
      {"interval not a number", bare("NumberOfChannels=3\nSamplingInterval=abc\n" + ch3), 1.0, 3},
      {"interval infinite", bare("NumberOfChannels=3\nSamplingInterval=inf\n" + ch3), 1.0, 3},
      {"frequency domain", bare("m_sDataType=FREQUENCYDOMAIN\nNumberOfChannels=3\nSamplingInterval=250\n" + ch3),
       250.0, 3},
      {"no channel count: one line", bare(ch3), 1.0, 1},
      {"an unknown orientation stops the parse", bare("DataOrientation=SIDEWAYS\nNumberOfChannels=3\n" + ch3), 1.0,
       0},
      // A section line ends the channel list, listed in full or not: lines of a later section
      // are never taken for channels. Version 1 ends its parse at a comment section.
      {"version 1: a comment inside the channels ends the parse",
       "Brain Vision Data Exchange Header File Version 1.0\nNumberOfChannels=2\n[Channel Infos]\nCh1=A\n"
       "[Comment]\nCh2=B\nSamplingInterval=2000\n",
       1.0, 1},
      {"coordinates after a short channel list", bare("NumberOfChannels=3\n[Channel Infos]\nCh1=A\n"
       "[Coordinates]\nCh1=1,0,0\nCh2=1,90,0\n"), 1.0, 1},
      {"version 1 appends a second channel section", "Brain Vision Data Exchange Header File\nNumberOfChannels=1\n"
       "[Channel Infos]\nCh1=A\n[Channel Infos]\nCh1=B\n", 1.0, 2},
      {"version 2 replaces it", bare("NumberOfChannels=1\n[Channel Infos]\nCh1=A\n[Channel Infos]\nCh1=B\n"),
       1.0, 1},
      {"comment lines inside the section", bare("NumberOfChannels=2\n[Channel Infos]\n; Ch1 name\nCh1=A\nCh2=B\n"),
       1.0, 2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ReadFrame f;
    CBrainVisionRead reader;
    ASSERT_EQ(reader.readHeaderFile(f.writeText("h.vhdr", c.header)), 1);
    EXPECT_DOUBLE_EQ(reader.rate(), c.rate);
    EXPECT_EQ(reader.channels().size(), c.channels);
  }
}

TEST(BrainVision, ImpedancesAndCoordinates) {
  ReadFrame f;
  // The impedance table follows the coordinates and finds its channels by name, XA and XB, not by
  // number. XB has a name but no value, and Ch2 has angles but no radius: both show what an
  // incomplete entry leaves behind.
  const CString header = f.writeText(
      "s01.vhdr", v2Header("NumberOfChannels=2\n[Channel Infos]\nCh1=XA,,1,uV\nCh2=XB,,1,uV\n"
                           "[Coordinates]\nCh1=90,90,0\nCh2=,45,45\n"
                           "Impedance [kOhm] at 12:00:00 :\nXA:   7\nXB:\n"));
  f.write("s01.eeg", floats({1, 2}));
  // This reader parses the header only, to show the values as parsed; the full read further down
  // uses another reader and shows what reaches the electrodes.
  CBrainVisionRead probe;
  ASSERT_EQ(probe.readHeaderFile(header), 1);
  ASSERT_EQ(probe.channels().size(), 2u);
  EXPECT_DOUBLE_EQ(probe.channels()[0].impedance, 7.0);
  // An entry without a value leaves the channel at its default of 1, not at 0.
  EXPECT_DOUBLE_EQ(probe.channels()[1].impedance, 1.0);
  ASSERT_EQ(probe.coordinates().size(), 2u);
  EXPECT_DOUBLE_EQ(probe.coordinates()[0].radius, 90.0);
  EXPECT_DOUBLE_EQ(probe.coordinates()[0].theta, 90.0);
  // An empty radius keeps every default.
  EXPECT_DOUBLE_EQ(probe.coordinates()[1].radius, 1.0);
  // The line gave 45 for theta, but without a radius the whole line is passed over, so the default
  // 0 stands.
  EXPECT_DOUBLE_EQ(probe.coordinates()[1].theta, 0.0);

  ASSERT_EQ(read(f, header), 1);
  CEEGelectrodeqv* e = f.channel(0, 0)->getEegElectrode(0);
  ASSERT_NE(e, nullptr);
  EXPECT_DOUBLE_EQ(e->impedance, 7.0);
  // Theta 90 and phi 0: on the equator towards the right ear, which is -x in the system's axes.
  EXPECT_NEAR(e->position[0], -90.0, 1e-9);
  // The full radius of 90 falls on the first axis, so the other two must vanish. The tolerance
  // takes up the rounding of the cosine of 90 degrees, which is not exactly 0 in floating point.
  EXPECT_NEAR(e->position[1], 0.0, 1e-9);
  EXPECT_NEAR(e->position[2], 0.0, 1e-9);
  // Radius 1 at the vertex: up.
  CEEGelectrodeqv* top = f.channel(0, 1)->getEegElectrode(0);
  // This electrode has the default coordinates of the line without a radius, not the 45 degrees
  // written there; the second axis is the one that points up.
  EXPECT_NEAR(top->position[1], 1.0, 1e-9);
}

TEST(BrainVision, FileNamesResolveBesideTheHeader) {
  ReadFrame f;
  CBrainVisionRead reader;
  // The marker file is named here but never written, so that resolving it further down has to fail
  // while the data file is found.
  const CString header = f.writeText("s01.vhdr", v2Header("MarkerFile=$b.vmrk\nNumberOfChannels=1\n"));
  ASSERT_EQ(reader.readHeaderFile(header), 1);
  // Resolving looks at the disk at the time of the call. The same reader succeeds after the file
  // is written, without parsing the header again.
  EXPECT_EQ(reader.resolveDataFile(), 0) << "nothing there yet";
  f.write("s01.eeg", floats({1}));
  ASSERT_EQ(reader.resolveDataFile(), 1);
  EXPECT_EQ(reader.dataFilePath(), CString(f.dir.path().c_str()) + "\\s01.eeg");
  EXPECT_EQ(reader.resolveMarkerFile(), 0);

  // An absolute name that exists is used; one that has moved is looked for beside the header.
  testsupport::TempDir elsewhere;
  // The file lies in a second directory under a name that the header's directory does not hold, so
  // it can be found by its absolute path alone.
  testsupport::writeFileBytes(elsewhere.path() + "/other.eeg", floats({1}));
  CBrainVisionRead absolute;
  ASSERT_EQ(absolute.readHeaderFile(f.writeText("a.vhdr", "Brain Vision Data Exchange Header File\nDataFile=" +
                                                               elsewhere.path() + "/other.eeg\n")),
            1);
  ASSERT_EQ(absolute.resolveDataFile(), 1);
  EXPECT_EQ(absolute.dataFilePath(), elsewhere.file("other.eeg"));
  // The drive and folder are dropped and s01.eeg is looked for in the header's directory, where it
  // was written above. The case relies on C:\rec\s01.eeg not being present on the machine that
  // runs the test.
  CBrainVisionRead moved;
  ASSERT_EQ(moved.readHeaderFile(
                f.writeText("m.vhdr", "Brain Vision Data Exchange Header File\nDataFile=C:\\rec\\s01.eeg\n")),
            1);
  ASSERT_EQ(moved.resolveDataFile(), 1);
  EXPECT_EQ(moved.dataFilePath(), CString(f.dir.path().c_str()) + "\\s01.eeg");
}

// A one-channel recording of `samples` samples at 500 Hz with the given marker file.
struct MarkerRead {
  // The frame owns the files, the datasets and the captured messages, so the marker classes a test
  // looks at stay valid as long as this object lives.
  ReadFrame f;
  explicit MarkerRead(const std::string& markers, size_t samples = 1000) {
    // At 2000 microseconds a sample, sample n lies at 2n milliseconds; the times expected in the
    // tests follow from this.
    const CString header = f.writeText("rec.vhdr", v1Header("MarkerFile=rec.vmrk\r\nNumberOfChannels=1\r\n"
                                                            "SamplingInterval=2000\r\n", "Ch1=Cz,,1,uV\r\n"));
    // The sample values do not matter here, but their number does: it sets the end of the data
    // against which markers are cropped or left out.
    f.write("rec.eeg", floats(std::vector<float>(samples, 1.0f)));
    // The marker file must be on disk before the read in the next line, since the recording and
    // its markers are read in one call.
    f.writeText("rec.vmrk", markers);
    result = read(f, header);
  }
  // Stays 0 when the read fails. There is no dataset then for trig() and marks() to go to, so each
  // test asserts this value before it calls them.
  int result = 0;
  CMarkerManagerqv* trig() { return f.dataset()->getTrigManager(); }
  CMarkerManagerqv* marks() { return f.dataset()->getMarkerManager(); }
};

TEST(BrainVision, MarkersGoToTriggerAndMarkerManagers) {
  // The fields of a line are type, description, position, size and channel, and then a date in the
  // first one. Stimulus lines go to the trigger manager, the others to the marker manager. Mk4 is
  // missing on purpose, and Mk2 and Mk6 share type and description, so they must end up as two
  // points of one class.
  MarkerRead m("Brain Vision Data Exchange Marker File, Version 1.0\n"
               "; comment\n[Common Infos]\nDataFile=rec.eeg\n[Marker Infos]\n"
               "Mk1=New Segment,,1,1,0,20200101120000000000\n"
               "Mk2=Stimulus,S  1,501,1,0\n"
               "Mk3=Response,R  2,601,0,1\n"
               "Mk5=Stimulus,S  4,701,1,0\n"
               "Mk6=Stimulus,S  1,801,2,0\n"
               "Mk7=Comment,a\\1b,901,-3,0\n");
  ASSERT_EQ(m.result, 1);
  EXPECT_EQ(m.f.boxes.count(), 0u) << m.f.boxes.last();
  // One class for each type and description, in the order of their first markers; a gap in the
  // numbering loses nothing.
  CMarkerManagerqv* trig = m.trig();
  ASSERT_EQ(trig->getTotalMarkqv(), 2);
  CMarkerDataqv* s1 = trig->getMarker(0, false);
  EXPECT_EQ(s1->m_strName, "Stimulus");
  EXPECT_EQ(s1->m_strComments, "S  1");
  EXPECT_EQ(s1->m_strSourceName, "Stimulus/S  1");
  ASSERT_EQ(s1->getTotalTrgMrkPts(), 2);
  // Positions count from 1: position 501 is sample 500.
  const MarkTrigClass* p = s1->getMarkPt(0);
  // Begin is the position less 1 and end is begin plus size: 501 gives 500, and size 1 gives 501.
  // At 2 ms a sample the times are 1000 and 1002 ms. The end is therefore the first sample after
  // the marker, not its last one.
  EXPECT_EQ(p->ptBegin, 500);
  EXPECT_EQ(p->ptEnd, 501);
  EXPECT_DOUBLE_EQ(p->timeBegin, 1000.0);
  EXPECT_DOUBLE_EQ(p->timeEnd, 1002.0);
  // The channel field is handed on as written: 0 here, 1 for the response further down.
  EXPECT_EQ(p->channel, 0);
  EXPECT_EQ(s1->getMarkPt(1)->ptBegin, 800);
  // Mk6 has size 2 at position 801, so it runs from 800 to 802. Both points of the class keep
  // their own sizes.
  EXPECT_EQ(s1->getMarkPt(1)->ptEnd, 802);
  EXPECT_EQ(trig->getMarker(1, false)->m_strComments, "S  4");

  CMarkerManagerqv* marks = m.marks();
  // The new segment, the response and the comment, in file order. The numbers passed to getMarker
  // below depend on that order.
  ASSERT_EQ(marks->getTotalMarkqv(), 3);
  CMarkerDataqv* segment = marks->getMarker(0, false);
  EXPECT_EQ(segment->m_strName, "New Segment");
  EXPECT_EQ(segment->m_strComments, "");
  EXPECT_EQ(segment->getMarkPt(0)->ptBegin, 0);
  CMarkerDataqv* response = marks->getMarker(1, false);
  EXPECT_EQ(response->m_strName, "Response");
  const MarkTrigClass* r = response->getMarkPt(0);
  EXPECT_EQ(r->ptBegin, 600);
  EXPECT_EQ(r->ptEnd, 600) << "size 0 ends at its own position";
  EXPECT_EQ(r->channel, 1);
  CMarkerDataqv* comment = marks->getMarker(2, false);
  EXPECT_EQ(comment->m_strComments, "a,b") << "\\1 stands for a comma";
  EXPECT_EQ(comment->getMarkPt(0)->ptBegin, 900);
  EXPECT_EQ(comment->getMarkPt(0)->ptEnd, 901) << "a negative size ends one sample later";
}

// A marker whose value names "Stimulus" anywhere is a stimulus, whatever its type says.
TEST(BrainVision, AValueNamingStimulusIsAStimulus) {
  // There is no [Marker Infos] line here: the marker lines are read without their section. Both
  // lines have the type Comment, so the description alone decides which manager each goes to.
  MarkerRead m("Brain Vision Data Exchange Marker File\n"
               "Mk1=Comment,Stimulus off,11,1,0\n"
               "Mk2=Comment,pause,21,1,0\n");
  ASSERT_EQ(m.result, 1);
  ASSERT_EQ(m.trig()->getTotalMarkqv(), 1);
  EXPECT_EQ(m.trig()->getMarker(0, false)->m_strComments, "Stimulus off");
  EXPECT_EQ(m.trig()->getMarker(0, false)->getMarkPt(0)->ptBegin, 10);
  ASSERT_EQ(m.marks()->getTotalMarkqv(), 1);
  EXPECT_EQ(m.marks()->getMarker(0, false)->m_strComments, "pause");
}

TEST(BrainVision, NegativeMarkerSizeEndsOneSampleLater) {
  // The size does not run the marker backwards: position 7 begins at sample 6, and the end is set
  // to 7, as if the size were 1.
  MarkerRead m("Brain Vision Data Exchange Marker File\nMk1=Comment,x,7,-3,0\n");
  ASSERT_EQ(m.result, 1);
  const MarkTrigClass* p = m.marks()->getMarker(0, false)->getMarkPt(0);
  EXPECT_EQ(p->ptBegin, 6);
  EXPECT_EQ(p->ptEnd, 7);
}

TEST(BrainVision, MarkerFileFirstLines) {
  // The forms the format writes; any other first line gives no markers and a note.
  for (const char* first : {"Brain Vision Data Exchange Marker File, Version 1.0", "Brain Vision Data Exchange Marker File",
                            "BrainVision Data Exchange Marker File, Version 1.0",
                            "BrainVision Data Exchange Marker File Version 2.0",
                            "\xEF\xBB\xBF" "Brain Vision Data Exchange Marker File Version 1.0"}) {
    SCOPED_TRACE(first);
    MarkerRead m(std::string(first) + "\r\n[Marker Infos]\r\nMk1=Comment,x,3,1,0\r\n");
    ASSERT_EQ(m.result, 1);
    EXPECT_EQ(m.marks()->getTotalMarkqv(), 1);
    EXPECT_EQ(m.f.boxes.count(), 0u) << m.f.boxes.last();
  }
  MarkerRead other("Some marker list\nMk1=Comment,x,3,1,0\n");
  // An unknown marker file does not fail the recording: the read still returns 1, gives an empty
  // manager and shows one message.
  ASSERT_EQ(other.result, 1);
  EXPECT_EQ(other.marks()->getTotalMarkqv(), 0);
  ASSERT_EQ(other.f.boxes.count(), 1u);
  EXPECT_EQ(other.f.boxes.last(),
            CString(other.f.dir.path().c_str()) + "\\rec.vmrk is not a BrainVision marker file; the recording is read without markers.");
}

TEST(BrainVision, MarkersOutsideTheDataOrDamaged) {
  const std::string head = "Brain Vision Data Exchange Marker File, Version 1.0\n[Marker Infos]\n";
  // Position 0 lies one sample before the data: what of it lies inside is kept, as the
  // independent reader crops it. The last sample of 10 is position 10.
  MarkerRead m(head +
                   "Mk1=Marker,Impedance,0,1,0\n"
                   "Mk2=Marker,Wide,0,4,0\n"
                   "Mk3=Marker,Last,10,5,0\n"
                   "Mk4=Marker,Late,11,1,0\n"
                   "Mk5=Marker,Huge,9223372036854775807,9223372036854775807,0\n"
                   "Mk6=Marker,Big size,2,9223372036854775807,0\n"
                   "Mk7=Marker,No position,,1,0\n"
                   "Mk8=Marker,Word,abc,1,0\n"
                   "Mk9=Marker,Channel,3,1,7\n"
                   "Mk10=Marker,Overflow,99999999999999999999,1,0\n",
               10);
  ASSERT_EQ(m.result, 1);
  CMarkerManagerqv* marks = m.marks();
  // Four of the ten lines are kept. Late begins at sample 10 of 10 and Huge far beyond, so these
  // two lie past the end. The other four cannot be read: an empty position, a word, channel 7 of a
  // one-channel recording and a number too large for 64 bits.
  ASSERT_EQ(marks->getTotalMarkqv(), 4);
  struct Want {
    const char* description;
    INT64 begin, end;
  };
  // Impedance would run from -1 to 0 and is cropped to 0, 0; Wide from -1 to 3 becomes 0, 3. Last
  // would end at 14 and stops at 10, the number of samples. Big size begins at 1, and adding its
  // size would overflow 64 bits, so the end has to be limited without forming that sum.
  const Want wants[] = {{"Impedance", 0, 0}, {"Wide", 0, 3}, {"Last", 9, 10}, {"Big size", 1, 10}};
  for (int i = 0; i < 4; ++i) {
    SCOPED_TRACE(wants[i].description);
    CMarkerDataqv* cls = marks->getMarker(i, false);
    EXPECT_EQ(cls->m_strComments, wants[i].description);
    EXPECT_EQ(cls->getMarkPt(0)->ptBegin, wants[i].begin);
    EXPECT_EQ(cls->getMarkPt(0)->ptEnd, wants[i].end);
  }
  const CString vmrk = CString(m.f.dir.path().c_str()) + "\\rec.vmrk";
  // One message for each kind of loss, with a count, and not one a marker. The order matters to
  // the two checks below: first those past the end, then the unreadable lines.
  ASSERT_EQ(m.f.boxes.count(), 2u);
  EXPECT_EQ(m.f.boxes.texts()[0], "2 markers of " + vmrk + " lie past the end of the data and are left out.");
  EXPECT_EQ(m.f.boxes.texts()[1], "4 marker lines of " + vmrk + " could not be read and are left out.");
}

TEST(BrainVision, ManyMarkerKindsInOnePass) {
  // Every marker its own description: tens of thousands of classes are built and handed over
  // without a search per marker.
  std::string text = "Brain Vision Data Exchange Marker File, Version 1.0\n[Marker Infos]\n";
  const int count = 60000;
  for (int k = 1; k <= count; ++k) {
    // The positions run through 1 to 1000, so every marker lies inside the 1000 samples that
    // MarkerRead writes by default and none is left out.
    text += "Mk" + std::to_string(k) + "=Stimulus,S" + std::to_string(k) + "," + std::to_string(k % 1000 + 1) + ",1,0\n";
  }
  MarkerRead m(text);
  ASSERT_EQ(m.result, 1);
  ASSERT_EQ(m.trig()->getTotalMarkqv(), count);
  EXPECT_EQ(m.trig()->getMarker(count - 1, false)->m_strComments, "S60000");
  // 60000 is a multiple of 1000, so the last marker has position 1, which is sample 0.
  EXPECT_EQ(m.trig()->getMarker(count - 1, false)->getMarkPt(0)->ptBegin, 0);
}

TEST(BrainVision, RefusedRecordingsLeaveNothing) {
  struct Case {
    const char* what;
    std::string header;
    bool writeData;
    std::vector<unsigned char> data;
    std::string message;  // after the header's path
  };
  const std::string oneChannel = "NumberOfChannels=1\n[Channel Infos]\nCh1=A\n";
  const std::string twoChannels = "NumberOfChannels=2\n[Channel Infos]\nCh1=A\nCh2=B\n";
  // Each header breaks one rule and is otherwise readable where it can be, so that the message
  // names that rule. 1e999 is too large for a double. The two bytes {1, 2} are less than one
  // float. The case without an interval writes its own first lines, because v2Header always gives
  // one. In the vectorized case 4 bytes hold neither a frame of two floats nor one channel of 3
  // samples.
  const std::vector<Case> cases = {
      {"data file missing", v2Header(oneChannel), false, {}, "Cannot find the data file $b.eeg named by "},
      {"no channel lines", v2Header("NumberOfChannels=1\n"), true, floats({1, 2}), " lists no channels."},
      {"fewer channel lines than channels", v2Header("NumberOfChannels=3\n[Channel Infos]\nCh1=A\nCh2=B\n"), true,
       floats({1, 2, 3}), " gives 3 channels and lists 2."},
      {"no channel count", v2Header("[Channel Infos]\nCh1=A\n"), true, floats({1, 2}),
       " gives 0 channels and lists 1."},
      {"channel lines out of order", v2Header("NumberOfChannels=2\n[Channel Infos]\nCh2=A\nCh1=B\n"), true,
       floats({1, 2}), "Channel line 1 of "},
      {"resolution out of range", v2Header("NumberOfChannels=1\n[Channel Infos]\nCh1=A,,1e999\n"), true,
       floats({1, 2}), "Channel line 1 of "},
      {"resolution infinite", v2Header("NumberOfChannels=1\n[Channel Infos]\nCh1=A,,inf\n"), true, floats({1, 2}),
       "Channel line 1 of "},
      {"resolution no number", v2Header("NumberOfChannels=1\n[Channel Infos]\nCh1=A,,x\n"), true, floats({1, 2}),
       "Channel line 1 of "},
      {"no sampling interval", "Brain Vision Data Exchange Header File Version 1.0\nDataFile=s01.eeg\n" + oneChannel,
       true, floats({1, 2}), " gives no sampling interval."},
      {"empty sample file", v2Header(oneChannel), true, {}, "The data file "},
      {"sample file shorter than one value", v2Header(oneChannel), true, {1, 2}, "The data file "},
      {"offset past the end", v2Header("DataOffset=100\n" + oneChannel), true, floats({1, 2}), "The data offset 100 of "},
      {"negative offset", v2Header("DataOffset=-8\n" + oneChannel), true, floats({1, 2}), "The data offset -8 of "},
      {"text samples", v2Header("DataFormat=ASCII\n" + oneChannel), true,
       std::vector<unsigned char>{'1', ' ', '2', '\n'}, " holds text samples, which this reader cannot read."},
      {"unknown value format", v2Header("[Binary Infos]\nBinaryFormat=INT_24\n" + oneChannel), true, floats({1, 2}),
       " gives \"BinaryFormat=INT_24\", which this reader cannot read."},
      {"big-endian samples", v2Header("[Binary Infos]\nBinaryFormat=INT_16\nUseBigEndianOrder=YES\n" + oneChannel),
       true, floats({1, 2}), " gives \"UseBigEndianOrder=YES\", which this reader cannot read."},
      {"vectorized, not one sample of every channel", v2Header("DataOrientation=VECTORIZED\nDataPoints=3\n" + twoChannels),
       true, floats({1}), " holds 4 bytes of samples, less than one frame of its 2 channels."},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ReadFrame f;
    const CString header = f.writeText("s01.vhdr", c.header);
    // When the case writes no data the file does not exist at all, which is a different refusal
    // from an empty file.
    if (c.writeData) f.write("s01.eeg", c.data);
    EXPECT_EQ(read(f, header), 0);
    EXPECT_EQ(f.datasets.GetSize(), 0);
    // Exactly one message: a refused recording must not be followed by a second, more general one.
    ASSERT_EQ(f.boxes.count(), 1u);
    // The message is searched for as a part of the text, because the full text also holds the path
    // of a temporary directory that changes with each run.
    EXPECT_GE(f.boxes.last().Find(CString(c.message.c_str())), 0) << f.boxes.last();
  }
}

// Sample files cut short, or holding other sample counts than their header gives, in either
// layout: the data file's size decides the samples a channel (a multiplexed file loses its last
// incomplete frame, a vectorized one cut inside its channels keeps its whole channels), and one
// message says what was dropped or overruled. A V-Amp header (".ahdr") lists one channel fewer
// than its frames hold: the status channel after them is skipped without a word.
TEST(BrainVision, SamplesCutShortOrMiscountedAreReadAsTheDataFileHoldsThem) {
  const std::string twoChannels = "NumberOfChannels=2\n[Channel Infos]\nCh1=A\nCh2=B\n";
  // With DataPoints=3, five floats do not split evenly over two channels, so the header's 3
  // decides where the first channel ends: it is whole and the second is dropped. Four floats do
  // split evenly, so they are read as 2 samples a channel and the header's count is overruled.
  const std::string vectorized = "DataOrientation=VECTORIZED\n";
  struct Case {
    const char* what;
    const char* headerName;
    std::string header;
    std::vector<unsigned char> data;
    size_t channels;
    // The last channel is compared because it shows a wrong frame or channel length first. In the
    // V-Amp files each frame is 3 values, 12 bytes: 1, 2, 99, 3, 4, 99 gives the second channel 2
    // and 4, and a frame taken as 2 values would bring the 99 into it.
    std::vector<double> last;  // the last channel read, in microvolts (resolution 0.1)
    const char* said;          // after the data file's path; empty: nothing said
  } cases[] = {
      {"half a frame at the end", "s01.vhdr", v2Header(twoChannels), floats({1, 2, 3, 4, 5}), 2, {0.2, 0.4},
       " is cut short: its last sample frame has 4 of its 8 bytes and was dropped; the 2 whole samples before it are "
       "read."},
      {"fewer samples than the header gives", "s01.vhdr", v2Header("DataPoints=3\n" + twoChannels), floats({1, 2, 3, 4}),
       2, {0.2, 0.4}, " holds 2 samples a channel; its header gives 3, but the data file decides: the 2 it holds are read."},
      {"more samples than the header gives", "s01.vhdr", v2Header("DataPoints=1\n" + twoChannels), floats({1, 2, 3, 4}),
       2, {0.2, 0.4}, " holds 2 samples a channel; its header gives 1, but the data file decides: the 2 it holds are read."},
      {"cut short inside a frame, with the header's count", "s01.vhdr", v2Header("DataPoints=3\n" + twoChannels),
       floats({1, 2, 3, 4, 5}), 2, {0.2, 0.4},
       " is cut short: it holds 2 whole samples a channel of the 3 its header gives, and its last sample frame has 4 of "
       "its 8 bytes; the rest were dropped."},
      {"vectorized, fewer samples than the header gives", "s01.vhdr",
       v2Header(vectorized + "DataPoints=3\n" + twoChannels), floats({1, 2, 3, 4}), 2, {0.3, 0.4},
       " holds 2 samples a channel; its header gives 3, but the data file decides: the 2 it holds are read."},
      {"vectorized, bytes after the whole samples", "s01.vhdr", v2Header(vectorized + twoChannels),
       floats({1, 2, 3, 4, 5, 6, 7, 8, 9}), 2, {0.5, 0.6, 0.7, 0.8},
       " ends in 4 bytes that make no whole sample of every channel; they were dropped and the 4 whole samples a "
       "channel before them are read."},
      {"vectorized, cut short inside its second channel", "s01.vhdr",
       v2Header(vectorized + "DataPoints=3\n" + twoChannels), floats({1, 2, 3, 4, 5}), 1, {0.1, 0.2, 0.3},
       " is cut short: it holds the 3 samples of only 1 of its 2 channels (they are stored one channel after another); "
       "the other 1 channels were dropped."},
      {"V-Amp, multiplexed", "s01.ahdr", v2Header(twoChannels), floats({1, 2, 99, 3, 4, 99}), 2, {0.2, 0.4}, ""},
      {"V-Amp, vectorized", "s01.ahdr", v2Header(vectorized + twoChannels), floats({1, 2, 3, 4, 99, 99}), 2, {0.3, 0.4},
       ""},
      {"V-Amp, half a frame at the end", "s01.ahdr", v2Header(twoChannels), floats({1, 2, 99, 3, 4}), 2, {0.2},
       " is cut short: its last sample frame has 8 of its 12 bytes and was dropped; the 1 whole samples before it are "
       "read."},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ReadFrame f;
    const CString header = f.writeText(c.headerName, c.header);
    f.write("s01.eeg", c.data);
    ASSERT_EQ(read(f, header), 1) << f.boxes.last();
    ASSERT_EQ(f.datasets.GetSize(), 1);
    CMDTrialqv* trial = static_cast<CMEGDataqv*>(f.datasets[0])->getTrialqv(0);
    // May be less than the header lists: the vectorized file cut inside its second channel keeps
    // one channel.
    ASSERT_EQ(trial->getTotalChannel(), static_cast<int>(c.channels));
    CMDChannelqv* last = trial->getChannel(static_cast<int>(c.channels) - 1);
    ASSERT_EQ(last->getTotalSample(), static_cast<INT64>(c.last.size()));
    for (size_t k = 0; k < c.last.size(); ++k) EXPECT_NEAR(last->getDataWave()[k], c.last[k], 1e-6) << k;
    if (!*c.said) {
      EXPECT_EQ(f.boxes.count(), 0u) << f.boxes.last();
      continue;
    }
    ASSERT_EQ(f.boxes.count(), 1u);
    // The whole text is compared, counts included. The path ends in s01.eeg for the .ahdr headers
    // as well, since $b takes the base name without the extension.
    EXPECT_EQ(f.boxes.last(), "The data file " + CString(f.dir.path().c_str()) + "\\s01.eeg" + c.said);
  }
}

TEST(BrainVision, UnknownFirstLineAsks) {
  ReadFrame f;
  const CString header = f.writeText("s01.vhdr", "Some header\nDataFile=s01.eeg\nNumberOfChannels=1\n"
                                                 "SamplingInterval=1000\n[Channel Infos]\nCh1=A,,\n");
  f.write("s01.eeg", floats({4, 5}));
  // Sets the answer the next question gets; without a stored answer the test would depend on what
  // the captured box returns by itself.
  f.boxes.answer(IDNO);
  EXPECT_EQ(read(f, header), 0);
  EXPECT_EQ(f.boxes.last(), "Cannot find BrainVision EEG hdr clude! Continue?");
  EXPECT_EQ(f.boxes.count(), 1u) << "the answer No is the read's only message";
  EXPECT_EQ(f.datasets.GetSize(), 0);
  // The same files are read again with the other answer, so the difference in the result comes
  // from the answer alone.
  f.boxes.answer(IDYES);
  ASSERT_EQ(read(f, header), 1);
  // Parsed as version 2: an empty resolution is 0.1.
  expectSamples(f.samples(0, 0), {0.4, 0.5});
}

TEST(BrainVision, VersionFromTheFirstLine) {
  struct Case {
    const char* line;
    const char* kind;
    int version;
  };
  // 0 means that the line is not accepted as the wanted kind: a marker line asked for as a header
  // gives 0, and so does a line with the words of the name swapped. A line without a version
  // number counts as version 1. The first four rows are used again below by their index, so new
  // rows belong after them.
  const Case cases[] = {
      {"Brain Vision Data Exchange Header File Version 1.0", "Header", 1},
      {"BrainVision Data Exchange Header File Version 1.0", "Header", 1},
      {"Brain Vision Data Exchange Header File Version 2.0", "Header", 2},
      {"BrainVision Data Exchange Header File Version 2.0", "Header", 2},
      {"BrainVision Core Data Exchange Header File Version 1.0", "Header", 1},
      {"Brain Vision Core Data Exchange Header File Version 2.0", "Header", 2},
      {"Brain Vision V-Amp Data Header File Version 1.0", "Header", 1},
      {"Brain Vision Data Exchange Header File", "Header", 1},
      {"Brain Vision Data Exchange Marker File, Version 1.0", "Marker", 1},
      {"BrainVision Data Exchange Marker File Version 2.0", "Marker", 2},
      {"Brain Vision Data Exchange Marker File Version 1.0", "Header", 0},
      {"Vision Brain Data Exchange Header File", "Header", 0},
      {"Some header", "Header", 0},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(CBrainVisionRead::exchangeVersion(CString(c.line), c.kind), c.version) << c.line << " as " << c.kind;
  }

  // The version decides what an empty resolution means: the stored value in version 1, 0.1 uV
  // in version 2, whatever the spelling of the product name.
  for (const Case& c : {cases[0], cases[1], cases[2], cases[3]}) {
    SCOPED_TRACE(c.line);
    ReadFrame f;
    // The byte order mark stands before the first line. If it were not skipped, the line would not
    // be recognised and the read would ask whether to continue.
    const CString header = f.writeText(
        "s01.vhdr", std::string("\xEF\xBB\xBF") + c.line +
                        "\r\nDataFile=s01.eeg\r\nNumberOfChannels=1\r\nSamplingInterval=1000\r\n"
                        "[Binary Infos]\r\nBinaryFormat=INT_16\r\n[Channel Infos]\r\nCh1=Cz,,,\r\n");
    f.write("s01.eeg", int16s({30, -20}));
    // The reader is made here and not through read(), because its header version is asked for
    // afterwards.
    CBrainVisionRead reader;
    ASSERT_EQ(reader.readBrainVision(header, &f.datasets, &f.document), 1);
    EXPECT_EQ(reader.headerVersion(), c.version);
    expectSamples(f.samples(0, 0), c.version == 1 ? std::vector<double>{30, -20} : std::vector<double>{3, -2});
  }
}

TEST(BrainVision, ChannelUnitsAndResolutions) {
  // Raw values 10 and -4 in every channel; the samples come out in microvolts.
  struct Channel {
    const char* line;  // after "Ch<n>="
    double factor;     // microvolts per raw unit
    const char* unitText;
  };
  // The factor is the resolution times the microvolts in the unit: 0.001 mV is 1, 100 nV is 0.1.
  // With an empty resolution the unit alone counts, so nV gives 0.001 and mV 1000; a blank counts
  // as empty. Row J has a \1 that stands for a comma in its name, and two more fields that are
  // ignored. The literals are split before the C of the degree sign because C is a hex digit and
  // would be taken into the escape.
  const Channel channels[] = {
      {"A,,0.5,\xC2\xB5V", 0.5, "microvolt"},   // micro sign in UTF-8
      {"B,,0.5,\xCE\xBCV", 0.5, "microvolt"},   // Greek mu in UTF-8
      {"C,,0.5,uV", 0.5, "microvolt"},
      {"D,,2", 2.0, "microvolt"},               // no unit: microvolts, the format's default
      {"E,,0.5,", 0.5, "microvolt"},            // an empty unit alike
      {"F,,0.001,mV", 1.0, "microvolt"},
      {"G,,0.000001,V", 1.0, "microvolt"},
      {"H,,100,nV", 0.1, "microvolt"},
      {"I,,0.5,\xC2\xB0" "C", 0.5, "\xC2\xB0" "C"},  // not a voltage: kept in its own unit
      {"J\\1K,REF,1,uV,future,fields", 1.0, "microvolt"},
      // An empty resolution with a unit given: one unit per stored count.
      {"L,,,nV", 0.001, "microvolt"},
      {"M,,,uV", 1.0, "microvolt"},
      {"N,,,mV", 1000.0, "microvolt"},
      {"O,, ,\xC2\xB0" "C", 1.0, "\xC2\xB0" "C"},
  };
  std::string lines;
  std::vector<int16_t> raw;
  const int n = static_cast<int>(std::size(channels));
  // Channel lines must be numbered from 1 and in order, or the header is refused, so the numbers
  // are made from the row's index.
  for (int i = 0; i < n; ++i) lines += "Ch" + std::to_string(i + 1) + "=" + channels[i].line + "\n";
  // Multiplexed data: one frame with 10 in every channel, then one with -4. The negative value
  // shows that the sign survives the scaling.
  for (int16_t v : {10, -4})
    for (int i = 0; i < n; ++i) raw.push_back(v);
  ReadFrame f;
  const CString header = f.writeText("s01.vhdr", v2Header("Codepage=UTF-8\nNumberOfChannels=" + std::to_string(n) +
                                                          "\n[Binary Infos]\nBinaryFormat=INT_16\n[Channel Infos]\n" +
                                                          lines));
  f.write("s01.eeg", int16s(raw));
  ASSERT_EQ(read(f, header), 1);
  EXPECT_EQ(f.boxes.count(), 0u) << f.boxes.last();
  for (int i = 0; i < n; ++i) {
    SCOPED_TRACE(channels[i].line);
    expectSamples(f.samples(0, i), {10 * channels[i].factor, -4 * channels[i].factor});
    EXPECT_EQ(eegnx::unitText(*f.channel(0, i)), CString(channels[i].unitText));
  }
  // Index 9 is row J of the table; a row put in before it moves this number.
  EXPECT_EQ(f.channel(0, 9)->getSensorTypeName(), "J,K");

  // Latin-1 headers write the micro sign as the one byte 0xB5, with or without "Codepage=ANSI";
  // an ANSI header's names are Windows-1252 even where they would pass for UTF-8.
  for (const std::string codepage : {"Codepage=ANSI\n", ""}) {
    SCOPED_TRACE(codepage);
    ReadFrame g;
    // With ANSI given, the second name is the two bytes C3 A9. They are valid UTF-8 for one
    // letter, so a reader that tried UTF-8 first would give one character where two are expected.
    // Without a codepage that name is a plain x, and the byte E9 in the first name, which is not
    // valid UTF-8, must still come out as a letter.
    const CString latin = g.writeText(
        "s01.vhdr", v2Header(codepage + "NumberOfChannels=2\n[Channel Infos]\nCh1=Caf\xE9,,0.5,\xB5V\n"
                                        "Ch2=" + (codepage.empty() ? "x" : "\xC3\xA9") + ",,2,\xB5V\n"));
    // One frame of two floats: 10 times 0.5 is 5 and 10 times 2 is 20, which holds only if the
    // single byte B5 is taken as the micro sign.
    g.write("s01.eeg", floats({10, 10}));
    ASSERT_EQ(read(g, latin), 1);
    expectSamples(g.samples(0, 0), {5});
    expectSamples(g.samples(0, 1), {20});
    EXPECT_EQ(g.channel(0, 0)->getSensorTypeName(), CString(u"Caf\u00E9"));
    if (!codepage.empty()) {
      EXPECT_EQ(g.channel(0, 1)->getSensorTypeName(), CString(u"\u00C3\u00A9"));
    }
  }
  EXPECT_DOUBLE_EQ(CBrainVisionRead::microvoltsPer(CString(u"\u00C2\u00B5V")), 1.0)
      << "UTF-8's micro sign read as Windows-1252";
}

TEST(BrainVision, ImpedancesInEitherSpelling) {
  for (const char* table : {"Impedance [kOhm] at 11:55:00 :", "Impedance [KOhm] at 11:55:00 :"}) {
    SCOPED_TRACE(table);
    ReadFrame f;
    CBrainVisionRead reader;
    // The table stands in the [Comment] section, where version 1 stops looking for keys and
    // channels, yet its impedances must still reach the channels of the same names.
    ASSERT_EQ(reader.readHeaderFile(f.writeText(
                  "h.vhdr", v1Header("NumberOfChannels=2\r\n", "Ch1=Fp1,,0.1,uV\r\nCh2=Fp2,,0.1,uV\r\n[Comment]\r\n") +
                                table + "\r\nFp1:          5\r\nFp2:          2\r\n")),
              1);
    ASSERT_EQ(reader.channels().size(), 2u);
    EXPECT_DOUBLE_EQ(reader.channels()[0].impedance, 5.0);
    EXPECT_DOUBLE_EQ(reader.channels()[1].impedance, 2.0);
  }
}

TEST(BrainVision, LargeHeaderIsParsedInOnePass) {
  // A hundred thousand channels, each with its impedance: no search through the channels for
  // each entry.
  const int n = 100000;
  std::string text = "Brain Vision Data Exchange Header File Version 1.0\nNumberOfChannels=" + std::to_string(n) +
                     "\n[Channel Infos]\n";
  for (int i = 1; i <= n; ++i) text += "Ch" + std::to_string(i) + "=E" + std::to_string(i) + ",,0.1,uV\n";
  text += "Impedance [kOhm] at 12:00:00 :\n";
  // The impedances are written from the last channel to the first, so taking them in the order of
  // the channels would give wrong values; they have to be matched by name.
  for (int i = n; i >= 1; --i) text += "E" + std::to_string(i) + ": " + std::to_string(i % 50) + "\n";
  ReadFrame f;
  CBrainVisionRead reader;
  ASSERT_EQ(reader.readHeaderFile(f.writeText("big.vhdr", text)), 1);
  ASSERT_EQ(reader.channels().size(), static_cast<size_t>(n));
  EXPECT_DOUBLE_EQ(reader.channels()[0].impedance, 1.0);
  // 100000 is a multiple of 50, so the last channel has impedance 0, which differs from the
  // default of 1 that a channel without an entry keeps.
  EXPECT_DOUBLE_EQ(reader.channels()[n - 1].impedance, static_cast<double>(n % 50));
}

TEST(BrainVision, MissingHeaderShowsTheOpenError) {
  ReadFrame f;
  // This only forms a path in the frame's directory; no file is created there.
  const CString missing = f.dir.file("none.vhdr");
  EXPECT_EQ(read(f, missing), 0);
  CString expected;
  // The number in the message is the cause from CFileException, so the text must be formed from
  // the same constant and not from a system error code.
  expected.Format("Can't open file %s, error = %u\n", missing, static_cast<unsigned>(CFileException::fileNotFound));
  EXPECT_EQ(f.boxes.last(), expected);
}

TEST(BrainVision, LongLinesAreCutAndReadOn) {
  ReadFrame f;
  CBrainVisionRead reader;
  // A 2047-byte line is cut there; its rest is read as the next line and carries the key.
  const std::string pad(2047, 'x');
  ASSERT_EQ(reader.readHeaderFile(f.writeText("h.vhdr", "Brain Vision Data Exchange Header File\n" + pad +
                                                            "NumberOfChannels=5\n")),
            1);
  // This is the number the header gives; no channels are listed, so the channel table would not
  // show it.
  EXPECT_EQ(reader.channelCount(), 5);
}

}  // namespace
