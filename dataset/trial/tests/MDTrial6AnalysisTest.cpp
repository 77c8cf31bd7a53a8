// Tests of the trial's wave-analysis summary, ICA facade, SEEG probes and virtual-sensor
// waves, spectra and source coherence facade.
#include "dataset/trial/MDTrial6Analysis.h"

#include "analysis/wave_result/ChnlWaveAnalyzedResult.h"
#include "core/sensors/electric/SeegProbe.h"
#include "dataset/channel/MDChannelqv.h"
#include "dataset/trial/MDTrialqv.h"
#include "outside/me_ica_data/FaceIca.h"
#include "source/source_coherence/SrcCohFace.h"
#include "testsupport/AllocFailure.h"
#include "testsupport/TestSupport.h"
#include "virtual_sensors/virtual_sensor_data/FaceVirtChnlSpctm.h"

#include <gtest/gtest.h>

#include <string>
#include <memory>
#include <vector>

namespace {

using testsupport::MessageBoxRecorder;

// ---------------------------------------------------------------------------------------------
// Wave-analysis results

// One channel's wave-analysis results: per kind (A, C, X) the sample count of each data type
// (frequency, entropy, Hilbert, statistics); -1 leaves the type's data out; a kind without
// entries has no result. `absent` leaves the channel entry empty.
struct WaveChan {
  std::vector<long long> a, c, x;
  bool absent = false;
};

void fillKind(CMDChannelqv* channel, int kind, const std::vector<long long>& counts) {
  if (counts.empty()) return;
  CChnlWaveAnalyzedResultqv* result = channel->getWaveAnalyzeResult(1, kind);
  ASSERT_NE(result, nullptr);
  for (int type = 0; type < static_cast<int>(counts.size()); ++type) {
    if (counts[type] < 0) continue;
    void* data = result->getWadX(type, 1);
    ASSERT_NE(data, nullptr);
    switch (type) {
      case 0: result->frequencyData->sampleCount = counts[type]; break;
      case 1: result->entropyData->sampleCount = counts[type]; break;
      case 2: result->hilbertData->sampleCount = counts[type]; break;
      case 3: result->statisticsData->sampleCount = counts[type]; break;
    }
  }
}

void build(CMDTrialqv& t, const std::vector<WaveChan>& specs) {
  ASSERT_EQ(t.allocateChannels(static_cast<int>(specs.size())), 1);
  for (size_t i = 0; i < specs.size(); ++i) {
    if (specs[i].absent) {
      t.setChannelPt(i, nullptr);
      continue;
    }
    fillKind(t.getChannelArray().at(i), 0, specs[i].a);
    fillKind(t.getChannelArray().at(i), 1, specs[i].c);
    fillKind(t.getChannelArray().at(i), 2, specs[i].x);
  }
}

// Channels: 0 A with frequency 40 and Hilbert 7; 1 empty entry; 2 only C (frequency 900);
// 3 A with frequency 65 and statistics 12; 4 nothing; 5 A without any data.
std::vector<WaveChan> waveTrial() {
  std::vector<WaveChan> v(6);
  v[0].a = {40, -1, 7};
  v[1].absent = true;
  v[2].c = {900};
  v[3].a = {65, -1, -1, 12};
  v[5].a = {-1};
  return v;
}

TEST(TrialWaveAnalysis, CountsTheChannelsWithAnActiveResult) {
  CMDTrialqv t;
  EXPECT_EQ(t.getWadChnl(0), 0);  // no channels
  build(t, waveTrial());
  t.getTrialWaveResults()->trialValue2 = 31;
  EXPECT_EQ(t.getWadChnl(5), 3);
  EXPECT_EQ(t.getTrialWaveResults()->trialValue1, 3);
  EXPECT_EQ(t.getTrialWaveResults()->trialValue2, 31);  // only the count is written
}

TEST(TrialWaveAnalysis, LargestSampleCountPerDataType) {
  struct Case {
    int type;
    long long largest;
  };
  const Case cases[] = {
      {0, 65},  // channel 2's C result does not take part
      {1, 0},   // no channel holds entropy data
      {2, 7},
      {3, 12},
      {4, 0},  // an unknown type counts -1 per channel, never more than none
      {-1, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.type);
    CMDTrialqv t;
    build(t, waveTrial());
    t.getTrialWaveResults()->trialValue1 = -9;
    t.getTrialWaveResults()->trialValue2 = -9;
    EXPECT_EQ(t.getWadMaxSample(c.type), c.largest);
    EXPECT_EQ(t.getTrialWaveResults()->trialValue1, 3);
    EXPECT_EQ(t.getTrialWaveResults()->trialValue2, c.largest);
  }
  CMDTrialqv empty;
  EXPECT_EQ(empty.getWadMaxSample(0), 0);
}

TEST(TrialWaveAnalysis, DataToDrawMovesTheCurrentChannelForwardOnly) {
  struct Case {
    int kind, type, current;
    bool found;
    int currentAfter;
  };
  const Case cases[] = {
      {0, 0, 0, true, 0},   // channel 0 has it: the current channel stays
      {0, 3, 0, true, 3},   // first with statistics: channel 3
      {0, 3, 5, true, 5},   // never moved back
      {0, 2, 4, true, 4},
      {1, 0, 0, true, 2},   // the C result of channel 2
      {0, 1, 0, false, 0},  // no entropy data anywhere
      {2, 0, 1, false, 1},  // no X results
      {3, 0, 0, false, 0},  // no such kind
      {0, 7, 0, false, 0},  // no such data type
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.kind << "/" << c.type << "/" << c.current);
    CMDTrialqv t;
    build(t, waveTrial());
    t.setStoredCurrentChannel(c.current);
    EXPECT_EQ(t.hasWaveAnalyzDataX4draw(c.kind, c.type), c.found);
    EXPECT_EQ(t.getChannelArray().current(), c.currentAfter);
    // Asking creates neither results nor data.
    EXPECT_EQ(t.getChannelArray().at(4)->getWaveAnalyzeResult(0, c.kind < 3 ? c.kind : 0), nullptr);
    const CChnlWaveAnalyzedResultqv* bare = t.getChannelArray().at(5)->getWaveAnalyzeResultA(0);
    EXPECT_TRUE(!bare->frequencyData && !bare->entropyData && !bare->hilbertData && !bare->statisticsData);
  }
  CMDTrialqv empty;
  EXPECT_FALSE(empty.hasWaveAnalyzDataX4draw(0, 0));
}

