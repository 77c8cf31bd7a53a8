// The EEG forward chain end to end on small electrode sets: the channel set, the preparation,
// both ways to a lead field, the grid passes on several threads, the frame and unit changes,
// and the model's potentials where the series have special cases.
#include "source/eeg_forward_leadfield/EegForwardqv.h"

#include "core/sensors/electric/EEGelectrode.h"
#include "dataset/channel/MDChannelqv.h"
#include "dataset/trial/MDTrialqv.h"
#include "source/eeg_forward_leadfield/MeDataForward.h"
#include "afx/MessageBox.h"
#include "testsupport/TestSupport.h"

#include <gtest/gtest.h>

#include <cmath>
#include <mutex>
#include <thread>
#include <vector>

namespace {

const double kCentre[3] = {1.0, 42.0, -2.0};

// n electrodes of type 302 on a sphere of radius 95 about kCentre (upper part), then refs of
// type 300 and one MEG channel.
void buildTrial(CMDTrialqv& trial, int n, int refs = 0) {
  ASSERT_EQ(trial.allocateChannels(n + refs + 1), 1);
  const double samples[2] = {0, 0};
  for (int i = 0; i < n + refs + 1; ++i) {
    CMDChannelqv* c = trial.getChannel(i);
    c->addData(2, samples);
    if (i == n + refs) {
      c->setChannelType(100);
      continue;
    }
    ASSERT_EQ(c->setGeomType(CMDChannel::geomEEGElectrode), 1);
    c->setChannelType(i < n ? 302 : 300);
    CEEGelectrodeqv* e = c->getEegElectrode(0);
    const double y = 1.0 - 0.9 * (i + 0.5) / (n + refs), s = std::sqrt(1 - y * y), a = 2.399963229728653 * i;
    const double u[3] = {s * std::cos(a), y, s * std::sin(a)};
    for (int k = 0; k < 3; ++k) e->position[k] = kCentre[k] + 95.0 * u[k];
  }
}

struct Rig {
  explicit Rig(int electrodes = 24, int components = 3, int tangential = 0, int refs = 0) {
    buildTrial(trial, electrodes, refs);
    CGrid3D g;
    g.width = 3;
    g.height = 3;
    g.depth = 3;
    g.startX = kCentre[0] - 30;
    g.startY = kCentre[1] - 30;
    g.startZ = kCentre[2] - 30;
    g.step = 30;
    g.getTotalGrid();
    EXPECT_EQ(data.initFwdPosGrd(&g), 1);
    EXPECT_EQ(data.initFwdChn(nullptr, &trial, 0, 0, refs > 0), 1);
    data.sphereModel = 1;
    data.userSphere.setSphere(kCentre[0], kCentre[1], kCentre[2], 95.0);
    data.constrained = 0;
    data.tangential = tangential;
    EXPECT_EQ(data.prepare4VoxSnsLfdScan(components), 1);
  }
  std::vector<double> values() const {
    std::vector<double> out;
    for (int64_t s = 0; s < data.getNumSrc(); ++s)
      for (int64_t j = 0; j < data.getNumSns(); ++j)
        for (int64_t k = 0; k < data.getNumLf(); ++k) out.push_back(data.getVoxSnsLfx4ID(s)->snsLf[j].lf[k]);
    return out;
  }
  CMDTrialqv trial;
  CMeDataForwardqv data;
};

double worstRelative(const std::vector<double>& a, const std::vector<double>& b, double factor = 1.0) {
  double scale = 0.0, w = 0.0;
  for (double v : b) scale = std::max(scale, std::fabs(v));
  for (size_t i = 0; i < a.size(); ++i) w = std::max(w, std::fabs(a[i] - factor * b[i]) / (factor * scale));
  return w;
}

}  // namespace

