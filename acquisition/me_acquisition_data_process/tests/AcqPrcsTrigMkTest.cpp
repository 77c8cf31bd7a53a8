#include "acquisition/me_acquisition_data_process/AcqPrcsTrigMk.h"

#include "acquisition/me_acquisition_data/tests/TrialFixture.h"
#include "acquisition/me_acquisition_data_process/tests/PrcsFakes.h"
#include "core/markers/MarkerManager.h"
#include "core/sensors/electric/StimTrig.h"
#include "testsupport/TestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <vector>

namespace {

using prcstest::FakeData;

// A geometry list holding one trigger setting with mark sets (name, code), the live trial with
// an EEG channel and a trigger channel (index 1), and the data set.
struct ScanRig {
  explicit ScanRig(std::vector<double> trigger, std::vector<std::pair<const char*, int>> sets = {{"Tone", 3}}) {
    auto* stim = new CStimTrigqv;
    for (auto& [name, code] : sets) {
      auto* s = new ACQ_TRIG_MARK_SETS;
      s->setName = name;
      s->pattern = code;
      stim->trigMarkSets.Add(s);
    }
    geom.m_nGeomType = CAcqChnlGeom::kindTrigger;
    geom.m_pSensor = stim;
    list.Add(&geom);
    trialtest::add(trial, 302, "Fz", std::vector<double>(trigger.size(), 7.0));
    trigChannel = trialtest::add(trial, 600, "TRIG", trigger);
    data.position.samples = INT64(trigger.size());
  }
  ~ScanRig() { geom.clean(); }
  int scan() { return face.acqScan(&list, &data, &trial, nullptr); }
  // The marks of the class with that name, as their start samples.
  std::vector<INT64> marks(const char* name) {
    std::vector<INT64> out;
    for (INT_PTR i = 0; i < data.markers.m_arrMarkers.GetSize(); ++i) {
      CMarkerDataqv* cls = data.markers.markerAt(i);
      if (cls->m_strName != name) continue;
      for (INT_PTR k = 0; k < cls->m_arrMarkPts.GetSize(); ++k) out.push_back(cls->pointAt(k)->ptBegin);
    }
    return out;
  }