// ---------------------------------------------------------------------------------------------
// ICA, virtual-channel spectrum and source coherence facades: made on demand, silently null
// when that fails.

struct IcaLayer {
  static void* get(CMDTrialqv& t, bool create) { return t.getFaceIca(create ? 1 : 0); }
  static int clean(CMDTrialqv& t) { return t.cleanIcaFace(); }
  static void* slot(CMDTrialqv& t) { return static_cast<CFaceIcaqv*>(t.getFaceIca(0)); }
};
struct VirtSpectrumLayer {
  static void* get(CMDTrialqv& t, bool create) { return t.getFaceVirtChnlSpctmqv(create ? 3 : 0); }
  static int clean(CMDTrialqv& t) { return t.cleanFaceVirtSpctm(); }
  static void* slot(CMDTrialqv& t) { return t.getFaceVirtChnlSpctmqv(0); }
};
struct SourceCoherenceLayer {
  static void* get(CMDTrialqv& t, bool create) { return t.getFaceSrcCoh(create ? 1 : 0); }
  static int clean(CMDTrialqv& t) { return t.cleanFaceSrcCoh(); }
  static void* slot(CMDTrialqv& t) { return t.getFaceSrcCoh(0); }
};

template <class Layer>
class TrialOnDemandFace : public ::testing::Test {};
using OnDemandLayers = ::testing::Types<IcaLayer, VirtSpectrumLayer, SourceCoherenceLayer>;
TYPED_TEST_SUITE(TrialOnDemandFace, OnDemandLayers);

TYPED_TEST(TrialOnDemandFace, MadeOnlyWhenAskedKeptAndCleaned) {
  MessageBoxRecorder boxes;
  CMDTrialqv t;
  EXPECT_EQ(TypeParam::get(t, false), nullptr);
  EXPECT_EQ(TypeParam::slot(t), nullptr);
  void* face = TypeParam::get(t, true);
  ASSERT_NE(face, nullptr);
  EXPECT_EQ(TypeParam::slot(t), face);
  EXPECT_EQ(TypeParam::get(t, true), face);
  EXPECT_EQ(TypeParam::get(t, false), face);
  EXPECT_EQ(TypeParam::clean(t), 1);
  EXPECT_EQ(TypeParam::slot(t), nullptr);
  EXPECT_EQ(TypeParam::clean(t), 1);  // cleaning an empty slot is harmless
  EXPECT_NE(TypeParam::get(t, true), nullptr);  // left for the trial to delete
  EXPECT_EQ(boxes.count(), 0u);
}

TYPED_TEST(TrialOnDemandFace, FailedCreationGivesNullWithoutAMessage) {
  MessageBoxRecorder boxes;
  CMDTrialqv t;
  {
    allocfail::FailNothrowAllocation fail;
    EXPECT_EQ(TypeParam::get(t, true), nullptr);
    EXPECT_TRUE(fail.happened());
  }
  EXPECT_EQ(TypeParam::slot(t), nullptr);
  EXPECT_EQ(boxes.count(), 0u);
}