TEST(EegForwardChnl, ElectrodesReferencesAndTheNearestOne) {
  testsupport::MessageBoxRecorder boxes;
  CMDTrialqv trial;
  buildTrial(trial, 6, 2);
  CForwardChnlEegqv set;
  ASSERT_EQ(set.initChnl(nullptr, &trial, 0, 0, 0), 1);
  EXPECT_EQ(set.numMea, 6);
  EXPECT_EQ(set.numRef, 0);
  EXPECT_EQ(set.records[8].type, -1);  // the MEG channel
  ASSERT_EQ(set.initChnl(nullptr, &trial, 0, 0, 1), 1);
  EXPECT_EQ(set.numRef, 2);
  EXPECT_EQ(set.records[7].type, 300);
  ASSERT_EQ(set.updateDewarCnt(), 1);
  EXPECT_GT(set.dewarSphere.centreY, kCentre[1]);  // the electrodes cover the upper part
  ELECT_POTENT src{};
  const double* p = set.getEEGSns4ChnlID(2)->position;
  for (int k = 0; k < 3; ++k) src.pos[k] = kCentre[k] + 0.9 * (p[k] - kCentre[k]);
  EXPECT_EQ(set.findNearestElectrode4Src(&src), set.getEEGSns4ChnlID(2));
  // A private copy.
  set.getEEGSns4ChnlID(0)->position[0] = 1e6;
  EXPECT_NE(trial.getChannel(0)->getEegElectrode(0)->position[0], 1e6);
  EXPECT_EQ(boxes.count(), 0u);
}

TEST(EegForwardData, SphereModelsAndPostProcessing) {
  testsupport::MessageBoxRecorder boxes;
  Rig rig;
  rig.data.sphereModel = 4;
  EXPECT_EQ(rig.data.prepare4VoxSnsLfdScan(3), 0);
  EXPECT_EQ(boxes.last(), CString("wrong sphere model!"));
  for (int model : {2, 3}) {
    rig.data.sphereModel = model;
    rig.data.tangential = 1;
    ASSERT_EQ(rig.data.prepare4VoxSnsLfdScan(2), 1);
    EXPECT_EQ(rig.data.getNumLf(), 3);
    EXPECT_EQ(rig.data.tangential, 0);
  }
  // A reference electrode taken with useRef has its local sphere and no record in the holders.
  Rig refs(6, 3, 0, 2);
  EXPECT_EQ(refs.data.getNumSns(), 6);
  EXPECT_EQ(refs.data.getVoxSnsLfx4ID(0)->numSns, 6);
  EXPECT_EQ(refs.data.fwChnl->getEEGSns4ChnlID(7)->auxVector[3], 95.0);
  // The gain switch changes no value; without holders it fails.
  refs.data.setVoxSnsLfx2v(2.0);
  refs.data.applySnsGain = 1;
  ASSERT_EQ(refs.data.postScanLfProcess(), 1);
  EXPECT_EQ(refs.data.getVoxSnsLfx4ID(3)->snsLf[2].lf[1], 2.0);
  refs.data.cleanVoxSnsLfx();
  EXPECT_EQ(refs.data.postScanLfProcess(), 0);
}

