// The radiator pipeline: beams and images of one window against the NumPy restatement of
// scripts/make_radiator_goldens.py on MNE's CTF lead fields, a noise-free source found on its
// voxel with its nearest radiator direction, the memory check before the beams, the window
// checks and the matcher set-up.
#include "source/scan_pipelines/meg_basic_process_radiator/MEGWaveRadiatorSrcPrcs.h"

#include "core/markers/MarkerData.h"
#include "source/cai_engines/source_scan_basic_process/VoxelPass.h"
#include "source/scan_pipelines/meg_basic_process_radiator/tests/RadiatorFixture.h"
#include "source/volume_source_image/VolumSourcImag.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <vector>

namespace {

std::vector<std::vector<double>> goldenSamples() {
  std::vector<std::vector<double>> out;
  for (const auto& row : radtest::goldens()["scan"]["data"].items) out.push_back(radtest::numbers(row));
  return out;
}

// Every voxel of window 0 into a new image of 18 values per voxel (the engine's layout).
std::unique_ptr<CVolumSourcImagqv> scanWindow(CMEGWaveRadiatorSrcPrcsqv& pipe, int64_t slices) {
  std::unique_ptr<CVolumSourcImagqv> image(pipe._91getSam4Default(18, slices));
  if (!image) return image;
  if (!pipe._60cInitSelectTrl4SrcScan(0, pipe.mdTrial)) return nullptr;
  for (int64_t v = 0; v < image->getSizeWHD(); ++v) {
    const int ok = pipe.scanMode == CMEGVolumLocal::kScanRealTime
                       ? pipe._81GetMatchCgcMn4BmeaBcmp_realTime(v, 0, image.get())
                       : pipe._81GetMatchCgcMn4BmeaBcmp_accumulat(v, 0, image.get());
    if (!ok) return nullptr;
  }
  return image;
}

}  // namespace

TEST(MEGWaveRadiatorSrcPrcs, BeamsAndImagesAgreeWithTheNumPyRestatement) {
  const auto& g = radtest::goldens()["scan"];
  const struct {
    const char* image;
    int64_t mode, match, slices;
  } cases[] = {
      {"realtime1", CMEGVolumLocal::kScanRealTime, 1, 4},
      {"realtime2", CMEGVolumLocal::kScanRealTime, 2, 4},
      {"accumulation1", CMEGVolumLocal::kScanAccumulation, 1, 3},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.image);
    radtest::RadScan r("ctf75");
    r.build(goldenSamples(), static_cast<int64_t>(g["divisions"].number), static_cast<int64_t>(g["beamSensors"].number));
    r.pipe.scanMode = c.mode;
    r.pipe.matchType = static_cast<int32_t>(c.match);
    r.pipe.sliceCount[0] = c.slices;
    r.setUp();
    CMDataInvRadiatorqv& inv = *r.pipe.radInvData;
    // The directions and the picks of the source voxel, in the slot order of the insertion pick.
    const auto& dirs = g["directions"];
    ASSERT_EQ(inv.m_nRadiators, static_cast<int64_t>(dirs.size()));
    for (int64_t d = 0; d < inv.m_nRadiators; ++d)
      for (int k = 0; k < 3; ++k) EXPECT_NEAR(inv.getRadDirection(d)[k], dirs[static_cast<size_t>(d)][k].number, 1e-15);
    const CSrcRadSnsBeamqv* source = inv.getVxlSnsLf4VxlID(static_cast<int64_t>(g["source"].number));
    ASSERT_NE(source, nullptr);
    for (int64_t d = 0; d < source->count; ++d) {
      const std::vector<double> picks = radtest::numbers(g["picks"][static_cast<size_t>(d)]);
      ASSERT_EQ(source->beams[d].count, static_cast<int64_t>(picks.size()));
      for (size_t i = 0; i < picks.size(); ++i) EXPECT_EQ(source->beams[d].entries[i].chnlID, picks[i]) << d << " " << i;
    }
    const auto image = scanWindow(r.pipe, c.slices);
    ASSERT_TRUE(image);
    ASSERT_EQ(image->getTimeSliceTotal(), c.slices);
    const std::vector<double> ref = radtest::numbers(g["images"][c.image]);
    const int64_t p = image->getDataPts4Voxel(), voxels = image->getSizeWHD();
    ASSERT_EQ(static_cast<int64_t>(ref.size()), c.slices * voxels * 12);
    double worst = 0.0;
    for (int64_t s = 0; s < c.slices; ++s)
      for (int64_t v = 0; v < voxels; ++v)
        for (int64_t k = 0; k < 12; ++k) {
          const double ours = image->getTimeVoxelPt()[s * voxels * p + v * p + k];
          const double want = ref[static_cast<size_t>((s * voxels + v) * 12 + k)];
          const double err = std::fabs(ours - want) / std::max(std::fabs(want), 1e-300);
          if (want == 0.0) {
            EXPECT_EQ(ours, 0.0) << s << " " << v << " " << k;
          } else if (err > worst) {
            worst = err;
            EXPECT_LT(err, 1e-9) << "slice " << s << " voxel " << v << " value " << k << ": " << ours << " vs " << want;
          }
        }
    // Sample 2 carries a zero field: in real time the amplitude match stores nothing for it (the
    // pair match stores its values, which the goldens hold).
    if (c.mode == CMEGVolumLocal::kScanRealTime && c.match == 1) {
      for (int64_t i = 0; i < voxels * p; ++i) ASSERT_EQ(image->getTimeVoxelPt()[2 * voxels * p + i], 0.0);
    }
  }
}

