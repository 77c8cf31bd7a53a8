// CMDChannelqv: the complete channel, with the copy of another channel's identity and sensor and
// the element-wise arithmetic of two channels.
#pragma once

#include "dataset/channel/MDChannel9FileRecord.h"

class CMDChannelqv : public CMDChannel9FileRecord {
 public:
  CMDChannelqv() = default;
  ~CMDChannelqv() override = default;

  // Copies type, names, sensor object, balancing list and the stored channel information of
  // `source`, not its data; 0 for a null source or when an allocation fails.
  int copyChannelInfo(const CMDChannelqv* source);
  // This channel becomes a - b (operation 0), a + b (1) or a * b (2), element by element over
  // the samples of a, in samples and backup; 0 when refused.
  int operateChnl(const CMDChannelqv* a, const CMDChannelqv* b, bool unused, int operation);
};
