// The real 4D/BTi recording read end to end and compared with the independent reader's summary.
#include "readers/bti4d/MEGReadFaceBiomag4D.h"

#include "afxui/Document.h"
#include "core/geometry/Fiducial.h"
#include "core/sensors/magnetic/MEGSensor.h"
#include "core/sensors/magnetic/MegSquid.h"
#include "dataset/channel/MDChannelqv.h"
#include "dataset/megdata/MEGDataqv.h"
#include "dataset/trial/MDTrialqv.h"
#include "readers/bti4d/Biomag4DRead.h"
#include "testsupport/BigEndianBytes.h"
#include "testsupport/Json.h"
#include "testsupport/Mutate.h"
#include "testsupport/TestSupport.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <map>
#include <fstream>
#include <sstream>

namespace {

std::string str(const CString& s) { return s.toUtf8(); }

using Bytes = std::vector<unsigned char>;

// The run's three files copied into a folder, the data file replaced by `pdf`.
void putRun(const std::string& folder, const Bytes& config, const Bytes& shape, const Bytes& pdf) {
  testsupport::writeFileBytes(folder + "/config", config);
  testsupport::writeFileBytes(folder + "/hs_file", shape);
  testsupport::writeFileBytes(folder + "/c,rfDC", pdf);
}

// The run's 16-bit data file with its samples re-encoded in `format` (2 int32, 3 float, 4 double):
// the header kept with only its format field changed, placed after the new samples, the trailer
// pointing at it. Integers keep their counts; floats hold count x factor of their column.
Bytes reencoded(const Bytes& pdf, int16_t format, const std::vector<double>& columnFactor) {
  const uint64_t stored = testsupport::bigEndianAt<uint64_t>(pdf, pdf.size() - 8);
  const uint64_t aligned = (stored + 7) & ~uint64_t{7};
  const size_t columns = columnFactor.size();
  const size_t values = static_cast<size_t>(stored / 2);
  testsupport::BigEndianBytes out;
  for (size_t i = 0; i < values; ++i) {
    const auto count = testsupport::bigEndianAt<int16_t>(pdf, 2 * i);
    const double v = count * columnFactor[i % columns];
    if (format == 2) {
      out.i32(count);
    } else if (format == 3) {
      out.f32(static_cast<float>(v));
    } else {
      out.f64(v);
    }
  }
  const uint64_t samples = out.size();
  out.pad8();
  const size_t header = out.size();
  out.b.insert(out.b.end(), pdf.begin() + static_cast<long>(aligned), pdf.end() - 8);
  out.b[header + 8] = static_cast<unsigned char>(static_cast<uint16_t>(format) >> 8);
  out.b[header + 9] = static_cast<unsigned char>(format);
  out.i64(static_cast<int64_t>(samples));
  return out.b;
}

// Reads the run in the folder through the facade; null when it was refused.
CMEGDataqv* readRun(const std::string& folder, CPtrArray& datasets, CDocument& doc) {
  testsupport::MessageBoxRecorder boxes(IDNO);
  CMEGReadFaceBiomag4Dqv face;
  if (!face.readData2PA(CString(folder + "/c,rfDC"), &datasets, &doc, nullptr)) return nullptr;
  return datasets.GetSize() > 0 ? static_cast<CMEGDataqv*>(datasets[datasets.GetSize() - 1]) : nullptr;
}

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

// The independent reader's coil transforms (in its 4D head frame, the frame the configuration
// holds them in) against our coils: a coil centre is the transform's origin, the middle of a
// reference gradiometer's two loops, and a single loop's normal is the transform's third axis.
// Ours are in millimetres and the system's axes: file (x, y, z) is ours (y, z, -x).
TEST(Biomag4DRecording, CoilsLieWhereTheIndependentReaderPutsThem) {
  SORAVEX_REQUIRE_TESTDATA(root);
  const testsupport::json::Value golden = loadSummary(std::string(SORAVEX_BTI_REFERENCE_DIR) + "/4Dsim.coils.json");
  const testsupport::json::Value& expected = golden["channels"];
  ASSERT_GT(expected.size(), 0u);
  testsupport::TempDir work;
  CDocument doc;
  doc.SetPathName(work.file("run.meg"), false);
  CPtrArray datasets;
  CMEGDataqv* data = readRun(root + "/bti/4Dsim", datasets, doc);
  ASSERT_NE(data, nullptr);
  CMDTrialqv* trial = data->getTrialqv(0);
  ASSERT_NE(trial, nullptr);
  std::map<std::string, CMDChannelqv*> byName;
  for (int k = 0; k < trial->getTotalChannel(); ++k) byName[str(trial->getChannel(k)->getSensorTypeName())] = trial->getChannel(k);

  const auto axes = [](const testsupport::json::Value& v) {
    return std::array<double, 3>{v[1].number, v[2].number, -v[0].number};
  };
  int magnetometers = 0, gradiometers = 0;
  for (size_t i = 0; i < expected.size(); ++i) {
    const testsupport::json::Value& e = expected[i];
    SCOPED_TRACE(e["name"].text);
    ASSERT_EQ(byName.count(e["name"].text), 1u);
    CMDChannelqv* ch = byName[e["name"].text];
    EXPECT_EQ(ch->getChannelType(), e["kind"].text == "mag" ? 100 : 10);
    CMEGSensorqv* sensor = ch->getMEGSensorqv();
    ASSERT_NE(sensor, nullptr);
    const CMegSquidqv* squid = sensor->getSquidModel();
    ASSERT_NE(squid, nullptr);
    const int loops = squid->workCoils[1].coilTurns != 0 ? 2 : 1;
    const std::array<double, 3> pos = axes(e["pos"]), normal = axes(e["normal"]);
    for (const CMagCoilqv* bank : {squid->workCoils, squid->headCoils, squid->dewarCoils}) {
      for (int k = 0; k < 3; ++k) {
        double centre = 0.0;
        for (int c = 0; c < loops; ++c) centre += bank[c].posP4[k] / loops;
        EXPECT_NEAR(centre, pos[static_cast<size_t>(k)], 1e-6) << "axis " << k;
        // The loop's direction and the transform's axis are written separately, to 1e-6.
        if (loops == 1) {
          EXPECT_NEAR(bank[0].oriP4[k], normal[static_cast<size_t>(k)], 2e-6) << "axis " << k;
        }
      }
    }
    (loops == 1 ? magnetometers : gradiometers)++;
  }
  // The 248 measuring magnetometers and the reference magnetometers and gradiometers.
  EXPECT_EQ(magnetometers + gradiometers, static_cast<int>(expected.size()));
  EXPECT_GT(gradiometers, 0);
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

TEST(Biomag4DRecording, EveryDataFormatOfTheRunGivesTheSameCalibratedValues) {
  SORAVEX_REQUIRE_TESTDATA(root);
  const std::string folder = root + "/bti/4Dsim";
  const Bytes config = testsupport::readFileBytes(folder + "/config");
  const Bytes shape = testsupport::readFileBytes(folder + "/hs_file");
  const Bytes pdf = testsupport::readFileBytes(folder + "/c,rfDC");
  // Each column's units per bit. Every channel of this run has scale 1 and gain 1, so a float
  // copy holds count x units per bit: the physical value, which both conventions for float
  // samples (units per bit x scale / gain for counts, scale x gain for floats) then agree on.
  std::vector<double> factor;
  {
    testsupport::TempDir probe;
    testsupport::writeFileBytes(probe.path() + "/c,rfDC", pdf);
    testsupport::MessageBoxRecorder boxes(IDNO);
    CBiomag4DReadqv reader;
    ASSERT_EQ(reader.parseConfig(config), 1);
    CFile file;
    ASSERT_TRUE(file.Open(probe.file("c,rfDC"), CFile::modeRead));
    ASSERT_EQ(reader.readPdfHeader(file), 1);
    factor.assign(reader.channelRefs.size(), 0.0);
    for (size_t k = 0; k < reader.channelRefs.size(); ++k) {
      const BTI_CHANNEL_REF& r = reader.channelRefs[k];
      ASSERT_GE(reader.matchedChannels[k], 0);
      const BTI_CHANNEL_RECORD& c = reader.channels[static_cast<size_t>(reader.matchedChannels[k])];
      ASSERT_EQ(r.scale, 1.0f);
      ASSERT_EQ(c.gain, 1.0f);
      factor[static_cast<size_t>(r.columnIndex)] = c.unitsPerBit;
    }
  }
  testsupport::TempDir work;
  CDocument doc;
  doc.SetPathName(work.file("run.meg"), false);
  CPtrArray datasets;
  testsupport::TempDir original;
  putRun(original.path(), config, shape, pdf);
  CMEGDataqv* reference = readRun(original.path(), datasets, doc);
  ASSERT_NE(reference, nullptr);
  CMDTrialqv* expect = reference->getTrialqv(0);
  struct Case {
    int16_t format;
    double relative;  // what the element type keeps of count x units per bit
  };
  for (const Case& c : {Case{2, 0.0}, Case{3, 1e-7}, Case{4, 1e-12}}) {
    SCOPED_TRACE(c.format);
    testsupport::TempDir copy;
    putRun(copy.path(), config, shape, reencoded(pdf, c.format, factor));
    CMEGDataqv* data = readRun(copy.path(), datasets, doc);
    ASSERT_NE(data, nullptr);
    EXPECT_EQ(data->getMEGRecordInfoqv()->sampleRate, reference->getMEGRecordInfoqv()->sampleRate);
    ASSERT_EQ(data->getTotalTrial(), 1);
    CMDTrialqv* got = data->getTrialqv(0);
    ASSERT_EQ(got->getTotalChannel(), expect->getTotalChannel());
    int worst = -1;
    double worstError = 0.0;
    for (int k = 0; k < got->getTotalChannel(); ++k) {
      ASSERT_EQ(got->getChannel(k)->getTotalSample(), expect->getChannel(k)->getTotalSample());
      EXPECT_EQ(got->getChannel(k)->getSensorTypeName(), expect->getChannel(k)->getSensorTypeName());
      const double* a = got->getChannel(k)->getDataWave();
      const double* b = expect->getChannel(k)->getDataWave();
      for (INT64 j = 0; j < got->getChannel(k)->getTotalSample(); ++j) {
        const double error = std::fabs(a[j] - b[j]) - c.relative * std::fabs(b[j]);
        if (error > worstError) {
          worstError = error;
          worst = k;
        }
      }
    }
    EXPECT_EQ(worst, -1) << "channel " << worst << " is off by " << worstError << " beyond the format's precision";
  }
  for (INT_PTR i = 0; i < datasets.GetSize(); ++i) delete static_cast<CMEGDataqv*>(datasets[i]);
}

TEST(Biomag4DRecording, EveryDamagedCopyOfTheRunIsRefusedWithAMessageOrReadWhole) {
  SORAVEX_REQUIRE_TESTDATA(root);
  const std::string folder = root + "/bti/4Dsim";
  const Bytes config = testsupport::readFileBytes(folder + "/config");
  const Bytes shape = testsupport::readFileBytes(folder + "/hs_file");
  const Bytes pdf = testsupport::readFileBytes(folder + "/c,rfDC");
  // The data file's header lies behind its samples: its mutants damage that block and the trailer.
  const size_t header = 255568;
  const Bytes pdfTail(pdf.begin() + static_cast<long>(header), pdf.end());
  struct Case {
    const char* file;
    std::vector<testsupport::Mutant> mutants;
  };
  const Case cases[] = {
      {"config", testsupport::makeMutants(config, 90, 41, 8192)},
      {"hs_file", testsupport::makeMutants(shape, 30, 42, 160)},
      {"c,rfDC", testsupport::makeMutants(pdfTail, 130, 43, pdfTail.size() - 8)},
  };
  testsupport::TempDir work;
  CDocument doc;
  doc.SetPathName(work.file("run.meg"), false);
  testsupport::TempDir dir;
  int refused = 0, read = 0;
  for (const Case& c : cases) {
    for (size_t m = 0; m < c.mutants.size(); ++m) {
      const testsupport::Mutant& mutant = c.mutants[m];
      SCOPED_TRACE(std::string(c.file) + ": " + mutant.what);
      Bytes damagedPdf = pdf;
      if (std::string(c.file) == "c,rfDC") {
        damagedPdf.assign(pdf.begin(), pdf.begin() + static_cast<long>(header));
        damagedPdf.insert(damagedPdf.end(), mutant.bytes.begin(), mutant.bytes.end());
      }
      putRun(dir.path(), std::string(c.file) == "config" ? mutant.bytes : config,
             std::string(c.file) == "hs_file" ? mutant.bytes : shape, damagedPdf);
      // Every question answered the same way, No or Yes by turns.
      testsupport::MessageBoxRecorder boxes(m % 2 ? IDYES : IDNO);
      CPtrArray datasets;
      CMEGReadFaceBiomag4Dqv face;
      const int result = face.readData2PA(CString(dir.path() + "/c,rfDC"), &datasets, &doc, nullptr);
      if (result == 0) {
        ++refused;
        EXPECT_EQ(datasets.GetSize(), 0);
        EXPECT_GE(boxes.count(), 2u) << "refused without saying why";
        continue;
      }
      ++read;
      ASSERT_EQ(result, 1);
      ASSERT_EQ(datasets.GetSize(), 1);
      auto* data = static_cast<CMEGDataqv*>(datasets[0]);
      const CMEGRecordInfoqvProqv* info = data->getMEGRecordInfoqv();
      EXPECT_TRUE(info->sampleRate > 0 && std::isfinite(info->sampleRate)) << info->sampleRate;
      ASSERT_GE(data->getTotalTrial(), 1);
      for (int t = 0; t < data->getTotalTrial(); ++t) {
        CMDTrialqv* trial = data->getTrialqv(t);
        ASSERT_NE(trial, nullptr);
        ASSERT_GT(trial->getTotalChannel(), 0);
        for (int k = 0; k < trial->getTotalChannel(); ++k)
          ASSERT_EQ(trial->getChannel(k)->getTotalSample(), info->samplesPerTrial) << "trial " << t << " channel " << k;
      }
      delete data;
    }
  }
  // The table is only worth its time when it reaches both outcomes.
  EXPECT_GT(refused, 0);
  EXPECT_GT(read, 0);
}