TEST(MEGWaveRadiatorSrcPrcs, ANoiseFreeSourceIsFoundOnItsVoxelWithItsNearestDirection) {
  // EEG lead fields (full rank) so that every direction has its own field: a dipole half a
  // degree off lattice direction `target` (the next ones are several degrees away; the
  // correlation over another beam's own sensors reaches 0.9996), three samples of one sign.
  radtest::RadScan probe("eeg58");
  probe.build({{0.0}}, 9, 36);
  const int64_t source = static_cast<int64_t>(probe.fix.number("source"));
  const std::vector<std::array<double, 3>> dirs = CMDataInvRadiator::radiatorDirections(9);
  const int64_t target = 40;
  const auto& a = dirs[static_cast<size_t>(target)];
  // A unit vector perpendicular to a, then a rotated by 2 degrees toward it.
  std::array<double, 3> q = {a[1] - a[2], a[2] - a[0], a[0] - a[1]};
  const double qn = std::sqrt(q[0] * q[0] + q[1] * q[1] + q[2] * q[2]);
  const double angle = 0.5 * M_PI / 180.0;
  std::array<double, 3> d0;
  for (int k = 0; k < 3; ++k) d0[k] = std::cos(angle) * a[k] + std::sin(angle) * q[k] / qn;
  std::vector<std::vector<double>> samples(3, std::vector<double>(static_cast<size_t>(probe.nSns)));
  for (int64_t t = 0; t < 3; ++t)
    for (int64_t j = 0; j < probe.nSns; ++j) {
      double b = 0.0;
      for (int k = 0; k < 3; ++k) b += probe.leadField(source, j, k) * d0[k];
      samples[static_cast<size_t>(t)][static_cast<size_t>(j)] = (1.0 + t) * 1e-8 * b;
    }
  radtest::RadScan r("eeg58");
  r.build(samples, 9, 36);
  r.setUp();
  const auto image = scanWindow(r.pipe, 3);
  ASSERT_TRUE(image);
  const int64_t p = image->getDataPts4Voxel(), voxels = image->getSizeWHD();
  for (int64_t s = 0; s < 3; ++s) {
    // The best t over the beams (value 2) peaks on the source voxel.
    int64_t peak = 0;
    const double* slice = image->getTimeVoxelPt() + s * voxels * p;
    for (int64_t v = 0; v < voxels; ++v)
      if (slice[v * p + 2] > slice[peak * p + 2]) peak = v;
    EXPECT_EQ(peak, source) << "slice " << s;
  }
  // At the source, the beam with the largest t is the lattice direction nearest to the dipole.
  ASSERT_EQ(r.pipe._60cInitSelectTrl4SrcScan(0, r.pipe.mdTrial), 1);
  int64_t best = -1;
  double bestT = -1.0;
  for (int64_t b = 0; b < r.pipe.getRadiatorCount(); ++b) {
    double out[4];
    ASSERT_EQ(r.pipe.matchBeamSample(source, b, 0, 1, true, out), 4);
    if (out[2] > bestT) bestT = out[2], best = b;
  }
  EXPECT_EQ(best, target);
  EXPECT_TRUE(std::isfinite(bestT));
}

