// The processing facade on a real acquired data set: live trigger marks and the montage across a
// trial switch of a recording.
#include "acquisition/me_acquisition_data_process/FaceAcqDataPrcs.h"

#include <gtest/gtest.h>

#include <vector>

#include "acquisition/me_acquisition_data/MeAcgChannelqv.h"
#include "acquisition/me_acquisition_data/MeAcqDataqv.h"
#include "acquisition/me_acquisition_data/MeAcqTrialqv.h"
#include "acquisition/me_acquisition_data_process/AcqFilterDataSet.h"
#include "core/markers/MarkerManager.h"
#include "core/sensors/electric/StimTrig.h"
#include "testsupport/TestSupport.h"

namespace {

constexpr INT64 kLength = 1000;
constexpr int kTrig = 4;
const int kKinds[] = {100, 101, 302, 303, 600};  // two MEG, two EEG measurement channels, trigger

// The sample the reader writes for channel c at global sample g: distinct ramps, and code 3 on
// the trigger line over a few pulses.
double sample(int c, INT64 g) {
  if (c == kTrig) {
    const bool on = (g >= 100 && g < 105) || (g >= 1010 && g < 1013) || g == 1150;
    return on ? 3.0 : 0.0;
  }
  return double((c + 1) * (c + 1)) * double(g + 1) + 7.0 * c;
}

// A recording of three trials of kLength samples at 1 kHz with 100 pre-trigger samples.
void prepare(CMeAcqDataqv& d) {
  d.recordInfo.sampleRate = 1000.0;
  d.recordInfo.preTrigPts = 100;
  d.recordInfo.samplesPerTrial = kLength;
  d.recordMode = 1;
  d.trials = new CMeAcqTrialqv*[3]();
  d.trialCount = 3;
  const std::vector<double> zeros(size_t(kLength), 0.0);
  for (int i = 0; i < 3; ++i) {
    d.trials[i] = new CMeAcqTrialqv;
    d.trials[i]->allocateChannels(5);
    for (int c = 0; c < 5; ++c) {
      d.trials[i]->channels[c]->channelType = kKinds[c];
      d.trials[i]->channels[c]->addData(kLength, zeros.data());
    }
  }
  d.acqStatus = kAcqRecording;
}

void write(CMeAcqDataqv& d, INT64 from, INT64 to) {
  for (INT64 g = from; g < to; ++g)
    for (int c = 0; c < 5; ++c) d.trials[g / kLength]->channels[c]->dataWave[g % kLength] = sample(c, g);
  d.publishAcqSamples(to);
}

double at(CMeAcqDataqv& d, int trial, int c, INT64 s) { return d.trials[trial]->channels[c]->dataWave[s]; }

}  // namespace

TEST(FaceAcqDataPrcsOnDataSet, TriggerMarksAndMontageFollowTheRecordingAcrossASwitch) {
  testsupport::MessageBoxRecorder boxes;
  CMeAcqDataqv d;
  prepare(d);
  CAcqFilterDataSet source(&d);
  EXPECT_EQ(source.getSampleRate(), 1000.0);
  EXPECT_DOUBLE_EQ(source.getPreTrigMsc(), 100.0);
  EXPECT_EQ(source.getAcqSample(), kLength);
  EXPECT_EQ(source.getMarkerManager(), d.getMarkerManager());

  auto* stim = new CStimTrigqv;
  auto* set = new ACQ_TRIG_MARK_SETS;
  set->setName = "Tone";
  set->pattern = 3;
  stim->trigMarkSets.Add(set);
  CAcqChnlGeomqv geom;
  geom.m_nGeomType = CAcqChnlGeom::kindTrigger;
  geom.m_pSensor = stim;
  CDadodavozArray<CAcqChnlGeomqv*> list;
  list.Add(&geom);

  CFaceAcqDataPrcsqv face;
  face.montage.montageKind = 1;  // common average of each modality's measurement channels
  auto current = [&] { return d.trials[source.getAcqPosition().trialIndex]; };

  write(d, 0, 900);
  EXPECT_EQ(face.acqScan(&list, &source, current(), nullptr), 1);
  EXPECT_EQ(face.montageTrl(current(), 0, 899, 0), 1);
  write(d, 900, 1200);  // the reader switched to trial 1 and wrote 200 of its samples
  ASSERT_EQ(source.getAcqPosition().trialIndex, 1);
  ASSERT_EQ(current(), d.trials[1]);
  EXPECT_EQ(face.acqScan(&list, &source, current(), nullptr), 1);
  EXPECT_EQ(face.montageTrl(current(), 0, 199, 0), 1);
  // Nothing new: no mark is added twice and no sample is montaged twice.
  EXPECT_EQ(face.acqScan(&list, &source, current(), nullptr), 0);
  EXPECT_EQ(face.montageTrl(current(), 150, 199, 0), 0);

  // The marks sit in the marker store with their trial, sample and latency; the trigger store,
  // which the scans of the recorded data fill, stays empty.
  EXPECT_EQ(d.getTrigManager()->getTotalMarkqv(), 0);
  CMarkerManagerqv* markers = d.getMarkerManager();
  ASSERT_EQ(markers->getTotalMarkqv(), 1);
  CMarkerDataqv* tone = markers->markerAt(0);
  EXPECT_EQ(tone->m_strName, CString("Tone"));
  EXPECT_EQ(tone->m_nTrigValue, 3);
  struct Mark {
    int trial;
    INT64 sample;
    double ms;
  } expected[] = {{0, 100, 0.0}, {1, 10, -90.0}, {1, 150, 50.0}};
  ASSERT_EQ(tone->m_arrMarkPts.GetSize(), INT_PTR(std::size(expected)));
  for (size_t k = 0; k < std::size(expected); ++k) {
    const MarkTrigClass* m = tone->pointAt(INT_PTR(k));
    EXPECT_EQ(m->trial, expected[k].trial) << k;
    EXPECT_EQ(m->channel, kTrig) << k;
    EXPECT_EQ(m->ptBegin, expected[k].sample) << k;
    EXPECT_DOUBLE_EQ(m->timeBegin, expected[k].ms) << k;
  }

  // Each modality's measurement channels lose their common average over the montaged samples
  // only; the trigger line is never touched.
  struct Range {
    int trial;
    INT64 from, to;
    bool montaged;
  } ranges[] = {{0, 0, 900, true}, {0, 900, 1000, false}, {1, 0, 200, true}, {1, 200, 1000, false}};
  int wrong = 0;
  for (const Range& r : ranges) {
    for (INT64 s = r.from; s < r.to; ++s) {
      const INT64 g = r.trial * kLength + s;
      const bool written = g < 1200;
      for (int pair = 0; pair < 2; ++pair) {
        const int a = 2 * pair, b = a + 1;
        const double xa = written ? sample(a, g) : 0.0, xb = written ? sample(b, g) : 0.0;
        const double mean = 0.5 * (xa + xb);
        wrong += at(d, r.trial, a, s) != (r.montaged ? xa - mean : xa);
        wrong += at(d, r.trial, b, s) != (r.montaged ? xb - mean : xb);
      }
      wrong += at(d, r.trial, kTrig, s) != (written ? sample(kTrig, g) : 0.0);
    }
  }
  EXPECT_EQ(wrong, 0);
  EXPECT_TRUE(boxes.texts().empty());
  geom.clean();
}
