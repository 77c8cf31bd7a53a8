// A small dataset whose current trial holds cross-channel spectra of the classes asked for, and
// a drawer bound to it, shared by the cross-channel spectrum display tests.
#pragma once

#include "analysis/spectrum_cc/MEGSpctmCCDataFace.h"
#include "analysis/spectrum_cc/tests/CxcFixtures.h"
#include "display/cc_spectrum/MEGSpctmCCDraw.h"
#include "display/spectrum/tests/SpectrumFixture.h"

#include <vector>

namespace ccspectest {

using spectest::Canvas;

// `channels` MEG channels of `samples` samples (k % 7 - 3), and for each class a channels x
// channels table of T x F records valued by `rule`, every record's pair (row, column).
struct CxcSpectra {
  CxcSpectra(int channels, INT64 samples, INT64 T, INT64 F, std::vector<int> classes = {0},
             const cxctest::Rule& rule = cxctest::defaultRule)
      : base(channels, samples, 1, [](int, INT64, INT64) { return 0.0; }, {}) {
    CMEGSpctmCCDataFaceqv* face = base.trial()->getTrlSpctmCCDataFace(1);
    for (int cls : classes) {
      CSpctmTrlCCDataqv* d = face->getCCSpctmTrlData4Class(true, cls);
      cxctest::fill(*d, channels, channels, T, F, true, true, rule);
      d->timeDataBegin = 0;
      d->timeDataEnd = samples - 1;
      d->freqBeginHz = 1;
      d->freqEndHz = static_cast<double>(F);
      d->freqStepHz = 1;
    }
    draw.setDrawMEGData(&base.list);
  }
  CSpctmTrlCCDataqv* data(int cls = 0) {
    return base.trial()->getTrlSpctmCCDataFace(0)->getCCSpctmTrlData4Class(false, cls);
  }
  CSpctmChnChnDataqv* pair(INT64 r, INT64 c, int cls = 0) { return data(cls)->getSnsActCC(r, c); }

  spectest::SpectrumData base;
  CMEGSpctmCCDrawqv draw;
};

}  // namespace ccspectest
