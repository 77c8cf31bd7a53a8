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

std::string v1Header(const std::string& extra, const std::string& channels) {
  return "Brain Vision Data Exchange Header File Version 1.0\r\n"
         "; a comment\r\n"
         "[Common Infos]\r\n"
         "DataFile=rec.eeg\r\n"
         "MarkerFile=rec.vmrk\r\n"
         "DataFormat=BINARY\r\n" +
         extra + "[Channel Infos]\r\n" + channels;
}

std::string v2Header(const std::string& body) {
  return "BrainVision Core Data Exchange Header File Version 2.0\n"
         "[Common Infos]\n"
         "DataFile=$b.eeg\n" +
         body;
}

std::vector<unsigned char> int16s(const std::vector<int16_t>& values) {
  eegfix::Bytes b;
  for (int16_t v : values) b.append<int16_t>(v);
  return b.b;
}

std::vector<unsigned char> floats(const std::vector<float>& values) {
  eegfix::Bytes b;
  for (float v : values) b.append<float>(v);
  return b.b;
}

int read(ReadFrame& f, const CString& header) {
  CBrainVisionRead reader;
  return reader.readBrainVision(header, &f.datasets, &f.document);
}

TEST(BrainVision, Int16MultiplexedScaledByResolution) {
  ReadFrame f;
  const CString header = f.writeText(
      "rec.vhdr", v1Header("NumberOfChannels=2\r\nSamplingInterval=2000\r\n[Binary Infos]\r\nBinaryFormat=INT_16\r\n",
                           "Ch1=Fp1,,0.1,uV\r\nCh2=EOGv,,0.5,uV\r\n"));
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
  EXPECT_DOUBLE_EQ(eegnx::resolution(*c), 0.5);
  EXPECT_EQ(c->getChannelType(), 310);
  CMEGRecordInfoqvProqv* info = f.dataset()->getMEGRecordInfoqv();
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
  const std::string chans = "[Channel Infos]\nCh1=A,,2,uV\nCh2=B,,,uV\n";
  const std::vector<Case> cases = {
      // Vectorized floats are taken as stored; the second channel's empty resolution is 0.1.
      {"float vectorized", v2Header("DataOrientation=VECTORIZED\nNumberOfChannels=2\n" + chans),
       floats({1.5f, 2.5f, 3.5f, -1.0f, -2.0f, -3.0f}), {1.5, 2.5, 3.5}, {-1.0, -2.0, -3.0}},
      {"float multiplexed", v2Header("NumberOfChannels=2\n" + chans), floats({1.5f, 10.0f, 2.5f, 20.0f}),
       {3.0, 5.0}, {1.0, 2.0}},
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
  }
}

