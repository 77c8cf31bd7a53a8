// CMfcListMagsns ... CMfcListMagsnsqv: the QuSpin setup dialog's sensor list, one row per QZFM
// sensor with its start-up states and latest values, its cells coloured by those states.
#pragma once

#include "afx/String.h"
#include "afxui/Controls.h"
#include "afxui/Gdi.h"

#include <vector>

class CImageList;
class CQuSpinDriverqv;
struct QZFM4DTParamV1;

namespace magsnslist {
inline constexpr int kColumns = 17;
inline constexpr int kColumnWidth = 90;
// Icons of the image lists: 0 a sensor not started, 1 a started one.
inline constexpr UINT kIconIdle = 3642;
inline constexpr UINT kIconStarted = 3501;
// The 17 column titles.
const std::vector<CString>& columnTitles();
// Texts of columns 0 to 16 of sensor `index` (0-based): the first fill (`refresh` false) or
// the periodic refresh. The caller holds the record's m_mtxStatus.
std::vector<CString> rowTexts(const QZFM4DTParamV1& sns, int index, bool refresh);
// Background colour of a cell, or `listBk` for the cells the states do not colour. The caller
// holds the record's m_mtxStatus.
COLORREF cellBkColor(const QZFM4DTParamV1& sns, int column, COLORREF listBk);
// Drops the oldest entry of every history holding more than one (the refresh steps through
// what was queued).
void stepHistories(QZFM4DTParamV1& sns);
}  // namespace magsnslist

class CMfcListMagsns : public CMFCListCtrl {
  DECLARE_DYNAMIC(CMfcListMagsns)
 public:
  ~CMfcListMagsns() override;

  // The image lists (32 x 32 and 16 x 16, icons 3642 then 3501 each) and the 17 columns.
  void initList();
  // Cell colours and font, as the list asks for them while it draws.
  COLORREF OnGetCellBkColor(int item, int subItem) override;
  COLORREF OnGetCellTextColor(int item, int subItem) override;
  HFONT OnGetCellFont(int item, int subItem, DWORD data);

  // The sensor of a row (the one whose m_nListItem is `item`), or null.
  QZFM4DTParamV1* sensorOfRow(int item) const;

  CQuSpinDriverqv* m_pDriver = nullptr;   // not owned
  CImageList* m_pImageLarge = nullptr;    // owned
  CImageList* m_pImageSmall = nullptr;    // owned
  COLORREF m_clrBk = RGB(255, 255, 255);  // the list's own background
  COLORREF m_clrText = RGB(0, 0, 0);      // the list's own text colour
};

class CMfcListMagsnsqv : public CMfcListMagsns {
  DECLARE_DYNAMIC(CMfcListMagsnsqv)
};
