// The windows of the network image set that are not built yet: none is made, none to end.
#include "source/volume_source_coherence_image/SrcCohImgWindowHooks.h"

namespace srccohimgwindows {

void destroy(CDlgSrcCohImgShowSetPro*) {}
void destroy(CDlgNetwkShowSettings*) {}

}  // namespace srccohimgwindows
