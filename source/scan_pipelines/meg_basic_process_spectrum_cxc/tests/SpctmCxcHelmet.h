// A dataset of one trial with 40 radial gradiometers around a sphere and class-0 cross spectra
// of all its sensor pairs (filled by the test), and a spectral pair pipeline whose settings box
// is a 3 x 3 x 2 grid of 18 mm inside the helmet.
#pragma once

#include "analysis/spectrum_cc/MEGSpctmCCDataFace.h"
#include "analysis/spectrum_cc/SpctmTrlCCData.h"
#include "dataset/megdata/MEGDataqv.h"
#include "dataset/trial/MDTrialqv.h"
#include "source/meg_forward_leadfield/MDataForward.h"
#include "source/meg_forward_leadfield/tests/ForwardFixtures.h"
#include "source/scan_pipelines/meg_basic_process_spectrum_cxc/MEGSpctmCxCSrcPrcs.h"
#include "source/volume_source_image/VolumSourcImag.h"

namespace spctmcxctest {

struct Helmet {
  static constexpr int S = 40;
  double centre[3] = {2.0, 45.0, -3.0};
  CMEGDataqv data;
  CMEGSpctmCxCSrcPrcsqv pipe;
  CSpctmTrlCCDataqv* cc = nullptr;

  bool build(int64_t times, int64_t freqs) {
    if (data.initMEGData(1, S, 4) != 1 || data.getCurrentTrialPt() == nullptr) return false;
    CMDTrialqv* trial = data.getCurrentTrialPt();
    fwdtest::build(*trial, fwdtest::helmet(S, centre, 100.0, 50.0));
    cc = trial->getTrlSpctmCCDataFace(1)->checkInitSpctmCxCData4Class(0, S, S, times, freqs, true, 1, 1, nullptr,
                                                                       nullptr);
    if (cc == nullptr) return false;
    cc->goodChnlOnly = 0;
    cc->withReference = 0;
    for (int a = 0; a < S; ++a)
      for (int b = 0; b < S; ++b) {
        cc->getSnsActCC(a, b)->firstChannel = a;
        cc->getSnsActCC(a, b)->secondChannel = b;
      }
    pipe.init();
    pipe.megData = &data;
    CMDataForwardqv* fwd = pipe.getFwd(true);
    if (fwd == nullptr) return false;
    fwd->userSphere.setSphere(centre[0], centre[1], centre[2], 90.0);
    fwd->sphereModel = 1;
    fwd->constrained = 0;
    fwd->applySnsGain = 0;
    if (!pipe.resetSamSettings()) return false;
    CVolumSourcImagqv* box = pipe.getSamSettings(false);
    box->rangeX[0] = -18;
    box->rangeY[0] = 27;
    box->rangeZ[0] = -21;
    box->dimX = 3;
    box->dimY = 3;
    box->dimZ = 2;
    box->stepX = box->stepY = box->stepZ = 18.0;
    return true;
  }
};

}  // namespace spctmcxctest
