#include "readers/ctf/CtfDatasetReader.h"

#include "afxui/Document.h"
#include "core/markers/MarkerData.h"
#include "core/markers/MarkerManager.h"
#include "core/sensors/electric/MEGRecordInfo.h"
#include "core/sensors/magnetic/MEGSensor.h"
#include "core/sensors/magnetic/MegSquid.h"
#include "dataset/channel/MDChannelqv.h"
#include "dataset/coefficients/CoefficientData.h"
#include "dataset/coefficients/CoefficientManager.h"
#include "dataset/megdata/MEGDataqv.h"
#include "dataset/recordinfo/MEGRecordInfoqvPro.h"
#include "dataset/trial/MDTrialqv.h"
#include "readers/ctf/MEGReaderFace.h"
#include "readers/ctf/tests/CtfChannelUnitsReference.h"
#include "readers/ctf/tests/CtfFixtures.h"
#include "testsupport/TestSupport.h"

#include <gtest/gtest.h>

#include <sys/resource.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <string>
#include <vector>

namespace {

using namespace ctffixture;

std::string u8(const CString& s) { return s.toUtf8(); }

std::string shown(const testsupport::MessageBoxRecorder& boxes) {
  std::string all;
  for (const CString& t : boxes.texts()) all += u8(t) + " | ";
  return all;
}

// A dataset folder run01.ds with its resource file and sample parts.
struct Recording {
  testsupport::TempDir dir;
  std::string folder;
  std::string base;
  explicit Recording(const Resource& res) {
    folder = dir.path() + "/run01.ds";
    std::filesystem::create_directory(folder);
    base = folder + "/run01.";
    testsupport::writeFileBytes(base + "res4", res.bytes());
  }
  void part(int index, const std::vector<unsigned char>& bytes) const {
    testsupport::writeFileBytes(index == 0 ? base + "meg4" : base + std::to_string(index) + "_meg4", bytes);
  }
  void text(const std::string& name, const std::string& content) const {
    testsupport::writeFileBytes(folder + "/" + name, std::vector<unsigned char>(content.begin(), content.end()));
  }
  CString meg4() const { return CString(base + "meg4"); }
};

// A document bound to a temporary folder, where the trial files go.
struct BoundDocument {
  testsupport::TempDir dir;
  CDocument doc;
  BoundDocument() { doc.SetPathName(dir.file("Session.meg"), false); }
};

void deleteAll(CPtrArray& array) {
  for (INT_PTR i = 0; i < array.GetSize(); ++i) delete static_cast<CMEGDataqv*>(array[i]);
  array.RemoveAll();
}

// ---- resource file ----------------------------------------------------------------------

TEST(CtfResourceFile, FillsRecordNamesSensorsAndCoefficients) {
  Resource res = threeChannels();
  res.triggerMode = 1;
  const unsigned char trigger[10] = {0, 0, 1, 0, 0, 0, 0, 2, 0, 0};
  std::memcpy(res.trigger, trigger, 10);
  res.averaged = 4;
  res.runDescription = "abc";
  res.filters = {{50.0, 1, 2, 0.5, 1.5}, {0.1, 3, 4}};
  res.channels[2].name = std::string(32, 'N');
  res.channels[1].name = "-X";
  res.coefficients = {{"MLC11", {"BG1", "BG2", "BG3"}, {1, 2, 3}}, {"MRC11", {"A", "B", "C", "D", "E"}, {1, 2, 3, 4, 5}}};
  Recording rec(res);
  testsupport::MessageBoxRecorder boxes;
  CMEGDataqv dataset;
  CCtfDatasetReader reader;
  reader.setDataset(&dataset);
  ASSERT_EQ(reader.readResourceFile(CString(rec.base)), 1) << shown(boxes);
  EXPECT_EQ(boxes.count(), 0u);

  const CMEGRecordInfo& info = *dataset.getMEGRecordInfoqv();
  EXPECT_EQ(u8(info.appName), "Acq");
  EXPECT_EQ(u8(info.dataDate), "01-Jan-2020");
  EXPECT_EQ(info.trials4Avrg, 4);
  EXPECT_EQ(info.samplesPerTrial, 3);
  EXPECT_EQ(info.orgSamplesPerTrial, 3);
  EXPECT_EQ(info.channels, 3);
  EXPECT_EQ(info.sampleRate, 600.0);
  EXPECT_EQ(info.trials, 2);
  EXPECT_EQ(info.preTrigPts, 1);
  EXPECT_EQ(info.primaryTrigger, 256);
  EXPECT_EQ(info.triggerMask, 2);
  EXPECT_EQ(u8(info.runDescription), "abc");
  EXPECT_EQ(u8(info.sensorFileName), "sensors");
  ASSERT_EQ(info.filterInfos.GetSize(), 2);
  const auto* f0 = static_cast<const ONLINE_FILTER_INFO*>(info.filterInfos[0]);
  EXPECT_EQ(f0->frequency, 50.0);
  EXPECT_EQ(f0->filterClass, 1);
  EXPECT_EQ(f0->filterType, 2);
  ASSERT_EQ(f0->paramCount, 2);
  EXPECT_EQ(f0->params[1], 1.5);
  EXPECT_EQ(static_cast<const ONLINE_FILTER_INFO*>(info.filterInfos[1])->paramCount, 0);

  ASSERT_EQ(reader.channelNames().GetSize(), 3);
  EXPECT_EQ(u8(reader.channelNames()[0]), "MLC11-1609");
  EXPECT_EQ(u8(reader.shortChannelNames()[0]), "MLC11");
  EXPECT_EQ(u8(reader.shortChannelNames()[1]), "-X");
  EXPECT_EQ(u8(reader.channelNames()[2]), std::string(32, 'N'));

  ASSERT_EQ(reader.sensors().GetSize(), 3);
  const auto* sensor = static_cast<const CMEGSensorqv*>(reader.sensors()[0]);
  EXPECT_EQ(sensor->hardwareType, CMEGSensor::hwSquid);
  EXPECT_EQ(sensor->channelType, 101);
  EXPECT_EQ(static_cast<const CMEGSensorqv*>(reader.sensors()[2])->channelType, 600);
  const CMegSquidqv* squid = sensor->getSquidModel();
  ASSERT_NE(squid, nullptr);
  EXPECT_EQ(squid->runNumber, 7);
  EXPECT_EQ(squid->properGain, -2.0);
  EXPECT_EQ(squid->totalGain, -6.0);
  EXPECT_EQ(squid->gainOffset, 0.5);
  EXPECT_EQ(squid->coilCount, 2);
  // All eight slots are filled whatever the number of coils; CTF metres in (x, y, z) become
  // centimetres in (y, z, -x); the head slot takes the dewar slot's turns and area.
  for (int k = 0; k < 8; ++k) {
    SCOPED_TRACE(k);
    const CMagCoilqv& dewar = squid->dewarCoils[k];
    const CMagCoilqv& head = squid->headCoils[k];
    EXPECT_NEAR(dewar.posP4[0], 0.2, 1e-12);
    EXPECT_NEAR(dewar.posP4[1], 0.3, 1e-12);
    EXPECT_NEAR(dewar.posP4[2], -0.1 * (k + 1), 1e-12);
    EXPECT_NEAR(head.posP4[1], 0.6, 1e-12);
    EXPECT_EQ(dewar.oriP4[2], -1.0);
    EXPECT_EQ(dewar.coilTurns, k + 1);
    EXPECT_EQ(head.coilTurns, k + 1);
    EXPECT_NEAR(dewar.coilArea, 0.001 * (k + 1), 1e-15);
    EXPECT_NEAR(head.coilArea, 0.001 * (k + 1), 1e-15);
    EXPECT_EQ(dewar.coilShape, 3);
    EXPECT_EQ(dewar.unitScale, 10.0);
  }

  CPtrArray* sets = dataset.getMEGRecordInfoqv()->getSensorCoefficientqv()->getCoefficientsData();
  ASSERT_EQ(sets->GetSize(), 2);
  const auto* first = static_cast<const CCoefficientDataqv*>(sets->GetAt(0));
  const auto* second = static_cast<const CCoefficientDataqv*>(sets->GetAt(1));
  EXPECT_EQ(u8(first->m_sensorName), "MLC11");
  EXPECT_EQ(first->m_nCoef, 3);
  EXPECT_EQ(u8(first->m_refName[2]), "BG3");
  EXPECT_EQ(first->m_coef[2], 3.0);
  EXPECT_EQ(second->m_nCoef, 5);
  EXPECT_EQ(second->m_coef[4], 5.0);
}

// A resource file of another kind is refused with its message, one cut short or without channels
// is refused without one; one cut short in its noise-cancellation coefficients (the last records)
// is read without them, and the message says so.
TEST(CtfResourceFile, RefusesDamagedFiles) {
  const std::vector<unsigned char> good = threeChannels().bytes();
  const size_t names = 1844 + 2;  // no description, no filters
  const size_t sensors = names + 3 * 32;
  const size_t coefficients = sensors + 3 * 1328;
  struct Case {
    const char* name;
    std::vector<unsigned char> bytes;
    const char* message;  // null: no message, the read only fails
    int result = 0;
  };
  std::vector<Case> cases;
  {
    Resource r = threeChannels();
    r.magic = std::string("MEG41CP\0", 8);
    cases.push_back({"sample-file signature", r.bytes(), "Invalid (MEG42RS) CTF resource file"});
  }
  cases.push_back({"shorter than its signature", std::vector<unsigned char>(good.begin(), good.begin() + 5),
                   "Invalid (MEG42RS) CTF resource file"});
  for (size_t cut : {size_t(100), size_t(1843), names - 1, sensors - 5, coefficients - 1})
    cases.push_back({"cut short", std::vector<unsigned char>(good.begin(), good.begin() + static_cast<long>(cut)), nullptr});
  for (size_t cut : {coefficients + 1})
    cases.push_back({"cut in its coefficients", std::vector<unsigned char>(good.begin(), good.begin() + static_cast<long>(cut)),
                     "cut short in its noise-cancellation coefficients", 1});
  {
    std::vector<unsigned char> b = good;
    b[1292] = 0;  // no channels
    b[1293] = 0;
    cases.push_back({"no channels", b, nullptr});
  }
  {
    std::vector<unsigned char> b = good;
    b[1836] = 0xFF;  // negative run-description length
    cases.push_back({"negative description length", b, nullptr});
  }
  {
    std::vector<unsigned char> b = good;
    b[1836] = 0x7F;  // a description longer than the file
    cases.push_back({"description past the end", b, nullptr});
  }
  {
    std::vector<unsigned char> b = good;
    b[names - 2] = 0x7F;  // 32000 filters announced
    cases.push_back({"filters past the end", b, nullptr});
  }
  {
    std::vector<unsigned char> b = good;
    b[coefficients] = 0x40;  // 16384 coefficient records announced
    cases.push_back({"coefficients past the end", b, "cut short in its noise-cancellation coefficients", 1});
  }
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    testsupport::TempDir dir;
    testsupport::writeFileBytes(dir.path() + "/r.res4", c.bytes);
    testsupport::MessageBoxRecorder boxes;
    CMEGDataqv dataset;
    CCtfDatasetReader reader;
    reader.setDataset(&dataset);
    EXPECT_EQ(reader.readResourceFile(CString(dir.path() + "/r.")), c.result);
    if (!c.message) {
      EXPECT_EQ(boxes.count(), 0u) << shown(boxes);
      continue;
    }
    ASSERT_EQ(boxes.count(), 1u) << shown(boxes);
    if (c.result == 0)
      EXPECT_EQ(u8(boxes.last()), c.message);
    else
      EXPECT_NE(u8(boxes.last()).find(c.message), std::string::npos) << shown(boxes);
  }
}

