// The EEG dipole scan on MNE's lead fields: the goodness of fit per voxel agrees with NumPy's
// 1 - |b - L L+ b|^2 / |b|^2 on average-referenced data, whatever reference the recording and
// the lead fields came with, and the noise-free map peaks on the simulated source.
#include "source/scan_pipelines/eeg_basic_process/EEGTrialDataNorm.h"
#include "source/scan_pipelines/eeg_basic_process/tests/EegScanFixture.h"

#include "outside/matrix/MatrixPermut1D.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <sstream>
#include <tuple>

namespace {

// Positions are packed three values to a voxel, so voxel 5 starts at element 15, and the factor
// 1000 turns metres into millimetres. There is no range check: peak must be a voxel index of the
// fixture, which the caller ensures by checking the size of the map before it takes the maximum.
double peakDistanceMm(const inversefixture::Fixture& eeg, int64_t peak) {
  const int64_t source = static_cast<int64_t>(eeg.number("source"));
  const double* p = eeg.values("source_pos");
  return 1000.0 * std::hypot(p[3 * peak] - p[3 * source], p[3 * peak + 1] - p[3 * source + 1],
                             p[3 * peak + 2] - p[3 * source + 2]);
}

}  // namespace

TEST(EegDipoleScan, GoodnessOfFitAgreesWithNumPyUnderAnyReference) {
  // A reference other than the average adds the same value to every electrode: per voxel and
  // component to the lead fields, per sample to the potentials. Both sides must lose it; a
  // scan that referenced only one of them would fit against the left-over offset.
  const inversefixture::Fixture eeg("eeg58");
  ASSERT_TRUE(eeg.ok()) << eeg.error();
  // The largest magnitude in a two-dimensional fixture array. It sets the scale of the shifts
  // below, so that a left-over offset would be at least as large as the data and could not hide in
  // the tolerance.
  auto largest = [&](const char* name) {
    double m = 0.0;
    const std::vector<int64_t> shape = eeg.shape(name);
    for (int64_t i = 0; i < shape[0] * shape[1]; ++i) m = std::max(m, std::fabs(eeg.values(name)[i]));
    return m;
  };
  const double lfSize = largest("gain"), dataSize = largest("fields");
  // The value depends on voxel and component but not on the electrode, as a change of reference
  // does. The factor runs from 1 to 4.7: voxel 2, component 0 gives 14 % 11 = 3 and so 2.11 times
  // the largest gain.
  const std::function<double(int64_t, int64_t)> lfShift = [lfSize](int64_t v, int64_t k) {
    return lfSize * (1.0 + 0.37 * static_cast<double>((v * 7 + k * 3) % 11));
  };
  // At sample 1, the one compared below, the offset is three times the largest potential.
  const std::function<double(int64_t)> dataShift = [dataSize](int64_t t) {
    return dataSize * (2.0 + static_cast<double>(t));
  };
  struct Case {
    const char* fields;
    const char* reference;
    double peakWithinMm;
    bool shiftLeadFields, shiftData;
  };
  // A limit of 0 mm asks for the source voxel's own position; with noise the peak may lie up to 20
  // mm away. The four clean cases share one reference map, since a shift must not change the fit.
  for (const Case& c : {Case{"clean_fields", "gof_clean", 0.0, false, false},
                        Case{"clean_fields", "gof_clean", 0.0, true, false},
                        Case{"clean_fields", "gof_clean", 0.0, false, true},
                        Case{"clean_fields", "gof_clean", 0.0, true, true},
                        Case{"fields", "gof_noisy", 20.0, false, false},
                        Case{"fields", "gof_noisy", 20.0, true, true}}) {
    SCOPED_TRACE(std::string(c.reference) + (c.shiftLeadFields ? " lead fields shifted" : "") +
                 (c.shiftData ? " data shifted" : ""));
    eegscan::Eeg58Scan s;
    // A nullptr here becomes an empty std::function, which build() takes as no offset.
    s.build(c.fields, c.shiftLeadFields ? lfShift : nullptr, c.shiftData ? dataShift : nullptr);
    s.setUp();
    const std::vector<double> gof = s.gofAt(1);  // the fixture's references are of sample 1
    // gofAt() returns an empty vector when a step fails, so the size has to be settled before the
    // loop indexes gof by voxel.
    ASSERT_EQ(static_cast<int64_t>(gof.size()), s.nVox);
    double worst = 0.0;
    // The scan gives per cent and the reference a fraction: 87.5 is compared as 0.875.
    for (int64_t v = 0; v < s.nVox; ++v) worst = std::max(worst, std::fabs(gof[v] / 100.0 - s.eeg.values(c.reference)[v]));
    EXPECT_LT(worst, 1e-10);
    const int64_t peak = std::max_element(gof.begin(), gof.end()) - gof.begin();
    EXPECT_LE(peakDistanceMm(s.eeg, peak), c.peakWithinMm) << "peak " << peak;
    // Scientific notation keeps the digits of a tiny error, which std::to_string would print as
    // 0.000000. Cases with the same reference share a property key, and a later value replaces the
    // earlier one, so the report keeps the figure of the last case.
    std::ostringstream figure;
    figure << std::scientific << worst;
    RecordProperty(c.reference, figure.str());
  }
}

