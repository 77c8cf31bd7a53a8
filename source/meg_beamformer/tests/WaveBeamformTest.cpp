// The wave beamformer: the coherence matrix of a voxel's sensors at a time point, the source
// orientation from its loaded inverse against SciPy, the computed-field coherence and the
// refusals.
#include "source/meg_beamformer/WaveBeamform.h"

#include "platform/testsupport/TestSupport.h"

#include "analysis/channel_coherence/SnsCohData.h"
#include "analysis/channel_coherence/SnsCohFace.h"
#include "dataset/megdata/MEGDataqv.h"
#include "dataset/trial/MDTrialqv.h"
#include "source/common_forward_leadfield/Grid3D.h"
#include "source/meg_forward_leadfield/FISrcSnsLf.h"
#include "source/meg_forward_leadfield/ForwardChnl.h"
#include "source/meg_forward_leadfield/MDataForward.h"
#include "source/scan_pipelines/meg_basic_process_cxc/MEGCxcSrcPrcs.h"
#include "source/solver_core/fixture/InverseFixture.h"
#include "source/solver_core/meg/MDataTimeInverse.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace {

using inversefixture::Fixture;

// A wave beamformer over the eeg58 lead fields with a coherence package whose active class
// holds the noise covariance at every time point but the data covariance at time 2 (= active
// start 1 + t 1).
struct Bound {
  Bound() : fixture("eeg58") {
    if (!fixture.ok() || !inversefixture::loadLeadFields(fixture, *wb.getOwnInverse(true))) return;
    const CMMatrix2Dqv data = fixture.matrix("data_cov"), noise = fixture.matrix("noise_cov");
    const int64_t S = data.m_nRows;
    CSnsCohDataqv* d = face.checkInitSnsCoh4Class(static_cast<int>(S), 4, 0, true);
    if (d == nullptr) return;
    d->operatorIndex = 8;  // covariances
    for (int64_t t = 0; t < 4; ++t)
      if (!d->addMSnsSnsTimID(t == 2 ? &data : &noise, t)) return;
    for (int64_t r = 0; r < S; ++r)
      for (int64_t c = 0; c < S; ++c) d->matrices[r][c].rowChannel = r, d->matrices[r][c].colChannel = c;
    host.activeStart = 1;
    host.activeEnd = 3;
    wb.initWaveBeamform(&host);
    ok = true;
  }
  Fixture fixture;
  CMEGCxcSrcPrcsqv host;
  CSnsCohFaceqv face;
  CWaveBeamformqv wb;
  bool ok = false;
};

}  // namespace

TEST(WaveBeamform, OrientationFromTheCoherenceAgreesWithSciPyAndTheFieldPatternIsTheSource) {
  Bound b;
  ASSERT_TRUE(b.ok) << b.fixture.error();
  const CMMatrix2Dqv data = b.fixture.matrix("data_cov");
  const CMMatrix2Dqv expect = b.fixture.matrix("orient_ung");  // eigh(L^T Ci L, L^T Ci^2 L), top
  const int64_t S = data.m_nRows;
  for (int method : {1, 0}) {
    b.host.scanMethod = method;
    double worst = 1.0;
    for (int64_t v = 0; v < b.wb.ownInverse->getNumVxl(); ++v) {
      ASSERT_EQ(b.wb._07cPickSrcSnsCxc2MCovCxc(&b.face, 0, v, 1), 1) << "voxel " << v;
      ASSERT_EQ(b.wb.computeSrcMom(v, 1, 0), 1) << "voxel " << v;
      const double* o = b.wb.ownInverse->getVxlSnsLf4VxlID(v)->srcDipole.mom;
      double dot = 0.0;
      for (int k = 0; k < 3; ++k) dot += o[k] * expect[v][k];
      worst = std::min(worst, std::abs(dot));
    }
    EXPECT_GE(worst, 1.0 - 1e-10) << "scan method " << method;
  }
  // The measured matrix is the time point's, element by element.
  ASSERT_EQ(b.wb._07cPickSrcSnsCxc2MCovCxc(&b.face, 0, 5, 1), 1);
  for (int64_t i = 0; i < S; ++i)
    for (int64_t k = 0; k < S; ++k) ASSERT_EQ(b.wb.cxcMatrix[0][i][k], data[i][k]);

  // At the true source the normalised computed-field coherence is the source's clean field
  // pattern f f^T, normalised the same way.
  const int64_t src = static_cast<int64_t>(b.fixture.number("source"));
  ASSERT_EQ(b.wb._07cPickSrcSnsCxc2MCovCxc(&b.face, 0, src, 1), 1);
  ASSERT_EQ(b.wb.computeSrcMom(src, 1, 0), 1);
  ASSERT_EQ(b.wb.computeSrcBcmpCxc(src, 1, 0), 1);
  const std::vector<double> f = b.fixture.row("clean_fields", 0);
  double sum = 0.0, ff = 0.0, bb = 0.0, fb = 0.0;
  for (int64_t i = 0; i < S; ++i)
    for (int64_t k = 0; k < S; ++k) {
      const double g = b.wb.bcmpCxc[0][i][k], p = f[i] * f[k];
      sum += g * g;
      ff += p * p;
      bb += g * g;
      fb += g * p;
    }
  EXPECT_NEAR(std::sqrt(sum / S / S), 1.0, 1e-12);
  EXPECT_GE(fb / std::sqrt(ff * bb), 0.99);
}