TEST(CtfResourceFile, MissingFileNamesTheBasePathAndCause) {
  testsupport::TempDir dir;
  testsupport::MessageBoxRecorder boxes;
  CMEGDataqv dataset;
  CCtfDatasetReader reader;
  reader.setDataset(&dataset);
  const std::string base = dir.path() + "/none.";
  EXPECT_EQ(reader.readResourceFile(CString(base)), 0);
  ASSERT_EQ(boxes.count(), 1u);
  EXPECT_EQ(u8(boxes.last()), "Can't open file " + base + ", error = 2\n");
}

TEST(CtfResourceFile, OtherTriggerModesWarnAndReadOn) {
  Resource res = threeChannels();
  res.triggerMode = 3;
  Recording rec(res);
  testsupport::MessageBoxRecorder boxes;
  CMEGDataqv dataset;
  CCtfDatasetReader reader;
  reader.setDataset(&dataset);
  EXPECT_EQ(reader.readResourceFile(CString(rec.base)), 1);
  ASSERT_EQ(boxes.count(), 1u);
  EXPECT_EQ(u8(boxes.last()), "Trigger format error!");
  EXPECT_EQ(dataset.getMEGRecordInfoqv()->primaryTrigger, 0);
}

TEST(CtfSensorType, IndexesMapToChannelTypes) {
  const int expected[][2] = {{0, 10}, {4, 100}, {5, 101}, {9, 302}, {11, 600}, {17, 701}, {24, 5001}, {29, 4000}, {30, -1}, {-1, -1}};
  for (const auto& e : expected) EXPECT_EQ(CCtfDatasetReader::ctfSensorTypeToChannelType(e[0]), e[1]) << e[0];
}

