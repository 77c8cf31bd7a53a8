// The text export of a trial, which hands each channel to the channel's own text export.
#include "dataset/trial/MDTrial9FileB.h"

#include "afx/File.h"
#include "dataset/channel/MDChannelqv.h"

int CMDTrial9FileB::exportMEGData2TxtFile(CFile& file, int channel, INT64 first, INT64 last, int rangeOnly) const {
  const int count = getTotalChannel();
  if (count <= 0) return 0;
  int index = channel == -1 ? m_channels.current() : channel;
  if (index < 0) index = 0;
  if (index >= count) index = count - 1;
  const CMDChannelqv* c = m_channels.at(index);
  return c ? c->exportMEGData2TxtFile(file, first, last, rangeOnly) : 0;
}

int CMDTrial9FileB::exportSnsrInf2TxtFile(CFile& file) const {
  int written = 0;
  for (int i = 0; i < getTotalChannel(); ++i) {
    if (!m_channels.at(i)) continue;
    m_channels.at(i)->exportSnsrInf2TxtFile(file);
    ++written;
  }
  return written;
}
