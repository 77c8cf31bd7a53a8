// The operations of CMEGDataShowChnlCohFaceqv, answered as the header says.
#include "render3d/meg_data_show_channel_coherence_3d_d3d/MEGDataShowChnlCohFace.h"

int CMEGDataShowChnlCohFaceqv::showDlgMegWaveCxc3DAct(CArrayMEDataSetqv* list, int (*channelSelect)(int, int),
                                                      CWnd* parent) {
  return 0;
}
int CMEGDataShowChnlCohFaceqv::showDlgMegWaveCxc3DCtl(CArrayMEDataSetqv* list, int (*channelSelect)(int, int),
                                                      CWnd* parent) {
  return 0;
}
int CMEGDataShowChnlCohFaceqv::showDlgMegWaveCxc3DRst(CArrayMEDataSetqv* list, int (*channelSelect)(int, int),
                                                      CWnd* parent) {
  return 0;
}