TEST(MEGWaveRadiatorSrcPrcs, BeamsBeyondTheAvailableMemoryAreRefusedBeforeAnythingIsAllocated) {
  // The 5 mm grid: 19,179 voxels, n = 9 (289 directions), 36 sensors per beam.
  constexpr int64_t voxels = 19179, sensors = 72;
  CMDataForwardqv fwd;
  scantest::makeForward(fwd, voxels, sensors, 3, [](int64_t v, int64_t j, int64_t k) { return 1.0 + v + j + k; });
  CMEGWaveRadiatorSrcPrcsqv pipe;
  pipe.setFwd(&fwd);
  ASSERT_NE(pipe.getInvTime(true), nullptr);
  const double need = CMEGWaveRadiatorSrcPrcs02Inv::beamBytes(voxels, 9, 36);
  EXPECT_GT(need, 3.0e9);
  testsupport::MessageBoxRecorder boxes;
  srcscan::setMemoryLimitForTests(need / 4);
  const int built = pipe.fwdVoxSnsLf2InvsVoxSnsLf();
  srcscan::setMemoryLimitForTests(0);
  EXPECT_EQ(built, 0);
  EXPECT_EQ(pipe.radInvData->getVxlSnsLfPt(), nullptr);
  EXPECT_EQ(pipe.radInvData->m_nVoxels, 0);
  ASSERT_EQ(boxes.count(), 1u);
  EXPECT_EQ(boxes.last().Find("Not enough memory for the radiator beams: "), 0);
}

// Beams of no sensors or of every sensor are refused without a message; a lattice the direction
// table cannot hold is told.
TEST(MEGWaveRadiatorSrcPrcs, BeamSizesThatCannotBeBuiltAreRefused) {
  const struct {
    int64_t divisions, sensors;
    const char* message;  // empty: none
  } cases[] = {
      {9, 72, ""},
      {9, 0, ""},
      {1, 36, "The radiator directions need 2 to 1000 lattice values per axis, not 1."},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.divisions << " " << c.sensors);
    radtest::RadScan r("ctf75");
    r.build({{0.0}}, c.divisions, c.sensors);
    r.pipe.autoConfirm = 0;
    testsupport::MessageBoxRecorder boxes;
    EXPECT_EQ(r.pipe.fwdVoxSnsLf2InvsVoxSnsLf(), 0);
    if (*c.message == 0) {
      EXPECT_EQ(boxes.count(), 0u);
    } else {
      EXPECT_EQ(boxes.last(), CString(c.message));
    }
    EXPECT_EQ(r.pipe.radInvData->getVxlSnsLfPt(), nullptr);
  }
}

