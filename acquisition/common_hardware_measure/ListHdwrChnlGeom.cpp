// The channel-geometry manager's list.
#include "acquisition/common_hardware_measure/ListHdwrChnlGeomqv.h"

IMPLEMENT_DYNAMIC(CListHdwrChnlGeom, CListCtrl)
IMPLEMENT_DYNAMIC(CListHdwrChnlGeomqv, CListHdwrChnlGeom)

namespace hdwrlist {
std::vector<CString> rowTexts(const CAcqChnlGeomqv&, int) { return {}; }
}  // namespace hdwrlist

CListHdwrChnlGeom::~CListHdwrChnlGeom() = default;
void CListHdwrChnlGeom::initList() {}
int CListHdwrChnlGeom::fillList() { return 0; }
