// FIF recordings written by the independent reader from the CTF and BrainVision test recordings,
// read through the facade and compared with what that reader reads back; damaged copies of one
// of them, which are read whole or refused cleanly; and the trial the dataset makes from the
// mapped file, the same as the read into memory, made again after a switch to another trial and
// written only at Save.
#include "outside/meg_reader_neuro_mag/MEGReadFaceNeuromag.h"

#include "afx/Collections.h"
#include "afxui/Document.h"
#include "core/markers/MarkerData.h"
#include "core/markers/MarkerManager.h"
#include "core/sensors/electric/EEGelectrode.h"
#include "core/sensors/magnetic/MEGSensor.h"
#include "core/sensors/magnetic/MegSquid.h"
#include "dataset/channel/MDChannelqv.h"
#include "dataset/megdata/MEGDataqv.h"
#include "dataset/megdata/RecordedTrials.h"
#include "dataset/trial/MDTrialqv.h"
#include "outside/meg_reader_neuro_mag/FifFile.h"
#include "outside/meg_reader_neuro_mag/tests/FifWriter.h"
#include "testsupport/Json.h"
#include "testsupport/Mutate.h"
#include "testsupport/TestSupport.h"

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <memory>
#include <sstream>
#include <vector>

namespace {

namespace fs = std::filesystem;

const std::string kData = SORAVEX_FIF_FIXTURE_DIR;

std::string str(const CString& s) { return s.toUtf8(); }

testsupport::json::Value loadSummary() {
  std::ifstream in(kData + "/fif_fixture.mne.json");
  std::stringstream ss;
  ss << in.rdbuf();
  testsupport::json::Value summary;
  EXPECT_TRUE(testsupport::json::parse(ss.str(), summary));
  return summary;
}

struct Datasets {
  CPtrArray items;
  ~Datasets() {
    for (INT_PTR i = 0; i < items.GetSize(); ++i) delete static_cast<CMEGDataqv*>(items[i]);
  }
};

int typeCodeFor(const std::string& mneType) {
  if (mneType == "mag" || mneType == "grad") return 100;
  if (mneType == "ref_meg") return 10;
  if (mneType == "eeg") return 302;
  if (mneType == "stim") return 602;
  return -1;
}

TEST(FifRecording, AgreesWithTheIndependentReaderForEveryStoredType) {
  const testsupport::json::Value summary = loadSummary();
  const testsupport::json::Value& files = summary["files"];
  ASSERT_GE(files.size(), 4u);
  for (size_t f = 0; f < files.size(); ++f) {
    const testsupport::json::Value& expect = files[f];
    SCOPED_TRACE(expect["file"].text);
    testsupport::TempDir work;
    CDocument doc;
    doc.SetPathName(work.file("run.meg"), false);
    testsupport::MessageBoxRecorder boxes;
    Datasets datasets;
    CMEGReadFaceNeuromagqv face;
    ASSERT_EQ(face.readNeuromagMEGData2HdPa(CString(kData + "/" + expect["file"].text), &datasets.items, &doc,
                                            nullptr),
              1)
        << str(boxes.last());
    EXPECT_EQ(boxes.count(), 0u);
    ASSERT_EQ(datasets.items.GetSize(), 1);
    auto* data = static_cast<CMEGDataqv*>(datasets.items[0]);
    const INT64 samples = static_cast<INT64>(expect["n_times"].number);
    EXPECT_EQ(data->getMEGRecordInfoqv()->sampleRate, expect["sfreq"].number);
    EXPECT_EQ(data->getMEGRecordInfoqv()->samplesPerTrial, samples);
    ASSERT_EQ(data->getTotalTrial(), 1);
    CMDTrialqv* trial = data->getTrialqv(0);
    ASSERT_NE(trial, nullptr);
    const testsupport::json::Value& channels = expect["channels"];
    ASSERT_EQ(trial->getTotalChannel(), static_cast<int>(channels.size()));
    const testsupport::json::Value& picks = expect["picks"];
    for (size_t k = 0; k < channels.size(); ++k) {
      const testsupport::json::Value& c = channels[k];
      SCOPED_TRACE(c["name"].text);
      CMDChannelqv* ch = trial->getChannel(static_cast<int>(k));
      ASSERT_NE(ch, nullptr);
      EXPECT_EQ(str(ch->getSensorTypeName()), c["name"].text);
      const int code = typeCodeFor(c["mne_type"].text);
      if (code >= 0) {
        EXPECT_EQ(ch->getChannelType(), code);
      }
      ASSERT_EQ(ch->getTotalSample(), samples);
      const double unit = CMEGReadFaceNeuromagqv::unitFactor(static_cast<int>(c["kind"].number),
                                                            static_cast<int>(c["unit"].number));
      const double* wave = ch->getDataWave();
      // The values are single precision (or integers) in the file: both readers scale the same
      // stored value, so they agree far closer than the storage.
      const auto close = [](double got, double want) {
        return std::fabs(got - want) <= 1e-6 * std::fabs(want) + 1e-300;
      };
      for (size_t j = 0; j < picks.size(); ++j) {
        const auto at = static_cast<INT64>(picks[j].number);
        EXPECT_PRED2(close, wave[at], c["at"][j].number * unit) << "sample " << at;
      }
      double sum = 0.0;
      for (INT64 j = 0; j < samples; ++j) sum += wave[j];
      EXPECT_NEAR(sum / static_cast<double>(samples), c["mean"].number * unit,
                  1e-6 * std::fabs(c["mean"].number * unit) + 1e-9);
    }
    // Every event of the independent reader is a point of the trigger class of its value.
    const testsupport::json::Value& events = expect["events"];
    if (events.kind != testsupport::json::Value::Array) continue;
    std::map<long long, std::vector<INT64>> expected;
    for (size_t e = 0; e < events.size(); ++e)
      expected[static_cast<long long>(events[e][1].number)].push_back(static_cast<INT64>(events[e][0].number));
    std::map<long long, std::vector<INT64>> got;
    CMarkerManagerqv* triggers = data->getTrigManager();
    for (int m = 0; m < triggers->getTotalMarkqv(); ++m) {
      CMarkerDataqv* cls = triggers->getMarker(m, false);
      for (INT_PTR p = 0; p < cls->m_arrMarkPts.GetSize(); ++p)
        got[cls->m_nTrigValue].push_back(static_cast<MarkTrigClass*>(cls->m_arrMarkPts[p])->ptBegin);
    }
    EXPECT_EQ(got, expected);
  }
}

// Sensors and electrodes sit where the file puts them: its device axes (x right, y forward, z
// up, metres) in the system's axes (x left, y up, z back) in millimetres; the coil points along
// the channel's z unit vector.
TEST(FifRecording, PlacesSensorsAndElectrodesFromTheChannelRecords) {
  const testsupport::json::Value summary = loadSummary();
  for (const char* file : {"ctf_int_raw.fif", "bv_double_raw.fif"}) {
    SCOPED_TRACE(file);
    const testsupport::json::Value* expect = nullptr;
    for (size_t f = 0; f < summary["files"].size(); ++f)
      if (summary["files"][f]["file"].text == file) expect = &summary["files"][f];
    ASSERT_NE(expect, nullptr);
    testsupport::TempDir work;
    CDocument doc;
    doc.SetPathName(work.file("run.meg"), false);
    testsupport::MessageBoxRecorder boxes;
    Datasets datasets;
    CMEGReadFaceNeuromagqv face;
    ASSERT_EQ(face.readNeuromagMEGData2HdPa(CString(kData + "/" + file), &datasets.items, &doc, nullptr), 1);
    CMDTrialqv* trial = static_cast<CMEGDataqv*>(datasets.items[0])->getTrialqv(0);
    ASSERT_NE(trial, nullptr);
    const testsupport::json::Value& channels = (*expect)["channels"];
    int placed = 0;
    for (size_t k = 0; k < channels.size(); ++k) {
      const testsupport::json::Value& c = channels[k];
      const testsupport::json::Value& loc = c["loc"];
      // A channel the file gives no place (not-a-number coordinates) stays at the origin.
      const auto axes = [&loc](size_t at, double scale, double out[3]) {
        const double x = loc[at].number, y = loc[at + 1].number, z = loc[at + 2].number;
        const bool placed = std::isfinite(x) && std::isfinite(y) && std::isfinite(z);
        out[0] = placed ? -x * scale : 0.0;
        out[1] = placed ? z * scale : 0.0;
        out[2] = placed ? -y * scale : 0.0;
      };
      double want[3], normal[3];
      axes(0, 1000.0, want);
      axes(9, 1.0, normal);
      CMDChannelqv* ch = trial->getChannel(static_cast<int>(k));
      SCOPED_TRACE(c["name"].text);
      const std::string& type = c["mne_type"].text;
      if (type == "mag" || type == "ref_meg") {
        CMEGSensorqv* sensor = ch->getMEGSensorqv();
        ASSERT_NE(sensor, nullptr);
        ASSERT_NE(sensor->getSquidModel(), nullptr);
        // The coils of the coil type: an off-diagonal reference gradiometer (5004) has its
        // place between its two coils, every other type at its first coil.
        const CMegSquidqv& squid = *sensor->getSquidModel();
        const bool between = (static_cast<int>(c["coil_type"].number) & 0xFFFF) == 5004;
        ASSERT_EQ(squid.coilCount, between || (static_cast<int>(c["coil_type"].number) & 0xFFFF) == 5001 ||
                                           (static_cast<int>(c["coil_type"].number) & 0xFFFF) == 5003
                                       ? 2
                                       : 1);
        for (int a = 0; a < 3; ++a) {
          const double at = between ? (squid.headCoils[0].posP4[a] + squid.headCoils[1].posP4[a]) / 2
                                    : squid.headCoils[0].posP4[a];
          EXPECT_NEAR(at, want[a], 1e-4);
          EXPECT_NEAR(squid.headCoils[0].oriP4[a], normal[a], 1e-6);
        }
        // The gradient order the values hold is in the coil type.
        if (type == "mag") EXPECT_EQ(squid.gradOrderNo, static_cast<int>(c["coil_type"].number) >> 16);
        ++placed;
      } else if (type == "eeg") {
        CEEGelectrodeqv* electrode = ch->getEegElectrode(0);
        ASSERT_NE(electrode, nullptr);
        for (int a = 0; a < 3; ++a) EXPECT_NEAR(electrode->position[a], want[a], 1e-4);
        ++placed;
      }
    }
    EXPECT_GT(placed, 0);
  }
}

// Reads the bytes as the facade does: parsed, then every sample read.
bool readBytes(const std::vector<unsigned char>& bytes, std::string& why) {
  fif::MemorySource source(bytes);
  fif::Recording rec;
  if (!fif::parse(source, rec, why)) return false;
  // The samples a channel are bounded by the bytes there, and the gaps by the reader's own limit.
  if (rec.samples * static_cast<int64_t>(rec.channels.size()) > static_cast<int64_t>(bytes.size()) + (1 << 24) * 4)
    ADD_FAILURE() << "huge read accepted: " << rec.samples << " samples";
  std::vector<std::vector<double>> waves(rec.channels.size(), std::vector<double>(static_cast<size_t>(rec.samples)));
  std::vector<double*> into;
  for (auto& w : waves) into.push_back(w.data());
  return fif::readSamples(source, rec, into, why);
}

TEST(FifRecording, CutAndDamagedCopiesAreReadWholeOrRefused) {
  const std::vector<unsigned char> original = testsupport::readFileBytes(kData + "/ctf_short_raw.fif");
  ASSERT_FALSE(original.empty());
  std::string why;
  ASSERT_TRUE(readBytes(original, why)) << why;
  // The end of the last data buffer: a cut before it loses samples and must be refused.
  fif::MemorySource source(original);
  fif::Recording rec;
  ASSERT_TRUE(fif::parse(source, rec, why));
  const fif::Buffer& last = rec.buffers.back();
  const uint64_t dataEnd = last.offset + static_cast<uint64_t>(last.samples) * rec.channels.size() * 2;
  for (uint64_t cut = 0; cut < dataEnd; cut += 97) {
    SCOPED_TRACE(cut);
    const std::vector<unsigned char> part(original.begin(), original.begin() + static_cast<long>(cut));
    EXPECT_FALSE(readBytes(part, why));
  }
  for (const testsupport::Mutant& m : testsupport::makeMutants(original, 400, 12, 40000)) {
    SCOPED_TRACE(m.what);
    readBytes(m.bytes, why);
  }
  // The file whose tags are linked out of order: damaged links may point anywhere, also back
  // into tags already read, and every copy still ends.
  const std::vector<unsigned char> relinked = testsupport::readFileBytes(kData + "/ctf_relinked_raw.fif");
  ASSERT_TRUE(readBytes(relinked, why)) << why;
  for (const testsupport::Mutant& m : testsupport::makeMutants(relinked, 400, 13, relinked.size())) {
    SCOPED_TRACE(m.what);
    readBytes(m.bytes, why);
  }
  // Through the facade: refused with one message and nothing appended.
  testsupport::TempDir dir;
  const CString path = dir.file("cut_raw.fif");
  testsupport::writeFileBytes(str(path),
                              std::vector<unsigned char>(original.begin(), original.begin() + original.size() / 2));
  testsupport::MessageBoxRecorder boxes;
  Datasets datasets;
  CMEGReadFaceNeuromagqv face;
  EXPECT_EQ(face.readNeuromagMEGData2HdPa(path, &datasets.items, nullptr, nullptr), 0);
  EXPECT_EQ(datasets.items.GetSize(), 0);
  ASSERT_EQ(boxes.count(), 1u);
  EXPECT_NE(str(boxes.last()).find("is not read"), std::string::npos) << str(boxes.last());
}

TEST(FifRecording, ImportAsksForTheFileAndACancelReadsNothing) {
  testsupport::FileDialogScript dialogs;
  dialogs.cancel();
  dialogs.choose(CString(kData + "/ctf_int_raw.fif"));
  testsupport::TempDir work;
  CDocument doc;
  doc.SetPathName(work.file("run.meg"), false);
  testsupport::MessageBoxRecorder boxes;
  Datasets datasets;
  CMEGReadFaceNeuromagqv face;
  EXPECT_EQ(face.importNeuromagMEGData2PA(&datasets.items, &doc, nullptr), 0);
  EXPECT_EQ(datasets.items.GetSize(), 0);
  EXPECT_EQ(face.importNeuromagMEGData2PA(&datasets.items, &doc, nullptr), 1);
  EXPECT_EQ(datasets.items.GetSize(), 1);
  EXPECT_EQ(boxes.count(), 0u) << str(boxes.last());
}

using fiftest::Writer;

// A magnetometer (T), an EEG channel (V) and a stimulus channel at 200 Hz, each with its own
// calibration, around the raw data block that `raw` writes.
std::vector<unsigned char> threeChannels(const std::function<void(Writer&)>& raw) {
  Writer w;
  w.fileId();
  w.start(100);
  w.start(101);
  w.intTag(200, 3);
  w.sfreq(200.0f);
  w.channel(1, 1, 1.0f, 3.1e-13f, 112, "MEG 0111");
  w.channel(2, 2, 2.0f, 0.7e-6f, 107, "EEG 001");
  w.channel(3, 3, 1.0f, 1.0f, 0, "STI 014");
  w.end(101);
  w.start(102);
  raw(w);
  w.end(102);
  w.end(100);
  return w.b;
}

// `samples` samples of the three channels, sample-major: the stimulus channel steps through
// 0, 5 and 3 so that the read finds events.
std::vector<double> frames(int samples, int from, bool integral) {
  std::vector<double> v;
  for (int s = from; s < from + samples; ++s) {
    v.push_back(integral ? (s * 37) % 2001 - 1000 : (s % 13) * 1.25 - 7.5);
    v.push_back(integral ? 20000 - s * 91 : s * -0.375 + 2.0);
    v.push_back(s % 7 < 2 ? 0 : s % 7 < 5 ? 5 : 3);
  }
  return v;
}

std::vector<unsigned char> ofType(int32_t type) {
  return threeChannels([type](Writer& w) {
    for (int b = 0; b < 3; ++b) w.buffer(type, frames(6, b * 6, type != 4 && type != 5));
  });
}

struct Read {
  std::vector<std::vector<double>> samples, backups;
  std::map<long long, std::vector<INT64>> events;
  CTrialSlots::Origin origin = CTrialSlots::Origin::memory;
};

Read readOf(CMEGDataqv& data) {
  Read r;
  CMDTrialqv* trial = data.getTrialqv(0);
  if (!trial) return r;
  for (int c = 0; c < trial->getTotalChannel(); ++c) {
    const CMDChannelqv* ch = trial->getChannel(c);
    const INT64 n = ch->getTotalSample();
    r.samples.emplace_back(ch->getDataWave(), ch->getDataWave() + n);
    r.backups.emplace_back(ch->getBkData(), ch->getBkData() + n);
  }
  CMarkerManagerqv* triggers = data.getTrigManager();
  for (int m = 0; m < triggers->getTotalMarkqv(); ++m) {
    CMarkerDataqv* cls = triggers->getMarker(m, false);
    for (INT_PTR p = 0; p < cls->m_arrMarkPts.GetSize(); ++p)
      r.events[cls->m_nTrigValue].push_back(static_cast<MarkTrigClass*>(cls->m_arrMarkPts[p])->ptBegin);
  }
  r.origin = data.getTrialStore().slots.origin(0);
  return r;
}

// Whether the values agree bit for bit (a not-a-number with a not-a-number).
bool sameBits(const std::vector<std::vector<double>>& a, const std::vector<std::vector<double>>& b) {
  if (a.size() != b.size()) return false;
  for (size_t c = 0; c < a.size(); ++c) {
    if (a[c].size() != b[c].size()) return false;
    for (size_t s = 0; s < a[c].size(); ++s)
      if (!(a[c][s] == b[c][s] || (std::isnan(a[c][s]) && std::isnan(b[c][s])))) return false;
  }
  return true;
}

TEST(FifRecording, TheTrialFromTheMappedFileEqualsTheReadIntoMemoryForEveryStoredTypeAndSkip) {
  struct Case {
    const char* name;
    std::vector<unsigned char> bytes;
    bool mapped;  // whether the trial is made from the file
  };
  std::vector<Case> cases = {
      {"float", ofType(4), true},
      {"short", ofType(2), true},
      {"packed 16-bit", ofType(16), true},
      {"int", ofType(3), true},
      {"double", ofType(5), true},
      {"float with skips",
       threeChannels([](Writer& w) {
         w.intTag(208, 40);
         w.intTag(301, 1);  // before the first buffer: moves the first sample
         w.buffer(4, frames(4, 0, false));
         w.intTag(301, 2);  // two buffers' length of zeros
         w.buffer(4, frames(4, 4, false));
         w.intTag(303, 3);  // three samples of zeros
         w.buffer(4, frames(4, 8, false));
       }),
       true},
      {"double with a skip",
       threeChannels([](Writer& w) {
         w.buffer(5, frames(5, 0, false));
         w.intTag(303, 4);
         w.buffer(5, frames(5, 5, false));
       }),
       true},
      {"buffers of mixed types", threeChannels([](Writer& w) {
         w.buffer(4, frames(4, 0, false));
         w.buffer(2, frames(4, 4, true));
       }),
       false},
  };
  for (const char* file : {"ctf_single_raw.fif", "ctf_int_raw.fif", "ctf_relinked_raw.fif", "bv_double_raw.fif"})
    cases.push_back({file, testsupport::readFileBytes(kData + "/" + file), true});

  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ASSERT_FALSE(c.bytes.empty());
    testsupport::TempDir work;
    const CString path = work.file("rec_raw.fif");
    testsupport::writeFileBytes(str(path), c.bytes);
    testsupport::MessageBoxRecorder boxes;
    CDocument doc;
    doc.SetPathName(work.file("run.meg"), false);
    Datasets mapped;
    CMEGReadFaceNeuromagqv face;
    ASSERT_EQ(face.readNeuromagMEGData2HdPa(path, &mapped.items, &doc, nullptr), 1) << str(boxes.last());
    ASSERT_EQ(mapped.items.GetSize(), 1);
    const Read fromFile = readOf(*static_cast<CMEGDataqv*>(mapped.items[0]));

    fif::MemorySource source(c.bytes);
    fif::Recording recording;
    std::string why;
    ASSERT_TRUE(fif::parse(source, recording, why)) << why;
    CDocument memoryDoc;
    memoryDoc.SetPathName(work.file("memory.meg"), false);
    std::unique_ptr<CMEGDataqv> inMemory(CMEGReadFaceNeuromagqv::buildDataset(source, recording, &memoryDoc, why));
    ASSERT_TRUE(inMemory) << why;
    const Read fromMemory = readOf(*inMemory);
    EXPECT_EQ(boxes.count(), 0u) << str(boxes.last());

    EXPECT_EQ(fromFile.origin, c.mapped ? CTrialSlots::Origin::recording : CTrialSlots::Origin::memory);
    EXPECT_EQ(fromMemory.origin, CTrialSlots::Origin::memory);
    ASSERT_EQ(fromFile.samples.size(), recording.channels.size());
    EXPECT_TRUE(sameBits(fromFile.samples, fromMemory.samples));
    EXPECT_TRUE(sameBits(fromFile.backups, fromMemory.backups));
    EXPECT_TRUE(sameBits(fromFile.samples, fromFile.backups));
    EXPECT_EQ(fromFile.events, fromMemory.events);

    // Both are the calibrated values in the dataset's units: within the last bits of the value
    // calibrated first and scaled to the unit after (the calibration and the unit are one factor).
    std::vector<std::vector<double>> calibrated(recording.channels.size(),
                                                std::vector<double>(static_cast<size_t>(recording.samples)));
    std::vector<double*> into;
    for (auto& w : calibrated) into.push_back(w.data());
    ASSERT_TRUE(fif::readSamples(source, recording, into, why)) << why;
    for (size_t k = 0; k < calibrated.size(); ++k) {
      const fif::Channel& ch = recording.channels[k];
      const double unit = CMEGReadFaceNeuromagqv::unitFactor(ch.kind, ch.unit);
      for (size_t s = 0; s < calibrated[k].size(); ++s) {
        const double want = calibrated[k][s] * unit, got = fromFile.samples[k][s];
        if (std::isnan(want)) continue;
        const double ulp = std::nextafter(std::fabs(want), INFINITY) - std::fabs(want);
        EXPECT_LE(std::fabs(got - want), 2.0 * ulp)
            << "channel " << ch.name << " sample " << s;
      }
    }
  }
}