TEST(BrainVision, HeaderKeysAndSections) {
  struct Case {
    const char* what;
    std::string header;
    double rate;
    size_t channels;
  };
  const std::string ch3 = "[Channel Infos]\nCh1=A\nCh2=B\nCh3=C\n";
  const std::vector<Case> cases = {
      {"interval 2000 us", v2Header("NumberOfChannels=3\nSamplingInterval=2000\n" + ch3), 500.0, 3},
      {"interval 0 keeps 1 Hz", v2Header("NumberOfChannels=3\nSamplingInterval=0\n" + ch3), 1.0, 3},
      {"interval not a number", v2Header("NumberOfChannels=3\nSamplingInterval=abc\n" + ch3), 1.0, 3},
      {"interval infinite", v2Header("NumberOfChannels=3\nSamplingInterval=inf\n" + ch3), 1.0, 3},
      {"frequency domain", v2Header("m_sDataType=FREQUENCYDOMAIN\nNumberOfChannels=3\nSamplingInterval=250\n" + ch3),
       250.0, 3},
      {"no channel count: one line", v2Header(ch3), 1.0, 1},
      {"an unknown orientation stops the parse", v2Header("DataOrientation=SIDEWAYS\nNumberOfChannels=3\n" + ch3), 1.0,
       0},
      {"version 1: a comment inside the channels ends the parse after them",
       "Brain Vision Data Exchange Header File Version 1.0\nNumberOfChannels=2\n[Channel Infos]\nCh1=A\n"
       "[Comment]\nCh2=B\nSamplingInterval=2000\n",
       1.0, 2},
      {"version 1 appends a second channel section", "Brain Vision Data Exchange Header File\nNumberOfChannels=1\n"
       "[Channel Infos]\nCh1=A\n[Channel Infos]\nCh1=B\n", 1.0, 2},
      {"version 2 replaces it", v2Header("NumberOfChannels=1\n[Channel Infos]\nCh1=A\n[Channel Infos]\nCh1=B\n"),
       1.0, 1},
      {"comment lines inside the section", v2Header("NumberOfChannels=2\n[Channel Infos]\n; Ch1 name\nCh1=A\nCh2=B\n"),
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
  const CString header = f.writeText(
      "s01.vhdr", v2Header("NumberOfChannels=2\n[Channel Infos]\nCh1=XA,,1,uV\nCh2=XB,,1,uV\n"
                           "[Coordinates]\nCh1=90,90,0\nCh2=,45,45\n"
                           "Impedance [kOhm] at 12:00:00 :\nXA:   7\nXB:\n"));
  f.write("s01.eeg", floats({1, 2}));
  CBrainVisionRead probe;
  ASSERT_EQ(probe.readHeaderFile(header), 1);
  ASSERT_EQ(probe.channels().size(), 2u);
  EXPECT_DOUBLE_EQ(probe.channels()[0].impedance, 7.0);
  EXPECT_DOUBLE_EQ(probe.channels()[1].impedance, 1.0);
  ASSERT_EQ(probe.coordinates().size(), 2u);
  EXPECT_DOUBLE_EQ(probe.coordinates()[0].radius, 90.0);
  EXPECT_DOUBLE_EQ(probe.coordinates()[0].theta, 90.0);
  // An empty radius keeps every default.
  EXPECT_DOUBLE_EQ(probe.coordinates()[1].radius, 1.0);
  EXPECT_DOUBLE_EQ(probe.coordinates()[1].theta, 0.0);

  ASSERT_EQ(read(f, header), 1);
  CEEGelectrodeqv* e = f.channel(0, 0)->getEegElectrode(0);
  ASSERT_NE(e, nullptr);
  EXPECT_DOUBLE_EQ(e->impedance, 7.0);
  // Theta 90 and phi 0: on the equator towards the right ear, which is -x in the system's axes.
  EXPECT_NEAR(e->position[0], -90.0, 1e-9);
  EXPECT_NEAR(e->position[1], 0.0, 1e-9);
  EXPECT_NEAR(e->position[2], 0.0, 1e-9);
  // Radius 1 at the vertex: up.
  CEEGelectrodeqv* top = f.channel(0, 1)->getEegElectrode(0);
  EXPECT_NEAR(top->position[1], 1.0, 1e-9);
}

TEST(BrainVision, FileNamesResolveBesideTheHeader) {
  ReadFrame f;
  CBrainVisionRead reader;
  const CString header = f.writeText("s01.vhdr", v2Header("MarkerFile=$b.vmrk\nNumberOfChannels=1\n"));
  ASSERT_EQ(reader.readHeaderFile(header), 1);
  EXPECT_EQ(reader.resolveDataFile(), 0) << "nothing there yet";
  f.write("s01.eeg", floats({1}));
  ASSERT_EQ(reader.resolveDataFile(), 1);
  EXPECT_EQ(reader.dataFilePath(), CString(f.dir.path().c_str()) + "\\s01.eeg");
  EXPECT_EQ(reader.resolveMarkerFile(), 0);

  // An absolute name that exists is used; one that has moved is looked for beside the header.
  testsupport::TempDir elsewhere;
  testsupport::writeFileBytes(elsewhere.path() + "/other.eeg", floats({1}));
  CBrainVisionRead absolute;
  ASSERT_EQ(absolute.readHeaderFile(f.writeText("a.vhdr", "Brain Vision Data Exchange Header File\nDataFile=" +
                                                               elsewhere.path() + "/other.eeg\n")),
            1);
  ASSERT_EQ(absolute.resolveDataFile(), 1);
  EXPECT_EQ(absolute.dataFilePath(), elsewhere.file("other.eeg"));
  CBrainVisionRead moved;
  ASSERT_EQ(moved.readHeaderFile(
                f.writeText("m.vhdr", "Brain Vision Data Exchange Header File\nDataFile=C:\\rec\\s01.eeg\n")),
            1);
  ASSERT_EQ(moved.resolveDataFile(), 1);
  EXPECT_EQ(moved.dataFilePath(), CString(f.dir.path().c_str()) + "\\s01.eeg");
}

TEST(BrainVision, MarkersGoToTriggerAndMarkerManagers) {
  ReadFrame f;
  const CString header = f.writeText(
      "rec.vhdr", v1Header("NumberOfChannels=1\r\nSamplingInterval=2000\r\n", "Ch1=Cz,,1,uV\r\n"));
  f.write("rec.eeg", floats(std::vector<float>(1000, 1.0f)));
  f.writeText("rec.vmrk",
              "Brain Vision Data Exchange Marker File, Version 1.0\n"
              "; comment\n[Common Infos]\nDataFile=rec.eeg\n[Marker Infos]\n"
              "Mk1=Stimulus,S  1,500,1,0\n"
              "Mk2=Response,R  2,600,0,3\n"
              "Mk4=Stimulus,S  4,700,1,0\n"
              "Mk5=Comment,late,800,-3,0,20200101\n");
  ASSERT_EQ(read(f, header), 1);
  CMarkerManagerqv* trig = f.dataset()->getTrigManager();
  CMarkerManagerqv* marks = f.dataset()->getMarkerManager();
  ASSERT_EQ(trig->getTotalMarkqv(), 1);
  ASSERT_EQ(marks->getTotalMarkqv(), 1);
  CMarkerDataqv* stim = trig->getMarker(0, false);
  ASSERT_EQ(stim->getTotalTrgMrkPts(), 1) << "Mk3 is missing, so Mk4 and Mk5 are not read";
  EXPECT_EQ(stim->m_strName, "Stimulus");
  EXPECT_EQ(stim->m_strComments, "S  1");
  const MarkTrigClass* p = stim->getMarkPt(0);
  EXPECT_EQ(p->ptBegin, 500);
  EXPECT_EQ(p->ptEnd, 501);
  EXPECT_DOUBLE_EQ(p->timeBegin, 1000.0);
  EXPECT_DOUBLE_EQ(p->timeEnd, 1002.0);
  EXPECT_EQ(p->channel, 0);
  const MarkTrigClass* r = marks->getMarker(0, false)->getMarkPt(0);
  EXPECT_EQ(r->ptBegin, 600);
  EXPECT_EQ(r->ptEnd, 600) << "size 0 ends at its own position";
  EXPECT_EQ(r->channel, 3);
}

TEST(BrainVision, NegativeMarkerSizeEndsOneSampleLater) {
  ReadFrame f;
  const CString header = f.writeText("rec.vhdr", v1Header("NumberOfChannels=1\r\n", "Ch1=Cz,,1,uV\r\n"));
  f.write("rec.eeg", floats({1, 2, 3}));
  f.writeText("rec.vmrk", "Brain Vision Data Exchange Marker File\nMk1=Comment,x,7,-3,0\n");
  ASSERT_EQ(read(f, header), 1);
  const MarkTrigClass* p = f.dataset()->getMarkerManager()->getMarker(0, false)->getMarkPt(0);
  EXPECT_EQ(p->ptBegin, 7);
  EXPECT_EQ(p->ptEnd, 8);
}

TEST(BrainVision, RefusedRecordingsLeaveNothing) {
  struct Case {
    const char* what;
    std::string header;
    bool writeData;
    std::vector<unsigned char> data;
    const char* message;
  };
  const std::string oneChannel = "NumberOfChannels=1\n[Channel Infos]\nCh1=A\n";
  const std::vector<Case> cases = {
      {"data file missing", v2Header(oneChannel), false, {}, nullptr},
      {"no channel lines", v2Header("NumberOfChannels=1\n"), true, floats({1, 2}), nullptr},
      {"empty sample file", v2Header(oneChannel), true, {}, nullptr},
      {"sample file shorter than one value", v2Header(oneChannel), true, {1, 2}, nullptr},
      {"offset past the end", v2Header("DataOffset=100\n" + oneChannel), true, floats({1, 2}), nullptr},
      {"text samples", v2Header("DataFormat=ASCII\n" + oneChannel), true,
       std::vector<unsigned char>{'1', ' ', '2', '\n'}, nullptr},
      {"negative offset", v2Header("DataOffset=-8\n" + oneChannel), true, floats({1, 2}), nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ReadFrame f;
    const CString header = f.writeText("s01.vhdr", c.header);
    if (c.writeData) f.write("s01.eeg", c.data);
    EXPECT_EQ(read(f, header), 0);
    EXPECT_EQ(f.datasets.GetSize(), 0);
    EXPECT_EQ(f.boxes.count(), 0u) << f.boxes.last();
  }
}

TEST(BrainVision, UnknownFirstLineAsks) {
  ReadFrame f;
  const CString header = f.writeText("s01.vhdr", "Some header\nDataFile=s01.eeg\nNumberOfChannels=1\n"
                                                 "[Channel Infos]\nCh1=A,,1\n");
  f.write("s01.eeg", floats({4, 5}));
  f.boxes.answer(IDNO);
  EXPECT_EQ(read(f, header), 0);
  EXPECT_EQ(f.boxes.last(), "Cannot find BrainVision EEG hdr clude! Continue?");
  EXPECT_EQ(f.datasets.GetSize(), 0);
  f.boxes.answer(IDYES);
  ASSERT_EQ(read(f, header), 1);
  // Parsed as version 2: a line with two commas has no resolution text, which gives 0.1.
  expectSamples(f.samples(0, 0), {0.4, 0.5});
}

TEST(BrainVision, MissingHeaderShowsTheOpenError) {
  ReadFrame f;
  const CString missing = f.dir.file("none.vhdr");
  EXPECT_EQ(read(f, missing), 0);
  CString expected;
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
  EXPECT_EQ(reader.channelCount(), 5);
}

}  // namespace
