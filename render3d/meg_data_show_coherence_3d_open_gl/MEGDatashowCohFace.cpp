// CMEGDatashowCohFaceqv has no operation of its own yet; its header is all there is to it.
#include "render3d/meg_data_show_coherence_3d_open_gl/MEGDatashowCohFace.h"
