// Tests of the multimodal utility: head frames of fiducial sets against the CTF head-coil file
// and MNE's matched-point fit, synthetic rigid triangles, the read-outs, and the moves of MEG
// coils and fiducials against NumPy's 4x4 products.
#include "render3d/multi_modal_integration/MultiModalUtility.h"

#include "afxui/Dialog.h"
#include "core/geometry/Fiducial.h"
#include "core/sensors/magnetic/MEGSensor.h"
#include "core/sensors/magnetic/MegSquid.h"
#include "dataset/channel/MDChannelqv.h"
#include "dataset/megdata/MEGDataqv.h"
#include "dataset/trial/MDTrialqv.h"
#include "testsupport/TestSupport.h"

#include <gtest/gtest.h>

#include <array>
#include <memory>
#include <cmath>
#include <numbers>

namespace {

#include "render3d/multi_modal_integration/tests/data/HeadFrameGoldens.inc"

using P3 = std::array<double, 3>;
using testsupport::MessageBoxRecorder;

P3 ctf2d(const double* p) { return {p[1], p[2], -p[0]}; }
P3 d2ctf(const double* p) { return {-p[2], p[0], p[1]}; }

void setFids(CFiducialqv& fids, const P3& nasion, const P3& left, const P3& right) {
  const P3* pts[3] = {&nasion, &left, &right};
  const int index[3] = {CFiducial::kNasion, CFiducial::kLeft, CFiducial::kRight};
  for (int i = 0; i < 3; ++i) {
    fids.fidPt[index[i]].setFidPtPosition((*pts[i])[0], (*pts[i])[1], (*pts[i])[2]);
    fids.fidPt[index[i]].isSet = 1;
  }
  fids.getTotalFiduciaryPts(true);
}

// Fiducials given in CTF axes, stored in display axes.
void setFidsCtf(CFiducialqv& fids, const double n[3], const double l[3], const double r[3]) {
  setFids(fids, ctf2d(n), ctf2d(l), ctf2d(r));
}

P3 position(const CFiducialqv& fids, int k) { return {fids.fidPt[k].posXYZ[0], fids.fidPt[k].posXYZ[1], fids.fidPt[k].posXYZ[2]}; }

void expectNear(const P3& got, const double* want, double tol, const char* what) {
  for (int i = 0; i < 3; ++i) EXPECT_NEAR(got[i], want[i], tol) << what << " component " << i;
}

// Rotation about a unit axis (Rodrigues), row-major.
std::array<P3, 3> axisAngle(P3 axis, double angle) {
  const double n = std::sqrt(axis[0] * axis[0] + axis[1] * axis[1] + axis[2] * axis[2]);
  for (double& a : axis) a /= n;
  const double c = std::cos(angle), s = std::sin(angle), t = 1 - c;
  const double x = axis[0], y = axis[1], z = axis[2];
  return {{{t * x * x + c, t * x * y - s * z, t * x * z + s * y},
           {t * x * y + s * z, t * y * y + c, t * y * z - s * x},
           {t * x * z - s * y, t * y * z + s * x, t * z * z + c}}};
}

P3 apply(const std::array<P3, 3>& r, const P3& t, const P3& p) {
  P3 out{};
  for (int i = 0; i < 3; ++i) out[i] = r[i][0] * p[0] + r[i][1] * p[1] + r[i][2] * p[2] + t[i];
  return out;
}

TEST(HeadFrame, DewarFiducialsOfTheCtfHeadCoilFileGiveItsHeadSection) {
  CFiducialqv fids;
  setFidsCtf(fids, ctfHcDewar[0], ctfHcDewar[1], ctfHcDewar[2]);
  CM3DMathqv frame;
  ASSERT_EQ(CMultiModalUtility00Basic::getHeadCntMtrxC4Fid_Xmm(fids, frame), 1);
  const int index[3] = {CFiducial::kNasion, CFiducial::kLeft, CFiducial::kRight};
  for (int i = 0; i < 3; ++i) {
    P3 p = position(fids, index[i]), q{};
    frame.doInverseTransRotat_DQv(p.data(), q.data());
    expectNear(d2ctf(q.data()), ctfHcHead[i], 1e-3, "head section");
  }
  // Any point of the dewar frame lands where MNE's matched-point fit puts it.
  for (int i = 0; i < fitCount; ++i) {
    P3 p = ctf2d(fitPoints[i]), q{};
    frame.doInverseTransRotat_DQv(p.data(), q.data());
    expectNear(d2ctf(q.data()), fitExpected[i], 1e-4, "fit_matched_points");
  }
}

// A head-frame triangle (nasion on +x, ears opposite each other in the xy plane) carried by a
// rigid motion: both frame variants must bring every point back where it was in the head frame.
TEST(HeadFrame, BothVariantsUndoRigidMotionsOfAHeadTriangle) {
  struct Case {
    P3 axis;
    double degrees;
    P3 shift;
    double nasion, earX, earY;
  };
  const Case cases[] = {
      {{0, 0, 1}, 0, {0, 0, 0}, 90, 0, 70},
      {{0, 0, 1}, 30, {5, -3, 40}, 95, -1.5, 72},
      {{1, 2, 3}, 117, {-20, 13, -250}, 88, 4, 69},
      {{-0.3, 1, 0.2}, -75, {100, 0, 0}, 101, -10, 80},
      {{1, 0, 0}, 179.5, {0.5, 0.25, 0.125}, 60, 2.5, 55},
  };
  const P3 extra[] = {{10, 20, 30}, {-50, 0, 12}, {0, 0, 0}, {33, -44, -55}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.degrees);
    const auto r = axisAngle(c.axis, c.degrees * std::numbers::pi / 180);
    const P3 head[3] = {{c.nasion, 0, 0}, {c.earX, c.earY, 0}, {-c.earX, -c.earY, 0}};
    CPoint3Du moved[3];
    for (int i = 0; i < 3; ++i) {
      const P3 m = apply(r, c.shift, head[i]);
      moved[i] = {m[0], m[1], m[2]};
    }
    CM3DMathqv b, a;
    ASSERT_EQ(CMultiModalUtility00Basic::getHeadCntMtrxB4Fid_ctf01(moved[0], moved[1], moved[2], &b.m_T, &b.m_R,
                                                                   &b.m_X), 1);
    ASSERT_EQ(CMultiModalUtility00Basic::getHeadCntMtrxA4Fid_ctf02(moved[0], moved[1], moved[2], &a.m_T, &a.m_R,
                                                                   &a.m_X), 1);
    for (const P3& h : extra) {
      const P3 m = apply(r, c.shift, h);
      P3 in = m, viaB{}, viaA{};
      b.doInverseTransRotat_ctf(in.data(), viaB.data());
      CPoint3Du pm{m[0], m[1], m[2]}, outA;
      CM3DMath06OperatorCtf::StransRotatPu_ctf(&pm, &a.m_X, &outA);
      viaA = {outA.x, outA.y, outA.z};
      expectNear(viaB, h.data(), 1e-9, "variant B");
      expectNear(viaA, h.data(), 1e-9, "variant A");
      // The rotation matrices turn directions alone: A's rotation as the map, B's as its inverse.
      P3 d = {m[0] - c.shift[0], m[1] - c.shift[1], m[2] - c.shift[2]}, dB{}, dA{};
      b.doInverseRotat_ctf(d.data(), dB.data());
      a.doRotat_ctf(d.data(), dA.data());
      expectNear(dB, h.data(), 1e-9, "rotation B");
      expectNear(dA, h.data(), 1e-9, "rotation A");
    }
    // The combined matrices' translation columns: B holds the ear midpoint, A minus its image.
    EXPECT_NEAR(b.m_X[0][3], c.shift[0], 1e-9);
    EXPECT_NEAR(b.m_X[1][3], c.shift[1], 1e-9);
    EXPECT_NEAR(b.m_X[2][3], c.shift[2], 1e-9);
  }
}

