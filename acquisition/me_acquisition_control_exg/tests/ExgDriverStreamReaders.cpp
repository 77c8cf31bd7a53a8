// The data-set model's readers of recorded trials, kept apart from the acquisition channel's
// headers (the two models' channel headers cannot meet in one unit).
#include "afx/Archive.h"
#include "afx/File.h"
#include "dataset/channel/MDChannelqv.h"
#include "dataset/megdata/MEGDataqv.h"
#include "dataset/trial/MDTrialqv.h"

#include <vector>

namespace exgstreamtest {

std::vector<std::vector<double>> readWithDataSetModel(const CString& path, int channels) {
  CMDTrialqv t;
  CFile file;
  if (!file.Open(path, CFile::modeRead)) return {};
  CArchive ar(&file, CArchive::load);
  if (t.serializeAcq(ar) != 1 || t.getTotalChannel() != channels) return {};
  std::vector<std::vector<double>> out;
  for (int c = 0; c < channels; ++c) {
    const CMDChannelqv* ch = t.getChannel(c);
    if (!ch) return {};
    out.emplace_back(ch->getDataWave(), ch->getDataWave() + ch->getTotalSample());
  }
  return out;
}

int dataSetModelTrials(const CString& megaPath) {
  CMEGDataqv d;
  CFile file;
  if (!file.Open(megaPath, CFile::modeRead)) return -1;
  CArchive ar(&file, CArchive::load);
  if (d.serializeRecordMe(ar, nullptr) != 1) return -1;
  return d.getTotalTrial();
}

}  // namespace exgstreamtest
