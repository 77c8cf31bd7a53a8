// The QuSpin setup dialog's sensor list.
#include "acquisition/me_acquisition_control_mxg/MfcListMagsns.h"

namespace magsnslist {
const std::vector<CString>& columnTitles() {
  static const std::vector<CString> titles;
  return titles;
}
std::vector<CString> rowTexts(const QZFM4DTParamV1&, int, bool) { return {}; }
COLORREF cellBkColor(const QZFM4DTParamV1&, int, COLORREF listBk) { return listBk; }
void stepHistories(QZFM4DTParamV1&) {}
}  // namespace magsnslist

IMPLEMENT_DYNAMIC(CMfcListMagsns, CListCtrl)
IMPLEMENT_DYNAMIC(CMfcListMagsnsqv, CMfcListMagsns)

CMfcListMagsns::~CMfcListMagsns() = default;
void CMfcListMagsns::initList() {}
COLORREF CMfcListMagsns::OnGetCellBkColor(int, int) { return m_clrBk; }
COLORREF CMfcListMagsns::OnGetCellTextColor(int, int) { return m_clrText; }
HFONT CMfcListMagsns::OnGetCellFont(int, int, DWORD) { return nullptr; }
QZFM4DTParamV1* CMfcListMagsns::sensorOfRow(int) const { return nullptr; }