// The recorded trial is dropped when another trial opens and made again from the file with the
// same values and events; a trial changed by processing stays as changed. Nothing is written
// beside the document or the recording before Save, and Save writes the trial.
TEST(FifRecording, TheMappedTrialIsMadeAgainAfterASwitchAndWrittenOnlyAtSave) {
  testsupport::TempDir work, recordingDir;
  const CString path = recordingDir.file("rec_raw.fif");
  testsupport::writeFileBytes(str(path), ofType(4));
  testsupport::MessageBoxRecorder boxes;
  CDocument doc;
  doc.SetPathName(work.file("run.meg"), false);
  Datasets datasets;
  CMEGReadFaceNeuromagqv face;
  ASSERT_EQ(face.readNeuromagMEGData2HdPa(path, &datasets.items, &doc, nullptr), 1) << str(boxes.last());
  auto& data = *static_cast<CMEGDataqv*>(datasets.items[0]);
  const Read first = readOf(data);
  ASSERT_EQ(first.origin, CTrialSlots::Origin::recording);
  EXPECT_FALSE(first.events.empty());
  const CString name = data.getTrialqv(0)->getTrialName(), trialPath = data.getTrialFilePath(0);
  EXPECT_TRUE(fs::is_empty(work.path()));
  EXPECT_EQ(fs::directory_iterator(recordingDir.path())->path().filename(), "rec_raw.fif");
  EXPECT_EQ(std::distance(fs::directory_iterator(recordingDir.path()), fs::directory_iterator()), 1);
  EXPECT_FALSE(data.hasUnsavedTrials());

  std::unique_ptr<CMDTrialqv> other = copyOfTrial(*data.getTrialqv(0));
  ASSERT_TRUE(other);
  ASSERT_EQ(data.addTrial(other.release(), 0), 1);
  ASSERT_EQ(data.getCurrentTrialIndx(), 1);
  EXPECT_EQ(data.getMDTrial(0), nullptr);
  const Read again = readOf(data);
  EXPECT_EQ(data.getCurrentTrialIndx(), 0);
  EXPECT_TRUE(sameBits(again.samples, first.samples));
  EXPECT_TRUE(sameBits(again.backups, first.backups));
  EXPECT_EQ(again.events, first.events);
  EXPECT_EQ(data.getTrialqv(0)->getTrialName(), name);
  EXPECT_EQ(data.getTrialFilePath(0), trialPath);

  data.getTrialqv(0)->getChannel(1)->getDataWave()[2] = 42.0;
  ASSERT_NE(data.getTrialqv(1), nullptr);
  EXPECT_NE(data.getMDTrial(0), nullptr);
  EXPECT_EQ(data.getTrialqv(0)->getChannel(1)->getDataWave()[2], 42.0);
  EXPECT_TRUE(fs::is_empty(work.path()));

  ASSERT_EQ(data.saveTrialFiles(), 1);
  CMDTrialqv saved;
  CString found = data.getTrialFilePath(0);
  ASSERT_EQ(saved.openTrialData(found, nullptr, CString()), 1);
  ASSERT_EQ(saved.getTotalChannel(), 3);
  EXPECT_EQ(saved.getChannel(1)->getDataWave()[2], 42.0);
  EXPECT_EQ(saved.getChannel(0)->getDataWave()[5], first.samples[0][5]);
  EXPECT_FALSE(data.hasUnsavedTrials());
  EXPECT_EQ(boxes.count(), 0u) << str(boxes.last());
}

}  // namespace