TEST(HeadFrame, ReadOutsGiveTranslationAndDisplayOrderAngles) {
  const double s30 = std::sin(std::numbers::pi / 6), c30 = std::cos(std::numbers::pi / 6);
  const double s20 = std::sin(std::numbers::pi / 9), c20 = std::cos(std::numbers::pi / 9);
  const double s10 = std::sin(std::numbers::pi / 18), c10 = std::cos(std::numbers::pi / 18);
  struct Case {
    const char* name;
    P3 nasion, left, right;  // CTF axes
    double t[3], degrees[3];
  };
  const Case cases[] = {
      {"already in the head frame", {80, 0, 0}, {0, 70, 0}, {0, -70, 0}, {0, 0, 0}, {0, 0, 0}},
      // Ears symmetric about display (10, 0, 0), which is CTF (0, 10, 0).
      {"shifted along display x", {80, 10, 0}, {0, 80, 0}, {0, -60, 0}, {-10, 0, 0}, {0, 0, 0}},
      {"turned 30 degrees about CTF z", {80 * c30, 80 * s30, 0}, {-70 * s30, 70 * c30, 0}, {70 * s30, -70 * c30, 0},
       {0, 0, 0}, {0, -30, 0}},
      // The left ear lifted 20 degrees about CTF x: turning back is -20 about x, display third.
      {"rolled 20 degrees about CTF x", {80, 0, 0}, {0, 70 * c20, 70 * s20}, {0, -70 * c20, -70 * s20}, {0, 0, 0},
       {0, 0, -20}},
      // The nasion raised 10 degrees: theta - 90 is -10 about CTF y, display first.
      {"nasion raised 10 degrees", {80 * c10, 0, 80 * s10}, {0, 70, 0}, {0, -70, 0}, {0, 0, 0}, {-10, 0, 0}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    CMEGDataqv data;
    setFidsCtf(*data.getFidWorkMeg(), c.nasion.data(), c.left.data(), c.right.data());
    CMultiModalUtilityqv utility;
    double out[6] = {};
    ASSERT_EQ(utility.getMegTranRotat4HdCnt(&data, out[0], out[1], out[2], out[3], out[4], out[5]), 1);
    for (int i = 0; i < 3; ++i) {
      EXPECT_NEAR(out[i], c.t[i], 1e-9) << i;
      // The angles use the constant 57.29577951, so they carry its 1e-9 relative error.
      EXPECT_NEAR(out[3 + i], c.degrees[i], 1e-7) << i;
    }
  }
}

// No head frame without nasion and both ears in use and spanning a plane: the read-outs and
// the matrices refuse and leave their outputs, the sensor fit refuses with its message.
TEST(HeadFrame, SetsWithoutAFrameAreRefused) {
  struct Case {
    const char* name;
    P3 nasion, left, right;
    int unset;  // a point left out of use, or -1
  };
  const Case cases[] = {
      {"nasion on the ear line", {0, 0, 0}, {0, 70, 0}, {0, -70, 0}, -1},
      {"nasion beyond the ears on their line", {0, 100, 0}, {0, 70, 0}, {0, -70, 0}, -1},
      {"ears in one place", {80, 0, 0}, {0, 70, 0}, {0, 70, 0}, -1},
      {"right ear not in use", {80, 0, 0}, {0, 70, 0}, {0, -70, 0}, CFiducial::kRight},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    CMEGDataqv data;
    CFiducialqv& fids = *data.getFidWorkMeg();
    setFidsCtf(fids, c.nasion.data(), c.left.data(), c.right.data());
    if (c.unset >= 0) fids.fidPt[c.unset].isSet = 0;
    const CFiducialqv before = fids;
    CMultiModalUtilityqv utility;
    double out[6] = {1, 2, 3, 4, 5, 6};
    EXPECT_EQ(utility.getMegTranRotat4HdCnt(&data, out[0], out[1], out[2], out[3], out[4], out[5]), 0);
    for (int i = 0; i < 6; ++i) EXPECT_EQ(out[i], i + 1);
    EXPECT_EQ(utility.makeMegHeadCntMtrx4Fids(&data), 0);
    MessageBoxRecorder boxes;
    EXPECT_EQ(utility._meg00TranRotatFidSns2HdCnt(&data), 0);
    EXPECT_EQ(boxes.last(), CString("Please set the fiducial points first!"));
    for (int k = 0; k < 3; ++k) expectNear(position(fids, k), before.fidPt[k].posXYZ, 0, "fiducial");
  }
  CMultiModalUtilityqv utility;
  double v = 7;
  EXPECT_EQ(utility.getMegTranRotat4HdCnt(nullptr, v, v, v, v, v, v), 0);
  EXPECT_EQ(utility.getMriTranRotat4HdCnt(nullptr, v, v, v, v, v, v), 0);
  EXPECT_EQ(utility.getSamTranRotat4HdCnt(nullptr, v, v, v, v, v, v), 0);
  EXPECT_EQ(utility.getNeuronetTranRotat4HdCnt(nullptr, v, v, v, v, v, v), 0);
  EXPECT_EQ(utility._meg00TranRotatFidSns2HdCnt(nullptr), 0);
  EXPECT_EQ(utility._meg00TranRotatFidSns2TRxyz(nullptr, 1, 2, 3, 4, 5, 6), 0);
  EXPECT_EQ(v, 7);
}

// A dataset of `trials` trials: channels 0 and 1 hold MEG sensors with two coils each, channel 2
// is an EEG channel without one. Coil k of channel c of trial t sits at movePoints[(c*2+k) % 4]
// (display axes) shifted by 100 t along x, with orientation moveDirs[(c*2+k) % 4].
class MegMoveTest : public ::testing::Test {
 protected:
  void build(int trials) {
    data = std::make_unique<CMEGDataqv>();
    if (trials > 0) ASSERT_EQ(data->initMEGData(trials, 3, 2), 1);
    // Trials made in memory, with no file behind them.
    CStringArray paths;
    for (int t = 0; t < trials; ++t) paths.Add(CString());
    data->setTrialFilePaths(paths);
    for (int t = 0; t < trials; ++t) {
      CMDTrialqv* trial = data->getMDTrial(t);
      for (int c = 0; c < 2; ++c) {
        CMDChannelqv* ch = trial->getChannel(c);
        ASSERT_EQ(ch->initSensorInfo(CMEGSensor::hwSquid, c == 0 ? 100 : 10, 0, 0, 1.0, 1.0, 1.0, 0.0), 1);
        CMegSquidqv* squid = ch->getMEGSensorqv()->getSquidModel();
        ASSERT_NE(squid, nullptr);
        squid->coilCount = 2;
        for (int k = 0; k < 2; ++k) {
          const double* p = movePoints[(c * 2 + k) % 4];
          const double* d = moveDirs[(c * 2 + k) % 4];
          squid->workCoils[k].setCoilPosition(p[0] + 100 * t, p[1], p[2]);
          for (int i = 0; i < 3; ++i) squid->workCoils[k].getOriP4()[i] = d[i];
        }
      }
      trial->getChannel(2)->setChannelType(302);
    }
    setFids(*data->getFidWorkMeg(), ctf2d(movePoints[0]), ctf2d(movePoints[1]), ctf2d(movePoints[3]));
  }

  CBscMagSnsqv* coil(int t, int c, int k) { return data->getMDTrial(t)->getChannel(c)->getMEGSensorqv()->getCoil(k); }

  std::unique_ptr<CMEGDataqv> data;
  CMultiModalUtilityqv utility;
};

TEST_F(MegMoveTest, TranslateAndTurnMatchesTheMatrixProducts) {
  for (const MoveCase& mc : moveCases) {
    SCOPED_TRACE(testing::Message() << mc.t[0] << " " << mc.angles[0] << " " << mc.angles[1] << " " << mc.angles[2]);
    build(2);
    // Fiducials at three of the points, the fourth point's index left out of use.
    CFiducialqv& fids = *data->getFidWorkMeg();
    for (int i = 0; i < 3; ++i) {
      const double* p = movePoints[i];
      fids.fidPt[i].setFidPtPosition(p[0], p[1], p[2]);
      fids.fidPt[i].setFidPtDirRxy(moveDirs[i][0], moveDirs[i][1], moveDirs[i][2]);
    }
    MessageBoxRecorder boxes;
    ASSERT_EQ(utility._meg00TranRotatFidSns2TRxyz(data.get(), mc.t[0], mc.t[1], mc.t[2], mc.angles[0], mc.angles[1],
                                                  mc.angles[2]), 1);
    EXPECT_EQ(boxes.count(), 0u);
    for (int t = 0; t < 2; ++t)
      for (int c = 0; c < 2; ++c)
        for (int k = 0; k < 2; ++k) {
          const int j = (c * 2 + k) % 4;
          CBscMagSnsqv* s = coil(t, c, k);
          P3 pos{}, dir{};
          s->getCoilPositionD(pos[0], pos[1], pos[2]);
          for (int i = 0; i < 3; ++i) dir[i] = s->getOriP4()[i];
          if (t == 0) {
            expectNear(pos, mc.points[j], 1e-9, "coil position");
          } else {
            // The trial's shift of 100 along display x is moved by the rotation alone.
            double shift[3] = {100, 0, 0};
            double turned[3];
            CM3DMathqv m;
            m.setTransRotatDeg_DQv06(0, 0, 0, mc.angles[0], mc.angles[1], mc.angles[2]);
            m.doRotat_DQv(shift, turned);
            const double want[3] = {mc.points[j][0] + turned[0], mc.points[j][1] + turned[1],
                                    mc.points[j][2] + turned[2]};
            expectNear(pos, want, 1e-9, "coil position, trial 1");
          }
          expectNear(dir, mc.dirs[j], 1e-9, "coil orientation");
          // The derived direction follows the new orientation.
          P3 nml{};
          s->getNmlDirXYZ(nml[0], nml[1], nml[2]);
          expectNear(nml, mc.dirs[j], 1e-9, "coil direction");
        }
    for (int i = 0; i < 3; ++i) {
      expectNear(position(fids, i), mc.points[i], 1e-9, "fiducial position");
      const double* d = fids.fidPt[i].dirXYZ;
      expectNear({d[0], d[1], d[2]}, mc.dirs[i], 1e-9, "fiducial direction");
    }
  }
}

// Coil k of channel c of trial t at the dewar point 3 + (4 t + 2 c + k) % 7 of the fit table.
TEST_F(MegMoveTest, FitCentreMovesCoilsAndFiducialsIntoTheHeadFrame) {
  build(2);
  setFidsCtf(*data->getFidWorkMeg(), ctfHcDewar[0], ctfHcDewar[1], ctfHcDewar[2]);
  for (int t = 0; t < 2; ++t)
    for (int c = 0; c < 2; ++c)
      for (int k = 0; k < 2; ++k) {
        const P3 p = ctf2d(fitPoints[3 + (t * 4 + c * 2 + k) % 7]);
        coil(t, c, k)->setCoilPosition(p[0], p[1], p[2]);
      }
  ASSERT_EQ(utility._meg00TranRotatFidSns2HdCnt(data.get()), 1);
  for (int t = 0; t < 2; ++t)
    for (int c = 0; c < 2; ++c)
      for (int k = 0; k < 2; ++k) {
        P3 p{};
        coil(t, c, k)->getCoilPositionD(p[0], p[1], p[2]);
        expectNear(d2ctf(p.data()), fitExpected[3 + (t * 4 + c * 2 + k) % 7], 1e-4, "coil");
      }
  CFiducialqv& fids = *data->getFidWorkMeg();
  for (int i = 0; i < 3; ++i) {
    const P3 p = position(fids, i);
    expectNear(d2ctf(p.data()), ctfHcHead[i], 1e-3, "fiducial");
  }
  // Now in the head frame, a second fit leaves everything where it is.
  P3 before{};
  coil(1, 1, 1)->getCoilPositionD(before[0], before[1], before[2]);
  const CFiducialqv fidsBefore = fids;
  ASSERT_EQ(utility._meg00TranRotatFidSns2HdCnt(data.get()), 1);
  P3 after{};
  coil(1, 1, 1)->getCoilPositionD(after[0], after[1], after[2]);
  expectNear(after, before.data(), 1e-9, "coil after a second fit");
  for (int i = 0; i < 3; ++i) expectNear(position(fids, i), fidsBefore.fidPt[i].posXYZ, 1e-9, "fiducial");
}

TEST_F(MegMoveTest, MovesFromTheRawSensorsWriteTheDatasetsMoveRecords) {
  const auto record = [](const CSphereqv& s) { return std::vector<double>{s.centreX, s.centreY, s.centreZ, s.radius}; };
  build(1);
  setFidsCtf(*data->getFidWorkMeg(), ctfHcDewar[0], ctfHcDewar[1], ctfHcDewar[2]);
  // Without the raw switch the records stay as they are.
  ASSERT_EQ(utility._meg00TranRotatFidSns2TRxyz(data.get(), 1, 2, 3, 4, 5, 6), 1);
  EXPECT_EQ(record(data->translationRecord), (std::vector<double>{0, 0, 0, 0}));
  EXPECT_EQ(record(data->rotationRecord), (std::vector<double>{0, 0, 0, 0}));

  // With it each move starts from the sensors and fiducials of the working mode.
  utility.megRaw = 1;
  for (CFiducialqv* set : {data->getFidDewarStd(), data->getFidDewarMsr(), data->getFidHeadMsr()})
    setFidsCtf(*set, ctfHcDewar[0], ctfHcDewar[1], ctfHcDewar[2]);
  MessageBoxRecorder boxes;
  ASSERT_EQ(utility._meg00TranRotatFidSns2TRxyz(data.get(), 1, 2, 3, 4, 5, 6), 1);
  EXPECT_EQ(boxes.count(), 0u);
  EXPECT_EQ(record(data->translationRecord), (std::vector<double>{1, 2, 3, 1}));
  EXPECT_EQ(record(data->rotationRecord), (std::vector<double>{4, 5, 6, 1}));
  ASSERT_EQ(utility._meg00TranRotatFidSns2HdCnt(data.get()), 1);
  EXPECT_EQ(record(data->translationRecord), (std::vector<double>{0, 0, 0, 1}));
  EXPECT_EQ(record(data->rotationRecord), (std::vector<double>{0, 0, 0, 1}));
}

TEST_F(MegMoveTest, TranslateAndTurnAsksBeforeMovingWithoutFiducialsOrTrials) {
  struct Case {
    const char* name;
    int trials;
    bool twoFiducials;
    int answer;
    CString question;
    int result;
    bool moved;
  };
  const Case cases[] = {
      {"two fiducials, No", 1, true, IDNO, "The Sensor fiducial points has not been setup, Continue?!", 0, false},
      {"two fiducials, Yes", 1, true, IDYES, "The Sensor fiducial points has not been setup, Continue?!", 1, true},
      {"no trials, No", 0, false, IDNO, "Trial number <= 0?!, Continue?!", 0, false},
      {"no trials, Yes", 0, false, IDYES, "Trial number <= 0?!, Continue?!", 1, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    build(c.trials);
    CFiducialqv& fids = *data->getFidWorkMeg();
    if (c.twoFiducials) {
      fids.fidPt[CFiducial::kRight].isSet = 0;
      fids.getTotalFiduciaryPts(true);
    }
    const P3 nasion = position(fids, CFiducial::kNasion);
    MessageBoxRecorder boxes(c.answer);
    EXPECT_EQ(utility._meg00TranRotatFidSns2TRxyz(data.get(), 10, 0, 0, 0, 0, 0), c.result);
    ASSERT_EQ(boxes.count(), 1u);
    EXPECT_EQ(boxes.last(), c.question);
    const double shift = c.moved ? 10 : 0;
    const double want[3] = {nasion[0] + shift, nasion[1], nasion[2]};
    expectNear(position(fids, CFiducial::kNasion), want, 1e-12, "nasion");
    if (c.twoFiducials) {
      // The point not in use stays; the coils follow the answer.
      expectNear(position(fids, CFiducial::kRight), ctf2d(movePoints[3]).data(), 0, "unused right ear");
      P3 p{};
      coil(0, 0, 0)->getCoilPositionD(p[0], p[1], p[2]);
      const double wantCoil[3] = {movePoints[0][0] + shift, movePoints[0][1], movePoints[0][2]};
      expectNear(p, wantCoil, 1e-12, "coil");
    }
  }
}

TEST(MultiModalUtilityqv, DestroysItsDialogsFirst) {
  struct Probe : CDialog {
    explicit Probe(bool* gone) : gone(gone) {}
    ~Probe() override { *gone = true; }
    bool* gone;
  };
  bool gone[2] = {false, false};
  {
    CMultiModalUtilityqv utility;
    utility.dlgFI = new Probe(&gone[0]);
    utility.dlgNet = new Probe(&gone[1]);
  }
  EXPECT_TRUE(gone[0]);
  EXPECT_TRUE(gone[1]);
}

}  // namespace
