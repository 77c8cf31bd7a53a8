// Seeded damaged copies of small Neuroscan and BrainVision recordings, each read whole or refused
// with a message (under the sanitizer build, also without a crash, overflow or stray access).
#include "readers/eeg_nx/EegReadNxFace.h"

#include "core/markers/MarkerData.h"
#include "core/markers/MarkerManager.h"
#include "readers/eeg_nx/tests/EegFixtures.h"
#include "testsupport/Mutate.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <map>
#include <string>
#include <vector>

namespace {

using eegfix::NsElectrode;
using eegfix::NsFile;
using eegfix::ReadFrame;

using Files = std::map<std::string, std::vector<unsigned char>>;

std::vector<unsigned char> bytesOf(const std::string& s) { return {s.begin(), s.end()}; }

// The byte order mark stands in a literal of its own because a hex escape takes every hex digit
// that follows it: joined to "Brain", \xBF would swallow the B. The remaining text has CRLF line
// ends and UTF-8 micro signs (C2 B5), and Ch3 has no unit field. vamp() searches this text for
// exact substrings, so a change to the first line, BinaryFormat or MarkerFile has to be made there
// too.
const std::string kHeaderV1 =
    "\xEF\xBB\xBF" "Brain Vision Data Exchange Header File Version 1.0\r\n"
    "; written for the tests\r\n\r\n"
    "[Common Infos]\r\nCodepage=UTF-8\r\nDataFile=rec.eeg\r\nMarkerFile=rec.vmrk\r\nDataFormat=BINARY\r\n"
    "DataOrientation=MULTIPLEXED\r\nNumberOfChannels=3\r\nSamplingInterval=2000\r\n\r\n"
    "[Binary Infos]\r\nBinaryFormat=INT_16\r\n\r\n"
    "[Channel Infos]\r\nCh1=Fp1,,0.1,\xC2\xB5V\r\nCh2=HEOG,,0.5,\xC2\xB5V\r\nCh3=Cz,,1\r\n\r\n"
    "[Comment]\r\nImpedance [kOhm] at 12:00:00 :\r\nFp1:   5\r\nHEOG:  7\r\nCz:    3\r\n";

// Differs from the first header wherever the format leaves a choice: LF line ends, single-byte
// ANSI characters (B5, E9), $b for the base name of the header file, samples stored channel by
// channel, an empty resolution for Ch3 and a coordinates section. DataPoints=40 must agree with
// the 40 * 3 values of brainVisionSamples().
const std::string kHeaderV2 =
    "BrainVision Data Exchange Header File Version 2.0\n"
    "[Common Infos]\nCodepage=ANSI\nDataFile=$b.eeg\nMarkerFile=$b.vmrk\nDataFormat=BINARY\n"
    "DataOrientation=VECTORIZED\nDataPoints=40\nNumberOfChannels=3\nSamplingInterval=1000\n"
    "[Binary Infos]\nBinaryFormat=IEEE_FLOAT_32\n"
    "[Channel Infos]\nCh1=Fp1,,1,\xB5V\nCh2=Caf\xE9,,0.001,mV\nCh3=ECG,,,V\n"
    "[Coordinates]\nCh1=1,-90,90\nCh2=1,90,0\nCh3=0,0,0\n";

// Positions count from 1 in this format, so Mk4 at 40 sits on the last of the 40 samples, the edge
// that expectWhole() checks. Mk3 covers three samples and belongs to channel 2 only. The doubled
// backslash reaches the file as a\1b, the format's code for a comma inside a description.
const std::string kMarkers =
    "Brain Vision Data Exchange Marker File, Version 1.0\r\n\r\n"
    "[Common Infos]\r\nDataFile=rec.eeg\r\n\r\n[Marker Infos]\r\n"
    "; Mk<n>=<type>,<description>,<position>,<size>,<channel>\r\n"
    "Mk1=New Segment,,1,1,0,20200101120000000000\r\n"
    "Mk2=Stimulus,S  1,5,1,0\r\n"
    "Mk3=Response,R  2,12,3,2\r\n"
    "Mk4=Comment,a\\1b,40,1,0\r\n";

// Writes 40 samples for 3 channels: 240 bytes as 16-bit integers or 480 as floats. The integers
// run from -2000 to 119 * 37 - 2000 = 2403, so the cast loses nothing; the floats are multiples of
// 0.25 and therefore exact.
std::vector<unsigned char> brainVisionSamples(bool floats) {
  eegfix::Bytes b;
  for (int k = 0; k < 40 * 3; ++k) {
    if (floats) {
      b.append<float>(static_cast<float>(k) * 0.25f - 7.0f);
    } else {
      b.append<int16_t>(static_cast<int16_t>(k * 37 - 2000));
    }
  }
  return b.b;
}

// A V-Amp recording: its header lists 3 channels, its frames hold a fourth, the status channel.
Files vamp() {
  std::string header = kHeaderV1;
  // Each count is the length of the text searched for, 17 or 19 characters, and must change with
  // it. If a text is no longer found, find() gives npos and replace() throws, so a mismatch with
  // kHeaderV1 shows at once.
  header.replace(header.find("Brain Vision Data"), 17, "Brain Vision V-Amp Data");
  header.replace(header.find("BinaryFormat=INT_16"), 19, "BinaryFormat=IEEE_FLOAT_32");
  header.replace(header.find("MarkerFile=rec.vmrk"), 19, "MarkerFile=rec.amrk");
  eegfix::Bytes samples;
  // Every fourth value goes to the status channel: k = 3, 7, 11 and so on. A frame is thus 4
  // floats or 16 bytes, although the header announces 3 channels.
  for (int k = 0; k < 40 * 4; ++k) samples.append<float>(k % 4 == 3 ? 65280.0f : static_cast<float>(k) * 0.5f);
  return {{"rec.ahdr", bytesOf(header)}, {"rec.eeg", samples.b}, {"rec.amrk", bytesOf(kMarkers)}};
}

// The header and the sample type must be chosen together: version 2 declares 32-bit floats,
// version 1 16-bit integers. Both share one marker file.
Files brainVision(bool v2) {
  if (v2) return {{"rec.vhdr", bytesOf(kHeaderV2)}, {"rec.eeg", brainVisionSamples(true)}, {"rec.vmrk", bytesOf(kMarkers)}};
  return {{"rec.vhdr", bytesOf(kHeaderV1)}, {"rec.eeg", brainVisionSamples(false)}, {"rec.vmrk", bytesOf(kMarkers)}};
}

// The points and sweep counts bind the builders below: three sweeps of 6 * 3 values in the epoched
// file, 6 points per channel in the averaged one. The electrodes differ in baseline and gain;
// sensitivity times calibration over 204.8 gives 1 microvolt a unit for Fz, 2 for HEOG and about
// 0.98 for Cz.
NsFile neuroscanFile() {
  NsFile ns;
  ns.rate = 500;
  ns.points = 6;
  ns.sweepsCompleted = ns.sweepsExpected = ns.sweepsAccepted = 3;
  ns.xMin = -0.01f;
  ns.xMax = 0.02f;
  ns.electrodes = {NsElectrode{"Fz"}, NsElectrode{"HEOG", 0, 10, 409.6f, 1.0f}, NsElectrode{"Cz", 2, -3, 100.0f, 2.0f}};
  return ns;
}

Files neuroscanCnt() {
  const NsFile ns = neuroscanFile();
  std::vector<std::vector<int16_t>> samples;
  for (int16_t k = 0; k < 30; ++k) samples.push_back({k, static_cast<int16_t>(-k), static_cast<int16_t>(3 * k)});
  // Samples start at byte 900 + 75 * 3 = 1125 and a frame takes 6 bytes, so the event at sample 3
  // is filed as 1125 + 6 * 4 = 1149. The one at sample 29 gets 1305, which is also where the event
  // table begins. The third event has no stimulus, only a keypad byte: code 2 with accept flags.
  const std::vector<eegfix::NsEvent> events = {
      {7, 0, 0, ns.eventOffset(3)}, {109, 0, 0, ns.eventOffset(10)}, {0, 0, 0xD2, ns.eventOffset(11)},
      {7, 0, 0, ns.eventOffset(29)}};
  return {{"rec.cnt", ns.cntEvents(samples, 2, events).b}};
}

Files neuroscanEeg() {
  const NsFile ns = neuroscanFile();
  std::vector<eegfix::NsSweep> sweeps(3);
  for (int i = 0; i < 3; ++i) {
    sweeps[static_cast<size_t>(i)].responseTime = 0.004f * static_cast<float>(i);
    // The factor i + 1 gives each sweep its own values: the last one is 8 in the first sweep and
    // 42 in the third.
    for (int k = 0; k < 6 * 3; ++k) sweeps[static_cast<size_t>(i)].values.push_back(k * (i + 1) - 9);
  }
  return {{"rec.eeg", eegfix::eegFile(ns, sweeps, 2).b}};
}

Files neuroscanAvg() {
  const NsFile ns = neuroscanFile();
  return {{"rec.avg", eegfix::avgFile(ns, {{1, 2, 3, 4, 5, 6}, {-1, -2, -3, -4, -5, -6}, {0.5f, 1, 2, 4, 8, 16}}).b}};
}

// The checks of a read that succeeded: one dataset, every trial with all its channels of the
// same, positive sample count, and (one-trial recordings) every marker on existing samples.
void expectWhole(ReadFrame& f, bool checkMarkers) {
  // An ASSERT leaves only this helper, not the test; readDamagedCopies() learns of it through
  // HasFailure().
  ASSERT_EQ(f.datasets.GetSize(), 1);
  CMEGDataqv* d = f.dataset();
  CMEGRecordInfoqvProqv* info = d->getMEGRecordInfoqv();
  const INT64 samples = info->samplesPerTrial;
  EXPECT_GT(samples, 0);
  // Infinity would pass the comparison with zero, hence the separate test for a finite rate.
  EXPECT_TRUE(std::isfinite(info->sampleRate) && info->sampleRate > 0.0);
  ASSERT_GE(d->getTotalTrial(), 1);
  int channels = -1;
  for (int t = 0; t < d->getTotalTrial(); ++t) {
    CMDTrialqv* trial = d->getTrialqv(t);
    ASSERT_NE(trial, nullptr);
    // The first trial sets the channel count that the later ones must match; a count of zero fails
    // on the next line.
    if (channels < 0) channels = trial->getTotalChannel();
    ASSERT_GT(trial->getTotalChannel(), 0);
    ASSERT_EQ(trial->getTotalChannel(), channels);
    for (int i = 0; i < channels; ++i) {
      CMDChannelqv* c = trial->getChannel(i);
      ASSERT_NE(c, nullptr);
      EXPECT_EQ(c->getTotalSample(), samples) << "trial " << t << " channel " << i;
      EXPECT_NE(c->getDataWave(), nullptr);
    }
  }
  // The bounds below are the length of a single trial. The epoched and averaged cases turn this
  // part off.
  if (!checkMarkers) return;
  for (CMarkerManagerqv* manager : {d->getTrigManager(), d->getMarkerManager()}) {
    for (int k = 0; k < manager->getTotalMarkqv(); ++k) {
      const CMarkerDataqv* cls = manager->getMarker(k, false);
      for (int p = 0; p < cls->getTotalTrgMrkPts(); ++p) {
        const MarkTrigClass* m = cls->getMarkPt(p);
        // The end may equal the sample count but the beginning may not: with 40 samples, 39..40
        // passes and 40..40 fails the next check. Channel numbers run from 0 up to and including
        // the channel count.
        EXPECT_TRUE(m->ptBegin >= 0 && m->ptBegin <= m->ptEnd && m->ptEnd <= samples)
            << m->ptBegin << ".." << m->ptEnd << " of " << samples;
        EXPECT_TRUE(m->ptBegin < samples) << "a marker after the last sample";
        EXPECT_TRUE(m->channel >= 0 && m->channel <= channels);
      }
    }
  }
}

// The damaged file and the file read can differ: a BrainVision read starts at the header and
// reaches a damaged marker or sample file through it. The damaged name must be a key of the map
// that files() returns, or at() throws.
struct Case {
  const char* what;
  std::function<Files()> files;
  std::string damaged;  // the file that is damaged
  bool text;            // damaged as text (lines, numbers, separators) or as bytes
  std::string read;     // the file the read is given
  bool checkMarkers;
  int mutants;
};

int readThrough(ReadFrame& f, const CString& path) {
  CEegReadNxFaceqv face;
  const CString tail = path.Right(4);
  // A .eeg path falls through to the Neuroscan reader, so BrainVision cases must pass their header
  // and never the sample file.
  if (tail == "vhdr" || tail == "ahdr") return face.readBrainVisionData2PA(path, &f.datasets, &f.document, nullptr);
  return face.readNeuroScanData2PA(path, &f.datasets, &f.document, nullptr);
}

// Each damaged copy in turn replaces its file; the others stay whole.
void readDamagedCopies(const Case& c) {
  SCOPED_TRACE(c.what);
  const Files files = c.files();
  const std::vector<unsigned char>& original = files.at(c.damaged);
  // The fixed seed yields the same copies in each run, so a failure named by the traces can be
  // repeated.
  const std::vector<testsupport::Mutant> mutants =
      c.text ? testsupport::makeTextMutants(std::string(original.begin(), original.end()), c.mutants, 20240901)
             : testsupport::makeMutants(original, c.mutants, 20240901, original.size());
  // Without this check a generator that returned fewer copies would quietly shrink the test.
  ASSERT_EQ(mutants.size(), static_cast<size_t>(c.mutants));
  ReadFrame f;
  for (const auto& [name, bytes] : files) f.write(name, bytes);
  const CString path = f.dir.file(c.read);
  int whole = 0;
  for (size_t k = 0; k < mutants.size(); ++k) {
    const testsupport::Mutant& m = mutants[k];
    SCOPED_TRACE(m.what);
    f.write(c.damaged, m.bytes);
    // Every second copy answers Yes to the readers' questions, the others No.
    testsupport::MessageBoxRecorder boxes(k % 2 ? IDYES : IDNO);
    // If the read throws, r stays -1 and the refusal branch reports it as well.
    int r = -1;
    EXPECT_NO_THROW(r = readThrough(f, path));
    if (r == 1) {
      ++whole;
      expectWhole(f, c.checkMarkers);
    } else {
      EXPECT_EQ(r, 0);
      EXPECT_EQ(f.datasets.GetSize(), 0);
      EXPECT_GE(boxes.count(), 1u) << "a refusal without a message";
    }
    // The frame is shared by all copies and its array holds plain pointers. Datasets are deleted
    // and the array emptied in each round, so that the next copy starts from zero and the frame's
    // destructor deletes nothing twice.
    for (INT_PTR i = 0; i < f.datasets.GetSize(); ++i) delete static_cast<CMEGDataqv*>(f.datasets.GetAt(i));
    f.datasets.RemoveAll();
    // HasFailure() looks at the whole test, so after one failure each later case also stops after
    // its first copy.
    if (::testing::Test::HasFailure()) return;  // the first damaged copy that fails is enough to look at
  }
  EXPECT_GT(whole, 0) << "no damaged copy was read: the fixture itself is not read";
}

TEST(DamagedFiles, BrainVisionRecordingsAreReadWholeOrRefused) {
  const Case cases[] = {
      {"version 1 header", [] { return brainVision(false); }, "rec.vhdr", true, "rec.vhdr", true, 120},
      {"version 2 header", [] { return brainVision(true); }, "rec.vhdr", true, "rec.vhdr", true, 120},
      {"marker file", [] { return brainVision(false); }, "rec.vmrk", true, "rec.vhdr", true, 120},
      {"multiplexed sample file", [] { return brainVision(false); }, "rec.eeg", false, "rec.vhdr", true, 60},
      {"vectorized sample file", [] { return brainVision(true); }, "rec.eeg", false, "rec.vhdr", true, 60},
      {"V-Amp header", vamp, "rec.ahdr", true, "rec.ahdr", true, 120},
      {"V-Amp sample file", vamp, "rec.eeg", false, "rec.ahdr", true, 60},
  };
  for (const Case& c : cases) readDamagedCopies(c);
}

TEST(DamagedFiles, NeuroscanFilesAreReadWholeOrRefused) {
  // A Neuroscan recording is a single binary file, so the file damaged is also the file read.
  const Case cases[] = {
      {"continuous", neuroscanCnt, "rec.cnt", false, "rec.cnt", true, 250},
      {"epoched", neuroscanEeg, "rec.eeg", false, "rec.eeg", false, 100},
      {"averaged", neuroscanAvg, "rec.avg", false, "rec.avg", false, 100},
  };
  for (const Case& c : cases) readDamagedCopies(c);
}

}  // namespace