// ---- samples and the read pipeline ----------------------------------------------------------

// The samples of channel c of dataset trial t.
std::vector<double> samplesOf(CMEGDataqv& dataset, int t, int c) {
  CMDTrialqv* trial = dataset.getTrialqv(t);
  if (!trial || !trial->getChannel(c)) return {};
  CMDChannelqv* channel = trial->getChannel(c);
  const double* w = channel->getDataWave();
  if (!w) return {};
  return std::vector<double>(w, w + channel->getTotalSample());
}

TEST(CtfSamples, TrialsAreReadAcrossPartsWithGainSignAndAverageScaling) {
  struct Case {
    const char* name;
    int averaged;
    bool twoParts;
    double scale;
  };
  const Case cases[] = {{"one part", 0, false, 1.0}, {"averaged 1", 1, false, 1.0}, {"two parts, averaged 4", 4, true, 0.5}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Resource res = threeChannels();
    res.averaged = c.averaged;
    Recording rec(res);
    const auto t0 = trialValues(0, 3, 3), t1 = trialValues(1, 3, 3);
    if (c.twoParts) {
      rec.part(0, samplePart({t0}));
      rec.part(1, samplePart({t1}));
    } else {
      rec.part(0, samplePart({t0, t1}));
    }
    BoundDocument bound;
    testsupport::MessageBoxRecorder boxes;
    CPtrArray array;
    CMEGReaderFaceqv face;
    ASSERT_EQ(face.readCTFMEGData2HdPa(rec.meg4(), &array, &bound.doc, nullptr), 1) << shown(boxes);
    EXPECT_EQ(boxes.count(), 0u) << shown(boxes);
    ASSERT_EQ(array.GetSize(), 1);
    auto& dataset = *static_cast<CMEGDataqv*>(array[0]);
    ASSERT_EQ(dataset.getTotalTrial(), 2);
    EXPECT_EQ(dataset.getCurrentTrialIndx(), 0);
    // Channel 0's proper gain is negative, so its samples change sign; the trigger channel
    // keeps its values.
    const double s = c.scale;
    EXPECT_EQ(samplesOf(dataset, 0, 0), (std::vector<double>{-0.0 * s, -1 * s, -2 * s}));
    EXPECT_EQ(samplesOf(dataset, 0, 1), (std::vector<double>{10 * s, 11 * s, 12 * s}));
    EXPECT_EQ(samplesOf(dataset, 1, 0), (std::vector<double>{-100 * s, -101 * s, -102 * s}));
    EXPECT_EQ(samplesOf(dataset, 1, 2), (std::vector<double>{120 * s, 121 * s, 122 * s}));
    deleteAll(array);
  }
}