TEST(WaveBeamform, RefusesWhatItCannotReadAndTheCurrentVoxelStandsForMinusOne) {
  Bound b;
  ASSERT_TRUE(b.ok) << b.fixture.error();
  auto* store = b.wb.ownInverse;
  const struct {
    const char* what;
    int cls;
    int64_t voxel, t;
  } refused[] = {{"a class past the result", 3, 0, 0},
                 {"a negative class", -1, 0, 0},
                 {"control class without data", 1, 0, 0},
                 {"a voxel past the store", 0, 100000, 0},
                 {"a time past the data", 0, 0, 3},
                 {"a negative time", 0, 0, -1}};
  for (const auto& r : refused) EXPECT_EQ(b.wb._07cPickSrcSnsCxc2MCovCxc(&b.face, r.cls, r.voxel, r.t), 0) << r.what;
  EXPECT_EQ(b.wb._07cPickSrcSnsCxc2MCovCxc(static_cast<CSnsCohFaceqv*>(nullptr), 0, 0, 0), 0);
  EXPECT_EQ(b.wb._07cPickSrcSnsCxc2MCovCxc(static_cast<CMDTrialqv*>(nullptr), 0, 0, 0), 0);

  // A sensor channel the coherence does not hold.
  CFISrcSnsLf* r = store->getVxlSnsLf4VxlID(3);
  const int64_t ch = r->snsLf[0].chnlID;
  r->snsLf[0].chnlID = store->getNumSns();
  EXPECT_EQ(b.wb._07cPickSrcSnsCxc2MCovCxc(&b.face, 0, 3, 0), 0);
  r->snsLf[0].chnlID = ch;
  // An active window the data do not cover.
  b.host.activeEnd = 4;
  EXPECT_EQ(b.wb._07cPickSrcSnsCxc2MCovCxc(&b.face, 0, 3, 0), 0);
  b.host.activeEnd = 3;

  // Voxel -1: the store's current voxel.
  while (store->getVxlSnsLf4VxlID(-1) != store->getVxlSnsLf4VxlID(7)) ASSERT_GE(store->nextVoxID(1), 0);
  ASSERT_EQ(b.wb._07cPickSrcSnsCxc2MCovCxc(&b.face, 0, -1, 1), 1);
  ASSERT_EQ(b.wb.computeSrcMom(-1, 1, 0), 1);
  double o7[3];
  for (int k = 0; k < 3; ++k) o7[k] = store->getVxlSnsLf4VxlID(7)->srcDipole.mom[k];
  ASSERT_EQ(b.wb.computeSrcMom(7, 1, 0), 1);
  for (int k = 0; k < 3; ++k) EXPECT_EQ(store->getVxlSnsLf4VxlID(7)->srcDipole.mom[k], o7[k]);
  EXPECT_EQ(b.host.snsCohFace, &b.face);

  // The moment needs the class's inverse for the voxel's sensors; the computed field needs a
  // non-zero source; the goodness of fit needs both matrices of the match class.
  EXPECT_EQ(b.wb.computeSrcMom(7, 1, 2), 0);
  for (int k = 0; k < 3; ++k) store->getVxlSnsLf4VxlID(7)->srcDipole.mom[k] = 0.0;
  EXPECT_EQ(b.wb.computeSrcBcmpCxc(7, 1, 0), 0);
  CMMatrix2Dqv empty;
  b.wb.bcmpCxc[1] = empty;
  EXPECT_EQ(b.wb.normBcmp(0, 1), 0);
  {
    testsupport::MessageBoxRecorder boxes;
    b.wb.cxcMatrix[1] = b.wb.cxcMatrix[0];
    int count = 3;
    double out[3] = {-1.0, -1.0, -1.0};
    b.wb.matchClass = 1;
    EXPECT_EQ(b.wb._08eLfddPickSnsSpctmSI(7, 1, count, out), 0);
    EXPECT_EQ(out[0], -1.0);
    EXPECT_EQ(boxes.last(), CString("SrcSnsCxcMatch07PM Matrix size does not match!?"));
    b.wb.matchClass = 0;
  }

  // Window checks go to the host: a step of 0 becomes 1, one past the count the count.
  b.host.stepValue = 0;
  ASSERT_EQ(b.wb.checkdata4srcscan(), 1);
  EXPECT_EQ(b.host.scanStep, 1);
  b.host.stepValue = 50;
  ASSERT_EQ(b.wb.checkdata4srcscan(), 1);
  EXPECT_EQ(b.host.scanStep, 3);
  EXPECT_EQ(b.wb.checkSelect4Class(&b.face, 4), 0);
  EXPECT_EQ(b.wb.checkSelect4Class(nullptr, 0), 0);
}

