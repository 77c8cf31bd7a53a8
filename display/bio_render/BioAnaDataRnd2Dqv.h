// CBioAnaDataRnd2Dqv: the complete bio-image renderer; its layers are in the headers included.
#pragma once

#include "display/bio_render/BioAnaDataRnd2D09File.h"

// The complete renderer. Callers create it on the heap (the colour map is large).
class CBioAnaDataRnd2Dqv : public CBioAnaDataRnd2D09File {
 public:
  CBioAnaDataRnd2Dqv() = default;
  ~CBioAnaDataRnd2Dqv() = default;
};
