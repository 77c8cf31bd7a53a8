#include "source/scan_pipelines/meg_basic_process_spectrum/MEGSpctmSrcPrcs.h"

#include "dataset/channel/MDChannelqv.h"
#include "dataset/megdata/MEGDataqv.h"
#include "dataset/spectrum/SpctmChnl.h"
#include "dataset/spectrum/SpctmTrial.h"
#include "dataset/trial/MDTrialqv.h"
#include "source/cai_engines/source_scan_basic_process/VoxelPass.h"
#include "source/common_forward_leadfield/Grid3D.h"
#include "source/meg_forward_leadfield/MDataForward.h"
#include "source/solver_core/fixture/InverseFixture.h"
#include "source/solver_core/meg/MDataTimeInverse.h"
#include "source/volume_source_image/FaceVolumSourceImage.h"
#include "source/volume_source_image/VolumSourcImag.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <memory>
#include <vector>

// The default box covers every axis to its end: floor(extent / step) + 1 points.
TEST(MEGSpctmSrcPrcs, DefaultGridCoversTheWholeBox) {
  CMEGSpctmSrcPrcsqv p;
  ASSERT_EQ(p.resetSamSettings(), 1);
  const CVolumSourcImagqv* s = p.getSamSettings(false);
  ASSERT_NE(s, nullptr);
  EXPECT_EQ(s->dimX, 27);
  EXPECT_EQ(s->dimY, 17);
  EXPECT_EQ(s->dimZ, 34);
  EXPECT_DOUBLE_EQ(s->rangeZ[0] + (s->dimZ - 1) * s->stepZ, 98.0);
  EXPECT_DOUBLE_EQ(s->rangeY[0] + (s->dimY - 1) * s->stepY, 116.0);
}

TEST(MEGSpctmSrcPrcs, SlicesAndStoreCheck) {
  struct Case {
    int64_t slices;
    int autoYes;
    int64_t slicesAfter;
    int accumulateAfter;
  };
  const Case cases[] = {{12001, 1, 12000, 1}, {12000, 1, 12000, 0}, {0, 1, 1, 0}, {-5, 1, 1, 0}};
  for (const Case& c : cases) {
    CMEGSpctmSrcPrcsqv p;
    p.autoConfirm = c.autoYes;
    p.srcTimeSlices = c.slices;
    EXPECT_EQ(p.checkSrcSlices(), 1);
    EXPECT_EQ(p.srcTimeSlices, c.slicesAfter) << c.slices;
    EXPECT_EQ(p.accumulate, c.accumulateAfter) << c.slices;
  }
  CMEGSpctmSrcPrcsqv p;
  p.activeSelect[2] = 5;
  EXPECT_EQ(p.checkSrcImgStoreParam(5), 1);
  EXPECT_EQ(p.checkSrcImgStoreParam(4), 0);
  p.accumulate = 1;
  EXPECT_EQ(p.checkSrcImgStoreParam(4), 1);
  EXPECT_EQ(p.checkSrcImgStoreParam(5), 0);
  p.srcTimeSlices = 3;
  EXPECT_EQ(p.checkSrcImgStoreParam(-1), 1);
}

