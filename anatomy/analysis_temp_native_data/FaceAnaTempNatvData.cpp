// CFaceAnaTempNatvDataqv has no operation of its own yet; its header is all there is to it.
#include "anatomy/analysis_temp_native_data/FaceAnaTempNatvData.h"
