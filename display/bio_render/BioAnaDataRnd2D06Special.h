// CBioAnaDataRnd2D06Special: the popup zoom window of the bio-image renderer.
#pragma once

#include "display/bio_render/BioAnaDataRnd2D05FullScrn.h"

class CBioAnaDataRnd2D06Special : public CBioAnaDataRnd2D05FullScrn {};
