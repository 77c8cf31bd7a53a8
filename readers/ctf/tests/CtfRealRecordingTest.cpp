#include "readers/ctf/MEGReaderFace.h"

#include "afxui/Document.h"
#include "core/geometry/Fiducial.h"
#include "core/sensors/magnetic/HeadLocalization.h"
#include "core/markers/MarkerManager.h"
#include "core/sensors/magnetic/MEGSensor.h"
#include "core/sensors/magnetic/MegGrdBsc.h"
#include "core/sensors/magnetic/MegSquid.h"
#include "dataset/channel/MDChannelqv.h"
#include "dataset/megdata/MEGDataqv.h"
#include "dataset/recordinfo/MEGRecordInfoqvPro.h"
#include "dataset/trial/MDTrialqv.h"
#include "readers/ctf/tests/CtfFixtures.h"
#include "testsupport/Json.h"
#include "testsupport/TestSupport.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <map>
#include <set>
#include <utility>
#include <vector>
#include <fstream>
#include <sstream>
#include <string>

namespace {

std::string u8(const CString& s) { return s.toUtf8(); }

TEST(CtfRealRecording, SomatosensoryAverageMatchesTheIndependentReader) {
  SORAVEX_REQUIRE_TESTDATA(data);
  const std::string ds = data + "/ctf/somMDYO-18av.ds";
  testsupport::json::Value summary;
  {
    const std::vector<unsigned char> bytes = testsupport::readFileBytes(data + "/ctf/somMDYO-18av.mne.json");
    const std::string text(bytes.begin(), bytes.end());
    ASSERT_TRUE(testsupport::json::parse(text, summary)) << "summary unreadable";
  }
  testsupport::TempDir dir;
  testsupport::MessageBoxRecorder boxes;
  CDocument doc;
  doc.SetPathName(dir.file("Session.meg"), false);
  CPtrArray array;
  CMEGReaderFaceqv face;
  const int read = face.readCTFMEGData2HdPa(CString(ds + "/somMDYO-18av.meg4"), &array, &doc, nullptr);
  std::string shown;
  for (const CString& t : boxes.texts()) shown += u8(t) + " | ";
  ASSERT_EQ(read, 1) << shown;
  EXPECT_EQ(boxes.count(), 0u) << shown;
  ASSERT_EQ(array.GetSize(), 1);
  auto* dataset = static_cast<CMEGDataqv*>(array[0]);
  const CMEGRecordInfo& info = *dataset->getMEGRecordInfoqv();
  // The dataset takes its name from the document it is bound to.
  EXPECT_EQ(u8(dataset->getSessionName()), "Session");
  EXPECT_EQ(info.channels, summary["n_channels"].number);
  EXPECT_EQ(info.sampleRate, summary["sfreq"].number);
  // The resource file holds 2 trials of 313 samples; the independent reader lays the trials
  // end to end as one run of 626 samples.
  ASSERT_EQ(info.trials, 2);
  EXPECT_EQ(info.samplesPerTrial, 313);
  EXPECT_EQ(info.trials * info.samplesPerTrial, summary["n_samples"].number);
  ASSERT_EQ(dataset->getTotalTrial(), 2);
  EXPECT_EQ(info.trials4Avrg, 302);

  const testsupport::json::Value& channels = summary["channels"];
  const int count = info.channels;
  ASSERT_EQ(count, static_cast<int>(channels.size()));
  // Every channel's samples of both trials, end to end, in its unit through the unit factor the
  // channel keeps from its gains. Our samples are the raw integers, with the sign of the proper
  // gain applied to MEG channels, times 2 / trials averaged (302 here): the dataset's scaling of
  // averaged CTF data, which the independent reader does not apply (it gives the average the
  // file holds); the factor undoes it as well.
  const std::vector<std::pair<double, double>> gains = ctffixture::res4Gains(ds + "/somMDYO-18av.res4", count);
  ASSERT_EQ(gains.size(), static_cast<size_t>(count));
  std::vector<std::vector<double>> waves(static_cast<size_t>(count));
  for (int t = 0; t < info.trials; ++t) {
    CMDTrialqv* trial = dataset->getTrialqv(t);
    ASSERT_NE(trial, nullptr);
    ASSERT_EQ(trial->getTotalChannel(), count);
    for (int c = 0; c < count; ++c) {
      const testsupport::json::Value& expected = channels[static_cast<size_t>(c)];
      SCOPED_TRACE(expected["name"].text);
      CMDChannelqv* channel = trial->getChannel(c);
      ASSERT_NE(channel, nullptr);
      EXPECT_EQ(u8(channel->recordedName), expected["name"].text);
      ASSERT_EQ(channel->getTotalSample(), info.samplesPerTrial);
      const double* wave = channel->getDataWave();
      ASSERT_NE(wave, nullptr);
      ASSERT_NE(channel->infoValue1, 0.0);
      for (INT64 i = 0; i < info.samplesPerTrial; ++i)
        waves[static_cast<size_t>(c)].push_back(wave[i] * channel->getUnitFactor());
      const bool meg = channel->isMEGChannel();
      const double unitScale = expected["unit_scale_from_si"].number;
      EXPECT_EQ(u8(channel->infoText1), unitScale == 1e15 ? "femtotesla" : unitScale == 1e6 ? "microvolt" : "");
      EXPECT_EQ(meg, unitScale == 1e15);
      if (meg) {
        // The sensor keeps the gains it was read with, as well.
        const CMEGSensorqv* sensor = channel->getMEGSensorqv();
        ASSERT_NE(sensor, nullptr);
        const CMegGrdBsc* model = sensor->getBscSns();
        ASSERT_NE(model, nullptr);
        EXPECT_EQ(model->properGain, gains[static_cast<size_t>(c)].first);
        EXPECT_EQ(model->gainFactor2, gains[static_cast<size_t>(c)].second);
      }
    }
  }
  for (int c = 0; c < count; ++c) {
    const testsupport::json::Value& expected = channels[static_cast<size_t>(c)];
    SCOPED_TRACE(expected["name"].text + " " + expected["mne_type"].text);
    const std::vector<double>& wave = waves[static_cast<size_t>(c)];
    double sum = 0, mn = 1e300, mx = -1e300;
    for (double v : wave) {
      sum += v;
      mn = std::min(mn, v);
      mx = std::max(mx, v);
    }
    const double mean = sum / static_cast<double>(wave.size());
    double squares = 0;
    for (double v : wave) squares += (v - mean) * (v - mean);
    // Relative to the channel's own magnitude: a mean or a first sample near zero is compared
    // on the scale of the channel.
    const double scale = std::max(std::fabs(expected["max"].number), std::fabs(expected["min"].number));
    const double tolerance = 1e-9 * scale;
    for (size_t k = 0; k < 8; ++k) EXPECT_NEAR(wave[k], expected["first"][k].number, tolerance) << k;
    EXPECT_NEAR(mean, expected["mean"].number, tolerance);
    EXPECT_NEAR(std::sqrt(squares / static_cast<double>(wave.size())), expected["std"].number, tolerance);
    EXPECT_NEAR(mn, expected["min"].number, tolerance);
    EXPECT_NEAR(mx, expected["max"].number, tolerance);
  }

  // The side files: four trial classes; the seven channels of BadChannels are bad, all others good.
  EXPECT_EQ(dataset->getClassManager()->getTotalMarkqv(), 4);
  const std::set<std::string> bad = {"MRT11", "MRT12", "MRT21", "MRT22", "MRT23", "MRT31", "MRT32"};
  for (int c = 0; c < count; ++c) {
    const std::string name = channels[static_cast<size_t>(c)]["name"].text;
    EXPECT_EQ(dataset->isGoodChnl4Alltrials(c) == 0, bad.count(name.substr(0, name.find('-'))) == 1) << name;
  }
  for (INT_PTR i = 0; i < array.GetSize(); ++i) delete static_cast<CMEGDataqv*>(array[i]);
}

// The text export of the recording's first trial, through the program's chain (reader, dataset,
// export): every channel's values in its unit, as the independent reader reads the recording
// (MEG channels in femtotesla, the stimulus channel as recorded), and not the stored counts.
TEST(CtfRealRecording, TheTextExportWritesEveryChannelInItsUnit) {
  SORAVEX_REQUIRE_TESTDATA(data);
  const std::string ds = data + "/ctf/somMDYO-18av.ds";
  testsupport::json::Value summary;
  {
    const std::vector<unsigned char> bytes = testsupport::readFileBytes(data + "/ctf/somMDYO-18av.mne.json");
    ASSERT_TRUE(testsupport::json::parse(std::string(bytes.begin(), bytes.end()), summary));
  }
  testsupport::TempDir dir;
  testsupport::MessageBoxRecorder boxes;
  CDocument doc;
  doc.SetPathName(dir.file("Session.meg"), false);
  CPtrArray array;
  CMEGReaderFaceqv face;
  ASSERT_EQ(face.readCTFMEGData2HdPa(CString(ds + "/somMDYO-18av.meg4"), &array, &doc, nullptr), 1);
  ASSERT_EQ(array.GetSize(), 1);
  auto* dataset = static_cast<CMEGDataqv*>(array[0]);
  testsupport::FileDialogScript files;
  files.choose(dir.file("trial0.txt"));
  boxes.answer(IDYES);  // all channels
  boxes.answer(IDNO);   // not only the shown ones
  ASSERT_EQ(dataset->exportMEGData2TxtFile(0, 0, 0, -1), 1);

  // The file: pieces of UTF-16 text each ended by a zero unit; the header, then one piece a
  // channel whose last line holds its values.
  const std::vector<unsigned char> bytes = testsupport::readFileBytes(dir.path() + "/trial0.txt");
  std::vector<std::string> pieces(1);
  for (size_t i = 0; i + 1 < bytes.size(); i += 2) {
    const char16_t unit = static_cast<char16_t>(bytes[i] | bytes[i + 1] << 8);
    if (unit == 0) pieces.emplace_back();
    else pieces.back() += static_cast<char>(unit);
  }
  const testsupport::json::Value& channels = summary["channels"];
  ASSERT_EQ(pieces.size(), channels.size() + 2);  // the header, the channels, and what follows the last zero
  for (size_t c = 0; c < channels.size(); ++c) {
    const testsupport::json::Value& expected = channels[c];
    SCOPED_TRACE(expected["name"].text);
    const std::string& piece = pieces[c + 1];
    std::string values = piece.substr(0, piece.find_last_not_of('\n') + 1);
    values = values.substr(values.find_last_of('\n') + 1);
    std::istringstream in(values);
    std::vector<double> written;
    for (double v; in >> v;) written.push_back(v);
    ASSERT_EQ(written.size(), 313u);
    const double scale = std::max(std::fabs(expected["max"].number), std::fabs(expected["min"].number));
    for (size_t k = 0; k < 8; ++k)
      EXPECT_NEAR(written[k], expected["first"][k].number, 1e-6 + 1e-9 * scale) << "sample " << k;  // "%f"
  }
  for (INT_PTR i = 0; i < array.GetSize(); ++i) delete static_cast<CMEGDataqv*>(array[i]);
}

}  // namespace