// b b^T is a covariance: coherence data of any other operator give no computed-field matrix.
TEST(WaveBeamform, TheComputedFieldNeedsCovarianceData) {
  Bound b;
  ASSERT_TRUE(b.ok) << b.fixture.error();
  const int64_t src = static_cast<int64_t>(b.fixture.number("source"));
  ASSERT_EQ(b.wb._07cPickSrcSnsCxc2MCovCxc(&b.face, 0, src, 1), 1);
  ASSERT_EQ(b.wb.computeSrcMom(src, 1, 0), 1);
  for (int op : {0, 7, 9}) {
    SCOPED_TRACE(op);
    b.face.cohData[0]->operatorIndex = op;
    EXPECT_EQ(b.wb.computeSrcBcmpCxc(src, 1, 0), 0);
  }
  b.face.cohData[0]->operatorIndex = 8;
  EXPECT_EQ(b.wb.computeSrcBcmpCxc(src, 1, 0), 1);
  b.host.snsCohFace = nullptr;
  EXPECT_EQ(b.wb.computeSrcBcmpCxc(src, 1, 0), 0) << "no class data";
}

// The image values are the channel-by-channel matcher's three measures of the match class's
// measured and computed coherence, as NumPy computes them (make_wave_beamform_match_goldens.py):
// at the true source, and for two fixed matrices in their place.
TEST(WaveBeamform, TheCoherenceMatchIsTheThreeChannelByChannelMeasuresOfTheMatchClass) {
  Bound b;
  ASSERT_TRUE(b.ok) << b.fixture.error();
  Fixture golden("wb58");
  ASSERT_TRUE(golden.ok()) << golden.error();
  const int64_t src = static_cast<int64_t>(b.fixture.number("source"));
  ASSERT_EQ(golden.number("source"), src);
  ASSERT_EQ(b.wb._07cPickSrcSnsCxc2MCovCxc(&b.face, 0, src, 1), 1);
  ASSERT_EQ(b.wb.computeSrcMom(src, 1, 0), 1);
  ASSERT_EQ(b.wb.computeSrcBcmpCxc(src, 1, 0), 1);
  const CMMatrix2Dqv noise = b.fixture.matrix("noise_cov");
  struct Case {
    const char* name;
    double tolerance;  // relative; the source's orientation is the beamformer's own estimate
  } cases[] = {{"source", 1e-9}, {"fixed", 1e-11}};
  for (const Case& c : cases) {
    if (std::string(c.name) == "fixed") b.wb.bcmpCxc[0] = noise;
    for (int fit : {0, 1})
      for (int mean : {0, 1}) {
        const std::string label = std::string(c.name) + "_" + std::to_string(fit) + "_m" + std::to_string(mean);
        SCOPED_TRACE(label);
        ASSERT_EQ(b.wb.patternMatch.ccgCmpSelect(fit ? 2 : 0), 1);
        b.wb.patternMatch.m_bRemoveMean = mean;
        int count = 6;
        double out[6] = {-1.0, -1.0, -1.0, -1.0, -1.0, -1.0};
        ASSERT_EQ(b.wb._08eLfddPickSnsSpctmSI(src, 1, count, out), 1);
        EXPECT_EQ(count, 3);
        const double* want = golden.values(label);
        ASSERT_NE(want, nullptr);
        for (int k = 0; k < 3; ++k) EXPECT_NEAR(out[k], want[k], c.tolerance * std::abs(want[k])) << "result " << k;
        for (int k = 3; k < 6; ++k) EXPECT_EQ(out[k], -1.0) << "slot " << k;
      }
  }
  b.wb.matchClass = 3;
  int count = 6;
  double out[6] = {};
  EXPECT_EQ(b.wb._08eLfddPickSnsSpctmSI(src, 1, count, out), 0);
  b.wb.matchClass = 0;
  const int64_t S = b.wb.bcmpCxc[0].m_nRows;

  // Pick entries for the store's sensors: the host's key count must fit them.
  testsupport::MessageBoxRecorder boxes;
  b.host.patternMatch.m_nKeySns = S + 1;
  EXPECT_EQ(b.wb._08aCheckInitLfdPickSns(), 0);
  EXPECT_EQ(boxes.last(), CString("The numbers of sensors for Pattern Match are incorrect!?"));
  b.host.patternMatch.m_nKeySns = 20;
  EXPECT_EQ(b.wb._08aCheckInitLfdPickSns(), 1);
}

