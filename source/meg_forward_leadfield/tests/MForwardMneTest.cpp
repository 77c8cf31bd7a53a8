// The MEG forward model against MNE-Python: Sarvas' field at random points, and the lead
// fields of the real CTF sensor array of the test recording for sources of a 5 mm volume
// source space, computed through the forward data as a scan computes them.
#include "source/meg_forward_leadfield/MForwardqv.h"

#include "afxui/Document.h"
#include "core/sensors/magnetic/BscMagSns.h"
#include "readers/ctf/MEGReaderFace.h"
#include "source/meg_forward_leadfield/ForwardChnl.h"
#include "source/meg_forward_leadfield/MDataForward.h"
#include "source/meg_forward_leadfield/tests/ForwardFixtures.h"
#include "testsupport/TestSupport.h"
#include "virtual_sensors/virtual_sensor_data/VirtSnsPOXlist.h"
#include "virtual_sensors/virtual_sensor_data/VirtSnsParam.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <memory>
#include <string>

namespace golden {
#include "source/meg_forward_leadfield/tests/data/MegForwardGoldens.inc"
}

namespace {

double norm3(const double* v) { return std::sqrt(v[0] * v[0] + v[1] * v[1] + v[2] * v[2]); }

}  // namespace

TEST(MForwardMne, EverySphericalFormulaIsSarvasField) {
  CMForwardqv model;
  for (int formula : {0, 1, 2, 3, 4, 6, 7}) {
    model.coilModel = formula;
    double worst = 0.0;
    for (int c = 0; c < golden::kPointCases; ++c) {
      const double* row = golden::kPointData + 12 * c;
      double b[3];
      ASSERT_EQ(model.point14xMf3D_all(row, row + 3, row + 6, b), 1);
      const double scale = norm3(row + 9);
      for (int k = 0; k < 3; ++k) worst = std::max(worst, std::fabs(b[k] - row[9 + k]) / scale);
    }
    EXPECT_LT(worst, 1e-10) << "formula " << formula;
    std::printf("formula %d: largest deviation from MNE's Sarvas field %.3g of |B|\n", formula, worst);
  }
}

namespace {

// The test recording's gradiometers as a trial, the sources as virtual sensors, and a forward
// data prepared as a scan prepares it: the user sphere at the reference origin, no stencils,
// centred, metres.
struct CtfArray {
  CtfArray() {
    std::vector<fwdtest::Channel> channels;
    for (int s = 0; s < golden::kSensors; ++s) {
      fwdtest::Channel ch;
      ch.type = 101;
      for (int c = 0; c < golden::kCoilsPerSensor; ++c) {
        const double* v = golden::kCoilData + 16 * s + 8 * c;
        fwdtest::Coil coil{{v[0], v[1], v[2]}, {v[3], v[4], v[5]}, static_cast<int>(v[6]), v[7]};
        ch.coils.push_back(coil);
      }
      channels.push_back(ch);
    }
    fwdtest::build(trial, channels);
    for (int s = 0; s < golden::kSources; ++s) {
      auto* item = new CVirtSnsParamqv;
      std::copy(golden::kSourceMm + 3 * s, golden::kSourceMm + 3 * s + 3, item->location);
      sources.Add(item);
    }
  }

  // Lead fields with the given formula and order, by unit-moment fields (lfx) or the coil
  // lead-field formulas; the largest deviation from MNE relative to each sensor's largest value.
  double worstDeviation(int formula, int order, bool lfx, const double* reference) {
    CMDataForwardqv data;
    EXPECT_EQ(data.initFwdPosVsp(&sources), 1);
    EXPECT_EQ(data.initFwdChn(nullptr, &trial, 0, 0, 0), 1);
    data.sphereModel = 1;
    data.userSphere.setSphere(golden::kOriginMm[0], golden::kOriginMm[1], golden::kOriginMm[2], 90.0);
    data.constrained = 0;
    data.toMetre = 1;
    data.unitFactor = 0.001;
    data.applySnsGain = 0;
    EXPECT_EQ(data.prepare4VoxSnsLfdScan(3), 1);
    CMForwardqv model;
    model.coilModel = formula;
    model.integrationOrder = order;
    model.useReferenceSensors = 0;
    EXPECT_EQ(lfx ? model.gridDewarLfx(&data) : model.gridDewarLfd(&data), 1);
    EXPECT_EQ(data.postScanLfProcess(), 1);
    double worst = 0.0;
    for (int j = 0; j < golden::kSensors; ++j) {
      const double* ref = reference + 3 * golden::kSources * j;
      double scale = 0.0;
      for (int i = 0; i < 3 * golden::kSources; ++i) scale = std::max(scale, std::fabs(ref[i]));
      for (int s = 0; s < golden::kSources; ++s) {
        const CFISnsLf& rec = data.getVoxSnsLfx4ID(s)->snsLf[j];
        EXPECT_EQ(rec.chnlID, j);
        for (int k = 0; k < 3; ++k) worst = std::max(worst, std::fabs(rec.getLf(k) - ref[3 * s + k]) / scale);
      }
    }
    return worst;
  }