namespace {

TEST(CtfRealRecording, HeadCoilFileFillsTheThreeFiducialSets) {
  SORAVEX_REQUIRE_TESTDATA(data);
  testsupport::TempDir dir;
  testsupport::MessageBoxRecorder boxes;
  CDocument doc;
  doc.SetPathName(dir.file("Session.meg"), false);
  CPtrArray array;
  CMEGReaderFaceqv face;
  ASSERT_EQ(face.readCTFMEGData2HdPa(CString(data + "/ctf/somMDYO-18av.ds/somMDYO-18av.res4"), &array, &doc, nullptr), 1);
  auto* dataset = static_cast<CMEGDataqv*>(array[0]);
  // The file spells one header "stadard"; it still belongs to the standard set, whose first
  // header names it. Centimetres in CTF axes become millimetres in (y, z, -x).
  CFiducialqv* standard = dataset->getFidDewarStd();
  EXPECT_EQ(standard->totalFidPts, 3);
  EXPECT_NEAR(standard->fidPt[CFiducial::kNasion].posXYZ[0], 28.2843, 1e-3);
  EXPECT_NEAR(standard->fidPt[CFiducial::kNasion].posXYZ[1], -270.0, 1e-3);
  EXPECT_NEAR(standard->fidPt[CFiducial::kNasion].posXYZ[2], -28.2843, 1e-3);
  EXPECT_NEAR(standard->fidPt[CFiducial::kLeft].posXYZ[2], 28.2843, 1e-3);
  EXPECT_EQ(dataset->getFidDewarMsr()->totalFidPts, 3);
  EXPECT_NEAR(dataset->getFidDewarMsr()->fidPt[CFiducial::kNasion].posXYZ[0], 62.1174, 1e-3);
  EXPECT_EQ(dataset->getFidHeadMsr()->totalFidPts, 3);
  EXPECT_EQ(dataset->getFidHeadMsr()->fidPt[CFiducial::kRight].isSet, 1);
  for (INT_PTR i = 0; i < array.GetSize(); ++i) delete static_cast<CMEGDataqv*>(array[i]);
}

// The measured coils in both frames as the independent reader gives them, in millimetres and
// CTF axes; empty when the summary cannot be read.
testsupport::json::Value headCoilGoldens() {
  testsupport::json::Value golden;
  const std::vector<unsigned char> bytes =
      testsupport::readFileBytes(std::string(SORAVEX_CTF_REFERENCE_DIR) + "/somMDYO-18av.headcoils.json");
  if (!testsupport::json::parse(std::string(bytes.begin(), bytes.end()), golden)) return {};
  return golden["measured"];
}

// The set's nasion, left and right points against the independent reader's coils of a frame,
// which are in CTF axes: the dataset keeps (y, z, -x).
void expectCoils(const CFiducialqv& set, const testsupport::json::Value& frame) {
  EXPECT_EQ(set.totalFidPts, 3);
  const std::pair<const char*, int> coils[] = {
      {"nasion", CFiducial::kNasion}, {"left", CFiducial::kLeft}, {"right", CFiducial::kRight}};
  for (const auto& [name, point] : coils) {
    SCOPED_TRACE(name);
    const testsupport::json::Value& r = frame[name];
    ASSERT_EQ(r.size(), 3u);
    const CFiduciaryPtqv& p = set.fidPt[point];
    EXPECT_EQ(p.isSet, 1);
    // The file's centimetres have six digits, read in single precision.
    EXPECT_NEAR(p.posXYZ[0], r[1].number, 1e-4);
    EXPECT_NEAR(p.posXYZ[1], r[2].number, 1e-4);
    EXPECT_NEAR(p.posXYZ[2], -r[0].number, 1e-4);
  }
}

// The recording read through the facade; `dataset` is null when the read was refused.
struct ReadAverage {
  testsupport::TempDir dir;
  testsupport::MessageBoxRecorder boxes;
  CDocument doc;
  CPtrArray array;
  CMEGDataqv* dataset = nullptr;
  explicit ReadAverage(const std::string& data) {
    doc.SetPathName(dir.file("Session.meg"), false);
    CMEGReaderFaceqv face;
    if (face.readCTFMEGData2HdPa(CString(data + "/ctf/somMDYO-18av.ds/somMDYO-18av.meg4"), &array, &doc, nullptr) == 1 &&
        array.GetSize() == 1)
      dataset = static_cast<CMEGDataqv*>(array[0]);
  }
  ~ReadAverage() {
    for (INT_PTR i = 0; i < array.GetSize(); ++i) delete static_cast<CMEGDataqv*>(array[i]);
  }
};

TEST(CtfRealRecording, MeasuredHeadCoilsAgreeWithTheIndependentReader) {
  SORAVEX_REQUIRE_TESTDATA(data);
  const testsupport::json::Value golden = headCoilGoldens();
  ASSERT_EQ(golden.size(), 2u);
  ReadAverage read(data);
  CMEGDataqv* dataset = read.dataset;
  ASSERT_NE(dataset, nullptr);
  {
    SCOPED_TRACE("dewar");
    expectCoils(*dataset->getFidDewarMsr(), golden["dewar"]);
  }
  {
    SCOPED_TRACE("head");
    expectCoils(*dataset->getFidHeadMsr(), golden["head"]);
    expectCoils(*dataset->getFidWorkMeg(), golden["head"]);
  }
  // The sets were found by their headers: no coil blocks.
  EXPECT_EQ(dataset->getHeadLocationDataset()->fidPAList.GetSize(), 0);
  EXPECT_EQ(read.boxes.count(), 0u);
}

TEST(CtfRealRecording, HeadCoilsWithoutTheirFramesAreReadAsCoilBlocks) {
  SORAVEX_REQUIRE_TESTDATA(data);
  const testsupport::json::Value golden = headCoilGoldens();
  ASSERT_EQ(golden.size(), 2u);
  // The recording copied, its head-coil file with the frames left out of every header, as
  // files that do not say where their sets belong have it.
  testsupport::TempDir dir;
  const std::filesystem::path source = data + "/ctf/somMDYO-18av.ds";
  const std::filesystem::path copy = dir.path() + "/somMDYO-18av.ds";
  std::filesystem::create_directory(copy);
  for (const auto& entry : std::filesystem::directory_iterator(source))
    if (entry.path().extension() != ".hc") std::filesystem::copy_file(entry.path(), copy / entry.path().filename());
  std::vector<unsigned char> hc = testsupport::readFileBytes((source / "somMDYO-18av.hc").string());
  std::string text(hc.begin(), hc.end());
  for (const char* frame : {" relative to dewar", " relative to head"}) {
    for (size_t at = text.find(frame); at != std::string::npos; at = text.find(frame)) text.erase(at, std::strlen(frame));
  }
  ASSERT_EQ(text.find("dewar"), std::string::npos);
  ASSERT_EQ(text.find("head"), std::string::npos);
  testsupport::writeFileBytes((copy / "somMDYO-18av.hc").string(), std::vector<unsigned char>(text.begin(), text.end()));

  testsupport::MessageBoxRecorder boxes;
  CDocument doc;
  doc.SetPathName(dir.file("Session.meg"), false);
  CPtrArray array;
  CMEGReaderFaceqv face;
  ASSERT_EQ(face.readCTFMEGData2HdPa(CString((copy / "somMDYO-18av.meg4").string()), &array, &doc, nullptr), 1);
  auto* dataset = static_cast<CMEGDataqv*>(array[0]);
  EXPECT_EQ(boxes.count(), 0u);
  EXPECT_EQ(dataset->getFidDewarStd()->totalFidPts, 0);
  EXPECT_EQ(dataset->getFidDewarMsr()->totalFidPts, 0);
  EXPECT_EQ(dataset->getFidHeadMsr()->totalFidPts, 0);
  // Three blocks of three coils in file order: the standard set, then the two measured ones.
  const CPtrArray& blocks = dataset->getHeadLocationDataset()->fidPAList;
  ASSERT_EQ(blocks.GetSize(), 3);
  const CFiducialqv& standard = static_cast<const FIDRECORD*>(blocks[0])->fiducial;
  const CFiducialqv& dewar = static_cast<const FIDRECORD*>(blocks[1])->fiducial;
  const CFiducialqv& head = static_cast<const FIDRECORD*>(blocks[2])->fiducial;
  EXPECT_EQ(standard.spareInt, 0);
  EXPECT_EQ(dewar.spareInt, 1);
  EXPECT_EQ(head.spareInt, 1);
  EXPECT_EQ(standard.totalFidPts, 3);
  EXPECT_NEAR(standard.fidPt[CFiducial::kNasion].posXYZ[0], 28.2843, 1e-3);
  EXPECT_NEAR(standard.fidPt[CFiducial::kNasion].posXYZ[1], -270.0, 1e-3);
  EXPECT_NEAR(standard.fidPt[CFiducial::kLeft].posXYZ[2], 28.2843, 1e-3);
  {
    SCOPED_TRACE("dewar");
    expectCoils(dewar, golden["dewar"]);
  }
  {
    SCOPED_TRACE("head");
    expectCoils(head, golden["head"]);
  }
  // A block chosen as the head localisation's current set.
  CHeadLocalizationqv* localisation = dataset->getHeadLocationDataset();
  ASSERT_EQ(localisation->setHeadLocalizeTime(2), 1);
  expectCoils(*localisation->getCurntFiducailPts(), golden["head"]);
  for (INT_PTR i = 0; i < array.GetSize(); ++i) delete static_cast<CMEGDataqv*>(array[i]);
}

// File (x, y, z) in the system's axes: (y, z, -x).
std::array<double, 3> systemAxes(const testsupport::json::Value& v) {
  return {v[1].number, v[2].number, -v[0].number};
}

// The first coil of every MEG and reference channel. The independent reader keeps the coils in the dewar frame and gives the transform to the head
// frame; ours hold both frames as the resource file writes them, in millimetres, and work in the
// head frame.
TEST(CtfRealRecording, FirstCoilsLieWhereTheIndependentReaderPutsThemInBothFrames) {
  SORAVEX_REQUIRE_TESTDATA(data);
  testsupport::json::Value golden;
  {
    std::string path = SORAVEX_CTF_REFERENCE_DIR;
    path += "/somMDYO-18av.coils.json";
    const std::vector<unsigned char> bytes = testsupport::readFileBytes(path);
    ASSERT_TRUE(testsupport::json::parse(std::string(bytes.begin(), bytes.end()), golden)) << "goldens unreadable";
  }
  const testsupport::json::Value& expected = golden["channels"];
  ASSERT_GT(expected.size(), 0u);
  ReadAverage read(data);
  ASSERT_NE(read.dataset, nullptr);
  CMDTrialqv* trial = read.dataset->getTrialqv(0);
  ASSERT_NE(trial, nullptr);
  // Channels by name, with and without the resource file's "-606" suffix.
  std::map<std::string, CMDChannelqv*> byName;
  for (int k = 0; k < trial->getTotalChannel(); ++k) {
    const std::string name = u8(trial->getChannel(k)->getSensorTypeName());
    byName[name] = trial->getChannel(k);
    byName[name.substr(0, name.find('-'))] = trial->getChannel(k);
  }
  for (size_t i = 0; i < expected.size(); ++i) {
    const testsupport::json::Value& e = expected[i];
    const std::string& name = e["name"].text;
    SCOPED_TRACE(name);
    ASSERT_EQ(byName.count(name.substr(0, name.find('-'))), 1u);
    CMDChannelqv* ch = byName[name.substr(0, name.find('-'))];
    CMEGSensorqv* sensor = ch->getMEGSensorqv();
    ASSERT_NE(sensor, nullptr);
    const CMegSquidqv* squid = sensor->getSquidModel();
    ASSERT_NE(squid, nullptr);
    // The independent reader places an off-diagonal reference gradiometer midway between its
    // coils, and turns a normal round where the proper gain is positive: normals are compared
    // as lines.
    const int coils = e["between_coils"].flag ? 2 : 1;
    struct Frame {
      const CMagCoilqv* bank;
      const char* pos;
      const char* normal;
    };
    for (const Frame& f : {Frame{squid->dewarCoils, "dewar_pos", "dewar_normal"},
                           Frame{squid->headCoils, "head_pos", "head_normal"},
                           Frame{squid->workCoils, "head_pos", "head_normal"}}) {
      SCOPED_TRACE(f.pos);
      const std::array<double, 3> pos = systemAxes(e[f.pos]), normal = systemAxes(e[f.normal]);
      double along = 0.0;
      for (size_t k = 0; k < 3; ++k) {
        double centre = 0.0;
        for (int c = 0; c < coils; ++c) centre += f.bank[c].posP4[k] / coils;
        // The independent reader moves the coils between frames itself: 1 um apart.
        EXPECT_NEAR(centre, pos[k], 1e-3) << "axis " << k;
        along += f.bank[0].oriP4[k] * normal[k];
      }
      EXPECT_NEAR(std::fabs(along), 1.0, 1e-9);
    }
  }
}

}  // namespace