namespace {

// Forward data over the eeg58 lead fields: voxel v on a line grid, sensor j on channel j.
void makeForward(const Fixture& fixture, CMDataForwardqv& fwd) {
  const std::vector<int64_t> gain = fixture.shape("gain");
  const int64_t nSns = gain[0], nVox = gain[1] / 3;
  const double* g = fixture.values("gain");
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
  ASSERT_EQ(fwd.initVoxSnsLfx(nVox, nSns, 3), 1);
  for (int64_t v = 0; v < nVox; ++v)
    for (int64_t j = 0; j < nSns; ++j) {
      CFISnsLf& r = fwd.getVoxSnsLfx()[v].snsLf[j];
      r.chnlID = r.snsID = j;
      for (int64_t k = 0; k < 3; ++k) r.lf[k] = g[j * gain[1] + 3 * v + k];
    }
}

double rms(const CFISnsLf& r) {
  double s = 0.0;
  for (int64_t k = 0; k < r.numLf; ++k) s += r.lf[k] * r.lf[k];
  return std::sqrt(s / static_cast<double>(r.numLf));
}

}  // namespace

TEST(WaveBeamformStore, BuildersByBeamModeTakeEachSensorOnce) {
  Fixture fixture("eeg58");
  ASSERT_TRUE(fixture.ok()) << fixture.error();
  CMDataForwardqv fwd;
  makeForward(fixture, fwd);
  CMEGCxcSrcPrcsqv host;
  CWaveBeamformqv wb;
  EXPECT_EQ(wb.fwdVoxSnsLf2InvsVoxSnsLf(), 0) << "no host";
  wb.initWaveBeamform(&host);
  EXPECT_EQ(wb.fwdVoxSnsLf2InvsVoxSnsLf(), 0) << "no forward data";
  host.fwdData = &fwd;
  CMDataTimeInverseqv* store = wb.getOwnInverse(true);
  const int64_t S = fwd.getNumSns(), V = fwd.getNumSrc();

  // All sensors: full copies.
  store->m_nBeamMode = 0;
  ASSERT_EQ(wb.fwdVoxSnsLf2InvsVoxSnsLf(), 1);
  EXPECT_EQ(store->getNumSns(), S);
  EXPECT_EQ(store->getFwdSns(), S);
  for (int64_t j = 0; j < S; ++j)
    for (int k = 0; k < 3; ++k) ASSERT_EQ(store->getVxlSnsLf4VxlID(9)->snsLf[j].lf[k], fwd.getVoxSnsLfx()[9].snsLf[j].lf[k]);

  // The strongest sensors and the largest of one lead field, in descending order.
  for (int mode : {1, 3}) {
    SCOPED_TRACE(mode);
    store->m_nBeamMode = mode;
    store->m_nTotalSns = 10;
    store->m_nActLf = 1;
    ASSERT_EQ(wb.fwdVoxSnsLf2InvsVoxSnsLf(), 1);
    EXPECT_EQ(store->m_nBeamMode, mode);
    for (int64_t v = 0; v < V; v += 37) {
      const CFISrcSnsLf* r = store->getVxlSnsLf4VxlID(v);
      ASSERT_EQ(r->numSns, 10);
      auto key = [&](const CFISnsLf& x) { return mode == 1 ? rms(x) : std::fabs(x.lf[1]); };
      std::vector<double> all;
      for (int64_t j = 0; j < S; ++j) all.push_back(key(fwd.getVoxSnsLfx()[v].snsLf[j]));
      std::sort(all.rbegin(), all.rend());
      for (int64_t slot = 0; slot < 10; ++slot) EXPECT_NEAR(key(r->snsLf[slot]), all[slot], 1e-15 * all[0]);
    }
  }
  // More total sensors than the forward data hold: every forward sensor, no empty entries.
  store->m_nBeamMode = 1;
  store->m_nTotalSns = 90;
  ASSERT_EQ(wb.fwdVoxSnsLf2InvsVoxSnsLf(), 1);
  EXPECT_EQ(store->getNumSns(), S);
  for (int64_t j = 0; j < S; ++j) EXPECT_GE(store->getVxlSnsLf4VxlID(4)->snsLf[j].chnlID, 0);
  store->m_nBeamMode = 3;
  for (int64_t bad : {-1, 3}) {
    store->m_nActLf = static_cast<int32_t>(bad);
    EXPECT_EQ(wb.fwdVoxSnsLf2InvsVoxSnsLf(), 0) << bad;
  }

  // Normal and vector sensors: 5 strongest, then 4 per component not chosen before.
  store->m_nBeamMode = 2;
  store->m_nNormalSns = 5;
  store->m_nVectorSns = 4;
  ASSERT_EQ(wb.fwdVoxSnsLf2InvsVoxSnsLf(), 1);
  for (int64_t v = 0; v < V; ++v) {
    const CFISrcSnsLf* r = store->getVxlSnsLf4VxlID(v);
    ASSERT_EQ(r->numSns, 17);
    std::vector<int64_t> ids;
    for (int64_t j = 0; j < 17; ++j) ids.push_back(r->snsLf[j].chnlID);
    std::sort(ids.begin(), ids.end());
    ASSERT_EQ(std::adjacent_find(ids.begin(), ids.end()), ids.end()) << "a sensor taken twice at voxel " << v;
  }
  store->m_nVectorSns = 20;  // 3 x 20 + 5 > 58: refused without a message
  testsupport::MessageBoxRecorder boxes;
  EXPECT_EQ(wb.fwdVoxSnsLf2InvsVoxSnsLf(), 0);
  EXPECT_EQ(boxes.count(), 0u);
  store->m_nBeamMode = 6;
  EXPECT_EQ(wb.fwdVoxSnsLf2InvsVoxSnsLf(), 0);
}

