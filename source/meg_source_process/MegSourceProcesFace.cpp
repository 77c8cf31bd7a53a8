// CMegSourceProcesFaceqv has no operation of its own yet; its header is all there is to it.
#include "source/meg_source_process/MegSourceProcesFace.h"
