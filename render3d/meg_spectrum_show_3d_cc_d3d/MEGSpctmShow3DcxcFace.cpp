// The operations of CMEGSpctmShow3DcxcFace, CMEGSpctmShow3DcxcFace06Dlg, CMEGSpctmShow3DcxcFaceqv, answered as the
// header says.
#include "render3d/meg_spectrum_show_3d_cc_d3d/MEGSpctmShow3DcxcFace.h"

int CMEGSpctmShow3DcxcFace06Dlg::show3DSpctmCxcTopoPatchAct(CArrayMEDataSetqv* list, int (*channelSelect)(int, int),
                                                            CWnd* parent) {
  return 0;
}
int CMEGSpctmShow3DcxcFace06Dlg::show3DSpctmCxcTopoPatchCtl(CArrayMEDataSetqv* list, int (*channelSelect)(int, int),
                                                            CWnd* parent) {
  return 0;
}
int CMEGSpctmShow3DcxcFace06Dlg::show3DSpctmCxcTopoPatchRst(CArrayMEDataSetqv* list, int (*channelSelect)(int, int),
                                                            CWnd* parent) {
  return 0;
}
int CMEGSpctmShow3DcxcFace06Dlg::show3DOneChnlSpctmAct(CArrayMEDataSetqv* list, int (*channelSelect)(int, int),
                                                       CWnd* parent) {
  return 0;
}
int CMEGSpctmShow3DcxcFace06Dlg::show3DOneChnlSpctmCtl(CArrayMEDataSetqv* list, int (*channelSelect)(int, int),
                                                       CWnd* parent) {
  return 0;
}
int CMEGSpctmShow3DcxcFace06Dlg::show3DOneChnlSpctmRst(CArrayMEDataSetqv* list, int (*channelSelect)(int, int),
                                                       CWnd* parent) {
  return 0;
}
int CMEGSpctmShow3DcxcFaceqv::show3DSpctmCxcTopolinkAct(CArrayMEDataSetqv* list, int (*channelSelect)(int, int),
                                                        CWnd* parent) {
  return 0;
}
int CMEGSpctmShow3DcxcFaceqv::show3DSpctmCxcTopolinkCtl(CArrayMEDataSetqv* list, int (*channelSelect)(int, int),
                                                        CWnd* parent) {
  return 0;
}
int CMEGSpctmShow3DcxcFaceqv::show3DSpctmCxcTopolinkRst(CArrayMEDataSetqv* list, int (*channelSelect)(int, int),
                                                        CWnd* parent) {
  return 0;
}
