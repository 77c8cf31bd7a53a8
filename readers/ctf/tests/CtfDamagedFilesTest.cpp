#include "readers/ctf/MEGReaderFace.h"

#include "afxui/Document.h"
#include "core/markers/MarkerData.h"
#include "core/markers/MarkerManager.h"
#include "core/sensors/electric/MEGRecordInfo.h"
#include "dataset/channel/MDChannelqv.h"
#include "dataset/megdata/MEGDataqv.h"
#include "dataset/recordinfo/MEGRecordInfoqvPro.h"
#include "dataset/trial/MDTrialqv.h"
#include "readers/ctf/tests/CtfFixtures.h"
#include "testsupport/Mutate.h"
#include "testsupport/TestSupport.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <exception>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

namespace {

using namespace ctffixture;
using Bytes = std::vector<unsigned char>;

Bytes bytesOf(const std::string& text) { return Bytes(text.begin(), text.end()); }

// A dataset of two trials with every side file the reader looks at, by file name.
std::map<std::string, Bytes> datasetFiles() {
  Resource res;
  res.samples = 4;
  res.trials = 2;
  res.preTrig = 1;
  res.channels = {{"MLC11-1609", 5, -2.0, 3.0, 1.0, 2},
                  {"MRC11-1609", 5, 2.0, 3.0, 1.0, 2},
                  {"EEG001-1609", 9, 1.0, 2.0, 1.0, 1},
                  {"STIM", 11, 1.0, 1.0, 1.0, 0}};
  res.coefficients = {{"MLC11", {"MRC11"}, {0.5}}};
  InfoFile info;
  info.text("_DATASET_SYSTEM", "sys");
  info.name("_PATIENT_INFO", 2);
  info.o.text("WS1_", 4);
  info.name("_A", 4).o.f64(1.5);
  info.text("_B", "abc");
  info.name("_C", 11).o.i32(2).i32(2).text("xy", 2).i32(1).text("z", 1);
  info.name("_D", 13).o.i32(2).i32(7).i32(-7);
  info.end();
  info.name("_PROCEDURE_VERSION", 5).o.i32(3);
  info.name("_E", 12).o.i32(1).text("thirty-two bytes of text", 32);
  info.name("_DATASET_MAXHEADMOTIONTRIAL", 7).o.i16(7);
  info.end();
  std::string hc;
  for (const char* set : {"standard", "measured", "measured"}) {
    const bool head = hc.size() > 300;
    for (const char* coil : {"nasion", "left ear", "right ear"})
      hc += std::string(set) + " " + coil + " coil position relative to " + (head ? "head" : "dewar") +
            " (cm):\n\tx = 2.5\n\ty = -1.25\n\tz = " + (head ? "0" : "-27") + "\n";
  }
  return {
      {"run01.res4", res.bytes()},
      {"run01.meg4", samplePart({trialValues(0, 4, 4), trialValues(1, 4, 4)})},
      {"run01.infods", info.o.b},
      {"run01.hc", bytesOf(hc)},
      {"run01.eeg", bytesOf("1 EEG001 1.5 2.5 3.5\n2 Cz 0 0 9\n")},
      {"run01.pos", bytesOf("2\n1 1.0 2.0 3.0\n2 4.0 5.0 6.0\nnasion 1 2 3\nleft 4 5 6\nright 7 8 9\n")},
      {"MarkerFile.mrk",
       bytesOf("PATH OF DATASET:\n/data/run01.ds\n\nNUMBER OF MARKERS:\n1\n\nCLASSGROUPID:\n+0\nNAME:\nstim\n"
               "COMMENT:\nc\nCOLOR:\nred\nEDITABLE:\nYes\nCLASSID:\n+1\nNUMBER OF SAMPLES:\n2\nLIST OF SAMPLES:\n"
               "TRIAL NUMBER\t\tTIME FROM SYNC POINT (in seconds)\n                  +0\t\t     +0.001\n"
               "                  +1\t\t     +0.003\n\n")},
      {"ClassFile.cls",
       bytesOf("PATH OF DATASET:\n/data/run01.ds\n\nNUMBER OF CLASSES:\n1\n\nCLASSGROUPID:\n3\nNAME:\nAverage\n"
               "COMMENT:\nc\nCOLOR:\ngreen\nEDITABLE:\nNo\nCLASSID:\n2\nNUMBER OF TRIALS:\n2\nLIST OF TRIALS:\n"
               "TRIAL NUMBER\n                  +0\n                  +1\n")},
      {"bad.segments", bytesOf("0 0.001 0.002\n1 0.0 0.003\n")},
      {"BadChannels", bytesOf("MRC11\n")},
  };
}

// What a read left: refused with nothing kept, or a dataset whose every trial has every
// channel with all its samples, no more than the sample file holds. Empty when sound.
std::string checkRead(int result, const CPtrArray& array, const std::string& trialFolder, size_t sampleBytes) {
  if (result != 1) {
    if (array.GetSize() != 0) return "refused, but the array holds a dataset";
    if (!std::filesystem::is_empty(trialFolder)) return "refused, but trial files are left";
    return "";
  }
  if (array.GetSize() != 1) return "read, but the array does not hold one dataset";
  auto* dataset = static_cast<CMEGDataqv*>(array[0]);
  const CMEGRecordInfo& info = *dataset->getMEGRecordInfoqv();
  if (info.trials <= 0 || info.channels <= 0 || info.samplesPerTrial <= 0) return "read with an empty record";
  if (static_cast<long double>(info.trials) * info.channels * info.samplesPerTrial * 4 > sampleBytes)
    return "read more samples than the sample file holds";
  if (dataset->getTotalTrial() != info.trials) return "read, but with a trial count other than the record's";
  for (int t = 0; t < info.trials; ++t) {
    CMDTrialqv* trial = dataset->getTrialqv(t);
    if (!trial || trial->getTotalChannel() != info.channels) return "trial " + std::to_string(t) + " is incomplete";
    for (int c = 0; c < info.channels; ++c)
      if (!trial->getChannel(c) || trial->getChannel(c)->getTotalSample() != info.samplesPerTrial ||
          !trial->getChannel(c)->getDataWave())
        return "trial " + std::to_string(t) + " channel " + std::to_string(c) + " has not all its samples";
  }
  return "";
}

// The bytes of a resource file with one 16-bit or 64-bit field of the general block replaced.
Bytes withField(Bytes res4, size_t at, int64_t value, int width) {
  for (int i = 0; i < width; ++i) res4[at + static_cast<size_t>(i)] = static_cast<unsigned char>(value >> (8 * (width - 1 - i)));
  return res4;
}

Bytes withDouble(Bytes res4, size_t at, double value) {
  int64_t bits;
  std::memcpy(&bits, &value, 8);
  return withField(std::move(res4), at, bits, 8);
}

// Text of many lines, each made from its number.
template <class Line>
std::string manyLines(int count, Line line) {
  std::string text;
  for (int i = 0; i < count; ++i) text += line(i) + "\n";
  return text;
}

TEST(CtfDamagedFiles, DamagedFieldsAreRefusedOrReadWhole) {
  const std::map<std::string, Bytes> files = datasetFiles();
  const Bytes& res4 = files.at("run01.res4");
  InfoFile emptyName;
  emptyName.o.i32(0).i32(5).i32(1);  // an entry whose name has no bytes at all
  emptyName.text("_DATASET_SYSTEM", "after").end();
  struct Case {
    const char* name;
    const char* file;
    Bytes bytes;
    int read;      // 1 read whole, 0 refused
    int segments;  // bad segments the dataset must hold; -1 when not looked at
    int bad;       // bad channels; -1 when not looked at
  };
  const Case cases[] = {
      // More trials than the sample file holds: the trials it holds are read (and the message
      // says how many were dropped). Samples and channels that it cannot hold: refused before a
      // trial is prepared for them.
      {"32767 trials", "run01.res4", withField(res4, 1312, 32767, 2), 1, -1, -1},
      {"2^31 - 1 samples", "run01.res4", withField(res4, 1288, 0x7FFFFFFF, 4), 0, -1, -1},
      {"negative samples", "run01.res4", withField(res4, 1288, -4, 4), 0, -1, -1},
      {"no sample rate", "run01.res4", withDouble(res4, 1296, 0.0), 0, -1, -1},
      {"sample rate not a number", "run01.res4", withDouble(res4, 1296, std::nan("")), 0, -1, -1},
      {"negative sample rate", "run01.res4", withDouble(res4, 1296, -600.0), 0, -1, -1},
      {"information entry with an empty name", "run01.infods", emptyName.o.b, 1, -1, -1},
      // Marker times that give no sample: the class is refused, the dataset read.
      {"marker time beyond every sample", "MarkerFile.mrk",
       bytesOf("CLASSGROUPID:\n+0\nNAME:\nx\nCOMMENT:\nc\nCOLOR:\nred\nEDITABLE:\nYes\nCLASSID:\n+1\n"
               "NUMBER OF SAMPLES:\n1\nLIST OF SAMPLES:\nTRIAL NUMBER TIME FROM SYNC POINT (in seconds)\n"
               "+0 +1e30\n"),
       1, -1, -1},
      {"marker trial beyond int", "MarkerFile.mrk",
       bytesOf("CLASSGROUPID:\n+0\nNAME:\nx\nCOMMENT:\nc\nCOLOR:\nred\nEDITABLE:\nYes\nCLASSID:\n+1\n"
               "NUMBER OF SAMPLES:\n1\nLIST OF SAMPLES:\nTRIAL NUMBER TIME FROM SYNC POINT (in seconds)\n"
               "+2147483648 +0.001\n"),
       1, -1, -1},
      // Bad segments of trials the dataset does not have, or without a sample, end the file;
      // they are not moved into another trial.
      {"segment of a later trial", "bad.segments", bytesOf("0 0.001 0.002\n5 0 0.001\n1 0 0.001\n"), 1, 1, -1},
      {"segment of trial -1", "bad.segments", bytesOf("-1 0 0.001\n"), 1, 0, -1},
      {"segment beyond every sample", "bad.segments", bytesOf("0 1e30 2e30\n"), 1, 0, -1},
      {"segment time not a number", "bad.segments", bytesOf("1 nan 0.5\n"), 1, 0, -1},
      // Many lines cost no more than their reading: no trial is opened for each of them.
      {"20000 segments, trials in turn", "bad.segments",
       bytesOf(manyLines(20000, [](int i) { return std::to_string(i % 2) + " 0.001 0.002"; })), 1, 20000, -1},
      {"BadChannels naming a part of a name", "BadChannels", bytesOf("MLC1\nM\nRC11\n"), 1, -1, 0},
      {"BadChannels naming a full name", "BadChannels", bytesOf("MLC11-1609\n"), 1, -1, 1},
      {"BadChannels of 50000 lines", "BadChannels",
       bytesOf(manyLines(50000, [](int i) { return "X" + std::to_string(i); })), 1, -1, 0},
      {"position count beyond int", "run01.pos", bytesOf("4294967297\n1 1 2 3\n"), 1, -1, -1},
      {"50000 positions", "run01.pos",
       bytesOf("50000\n" + manyLines(50000, [](int i) { return std::to_string(i) + " 1 2 3"; })), 1, -1, -1},
      {"50000 electrodes", "run01.eeg",
       bytesOf(manyLines(50000, [](int i) { return std::to_string(i) + " EEG001-1609 1 2 3"; })), 1, -1, -1},
  };
  testsupport::TempDir dir;
  const std::string folder = dir.path() + "/run01.ds";
  std::filesystem::create_directory(folder);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    for (const auto& [name, bytes] : files) testsupport::writeFileBytes(folder + "/" + name, bytes);
    testsupport::writeFileBytes(folder + "/" + c.file, c.bytes);
    testsupport::TempDir trials;
    CDocument doc;
    doc.SetPathName(trials.file("Session.meg"), false);
    testsupport::MessageBoxRecorder boxes;
    CPtrArray array;
    CMEGReaderFaceqv face;
    const int result = face.readCTFMEGData2HdPa(CString(folder + "/run01.meg4"), &array, &doc, nullptr);
    EXPECT_EQ(result, c.read);
    EXPECT_EQ(checkRead(result, array, trials.path(), std::filesystem::file_size(folder + "/run01.meg4") - 8), "");
    if (result == 1) {
      auto* dataset = static_cast<CMEGDataqv*>(array[0]);
      if (c.segments >= 0) {
        CMarkerManagerqv* segments = dataset->getSegmentManager();
        const INT64 held = segments->getTotalMarkqv() > 0 ? segments->getMarker(0, false)->getTotalTrgMrkPts() : 0;
        EXPECT_EQ(held, c.segments);
      }
      if (c.bad >= 0) {
        int bad = 0;
        for (int ch = 0; ch < dataset->getMEGRecordInfoqv()->channels; ++ch) bad += dataset->isGoodChnl4Alltrials(ch) ? 0 : 1;
        EXPECT_EQ(bad, c.bad);
      }
    }
    for (INT_PTR i = 0; i < array.GetSize(); ++i) delete static_cast<CMEGDataqv*>(array[i]);
  }
}