TEST(EegForwardModel, MomentSeriesSwitchAndShellCount) {
  testsupport::MessageBoxRecorder boxes;
  CEegForwardqv model;  // "Type 2", four shells
  const double e[3] = {0, 95, 0}, s[3] = {10, 40, -5}, q[3] = {1e-8, 2e-8, -1e-8}, q2[3] = {2e-8, 4e-8, -2e-8};
  double v1 = 0, v2 = 0;
  ASSERT_EQ(model.pointPotentialCtf(e, s, q, v1), 1);
  ASSERT_EQ(model.pointPotentialCtf(e, s, q2, v2), 1);
  EXPECT_NEAR(v2, 2 * v1, 1e-14 * std::fabs(v1));
  model.forwardType = 0;
  double w = 0;
  ASSERT_EQ(model.pointPotentialMsa(e, s, q, w), 1);
  EXPECT_NEAR(w, v1, 1e-10 * std::fabs(v1));  // both types: the same four shells
  model.seriesSwitch = 0;
  v1 = 7.0;
  EXPECT_EQ(model.pointPotentialCtf(e, s, q, v1), 0);
  EXPECT_EQ(v1, 0.0);
  model.numSpheres = 5;
  EXPECT_EQ(model.pointPotentialMsa(e, s, q, w), 0);
  EXPECT_EQ(boxes.last(), CString("number of sphere error!"));
  // A source at the centre is taken at (0, 0, 1e-5): nearly the potential of a central dipole.
  model.numSpheres = 1;
  model.conductivities[0] = 0.33;
  const double centre[3] = {0, 0, 0}, z[3] = {0, 0, 1e-8}, top[3] = {0, 0, 84.0};
  ASSERT_EQ(model.pointPotentialMsa(top, centre, z, w), 1);
  EXPECT_NEAR(w, 3 * 1e-8 / (4 * std::acos(-1.0) * 0.33 * 84.0 * 84.0), 1e-6 * std::fabs(w));
  // Both closed forms take any source that near the centre in the same direction: two sources
  // 3e-6 from it along x and along z have one potential (four shells keep the distance).
  for (int shells : {1, 4}) {
    SCOPED_TRACE(shells);
    model.numSpheres = shells;
    const double alongX[3] = {3e-6, 0, 0}, alongZ[3] = {0, 0, 3e-6}, side[3] = {60.0, 20.0, 50.0};
    double a = 0, b = 0;
    ASSERT_EQ(model.pointPotentialMsa(side, alongX, z, a), 1);
    ASSERT_EQ(model.pointPotentialMsa(side, alongZ, z, b), 1);
    EXPECT_EQ(a, b);
    EXPECT_TRUE(std::isfinite(a) && a != 0.0);
  }
  model.numSpheres = 1;
  // ... and a source near it nearly that: the limit is continuous, in every form.
  model.seriesSwitch = 1;
  for (int type : {0, 1}) {
    model.forwardType = type;
    model.numSpheres = type == 0 ? 4 : model.numSpheres;
    const double near[3] = {1e-6, -2e-6, 1e-6};
    double atCentre = 0, nearby = 0;
    const double top95[3] = {0, 0, 95.0};
    ASSERT_EQ(type ? model.pointPotentialCtf(top95, centre, z, atCentre) : model.pointPotentialMsa(top95, centre, z, atCentre), 1);
    ASSERT_EQ(type ? model.pointPotentialCtf(top95, near, z, nearby) : model.pointPotentialMsa(top95, near, z, nearby), 1);
    EXPECT_NEAR(nearby, atCentre, 1e-7 * std::fabs(atCentre)) << type;
  }
  model.forwardType = 0;
  // Outside the outer shell the series diverges: refused.
  model.numSpheres = 4;
  const double outside[3] = {0, 96.0, 0};
  EXPECT_EQ(model.pointPotentialMsa(e, outside, q, w), 0);
}

TEST(EegForwardModel, UnitMomentsEqualLeadFieldsAndThreadsChangeNothing) {
  for (int type : {0, 1}) {
    Rig lfd, lfx;
    CEegForwardqv model;
    model.forwardType = type;
    model.threadCount = 1;
    ASSERT_EQ(model.gridDewarLfd(&lfd.data), 1);
    ASSERT_EQ(model.gridDewarLfx(&lfx.data), 1);
    EXPECT_LT(worstRelative(lfx.values(), lfd.values()), 1e-12) << type;
    const std::vector<double> one = lfd.values();
    lfd.data.setVoxSnsLfx2v(0.0);
    model.threadCount = 8;
    ASSERT_EQ(model.gridDewarLfd(&lfd.data), 1);
    EXPECT_EQ(lfd.values(), one) << type;
    // Computed potentials of each holder's own dipole.
    for (int64_t s = 0; s < lfd.data.getNumSrc(); ++s) {
      double* m = lfd.data.getVoxSnsLfx4ID(s)->srcDipole.mom;
      m[0] = 1e-8, m[1] = 0.0, m[2] = 0.0;
    }
    lfd.data.getVoxSnsLfx4ID(5)->inUse = 0;
    const double lf0 = lfd.data.getVoxSnsLfx4ID(6)->snsLf[3].lf[0];
    ASSERT_EQ(model.gridDewarBcmp(&lfd.data), 1);
    EXPECT_NEAR(lfd.data.getVoxSnsLfx4ID(6)->snsLf[3].bcmp, 1e-8 * lf0, 1e-12 * std::fabs(1e-8 * lf0));
    EXPECT_EQ(lfd.data.getVoxSnsLfx4ID(5)->snsLf[3].bcmp, 0.0);
  }
}

