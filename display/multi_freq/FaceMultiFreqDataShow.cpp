// The operations of CFaceMultiFreqDataShow, CFaceMultiFreqDataShow09File, CFaceMultiFreqDataShowqv, answered as the
// header says.
#include "display/multi_freq/FaceMultiFreqDataShow.h"

int CFaceMultiFreqDataShow::showDlgMultiFreqView(CArrayMEDataSetqv* list) { return 0; }
int CFaceMultiFreqDataShowqv::showDlgFreqDataAct(CArrayMEDataSetqv* list, CWnd* parent) { return 0; }
int CFaceMultiFreqDataShowqv::showDlgFreqDataCtl(CArrayMEDataSetqv* list, CWnd* parent) { return 0; }
int CFaceMultiFreqDataShowqv::showDlgFreqDataXac(CArrayMEDataSetqv* list, CWnd* parent) { return 0; }