TEST(MEGWaveRadiatorSrcPrcs, WindowChecksKnowRealTimeAndAccumulationOnly) {
  CMEGWaveRadiatorSrcPrcsqv pipe;
  testsupport::MessageBoxRecorder boxes(IDYES);
  const struct {
    int64_t mode, start, end, slices;
    int force, result;
    int64_t modeAfter, slicesAfter;
    size_t questions;
  } cases[] = {
      {0, 0, 99, 5, 1, 1, 0, 100, 0},
      {1, 0, 99, 500, 1, 1, 1, 100, 0},
      {1, 0, 99, 0, 1, 1, 1, 1, 0},
      {0, 0, 12000, 0, 1, 1, 1, 1, 0},          // 12001 samples: accumulation at once
      {0, 0, 12000, 20000, 1, 1, 1, 12000, 0},  // at most 12000 slices
      {0, 0, 12000, 50, 0, 1, 1, 50, 1},        // asked first without force
      {0, 10, 9, 5, 1, 0, 0, 5, 0},             // no sample
      {2, 0, 99, 5, 1, 0, 2, 5, 0},             // no sequence mode here
  };
  for (const auto& c : cases) {
    boxes.clear();
    pipe.windowOn[0] = 1;
    pipe.scanMode = c.mode;
    pipe.windowStart[0] = c.start;
    pipe.windowEnd[0] = c.end;
    pipe.sliceCount[0] = c.slices;
    EXPECT_EQ(pipe.checkdata4srcscan(c.force), c.result) << c.mode << " " << c.end;
    EXPECT_EQ(pipe.scanMode, c.modeAfter);
    EXPECT_EQ(pipe.sliceCount[0], c.slicesAfter);
    size_t questions = 0;
    for (const CString& t : boxes.texts())
      questions += t == CString("The data size (12000) is too big for real-time source scan, use accumulation instead?");
    EXPECT_EQ(questions, c.questions);
  }
}

TEST(MEGWaveRadiatorSrcPrcs, MatcherSetUpNeedsAKnownTypeAndEnoughBeamSensors) {
  const struct {
    int32_t match;
    int64_t sensors;
    int result;
  } cases[] = {{1, 12, 1}, {2, 12, 1}, {2, 1, 0}, {2, 2, 0}, {3, 12, 0}, {0, 12, 0}};
  for (const auto& c : cases) {
    radtest::RadScan r("ctf75");
    r.build({{1.0}}, 3, c.sensors);
    ASSERT_EQ(r.pipe.fwdVoxSnsLf2InvsVoxSnsLf(), 1);
    r.pipe.autoConfirm = 0;
    r.pipe.matchType = c.match;
    r.pipe.radAmpMatch.m_nKeySns = 50;
    testsupport::MessageBoxRecorder boxes;
    EXPECT_EQ(r.pipe.checkPatternMatchParam(), c.result) << c.match << " " << c.sensors;
    EXPECT_EQ(r.pipe.radAmpMatch.m_nKeySns, c.match == 1 || c.match == 2 ? c.sensors : 50);
    if (c.match != 1 && c.match != 2) {
      EXPECT_EQ(boxes.last(), CString("Pattern Match parameter error!"));
    }
  }
}