  CAcqChnlGeomqv geom;
  CDadodavozArray<CAcqChnlGeomqv*> list;
  CMeAcqTrialqv trial;
  CMeAcgChannelqv* trigChannel = nullptr;
  FakeData data;
  CAcqPrcsTrigMkqv face;
};

TEST(CAcqPrcsTrigMkqv, MarksRisingEdgesOfEachCodeOnce) {
  struct Case {
    const char* what;
    std::vector<double> line;
    std::vector<INT64> marks;
  };
  const Case cases[] = {
      {"two samples", {0, 0, 3, 3, 0, 0}, {2}},
      {"pulse held five samples gives one mark", {0, 3, 3, 3, 3, 3, 0, 0}, {1}},
      {"value truncated", {0, 3.9, 0, 0, 3.2, 0}, {1, 4}},
      {"values at or below 0 never mark", {0, -3, 0, -3.5, 0, 0}, {}},
      {"other codes between", {0, 3, 5, 3, 0, 2, 3}, {1, 3, 6}},
      {"a code at sample 0 is an edge", {3, 3, 0, 0}, {0}},
      {"not a number", {0, std::nan(""), 3, 0}, {2}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ScanRig rig(c.line);
    EXPECT_EQ(rig.scan(), 1);
    EXPECT_EQ(rig.marks("Tone"), c.marks);
  }
}

TEST(CAcqPrcsTrigMkqv, ScansOnlyAcquiredSamplesAndNeverTwice) {
  ScanRig rig({0, 0, 3, 3, 3, 0, 0, 3, 0, 0});
  // Acquired up to sample 3 (exclusive): the pulse began at 2.
  rig.data.position.samples = 3;
  EXPECT_EQ(rig.scan(), 1);
  EXPECT_EQ(rig.marks("Tone"), (std::vector<INT64>{2}));
  EXPECT_EQ(rig.face.scanStart, 3);
  // The rest of the pulse lies in the next block: no second mark for it.
  rig.data.position.samples = 7;
  EXPECT_EQ(rig.scan(), 1);
  EXPECT_EQ(rig.marks("Tone"), (std::vector<INT64>{2}));
  // Nothing new acquired: nothing scanned, nothing added.
  EXPECT_EQ(rig.scan(), 0);
  // The sample at the acquisition position itself is not acquired yet.
  rig.data.position.samples = 7;
  EXPECT_EQ(rig.marks("Tone"), (std::vector<INT64>{2}));
  rig.data.position.samples = 8;
  EXPECT_EQ(rig.scan(), 1);
  EXPECT_EQ(rig.marks("Tone"), (std::vector<INT64>{2, 7}));
  // A position past the channel's buffer reads only the buffer.
  rig.data.position.samples = 50;
  EXPECT_EQ(rig.scan(), 1);
  EXPECT_EQ(rig.face.scanStart, 10);
}

TEST(CAcqPrcsTrigMkqv, NewTrialOrPassStartsAgainAtZero) {
  ScanRig rig({0, 3, 0, 0, 0, 0});
  EXPECT_EQ(rig.scan(), 1);
  ASSERT_EQ(rig.marks("Tone").size(), 1u);
  // The next trial (recording) starts at sample 0 again.
  rig.data.position.trialIndex = 1;
  rig.data.position.switchCount = 1;
  rig.data.position.samples = 2;
  EXPECT_EQ(rig.scan(), 1);
  EXPECT_EQ(rig.marks("Tone"), (std::vector<INT64>{1, 1}));
  EXPECT_EQ(rig.data.markers.markerAt(0)->pointAt(1)->trial, 1);
  // A monitoring pass over the reused trial: the position went back.
  rig.data.position.samples = 6;
  EXPECT_EQ(rig.scan(), 1);
  rig.data.position.samples = 3;
  EXPECT_EQ(rig.scan(), 1);
  EXPECT_EQ(rig.marks("Tone"), (std::vector<INT64>{1, 1, 1}));
}

TEST(CAcqPrcsTrigMkqv, TheTailOfThePreviousTrialIsScannedAfterASwitch) {
  struct Case {
    const char* what;
    std::vector<double> previousTail;  // samples 4 and 5 of trial 0, not reached by the last scan
    std::vector<double> next;          // trial 1
    std::vector<INT64> marksOfTrial0;
    std::vector<INT64> marksOfTrial1;
  };
  const Case cases[] = {
      {"a pulse in the unscanned tail", {3, 0}, {0, 0, 0, 0, 0, 0}, {4}, {}},
      {"a pulse across the border gives one mark", {0, 3}, {3, 3, 0, 0, 0, 0}, {5}, {}},
      {"a pulse ending the trial, a new one after the border", {3, 3}, {0, 3, 0, 0, 0, 0}, {4}, {1}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    std::vector<double> first = {0, 0, 0, 0, c.previousTail[0], c.previousTail[1]};
    ScanRig rig(first);
    rig.data.position.recording = true;
    rig.data.position.samples = 4;
    EXPECT_EQ(rig.scan(), 1);
    // The recorder switched: trial 0 is the previous trial, still in memory; the live trial now
    // holds trial 1.
    prcstest::FakeTrial previous(2, 6);
    previous.data[1] = first;
    rig.data.trials[0] = &previous;
    for (size_t i = 0; i < c.next.size(); ++i) rig.trigChannel->getDataWave()[i] = c.next[i];
    rig.data.position.trialIndex = 1;
    rig.data.position.switchCount = 1;
    rig.data.position.samples = 6;
    EXPECT_EQ(rig.scan(), 1);
    std::vector<INT64> trial0, trial1;
    CMarkerDataqv* cls = rig.data.markers.markerAt(0);
    for (INT_PTR k = 0; cls && k < cls->m_arrMarkPts.GetSize(); ++k)
      (cls->pointAt(k)->trial == 0 ? trial0 : trial1).push_back(cls->pointAt(k)->ptBegin);
    EXPECT_EQ(trial0, c.marksOfTrial0);
    EXPECT_EQ(trial1, c.marksOfTrial1);
  }
}

TEST(CAcqPrcsTrigMkqv, TheTailOfTheLastMonitoringPassIsScannedWhenTheNextBegins) {
  struct Case {
    const char* what;
    std::vector<double> firstPass;  // the last scan reached sample 4
    std::vector<double> nextHead;   // what the next pass wrote from sample 0 on
    std::vector<INT64> marks;
  };
  const Case cases[] = {
      {"a pulse in the unscanned tail", {0, 0, 0, 0, 3, 0}, {0, 0}, {4}},
      {"a pulse across the end of the pass gives one mark", {0, 0, 0, 0, 0, 3}, {3, 0}, {5}},
      {"a pulse in the tail and one in the new pass", {0, 0, 0, 0, 3, 3}, {0, 3}, {4, 1}},
      {"the new pass went past the scanned end: only it is scanned", {0, 0, 0, 0, 3, 0}, {0, 0, 3, 0, 0}, {2}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ScanRig rig(c.firstPass);
    rig.data.position.recording = false;
    rig.data.position.samples = 4;
    EXPECT_EQ(rig.scan(), 1);
    EXPECT_TRUE(rig.marks("Tone").empty());
    // The one trial of the run, refilled from sample 0: the data set's view of it and the live
    // trial hold the same samples.
    std::vector<double> line = c.firstPass;
    std::copy(c.nextHead.begin(), c.nextHead.end(), line.begin());
    prcstest::FakeTrial same(2, 6);
    same.data[1] = line;
    rig.data.trials[0] = &same;
    std::copy(line.begin(), line.end(), rig.trigChannel->getDataWave());
    rig.data.position.switchCount = 1;
    rig.data.position.samples = INT64(c.nextHead.size());
    EXPECT_EQ(rig.scan(), 1);
    EXPECT_EQ(rig.marks("Tone"), c.marks);
  }
}

TEST(CAcqPrcsTrigMkqv, MarkSetsAndTheFieldsOfAMark) {
  ScanRig rig({0, 0, 0, 0, 0, 4, 0}, {{"Zero", 0}, {"A", 4}, {"B", 4}});
  rig.data.rate = 500.0;
  rig.data.preTrigMs = 2.0;
  rig.data.position.trialIndex = 6;
  EXPECT_EQ(rig.scan(), 1);
  // Code 0 is ignored; two sets of one code each add a mark for the sample, to the class that
  // the code or the name finds: the class made for the first set.
  ASSERT_EQ(rig.data.markers.m_arrMarkers.GetSize(), 1);
  EXPECT_EQ(rig.marks("A"), (std::vector<INT64>{5, 5}));
  const CMarkerDataqv* cls = rig.data.markers.markerAt(0);
  EXPECT_EQ(cls->pointAt(1)->label, CString("B"));
  EXPECT_EQ(cls->m_nTrigValue, 4);
  const MarkTrigClass* m = cls->pointAt(0);
  EXPECT_EQ(m->label, CString("A"));
  EXPECT_EQ(m->trial, 6);
  EXPECT_EQ(m->channel, 1);
  EXPECT_DOUBLE_EQ(m->timeBegin, 5 * 1000.0 / 500.0 - 2.0);
  EXPECT_DOUBLE_EQ(m->timeEnd, m->timeBegin);
  EXPECT_EQ(m->ptEnd, 5);
  EXPECT_EQ(m->preValue, 0);
  EXPECT_EQ(m->secondValue, 0);
  EXPECT_EQ(std::vector<double>(m->matchValue, m->matchValue + 4), (std::vector<double>{4, 16, 4, 4}));
}

TEST(CAcqPrcsTrigMkqv, MissingOrAmbiguousInputs) {
  testsupport::MessageBoxRecorder boxes;
  {
    ScanRig rig({0, 3, 0});
    CDadodavozArray<CAcqChnlGeomqv*> empty;
    EXPECT_EQ(rig.face.acqScan(&empty, &rig.data, &rig.trial, nullptr), 0);
    EXPECT_EQ(rig.face.acqScan(&rig.list, nullptr, &rig.trial, nullptr), 0);
    // A trigger object of another channel type is no trigger setting.
    rig.geom.sensorAs<CStimTrigqv>()->channelType = 601;
    EXPECT_EQ(rig.scan(), 0);
    // No trigger channel in the trial.
    rig.geom.sensorAs<CStimTrigqv>()->channelType = 602;
    rig.trigChannel->channelType = 302;
    EXPECT_EQ(rig.scan(), 0);
    EXPECT_EQ(boxes.count(), 0u);
    EXPECT_TRUE(rig.marks("Tone").empty());
  }
  {
    // Two settings and two trigger channels: both reported, the last of each is used.
    ScanRig rig({0, 0, 0, 0});
    CAcqChnlGeomqv second;
    auto* stim = new CStimTrigqv;
    auto* s = new ACQ_TRIG_MARK_SETS;
    s->setName = "Last";
    s->pattern = 2;
    stim->trigMarkSets.Add(s);
    second.m_nGeomType = CAcqChnlGeom::kindTrigger;
    second.m_pSensor = stim;
    rig.list.Add(&second);
    trialtest::add(rig.trial, 601, "TRIG2", {0, 0, 2, 0});
    EXPECT_EQ(rig.scan(), 1);
    EXPECT_EQ(boxes.texts(), (std::vector<CString>{"Two or more trigger settings?!", "two or more trigger channel?!"}));
    EXPECT_EQ(rig.marks("Last"), (std::vector<INT64>{2}));
    EXPECT_EQ(rig.face.trigChannelIndex, 2);
    second.clean();
  }
}

}  // namespace
