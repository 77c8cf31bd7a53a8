// Every way of reading a CTF recording (plain, the trials a marker selects, resampled, one sample
// range, split) gives the trials, record and marked points kept here; the trials are compared by
// what their archive stores, so values, identities, units, gains and scaling all count. A change
// of the trial archive itself changes every fingerprint: then the values are checked by the other
// tests here (against the plain read, the independent reader and the read into memory) before
// the new fingerprints are taken.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "afxui/Document.h"
#include "core/markers/MarkerData.h"
#include "core/markers/MarkerManager.h"
#include "dataset/channel/MDChannelqv.h"
#include "dataset/megdata/MEGDataqv.h"
#include "dataset/megdata/RecordedTrials.h"
#include "dataset/recordinfo/MEGRecordInfoqvPro.h"
#include "dataset/trial/MDTrialqv.h"
#include "readers/ctf/MEGReaderFace.h"
#include "readers/ctf/tests/CtfFixtures.h"
#include "testsupport/Json.h"
#include "testsupport/TestSupport.h"
#include "ui/Progress.h"

namespace {

using namespace ctffixture;

std::string shown(const testsupport::MessageBoxRecorder& boxes) {
  std::string all;
  for (const CString& t : boxes.texts()) all += t.toUtf8() + " | ";
  return all;
}

std::string hex(unsigned long long v) {
  char text[24];
  std::snprintf(text, sizeof(text), "%016llx", v);
  return text;
}

// What the trial archive stores of the trial, with its file path cut to the file's name (the
// folder is a temporary one).
std::string trialPrint(CMDTrialqv& trial) {
  std::unique_ptr<CMDTrialqv> copy = copyOfTrial(trial);
  if (!copy) return "no copy";
  CTrialIdentity identity = copy->getTrialIdentity();
  identity.filePath = CString(std::filesystem::path(identity.filePath.toUtf8()).filename().string());
  copy->setTrialIdentity(identity);
  return hex(trialFingerprint(*copy));
}

// The record fields the reads rewrite, and every marked point of the three managers the side
// files fill.
std::string recordPrint(CMEGDataqv& d) {
  const CMEGRecordInfo& info = *d.getMEGRecordInfoqv();
  char text[256];
  std::snprintf(text, sizeof(text), "trials %d/%d done %d samples %lld/%lld rate %.17g/%.17g pretrigger %lld/%lld",
                d.getTotalTrial(), info.trials, info.trialsDone, static_cast<long long>(info.samplesPerTrial),
                static_cast<long long>(info.orgSamplesPerTrial), info.sampleRate, info.orgSampleRate,
                static_cast<long long>(info.preTrigPts), static_cast<long long>(info.orgPreTrigPts));
  return text;
}

std::string marksPrint(CMEGDataqv& d) {
  std::string all;
  CMarkerManagerqv* managers[] = {d.getTrigManager(), d.getSegmentManager(), d.getClassManager()};
  for (CMarkerManagerqv* m : managers) {
    all += "[";
    for (int k = 0; k < m->getTotalMarkqv(); ++k) {
      const CMarkerDataqv* cls = m->markerAt(k);
      for (INT_PTR i = 0; cls && i < cls->getTotalTrgMrkPts(); ++i) {
        const MarkTrigClass* p = cls->pointAt(i);
        char text[160];
        std::snprintf(text, sizeof(text), "%d:%d %lld-%lld %.6f-%.6f;", k, p->trial, static_cast<long long>(p->ptBegin),
                      static_cast<long long>(p->ptEnd), p->timeBegin, p->timeEnd);
        all += text;
      }
    }
    all += "]";
  }
  return all;
}

enum class Mode { plain, marked, resampled, selected, split };

struct Read {
  Mode mode;
  int a = 0, b = 0;           // factor; first and last sample; pieces
  std::vector<int> marked{};  // file trials the marker's points lie in
};

// A recording read one way, in a document bound to its own folder.
struct ReadOnce {
  testsupport::TempDir trialFolder;
  CDocument doc;
  CPtrArray array;
  testsupport::MessageBoxRecorder boxes;
  testsupport::FileDialogScript files;
  CMarkerDataqv marker;
  int result = 0;