TEST(MEGWaveRadiatorSrcPrcs, ImagingRefusesWindowsAndChannelsOutsideTheTrial) {
  radtest::RadScan r("ctf75");
  r.build(goldenSamples(), 3, 12);
  r.setUp();
  std::unique_ptr<CVolumSourcImagqv> image(r.pipe._91getSam4Default(18, 4));
  ASSERT_TRUE(image);
  ASSERT_EQ(r.pipe._60cInitSelectTrl4SrcScan(0, r.pipe.mdTrial), 1);
  EXPECT_EQ(r.pipe._81GetMatchCgcMn4BmeaBcmp_realTime(0, 0, image.get()), 1);
  EXPECT_EQ(r.pipe._81GetMatchCgcMn4BmeaBcmp_realTime(r.nVox, 0, image.get()), 0) << "no such voxel";
  r.pipe.windowEnd[0] = 4;  // one past the trial
  EXPECT_EQ(r.pipe._81GetMatchCgcMn4BmeaBcmp_realTime(0, 0, image.get()), 0);
  r.pipe.windowEnd[0] = 3;
  std::unique_ptr<CVolumSourcImagqv> small(r.pipe._91getSam4Default(18, 2));
  EXPECT_EQ(r.pipe._81GetMatchCgcMn4BmeaBcmp_realTime(0, 0, small.get()), 0) << "fewer slices than samples";
  r.pipe.radInvData->getVxlSnsLf4VxlID(0)->beams[0].entries[0].chnlID = 500;
  EXPECT_EQ(r.pipe._81GetMatchCgcMn4BmeaBcmp_realTime(0, 0, image.get()), 0) << "a channel the trial lacks";
  EXPECT_EQ(r.pipe._91getSam4Default(-1, 4), nullptr) << "-1 is not replaced by defaults";
}

TEST(MEGWaveRadiatorSrcPrcs, TheTrialsMarkedPointMovesTheWindow) {
  // Four zero samples, then the goldens' four: the trial's mark lies 4 samples after the mean
  // mark, so window 0..3 reads samples 4..7 and gives the image of the goldens' samples.
  std::vector<std::vector<double>> samples = goldenSamples();
  const std::vector<double> zero(samples[0].size(), 0.0);
  samples.insert(samples.begin(), 4, zero);
  radtest::RadScan plain("ctf75");
  plain.build(goldenSamples(), 3, 12);
  plain.setUp();
  const auto want = scanWindow(plain.pipe, 4);
  ASSERT_TRUE(want);
  CMarkerDataqv marker;
  marker.addClassifyTrial(0, 0, 104, 104, 1000.0, 0.0);
  marker.addClassifyTrial(1, 0, 96, 96, 1000.0, 0.0);
  ASSERT_EQ(marker.getMeanTrgShft2Syn(), 100);
  for (int fix : {1, 0}) {
    radtest::RadScan r("ctf75");
    r.build(samples, 3, 12);
    r.pipe.windowEnd[0] = 3;
    r.pipe.markerData = &marker;
    r.pipe.fixTriggerShift = fix;
    r.setUp();
    const auto image = scanWindow(r.pipe, 4);
    ASSERT_TRUE(image);
    const int64_t n = 4 * image->getSizeWHD() * image->getDataPts4Voxel();
    bool same = true, zeros = true;
    for (int64_t i = 0; i < n; ++i) {
      same = same && image->getTimeVoxelPt()[i] == want->getTimeVoxelPt()[i];
      zeros = zeros && image->getTimeVoxelPt()[i] == 0.0;
    }
    if (fix) {
      EXPECT_TRUE(same) << "the shifted window reads the goldens' samples";
    } else {
      EXPECT_TRUE(zeros) << "without the shift the window reads the zero samples";
    }
  }
}

TEST(MEGWaveRadiatorSrcPrcs, ImagesAttachedToATrialAreNamedByTheGivenNameOrTheSession) {
  radtest::RadScan r("ctf75");
  r.build({{1.0}}, 3, 12);
  CMDTrialqv* trial = r.data.getTrialqv(0);
  ASSERT_NE(trial, nullptr);
  const struct {
    const char* given;
    const char* name;
  } cases[] = {{"", "S1_trail_0"}, {"Radiator A", "Radiator A"}};
  for (const auto& c : cases) {
    CVolumSourcImagqv* image = r.pipe._91getSam4Default(18, 1);
    ASSERT_NE(image, nullptr);
    ASSERT_EQ(r.pipe.addNewFnctVlum2Trial(image, trial, CString(c.given)), 1);  // the trial owns it now
    EXPECT_EQ(image->getSamName(), CString(c.name));
  }
  EXPECT_EQ(r.pipe.addNewFnctVlum2Trial(nullptr, trial, CString("")), 0);
}
