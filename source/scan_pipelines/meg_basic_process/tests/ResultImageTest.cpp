// Result images: creation on the forward grid, active minus control, sums, names, attachment
// and the work trial's return; scale conversions.
#include "source/scan_pipelines/meg_basic_process/MEGVolumLocalqvTimeqv.h"

#include "core/markers/MarkerData.h"
#include "platform/testsupport/TestSupport.h"
#include "source/scan_pipelines/meg_basic_process/tests/ScanFixture.h"
#include "source/volume_source_image/FaceVolumSourceImage.h"
#include "source/volume_source_image/VolumSourcImag.h"

#include "core/settings/FilterDcLtSetting.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

// An image of 2 voxels, p values and t slices, value i at position i (+ offset), of a kind.
std::unique_ptr<CVolumSourcImagqv> image(int64_t p, int t, int kind, double offset = 0.0) {
  auto im = std::make_unique<CVolumSourcImagqv>();
  double* d = new double[static_cast<size_t>(2 * p * t)];
  for (int64_t i = 0; i < 2 * p * t; ++i) d[i] = static_cast<double>(i) + offset;
  im->setSamTimVxlData(t, 2, 1, 1, p, d);
  im->valueKind = kind;
  return im;
}

}  // namespace

TEST(ResultImage, DefaultImageOnTheForwardGrid) {
  CMDataForwardqv fwd;
  scantest::makeForward(fwd, 4, 3, 3, [](int64_t, int64_t, int64_t) { return 1.0; });
  CMEGVolumLocalqvTimeqv p;
  EXPECT_EQ(p._91getSam4Default(-1, -1), nullptr) << "no forward data";
  p.setFwd(&fwd);
  EXPECT_EQ(p._91getSam4Default(-1, 5), nullptr) << "no settings image";
  ASSERT_EQ(p.checkSamSettings(), 1);
  EXPECT_EQ(p._91getSam4Default(-1, -1), nullptr) << "no slices before the window checks";
  p.sliceCount[0] = 5;
  std::unique_ptr<CVolumSourcImagqv> im(p._91getSam4Default(-1, -1));
  ASSERT_TRUE(im);
  EXPECT_EQ(im->getDataPts4Voxel(), 21);
  EXPECT_EQ(im->getTimeSliceTotal(), 5);
  EXPECT_EQ(im->getSizeWHD(), 4);
  EXPECT_EQ(im->getSrcMoments(), 3);
  EXPECT_EQ(im->getSAMstep(), 10.0);
  EXPECT_EQ(im->getTimeVoxelPt()[4 * 21 * 5 - 1], 0.0);
}

TEST(ResultImage, ActiveMinusControlAndSums) {
  CMEGVolumLocalqvTimeqv p;
  auto active = image(3, 2, 0), control = image(3, 4, 0, 100.0), out = image(3, 2, 0, -7.0);
  ASSERT_EQ(p._10ActCtlSubSelect(active.get(), control.get(), out.get()), 1);
  // Position i of the control's slices holds 100 + i + 6 s; its mean over 4 slices is 109 + i.
  EXPECT_EQ(out->getTimeVoxelPt()[0], 0.0 - 109.0);
  EXPECT_EQ(out->getTimeVoxelPt()[8], 8.0 - 111.0);
  EXPECT_EQ(out->notes, CString("Active-Control substract\n"));

  auto coded = image(3, 2, 1), codedControl = image(3, 4, 1, 100.0), codedOut = image(3, 2, 1, -7.0);
  ASSERT_EQ(p._10ActCtlSubSelect(coded.get(), codedControl.get(), codedOut.get()), 1);
  EXPECT_EQ(codedOut->getTimeVoxelPt()[1], 1.0 - 110.0);
  EXPECT_EQ(codedOut->getTimeVoxelPt()[2], 2.0 - 7.0) << "the code stays";
  EXPECT_TRUE(codedOut->notes.IsEmpty());

  EXPECT_EQ(p._10ActCtlSubSelect(active.get(), codedControl.get(), out.get()), 0);
  EXPECT_EQ(p._10ActCtlSubSelect(active.get(), control.get(), nullptr), 0);
  EXPECT_EQ(p._11Sam2SumSelect(active.get(), nullptr), 0);
  auto wrong = image(4, 2, 0);
  EXPECT_EQ(p._11Sam2SumSelect(active.get(), wrong.get()), 0);

  auto sum = image(3, 2, 0, 1.0);
  ASSERT_EQ(p._11Sam2SumSelect(active.get(), sum.get()), 1);
  EXPECT_EQ(sum->getTimeVoxelPt()[11], 11.0 + 12.0);
  auto codedSum = image(3, 2, 1, -5.0);
  ASSERT_EQ(p._11Sam2SumSelect(coded.get(), codedSum.get()), 1);
  EXPECT_EQ(codedSum->getTimeVoxelPt()[0], -5.0);
  EXPECT_EQ(codedSum->getTimeVoxelPt()[2], -3.0) << "|-3| > |2|: the sum's code stays";
  EXPECT_EQ(codedSum->getTimeVoxelPt()[11], 11.0) << "|11| > |6|: the source's code wins";
}