// ---------------------------------------------------------------------------------------------
// SEEG probes

CSeegProbeqv* probeNamed(const char* name) {
  auto* p = new CSeegProbeqv;
  p->probeName = CString(name);
  return p;
}

// A trial holding probes P0, P1, ... (count of them).
void addProbes(CMDTrialqv& t, int count) {
  for (int i = 0; i < count; ++i) {
    const std::string name = "P" + std::to_string(i);
    ASSERT_EQ(t.addSeegProbe(probeNamed(name.c_str())), i);
    EXPECT_EQ(t.getSeegProbeList().current, i);
  }
}

std::string namesOf(CMDTrialqv& t) {
  std::string names;
  for (INT_PTR i = 0; i < t.getTotalSeegProbe(); ++i) {
    auto* p = static_cast<CSeegProbeqv*>(t.getSeegProbeList().probes[i].get());
    names += p ? p->probeName.toUtf8() : std::string("-");
    names += ' ';
  }
  return names;
}

TEST(TrialSeegProbes, AnEmptyListRefusesEverything) {
  CMDTrialqv t;
  EXPECT_EQ(t.addSeegProbe(nullptr), 0);
  EXPECT_EQ(t.getTotalSeegProbe(), 0);
  t.setSeegProbeCrntID(4);
  EXPECT_EQ(t.getSeegProbe(-1), nullptr);
  EXPECT_EQ(t.getSeegProbe(0), nullptr);
  EXPECT_EQ(t.getSeegProbeCrntID(), 0);
  EXPECT_EQ(t.deleteSeegProbe(0), 0);
  EXPECT_EQ(t.cleanSeegProbe(), 0);
}

TEST(TrialSeegProbes, AddingMakesTheNewProbeCurrentAndNullIsRefused) {
  CMDTrialqv t;
  addProbes(t, 3);
  auto* p3 = probeNamed("P3");
  EXPECT_EQ(t.addSeegProbe(p3), 3);
  EXPECT_EQ(t.getSeegProbeList().current, 3);
  EXPECT_EQ(t.getSeegProbe(-1), p3);
  EXPECT_EQ(t.addSeegProbe(nullptr), 0);
  EXPECT_EQ(t.getSeegProbeList().current, 3);
  EXPECT_EQ(namesOf(t), "P0 P1 P2 P3 ");
}

TEST(TrialSeegProbes, IndexesAreClamped) {
  struct Case {
    int index, current;
    const char* probe;
  };
  const Case cases[] = {
      {10, 0, "P3"}, {3, 0, "P3"}, {1, 0, "P1"}, {-5, 2, "P0"}, {-1, 2, "P2"}, {-1, 9, "P3"}, {-1, -4, "P0"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.index << " current " << c.current);
    CMDTrialqv t;
    addProbes(t, 4);
    t.setSeegProbeCrntID(c.current);
    CSeegProbeqv* p = t.getSeegProbe(c.index);
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(p->probeName, CString(c.probe));
    EXPECT_EQ(t.getSeegProbeList().current, c.current);  // looking up does not move the current probe
  }
}

TEST(TrialSeegProbes, CurrentIndexIsClampedAndStored) {
  const int cases[][2] = {{9, 3}, {4, 3}, {2, 2}, {-4, 0}, {-1, 0}};
  for (const auto& c : cases) {
    CMDTrialqv t;
    addProbes(t, 4);
    t.setSeegProbeCrntID(c[0]);
    EXPECT_EQ(t.getSeegProbeCrntID(), c[1]) << c[0];
    EXPECT_EQ(t.getSeegProbeList().current, c[1]) << c[0];
  }
}

TEST(TrialSeegProbes, DeletingRemovesOneProbeAndKeepsTheCurrentInRange) {
  struct Case {
    int probes, current, index;
    int count;
    const char* names;
    int currentAfter;
  };
  const Case cases[] = {
      {4, 3, -1, 3, "P0 P1 P2 ", 2},  // the newest probe, current: the one before it follows
      {4, 3, 1, 3, "P0 P2 P3 ", 2},
      {4, 1, 0, 3, "P1 P2 P3 ", 1},
      {4, 0, 12, 3, "P0 P1 P2 ", 0},   // clamped to the last probe
      {4, 2, -7, 3, "P1 P2 P3 ", 2},   // clamped to the first probe
      {4, 8, -1, 3, "P0 P1 P2 ", 2},   // a current index outside the list means the last probe
      {1, 0, -1, 0, "", -1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.probes << " probes, current " << c.current << ", index " << c.index);
    CMDTrialqv t;
    addProbes(t, c.probes);
    t.setSeegProbeCrntID(c.current);
    EXPECT_EQ(t.deleteSeegProbe(c.index), c.count);
    EXPECT_EQ(namesOf(t), c.names);
    EXPECT_EQ(t.getSeegProbeList().current, c.currentAfter);
  }
}

