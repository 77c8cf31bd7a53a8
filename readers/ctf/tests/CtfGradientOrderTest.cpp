// The gradient-order change on CTF data as the reader leaves it: the sensors named after their
// channels and set to the real coefficients, reference names cut at their zero byte, the
// weights on the signed and averaged counts, references with records of their own changed as
// well, and every trial changed. Checked on a hand-built
// recording and on the real test recording against the independent reader's compensated data.
#include "readers/ctf/CtfDatasetReader.h"

#include "afx/ByteOrder.h"
#include "afxui/Document.h"
#include "core/sensors/magnetic/MEGSensor.h"
#include "core/sensors/magnetic/MegSquid.h"
#include "dataset/channel/MDChannelqv.h"
#include "dataset/coefficients/CoefficientData.h"
#include "dataset/coefficients/CoefficientManager.h"
#include "dataset/megdata/MEGDataqv.h"
#include "dataset/recordinfo/MEGRecordInfoqvPro.h"
#include "dataset/trial/MDTrialqv.h"
#include "readers/ctf/tests/CtfFixtures.h"
#include "testsupport/Json.h"
#include "testsupport/TestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

namespace {

using namespace ctffixture;
using Samples = std::vector<double>;

std::string u8(const CString& s) { return s.toUtf8(); }

std::string shown(const testsupport::MessageBoxRecorder& boxes) {
  std::string all;
  for (const CString& t : boxes.texts()) all += u8(t) + " | ";
  return all;
}

// The dataset with the gradient change reachable.
class GradientDataset : public CMEGDataqv {
 public:
  using CMEGData0SensorInfo::setGradientNoiseReduction;
};

// Reads the recording whose sample part is `meg4` into the dataset, its trial files going to
// the document's folder.
int readRecording(const std::string& meg4, GradientDataset& dataset, CDocument& doc) {
  CCtfDatasetReader reader;
  reader.setDocument(&doc);
  const CString path(meg4);
  return reader.readCtfDataset(path, &dataset, nullptr) && reader.readAllTrials(path) ? 1 : 0;
}

int loadedTrials(const CMEGData& dataset) {
  int loaded = 0;
  for (int t = 0; t < dataset.getTotalTrial(); ++t)
    if (dataset.getMDTrial(t)) ++loaded;
  return loaded;
}

// Every channel's samples of every trial, end to end; each trial is opened once, in turn.
std::vector<Samples> allChannels(GradientDataset& dataset) {
  std::vector<Samples> all;
  for (int t = 0; t < dataset.getTotalTrial(); ++t) {
    CMDTrialqv* trial = dataset.getTrialqv(t);
    if (!trial) return {};
    all.resize(static_cast<size_t>(trial->getTotalChannel()));
    for (int c = 0; c < trial->getTotalChannel(); ++c) {
      const CMDChannelqv* ch = trial->getChannel(c);
      if (!ch || !ch->getDataWave()) return {};
      all[static_cast<size_t>(c)].insert(all[static_cast<size_t>(c)].end(), ch->getDataWave(),
                                         ch->getDataWave() + ch->getTotalSample());
    }
  }
  return all;
}

unsigned typeCode(const char* code) {
  return afx::fromBigEndian<uint32_t>(code);
}

// ---- A hand-built recording ---------------------------------------------------------------

// Two references (a magnetometer and a gradiometer), two MEG gradiometers and a trigger
// channel; both gradiometers stored at first order, the references at order 0 and the trigger
// channel with a number in its order field, as real recordings have them. Gains differ in size
// and sign, so a weight made from them would not be the one from the signs alone.
struct Record {
  const char* sensor;
  const char* type;
  std::vector<std::string> refs;
  std::vector<double> values;
};

const std::vector<Record> kRecords = {
    // Ideal coefficients that must not be taken for the recorded order.
    {"MLC11-1609", "G1OI", {"BG1-1609"}, {8.0}},
    {"MRC11-1609", "G1OI", {"BG1-1609"}, {8.0}},
    {"MLC11-1609", "G1BR", {"BG1-1609", "G11-1609"}, {0.25, -0.5}},
    {"MRC11-1609", "G1BR", {"BG1-1609"}, {0.125}},
    {"MLC11-1609", "G2BR", {"G11-1609"}, {1.0}},
    {"MRC11-1609", "G2BR", {"BG1-1609", "G11-1609"}, {0.5, 0.25}},
    // A reference's own record, as real recordings have: it applies to the reference too.
    {"G11-1609", "G1BR", {"BG1-1609"}, {0.75}},
};

constexpr int kChannels = 5, kSamples = 3, kTrials = 2, kAveraged = 4;
const double kProperGain[kChannels] = {-2.0, 3.0, -2.0, 2.0, 1.0};
const int kStoredOrder[kChannels] = {0, 0, 1, 1, 12851};

// Recorded count of trial t, channel c, sample s.
int countAt(int t, int c, int s) { return 100 * t + 10 * c + s + (c == 1 ? 7 * s : 0); }

std::vector<unsigned char> handBuiltResource() {
  Resource res;
  res.samples = kSamples;
  res.trials = kTrials;
  res.averaged = kAveraged;
  res.channels = {{"BG1-1609", 0, kProperGain[0], 5.0, 1.0, 1, kStoredOrder[0]},
                  {"G11-1609", 1, kProperGain[1], 1.0, 1.0, 2, kStoredOrder[1]},
                  {"MLC11-1609", 5, kProperGain[2], 3.0, 1.0, 2, kStoredOrder[2]},
                  {"MRC11-1609", 5, kProperGain[3], 7.0, 1.0, 2, kStoredOrder[3]},
                  {"STIM", 11, kProperGain[4], 1.0, 1.0, 0, kStoredOrder[4]}};
  for (const Record& r : kRecords) res.coefficients.push_back({r.sensor, r.refs, r.values});
  std::vector<unsigned char> b = res.bytes();
  // Each record's own type, and bytes left behind the zero that ends each reference name, as
  // acquisition software leaves them.
  const size_t first = b.size() - kRecords.size() * 1992;
  const char junk[] = "\xa4\x13@H-Yellow1";
  for (size_t k = 0; k < kRecords.size(); ++k) {
    unsigned char* r = b.data() + first + 1992 * k;
    const unsigned code = typeCode(kRecords[k].type);
    for (int i = 0; i < 4; ++i) r[32 + i] = static_cast<unsigned char>(code >> (24 - 8 * i));
    for (size_t i = 0; i < kRecords[k].refs.size(); ++i) {
      unsigned char* field = r + 42 + 31 * i;
      const size_t end = kRecords[k].refs[i].size() + 1;
      std::memcpy(field + end, junk, std::min(sizeof(junk) - 1, 31 - end));
    }
  }
  return b;
}

// The samples of the reference gradiometer (channel 1) or a MEG gradiometer (channel 2 or 3)
// at an order, worked out from the counts with the records above: the references weigh in with
// their coefficients on the recorded counts; the dataset keeps counts times the sign of the
// proper gain times 2 / trials averaged.
Samples expectedAt(int order, int c) {
  Samples out;
  for (int t = 0; t < kTrials; ++t) {
    for (int s = 0; s < kSamples; ++s) {
      const double bg1 = countAt(t, 0, s), g11 = countAt(t, 1, s);
      double x = countAt(t, c, s);
      if (c == 1) {
        // Stored at order 0; only its own first-order record applies.
        if (order == 1) x -= 0.75 * bg1;
        out.push_back((kProperGain[c] < 0 ? -1.0 : 1.0) * 2.0 / kAveraged * x);
        continue;
      }
      // Back to order 0 from the recorded order 1, then to the order asked for.
      x += c == 2 ? 0.25 * bg1 - 0.5 * g11 : 0.125 * bg1;
      if (order == 1) x -= c == 2 ? 0.25 * bg1 - 0.5 * g11 : 0.125 * bg1;
      if (order == 2) x -= c == 2 ? 1.0 * g11 : 0.5 * bg1 + 0.25 * g11;
      out.push_back((kProperGain[c] < 0 ? -1.0 : 1.0) * 2.0 / kAveraged * x);
    }
  }
  return out;
}

struct HandBuilt {
  testsupport::TempDir dir;
  std::string meg4;
  HandBuilt() {
    const std::string folder = dir.path() + "/run01.ds";
    std::filesystem::create_directory(folder);
    testsupport::writeFileBytes(folder + "/run01.res4", handBuiltResource());
    std::vector<std::vector<int>> trials;
    for (int t = 0; t < kTrials; ++t) {
      trials.emplace_back();
      for (int c = 0; c < kChannels; ++c)
        for (int s = 0; s < kSamples; ++s) trials.back().push_back(countAt(t, c, s));
    }
    meg4 = folder + "/run01.meg4";
    testsupport::writeFileBytes(meg4, samplePart(trials));
  }
};

TEST(CtfGradientOrder, SensorsAreNamedAndReferenceNamesEndAtTheirZeroByte) {
  HandBuilt rec;
  testsupport::MessageBoxRecorder boxes;
  CMEGDataqv dataset;
  CCtfDatasetReader reader;
  reader.setDataset(&dataset);
  const std::string base = rec.meg4.substr(0, rec.meg4.size() - 4);
  ASSERT_EQ(reader.readResourceFile(CString(base)), 1) << shown(boxes);
  ASSERT_EQ(reader.sensors().GetSize(), kChannels);
  for (int c = 0; c < kChannels; ++c) {
    const auto* sensor = static_cast<const CMEGSensorqv*>(reader.sensors()[c]);
    SCOPED_TRACE(u8(reader.channelNames()[c]));
    EXPECT_EQ(sensor->getSensorName(), reader.channelNames()[c]);
    EXPECT_EQ(sensor->rawName, reader.channelNames()[c]);
    // The recorded order was formed with the real coefficients, without adaptive balancing.
    EXPECT_EQ(sensor->getGradOrderNo(), kStoredOrder[c]);
    EXPECT_TRUE(sensor->getRealIdealCoefMode());
    EXPECT_FALSE(sensor->getAdaptiveBalance());
  }
  CPtrArray* sets = dataset.getMEGRecordInfoqv()->getSensorCoefficientqv()->getCoefficientsData();
  ASSERT_EQ(sets->GetSize(), static_cast<INT_PTR>(kRecords.size()));
  for (size_t k = 0; k < kRecords.size(); ++k) {
    const auto* set = static_cast<const CCoefficientDataqv*>(sets->GetAt(static_cast<INT_PTR>(k)));
    EXPECT_EQ(u8(set->m_sensorName), kRecords[k].sensor);
    EXPECT_EQ(set->m_coefType, typeCode(kRecords[k].type));
    ASSERT_EQ(set->m_nCoef, static_cast<int>(kRecords[k].refs.size()));
    for (size_t i = 0; i < kRecords[k].refs.size(); ++i) EXPECT_EQ(u8(set->m_refName[i]), kRecords[k].refs[i]) << k;
  }
}

TEST(CtfGradientOrder, OrderChangesOfAHandBuiltRecordingReachEveryTrial) {
  HandBuilt rec;
  testsupport::TempDir session;
  CDocument doc;
  doc.SetPathName(session.file("Session.meg"), false);
  testsupport::MessageBoxRecorder boxes;
  GradientDataset dataset;
  ASSERT_EQ(readRecording(rec.meg4, dataset, doc), 1) << shown(boxes);
  ASSERT_EQ(dataset.getTotalTrial(), kTrials);
  const std::vector<Samples> recorded = allChannels(dataset);
  ASSERT_EQ(recorded.size(), static_cast<size_t>(kChannels));
  EXPECT_EQ(recorded[1], expectedAt(0, 1));
  EXPECT_EQ(recorded[2], expectedAt(1, 2));
  EXPECT_EQ(recorded[3], expectedAt(1, 3));

  // From the recorded order to each other one and back. A changed trial stays in memory when
  // another is opened, and nothing is written before a save.
  for (int order : {0, 2, 1, 2, 0, 1}) {
    SCOPED_TRACE(order);
    ASSERT_GE(loadedTrials(dataset), 1);
    EXPECT_TRUE(std::filesystem::is_empty(session.path()));
    const int current = dataset.getCurrentTrialIndx();
    ASSERT_EQ(dataset.setGradientNoiseReduction(order, true, false), 1) << shown(boxes);
    EXPECT_EQ(dataset.getCurrentTrialIndx(), current);
    const std::vector<Samples> now = allChannels(dataset);
    ASSERT_EQ(now.size(), static_cast<size_t>(kChannels));
    // The MEG gradiometers read the reference gradiometer as recorded, whatever its own order.
    EXPECT_EQ(now[1], expectedAt(order, 1));
    EXPECT_EQ(now[2], expectedAt(order, 2));
    EXPECT_EQ(now[3], expectedAt(order, 3));
    // The magnetometer and the trigger channel have no records and stay as recorded.
    for (int c : {0, 4}) EXPECT_EQ(now[static_cast<size_t>(c)], recorded[static_cast<size_t>(c)]) << c;
    for (int t = 0; t < kTrials; ++t) {
      CMDTrialqv* trial = dataset.getTrialqv(t);
      ASSERT_NE(trial, nullptr);
      EXPECT_EQ(trial->getChannel(2)->getMEGSensorqv()->getGradOrderNo(), order);
      EXPECT_EQ(trial->getChannel(3)->getMEGSensorqv()->getGradOrderNo(), order);
      EXPECT_EQ(trial->getChannel(1)->getMEGSensorqv()->getGradOrderNo(), order == 1 ? 1 : 0);
      EXPECT_EQ(trial->getChannel(0)->getMEGSensorqv()->getGradOrderNo(), 0);
    }
  }
  EXPECT_EQ(boxes.count(), 0u) << shown(boxes);
  EXPECT_TRUE(std::filesystem::is_empty(session.path()));

  // The save writes the changed trials; read back from their files they hold the last order.
  ASSERT_EQ(dataset.saveTrialFiles(), 1) << shown(boxes);
  EXPECT_EQ(loadedTrials(dataset), 1);
  for (int t = 0; t < kTrials; ++t) EXPECT_TRUE(std::filesystem::exists(dataset.getTrialFilePath(t).toUtf8())) << t;
  {
    const std::vector<Samples> saved = allChannels(dataset);
    ASSERT_EQ(saved.size(), static_cast<size_t>(kChannels));
    for (int c = 1; c <= 3; ++c) EXPECT_EQ(saved[static_cast<size_t>(c)], expectedAt(1, c)) << c;
  }

  // Without the coefficients nothing can be changed, and that is no success.
  dataset.getMEGRecordInfoqv()->getSensorCoefficientqv()->cleanData();
  for (int order : {0, 2}) {
    EXPECT_EQ(dataset.setGradientNoiseReduction(order, true, false), 0) << order;
    const std::vector<Samples> now = allChannels(dataset);
    ASSERT_EQ(now.size(), static_cast<size_t>(kChannels));
    EXPECT_EQ(now[2], expectedAt(1, 2));
    EXPECT_EQ(now[3], expectedAt(1, 3));
  }
}

// ---- The real recording against the independent reader ------------------------------------

TEST(CtfGradientOrder, TheRealRecordingAtEachOrderMatchesTheIndependentReader) {
  SORAVEX_REQUIRE_TESTDATA(data);
  const std::string ds = data + "/ctf/somMDYO-18av.ds";
  const std::string reference = SORAVEX_CTF_REFERENCE_DIR;
  testsupport::json::Value golden;
  {
    const std::vector<unsigned char> text = testsupport::readFileBytes(reference + "/somMDYO-18av.gradients.json");
    ASSERT_TRUE(testsupport::json::parse(std::string(text.begin(), text.end()), golden));
  }
  const std::vector<unsigned char> blob = testsupport::readFileBytes(reference + "/somMDYO-18av.gradients.f64");
  const testsupport::json::Value& channels = golden["channels"];
  const size_t n = static_cast<size_t>(golden["n_samples"].number);
  const size_t step = static_cast<size_t>(golden["step"].number);
  const size_t kept = n / step;
  const size_t orders = golden["orders"].size();
  ASSERT_EQ(blob.size(), orders * channels.size() * kept * sizeof(double));
  // Little-endian doubles, as the script writes them.
  auto goldenAt = [&](size_t order, size_t channel, size_t i) {
    double v;
    std::memcpy(&v, blob.data() + ((order * channels.size() + channel) * kept + i) * sizeof(double), sizeof(double));
    return v;
  };

  testsupport::TempDir session;
  CDocument doc;
  doc.SetPathName(session.file("Session.meg"), false);
  testsupport::MessageBoxRecorder boxes;
  GradientDataset dataset;
  ASSERT_EQ(readRecording(ds + "/somMDYO-18av.meg4", dataset, doc), 1) << shown(boxes);
  const CMEGRecordInfo& info = *dataset.getMEGRecordInfoqv();
  ASSERT_EQ(info.trials, 2);
  ASSERT_EQ(static_cast<size_t>(info.trials * info.samplesPerTrial), n);
  const int count = info.channels;
  const std::vector<std::pair<double, double>> gains = ctffixture::res4Gains(ds + "/somMDYO-18av.res4", count);
  ASSERT_EQ(gains.size(), static_cast<size_t>(count));
  // Our MEG samples are counts x sign(proper gain) x 2 / trials averaged.
  const double averageScale = 2.0 / info.trials4Avrg;
  auto toTesla = [&](int c, double v) {
    const double proper = gains[static_cast<size_t>(c)].first, q = gains[static_cast<size_t>(c)].second;
    return v / averageScale * (proper < 0 ? -1.0 : 1.0) / (proper * q);
  };

  const std::vector<Samples> recorded = allChannels(dataset);
  ASSERT_EQ(recorded.size(), static_cast<size_t>(count));
  std::vector<bool> compensated(static_cast<size_t>(count), false);
  for (size_t k = 0; k < channels.size(); ++k) {
    const int index = static_cast<int>(channels[k]["index"].number);
    ASSERT_TRUE(index >= 0 && index < count);
    compensated[static_cast<size_t>(index)] = true;
    CMDTrialqv* trial = dataset.getTrialqv(0);
    ASSERT_NE(trial, nullptr);
    EXPECT_EQ(u8(trial->getChannel(index)->recordedName), channels[k]["name"].text);
    ASSERT_EQ(trial->getChannel(index)->getMEGSensorqv()->getGradOrderNo(), channels[k]["stored_order"].number);
  }

  for (size_t o = 0; o < orders; ++o) {
    const int order = static_cast<int>(golden["orders"][o].number);
    SCOPED_TRACE(order);
    ASSERT_EQ(dataset.setGradientNoiseReduction(order, true, false), 1) << shown(boxes);
    const std::vector<Samples> now = allChannels(dataset);
    ASSERT_EQ(now.size(), static_cast<size_t>(count));
    CMDTrialqv* last = dataset.getTrialqv(1);
    ASSERT_NE(last, nullptr);
    double worst = 0.0;
    for (size_t k = 0; k < channels.size(); ++k) {
      const testsupport::json::Value& ch = channels[k];
      const testsupport::json::Value& stats = ch["orders"][std::to_string(order)];
      SCOPED_TRACE(ch["name"].text);
      const int index = static_cast<int>(ch["index"].number);
      const Samples& wave = now[static_cast<size_t>(index)];
      ASSERT_EQ(wave.size(), n);
      const double peak = stats["peak"].number;
      ASSERT_GT(peak, 0.0);
      Samples tesla(n);
      for (size_t i = 0; i < n; ++i) tesla[i] = toTesla(index, wave[i]);
      const size_t offset = static_cast<size_t>(ch["offset"].number);
      for (size_t i = 0; i < kept; ++i) {
        const double deviation = std::fabs(tesla[offset + step * i] - goldenAt(o, k, i)) / peak;
        worst = std::max(worst, deviation);
        ASSERT_LE(deviation, 1e-9) << "sample " << offset + step * i;
      }
      // Every sample, through the channel's summaries.
      double sum = 0, squares = 0, lo = tesla[0], hi = tesla[0];
      for (double v : tesla) {
        sum += v;
        squares += v * v;
        lo = std::min(lo, v);
        hi = std::max(hi, v);
      }
      const double total = static_cast<double>(n);
      EXPECT_LE(std::fabs(lo - stats["min"].number) / peak, 1e-9);
      EXPECT_LE(std::fabs(hi - stats["max"].number) / peak, 1e-9);
      EXPECT_LE(std::fabs(sum - stats["sum"].number) / (peak * total), 1e-9);
      EXPECT_LE(std::fabs(squares - stats["sumsq"].number) / (peak * peak * total), 2e-9);
      // A channel holds the order asked for where the order's coefficients have a row for it,
      // and none where they have not (the references at orders 0 and 2).
      bool row = false;
      for (size_t r = 0; r < ch["rows"].size(); ++r) row = row || ch["rows"][r].number == order;
      EXPECT_EQ(last->getChannel(index)->getMEGSensorqv()->getGradOrderNo(), row ? order : 0);
    }
    std::printf("order %d: largest deviation from the independent reader %.3g of the channel's peak\n", order,
                worst);
    RecordProperty("largest_deviation_order_" + std::to_string(order), std::to_string(worst));
    // The channels without a MEG sensor's coefficients are never changed.
    for (int c = 0; c < count; ++c) {
      if (!compensated[static_cast<size_t>(c)]) {
        EXPECT_EQ(now[static_cast<size_t>(c)], recorded[static_cast<size_t>(c)]) << c;
      }
    }

    // And back to the recorded order: the samples as read.
    ASSERT_EQ(dataset.setGradientNoiseReduction(3, true, false), 1) << shown(boxes);
    const std::vector<Samples> again = allChannels(dataset);
    ASSERT_EQ(again.size(), static_cast<size_t>(count));
    double back = 0.0;
    for (int c = 0; c < count; ++c) {
      if (!compensated[static_cast<size_t>(c)]) continue;
      const Samples& before = recorded[static_cast<size_t>(c)];
      const Samples& wave = again[static_cast<size_t>(c)];
      ASSERT_EQ(wave.size(), before.size());
      double peak = 0.0;
      for (double v : before) peak = std::max(peak, std::fabs(v));
      for (size_t i = 0; i < n; ++i) back = std::max(back, std::fabs(wave[i] - before[i]) / peak);
    }
    EXPECT_LE(back, 1e-12);
    std::printf("order 3 -> %d -> 3: largest change %.3g of the channel's peak\n", order, back);
  }
  EXPECT_EQ(boxes.count(), 0u) << shown(boxes);
}

}  // namespace