TEST(ResultImage, NamesAttachmentAndTheWorkTrial) {
  testsupport::TempDir folder;
  CMEGDataqv data;
  scantest::makeData(data, 4, 3, 10, [](int, int, int64_t) { return 0.0; }, &folder);
  CMEGVolumLocalqvTimeqv p;
  p.setMEGDataqv(&data);
  CMDTrialqv* trial = data.getTrialqv(3);
  struct {
    const char* suffix;
    const char* name;
  } names[] = {{"All", "S1_trail_3All"}, {"", "S1_trail_3"}};
  for (const auto& n : names) {
    auto im = image(3, 1, 0);
    ASSERT_EQ(p.addNewFnctVlum2Trial(im.get(), trial, CString(n.suffix)), 1);
    EXPECT_EQ(im->getSamName(), CString(n.name));
    im.release();  // the trial owns it now
  }
  EXPECT_EQ(p.addNewFnctVlum2Trial(nullptr, trial, CString()), 0);

  // A multi-trial run: the work trial gets the summed images, normalised by the trial count,
  // and goes back to its dataset, with or without images.
  CMDTrialqv* work = data.virtualTrialInit(nullptr, 2, CString(), false);
  ASSERT_NE(work, nullptr);
  const int index = static_cast<int>(work->getTrialIdentity().index);
  p.trialSelectMode = 1;
  for (int images : {0, 2}) {
    SCOPED_TRACE(images);
    CMDTrialqv* rented = data.wkVtTrialRent(index, true);
    ASSERT_NE(rented, nullptr);
    p.workTrial = rented;
    auto a = image(3, 1, 0, 4.0), b = image(3, 1, 0, 8.0);
    CVolumSourcImagqv* first = images ? a.release() : nullptr;
    CVolumSourcImagqv* second = images ? b.release() : nullptr;
    ASSERT_EQ(p._99addSamSum2TrlSum(first, nullptr, second, rented, 4), 1);
    EXPECT_EQ(p.workTrial, nullptr);
    EXPECT_EQ(data.getMDTrial(index), rented) << "returned";
    if (images) {
      EXPECT_EQ(first->getTimeVoxelPt()[0], 1.0);
      EXPECT_EQ(first->notes, CString("All 4 trl summational image"));
      EXPECT_EQ(second->getSamName().Right(3), CString("All"));
    }
  }
  EXPECT_EQ(p._99addSamSum2TrlSum(nullptr, nullptr, nullptr, nullptr, 4), 0);
}

TEST(ResultImage, ScaleConversions) {
  struct {
    int64_t n;
    int flag;
    double z;
  } cases[] = {{100, 1, 1.0}, {100, 0, 1.0}, {16, 1, 2.5}, {16, 0, 1.5811388300841898}};
  for (const auto& c : cases) EXPECT_DOUBLE_EQ(CMEGVolumLocalqv::getNormalZ(c.n, c.flag), c.z) << c.n << c.flag;
  CMEGVolumLocalqvTimeqv p;
  EXPECT_EQ(p.getFreq4Scale(10), 0.0) << "no dataset";
  CMEGDataqv data;
  p.setMEGDataqv(&data);
  EXPECT_EQ(p.getTime4Scale(0), 0.0);
}

// The pipeline's filter share: 2 x noise bandwidth / rate. A 1 kHz dataset without filters
// lets the whole band through (share 1); an 8th-order 100 Hz low pass at 1 kHz has a noise
// bandwidth just above its corner (sum of |H|^2 from scipy.signal.butter(8, 100, fs=1000,
// output='sos') and sosfreqz on the same 0.1 Hz grid: 100.53391 Hz).
TEST(ResultImage, FilterShareFromTheNoiseBandwidth) {
  EXPECT_EQ(CMEGVolumLocalqv::getEffectSigFilt(nullptr), 1.0);
  EXPECT_EQ(CMEGVolumLocalqv::getSamBWFreq(nullptr), 1.0);
  CMEGDataqv data;
  CFilterDcLtSettingqv* f = data.getFilterDcLtSettingqv();
  f->lowPassOn = f->highPassOn = 0;
  data.getMEGRecordInfoqv()->sampleRate = 0.0;
  EXPECT_EQ(CMEGVolumLocalqv::getEffectSigFilt(&data), 1.0) << "zero rate";
  data.getMEGRecordInfoqv()->sampleRate = 1000.0;
  EXPECT_NEAR(CMEGVolumLocalqv::getEffectSigFilt(&data), 1.0, 1e-12);
  f->lowPassOn = 1;
  f->lowPassHz = 100.0;
  const double bw = CMEGVolumLocalqv::getSamBWFreq(&data);
  EXPECT_NEAR(bw, 100.53391, 1e-4);
  EXPECT_DOUBLE_EQ(CMEGVolumLocalqv::getEffectSigFilt(&data), 2.0 * bw / 1000.0);
  f->lowPassHz = 700.0;  // above half the rate: no bandwidth
  EXPECT_EQ(CMEGVolumLocalqv::getEffectSigFilt(&data), 0.0);
}
