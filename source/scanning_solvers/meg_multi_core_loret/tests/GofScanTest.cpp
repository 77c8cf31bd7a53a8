// The goodness-of-fit scan's result image, sums over trials and active-minus-control images.
#include "source/scanning_solvers/meg_multi_core_loret/MEGVolumLocal02GOF.h"

#include "core/markers/MarkerData.h"
#include "platform/testsupport/TestSupport.h"
#include "source/scan_pipelines/meg_basic_process/MEGVolumLocalqvTimeqv.h"
#include "source/scan_pipelines/meg_basic_process/tests/ScanFixture.h"
#include "source/volume_source_image/VolumSourcImag.h"

#include <gtest/gtest.h>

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
    EXPECT_EQ(out->getSamName().toUtf8(), "Active-Control substract");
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
  // The driver cannot scan: it files nothing and fails.
  const int before = s.data.getTotalTrial();
  EXPECT_EQ(gof.gridSrcScan(), 0);
  EXPECT_EQ(s.data.getTotalTrial(), before);
  CMEGVolumLocal02GOF none;
  EXPECT_EQ(none.gridSrcScanInit(), 0);
  EXPECT_EQ(none.gridSrcScan(), 0);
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