namespace {

// A trial whose active class holds S x S MEG coherence series of 4 slices, cell (r, c) joining
// trial channels r and c, over the forward data of makeForward (sensor j on channel j), with
// an all-sensor store.
struct TrialBound {
  TrialBound() : fixture("eeg58") {
    if (!fixture.ok()) return;
    makeForward(fixture, fwd);
    S = fwd.getNumSns();
    dataset = std::make_unique<CMEGDataqv>();
    if (dataset->initMEGData(1, static_cast<int>(S), 4) != 1) return;
    trial = dataset->getMDTrial(0);
    if (trial == nullptr || fill(trial) == nullptr) return;
    host.fwdData = &fwd;
    host.activeStart = 1;
    host.activeEnd = 3;
    wb.initWaveBeamform(&host);
    wb.getOwnInverse(true)->m_nBeamMode = 0;
    ok = wb.fwdVoxSnsLf2InvsVoxSnsLf() == 1;
  }
  // Symmetric values of the size of squared fields, so that the divisor matters.
  CSnsCohDataqv* fill(CMDTrialqv* t) const {
    CSnsCohFaceqv* face = t->getCoherenceFaceqvTime(true);
    CSnsCohDataqv* d = face != nullptr ? face->checkInitSnsCoh4Class(static_cast<int>(S), 4, 0, true) : nullptr;
    if (d == nullptr) return nullptr;
    d->chnlTypeID = 1;
    for (int64_t r = 0; r < S; ++r)
      for (int64_t c = 0; c < S; ++c) {
        CWavChnlChnlDataqv& cell = d->matrices[r][c];
        cell.rowChannel = r;
        cell.colChannel = c;
        for (int64_t k = 0; k < 4; ++k)
          cell.data[k] = 1e-24 * ((r == c ? 6.0 : 0.0) + std::cos(0.3 * static_cast<double>(r + c) + static_cast<double>(k)));
      }
    return d;
  }
  CSnsCohDataqv* data() const { return trial->getCoherenceFaceqvTime(false)->cohData[0]; }
  std::vector<double> values() const {
    std::vector<double> v;
    for (int64_t r = 0; r < S; ++r)
      for (int64_t c = 0; c < S; ++c) v.insert(v.end(), data()->matrices[r][c].data, data()->matrices[r][c].data + 4);
    return v;
  }
  Fixture fixture;
  CMDataForwardqv fwd;
  int64_t S = 0;
  std::unique_ptr<CMEGDataqv> dataset;
  CMDTrialqv* trial = nullptr;
  CMEGCxcSrcPrcsqv host;
  CWaveBeamformqv wb;
  bool ok = false;
};

}  // namespace