TEST(EegDipoleScan, SelectedElectrodesAndTheirPotentialsShareOneReference) {
  // With strongest-electrode beams each voxel has its own electrode set; the lead fields and
  // the potentials are referenced over that set, so the fitted field has zero sum there and
  // the fit does not depend on an offset of the recording.
  for (int mode : {1, 2, 3}) {
    SCOPED_TRACE(mode);
    std::vector<double> gof[2];
    // The first pass takes the recording as it is, the second adds 1e-3 to all electrodes at all
    // samples. The two maps are compared after both passes.
    for (int shifted = 0; shifted < 2; ++shifted) {
      eegscan::Eeg58Scan s;
      s.build("fields", nullptr, shifted ? std::function<double(int64_t)>([](int64_t) { return 1e-3; }) : nullptr);
      // These settings go between build(), which sets beam mode 0, and setUp(), which chooses the
      // electrodes from them. All three modes end at 20 electrodes: modes 1 and 3 take the total,
      // mode 2 takes 8 normal ones and 4 for each of the 3 components, 8 + 3 * 4 = 20.
      s.pipe.timInvData->m_nBeamMode = mode;
      s.pipe.timInvData->m_nTotalSns = 20;
      s.pipe.timInvData->m_nNormalSns = 8;
      s.pipe.timInvData->m_nVectorSns = 4;
      s.pipe.timInvData->m_nActLf = 2;
      s.setUp();
      const CFISrcElectrodeLf* r = s.pipe.timInvData->getVxlSnsLf4VxlID(17);
      ASSERT_EQ(r->numSns, 20);
      for (int64_t k = 0; k < 3; ++k) {
        // Rounding error grows with the terms added, so the sum is judged against the sum of
        // magnitudes. The strict comparison also fails a lead field of nothing but zeros, for
        // which both sides would be 0.
        double sum = 0.0, size = 0.0;
        for (int64_t j = 0; j < r->numSns; ++j) {
          sum += r->snsLf[j].getLf(k);
          size += std::fabs(r->snsLf[j].getLf(k));
        }
        EXPECT_LT(std::fabs(sum), 1e-12 * size) << "component " << k;
      }
      // Fills dataMtx[0] for voxel 17, with samples as rows and the voxel's 20 chosen electrodes
      // as columns. The row checks must come before gofAt(), which refills the same matrix voxel
      // by voxel.
      ASSERT_EQ(s.pipe._61aGetTimSnsMtx4SrcTrlSlc(17, s.pipe.mdTrial, 0), 1);
      double rowSum = 0.0, rowSize = 0.0;
      for (int64_t j = 0; j < 20; ++j) {
        rowSum += s.pipe.dataMtx[0][1][j];
        rowSize += std::fabs(s.pipe.dataMtx[0][1][j]);
      }
      EXPECT_LT(std::fabs(rowSum), 1e-12 * rowSize);
      EXPECT_NE(s.pipe.mdTrial->getChannel(0)->getDataWave()[1], s.pipe.dataMtx[0][1][0]) << "the trial is not referenced in place";
      gof[shifted] = s.gofAt(1);
      ASSERT_EQ(static_cast<int64_t>(gof[shifted].size()), s.nVox);
    }
    // Both maps are in per cent, so the tolerance is 1e-8 of a percentage point.
    for (size_t v = 0; v < gof[0].size(); ++v) EXPECT_NEAR(gof[0][v], gof[1][v], 1e-8) << v;
  }
}

TEST(EegDipoleScan, NormalisationScalesTheMatricesNotTheTrial) {
  eegscan::Eeg58Scan s;
  s.build("fields");
  s.setUp();
  const std::vector<double> plain = s.gofAt(1);
  ASSERT_FALSE(plain.empty());
  const double before = s.pipe.mdTrial->getChannel(5)->getDataWave()[1];
  // gofAt() left the matrix at the last voxel, so it is filled again for voxel 0 to read the
  // referenced value before normalisation.
  ASSERT_EQ(s.pipe._61aGetTimSnsMtx4SrcTrlSlc(0, s.pipe.mdTrial, 0), 1);
  const double referenced = s.pipe.dataMtx[0][1][5];

  CEEGTrialDataNormqv norm;
  // Finds the factor by which later matrix fills are divided; a matrix filled earlier has to be
  // fetched again to show it.
  ASSERT_EQ(norm.normSelectData4FwdSns(s.pipe.mdTrial, &s.pipe), 1);
  EXPECT_EQ(s.pipe.mdTrial->getChannel(5)->getDataWave()[1], before) << "the user's data are not scaled";
  ASSERT_GT(norm.lastFactor(), 0.0);
  const std::vector<double> scaled = s.gofAt(1);
  ASSERT_EQ(scaled.size(), plain.size());
  // The matrix now belongs to the last voxel while referenced came from voxel 0. They can be
  // compared because beam mode 0 gives both voxels all 58 electrodes, and so the same average.
  EXPECT_NEAR(s.pipe.dataMtx[0][1][5], referenced / norm.lastFactor(), 1e-12 * std::fabs(referenced / norm.lastFactor()));
  // The fit is a ratio of squared norms: dividing the data by f divides the residual and the total
  // by f * f alike, and the percentage stays.
  for (size_t v = 0; v < plain.size(); ++v) EXPECT_NEAR(scaled[v], plain[v], 1e-9) << v;
  EXPECT_EQ(norm.normSelectData4FwdSns(nullptr, &s.pipe), 0);
}

