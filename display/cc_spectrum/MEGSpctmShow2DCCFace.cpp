// The operations of CMEGSpctmShow2DCCFace, CMEGSpctmShow2DCCFace06Dlgs, CMEGSpctmShow2DCCFaceqv, answered as the header
// says.
#include "display/cc_spectrum/MEGSpctmShow2DCCFace.h"

int CMEGSpctmShow2DCCFace06Dlgs::showSpctmDlgActTopoPatch(CArrayMEDataSetqv* list, CWnd* parent) { return 0; }
int CMEGSpctmShow2DCCFace06Dlgs::showSpctmDlgCtlTopoPatch(CArrayMEDataSetqv* list, CWnd* parent) { return 0; }
int CMEGSpctmShow2DCCFace06Dlgs::showSpctmDlgRstTopoPatch(CArrayMEDataSetqv* list, CWnd* parent) { return 0; }
int CMEGSpctmShow2DCCFace06Dlgs::showSpctmDlgActCntFieldLine(CArrayMEDataSetqv* list, CWnd* parent) { return 0; }
int CMEGSpctmShow2DCCFace06Dlgs::showSpctmDlgCtlCntFieldLine(CArrayMEDataSetqv* list, CWnd* parent) { return 0; }
int CMEGSpctmShow2DCCFace06Dlgs::showSpctmDlgRstFieldLine(CArrayMEDataSetqv* list, CWnd* parent) { return 0; }
int CMEGSpctmShow2DCCFace06Dlgs::showSpctmDlgActOneChnl(CArrayMEDataSetqv* list, CWnd* parent) { return 0; }
int CMEGSpctmShow2DCCFace06Dlgs::showSpctmDlgCtlOneChnl(CArrayMEDataSetqv* list, CWnd* parent) { return 0; }
int CMEGSpctmShow2DCCFace06Dlgs::showSpctmDlgRstOneChnl(CArrayMEDataSetqv* list, CWnd* parent) { return 0; }
int CMEGSpctmShow2DCCFaceqv::showSpctmDlgActLinkMap(CArrayMEDataSetqv* list, CWnd* parent) { return 0; }
int CMEGSpctmShow2DCCFaceqv::showSpctmDlgCtlLinkMap(CArrayMEDataSetqv* list, CWnd* parent) { return 0; }
int CMEGSpctmShow2DCCFaceqv::showSpctmDlgRstLinkMap(CArrayMEDataSetqv* list, CWnd* parent) { return 0; }