TEST(CtfSamples, EveryChannelKeepsItsGainsToShowItInItsUnit) {
  // One channel of each kind, and one of every other sensor type index, with gains of its own;
  // the values the independent reader found in the same dataset are in the table (samples times
  // the channel's resolution must give them).
  Resource res;
  res.samples = ctfunits::kSamples;
  res.trials = ctfunits::kTrials;
  res.rate = ctfunits::kRate;
  for (const ctfunits::Channel& c : ctfunits::kChannels)
    res.channels.push_back({c.name, c.typeIndex, c.properGain, c.qGain, 1.0, c.typeIndex <= 7 ? 2 : 1});
  const int count = static_cast<int>(res.channels.size());
  Recording rec(res);
  std::vector<std::vector<int>> blocks(ctfunits::kTrials);
  for (int t = 0; t < ctfunits::kTrials; ++t)
    for (const ctfunits::Channel& c : ctfunits::kChannels)
      for (int s = 0; s < ctfunits::kSamples; ++s) blocks[t].push_back(c.firstCount + c.step * (t * ctfunits::kSamples + s));
  rec.part(0, samplePart(blocks));
  BoundDocument bound;
  testsupport::MessageBoxRecorder boxes;
  CPtrArray array;
  CMEGReaderFaceqv face;
  ASSERT_EQ(face.readCTFMEGData2HdPa(rec.meg4(), &array, &bound.doc, nullptr), 1) << shown(boxes);
  auto& dataset = *static_cast<CMEGDataqv*>(array[0]);
  // Trial 1 comes back from its trial file, trial 0 is the one in memory.
  for (int t = ctfunits::kTrials - 1; t >= 0; --t) {
    CMDTrialqv* trial = dataset.getTrialqv(t);
    ASSERT_NE(trial, nullptr);
    ASSERT_EQ(trial->getTotalChannel(), count);
    for (int c = 0; c < count; ++c) {
      const ctfunits::Channel& expected = ctfunits::kChannels[c];
      SCOPED_TRACE(std::string(expected.name) + " " + expected.mneType);
      const CMDChannelqv* channel = trial->getChannel(c);
      const std::string unit = expected.unitScale == 1e15 ? "femtotesla" : expected.unitScale == 1e6 ? "microvolt" : "";
      EXPECT_EQ(u8(channel->infoText1), unit);
      const std::vector<double> stored = samplesOf(dataset, t, c);
      ASSERT_EQ(stored.size(), static_cast<size_t>(ctfunits::kSamples));
      for (int s = 0; s < ctfunits::kSamples; ++s) {
        const double want = expected.values[t * ctfunits::kSamples + s];
        EXPECT_NEAR(stored[s] * channel->getUnitFactor(), want, 1e-9 * std::fabs(want)) << "trial " << t << " sample " << s;
      }
    }
  }
  deleteAll(array);
}

TEST(CtfSamples, NegativeValuesAreReadAsSigned) {
  Resource res = threeChannels();
  res.trials = 1;
  Recording rec(res);
  rec.part(0, samplePart({{-1, -70000, 2147483647, 0, 0, 0, -2147483647 - 1, 5, 6}}));
  BoundDocument bound;
  testsupport::MessageBoxRecorder boxes;
  CPtrArray array;
  CMEGReaderFaceqv face;
  ASSERT_EQ(face.readCTFMEGData2HdPa(rec.meg4(), &array, &bound.doc, nullptr), 1) << shown(boxes);
  auto& dataset = *static_cast<CMEGDataqv*>(array[0]);
  EXPECT_EQ(samplesOf(dataset, 0, 0), (std::vector<double>{1, 70000, -2147483647.0}));
  EXPECT_EQ(samplesOf(dataset, 0, 2), (std::vector<double>{-2147483648.0, 5, 6}));
  deleteAll(array);
}

