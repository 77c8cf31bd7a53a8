// The operations of CFaceAnaTempNativeShow2D, CFaceAnaTempNativeShow2D09File, CFaceAnaTempNativeShow2Dqv, answered as
// the header says.
#include "display/temp_native/FaceAnaTempNativeShow2D.h"

int CFaceAnaTempNativeShow2Dqv::showDlgTempNative(CFaceAnaTempNatvDataqv* pair) { return 0; }
