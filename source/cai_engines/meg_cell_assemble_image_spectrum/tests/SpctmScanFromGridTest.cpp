// The whole spectral scan from the settings: a helmet of radial gradiometers around a sphere,
// the settings image's box as the grid, the spherical forward model's lead fields (RMS
// normalised), all-sensor picks, the operators and the trial loop; the channel spectra carry a
// rotating dipole at one voxel, and the image peaks there with a perfect fit.
#include "source/cai_engines/meg_cell_assemble_image_spectrum/MEGVlmScnSpctm.h"

#include "dataset/megdata/MEGDataqv.h"
#include "dataset/spectrum/SpctmChnl.h"
#include "dataset/spectrum/SpctmTrial.h"
#include "source/meg_forward_leadfield/MDataForward.h"
#include "source/meg_forward_leadfield/tests/ForwardFixtures.h"
#include "source/scan_pipelines/meg_basic_process_spectrum/MEGSpctmSrcPrcs.h"
#include "source/solver_core/spectrum/MDataSpctm.h"
#include "source/volume_source_image/FaceVolumSourceImage.h"
#include "source/volume_source_image/VolumSourcImag.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

// The two sizes differ, so a cell index with time and frequency swapped would not go unnoticed: t
// = 1, f = 2 is element 1 * 3 + 2 = 5, the last of a plane.
constexpr int64_t kT = 2, kF = 3;

// Spectra of kind 0 on every channel of the trial, from a per-channel complex value.
template <class Z>
void spectra(CMDTrialqv& trial, Z z) {
  // The callback runs again for each of the four planes of a cell, so it must give the same answer
  // for the same c, t and f.
  for (int c = 0; c < trial.getTotalChannel(); ++c) {
    CSpctmChnlqv* s = trial.getChannel(c)->getSpctmChnl(true, 0);
    s->m_timePt = kT;
    s->m_freqPt = kF;
    for (int plane = 0; plane < 4; ++plane) {
      // The old plane is freed before its pointer is replaced, which lets the test call this twice
      // on one trial: first with zeros, then with the dipole's field.
      delete[] s->m_pSpctm[plane];
      s->m_pSpctm[plane] = CSpctmChnl::newPlane(kT, kF, false);
      for (int64_t t = 0; t < kT; ++t)
        for (int64_t f = 0; f < kF; ++f) {
          double re = 0, im = 0;
          z(c, t, f, re, im);
          // Planes 0 to 3 are real part, imaginary part, magnitude and phase: 3 + 4i is stored as
          // 3, 4, 5 and about 0.927.
          const double v[4] = {re, im, std::hypot(re, im), std::atan2(im, re)};
          s->m_pSpctm[plane][t * kF + f] = v[plane];
        }
    }
  }
  CSpctmTrialqv* sp = trial.getSpctmTrial(true, 0);
  sp->m_timePt = kT;
  sp->m_freqPt = kF;
}

}  // namespace