TEST(EegDipoleScan, TrialMatricesOfEveryShapeCarryTheReferencedSamples) {
  eegscan::Eeg58Scan s;
  // Offsets of 1e-3, 2e-3 and 3e-3 on the three samples. They differ by sample, so a row with
  // another sample's average taken off would show.
  s.build("fields", nullptr, [](int64_t t) { return 1e-3 * static_cast<double>(t + 1); });
  s.setUp();
  const int64_t voxel = 40;
  CMMatrix2Dqv timeRows, sensorRows, ranged, rangedT;
  // The _36 calls take a window index, here window 0 with samples 0 to 2. The _37 calls take the
  // first and last sample, both included, so 1 and 2 give two samples. TimSns puts samples in
  // rows, SnsTim electrodes in rows.
  ASSERT_EQ(s.pipe._36getSrcTrlDataSI2MtTimSns(voxel, s.pipe.mdTrial, 0, &timeRows), 1);
  ASSERT_EQ(s.pipe._36getSrcTrlDataSI2MtSnsTim(voxel, s.pipe.mdTrial, 0, &sensorRows), 1);
  ASSERT_EQ(s.pipe._37getSrcTrlData2MtxTimSns(voxel, s.pipe.mdTrial, 1, 2, &ranged), 1);
  ASSERT_EQ(s.pipe._37getSrcTrlData2MtxSnsTim(voxel, s.pipe.mdTrial, 1, 2, &rangedT), 1);
  ASSERT_EQ(timeRows.m_nRows, 3);
  ASSERT_EQ(sensorRows.m_nCols, 3);
  ASSERT_EQ(ranged.m_nRows, 2);
  const double* fields = s.eeg.values("fields");  // already average referenced
  for (int64_t t = 0; t < 3; ++t)
    for (int64_t j = 0; j < s.nSns; ++j) {
      const double expected = fields[t * s.nSns + j];
      // The absolute term 1e-18 covers the rounding left after an offset of up to 3e-3 is taken
      // off again, which can exceed the relative bound where the potential is close to zero.
      EXPECT_NEAR(timeRows[t][j], expected, 1e-12 * std::fabs(expected) + 1e-18) << t << " " << j;
      EXPECT_EQ(sensorRows[j][t], timeRows[t][j]);
      if (t >= 1) {
        // Row 0 of the ranged matrix is sample 1, hence t - 1.
        EXPECT_EQ(ranged[t - 1][j], timeRows[t][j]);
        EXPECT_EQ(rangedT[j][t - 1], timeRows[t][j]);
      }
    }
  CMMatrix2Dqv indexed;
  CMMatrixPermut1Dqv channels, electrodes;
  const CFISrcElectrodeLf* record = s.pipe.timInvData->getVxlSnsLf4VxlID(voxel);
  // This form takes the voxel's record instead of its index and also reports which channel and
  // electrode each row holds: entry 7 of both lists describes row 7.
  ASSERT_EQ(s.pipe._36getSrcTrlDataSI2MtxSnsTimCiSi(record, s.pipe.mdTrial, 0, &indexed, &channels, &electrodes), 1);
  EXPECT_EQ(indexed[7][2], timeRows[2][7]);
  EXPECT_EQ(channels.getData()[7], record->snsLf[7].chnlID);
  EXPECT_EQ(electrodes.getData()[7], record->snsLf[7].snsID);
  // The electrode list may be left out with nullptr. In the range 1 to 2, column 1 is sample 2.
  ASSERT_EQ(s.pipe._37getSrcTrlData2MtxSnsTimCiSi(record, s.pipe.mdTrial, 1, 2, &indexed, &channels, nullptr), 1);
  EXPECT_EQ(indexed[7][1], timeRows[2][7]);
  EXPECT_EQ(s.pipe._37getSrcTrlData2MtxSnsTim(voxel, s.pipe.mdTrial, 0, 0, &rangedT), 0) << "a range ending at 0";
  EXPECT_EQ(s.pipe._37getSrcTrlData2MtxTimSns(voxel, s.pipe.mdTrial, 2, 3, &ranged), 0) << "past the trial";
  EXPECT_EQ(s.pipe._37getSrcTrlData2MtxTimSns(-5, s.pipe.mdTrial, 0, 1, &ranged), 0) << "no such voxel";
}