// A shell count without a model stops every grid pass before its workers start, with one
// message on the calling thread: a box asked for on a worker would wait for the interface thread,
// which waits for the worker.
TEST(EegForwardModel, AWrongShellCountIsToldOnceBeforeTheWorkers) {
  struct Boxes {
    Boxes() {
      previous = AfxSetMessageBoxHandler([this](const CString& text, UINT) {
        std::lock_guard<std::mutex> lock(mutex);
        texts.push_back(text);
        elsewhere += std::this_thread::get_id() == owner ? 0 : 1;
        return IDOK;
      });
    }
    ~Boxes() { AfxSetMessageBoxHandler(previous); }
    std::mutex mutex;
    std::thread::id owner = std::this_thread::get_id();
    std::vector<CString> texts;
    int elsewhere = 0;
    AfxMessageBoxHandler previous;
  };
  using Pass = int (CEegForwardqv::*)(CMeDataForwardqv*);
  const struct {
    const char* name;
    Pass pass;
  } passes[] = {{"lead fields", &CEegForwardqv::gridDewarLfd},
                {"lead fields x", &CEegForwardqv::gridDewarLfx},
                {"computed potentials", &CEegForwardqv::gridDewarBcmp}};
  for (const auto& p : passes)
    for (int shells : {0, 5}) {
      SCOPED_TRACE(testing::Message() << p.name << ", " << shells << " shells");
      Rig rig;
      CEegForwardqv model;
      model.forwardType = 0;
      model.numSpheres = shells;
      model.threadCount = 4;
      Boxes boxes;
      EXPECT_EQ((model.*p.pass)(&rig.data), 0);
      EXPECT_EQ(boxes.texts, std::vector<CString>{CString("number of sphere error!")});
      EXPECT_EQ(boxes.elsewhere, 0);
      EXPECT_EQ(rig.data.isBusy(), false);
    }
}

// One shell is the closed form, good for any source off the electrode: one between the shell's
// 84 mm and the electrodes' sphere of 95 mm is computed like any other.
TEST(EegForwardModel, OneShellTakesSourcesBeyondItsRadius) {
  Rig rig;
  CEegForwardqv model;
  model.forwardType = 0;
  model.numSpheres = 1;
  model.threadCount = 2;
  double* p = rig.data.getVoxSnsLfx4ID(0)->srcDipole.pos;
  p[0] = kCentre[0] + 90.0, p[1] = kCentre[1], p[2] = kCentre[2];
  ASSERT_EQ(model.gridDewarLfd(&rig.data), 1);
  bool any = false;
  for (int64_t j = 0; j < rig.data.getNumSns(); ++j)
    for (int64_t k = 0; k < rig.data.getNumLf(); ++k) {
      const double v = rig.data.getVoxSnsLfx4ID(0)->snsLf[j].lf[k];
      ASSERT_TRUE(std::isfinite(v));
      any = any || v != 0.0;
    }
  EXPECT_TRUE(any);
}

