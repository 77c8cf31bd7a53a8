// CBioAnaDataRnd2D05FullScrn to CBioAnaDataRnd2Dqv: the remaining layers of the bio-image
// renderer (mosaic, popup, stimulus drawing, settings, archive) and the complete class.
#pragma once

#include "display/bio_render/BioAnaDataRnd2D04Plane.h"

class CBioAnaDataRnd2D05FullScrn : public CBioAnaDataRnd2D04Plane {};
class CBioAnaDataRnd2D06Special : public CBioAnaDataRnd2D05FullScrn {};
class CBioAnaDataRnd2D06Stim : public CBioAnaDataRnd2D06Special {};
class CBioAnaDataRnd2D07Settings : public CBioAnaDataRnd2D06Stim {};
class CBioAnaDataRnd2D09File : public CBioAnaDataRnd2D07Settings {};

// The complete renderer. Callers create it on the heap (the colour map is large).
class CBioAnaDataRnd2Dqv : public CBioAnaDataRnd2D09File {
 public:
  CBioAnaDataRnd2Dqv() = default;
  ~CBioAnaDataRnd2Dqv() = default;
};