namespace {

// Magnetometers and planar gradiometers of a whole-head system (written by the independent
// reader): the magnetometers in fT, the gradiometers in fT/cm with that unit named, as the
// independent reader reads them, in the trial the dataset makes from the mapped file too.
TEST(FifRecording, PlanarGradiometersKeepTheirUnitBesideMagnetometers) {
  std::ifstream in(kData + "/mag_grad_raw.mne.json");
  std::stringstream ss;
  ss << in.rdbuf();
  testsupport::json::Value expect;
  ASSERT_TRUE(testsupport::json::parse(ss.str(), expect));
  testsupport::TempDir work;
  CDocument doc;
  doc.SetPathName(work.file("run.meg"), false);
  testsupport::MessageBoxRecorder boxes;
  Datasets datasets;
  CMEGReadFaceNeuromagqv face;
  ASSERT_EQ(face.readNeuromagMEGData2HdPa(CString(kData + "/mag_grad_raw.fif"), &datasets.items, &doc, nullptr), 1)
      << str(boxes.last());
  auto* data = static_cast<CMEGDataqv*>(datasets.items[0]);
  CMDTrialqv* trial = data->getTrialqv(0);
  ASSERT_NE(trial, nullptr);
  const testsupport::json::Value& channels = expect["channels"];
  ASSERT_EQ(trial->getTotalChannel(), static_cast<int>(channels.size()));
  int mags = 0, grads = 0;
  for (size_t k = 0; k < channels.size(); ++k) {
    const testsupport::json::Value& c = channels[k];
    SCOPED_TRACE(c["name"].text);
    const CMDChannelqv* ch = trial->getChannel(static_cast<int>(k));
    ASSERT_NE(ch, nullptr);
    const std::string type = c["mne_type"].text;
    if (type == "stim") continue;
    EXPECT_EQ(str(ch->getUnitShortName()), type == "grad" ? "fT/cm" : "fT");
    EXPECT_EQ(ch->getUnitFactor(), 1.0);
    (type == "grad" ? grads : mags) += 1;
    for (size_t j = 0; j < c["first"].size(); ++j)
      EXPECT_NEAR(ch->getDataWave()[j], c["first"][j].number, 1e-6 * std::fabs(c["first"][j].number) + 1e-9) << j;
    // Each kind at its own size: magnetometers of hundreds of fT, gradiometers of tens of fT/cm.
    const double span = c["p98"].number - c["p2"].number;
    EXPECT_TRUE(type == "grad" ? span > 5.0 && span < 200.0 : span > 200.0 && span < 3000.0) << span;
  }
  EXPECT_EQ(mags, 12);
  EXPECT_EQ(grads, 24);
  // The unit goes with the values the dataset shows.
  EXPECT_EQ(data->getSelectDataValueUnit(1, 0, 0, false).Right(5), CString("fT/cm"));
  EXPECT_EQ(data->getSelectDataValueUnit(0, 0, 0, false).Right(2), CString("fT"));
}

}  // namespace
