// The operations of CMEGShowCCData2DFace, CMEGShowCCData2DFace04MEG, CMEGShowCCData2DFace08ShowAll,
// CMEGShowCCData2DFaceqv, answered as the header says.
#include "display/cc_wave/MEGShowCCData2DFace.h"

int CMEGShowCCData2DFace04MEG::showDlgCxcMegActLink2DMap(CArrayMEDataSetqv* list, CWnd* parent) { return 0; }
int CMEGShowCCData2DFace04MEG::showDlgCxcMegCtlLink2DMap(CArrayMEDataSetqv* list, CWnd* parent) { return 0; }
int CMEGShowCCData2DFace04MEG::showDlgCxcMegRstLink2DMap(CArrayMEDataSetqv* list, CWnd* parent) { return 0; }
int CMEGShowCCData2DFace04MEG::showDlgCxcMegActWave2DMap(CArrayMEDataSetqv* list, CWnd* parent) { return 0; }
int CMEGShowCCData2DFace04MEG::showDlgCxcMegCtlWave2DMap(CArrayMEDataSetqv* list, CWnd* parent) { return 0; }
int CMEGShowCCData2DFace04MEG::showDlgCxcMegRstWave2DMap(CArrayMEDataSetqv* list, CWnd* parent) { return 0; }
int CMEGShowCCData2DFace04MEG::showDlgCxcMegActCntFieldLine2DMap(CArrayMEDataSetqv* list, CWnd* parent) { return 0; }
int CMEGShowCCData2DFace04MEG::showDlgCxcMegCtlCntFieldLine2DMap(CArrayMEDataSetqv* list, CWnd* parent) { return 0; }
int CMEGShowCCData2DFace04MEG::showDlgCxcMegRstCntFieldLine2DMap(CArrayMEDataSetqv* list, CWnd* parent) { return 0; }
int CMEGShowCCData2DFace08ShowAll::showDlgCxcRowColumnAct(CArrayMEDataSetqv* list, CWnd* parent) { return 0; }
int CMEGShowCCData2DFace08ShowAll::showDlgCxcRowColumnCtl(CArrayMEDataSetqv* list, CWnd* parent) { return 0; }
int CMEGShowCCData2DFace08ShowAll::showDlgCxcRowColumnRst(CArrayMEDataSetqv* list, CWnd* parent) { return 0; }
int CMEGShowCCData2DFace08ShowAll::showDlgCxcMatrixAct(CArrayMEDataSetqv* list, CWnd* parent) { return 0; }
int CMEGShowCCData2DFace08ShowAll::showDlgCxcMatrixCtl(CArrayMEDataSetqv* list, CWnd* parent) { return 0; }
int CMEGShowCCData2DFace08ShowAll::showDlgCxcMatrixRst(CArrayMEDataSetqv* list, CWnd* parent) { return 0; }
