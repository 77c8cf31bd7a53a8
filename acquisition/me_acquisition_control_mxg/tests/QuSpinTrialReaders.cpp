// The data-set model reading recorded QuSpin trials and data-set files.
#include "QuSpinTrialReaders.h"

#include "afx/Archive.h"
#include "afx/File.h"
#include "dataset/channel/MDChannelqv.h"
#include "dataset/megdata/MEGDataqv.h"
#include "dataset/trial/MDTrialqv.h"

namespace qzfmtest {

// Copies the channel's samples into a vector, so the result does not depend on the trial object,
// which ends with this call.
std::vector<double> dataSetReaderSamples(const CString& path, int c) {
  CMDTrialqv t;
  CFile file;
  if (!file.Open(path, CFile::modeRead)) return {};
  CArchive ar(&file, CArchive::load);
  // The channel count is known only after loading; with 4 channels, c = 4 already gives the empty
  // result.
  if (t.serializeAcq(ar) != 1 || c >= t.getTotalChannel()) return {};
  const CMDChannelqv* ch = t.getChannel(c);
  if (!ch) return {};
  return std::vector<double>(ch->getDataWave(), ch->getDataWave() + ch->getTotalSample());
}

// A file that loads but holds no trials gives 0, so -1 stands for failure alone.
int dataSetModelTrialCount(const CString& megaPath) {
  CMEGDataqv d;
  CFile file;
  if (!file.Open(megaPath, CFile::modeRead)) return -1;
  CArchive ar(&file, CArchive::load);
  if (d.serializeRecordMe(ar, nullptr) != 1) return -1;
  return d.getTotalTrial();
}

}  // namespace qzfmtest
