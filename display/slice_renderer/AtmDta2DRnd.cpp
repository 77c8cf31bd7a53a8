// The 2D slice renderer as its owners create it; its settings record is not built yet.
#include "display/slice_renderer/AtmDta2DRnd.h"

int CAtmDta2DRnd9File::serializeAtmDta2DRndqvx(CArchive&) { return 0; }
