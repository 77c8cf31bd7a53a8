// The data-set model's readers, kept apart from the acquisition channel's headers.
#include "acquisition/me_acquisition_controller/tests/RecordWaveReaders.h"

#include <gtest/gtest.h>

#include "afx/Archive.h"
#include "afx/File.h"
#include "dataset/channel/MDChannelqv.h"
#include "dataset/trial/MDTrialqv.h"

namespace facetest {

// Loads the trial through CMDTrialqv and an archive, then counts the samples of its data wave that
// differ from squareWave.
long long checkDataSetTrialReader(const CString& path, int channels, INT64 n, INT64 length) {
  CMDTrialqv t;
  CFile file(path, CFile::modeRead);
  CArchive ar(&file, CArchive::load);
  // The load has to come first: the channel count is asked only once serializeAcq has returned 1.
  if (t.serializeAcq(ar) != 1 || t.getTotalChannel() != channels) {
    ADD_FAILURE() << "the data-set reader cannot read " << path.toUtf8();
    return 1;
  }
  long long bad = 0;
  for (int c = 0; c < channels; ++c) {
    const CMDChannelqv* ch = t.getChannel(c);
    if (!ch || ch->getTotalSample() != n) return bad + 1;
    // With length 20, channel 0 must hold 30 at samples 0 to 14, -30 at 15 to 19 and 0 from 20 on.
    for (INT64 j = 0; j < n; ++j) bad += ch->getDataWave()[j] != (j < length ? squareWave(c, j) : 0.0);
  }
  return bad;
}

}  // namespace facetest