TEST(EegForwardModel, TangentialComponentsAreProjections) {
  Rig cart, tang(24, 2, 1);
  CEegForwardqv model;
  ASSERT_EQ(model.gridDewarLfd(&cart.data), 1);
  ASSERT_EQ(model.gridDewarLfd(&tang.data), 1);
  for (int64_t s = 0; s < cart.data.getNumSrc(); ++s) {
    const CFISrcElectrodeLf& c = *cart.data.getVoxSnsLfx4ID(s);
    const CFISrcElectrodeLf& t = *tang.data.getVoxSnsLfx4ID(s);
    for (int j = 0; j < 24; ++j) {
      EXPECT_NEAR(t.snsLf[j].lf[0], c.snsLf[j].lf[0], 1e-12 * std::fabs(c.snsLf[j].lf[0]) + 1e-25);  // q0 = x
      EXPECT_NEAR(t.snsLf[j].lf[1], c.snsLf[j].lf[2], 1e-12 * std::fabs(c.snsLf[j].lf[2]) + 1e-25);  // q1 = z
    }
  }
}

TEST(EegForwardData, MatlabFrameAndMetresLeaveThePotentials) {
  Rig direct;
  CEegForwardqv model;
  ASSERT_EQ(model.gridDewarLfd(&direct.data), 1);
  ASSERT_EQ(direct.data.postScanLfProcess(), 1);
  const std::vector<double> base = direct.values();
  // The Matlab frame and back.
  Rig matlab;
  matlab.data.coordConvention = 1;
  ASSERT_EQ(matlab.data.prepare4VoxSnsLfdScan(3), 1);
  model.origin[0] = model.origin[1] = model.origin[2] = 0.0;
  ASSERT_EQ(model.gridDewarLfd(&matlab.data), 1);
  ASSERT_EQ(matlab.data.postScanLfProcess(), 1);
  EXPECT_LT(worstRelative(matlab.values(), base), 1e-12);
  // Metres: potentials a million times larger (lengths a thousand times smaller, squared), the
  // radii of the model in metres too.
  Rig metres;
  metres.data.toMetre = 1;
  metres.data.unitFactor = 0.001;
  ASSERT_EQ(metres.data.prepare4VoxSnsLfdScan(3), 1);
  CEegForwardqv inMetres;
  for (double& r : inMetres.radii) r *= 0.001;
  ASSERT_EQ(inMetres.gridDewarLfd(&metres.data), 1);
  ASSERT_EQ(metres.data.postScanLfProcess(), 1);
  EXPECT_LT(worstRelative(metres.values(), base, 1e6), 1e-12);
  EXPECT_NEAR(metres.data.getVoxSnsLfx4ID(4)->srcDipole.pos[1], direct.data.getVoxSnsLfx4ID(4)->srcDipole.pos[1], 1e-12);
}


TEST(EegForwardData, AHeadShapeOverTheElectrodesGivesTheirLocalSpheres) {
  // Head-shape points 5 mm outside electrodes at 95 mm (over the cap): an electrode inside its
  // fitted sphere keeps the fit, as electrodes lie on the head.
  std::vector<double> shape;
  for (int i = 0; i < 400; ++i) {
    const double y = 1.0 - 0.9 * (i + 0.5) / 400, s = std::sqrt(1 - y * y), a = 2.399963229728653 * i;
    const double u[3] = {s * std::cos(a), y, s * std::sin(a)};
    for (int k = 0; k < 3; ++k) shape.push_back(kCentre[k] + 100.0 * u[k]);
  }
  Rig rig;
  ASSERT_EQ(rig.data.setHeadShape(shape.data(), 400), 1);
  rig.data.sphereModel = 2;
  rig.data.centralized = 0;
  ASSERT_EQ(rig.data.prepare4VoxSnsLfdScan(3), 1);
  for (int j = 0; j < 24; ++j) {
    const double* sphere = rig.data.fwChnl->getEEGSns4ChnlID(j)->auxVector;
    for (int k = 0; k < 3; ++k) EXPECT_NEAR(sphere[k], kCentre[k], 1e-8) << j;
    EXPECT_NEAR(sphere[3], 100.0, 1e-8) << j;
  }
  EXPECT_NEAR(rig.data.lfSphere.centreY, kCentre[1], 1e-8);
}
