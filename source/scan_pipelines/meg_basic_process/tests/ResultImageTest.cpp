// Result images: creation on the forward grid, active minus control, sums, names, attachment
// and the work trial's return; scale conversions.
#include "source/scan_pipelines/meg_basic_process/MEGVolumLocalqvTimeqv.h"

#include "anatomy/analysis_data/AnaData9File.h"
#include "anatomy/analysis_data/FaceAnaData.h"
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
  EXPECT_EQ(out->notes, CString("NoneActive-Control substract\n")) << "appended to a new image's notes";

  auto coded = image(3, 2, 1), codedControl = image(3, 4, 1, 100.0), codedOut = image(3, 2, 1, -7.0);
  ASSERT_EQ(p._10ActCtlSubSelect(coded.get(), codedControl.get(), codedOut.get()), 1);
  EXPECT_EQ(codedOut->getTimeVoxelPt()[1], 1.0 - 110.0);
  EXPECT_EQ(codedOut->getTimeVoxelPt()[2], 2.0 - 7.0) << "the code stays";
  EXPECT_EQ(codedOut->notes, CString("None")) << "nothing appended";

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
      EXPECT_EQ(first->notes, CString("NoneAll 4 trl summational image"));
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

namespace {

// A 3 x 2 x 4 volume whose word at (x, y, z) is its own index, with a corner, spacing, grey
// window and mark mode; fiducials well placed unless asked otherwise.
CAnaDataqv* anatomy(bool goodFiducials) {
  auto* a = new CAnaDataqv();
  WORD* block = new WORD[24];
  for (int i = 0; i < 24; ++i) block[i] = static_cast<WORD>(i + 1);
  a->setVoxels(block, 3, 2, 4);
  a->spaceX = 1.5;
  a->spaceY = 2.0;
  a->spaceZ = 2.5;
  a->lftPstBtmMm.setSphere(-10.0, -20.0, -30.0, 0.0);
  a->visibleMin3D = 5;
  a->visibleMax3D = 3000;
  a->mkComponents = 103;
  if (goodFiducials) {
    a->fiducialsMm.setNasionf(0.0, 90.0, 0.0);
    a->fiducialsMm.setLeftEarf(70.0, 0.0, 0.0);
    a->fiducialsMm.setRightEarf(-70.0, 0.0, 0.0);
  }
  return a;
}

}  // namespace

TEST(ResultImage, AnatomicalVolumeRefusals) {
  CMEGVolumLocalqvTimeqv p;
  testsupport::MessageBoxRecorder box(IDNO);
  EXPECT_EQ(p.setAnaData4SrcLfd(), 0);
  EXPECT_EQ(box.last(), CString("No anatomical data (MRI/CT) for source scan!"));
  CFaceAnaData face;
  p.anaDataFace = &face;
  EXPECT_EQ(p.setAnaData4SrcLfd(), 0);
  EXPECT_EQ(box.last(), CString("Active anatomical dataset (MRI/CT) is NULL!"));
  ASSERT_EQ(face.addAnaData(-1, new CAnaDataqv()), 1);
  EXPECT_EQ(p.setAnaData4SrcLfd(), 0);
  EXPECT_EQ(box.last(), CString("Active anatomical dataset (MRI/CT) is empty!"));
  face.deleteCurrent3DPtBqv(-1);
  ASSERT_EQ(face.addAnaData(-1, anatomy(false)), 1);
  box.clear();
  EXPECT_EQ(p.setAnaData4SrcLfd(), 0) << "No to going on with unset fiducials";
  ASSERT_EQ(box.count(), 1u);
  EXPECT_EQ(box.last(), CString("Fiducial points for MRI/CT and MEG/EEG coregistration are not well set! Continue?"));
}

TEST(ResultImage, AnatomicalVolumeCopiedIntoTheForwardData) {
  CMDataForwardqv fwd;
  scantest::makeForward(fwd, 2, 3, 3, [](int64_t, int64_t, int64_t) { return 1.0; });
  CMEGVolumLocalqvTimeqv p;
  p.setFwd(&fwd);
  CFaceAnaData face;
  ASSERT_EQ(face.addAnaData(-1, anatomy(true)), 1);
  p.anaDataFace = &face;
  testsupport::MessageBoxRecorder box(IDNO);
  ASSERT_EQ(p.setAnaData4SrcLfd(), 1);
  EXPECT_EQ(box.count(), 0u);
  const ANA_VOLMX* v = fwd.anaVolume;
  ASSERT_NE(v, nullptr);
  EXPECT_EQ(v->countX, 3);
  EXPECT_EQ(v->countY, 2);
  EXPECT_EQ(v->countZ, 4);
  EXPECT_EQ(v->stepX, 1.5);
  EXPECT_EQ(v->stepY, 2.0);
  EXPECT_EQ(v->stepZ, 2.5);
  EXPECT_EQ(v->originX, -10.0);
  EXPECT_EQ(v->originY, -20.0);
  EXPECT_EQ(v->originZ, -30.0);
  EXPECT_EQ(v->grayMin, 5);
  EXPECT_EQ(v->grayMax, 3000);
  EXPECT_EQ(v->testMode, 103);
  EXPECT_EQ(v->fidCheck, 6);
  EXPECT_EQ(v->volumeSet, 1);
  EXPECT_EQ(v->spare[2], 0.5);
  ASSERT_EQ(v->voxels.size(), 24u);
  // Voxel (2, 1, 3) in both layouts.
  EXPECT_EQ(v->voxels[(2 * 2 + 1) * 4 + 3], face.getAnaData(-1)->get3DPtData()[2 * 2 * 4 + 1 * 4 + 3]);

  // A second copy asks before replacing the held volume; No keeps it.
  EXPECT_EQ(p.setAnaData4SrcLfd(), 0);
  EXPECT_EQ(box.last(), CString("Delete the old anatomical data?!"));
  EXPECT_EQ(fwd.anaVolume, v);
  box.answer(IDYES);
  face.getAnaData(-1)->mkComponents = 100;
  ASSERT_EQ(p.setAnaData4SrcLfd(), 1);
  ASSERT_NE(fwd.anaVolume, nullptr);
  EXPECT_EQ(fwd.anaVolume->testMode, 100);
}