  CMDTrialqv trial;
  CVirtSnsPOXlistqv sources;
};

}  // namespace

TEST(MForwardMne, LeadFieldsOfTheRealCtfArrayMatchMakeForwardSolution) {
  CtfArray array;
  struct Case {
    int formula, order;
    bool lfx;
    const double* reference;
  } cases[] = {
      {3, 2, true, golden::kLeadFieldOrder2},  {3, 2, false, golden::kLeadFieldOrder2},
      {0, 2, false, golden::kLeadFieldOrder2}, {4, 2, false, golden::kLeadFieldOrder2},
      {2, 7, true, golden::kLeadFieldOrder7},  {6, 7, false, golden::kLeadFieldOrder7},
  };
  for (const Case& c : cases) {
    const double worst = array.worstDeviation(c.formula, c.order, c.lfx, c.reference);
    EXPECT_LT(worst, 1e-10) << "formula " << c.formula << " order " << c.order << (c.lfx ? " unit moments" : " coil formulas");
    std::printf("formula %d, order %d, %s: largest deviation from MNE %.3g of the sensor's largest lead field\n",
                c.formula, c.order, c.lfx ? "unit moments" : "coil formulas", worst);
  }
}

// The forward geometry the channel set makes of the sensors as this system's CTF reader reads
// them is MNE's reading of the recording: the coil centres, the normals along which the samples
// read the flux (the resource file's, turned where the proper gain is positive) with the coils'
// weights, and the radii of the coil areas. MNE places the second coil 50 mm along the normal;
// the file has it 50.013 mm away.
TEST(MForwardMne, TheCtfReadersForwardGeometryIsMnes) {
  SORAVEX_REQUIRE_TESTDATA(folder);
  testsupport::TempDir dir;
  testsupport::MessageBoxRecorder boxes;
  CDocument doc;
  doc.SetPathName(dir.file("Session.meg"), false);
  CPtrArray datasets;
  CMEGReaderFaceqv reader;
  const std::string ds = folder + "/ctf/somMDYO-18av.ds";
  ASSERT_EQ(reader.readCTFMEGData2HdPa(CString(ds + "/somMDYO-18av.meg4"), &datasets, &doc, nullptr), 1);
  ASSERT_EQ(datasets.GetSize(), 1);
  std::unique_ptr<CMEGDataqv> dataset(static_cast<CMEGDataqv*>(datasets[0]));

  CForwardChnlqv set;
  ASSERT_EQ(set.initChnl(dataset.get(), dataset->getTrialqv(-1), 0, 0, 0), 1);
  ASSERT_EQ(set.numMea, golden::kSensors);
  int j = 0;
  double worstNear = 0.0, worstFar = 0.0, worstNormal = 0.0, worstRadius = 0.0;
  for (int64_t c = 0; c < set.numChnl; ++c) {
    CForwardC0SnsCoilsqv& r = set.records[c];
    if (!r.isMEGMeasureSns()) continue;
    ASSERT_EQ(r.sensor->getTotalCoils(), 2);
    const double t0 = std::abs(r.sensor->getCoil(0)->coilTurns);
    for (int k = 0; k < 2; ++k) {
      const CBscMagSnsqv* coil = r.sensor->getCoil(k);
      const double* v = golden::kCoilData + 16 * j + 8 * k;
      double& worst = k == 0 ? worstNear : worstFar;
      for (int m = 0; m < 3; ++m) {
        worst = std::max(worst, std::fabs(coil->posP4[m] - v[m]));
        worstNormal = std::max(worstNormal, std::fabs(coil->oriP4[m] * coil->coilTurns / t0 - v[3 + m] * v[6]));
      }
      worstRadius = std::max(worstRadius, std::fabs(coil->coilRadius - v[7]));
    }
    ++j;
  }
  EXPECT_LT(worstNear, 1e-3);  // millimetres
  EXPECT_LT(worstFar, 0.02);
  EXPECT_LT(worstNormal, 1e-5);
  EXPECT_LT(worstRadius, 1e-9);
  // At the recorded third-order gradient every channel carries its references, which the set
  // takes although the reference switch is off.
  EXPECT_EQ(set.numCompensated, golden::kSensors);
  EXPECT_EQ(set.getGradientOrder(), 3);
  EXPECT_EQ(set.numRef, 17);  // the references of the third-order records, as in MNE's compensation
  EXPECT_EQ(boxes.count(), 0u);
}