TEST(WaveBeamformTrial, TheTrialMatchNeedsMegDataAndTheForwardSensorsInOrder) {
  TrialBound b;
  ASSERT_TRUE(b.ok) << b.fixture.error();
  CSnsCohFaceqv* face = b.trial->getCoherenceFaceqvTime(false);
  testsupport::MessageBoxRecorder boxes;
  for (bool full : {false, true}) {
    EXPECT_EQ(b.wb.checkMatch4TrlCxC_SrcLfdCxC(b.trial, 0, full), 1) << full;
    EXPECT_EQ(b.host.snsCohFace, face);
  }
  EXPECT_EQ(boxes.count(), 0u);
  EXPECT_EQ(b.wb.checkMatch4TrlCxC_SrcLfdCxC(nullptr, 0, false), 0);
  EXPECT_EQ(b.wb.checkMatch4TrlCxC_SrcLfdCxC(b.trial, 1, false), 0) << "a class without data";
  EXPECT_EQ(b.wb.checkMatch4TrlCxC_SrcLfdCxC(b.trial, 3, false), 0);
  EXPECT_EQ(boxes.count(), 0u);

  // Any channel type but MEG sensors.
  for (int type : {0, 2, 3}) {
    b.data()->chnlTypeID = type;
    boxes.clear();
    EXPECT_EQ(b.wb.checkMatch4TrlCxC_SrcLfdCxC(b.trial, 0, false), 0) << type;
    EXPECT_EQ(boxes.last(), CString("Only MEG sensors are currently used for creating source imaging!!"));
  }
  b.data()->chnlTypeID = 1;

  // With full, every mismatch of sensors or counts refuses and unbinds the facade; without
  // full only type and forward records count.
  const CString mismatch("The  sensors in Forward-Inverse and the channel-cross data do not match!?");
  CForwardChnlqv* channels = b.fwd.fwChnl;
  CFISnsLf& entry = b.fwd.getVoxSnsLfx()[0].snsLf[5];
  CWavChnlChnlDataqv& row = b.data()->matrices[5][0];
  CWavChnlChnlDataqv& column = b.data()->matrices[0][5];
  const struct {
    const char* what;
    std::function<void()> spoil, mend;
  } cases[] = {
      {"entry 5 of the first record on another channel", [&] { entry.chnlID = 6; }, [&] { entry.chnlID = 5; }},
      {"row 5 of another channel", [&] { row.rowChannel = 40; }, [&] { row.rowChannel = 5; }},
      {"column 5 of another channel", [&] { column.colChannel = 40; }, [&] { column.colChannel = 5; }},
      {"fewer measuring sensors", [&] { channels->numMea -= 1; }, [&] { channels->numMea += 1; }},
      {"no forward channel set", [&] { b.fwd.fwChnl = nullptr; }, [&] { b.fwd.fwChnl = channels; }},
  };
  for (const auto& c : cases) {
    c.spoil();
    boxes.clear();
    EXPECT_EQ(b.wb.checkMatch4TrlCxC_SrcLfdCxC(b.trial, 0, false), 1) << c.what;
    EXPECT_EQ(b.wb.checkMatch4TrlCxC_SrcLfdCxC(b.trial, 0, true), 0) << c.what;
    EXPECT_EQ(boxes.last(), mismatch) << c.what;
    EXPECT_EQ(b.host.snsCohFace, nullptr) << c.what;
    c.mend();
  }
  ASSERT_EQ(b.wb.checkMatch4TrlCxC_SrcLfdCxC(b.trial, 0, true), 1);

  // Without a first forward record, or a trial without coherence.
  CMDataForwardqv empty;
  b.host.fwdData = &empty;
  EXPECT_EQ(b.wb.checkMatch4TrlCxC_SrcLfdCxC(b.trial, 0, false), 0);
  b.host.fwdData = &b.fwd;
  CMEGDataqv bare;
  ASSERT_EQ(bare.initMEGData(1, 4, 4), 1);
  EXPECT_EQ(b.wb.checkMatch4TrlCxC_SrcLfdCxC(bare.getMDTrial(0), 0, false), 0);
  EXPECT_EQ(b.host.snsCohFace, nullptr);
}