TEST(CtfDamagedFiles, EveryMutantIsRefusedOrReadWhole) {
  const std::map<std::string, Bytes> files = datasetFiles();
  struct Case {
    const char* file;
    int mutants;
    uint32_t seed;
    size_t headerBytes;  // where most of the damage lands (binary files)
  };
  // The resource file twice: once in its general block and channel tables, once anywhere (the
  // coefficient records lie at its end). Side files must never stop the read.
  const Case cases[] = {
      {"run01.res4", 120, 1, 4096},  {"run01.res4", 40, 2, 1 << 20}, {"run01.meg4", 30, 3, 64},
      {"run01.infods", 60, 4, 4096}, {"MarkerFile.mrk", 40, 5, 0},   {"ClassFile.cls", 30, 6, 0},
      {"bad.segments", 30, 7, 0},    {"BadChannels", 20, 8, 0},      {"run01.hc", 30, 9, 0},
      {"run01.eeg", 20, 10, 0},      {"run01.pos", 20, 11, 0},
  };
  testsupport::TempDir dir;
  const std::string folder = dir.path() + "/run01.ds";
  std::filesystem::create_directory(folder);
  for (const auto& [name, bytes] : files) testsupport::writeFileBytes(folder + "/" + name, bytes);
  for (const Case& c : cases) {
    const Bytes& original = files.at(c.file);
    const bool binary = c.headerBytes > 0;
    const std::vector<testsupport::Mutant> mutants =
        binary ? testsupport::makeMutants(original, c.mutants, c.seed, c.headerBytes)
               : testsupport::makeTextMutants(std::string(original.begin(), original.end()), c.mutants, c.seed);
    const bool sideFile = std::string(c.file) != "run01.res4" && std::string(c.file) != "run01.meg4";
    for (const testsupport::Mutant& m : mutants) {
      SCOPED_TRACE(std::string(c.file) + ": " + m.what);
      testsupport::writeFileBytes(folder + "/" + c.file, m.bytes);
      testsupport::TempDir trials;
      CDocument doc;
      doc.SetPathName(trials.file("Session.meg"), false);
      testsupport::MessageBoxRecorder boxes;
      CPtrArray array;
      int result = -1;
      try {
        CMEGReaderFaceqv face;
        result = face.readCTFMEGData2HdPa(CString(folder + "/run01.meg4"), &array, &doc, nullptr);
      } catch (const std::exception& e) {
        ADD_FAILURE() << "exception escaped: " << e.what();
      } catch (...) {
        ADD_FAILURE() << "exception escaped";
      }
      const size_t sampleBytes = std::filesystem::file_size(folder + "/run01.meg4");
      const std::string fault = checkRead(result, array, trials.path(), sampleBytes > 8 ? sampleBytes - 8 : 0);
      EXPECT_EQ(fault, "");
      if (sideFile) {
        EXPECT_EQ(result, 1) << "a damaged side file stopped the read";
      }
      for (INT_PTR i = 0; i < array.GetSize(); ++i) delete static_cast<CMEGDataqv*>(array[i]);
    }
    testsupport::writeFileBytes(folder + "/" + c.file, original);
  }
}

}  // namespace
