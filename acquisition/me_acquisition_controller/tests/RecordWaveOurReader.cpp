// The data set's own reader of trial files.
#include <gtest/gtest.h>

#include "acquisition/me_acquisition_controller/tests/RecordWaveReaders.h"
#include "acquisition/me_acquisition_data/MeAcgChannelqv.h"
#include "acquisition/me_acquisition_data/MeAcqTrialqv.h"

namespace facetest {

// Opens the trial file through the data set's own reader and counts the samples that differ from
// squareWave. Both buffers, dataWave and bkData, are compared, so one wrong sample can add 2 to
// the result.
long long checkOurTrialReader(const CString& path, int channels, INT64 n, INT64 length) {
  CMeAcqTrialqv t;
  if (!t.openTrialAcq(path, CString())) {
    ADD_FAILURE() << "cannot read " << path.toUtf8();
    return 1;
  }
  if (t.getTotalChannel() != channels) return 1;
  long long bad = 0;
  for (int c = 0; c < channels; ++c) {
    const CMeAcgChannelqv* ch = t.channels[c];
    // The + 1 keeps the result nonzero when the channels before this one all matched.
    if (!ch || ch->totalSample != n || ch->bkDataSample != n || ch->currentSample != length) return bad + 1;
    for (INT64 j = 0; j < n; ++j) {
      const double want = j < length ? squareWave(c, j) : 0.0;
      bad += ch->dataWave[j] != want;
      bad += ch->bkData[j] != want;
    }
  }
  return bad;
}

}  // namespace facetest