TEST(WaveBeamformTrial, NormalisingIsTheClassDatasOwnRmsNormalisation) {
  TrialBound b;
  ASSERT_TRUE(b.ok) << b.fixture.error();
  const std::vector<double> before = b.values();
  // The same data normalised by the coherence data's own operation.
  CMEGDataqv other;
  ASSERT_EQ(other.initMEGData(1, static_cast<int>(b.S), 4), 1);
  CSnsCohDataqv* copy = b.fill(other.getMDTrial(0));
  ASSERT_NE(copy, nullptr);
  ASSERT_EQ(copy->normRMS(), 1);

  CSnsCohFaceqv* face = b.trial->getCoherenceFaceqvTime(false);
  // Without the flag the class data are read as they are.
  b.host.normalizeCxc = 0;
  b.host.snsCohFace = nullptr;
  ASSERT_EQ(b.wb._07bCheckSetTrlCxcData4MomBcm(b.trial, 0, true), 1);
  EXPECT_EQ(b.host.snsCohFace, face);
  EXPECT_EQ(b.values(), before);
  EXPECT_EQ(b.data()->normalised, 0);
  // With it the class data are normalised in the trial and read so.
  b.host.normalizeCxc = 1;
  ASSERT_EQ(b.wb._07bCheckSetTrlCxcData4MomBcm(b.trial, 0, true), 1);
  EXPECT_EQ(b.data()->normalised, 1);
  EXPECT_DOUBLE_EQ(b.data()->rmsDivisor, copy->rmsDivisor);
  ASSERT_EQ(b.wb._07cPickSrcSnsCxc2MCovCxc(face, 0, 7, 1), 1);
  const CFISrcSnsLf* r = b.wb.ownInverse->getVxlSnsLf4VxlID(7);
  for (int64_t i = 0; i < r->numSns; ++i)
    for (int64_t k = 0; k < r->numSns; ++k) {
      const int64_t ci = r->snsLf[i].chnlID, ck = r->snsLf[k].chnlID;
      ASSERT_EQ(b.wb.cxcMatrix[0][i][k], copy->matrices[ci][ck].data[2]) << i << "," << k;
    }

  // Refusals: no trial, a failing trial match, all-zero data under the normalise flag.
  testsupport::MessageBoxRecorder boxes;
  EXPECT_EQ(b.wb._07bCheckSetTrlCxcData4MomBcm(nullptr, 0, true), 0);
  EXPECT_EQ(b.wb.normTrlChnlCxc(nullptr, 0), 0);
  b.data()->chnlTypeID = 2;
  EXPECT_EQ(b.wb._07bCheckSetTrlCxcData4MomBcm(b.trial, 0, true), 0);
  b.data()->chnlTypeID = 1;
  for (int64_t r2 = 0; r2 < b.S; ++r2)
    for (int64_t c = 0; c < b.S; ++c)
      std::fill(b.data()->matrices[r2][c].data, b.data()->matrices[r2][c].data + 4, 0.0);
  boxes.clear();
  EXPECT_EQ(b.wb._07bCheckSetTrlCxcData4MomBcm(b.trial, 0, true), 0);
  EXPECT_EQ(boxes.last(), CString("RMS value in leadfields is smaller than zero!?"));
  b.host.normalizeCxc = 0;
  EXPECT_EQ(b.wb._07bCheckSetTrlCxcData4MomBcm(b.trial, 0, true), 1);
}

