// The operations of CMEGSpctmShow3DdxFace, CMEGSpctmShow3DdxFace04DlgOneChnl, CMEGSpctmShow3DdxFace06DlgMeg,
// CMEGSpctmShow3DdxFaceqv, answered as the header says.
#include "render3d/meg_spectrum_show_3d_d3d/MEGSpctmShow3DdxFace.h"

int CMEGSpctmShow3DdxFace04DlgOneChnl::show3DOneChnlSpctmAct(CArrayMEDataSetqv* list, int (*channelSelect)(int, int),
                                                             CWnd* parent) {
  return 0;
}
int CMEGSpctmShow3DdxFace04DlgOneChnl::show3DOneChnlSpctmCtl(CArrayMEDataSetqv* list, int (*channelSelect)(int, int),
                                                             CWnd* parent) {
  return 0;
}
int CMEGSpctmShow3DdxFace04DlgOneChnl::show3DOneChnlSpctmRst(CArrayMEDataSetqv* list, int (*channelSelect)(int, int),
                                                             CWnd* parent) {
  return 0;
}
int CMEGSpctmShow3DdxFace06DlgMeg::show3DContMapSpctmMegAct(CArrayMEDataSetqv* list, int (*channelSelect)(int, int),
                                                            CWnd* parent) {
  return 0;
}
int CMEGSpctmShow3DdxFace06DlgMeg::show3DContMapSpctmMegCtl(CArrayMEDataSetqv* list, int (*channelSelect)(int, int),
                                                            CWnd* parent) {
  return 0;
}
int CMEGSpctmShow3DdxFace06DlgMeg::show3DContMapSpctmMegRst(CArrayMEDataSetqv* list, int (*channelSelect)(int, int),
                                                            CWnd* parent) {
  return 0;
}