TEST(TrialSeegProbes, AnEmptyEntryIsNotRemoved) {
  CMDTrialqv t;
  std::vector<std::unique_ptr<CSeegProbeqv>> probes;
  for (const char* name : {"P0", "P1", "P2"}) probes.emplace_back(probeNamed(name));
  probes.emplace_back(nullptr);
  t.setSeegProbeList(std::move(probes));
  t.setSeegProbeCrntID(3);
  EXPECT_EQ(t.deleteSeegProbe(-1), 4);
  EXPECT_EQ(namesOf(t), "P0 P1 P2 - ");
  EXPECT_EQ(t.getSeegProbeList().current, 3);
  EXPECT_EQ(t.getSeegProbe(3), nullptr);
}

TEST(TrialSeegProbes, CleaningDeletesEveryProbe) {
  CMDTrialqv t;
  addProbes(t, 3);
  EXPECT_EQ(t.cleanSeegProbe(), 3);
  EXPECT_EQ(t.getTotalSeegProbe(), 0);
  EXPECT_EQ(t.getSeegProbe(-1), nullptr);
  EXPECT_EQ(t.addSeegProbe(probeNamed("Q")), 0);
  EXPECT_EQ(t.getSeegProbeList().current, 0);
  EXPECT_EQ(t.getSeegProbe(-1)->probeName, CString("Q"));
}

// ---------------------------------------------------------------------------------------------
// Virtual-channel waves

TEST(TrialVirtualWaves, EntriesAreForwardedToThePackage) {
  CMDTrialqv t;
  EXPECT_EQ(t.getTotalFaceVirtSnsWave(), 0);
  EXPECT_EQ(t.getFaceVirtChnlWave(-1, 0), nullptr);
  EXPECT_EQ(t.getFaceVirtChnlWave(0, 0), nullptr);
  auto* first = t.getFaceVirtChnlWave(-1, 1);
  ASSERT_NE(first, nullptr);
  auto* second = t.getFaceVirtChnlWave(7, 1);  // an index outside the list appends
  ASSERT_NE(second, nullptr);
  EXPECT_NE(second, first);
  EXPECT_EQ(t.getTotalFaceVirtSnsWave(), 2);
  EXPECT_EQ(t.getFaceVirtChnlWave(-1, 0), second);  // the appended entry is current
  EXPECT_EQ(t.getFaceVirtChnlWave(0, 0), first);
  EXPECT_EQ(t.getFaceVirtChnlWave(2, 0), nullptr);
  EXPECT_EQ(t.cleanFaceVirtWave(), 1);
  EXPECT_EQ(t.getTotalFaceVirtSnsWave(), 0);
  EXPECT_NE(t.getFaceVirtChnlWave(-1, 1), nullptr);  // left for the trial to delete
}

TEST(TrialVirtualWaves, PackageIndexIsBroughtIntoRange) {
  CMDTrialqv t;
  for (int i = 0; i < 5; ++i) ASSERT_NE(t.getFaceVirtChnlWave(100, 1), nullptr);
  const int cases[][2] = {{5, 4}, {9, 4}, {-2, 0}, {-1, 0}, {0, 0}, {3, 3}};
  for (const auto& c : cases) {
    int index = c[0];
    EXPECT_EQ(t.correctFaceVirtualSnsPkgID(index), 5) << c[0];
    EXPECT_EQ(index, c[1]) << c[0];
  }
  CMDTrialqv empty;
  int index = 3;
  EXPECT_EQ(empty.correctFaceVirtualSnsPkgID(index), 0);
  EXPECT_EQ(index, -1);
}

TEST(TrialVirtualSensors, ATrialWithEveryAttachmentIsReleased) {
  // Each layer cleans its own attachments and the trial base finds the slots empty; a double
  // delete here fails under the sanitizers.
  auto* t = new CMDTrialqv;
  build(*t, waveTrial());
  ASSERT_NE(t->getFaceIca(1), nullptr);
  ASSERT_NE(t->getFaceVirtChnlSpctmqv(1), nullptr);
  ASSERT_NE(t->getFaceSrcCoh(1), nullptr);
  ASSERT_NE(t->getFaceVirtChnlWave(-1, 1), nullptr);
  addProbes(*t, 2);
  delete t;
}

}  // namespace