  ReadOnce(const std::string& meg4, const Read& r) {
    doc.SetPathName(trialFolder.file("Session.meg"), false);
    CMEGReaderFaceqv face;
    files.choose(CString(meg4));
    switch (r.mode) {
      case Mode::plain:
        result = face.readCTFMEGData2HdPa(CString(meg4), &array, &doc, nullptr);
        break;
      case Mode::marked:
        for (int t : r.marked) {
          auto* point = new MarkTrigClass();
          point->trial = t;
          point->ptBegin = 2;
          marker.m_arrMarkPts.Add(point);
        }
        result = face.readCTFMEGData2HdPa(CString(meg4), &array, &doc, &marker);
        break;
      case Mode::resampled:
        result = face.readResampling(&array, r.a, &doc);
        break;
      case Mode::selected:
        result = face.readSelectSample(&array, r.a, r.b, &doc);
        break;
      case Mode::split:
        result = face.readTrialSplit(&array, r.a, &doc);
        break;
    }
  }
  ~ReadOnce() {
    for (INT_PTR i = 0; i < array.GetSize(); ++i) delete static_cast<CMEGDataqv*>(array[i]);
  }
  CMEGDataqv& dataset() { return *static_cast<CMEGDataqv*>(array[0]); }
};

// Three channels (two gradiometers, one with a negative gain, and a trigger), 3 trials of 20
// samples averaged over 4, the trigger at sample 6; the first part ends in half a trial, so the
// third trial is read from the second part. Marks, a bad segment and a class in the side files.
std::string writeSynthetic(const std::string& dir) {
  const std::string folder = dir + "/run01.ds";
  std::filesystem::create_directory(folder);
  Resource res = threeChannels();
  res.samples = 20;
  res.trials = 3;
  res.preTrig = 6;
  res.averaged = 4;
  testsupport::writeFileBytes(folder + "/run01.res4", res.bytes());
  std::vector<int> second = trialValues(1, 3, 20);
  second.insert(second.end(), 30, 7);
  testsupport::writeFileBytes(folder + "/run01.meg4", samplePart({trialValues(0, 3, 20), second}));
  testsupport::writeFileBytes(folder + "/run01.1_meg4", samplePart({trialValues(2, 3, 20)}));
  auto text = [&](const std::string& name, const std::string& content) {
    testsupport::writeFileBytes(folder + "/" + name, std::vector<unsigned char>(content.begin(), content.end()));
  };
  text("MarkerFile.mrk",
       "PATH OF DATASET:\n/x\n\nNUMBER OF MARKERS:\n1\n\nCLASSGROUPID:\n+0\nNAME:\nstim\nCOMMENT:\nc\n"
       "COLOR:\nred\nEDITABLE:\nYes\nCLASSID:\n+1\nNUMBER OF SAMPLES:\n4\nLIST OF SAMPLES:\n"
       "TRIAL NUMBER\t\tTIME FROM SYNC POINT (in seconds)\n+1  +0.000000\n+1  +0.011667\n+2  +0.021667\n"
       "+2  -0.005000\n");
  text("bad.segments", "0 0.005 0.026667\n2 0.0 0.01\n");
  text("ClassFile.cls",
       "PATH OF DATASET:\n/x\n\nNUMBER OF CLASSES:\n1\n\nCLASSGROUPID:\n3\nNAME:\nBAD\nCOMMENT:\nc\n"
       "COLOR:\nred\nEDITABLE:\nYes\nCLASSID:\n1\nNUMBER OF TRIALS:\n1\nLIST OF TRIALS:\nTRIAL NUMBER\n+1\n");
  return folder + "/run01.meg4";
}

struct Expected {
  const char* name;
  Read read;
  std::string record;
  std::vector<std::string> trials;  // fingerprints, one a trial
  std::string marks;
};

void checkReads(const std::string& meg4, const std::vector<Expected>& cases) {
  for (const Expected& c : cases) {
    SCOPED_TRACE(c.name);
    ReadOnce once(meg4, c.read);
    ASSERT_EQ(once.result, 1) << shown(once.boxes);
    EXPECT_EQ(once.boxes.count(), 0u) << shown(once.boxes);
    CMEGDataqv& d = once.dataset();
    EXPECT_EQ(recordPrint(d), c.record);
    std::string trials;
    std::vector<std::string> got;
    for (int t = 0; t < d.getTotalTrial(); ++t) {
      CMDTrialqv* trial = d.getTrialqv(t);
      got.push_back(trial ? trialPrint(*trial) : "not opened");
      trials += "\"" + got.back() + "\", ";
    }
    ASSERT_EQ(got.size(), c.trials.size()) << trials;
    for (size_t t = 0; t < got.size(); ++t) EXPECT_EQ(got[t], c.trials[t]) << "trial " << t << ": " << trials;
    EXPECT_EQ(marksPrint(d), c.marks);
  }
}

TEST(CtfReadModes, ASyntheticRecordingReadsAsKept) {
  testsupport::TempDir dir;
  const std::string meg4 = writeSynthetic(dir.path());
  checkReads(
      meg4,
      {
          {"plain",
           {Mode::plain},
           "trials 3/3 done 3 samples 20/20 rate 600/600 pretrigger 6/6",
           {"9f56f8005dbd1ae7", "fcd4166c89a93d87", "cf143aaaf57ed1c7"},
           "[0:1 6-0 0.000000-0.000000;0:1 13-0 11.667000-0.000000;0:2 19-0 21.667000-0.000000;0:2 3-0 "
           "-5.000000-0.000000;]"
           "[0:0 3-16 5.000000-26.667000;0:2 0-6 0.000000-10.000000;][0:1 0-0 0.000000-0.000000;]"},
          // File trials 0 and 2; trial 0 is the plain read's trial 0.
          {"marked",
           {Mode::marked, 0, 0, {2, 0, 2}},
           "trials 2/3 done 3 samples 20/20 rate 600/600 pretrigger 6/6",
           {"9f56f8005dbd1ae7", "26733e4da641b457"},
           "[0:2 2-0 0.000000-0.000000;0:0 2-0 0.000000-0.000000;0:2 2-0 0.000000-0.000000;]"
           "[0:0 3-16 5.000000-26.667000;][0:1 0-0 0.000000-0.000000;]"},
          // Trial 2 begins in the first part, which cannot hold it: its channels are taken once, from
          // the second part, and the gain counted once.
          {"resampled by 3",
           {Mode::resampled, 3},
           "trials 3/3 done 3 samples 6/6 rate 200/200 pretrigger 2/2",
           {"134334bf2b476ecf", "524a342ffe79e6bb", "00925d4ee45791fb"},
           "[0:1 2-0 0.000000-0.000000;0:1 4-0 11.667000-0.000000;0:2 1-0 -5.000000-0.000000;]"
           "[0:0 1-5 5.000000-26.667000;0:2 0-2 0.000000-10.000000;][0:1 0-0 0.000000-0.000000;]"},
          {"samples 4 to 15",
           {Mode::selected, 4, 15},
           "trials 3/3 done 3 samples 12/12 rate 600/600 pretrigger 2/2",
           {"2a12c41576edd54b", "eb0022e049de7a61", "4e9b052f549b3475"},
           "[0:1 2--4 0.000000-0.000000;0:1 9--4 11.667000-0.000000;]"
           "[0:0 0-11 0.000000-18.333333;0:2 0-2 0.000000-3.333333;][0:1 0-0 0.000000-0.000000;]"},
          {"split into 3",
           {Mode::split, 3},
           "trials 9/3 done 9 samples 6/6 rate 600/600 pretrigger 0/0",
           {"6304e8702da6d8af", "ce803295fe9df07b", "4216b79e922f8799", "b552ba9a49391cbd", "d77c95cdafbd1eb1",
            "f2b5d6b597a53745", "3f048c5c34e08c4b", "fa4740c850353595", "62f868218ea8ea89"},
           "[0:4 0--6 0.000000-0.000000;0:5 1--12 1.667000--10.000000;0:6 3-0 5.000000-10.000000;]"
           "[0:0 3-5 5.000000-8.333333;0:1 0-5 0.000000-8.333333;0:2 0-4 0.000000-6.666667;0:6 0-5 0.000000-8.333333;"
           "0:7 0-0 0.000000-0.000000;][0:3 0-0 0.000000-0.000000;0:4 0-0 0.000000-0.000000;0:5 0-0 "
           "0.000000-0.000000;]"},
      });
}

TEST(CtfReadModes, TheRealRecordingReadsAsKept) {
  SORAVEX_REQUIRE_TESTDATA(data);
  const std::string meg4 = data + "/ctf/somMDYO-18av.ds/somMDYO-18av.meg4";
  const char* const classes = "[1:0 0-0 0.000000-0.000000;2:1 0-0 0.000000-0.000000;]";
  checkReads(meg4, {
                       {"plain",
                        {Mode::plain},
                        "trials 2/2 done 0 samples 313/313 rate 1250/1250 pretrigger 62/62",
                        {"640698233b8f9dd5", "a242eeb3ff5b13b3"},
                        std::string("[][]") + classes},
                       {"marked",
                        {Mode::marked, 0, 0, {1}},
                        "trials 1/2 done 0 samples 313/313 rate 1250/1250 pretrigger 62/62",
                        {"d045ea3d33160bf3"},
                        std::string("[0:1 2-0 0.000000-0.000000;][]") + classes},
                       {"resampled by 7",
                        {Mode::resampled, 7},
                        "trials 2/2 done 0 samples 44/44 rate 178.57142857142858/178.57142857142858 pretrigger 9/9",
                        {"0cdc22e1ab4a6467", "45ce683a9b13683b"},
                        std::string("[][]") + classes},
                       {"samples 100 to 299",
                        {Mode::selected, 100, 299},
                        "trials 2/2 done 0 samples 200/200 rate 1250/1250 pretrigger 0/0",
                        {"a8a62afa743af36d", "4f65e348b480eb71"},
                        std::string("[][]") + classes},
                       {"split into 3",
                        {Mode::split, 3},
                        "trials 6/2 done 6 samples 104/104 rate 1250/1250 pretrigger 0/0",
                        {"e1f75cf833ba7aa1", "f7d2e2966927b53b", "5317a6cb91f2a1a9", "8748d55419a9fe5f",
                         "413a09b19fc4446d", "0f0861b79591247b"},
                        "[][][1:0 0-0 0.000000-0.000000;1:1 0-0 0.000000-0.000000;1:2 0-0 0.000000-0.000000;"
                        "2:3 0-0 0.000000-0.000000;2:4 0-0 0.000000-0.000000;2:5 0-0 0.000000-0.000000;]"},
                   });
}

// The plain read shows averaged data in its unit through factors that undo its scaling by
// 2 / trials averaged; the reduced reads keep the stored values. Either way a stored sample times
// its channel's unit factor is the recorded value: here that of the plain read at the sample the
// mode keeps.
TEST(CtfReadModes, EveryModeShowsTheRecordedValuesInTheirUnit) {
  testsupport::TempDir dir;
  const std::string meg4 = writeSynthetic(dir.path());
  ReadOnce plain(meg4, {Mode::plain});
  ASSERT_EQ(plain.result, 1) << shown(plain.boxes);
  std::vector<std::vector<std::vector<double>>> recorded;  // trial, channel, sample
  for (int t = 0; t < 3; ++t) {
    CMDTrialqv* trial = plain.dataset().getTrialqv(t);
    ASSERT_NE(trial, nullptr);
    recorded.emplace_back();
    for (int c = 0; c < 3; ++c) {
      CMDChannelqv* channel = trial->getChannel(c);
      recorded.back().emplace_back();
      for (INT64 s = 0; s < channel->getTotalSample(); ++s)
        recorded.back().back().push_back(channel->getDataWave()[s] * channel->getUnitFactor());
    }
  }
  struct Case {
    const char* name;
    Read read;
    int trials;
    // The plain trial and sample that dataset trial t's sample s was read from.
    int (*sourceTrial)(int t);
    int (*sourceSample)(int t, int s);
  };
  const Case cases[] = {
      {"marked", {Mode::marked, 0, 0, {2, 0}}, 2, [](int t) { return t == 0 ? 0 : 2; }, [](int, int s) { return s; }},
      {"resampled by 3", {Mode::resampled, 3}, 3, [](int t) { return t; }, [](int, int s) { return 3 * s; }},
      {"samples 4 to 15", {Mode::selected, 4, 15}, 3, [](int t) { return t; }, [](int, int s) { return 4 + s; }},
      {"split into 3", {Mode::split, 3}, 9, [](int t) { return t / 3; }, [](int t, int s) { return t % 3 * 6 + s; }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ReadOnce once(meg4, c.read);
    ASSERT_EQ(once.result, 1) << shown(once.boxes);
    ASSERT_EQ(once.dataset().getTotalTrial(), c.trials);
    for (int t = 0; t < c.trials; ++t) {
      CMDTrialqv* trial = once.dataset().getTrialqv(t);
      ASSERT_NE(trial, nullptr);
      for (int ch = 0; ch < 3; ++ch) {
        CMDChannelqv* channel = trial->getChannel(ch);
        ASSERT_GT(channel->getTotalSample(), 0);
        for (INT64 s = 0; s < channel->getTotalSample(); ++s) {
          const double want = recorded[c.sourceTrial(t)][ch][c.sourceSample(t, static_cast<int>(s))];
          EXPECT_NEAR(channel->getDataWave()[s] * channel->getUnitFactor(), want, 1e-12 * std::fabs(want))
              << "trial " << t << " channel " << ch << " sample " << s;
        }
      }
    }
  }
}

// Every 7th sample, and samples 100 to 299, of both trials of the real recording in their units,
// against the independent reader's samples at the same places (first, last, mean, deviation).
TEST(CtfReadModes, ReducedReadsOfTheRealRecordingAgreeWithTheIndependentReader) {
  SORAVEX_REQUIRE_TESTDATA(data);
  testsupport::json::Value reference;
  {
    const std::vector<unsigned char> bytes =
        testsupport::readFileBytes(std::string(SORAVEX_CTF_REFERENCE_DIR) + "/somMDYO-18av.reduced.json");
    ASSERT_TRUE(testsupport::json::parse(std::string(bytes.begin(), bytes.end()), reference)) << "reference unreadable";
  }
  const std::string meg4 = data + "/ctf/somMDYO-18av.ds/somMDYO-18av.meg4";
  const std::pair<const char*, Read> reads[] = {{"resampled by 7", {Mode::resampled, 7}},
                                                {"samples 100 to 299", {Mode::selected, 100, 299}}};
  for (const auto& [name, read] : reads) {
    SCOPED_TRACE(name);
    ReadOnce once(meg4, read);
    ASSERT_EQ(once.result, 1) << shown(once.boxes);
    ASSERT_EQ(once.dataset().getTotalTrial(), 2);
    const testsupport::json::Value& channels = reference["channels"];
    ASSERT_GT(channels.size(), 10u);
    for (int t = 0; t < 2; ++t) {
      CMDTrialqv* trial = once.dataset().getTrialqv(t);
      ASSERT_NE(trial, nullptr);
      for (size_t k = 0; k < channels.size(); ++k) {
        const testsupport::json::Value& expected = channels[k];
        SCOPED_TRACE(expected["name"].text + " trial " + std::to_string(t));
        CMDChannelqv* channel = trial->getChannel(static_cast<int>(expected["index"].number));
        ASSERT_NE(channel, nullptr);
        EXPECT_EQ(channel->recordedName.toUtf8(), expected["name"].text);
        std::vector<double> v;
        for (INT64 s = 0; s < channel->getTotalSample(); ++s)
          v.push_back(channel->getDataWave()[s] * channel->getUnitFactor());
        ASSERT_FALSE(v.empty());
        double mean = 0;
        for (double x : v) mean += x;
        mean /= static_cast<double>(v.size());
        double squares = 0;
        for (double x : v) squares += (x - mean) * (x - mean);
        const testsupport::json::Value& want = expected[name][static_cast<size_t>(t)];
        const double got[4] = {v.front(), v.back(), mean, std::sqrt(squares / static_cast<double>(v.size()))};
        const double scale =
            std::max({std::fabs(want[0].number), std::fabs(want[1].number), std::fabs(want[2].number)});
        for (size_t f = 0; f < 4; ++f) EXPECT_NEAR(got[f], want[f].number, 1e-9 * scale + 1e-9) << "field " << f;
      }
    }
  }
}

// Sample files that cannot be mapped are read into memory instead.
struct MappingOff {
  MappingOff() { CSampleBytes::setMapping(false); }
  ~MappingOff() { CSampleBytes::setMapping(true); }
};

// A recording of 3 channels x 20 samples whose resource file counts `trials` trials, with the
// parts given (empty: not written); trial t holds 100 t + 10 c + s.
std::string writeParts(const std::string& dir, int trials, const std::vector<std::vector<std::vector<int>>>& parts) {
  const std::string folder = dir + "/run01.ds";
  std::filesystem::create_directory(folder);
  Resource res = threeChannels();
  res.samples = 20;
  res.trials = trials;
  res.averaged = 4;
  testsupport::writeFileBytes(folder + "/run01.res4", res.bytes());
  for (size_t p = 0; p < parts.size(); ++p)
    if (!parts[p].empty())
      testsupport::writeFileBytes(p == 0 ? folder + "/run01.meg4" : folder + "/run01." + std::to_string(p) + "_meg4",
                                  samplePart(parts[p]));
  return folder + "/run01.meg4";
}

// Sample parts that do not hold what the resource file says: every mode reads the whole trials
// there are, says what was dropped, and makes the trials it makes of a recording of just those.
TEST(CtfReadModes, EveryModeReadsTheWholeTrialsThePartsHold) {
  const std::vector<int> t0 = trialValues(0, 3, 20), t1 = trialValues(1, 3, 20), t2 = trialValues(2, 3, 20);
  std::vector<int> half(30, 7);
  const char* const dropped =
      "The CTF sample files hold 2 of the 3 trials of the dataset (they are cut short): the last 1 trials were "
      "dropped.";
  struct Layout {
    const char* name;
    int trials;  // in the resource file
    std::vector<std::vector<std::vector<int>>> parts;
    const char* message;  // null: none
  };
  const Layout layouts[] = {
      {"the last trial cut short", 3, {{t0, t1, half}}, dropped},
      {"the second part missing", 3, {{t0, t1}, {}, {t2}}, dropped},
      {"the resource file counts fewer trials than the parts hold", 2, {{t0, t1, t2}}, nullptr},
  };
  const std::pair<const char*, Read> reads[] = {
      {"plain", {Mode::plain}},
      {"marked", {Mode::marked, 0, 0, {1, 0}}},
      {"resampled by 3", {Mode::resampled, 3}},
      {"samples 4 to 15", {Mode::selected, 4, 15}},
      {"split into 3", {Mode::split, 3}},
  };
  testsupport::TempDir cleanDir;
  const std::string clean = writeParts(cleanDir.path(), 2, {{t0, t1}});
  for (const auto& [readName, read] : reads) {
    SCOPED_TRACE(readName);
    std::vector<std::string> wanted;
    {
      ReadOnce once(clean, read);
      ASSERT_EQ(once.result, 1) << shown(once.boxes);
      for (int t = 0; t < once.dataset().getTotalTrial(); ++t)
        wanted.push_back(trialPrint(*once.dataset().getTrialqv(t)));
    }
    for (const Layout& layout : layouts) {
      for (bool mapped : {true, false}) {
        SCOPED_TRACE(std::string(layout.name) + (mapped ? ", mapped" : ", in memory"));
        std::unique_ptr<MappingOff> off(mapped ? nullptr : new MappingOff());
        testsupport::TempDir dir;
        ReadOnce once(writeParts(dir.path(), layout.trials, layout.parts), read);
        ASSERT_EQ(once.result, 1) << shown(once.boxes);
        if (layout.message) {
          ASSERT_EQ(once.boxes.count(), 1u) << shown(once.boxes);
          EXPECT_EQ(once.boxes.last().toUtf8(), layout.message);
        } else {
          EXPECT_EQ(once.boxes.count(), 0u) << shown(once.boxes);
        }
        CMEGDataqv& d = once.dataset();
        EXPECT_EQ(d.getMEGRecordInfoqv()->trials, 2);
        ASSERT_EQ(d.getTotalTrial(), static_cast<int>(wanted.size()));
        for (int t = 0; t < d.getTotalTrial(); ++t) {
          CMDTrialqv* trial = d.getTrialqv(t);
          ASSERT_NE(trial, nullptr);
          EXPECT_EQ(trialPrint(*trial), wanted[static_cast<size_t>(t)]) << "trial " << t;
        }
      }
    }
    // Not one whole trial: nothing is read, and the message says why.
    testsupport::TempDir dir;
    ReadOnce once(writeParts(dir.path(), 2, {{half}}), read);
    EXPECT_EQ(once.result, 0);
    ASSERT_EQ(once.boxes.count(), 1u) << shown(once.boxes);
    EXPECT_NE(
        once.boxes.last().toUtf8().find("is cut short: it holds no whole trial of 20 samples of 3 channels, so the "
                                        "dataset cannot be read."),
        std::string::npos)
        << shown(once.boxes);
  }
}

size_t filesIn(const std::string& folder) {
  size_t n = 0;
  for (const auto& entry : std::filesystem::directory_iterator(folder)) n += entry.is_regular_file() ? 1 : 0;
  return n;
}

// Mapped, every mode writes nothing and holds only the current trial, the others made from the
// sample files when they are opened; the trials are those of the read into memory, and Save
// writes them as they were read.
TEST(CtfReadModes, MappedTrialsAreTheTrialsReadIntoMemoryAndSaveWritesThem) {
  testsupport::TempDir dir;
  const std::string meg4 = writeSynthetic(dir.path());
  const std::pair<const char*, Read> reads[] = {
      {"plain", {Mode::plain}},
      {"marked", {Mode::marked, 0, 0, {2, 0}}},
      {"resampled by 3", {Mode::resampled, 3}},
      {"samples 4 to 15", {Mode::selected, 4, 15}},
      {"split into 3", {Mode::split, 3}},
  };
  for (const auto& [name, read] : reads) {
    SCOPED_TRACE(name);
    std::vector<std::string> inMemory;
    std::string memoryRecord, memoryMarks;
    {
      MappingOff off;
      ReadOnce once(meg4, read);
      ASSERT_EQ(once.result, 1) << shown(once.boxes);
      CMEGDataqv& d = once.dataset();
      memoryRecord = recordPrint(d);
      memoryMarks = marksPrint(d);
      // Held nowhere else, every trial stays loaded until it is saved.
      EXPECT_TRUE(d.hasUnsavedTrials());
      for (int t = 0; t < d.getTotalTrial(); ++t) inMemory.push_back(trialPrint(*d.getTrialqv(t)));
    }
    ReadOnce once(meg4, read);
    ASSERT_EQ(once.result, 1) << shown(once.boxes);
    EXPECT_EQ(once.boxes.count(), 0u) << shown(once.boxes);
    CMEGDataqv& d = once.dataset();
    EXPECT_EQ(filesIn(once.trialFolder.path()), 0u);
    EXPECT_EQ(d.getCurrentTrialIndx(), 0);
    for (int t = 1; t < d.getTotalTrial(); ++t) EXPECT_EQ(d.getMDTrial(t), nullptr) << "trial " << t << " loaded";
    EXPECT_FALSE(d.hasUnsavedTrials());
    EXPECT_EQ(recordPrint(d), memoryRecord);
    EXPECT_EQ(marksPrint(d), memoryMarks);
    ASSERT_EQ(d.getTotalTrial(), static_cast<int>(inMemory.size()));
    for (int t = d.getTotalTrial() - 1; t >= 0; --t) {
      CMDTrialqv* trial = d.getTrialqv(t);
      ASSERT_NE(trial, nullptr);
      EXPECT_EQ(trialPrint(*trial), inMemory[static_cast<size_t>(t)]) << "trial " << t;
    }
    EXPECT_EQ(filesIn(once.trialFolder.path()), 0u);
    // Save writes a file a trial; each reads back as the trial it was.
    ASSERT_EQ(d.saveTrialFiles(), 1) << shown(once.boxes);
    EXPECT_EQ(filesIn(once.trialFolder.path()), inMemory.size());
    for (int t = 0; t < d.getTotalTrial(); ++t) {
      CMDTrialqv* trial = d.getTrialqv(t);
      ASSERT_NE(trial, nullptr);
      EXPECT_EQ(trialPrint(*trial), inMemory[static_cast<size_t>(t)]) << "trial " << t << " from its file";
    }
  }
}

// Both ways of reading the trials (mapped where they lie, or into memory) show the progress
// window with the read's caption, over the file's trials, at each trial in turn.
TEST(CtfReadModes, TrialReadsShowTheirProgress) {
  struct Watch : CProgressqv::Watcher {
    std::vector<std::string> seen;
    void shown(const CString& caption) override { seen.push_back("show " + caption.toUtf8()); }
    void range(int low, int high) override { seen.push_back("range " + std::to_string(low) + " " + std::to_string(high)); }
    void position(int at) override { seen.push_back("at " + std::to_string(at)); }
  };
  testsupport::TempDir dir;
  const std::string meg4 = writeSynthetic(dir.path());
  const struct {
    const char* name;
    bool mapped;
    Read read;
    std::vector<std::string> seen;
  } cases[] = {
      {"plain, mapped", true, {Mode::plain}, {"show Importing CTF MEG data T...", "range 0 3", "at 0", "at 1", "at 2"}},
      {"plain, in memory", false, {Mode::plain}, {"show Importing CTF MEG data T...", "range 0 3", "at 0", "at 1", "at 2"}},
      {"marked, mapped", true, {Mode::marked, 0, 0, {2, 0}},
       {"show Importing MEG data with triggers ...", "range 0 3", "at 0", "at 1", "at 2"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    std::unique_ptr<MappingOff> off(c.mapped ? nullptr : new MappingOff());
    Watch watch;
    CProgressqv::setWatcher(&watch);
    ReadOnce once(meg4, c.read);
    CProgressqv::setWatcher(nullptr);
    ASSERT_EQ(once.result, 1) << shown(once.boxes);
    // The trials' read follows the check of the trial and channel parameters.
    const auto from = std::find(watch.seen.begin(), watch.seen.end(), c.seen.front());
    EXPECT_EQ(std::vector<std::string>(from, watch.seen.end()), c.seen);
  }
}

// Another program cuts the sample file short while the recording is open: opening a trial from it
// is refused with a message, never a bus error, and the trial already open stays as it was (its
// fingerprint cannot be made again, so it is not taken for unchanged and dropped). Saving it
// fails rather than write a trial of samples it no longer has.
TEST(CtfReadModes, ASampleFileCutShortWhileOpenRefusesTheReadsOfIt) {
  testsupport::TempDir dir;
  const std::string meg4 = writeSynthetic(dir.path());
  ReadOnce once(meg4, {Mode::plain});
  ASSERT_EQ(once.result, 1) << shown(once.boxes);
  CMEGDataqv& d = once.dataset();
  ASSERT_EQ(d.getCurrentTrialIndx(), 0);
  CMDTrialqv* open = d.getMDTrial(0);
  ASSERT_NE(open, nullptr);
  const std::vector<double> samples(open->getChannel(1)->getDataWave(),
                                    open->getChannel(1)->getDataWave() + open->getChannel(1)->getTotalSample());
  std::filesystem::resize_file(meg4, 8);
  once.boxes.clear();

  EXPECT_EQ(d.openTrial(1), 0);
  ASSERT_EQ(once.boxes.count(), 2u) << shown(once.boxes);
  EXPECT_EQ(once.boxes.texts()[0],
            CString(meg4) + " has changed since it was opened: its samples are not read. Close the recording and open "
                            "it again.");
  EXPECT_EQ(once.boxes.texts()[1], CString("Open trial data failed "));
  EXPECT_EQ(d.getMDTrial(1), nullptr);
  ASSERT_EQ(d.getMDTrial(0), open);
  EXPECT_EQ(std::vector<double>(open->getChannel(1)->getDataWave(),
                                open->getChannel(1)->getDataWave() + open->getChannel(1)->getTotalSample()),
            samples);
  EXPECT_EQ(d.saveTrialFiles(), 0);
}

}  // namespace
