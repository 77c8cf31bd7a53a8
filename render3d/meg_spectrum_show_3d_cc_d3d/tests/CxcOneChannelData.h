// The cross-channel data of the one-channel goldens: a 3 x 3 table of pairs whose parts hold the
// NumPy values of scripts/cxc_one_channel_goldens.py, pair (1, 2) current, the trial's channels
// named "SA", "SB".
#pragma once

#include "dataset/channel/MDChannelqv.h"
#include "render3d/meg_spectrum_show_3d_cc_d3d/tests/CxcFixture.h"

namespace cxc3dtest {

#include "render3d/meg_spectrum_show_3d_cc_d3d/tests/data/CxcOneChannel.inc"

inline double oneValue(INT64 r, INT64 c, int part, INT64 t, INT64 f) {
  return kOneValues[(((r * kOneC + c) * 3 + part) * kOneT + t) * kOneF + f];
}

struct OneChannelData : CxcData {
  OneChannelData() : CxcData(kOneR, kOneC, kOneT, kOneF, [](INT64, INT64, INT64, INT64) { return 0.0; }) {
    for (INT64 r = 0; r < kOneR; ++r)
      for (INT64 c = 0; c < kOneC; ++c)
        for (int k = 0; k < 3; ++k)
          if (double** b = cc->spctmCC[r][c].buffer(k))
            for (INT64 t = 0; t < kOneT; ++t)
              for (INT64 f = 0; f < kOneF; ++f) b[t][f] = oneValue(r, c, k, t, f);
    cc->setActSns(kOnePairRow);
    cc->setCxcSns(kOnePairCol);
    for (int i = 0; i < kOneC; ++i)
      if (CMDChannelqv* ch = trial->getChannel(i)) ch->setChannelName(CString("S") + char('A' + i), false);
  }
};

}  // namespace cxc3dtest