// The store and the voxel are checked before the facade is taken; a null facade then becomes
// the host's.
TEST(WaveBeamformTrial, TheFacadeIsTakenAfterTheStoreAndMayBeNull) {
  TrialBound b;
  ASSERT_TRUE(b.ok) << b.fixture.error();
  CSnsCohFaceqv* face = b.trial->getCoherenceFaceqvTime(false);
  b.host.snsCohFace = face;
  EXPECT_EQ(b.wb._07cPickSrcSnsCxc2MCovCxc(static_cast<CSnsCohFaceqv*>(nullptr), 0, 7, 1), 0);
  EXPECT_EQ(b.host.snsCohFace, nullptr);
  b.host.snsCohFace = face;
  EXPECT_EQ(b.wb._07cPickSrcSnsCxc2MCovCxc(static_cast<CSnsCohFaceqv*>(nullptr), 0, 1 << 30, 1), 0);
  EXPECT_EQ(b.host.snsCohFace, face) << "a voxel the store lacks is refused first";
}

TEST(WaveBeamformTrial, TheCoherenceIsReadByTheChannelsItsRowsAndColumnsHold) {
  TrialBound b;
  ASSERT_TRUE(b.ok) << b.fixture.error();
  CSnsCohFaceqv* face = b.trial->getCoherenceFaceqvTime(false);
  // The data's list runs backwards and starts at trial channel 3: row r holds channel
  // S + 2 - r; the store's entries on channel chnlID + 3.
  const int64_t S = b.S;
  for (int64_t r = 0; r < S; ++r)
    for (int64_t c = 0; c < S; ++c) {
      b.data()->matrices[r][c].rowChannel = S + 2 - r;
      b.data()->matrices[r][c].colChannel = S + 2 - c;
    }
  CFISrcSnsLf* rec = b.wb.ownInverse->getVxlSnsLf4VxlID(7);
  for (int64_t i = 0; i < rec->numSns; ++i) rec->snsLf[i].chnlID += 3;
  ASSERT_EQ(b.wb._07cPickSrcSnsCxc2MCovCxc(face, 0, 7, 1), 1);
  for (int64_t i = 0; i < rec->numSns; ++i)
    for (int64_t k = 0; k < rec->numSns; ++k) {
      const int64_t ri = S + 2 - rec->snsLf[i].chnlID, ck = S + 2 - rec->snsLf[k].chnlID;
      ASSERT_EQ(b.wb.cxcMatrix[0][i][k], b.data()->matrices[ri][ck].data[2]) << i << "," << k;
    }
  // An entry on a channel the list does not hold.
  rec->snsLf[4].chnlID = 1;
  EXPECT_EQ(b.wb._07cPickSrcSnsCxc2MCovCxc(face, 0, 7, 1), 0);
}

// The trial form reads the trial's time coherence, as the facade form does on that facade.
TEST(WaveBeamformTrial, TheTrialsTimeCoherenceIsPicked) {
  TrialBound b;
  ASSERT_TRUE(b.ok) << b.fixture.error();
  CSnsCohFaceqv* face = b.trial->getCoherenceFaceqvTime(false);
  b.host.snsCohFace = nullptr;
  ASSERT_EQ(b.wb._07cPickSrcSnsCxc2MCovCxc(b.trial, 0, 7, 1), 1);
  EXPECT_EQ(b.host.snsCohFace, face);
  const CMMatrix2Dqv viaTrial = b.wb.cxcMatrix[0];
  ASSERT_EQ(b.wb._07cPickSrcSnsCxc2MCovCxc(face, 0, 7, 1), 1);
  ASSERT_EQ(viaTrial.m_nRows, b.wb.cxcMatrix[0].m_nRows);
  for (int64_t i = 0; i < viaTrial.m_nRows; ++i)
    for (int64_t k = 0; k < viaTrial.m_nCols; ++k) ASSERT_EQ(viaTrial[i][k], b.wb.cxcMatrix[0][i][k]);
  CMEGDataqv bare;
  ASSERT_EQ(bare.initMEGData(1, 4, 4), 1);
  EXPECT_EQ(b.wb._07cPickSrcSnsCxc2MCovCxc(bare.getMDTrial(0), 0, 7, 1), 0) << "a trial without coherence";
}