// The order matters: zero spectra give the channels their sizes, the settings give the lead
// fields, and only then can the real spectra be built from those lead fields and scanned.
TEST(SpctmScanFromGrid, TheDipoleOfAVoxelIsFoundFromTheSettings) {
  const double centre[3] = {2.0, 45.0, -3.0};
  CMEGDataqv data;
  ASSERT_EQ(data.initMEGData(1, 40, 4), 1);
  CMDTrialqv* trial = data.getTrialqv(0);
  fwdtest::build(*trial, fwdtest::helmet(40, centre, 100.0, 50.0));
  spectra(*trial, [](int, int64_t, int64_t, double& re, double& im) { re = im = 0; });

  CMEGSpctmSrcPrcsqv p;
  p.autoConfirm = 1;
  p.setMEGDataqv(&data);
  CMDataFwdSpctmqv* fwd = p.getFwd(true);
  ASSERT_NE(fwd, nullptr);
  // The sphere shares its centre with the sensor helmet.
  fwd->userSphere.setSphere(centre[0], centre[1], centre[2], 90.0);
  fwd->sphereModel = 1;
  fwd->constrained = 0;
  fwd->applySnsGain = 0;
  ASSERT_NE(p.getInvSpctm(true), nullptr);
  p.invData->m_nBeamMode = 0;
  ASSERT_EQ(p.resetSamSettings(), 1);
  CVolumSourcImagqv* box = p.getSamSettings(false);
  box->rangeX[0] = -18;
  box->rangeY[0] = 27;
  box->rangeZ[0] = -21;
  box->dimX = 3;
  box->dimY = 3;
  box->dimZ = 2;
  box->stepX = box->stepY = box->stepZ = 18.0;
  p.inverse.m_nInvType = CMInverse::kSvd;
  p.patternFit.ccgCmpSelect(4);
  // These are last indices, not counts: 1 for time and 2 for frequency.
  p.activeSelect[1] = kT - 1;
  p.activeSelect[4] = kF - 1;
  p.srcTimeSlices = kT;
  ASSERT_EQ(p.grdSrcDewar2VoxSnsLfx(), 1);
  ASSERT_EQ(fwd->getNumSrc(), 18);
  ASSERT_EQ(fwd->getNumSns(), 40);
  EXPECT_EQ(fwd->rmsNormalised, 1);

  // The peak search below starts at voxel 0, so a source there would pass even on a flat image;
  // voxel 13 has to win by its value.
  const int64_t source = 13;
  const CFISrcSnsLf& lf = fwd->getVoxSnsLfx()[source];
  // The two moments are not parallel, so the dipole changes direction over a cycle instead of only
  // changing strength.
  const double qr[3] = {0.4, -1.0, 0.7}, qi[3] = {-0.6, 0.2, 0.5};
  std::vector<double> br(40, 0.0), bi(40, 0.0);
  for (int64_t j = 0; j < lf.numSns; ++j)
    for (int64_t k = 0; k < lf.numLf; ++k) {
      // The sum goes by channel number rather than by the position j in the lead-field list,
      // because the spectra are filled by channel.
      br[static_cast<size_t>(lf.snsLf[j].chnlID)] += lf.snsLf[j].lf[k] * qr[k];
      bi[static_cast<size_t>(lf.snsLf[j].chnlID)] += lf.snsLf[j].lf[k] * qi[k];
    }
  // Real and imaginary parts are scaled differently, by 6 and 2 at t = 1, f = 2, yet each stays a
  // combination of voxel 13's lead fields, so a perfect fit remains possible.
  spectra(*trial, [&](int c, int64_t t, int64_t f, double& re, double& im) {
    re = br[static_cast<size_t>(c)] * (1.0 + t) * (1.0 + f);
    im = bi[static_cast<size_t>(c)] * (1.0 + t);
  });

  CMEGVlmScnSpctmqv engine;
  engine.setSettings(&p);
  engine.threads = 3;
  ASSERT_EQ(engine.gridSrcScan(), 1) << engine.report;
  CFaceVolumSourceImageqv* face = trial->getVolumeSrcFaceqv(false);
  ASSERT_NE(face, nullptr);
  ASSERT_EQ(face->getTotalSamFiles(), 1);
  const CVolumSourcImagqv* image = face->samFiles[0];
  ASSERT_EQ(image->getSizeWHD(), 18);
  for (int64_t t = 0; t < kT; ++t) {
    // A slice holds 18 voxels of 21 values, and value 2 is the fit in percent: for slice 1 and
    // voxel 13 it is element 378 + 273 + 2 = 653.
    const double* s = image->getTimeVoxelPt() + t * 18 * 21;
    int64_t peak = 0;
    for (int64_t v = 1; v < 18; ++v)
      if (s[v * 21 + 2] > s[peak * 21 + 2]) peak = v;
    EXPECT_EQ(peak, source) << "slice " << t;
    EXPECT_NEAR(s[source * 21 + 2], 100.0, 1e-7);
  }
  // The fixed opening of the report is 28 characters long, its trailing space included; what
  // follows is not compared.
  EXPECT_EQ(engine.report.Left(28), CString("Sptcm-source scan for trial "));
}
