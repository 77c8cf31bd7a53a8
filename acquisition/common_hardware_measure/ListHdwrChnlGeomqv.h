// CListHdwrChnlGeomqv: the report list of the channel-geometry manager, one row per geometry of
// the device record's selected list.
#pragma once

#include "afxui/Controls.h"

#include <vector>

class CAcqChnlGeomqv;
class CHardWareInfoqv;
class CImageList;

namespace hdwrlist {
// The icon every row shows.
inline constexpr UINT kRowIcon = 16172;
// The texts of one row (Index, Geom Type, Enable, Bad, Show, Grad, Position, Orientation,
// Scale) of the geometry at `index` (0-based).
std::vector<CString> rowTexts(const CAcqChnlGeomqv& geom, int index);
}  // namespace hdwrlist

class CListHdwrChnlGeom : public CListCtrl {
  DECLARE_DYNAMIC(CListHdwrChnlGeom)
 public:
  ~CListHdwrChnlGeom() override;
  // The image lists, the nine columns and full-row selection.
  void initList();
  // Refills the rows from the device record's selected list, stores each row number in its
  // geometry's m_nChnlId and clamps m_nCurGeom; 1 when at least one row was inserted.
  int fillList();

  CHardWareInfoqv* m_pHardware = nullptr;  // not owned; set by the opener
  CImageList* m_pImageLarge = nullptr;     // owned
  CImageList* m_pImageSmall = nullptr;     // owned
};

class CListHdwrChnlGeomqv : public CListHdwrChnlGeom {
  DECLARE_DYNAMIC(CListHdwrChnlGeomqv)
};