// Selections: an end before its begin and a selection outside the spectrogram are refused
// with their messages; a kind not computed is refused silently.
TEST(MEGSpctmSrcPrcs, SelectionsAreCheckedAgainstTheSpectrogram) {
  struct Case {
    const char* name;
    int64_t active[6];
    int kind;
    int computeControl;
    int expectCheck;
    int expectWork;
    const char* message;
  };
  const Case cases[] = {
      {"one point", {3, 3, 0, 2, 5, 0}, 0, 0, 1, 1, ""},
      {"time reversed", {3, 2, 0, 2, 5, 0}, 0, 0, 0, 0, "The selection of spectral time point is wrong!"},
      {"frequency reversed", {0, 2, 0, 5, 4, 0}, 0, 0, 0, 0, "The selection of spectral frequency point is wrong!"},
      {"last time point", {0, 9, 0, 0, 19, 0}, 0, 0, 1, 1, ""},
      {"one past the end", {0, 10, 0, 0, 19, 0}, 0, 0, 1, 0, "The selection of spectral size is wrong!!"},
      {"frequency past the end", {0, 9, 0, 0, 20, 0}, 0, 0, 1, 0, "The selection of spectral size is wrong!!"},
      {"negative begin", {-1, 9, 0, 0, 19, 0}, 0, 0, 1, 0, "The selection of spectral size is wrong!!"},
      {"control not computed", {0, 9, 0, 0, 19, 0}, 1, 0, 1, 0, ""},
      {"active-control not computed", {0, 9, 0, 0, 19, 0}, 2, 0, 1, 0, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    CMEGSpctmSrcPrcsqv p;
    p.autoConfirm = 1;
    for (int i = 0; i < 6; ++i) p.activeSelect[i] = p.controlSelect[i] = c.active[i];
    p.computeControl = c.computeControl;
    EXPECT_EQ(p.checkMEGDataSpctmSelect4srcScan(), c.expectCheck);
    if (c.expectCheck) {
      EXPECT_EQ(p.activeSelect[2], c.active[1] - c.active[0] + 1);
      EXPECT_EQ(p.getSpctmSelect4Work(c.kind, 10, 20), c.expectWork);
    }
    EXPECT_EQ(p.lastMessage, CString(c.message));
    if (c.expectWork) {
      EXPECT_EQ(p.workSelect[0], c.active[0]);
      EXPECT_EQ(p.workSelect[3], c.active[4]);
    }
  }
}

TEST(MEGSpctmSrcPrcs, ImageTypes) {
  CMEGSpctmSrcPrcsqv p;
  p.autoConfirm = 1;
  EXPECT_EQ(p.setSpctmSrcScanImgType(0), 1);
  EXPECT_EQ(p.setSpctmSrcScanImgType(-1), 1);
  EXPECT_EQ(p.setSpctmSrcScanImgType(2), 0);
  EXPECT_EQ(p.imageType, 2);
  EXPECT_EQ(p.lastMessage, CString("Set spectral source image type error!"));
  EXPECT_EQ(p.setSpctmSrcScanImgType(1), 1);
  EXPECT_EQ(p.imageType, 1);
  EXPECT_EQ(p.setSpctmSrcScanImgType(0), 1);
}

// MNE's sphere lead fields of 75 CTF gradiometers (ctf75, 40 voxels). A source at one voxel
// whose complex moment rotates (real and imaginary orientations differ) over 3 frequency
// points: every data type that carries the source localises it noise-free with a perfect fit,
// magnitude included, and the kept moment powers are the source's.
TEST(MEGSpctmSrcPrcs, NoiseFreeComplexSourcesAreFoundExactly) {
  inversefixture::Fixture ctf("ctf75");
  ASSERT_TRUE(ctf.ok()) << ctf.error();
  const std::vector<int64_t> shape = ctf.shape("leadfields");
  const int64_t nVox = shape[0], nSns = shape[1], F = 3;
  const double* lf = ctf.values("leadfields");
  const double* pos = ctf.values("source_pos");
  auto L = [&](int64_t v, int64_t j, int64_t k) { return lf[(v * nSns + j) * 3 + k]; };
  const double amp[F] = {0.5, 3.0, 1.0};
  for (const int type : {CMEGSpctmSrcPrcsqv::kReal, CMEGSpctmSrcPrcsqv::kImag, CMEGSpctmSrcPrcsqv::kMagnitude,
                         CMEGSpctmSrcPrcsqv::kRealImag}) {
    for (const int64_t source : {int64_t{5}, int64_t{21}, int64_t{36}}) {
      SCOPED_TRACE(testing::Message() << "type " << type << " source " << source);
      // Two tangential orientations: (r - centre) x a for two vectors a, 10 and 6 nA m.
      const double r[3] = {pos[3 * source], pos[3 * source + 1], pos[3 * source + 2] - 0.04};
      auto tangential = [&](const double a[3], double size, double out[3]) {
        out[0] = r[1] * a[2] - r[2] * a[1];
        out[1] = r[2] * a[0] - r[0] * a[2];
        out[2] = r[0] * a[1] - r[1] * a[0];
        const double n = std::sqrt(out[0] * out[0] + out[1] * out[1] + out[2] * out[2]);
        for (int k = 0; k < 3; ++k) out[k] *= size / n;
      };
      const double a1[3] = {1, 2, 3}, a2[3] = {-2, 1, 0.5};
      double qr[3], qi[3];
      tangential(a1, 1e-8, qr);
      tangential(a2, 6e-9, qi);
      CMDataTimeInverseqv inv;
      ASSERT_EQ(inversefixture::loadLeadFields(ctf, inv), 1);
      CMEGSpctmSrcPrcsqv p;
      p.autoConfirm = 1;
      p.invData = &inv;
      p.inverse.m_nInvType = CMInverse::kSvd;
      p.patternFit.ccgCmpSelect(4);
      p.dataType = type;
      p.keepSourceMoment = 1;
      ASSERT_EQ(p._06aInitSrcSnsLfGrd4MomBcm(), 1);
      EXPECT_EQ(p.failedVoxels, 0);
      for (int i = 0; i < 3; ++i) ASSERT_EQ(p.work[i].init(1, F, nSns), 1);
      for (int64_t f = 0; f < F; ++f) {
        for (int64_t j = 0; j < nSns; ++j) {
          double br = 0, bi = 0;
          for (int k = 0; k < 3; ++k) {
            br += L(source, j, k) * qr[k];
            bi += L(source, j, k) * qi[k];
          }
          p.work[0].at(0, f, j) = amp[f] * br;
          p.work[1].at(0, f, j) = amp[f] * bi;
          p.work[2].at(0, f, j) = amp[f] * std::hypot(br, bi);
        }
      }
      std::vector<double> gof(static_cast<size_t>(nVox), -1.0);
      std::vector<double> values(21);
      double power = 0, mean = 0;
      for (int64_t v = 0; v < nVox; ++v) {
        ASSERT_EQ(p._06cPrepareVoxelMatrices(v), 1);
        ASSERT_EQ(p._07bGetMom_LfPickSnsBcm(v, 0), 1);
        int64_t count = 21;
        ASSERT_EQ(p._07elfdPickSnsSpctmSI(v, 0, count, values.data()), 1);
        EXPECT_EQ(count, 18);
        gof[v] = values[2];
        if (v == source) {
          power = values[6];
          mean = values[15];
          EXPECT_EQ(values[7], 1.0) << "frequency index of the strongest point";
        }
      }
      int64_t peak = 0;
      for (int64_t v = 1; v < nVox; ++v)
        if (gof[v] > gof[peak]) peak = v;
      EXPECT_EQ(peak, source);
      EXPECT_NEAR(gof[source], 100.0, 1e-7);
      double pr = 0, pi = 0;
      for (int k = 0; k < 3; ++k) {
        pr += qr[k] * qr[k];
        pi += qi[k] * qi[k];
      }
      const double per = (type == CMEGSpctmSrcPrcsqv::kReal ? pr : type == CMEGSpctmSrcPrcsqv::kImag ? pi : pr + pi);
      EXPECT_NEAR(power, 9.0 * per, 1e-6 * 9.0 * per);
      EXPECT_NEAR(mean, (0.25 + 9.0 + 1.0) / 3 * per, 1e-6 * per);
    }
  }
}

// setSpctmSrcScanImgType chooses the moment method by keep source moment ("use" leaves the
// kept powers alone, "keep" sets them) and the image method by the type (goodness of fit, 18
// values; spatial filter, 9 values after clearing the rest, count left); a refused type leaves
// the methods as they were.
TEST(MEGSpctmSrcPrcs, ImageTypeChoosesTheMomentAndImageMethods) {
  inversefixture::Fixture ctf("ctf75");
  ASSERT_TRUE(ctf.ok()) << ctf.error();
  CMDataTimeInverseqv inv;
  ASSERT_EQ(inversefixture::loadLeadFields(ctf, inv), 1);
  struct Case {
    const char* name;
    int keep, type, accepted;
    int64_t countAfter;  // -1: left as passed
    bool powerKept;
  };
  const Case cases[] = {
      {"use, fit", 0, 0, 1, 18, false},
      {"keep, fit", 1, 0, 1, 18, true},
      {"use, spatial filter", 0, 1, 1, -1, false},
      {"keep, type 2 refused: the fit stays", 1, 2, 0, 18, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    CMEGSpctmSrcPrcsqv p;
    p.autoConfirm = 1;
    p.invData = &inv;
    p.dataType = CMEGSpctmSrcPrcsqv::kReal;
    p.valuesPerVoxel = 21;
    ASSERT_EQ(p._06aInitSrcSnsLfGrd4MomBcm(), 1);
    const CFISrcSnsLf* voxel = inv.getVxlSnsLf4VxlID(4);
    ASSERT_EQ(p.work[0].init(1, 2, voxel->numSns), 1);
    for (int64_t f = 0; f < 2; ++f)
      for (int64_t j = 0; j < voxel->numSns; ++j) p.work[0].at(0, f, j) = (f + 1.0) * voxel->snsLf[j].lf[0];
    ASSERT_EQ(p._06cPrepareVoxelMatrices(4), 1);
    p.keepSourceMoment = c.keep;
    EXPECT_EQ(p.setSpctmSrcScanImgType(c.type), c.accepted);
    EXPECT_EQ(p.imageType, c.type);
    p.maxMomentPower = p.meanMomentPower = -7.0;
    ASSERT_EQ(p._07bGetMom_LfPickSnsBcm(4, 0), 1);
    EXPECT_EQ(p.maxMomentPower != -7.0, c.powerKept);
    std::vector<double> values(21, -3.0);
    int64_t count = 21;
    ASSERT_EQ(p._07elfdPickSnsSpctmSI(4, 0, count, values.data()), 1);
    EXPECT_EQ(count, c.countAfter < 0 ? 21 : c.countAfter);
    if (c.powerKept) {
      EXPECT_EQ(values[6], p.maxMomentPower);
      EXPECT_EQ(values[15], p.meanMomentPower);
    }
    if (c.type == 1) EXPECT_EQ(values[17], 0.0) << "the spatial filter clears the values it is given";
    if (c.type != 1) EXPECT_NE(values[17], -3.0) << "the fit writes 18 values";
  }
}

// Unknown data types are refused by every step; a voxel put out of use is not scanned.
TEST(MEGSpctmSrcPrcs, RefusesUnknownDataTypesAndUnusedVoxels) {
  inversefixture::Fixture ctf("ctf75");
  ASSERT_TRUE(ctf.ok()) << ctf.error();
  CMDataTimeInverseqv inv;
  ASSERT_EQ(inversefixture::loadLeadFields(ctf, inv), 1);
  CMEGSpctmSrcPrcsqv p;
  p.invData = &inv;
  ASSERT_EQ(p._06aInitSrcSnsLfGrd4MomBcm(), 1);
  for (int i = 0; i < 3; ++i) ASSERT_EQ(p.work[i].init(1, 2, inv.getNumSns()), 1);
  std::vector<double> values(18);
  int64_t count = 18;
  p.dataType = 3;
  EXPECT_EQ(p._06cPrepareVoxelMatrices(0), 0);
  EXPECT_EQ(p._07bGetMom_LfPickSnsBcm(0, 0), 0);
  EXPECT_EQ(p._07elfdPickSnsSpctmSI(0, 0, count, values.data()), 0);
  p.dataType = CMEGSpctmSrcPrcsqv::kRealImag;
  ASSERT_EQ(p._06cPrepareVoxelMatrices(1), 1);
  inv.getVxlSnsLf4VxlID(1)->inUse = 0;
  EXPECT_EQ(p._06cPrepareVoxelMatrices(1), 0);
  EXPECT_EQ(p._07bGetMom_LfPickSnsBcm(1, 0), 0);
  EXPECT_EQ(p._06cPrepareVoxelMatrices(-1), 0);
  EXPECT_EQ(p._06cPrepareVoxelMatrices(inv.getNumVxl()), 0);
  // Measured blocks of another sensor count do not fit the voxel's picks.
  ASSERT_EQ(p.work[0].init(1, 2, inv.getNumSns() - 1), 1);
  EXPECT_EQ(p._06cPrepareVoxelMatrices(0), 0);
}

namespace {

// Forward data of nVox voxels on an nVox x 1 x 1 grid and nSns sensors (channel j = sensor j).
template <class Lf>
void makeForward(CMDataForwardqv& fwd, int64_t nVox, int64_t nSns, int64_t nLf, Lf lf) {
  CGrid3D grid;
  grid.width = nVox;
  grid.height = grid.depth = 1;
  grid.step = 10.0;
  grid.endX = grid.step * nVox;
  grid.endY = grid.endZ = grid.step;
  ASSERT_EQ(fwd.initFwdPosGrd(&grid), 1);
  fwd.fwChnl = new CForwardChnlqv;
  fwd.fwChnl->records = new CForwardC0SnsCoilsqv[static_cast<size_t>(nSns)];
  fwd.fwChnl->numChnl = fwd.fwChnl->numMea = nSns;
  fwd.numSns = nSns;
  ASSERT_EQ(fwd.initVoxSnsLfx(nVox, nSns, nLf), 1);
  for (int64_t v = 0; v < nVox; ++v) {
    for (int64_t j = 0; j < nSns; ++j) {
      CFISnsLf& r = fwd.getVoxSnsLfx()[v].snsLf[j];
      r.chnlID = j;
      r.snsID = j;
      for (int64_t k = 0; k < nLf; ++k) r.lf[k] = lf(v, j, k);
    }
  }
}

std::vector<int64_t> picked(const CMDataTimeInverseqv& inv, int64_t v) {
  const CFISrcSnsLf* r = inv.getVxlSnsLf4VxlID(v);
  std::vector<int64_t> out;
  for (int64_t j = 0; j < r->numSns; ++j) out.push_back(r->snsLf[j].chnlID);
  return out;
}

}  // namespace

// The picks per mode on 12 sensors whose lead-field components are known permutations: the
// order is largest key first; mode 5 builds mode 2's lists and is stored as 2; counts above
// the sensor count take every sensor once, while mode 2 keeps every component's group even when
// the groups together hold more places than there are sensors.
TEST(MEGSpctmSrcPrcs, SensorPicksFollowTheirKeys) {
  const int64_t nVox = 2, nSns = 12;
  // Component k of sensor j: distinct magnitudes, sign alternating; voxel 1 reverses sensors.
  auto lf = [](int64_t v, int64_t j, int64_t k) {
    const int64_t s = v == 0 ? j : nSns - 1 - j;
    const int64_t mult[3] = {5, 7, 11};                   // coprime with 12: no ties
    const int64_t rank = (s * mult[k] + 3 * k) % nSns;  // a permutation of the sensors per component
    return (1.0 + rank) * (s % 2 == 0 ? 1.0 : -1.0) * (k == 0 ? 1.0 : 0.01 * (k + 1));
  };
  auto order = [&](int64_t v, auto key) {
    std::vector<int64_t> idx(nSns);
    for (int64_t j = 0; j < nSns; ++j) idx[j] = j;
    std::stable_sort(idx.begin(), idx.end(), [&](int64_t a, int64_t b) { return key(v, a) > key(v, b); });
    return idx;
  };
  auto strength = [&](int64_t v, int64_t j) {
    double s = 0;
    for (int k = 0; k < 3; ++k) s += lf(v, j, k) * lf(v, j, k);
    return s;
  };
  auto comp = [&](int64_t k) { return [&, k](int64_t v, int64_t j) { return std::fabs(lf(v, j, k)); }; };
  struct Case {
    const char* name;
    int mode, total, normal, vector, component;
    int ok;
    int storedMode;
  };
  const Case cases[] = {
      {"all", 0, 5, 0, 0, 0, 1, 0},          {"strength", 1, 5, 0, 0, 0, 1, 1},
      {"component 2", 3, 4, 0, 0, 2, 1, 3},  {"normal and vector", 2, 0, 3, 2, 0, 1, 2},
      {"prox", 5, 0, 3, 2, 0, 1, 2},         {"vector only", 2, 0, 0, 4, 0, 1, 2},
      {"more than sensors", 1, 40, 0, 0, 0, 1, 1}, {"groups past the sensors", 2, 0, 3, 4, 0, 1, 2},
      {"two sensors", 1, 2, 0, 0, 0, 0, 0},
      {"component outside", 3, 4, 0, 0, 3, 0, 0}, {"unknown mode", 6, 4, 0, 0, 0, 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    CMDataForwardqv fwd;
    makeForward(fwd, nVox, nSns, 3, lf);
    CMDataTimeInverseqv inv;
    inv.m_nBeamMode = c.mode;
    inv.m_nTotalSns = c.total;
    inv.m_nNormalSns = c.normal;
    inv.m_nVectorSns = c.vector;
    inv.m_nActLf = c.component;
    CMEGSpctmSrcPrcsqv p;
    p.fwdData = &fwd;
    p.invData = &inv;
    ASSERT_EQ(p.fwdVoxSnsLf2InvsVoxSnsLf(), c.ok);
    if (!c.ok) continue;
    EXPECT_EQ(inv.m_nBeamMode, c.storedMode);
    EXPECT_EQ(inv.m_nFwdSns, nSns);
    for (int64_t v = 0; v < nVox; ++v) {
      std::vector<int64_t> want;
      switch (c.mode) {
        case 0:
          for (int64_t j = 0; j < nSns; ++j) want.push_back(j);
          break;
        case 1: {
          const std::vector<int64_t> o = order(v, strength);
          want.assign(o.begin(), o.begin() + std::min<int64_t>(c.total, nSns));
          break;
        }
        case 3: {
          const std::vector<int64_t> o = order(v, comp(c.component));
          want.assign(o.begin(), o.begin() + c.total);
          break;
        }
        default: {
          const std::vector<int64_t> o = order(v, strength);
          want.assign(o.begin(), o.begin() + c.normal);
          for (int64_t k = 0; k < 3; ++k) {
            const std::vector<int64_t> ok = order(v, comp(k));
            want.insert(want.end(), ok.begin(), ok.begin() + c.vector);
          }
        }
      }
      EXPECT_EQ(picked(inv, v), want) << "voxel " << v;
      // The picked entries carry their sensor's lead fields.
      const CFISrcSnsLf* r = inv.getVxlSnsLf4VxlID(v);
      for (int64_t j = 0; j < r->numSns; ++j)
        EXPECT_EQ(r->snsLf[j].getLf(1), lf(v, r->snsLf[j].chnlID, 1));
    }
  }
}

// The whole chain on ctf75 for the three scan kinds (lead-field picks, field beams, field-beam
// pairs): forward lead fields, all-sensor picks, operators, the trial's
// channel spectra (2 time x 3 frequency points, source at one voxel with a rotating moment
// whose size changes over time), the default image and the parallel scan. Each slice peaks at
// the source with a perfect fit, a voxel put out of use stays 0, 1 and 8 threads give the
// same bits, a stopped scan says so, and an image beyond the available memory is refused.
TEST(MEGSpctmSrcPrcs, TrialScanFindsTheSourceOnAnyThreadCount) {
  inversefixture::Fixture ctf("ctf75");
  ASSERT_TRUE(ctf.ok()) << ctf.error();
  const std::vector<int64_t> shape = ctf.shape("leadfields");
  const int64_t nVox = shape[0], nSns = shape[1], T = 2, F = 3, source = 27;
  const double* lf = ctf.values("leadfields");
  auto L = [&](int64_t v, int64_t j, int64_t k) { return lf[(v * nSns + j) * 3 + k]; };
  CMDataForwardqv fwd;
  makeForward(fwd, nVox, nSns, 3, L);
  const double qr[3] = {3e-9, -7e-9, 2e-9}, qi[3] = {-4e-9, 1e-9, 5e-9};
  CMDTrialqv trial;
  ASSERT_EQ(trial.allocateChannels(static_cast<int>(nSns)), 1);
  for (int64_t j = 0; j < nSns; ++j) {
    CSpctmChnlqv* s = trial.getChannel(static_cast<int>(j))->getSpctmChnl(true, 0);
    s->m_timePt = T;
    s->m_freqPt = F;
    double br = 0, bi = 0;
    for (int k = 0; k < 3; ++k) {
      br += L(source, j, k) * qr[k];
      bi += L(source, j, k) * qi[k];
    }
    for (int plane = 0; plane < 4; ++plane) {
      delete[] s->m_pSpctm[plane];
      s->m_pSpctm[plane] = CSpctmChnl::newPlane(T, F, false);
      for (int64_t t = 0; t < T; ++t)
        for (int64_t f = 0; f < F; ++f) {
          const double a = (1.0 + t) * (f == 1 ? 2.0 : 1.0);
          const double v[4] = {a * br, a * bi, a * std::hypot(br, bi), std::atan2(bi, br)};
          s->m_pSpctm[plane][t * F + f] = v[plane];
        }
    }
  }
  CSpctmTrialqv* spectrogram = trial.getSpctmTrial(true, 0);
  spectrogram->m_timePt = T;
  spectrogram->m_freqPt = F;

  for (const int scanKind : {0, 1, 2})
  for (const int type : {CMEGSpctmSrcPrcsqv::kRealImag, CMEGSpctmSrcPrcsqv::kMagnitude, CMEGSpctmSrcPrcsqv::kReal}) {
    SCOPED_TRACE(testing::Message() << "scan kind " << scanKind << " type " << type);
    std::vector<double> bits[2];
    for (const int threads : {1, 8}) {
      CMDataTimeInverseqv inv;
      inv.m_nBeamMode = 0;
      inv.m_nKeySns = scanKind == 2 ? 12 : 30;  // the beam of the field-picked kinds
      CMEGSpctmSrcPrcsqv p;
      p.scanKind = scanKind;
      p.sensorBeam.patternFit.ccgCmpSelect(4);
      p.cxcBeam.patternFit.ccgCmpSelect(4);
      p.autoConfirm = 1;
      p.fwdData = &fwd;
      p.invData = &inv;
      p.inverse.m_nInvType = CMInverse::kSvd;
      p.patternFit.ccgCmpSelect(4);
      p.dataType = type;
      p.keepSourceMoment = 1;
      p.activeSelect[0] = 0;
      p.activeSelect[1] = T - 1;
      p.activeSelect[3] = 0;
      p.activeSelect[4] = F - 1;
      p.srcTimeSlices = T;
      ASSERT_EQ(p.checkMEGDataSpctmSelect4srcScan(), 1);
      ASSERT_EQ(p.fwdVoxSnsLf2InvsVoxSnsLf(), 1);
      ASSERT_EQ(p._06aInitSrcSnsLfGrd4MomBcm(), 1);
      inv.getVxlSnsLf4VxlID(3)->inUse = 0;
      std::unique_ptr<CVolumSourcImagqv> image(p._91getSam4Default(-1, -1));
      ASSERT_NE(image, nullptr);
      ASSERT_EQ(image->getSizeWHD(), nVox);
      ASSERT_EQ(image->getTimeSliceTotal(), T);
      ASSERT_EQ(p.scanTrialSpectra(&trial, 0, image.get(), threads), 1);
      EXPECT_EQ(p.failedVoxels, 0);
      const int64_t P = 21;
      const double* img = image->getTimeVoxelPt();
      for (int64_t t = 0; t < T; ++t) {
        const double* slice = img + t * nVox * P;
        int64_t peak = 0;
        for (int64_t v = 0; v < nVox; ++v)
          if (slice[v * P + 2] > slice[peak * P + 2]) peak = v;
        EXPECT_EQ(peak, source) << "slice " << t;
        EXPECT_NEAR(slice[source * P + 2], 100.0, 1e-7);
        EXPECT_EQ(slice[source * P + 7], 1.0) << "strongest frequency";
        for (int64_t k = 0; k < P; ++k) EXPECT_EQ(slice[3 * P + k], 0.0) << "unused voxel";
      }
      bits[threads == 1 ? 0 : 1].assign(img, img + nVox * P * T);
      if (threads == 8) {
        std::atomic<int32_t> stop{1};
        EXPECT_EQ(p.scanTrialSpectra(&trial, 0, image.get(), threads, &stop), 0);
        srcscan::setMemoryLimitForTests(1000.0);
        EXPECT_EQ(p._91getSam4Default(-1, -1), nullptr);
        srcscan::setMemoryLimitForTests(0);
        EXPECT_EQ(p.lastMessage.Left(22), CString("Not enough memory for "));
        // The store check: slices other than the active time points make no image.
        p.srcTimeSlices = T + 1;
        EXPECT_EQ(p._91getSam4Default(-1, -1), nullptr);
      }
    }
    EXPECT_TRUE(bits[0] == bits[1]) << "1 and 8 threads differ";
  }
}

// Names of attached images; summed images divided by their count and attached to the sum
// trial with the mode's label.
TEST(MEGSpctmSrcPrcs, ImagesAreNamedSummedAndAttached) {
  CMDataForwardqv fwd;
  makeForward(fwd, 4, 3, 3, [](int64_t v, int64_t j, int64_t k) { return 1.0 + v + j + k; });
  CMEGDataqv data;
  ASSERT_EQ(data.initMEGData(3, 3, 4), 1);
  data.setSessionName(CString("S1"));
  ASSERT_EQ(data.setCurrentTrialIndx(0), 1);
  CMEGSpctmSrcPrcsqv p;
  p.autoConfirm = 1;
  p.fwdData = &fwd;
  p.megData = &data;
  p.valuesPerVoxel = 2;
  p.activeSelect[2] = 1;
  p.srcTimeSlices = 1;
  struct Case {
    int mode;
    int count;
    const char* label;
    const char* name;
    double value;
  };
  const Case cases[] = {{0, 1, "", "S1_trail_0", 8.0}, {1, 1, "All", "S1_trail_0All", 8.0},
                        {1, 4, "All", "S1_trail_0All", 2.0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    CMDTrialqv sum;
    CVolumSourcImagqv* a = p._91getSam4Default(-1, -1);
    std::unique_ptr<CVolumSourcImagqv> one(p._91getSam4Default(-1, -1));
    ASSERT_NE(a, nullptr);
    ASSERT_NE(one, nullptr);
    for (int64_t i = 0; i < 8; ++i) one->getTimeVoxelPt()[i] = 8.0;
    ASSERT_EQ(CMEGSpctmSrcPrcsqv::addImage2Sum(one.get(), a), 1);
    p.trialSelectMode = c.mode;
    ASSERT_EQ(p._99addSamSum2TrlSum(a, nullptr, nullptr, &sum, c.count), 1);
    CFaceVolumSourceImageqv* face = sum.getVolumeSrcFaceqv(false);
    ASSERT_NE(face, nullptr);
    ASSERT_EQ(face->getTotalSamFiles(), 1);
    EXPECT_EQ(face->samFiles[0]->getSamName(), CString(c.name));
    EXPECT_EQ(face->samFiles[0]->getTimeVoxelPt()[5], c.value);
    CString note;
    note.Format("%s %d trl summational image", c.label, c.count);
    EXPECT_EQ(face->samFiles[0]->notes.Right(note.GetLength()), note);
  }
  // An attached image focuses all its slices: the display range reaches a value of a later slice.
  {
    CVolumSourcImagqv* two = p._91getSam4Default(-1, 2);
    ASSERT_NE(two, nullptr);
    ASSERT_EQ(two->getTimeSliceTotal(), 2);
    const int64_t perSlice = two->getSizeWHD() * two->getDataPts4Voxel();
    for (int64_t i = 0; i < 2 * perSlice; ++i) two->getTimeVoxelPt()[i] = i < perSlice ? 1.0 : 5.0;
    CMDTrialqv trial;
    ASSERT_EQ(p.addNewFnctVlum2Trial(two, &trial, CString("")), 1);
    EXPECT_EQ(two->showHigh[0], 5.0);
  }
  // Another layout is not added; without a sum trial nothing is attached.
  std::unique_ptr<CVolumSourcImagqv> a(p._91getSam4Default(-1, -1)), b(p._91getSam4Default(3, -1));
  EXPECT_EQ(CMEGSpctmSrcPrcsqv::addImage2Sum(a.get(), b.get()), 0);
  EXPECT_EQ(p._99addSamSum2TrlSum(a.get(), nullptr, nullptr, nullptr, 2), 0);
}

// One trial, active and control spectrograms: each kind gets its own image (the control one
// has its own time points), the sums receive them; a stopped scan attaches nothing.
TEST(MEGSpctmSrcPrcs, TrialKindsAttachWholeImagesOrNothing) {
  const int64_t nVox = 3, nSns = 5, F = 2;
  CMDataForwardqv fwd;
  auto L = [](int64_t v, int64_t j, int64_t k) { return std::cos(1.0 + v * 3.1 + j * 1.7 + k * 0.9); };
  makeForward(fwd, nVox, nSns, 3, L);
  CMDTrialqv trial;
  ASSERT_EQ(trial.allocateChannels(static_cast<int>(nSns)), 1);
  const int64_t points[2] = {3, 2};
  for (int kind = 0; kind < 2; ++kind) {
    for (int64_t j = 0; j < nSns; ++j) {
      CSpctmChnlqv* s = trial.getChannel(static_cast<int>(j))->getSpctmChnl(true, kind);
      s->m_timePt = points[kind];
      s->m_freqPt = F;
      for (int plane = 0; plane < 4; ++plane) {
        delete[] s->m_pSpctm[plane];
        s->m_pSpctm[plane] = CSpctmChnl::newPlane(points[kind], F, false);
        for (int64_t i = 0; i < points[kind] * F; ++i) s->m_pSpctm[plane][i] = L(1, j, plane % 3) * (1.0 + i);
      }
    }
    CSpctmTrialqv* sp = trial.getSpctmTrial(true, kind);
    sp->m_timePt = points[kind];
    sp->m_freqPt = F;
  }
  CMDataTimeInverseqv inv;
  inv.m_nBeamMode = 0;
  CMEGSpctmSrcPrcsqv p;
  p.autoConfirm = 1;
  p.fwdData = &fwd;
  p.invData = &inv;
  p.patternFit.ccgCmpSelect(4);
  p.computeControl = 1;
  const int64_t active[6] = {0, 2, 3, 0, 1, 2}, control[6] = {0, 1, 2, 0, 1, 2};
  for (int i = 0; i < 6; ++i) {
    p.activeSelect[i] = active[i];
    p.controlSelect[i] = control[i];
  }
  p.srcTimeSlices = 3;
  ASSERT_EQ(p.fwdVoxSnsLf2InvsVoxSnsLf(), 1);
  ASSERT_EQ(p._06aInitSrcSnsLfGrd4MomBcm(), 1);

  std::atomic<int32_t> stop{1};
  EXPECT_EQ(p.scanTrialKinds(&trial, nullptr, 2, &stop), 0);
  EXPECT_EQ(p.lastMessage, CString("Spectral source scan stopped."));
  EXPECT_EQ(trial.getVolumeSrcFaceqv(false) == nullptr ? 0 : trial.getVolumeSrcFaceqv(false)->getTotalSamFiles(), 0);

  std::unique_ptr<CVolumSourcImagqv> sumA(p._91getSam4Default(-1, 3)), sumC(p._91getSam4Default(-1, 2));
  CVolumSourcImagqv* const sums[3] = {sumA.get(), sumC.get(), nullptr};
  ASSERT_EQ(p.scanTrialKinds(&trial, sums, 2), 1);
  CFaceVolumSourceImageqv* face = trial.getVolumeSrcFaceqv(false);
  ASSERT_NE(face, nullptr);
  ASSERT_EQ(face->getTotalSamFiles(), 2);
  EXPECT_EQ(face->samFiles[0]->getTimeSliceTotal(), 3);
  EXPECT_EQ(face->samFiles[1]->getTimeSliceTotal(), 2);
  EXPECT_EQ(face->samFiles[1]->getSamName(), CString("FV"));  // no dataset set
  const int64_t n = nVox * 21 * 2;
  for (int64_t i = 0; i < n; ++i) EXPECT_EQ(sumC->getTimeVoxelPt()[i], face->samFiles[1]->getTimeVoxelPt()[i]);
  double any = 0;
  for (int64_t i = 0; i < n; ++i) any += std::fabs(sumC->getTimeVoxelPt()[i]);
  EXPECT_GT(any, 0.0);
}

// The trial check: the parts the data type needs, the spectrogram, and sensors that fit the
// trial's channels and were chosen as the spectrogram's channels were (good sensors only).
TEST(MEGSpctmSrcPrcs, TrialCheckWantsTheDataTypesPartsAndMatchingSensors) {
  const int64_t nSns = 4;
  struct Case {
    const char* name;
    int type;
    int planes;        // bit mask of the planes the channel spectra hold
    int channels;      // channels of the trial
    int64_t badIndex;  // a forward sensor's channel index, or -1 for none changed
    int goodOnly;      // the spectrogram's good-sensors-only value (the forward set keeps 1)
    int expect;
    bool message;
  };
  const Case cases[] = {
      {"real and imaginary", CMEGSpctmSrcPrcsqv::kRealImag, 0x3, 4, -1, 1, 1, false},
      {"imaginary missing", CMEGSpctmSrcPrcsqv::kRealImag, 0x1, 4, -1, 1, 0, false},
      {"magnitude", CMEGSpctmSrcPrcsqv::kMagnitude, 0x4, 4, -1, 1, 1, false},
      {"magnitude missing", CMEGSpctmSrcPrcsqv::kMagnitude, 0x3, 4, -1, 1, 0, false},
      {"angle type", 3, 0xF, 4, -1, 1, 0, false},
      {"fewer channels", CMEGSpctmSrcPrcsqv::kReal, 0x1, 3, -1, 1, 0, true},
      {"index outside", CMEGSpctmSrcPrcsqv::kReal, 0x1, 4, 4, 1, 0, true},
      {"spectra of all sensors", CMEGSpctmSrcPrcsqv::kReal, 0x1, 4, -1, 0, 0, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    CMDataForwardqv fwd;
    makeForward(fwd, 2, nSns, 3, [](int64_t v, int64_t j, int64_t k) { return 1.0 + v + j * k; });
    if (c.badIndex >= 0) fwd.getVoxSnsLfx()[0].snsLf[1].chnlID = c.badIndex;
    CMDTrialqv trial;
    ASSERT_EQ(trial.allocateChannels(c.channels), 1);
    for (int j = 0; j < c.channels; ++j) {
      CSpctmChnlqv* s = trial.getChannel(j)->getSpctmChnl(true, 0);
      s->m_timePt = 2;
      s->m_freqPt = 2;
      for (int plane = 0; plane < 4; ++plane) {
        if (!(c.planes & (1 << plane))) continue;
        delete[] s->m_pSpctm[plane];
        s->m_pSpctm[plane] = CSpctmChnl::newPlane(2, 2, true);
      }
    }
    trial.getSpctmTrial(true, 0)->m_analysisFlag[0] = c.goodOnly;
    CMEGSpctmSrcPrcsqv p;
    p.autoConfirm = 1;
    p.fwdData = &fwd;
    p.dataType = c.type;
    EXPECT_EQ(p.checkTrlSpctmData4SrcScn(&trial, 0, true), c.expect);
    EXPECT_EQ(p.lastMessage, CString(c.message ? "The  sensors in Forward-Inverse and the channel spectral data does not match!?" : ""));
    if (c.message) {
      EXPECT_EQ(p.checkTrlSpctmData4SrcScn(&trial, 0, false), 1);
    }
    EXPECT_EQ(p.checkTrlSpctmData4SrcScn(&trial, 1, false), 0) << "no control spectra";
  }
}
