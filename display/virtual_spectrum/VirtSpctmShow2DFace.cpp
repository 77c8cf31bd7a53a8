// The operations of CVirtSpctmShow2DFace, CVirtSpctmShow2DFace06Dlgs, CVirtSpctmShow2DFaceqv, answered as the header
// says.
#include "display/virtual_spectrum/VirtSpctmShow2DFace.h"

int CVirtSpctmShow2DFace06Dlgs::showSpctmDlgActOneChnl(CArrayMEDataSetqv* list, CWnd* parent) { return 0; }