TEST(CtfSamples, SampleFilesShortOfTrialsKeepTheirWholeTrials) {
  // Eight parts are the most a recording can have. With all eight open and a trial still
  // missing, or with the sizes adding up but the last trial not fitting its part, the dataset
  // holds the whole trials there are, and the message says how many were dropped.
  struct Case {
    const char* name;
    std::vector<std::vector<int>> lastPart;
  };
  const Case cases[] = {
      {"nine trials in eight parts", {trialValues(7, 3, 3)}},
      {"the last trial cut short", {trialValues(7, 3, 3), std::vector<int>(8, 1)}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Resource res = threeChannels();
    res.trials = 9;
    Recording rec(res);
    for (int p = 0; p < 7; ++p) rec.part(p, samplePart({trialValues(p, 3, 3)}));
    rec.part(7, samplePart(c.lastPart));
    BoundDocument bound;
    testsupport::MessageBoxRecorder boxes;
    CPtrArray array;
    CMEGReaderFaceqv face;
    ASSERT_EQ(face.readCTFMEGData2HdPa(rec.meg4(), &array, &bound.doc, nullptr), 1);
    ASSERT_EQ(array.GetSize(), 1);
    auto* dataset = static_cast<CMEGDataqv*>(array[0]);
    EXPECT_EQ(dataset->getTotalTrial(), 8);
    EXPECT_EQ(dataset->getMEGRecordInfoqv()->trials, 8);
    EXPECT_EQ(samplesOf(*dataset, 7, 1), (std::vector<double>{710, 711, 712}));
    ASSERT_EQ(boxes.count(), 1u);
    EXPECT_EQ(u8(boxes.last()),
              "The CTF sample files hold 8 of the 9 trials of the dataset (they are cut short): the last 1 trials were "
              "dropped.");
    deleteAll(array);
  }
}

TEST(CtfSamples, MarkedTrialsGoToTheDatasetInFileOrder) {
  Resource res = threeChannels();
  res.trials = 4;
  Recording rec(res);
  rec.part(0, samplePart({trialValues(0, 3, 3), trialValues(1, 3, 3), trialValues(2, 3, 3), trialValues(3, 3, 3)}));
  CMarkerDataqv marker;
  for (int t : {3, 3, 1}) {
    auto* point = new MarkTrigClass();
    point->trial = t;
    marker.m_arrMarkPts.Add(point);
  }
  BoundDocument bound;
  testsupport::MessageBoxRecorder boxes;
  CPtrArray array;
  CMEGReaderFaceqv face;
  ASSERT_EQ(face.readCTFMEGData2HdPa(rec.meg4(), &array, &bound.doc, &marker), 1) << shown(boxes);
  auto& dataset = *static_cast<CMEGDataqv*>(array[0]);
  // One trial for each marked trial of the file (two points in trial 3 make one trial), all
  // of them with their samples.
  ASSERT_EQ(dataset.getTotalTrial(), 2);
  EXPECT_EQ(samplesOf(dataset, 0, 1), (std::vector<double>{110, 111, 112}));
  EXPECT_EQ(samplesOf(dataset, 1, 1), (std::vector<double>{310, 311, 312}));
  EXPECT_EQ(dataset.getTrigManager()->getTotalMarkqv(), 1);
  deleteAll(array);
  // A marker whose points lie in no trial of the file reads nothing: refused.
  CMarkerDataqv elsewhere;
  auto* point = new MarkTrigClass();
  point->trial = 9;
  elsewhere.m_arrMarkPts.Add(point);
  EXPECT_EQ(face.readCTFMEGData2HdPa(rec.meg4(), &array, &bound.doc, &elsewhere), 0);
  EXPECT_EQ(array.GetSize(), 0);
}

TEST(CtfReaderFace, AFailedReadLeavesTheArrayAsItWas) {
  struct Case {
    const char* name;
    bool damagedResource;
    int parts;  // sample parts written
    bool badSignature;
    const char* message;
  };
  const Case cases[] = {
      {"resource file cut short", true, 1, false, nullptr},
      {"no sample file", false, 0, false, "holds the resource file run01.res4 but not its sample file run01.meg4."},
      {"sample file with a wrong signature", false, 1, true, "Invalid CTF data file!"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Resource res = threeChannels();
    Recording rec(res);
    if (c.damagedResource) {
      std::vector<unsigned char> b = res.bytes();
      b.resize(2000);
      testsupport::writeFileBytes(rec.base + "res4", b);
    }
    if (c.parts) {
      std::vector<unsigned char> part = samplePart({trialValues(0, 3, 3), trialValues(1, 3, 3)});
      if (c.badSignature) part[5] = 'X';
      rec.part(0, part);
    }
    BoundDocument bound;
    testsupport::MessageBoxRecorder boxes;
    CPtrArray array;
    auto* earlier = new CMEGDataqv();
    array.Add(earlier);
    CMEGReaderFaceqv face;
    EXPECT_EQ(face.readCTFMEGData2HdPa(rec.meg4(), &array, &bound.doc, nullptr), 0);
    ASSERT_EQ(array.GetSize(), 1);
    EXPECT_EQ(array[0], earlier);
    EXPECT_FALSE(face.hasReader());
    for (const auto& entry : std::filesystem::directory_iterator(bound.dir.path()))
      ADD_FAILURE() << "left behind: " << entry.path();
    // One message, which says what is wrong; a short read of the resource file says nothing.
    if (c.message) {
      ASSERT_EQ(boxes.count(), 1u) << shown(boxes);
      EXPECT_NE(u8(boxes.last()).find(c.message), std::string::npos) << shown(boxes);
    } else {
      EXPECT_EQ(boxes.count(), 0u) << shown(boxes);
    }
    deleteAll(array);
  }
}

TEST(CtfReaderFace, NameCheckAsksForOtherFiles) {
  Resource res = threeChannels();
  Recording rec(res);
  rec.part(0, samplePart({trialValues(0, 3, 3), trialValues(1, 3, 3)}));
  for (const char* tail : {"res4", "meg4", "infods", "eeg"}) {
    testsupport::MessageBoxRecorder boxes;
    CMEGReaderFaceqv face;
    EXPECT_EQ(face.checkCtfFileFormat(CString(rec.base + tail)), 1) << tail;
    EXPECT_EQ(boxes.count(), 0u) << tail;
  }
  EXPECT_EQ(CMEGReaderFaceqv().checkCtfFileFormat(CString(rec.base + "1_MEG4")), 1);

  // The dataset folder itself is read through its files, without a question; a file of
  // another name is asked about: No creates nothing, Yes reads it as a resource file.
  BoundDocument bound;
  testsupport::MessageBoxRecorder boxes;
  CPtrArray array;
  CMEGReaderFaceqv face;
  EXPECT_EQ(face.readCTFMEGData2HdPa(CString(rec.folder), &array, &bound.doc, nullptr), 1) << shown(boxes);
  EXPECT_EQ(array.GetSize(), 1);
  EXPECT_EQ(boxes.count(), 0u) << shown(boxes);
  deleteAll(array);
  rec.text("notes.txt", "x");
  boxes.answer(IDNO);
  boxes.answer(IDYES);
  const CString other(rec.folder + "/notes.txt");
  CMEGReaderFaceqv fresh;
  EXPECT_EQ(fresh.readCTFMEGData2HdPa(other, &array, &bound.doc, nullptr), 0);
  EXPECT_EQ(array.GetSize(), 0);
  EXPECT_FALSE(fresh.hasReader());
  EXPECT_EQ(fresh.readCTFMEGData2HdPa(other, &array, &bound.doc, nullptr), 0);
  EXPECT_EQ(array.GetSize(), 0);
  ASSERT_EQ(boxes.count(), 3u);
  EXPECT_EQ(u8(boxes.texts()[0]), "The file does not like CTF format! Would you like to continue?");
  EXPECT_EQ(u8(boxes.texts()[2]), "Can't open file " + rec.folder + "/notes., error = 2\n");
}

TEST(CtfReaderFace, OpenDialogOffersTheCtfFilesAndCancelReadsNothing) {
  testsupport::FileDialogScript files;
  files.cancel();
  CPtrArray array;
  CMEGReaderFaceqv face;
  EXPECT_EQ(face.openReadCTFMEGData2HdPa(&array, nullptr, nullptr), 0);
  EXPECT_EQ(array.GetSize(), 0);
  ASSERT_EQ(files.requests().size(), 1u);
  EXPECT_TRUE(files.requests()[0].open);
  EXPECT_EQ(u8(files.requests()[0].filter), CMEGReaderFaceqv::kOpenFilter);
  EXPECT_EQ(files.requests()[0].filterIndex, 1);
  EXPECT_NE(files.requests()[0].flags & OFN_FILEMUSTEXIST, 0u);
}

TEST(CtfReaderFace, AHeadCoilFileThatCannotBeReadIsTriedAsCoilBlocksToo) {
  // Its fiducial sets read nothing, so the coil blocks are tried; each read says why it fails,
  // and the recording reads all the same.
  Resource res = threeChannels();
  Recording rec(res);
  rec.part(0, samplePart({trialValues(0, 3, 3), trialValues(1, 3, 3)}));
  std::filesystem::create_directory(rec.base + "hc");
  BoundDocument bound;
  testsupport::MessageBoxRecorder boxes;
  CPtrArray array;
  CMEGReaderFaceqv face;
  ASSERT_EQ(face.readCTFMEGData2HdPa(rec.meg4(), &array, &bound.doc, nullptr), 1) << shown(boxes);
  EXPECT_EQ(boxes.texts(), (std::vector<CString>{"Open file Failed", "Open file Failed"}));
  deleteAll(array);
}

TEST(CtfReaderFace, SecondReadOnTheSameFacadeStartsAfresh) {
  Resource res = threeChannels();
  Recording rec(res);
  rec.part(0, samplePart({trialValues(0, 3, 3), trialValues(1, 3, 3)}));
  BoundDocument bound;
  testsupport::MessageBoxRecorder boxes;
  CPtrArray array;
  CMEGReaderFaceqv face;
  ASSERT_EQ(face.readCTFMEGData2HdPa(rec.meg4(), &array, &bound.doc, nullptr), 1) << shown(boxes);
  ASSERT_EQ(face.readCTFMEGData2HdPa(rec.meg4(), &array, &bound.doc, nullptr), 1) << shown(boxes);
  ASSERT_EQ(array.GetSize(), 2);
  auto& second = *static_cast<CMEGDataqv*>(array[1]);
  CMDTrialqv* trial = second.getTrialqv(0);
  ASSERT_NE(trial, nullptr);
  EXPECT_EQ(trial->getTotalChannel(), 3);
  EXPECT_EQ(samplesOf(second, 1, 1), (std::vector<double>{110, 111, 112}));
  deleteAll(array);
}

}  // namespace

namespace {

using namespace ctffixture;

TEST(CtfReaderFace, CheckGivesOneTrialWithTheRecordOfAllAndTheMarkers) {
  Resource res = threeChannels();
  res.trials = 200;
  Recording rec(res);
  rec.text("MarkerFile.mrk",
           "NUMBER OF MARKERS:\n1\nCLASSGROUPID:\n+0\nNAME:\nstim\nCOMMENT:\nc\nCOLOR:\nred\nEDITABLE:\nYes\n"
           "CLASSID:\n+1\nNUMBER OF SAMPLES:\n1\nLIST OF SAMPLES:\nTRIAL NUMBER TIME FROM SYNC POINT\n+0 +0.0\n");
  BoundDocument bound;
  testsupport::MessageBoxRecorder boxes;
  CMEGDataqv dataset;
  ASSERT_EQ(dataset.setDocument(&bound.doc, true), 1);
  CMEGReaderFaceqv face;
  ASSERT_EQ(face.checkCTFMEGData(CString(rec.base + "res4"), &dataset), 1) << shown(boxes);
  EXPECT_EQ(dataset.getTotalTrial(), 1);
  EXPECT_EQ(dataset.getMEGRecordInfoqv()->trials, 200);
  EXPECT_EQ(dataset.getTrigManager()->getTotalMarkqv(), 1);
  EXPECT_TRUE(face.hasReader());
  EXPECT_EQ(face.checkCTFMEGData(CString(rec.base + "res4"), nullptr), 0);
}

// The header read needs no sample file: a dataset whose .meg4 file is missing gives its record
// and its prepared trials.
TEST(CtfReaderFace, TheHeaderReadNeedsNoSampleFile) {
  Resource res = threeChannels();
  res.trials = 4;
  Recording rec(res);
  std::filesystem::remove(rec.base + "meg4");
  BoundDocument bound;
  testsupport::MessageBoxRecorder boxes;
  CMEGDataqv dataset;
  ASSERT_EQ(dataset.setDocument(&bound.doc, true), 1);
  CMEGReaderFaceqv face;
  ASSERT_EQ(face.readCTFMEGDataInfo(CString(rec.base + "res4"), &dataset), 1) << shown(boxes);
  EXPECT_EQ(dataset.getMEGRecordInfoqv()->trials, 4);
  EXPECT_EQ(dataset.getTotalTrial(), 4);
  EXPECT_TRUE(boxes.texts().empty()) << shown(boxes);
}

}  // namespace

namespace {

using namespace ctffixture;

TEST(CtfSamples, ATrialLargerThanEveryPartIsNotAllocated) {
#if defined(__SANITIZE_ADDRESS__)
  GTEST_SKIP() << "the address-space limit this test sets cannot work beside AddressSanitizer's shadow memory";
#endif
  // The resource file announces a trial of 3 x 2^29 samples (6 GB); the eight parts hold a few
  // bytes each. Neither a buffer nor a trial is made for what no part holds: the read is refused.
  Resource res = threeChannels();
  res.trials = 1;
  res.samples = 1 << 29;
  Recording rec(res);
  for (int p = 0; p < 8; ++p) rec.part(p, samplePart({{1, 2, 3}}));
  BoundDocument bound;
  testsupport::MessageBoxRecorder boxes;
  CPtrArray array;
  CMEGReaderFaceqv face;
  // With the address space limited, a 6 GB buffer could not be made and the read would say so.
  rlimit before{};
  ASSERT_EQ(getrlimit(RLIMIT_AS, &before), 0);
  rlimit limited = before;
  limited.rlim_cur = std::min<rlim_t>(before.rlim_max, rlim_t(4) << 30);
  ASSERT_EQ(setrlimit(RLIMIT_AS, &limited), 0);
  const int read = face.readCTFMEGData2HdPa(rec.meg4(), &array, &bound.doc, nullptr);
  setrlimit(RLIMIT_AS, &before);
  EXPECT_EQ(read, 0);
  EXPECT_EQ(array.GetSize(), 0);
  EXPECT_EQ(shown(boxes), "The CTF sample file " + rec.base +
                             "meg4 is cut short: it holds no whole trial of 536870912 samples of 3 channels, so the "
                             "dataset cannot be read. | ");
}

// ---- save ----------------------------------------------------------------------------------

// A dataset of seven trials, more than the save makes ahead of the one it names.
struct SevenTrials {
  Recording rec{sevenTrialResource()};
  BoundDocument bound;
  CPtrArray array;
  CMEGDataqv* dataset = nullptr;
  std::vector<std::vector<std::vector<double>>> opened;  // trial, channel: as the dataset showed it
  static Resource sevenTrialResource() {
    Resource res = threeChannels();
    res.trials = 7;
    return res;
  }
  explicit SevenTrials(testsupport::MessageBoxRecorder& boxes) {
    std::vector<std::vector<int>> trials;
    for (int t = 0; t < 7; ++t) trials.push_back(trialValues(t, 3, 3));
    rec.part(0, samplePart(trials));
    CMEGReaderFaceqv face;
    EXPECT_EQ(face.readCTFMEGData2HdPa(rec.meg4(), &array, &bound.doc, nullptr), 1) << shown(boxes);
    if (array.GetSize() != 1) return;
    dataset = static_cast<CMEGDataqv*>(array[0]);
    for (int t = 0; t < dataset->getTotalTrial(); ++t) {
      opened.emplace_back();
      for (int c = 0; c < 3; ++c) opened.back().push_back(samplesOf(*dataset, t, c));
    }
    dataset->openTrial(0);
  }
  ~SevenTrials() { deleteAll(array); }
  // Each trial as its file gives it back equals the trial as it was opened.
  void expectFilesHoldTheOpenedTrials() {
    for (int t = 0; t < 7; ++t) {
      SCOPED_TRACE(t);
      EXPECT_TRUE(std::filesystem::is_regular_file(u8(dataset->getTrialFilePath(t))));
      CMDTrialqv back;
      CString path = dataset->getTrialFilePath(t);
      ASSERT_EQ(back.openTrialData(path, nullptr, CString()), 1);
      for (int c = 0; c < 3; ++c) {
        ASSERT_NE(back.getChannel(c), nullptr);
        const double* w = back.getChannel(c)->getDataWave();
        EXPECT_EQ(std::vector<double>(w, w + back.getChannel(c)->getTotalSample()), opened[t][c]) << c;
      }
    }
  }
};

// Files left by a save that did not finish.
size_t temporaryFilesIn(const std::string& folder) {
  size_t n = 0;
  for (const auto& e : std::filesystem::recursive_directory_iterator(folder))
    n += e.path().filename().string().find(".tmp-") != std::string::npos;
  return n;
}

TEST(CtfSave, EachTrialFileHoldsItsOwnTrialWhereverItIsSaved) {
  for (const bool intoDocument : {false, true}) {
    SCOPED_TRACE(intoDocument ? "into another document's folder" : "beside the dataset");
    testsupport::MessageBoxRecorder boxes;
    SevenTrials seven(boxes);
    ASSERT_NE(seven.dataset, nullptr);
    ASSERT_EQ(seven.opened.size(), 7u);
    BoundDocument other;
    if (intoDocument)
      ASSERT_EQ(seven.dataset->moveTrlFile2DocFold(&other.doc), 1) << shown(boxes);
    else
      ASSERT_EQ(seven.dataset->saveTrialFiles(), 1) << shown(boxes);
    EXPECT_EQ(boxes.count(), 0u) << shown(boxes);
    for (int t = 0; t < 7; ++t)
      EXPECT_EQ(u8(seven.dataset->getTrialFilePath(t)).rfind((intoDocument ? other.dir : seven.bound.dir).path(), 0), 0u) << t;
    seven.expectFilesHoldTheOpenedTrials();
    EXPECT_EQ(temporaryFilesIn(other.dir.path()) + temporaryFilesIn(seven.bound.dir.path()), 0u);
  }
}

TEST(CtfSave, AFileThatCannotBePutInPlaceFailsTheSaveAndTheNextSaveWritesThemAll) {
  testsupport::MessageBoxRecorder boxes;
  SevenTrials seven(boxes);
  ASSERT_NE(seven.dataset, nullptr);
  std::vector<CString> paths;
  for (int t = 0; t < 7; ++t) paths.push_back(seven.dataset->getTrialFilePath(t));
  // A folder with a file in it stands where trial 4's file goes: no file can replace it.
  const std::string blocked = u8(paths[4]);
  std::filesystem::create_directories(blocked);
  testsupport::writeFileBytes(blocked + "/inside", {1});
  boxes.clear();
  EXPECT_EQ(seven.dataset->saveTrialFiles(), 0);
  EXPECT_EQ(shown(boxes), "Save trial data error! | ");
  EXPECT_TRUE(std::filesystem::is_directory(blocked));
  EXPECT_EQ(temporaryFilesIn(seven.bound.dir.path()), 0u);
  // The dataset still takes its trials from the recording, under the paths it had.
  for (int t = 0; t < 7; ++t) {
    EXPECT_EQ(seven.dataset->getTrialFilePath(t), paths[static_cast<size_t>(t)]) << t;
    EXPECT_EQ(samplesOf(*seven.dataset, t, 1), seven.opened[static_cast<size_t>(t)][1]) << t;
  }
  std::filesystem::remove_all(blocked);
  boxes.clear();
  ASSERT_EQ(seven.dataset->saveTrialFiles(), 1) << shown(boxes);
  EXPECT_EQ(boxes.count(), 0u) << shown(boxes);
  seven.expectFilesHoldTheOpenedTrials();
  EXPECT_EQ(temporaryFilesIn(seven.bound.dir.path()), 0u);
}

}  // namespace
