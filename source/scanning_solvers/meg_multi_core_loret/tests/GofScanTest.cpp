// The goodness-of-fit scan: its result image, the per-sample fit against NumPy, the driver's sum
// over trials, sums of images and active-minus-control images.
#include "source/scanning_solvers/meg_multi_core_loret/MEGVolumLocal02GOF.h"

#include "core/markers/MarkerData.h"
#include "platform/testsupport/TestSupport.h"
#include "source/scan_pipelines/meg_basic_process/MEGVolumLocalqvTimeqv.h"
#include "source/scan_pipelines/meg_basic_process/tests/ScanFixture.h"
#include "source/scan_pipelines/meg_basic_process_cxc/tests/InfoDialogStandIn.h"
#include "source/volume_source_image/FaceVolumSourceImage.h"
#include "source/volume_source_image/VolumSourcImag.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <memory>
#include <string>

namespace {

// An image of nv voxels, p values and slices whose value i is base + i.
std::unique_ptr<CVolumSourcImagqv> image(int64_t nv, int64_t p, int slices, double base) {
  auto im = std::make_unique<CVolumSourcImagqv>();
  double* v = new double[static_cast<size_t>(nv * p * slices)];
  for (int64_t i = 0; i < nv * p * slices; ++i) v[i] = base + static_cast<double>(i);
  EXPECT_EQ(im->setSamTimVxlData(slices, nv, 1, 1, p, v), 1);
  return im;
}

TEST(GofScan, SumsAddImagesOfTheSameShapeOnly) {
  struct Case {
    const char* name;
    int64_t nv, p;
    int slices;
    int result;
  } cases[] = {
      {"same shape", 4, 6, 2, 1},
      {"other voxels", 5, 6, 2, 0},
      {"other values per voxel", 4, 5, 2, 0},
      {"other slices", 4, 6, 3, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    auto sum = image(4, 6, 2, 100.0);
    auto a = image(c.nv, c.p, c.slices, 0.5);
    EXPECT_EQ(CMEGVolumLocal02GOF::_10SingleSam2Sum(a.get(), sum.get()), c.result);
    for (int64_t i = 0; i < 4 * 6 * 2; ++i)
      ASSERT_EQ(sum->getTimeVoxelPt()[i], 100.0 + i + (c.result == 1 ? 0.5 + i : 0.0)) << i;
  }
  auto sum = image(4, 6, 2, 0.0);
  CVolumSourcImagqv empty;
  EXPECT_EQ(CMEGVolumLocal02GOF::_10SingleSam2Sum(nullptr, sum.get()), 0);
  EXPECT_EQ(CMEGVolumLocal02GOF::_10SingleSam2Sum(&empty, sum.get()), 0);
  EXPECT_EQ(CMEGVolumLocal02GOF::_10SingleSam2Sum(sum.get(), &empty), 0);
}

TEST(GofScan, ActiveMinusTheMeanOfTheControl) {
  const int64_t nv = 3, p = 4, perSlice = nv * p;
  struct Case {
    int activeSlices, controlSlices;
    bool inPlace;
  } cases[] = {{3, 1, false}, {2, 4, false}, {3, 2, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.activeSlices << " " << c.controlSlices << " " << c.inPlace);
    auto active = image(nv, p, c.activeSlices, 10.0);
    auto control = image(nv, p, c.controlSlices, -2.0);
    CVolumSourcImagqv other;
    CVolumSourcImagqv* out = c.inPlace ? active.get() : &other;
    const auto before = image(nv, p, c.activeSlices, 10.0);
    ASSERT_EQ(CMEGVolumLocal02GOF::_10ActCtlSub2X(active.get(), control.get(), out), 1);
    EXPECT_EQ(out->getTimeSliceTotal(), c.activeSlices);
    EXPECT_EQ(out->notes.toUtf8(), "Active-Control substract");
    EXPECT_EQ(out->getSamName(), before->getSamName()) << "the text is the description, not the name";
    // The control's value i of slice s is -2 + s perSlice + i; its mean over slices is
    // -2 + i + perSlice (slices - 1) / 2.
    for (int64_t s = 0; s < c.activeSlices; ++s)
      for (int64_t i = 0; i < perSlice; ++i) {
        const double mean = -2.0 + i + perSlice * (c.controlSlices - 1) / 2.0;
        ASSERT_DOUBLE_EQ(out->getTimeVoxelPt()[s * perSlice + i], before->getTimeVoxelPt()[s * perSlice + i] - mean);
      }
    if (!c.inPlace) {
      EXPECT_EQ(active->getTimeVoxelPt()[0], 10.0);  // the active image stays
    }
  }
  auto active = image(nv, p, 2, 0.0);
  auto control = image(nv + 1, p, 2, 0.0);
  CVolumSourcImagqv out;
  EXPECT_EQ(CMEGVolumLocal02GOF::_10ActCtlSub2X(active.get(), control.get(), &out), 0);
  EXPECT_EQ(out.getTimeVoxelPt(), nullptr);
  EXPECT_EQ(CMEGVolumLocal02GOF::_10ActCtlSub2X(active.get(), nullptr, &out), 0);
  EXPECT_EQ(CMEGVolumLocal02GOF::_10ActCtlSub2X(active.get(), active.get(), nullptr), 0);
}

TEST(GofScan, TheResultImageAndTheDriver) {
  scantest::Eeg58Scan s;
  ASSERT_NO_FATAL_FAILURE(s.build());
  ASSERT_NO_FATAL_FAILURE(s.setUp());
  CMEGVolumLocal02GOF gof;
  EXPECT_EQ(gof._07cInitStorage4GofMp3(s.pipe.timInvData, 2), nullptr);  // no pipeline
  gof.pipeline = &s.pipe;
  std::unique_ptr<CVolumSourcImagqv> im(gof._07cInitStorage4GofMp3(s.pipe.timInvData, 2));
  ASSERT_NE(im, nullptr);
  EXPECT_EQ(im->getDataPts4Voxel(), 3 + 3);
  EXPECT_EQ(im->getTimeSliceTotal(), 2);
  EXPECT_EQ(im->getSizeWHD(), s.nVox);
  for (int64_t i = 0; i < 2 * s.nVox * 6; ++i) ASSERT_EQ(im->getTimeVoxelPt()[i], 0.0);
  EXPECT_EQ(gof._07cInitStorage4GofMp3(s.pipe.timInvData, 0), nullptr);
  EXPECT_EQ(gof._07cInitStorage4GofMp3(nullptr, 2), nullptr);
  // One trial has no sum to file: the driver fails and files nothing.
  const int before = s.data.getTotalTrial();
  EXPECT_EQ(gof.gridSrcScan(), 0);
  EXPECT_EQ(s.data.getTotalTrial(), before);
  EXPECT_EQ(s.data.getTrialqv(0)->getVolumeSrcFaceqv(false), nullptr);
  CMEGVolumLocal02GOF none;
  EXPECT_EQ(none.gridSrcScanInit(), 0);
  EXPECT_EQ(none.gridSrcScan(), 0);
}

// The fit of every voxel and sample against NumPy's goodness of fit 1 - |b - L L+ b|^2 / |b|^2 on
// the noisy fields, with the layout of the moments and fit values; a voxel out of use is left.
TEST(GofScan, PerSampleFitAgreesWithNumPy) {
  scantest::Eeg58Scan s;
  ASSERT_NO_FATAL_FAILURE(s.build("fields"));
  ASSERT_NO_FATAL_FAILURE(s.setUp());
  CMEGVolumLocal02GOF gof;
  gof.pipeline = &s.pipe;
  s.pipe.timInvData->getVxlSnsLf4VxlID(7)->inUse = 0;
  std::unique_ptr<CVolumSourcImagqv> im(gof._07cInitStorage4GofMp3(s.pipe.timInvData, 3));
  ASSERT_NE(im, nullptr);
  ASSERT_EQ(gof.gridTGofScanCmpt(s.pipe.mdTrial, 0, im.get()), 1);
  EXPECT_EQ(im->notes.toUtf8(), "3 moments;mag/diff;sqrt(nml)/(diff^2); GOF");
  EXPECT_NE(im->getSamName().toUtf8(), "3 moments;mag/diff;sqrt(nml)/(diff^2); GOF");
  const int64_t P = 6, perSlice = s.nVox * P;
  const double* gofRef = s.eeg.values("gof_noisy");
  for (int64_t v = 0; v < s.nVox; ++v) {
    const double* x = im->getTimeVoxelPt() + perSlice + v * P;  // slice 1: the fixture's middle sample
    if (v == 7) {
      for (int64_t k = 0; k < P; ++k) ASSERT_EQ(x[k], 0.0) << "out of use";
      continue;
    }
    ASSERT_NEAR(x[5], 100.0 * gofRef[v], 1e-8) << v;
    ASSERT_NEAR(x[4], 1.0 - gofRef[v], 1e-10) << v;
    ASSERT_GT(x[3], 0.0);
    // Moment k over |m|^2 over d^2: the moments are the voxel's own least squares.
    ASSERT_EQ(s.pipe._61aGetTimSnsMtx4SrcTrlSlc(v, s.pipe.mdTrial, 0), 1);
    ASSERT_EQ(s.pipe._62GetMom4LfdTimData(v, 0, 1), 1);
    const double* m = s.pipe.momMtx[0][1];
    const double total = m[0] * m[0] + m[1] * m[1] + m[2] * m[2];
    for (int k = 0; k < 3; ++k) ASSERT_NEAR(x[k], m[k] / total * x[3], 1e-9 * std::abs(m[k] / total * x[3])) << v;
  }
  EXPECT_EQ(gof.gridTGofScanCmpt(nullptr, 0, im.get()), 0);
  EXPECT_EQ(gof.gridTGofScanCmpt(s.pipe.mdTrial, 3, im.get()), 0);
  std::unique_ptr<CVolumSourcImagqv> narrow = image(s.nVox, 5, 3, 0.0);
  EXPECT_EQ(gof.gridTGofScanCmpt(s.pipe.mdTrial, 0, narrow.get()), 0) << "fewer than moments + 3 values";
}

// The driver over trials: every recorded trial fitted, the sum filed in the work trial, the
// texts of each step; the current trial alone is refused.
TEST(GofScan, TheDriverSumsTheTrialsIntoTheWorkTrial) {
  testsupport::TempDir folder;
  scantest::Eeg58Scan s;
  ASSERT_NO_FATAL_FAILURE(s.build("fields", 2, &folder));
  CMDTrialqv* work = s.data.virtualTrialInit(nullptr, 2, CString(), false);
  ASSERT_NE(work, nullptr);
  const int last = static_cast<int>(work->getTrialIdentity().index);
  ASSERT_NO_FATAL_FAILURE(s.setUp());
  CMEGVolumLocal02GOF gof;
  gof.pipeline = &s.pipe;
  s.pipe.trialSelectMode = 1;
  pipelinetest::CInfoDialogStandIn dialog(29783);
  ASSERT_TRUE(dialog.make());
  dialog.ShowWindow(SW_SHOW);
  CString info;
  s.pipe.infDialog = &dialog;
  s.pipe.infText = &info;
  EXPECT_EQ(gof.gridSrcScan(), 0) << "the set-up needs a forward model the fixture does not have";
  ASSERT_EQ(gof.gridSrcScanPrepared(), 1) << (dialog.texts.empty() ? std::string("(no text)") : dialog.texts.back());
  EXPECT_EQ(dialog.texts.back(), "GOF source estimation has been done successfully");
  for (const char* step : {"Trials:3->0::", "Trials:3->1::", "Trials:3->2::"})
    EXPECT_NE(std::find(dialog.texts.begin(), dialog.texts.end(), step), dialog.texts.end()) << step;
  CFaceVolumSourceImageqv* face = s.data.getTrialqv(last)->getVolumeSrcFaceqv(false);
  ASSERT_NE(face, nullptr);
  ASSERT_EQ(face->getTotalSamFiles(), 1);
  const CVolumSourcImagqv* sum = face->getSam3Dqv(0);
  EXPECT_EQ(sum->notes, CString("All 2 trl sumA: moments;nml/fit2;mag/fit;GOF"));
  std::unique_ptr<CVolumSourcImagqv> one(gof._07cInitStorage4GofMp3(s.pipe.timInvData, sum->getTimeSliceTotal()));
  ASSERT_EQ(gof.gridTGofScanCmpt(s.data.getTrialqv(0), 0, one.get()), 1);
  const int64_t n = one->getSizeWHD() * one->getDataPts4Voxel() * one->getTimeSliceTotal();
  for (int64_t i = 0; i < n; ++i)
    ASSERT_NEAR(sum->getTimeVoxelPt()[i], 2.0 * one->getTimeVoxelPt()[i], 1e-12 * std::abs(one->getTimeVoxelPt()[i])) << i;
  s.pipe.trialSelectMode = 0;
  EXPECT_EQ(gof.gridSrcScanPrepared(), 0);
  EXPECT_EQ(dialog.texts.back(), "Error in GOF source estimation");
  EXPECT_EQ(s.data.getTrialqv(last)->getVolumeSrcFaceqv(false)->getTotalSamFiles(), 1);
  // A stopped run files no partial sum and says it stopped.
  std::atomic<int32_t> stop{1};
  s.pipe.stopFlag = &stop;
  s.pipe.trialSelectMode = 1;
  EXPECT_EQ(gof.gridSrcScanPrepared(), 0);
  EXPECT_EQ(dialog.texts.back(), "GOF source estimation stopped: nothing was filed.");
  EXPECT_EQ(s.data.getTrialqv(last)->getVolumeSrcFaceqv(false)->getTotalSamFiles(), 1);
  s.pipe.stopFlag = nullptr;
  s.pipe.infDialog = nullptr;
}

}  // namespace

TEST(GofScan, TrialSumsAreLabelledFiledAndTheWorkTrialReturned) {
  testsupport::TempDir folder;
  CMEGDataqv data;
  scantest::makeData(data, 4, 3, 10, [](int, int, int64_t) { return 0.0; }, &folder);
  CMEGVolumLocalqvTimeqv p;
  p.setMEGDataqv(&data);
  CMEGVolumLocal02GOF gof;
  gof.pipeline = &p;
  CMDTrialqv* work = data.virtualTrialInit(nullptr, 2, CString(), false);
  ASSERT_NE(work, nullptr);
  const int index = static_cast<int>(work->getTrialIdentity().index);
  EXPECT_EQ(gof._11KeepSumSam2SumTrl(nullptr, nullptr, nullptr, nullptr, 1, 1, 1), 0);

  struct Case {
    int mode;
    const char *a, *c, *x;
  } cases[] = {
      {1, "All 5 trl sumA: moments;nml/fit2;mag/fit;GOF", "All 4 trial sumC:moments;nml/fit2;mag/fit;GOF",
       "ActAll-CtlAll 3 trial sumC:moments;nml/fit2;mag/fit;GOF"},
      {0, " 5 trl sumA: moments;nml/fit2;mag/fit;GOF", " 4 trial sumC:moments;nml/fit2;mag/fit;GOF",
       "Act-Ctl 3 trial sumC:moments;nml/fit2;mag/fit;GOF"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.mode);
    p.trialSelectMode = c.mode;
    CMDTrialqv* rented = data.wkVtTrialRent(index, true);
    ASSERT_NE(rented, nullptr);
    p.workTrial = rented;
    CVolumSourcImagqv* a = image(2, 4, 1, 0.0).release();
    CVolumSourcImagqv* cs = image(2, 4, 1, 0.0).release();
    CVolumSourcImagqv* x = image(2, 4, 1, 0.0).release();
    ASSERT_EQ(gof._11KeepSumSam2SumTrl(a, cs, x, rented, 5, 4, 3), 1);
    EXPECT_EQ(a->notes, CString(c.a));
    EXPECT_EQ(cs->notes, CString(c.c));
    EXPECT_EQ(x->notes, CString(c.x));
    EXPECT_EQ(a->getSamName().Left(9), CString("S1_trail_")) << "named by the trial it is filed in";
    EXPECT_EQ(p.workTrial, nullptr);
    EXPECT_EQ(data.getMDTrial(index), rented) << "returned";
  }
  // Only the given images are filed; the trial still goes back.
  CMDTrialqv* rented = data.wkVtTrialRent(index, true);
  ASSERT_NE(rented, nullptr);
  EXPECT_EQ(gof._11KeepSumSam2SumTrl(nullptr, nullptr, nullptr, rented, 0, 0, 0), 1);
  EXPECT_EQ(data.getMDTrial(index), rented);
}
