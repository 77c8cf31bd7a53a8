// The channel-geometry manager's list: one row per geometry of the device record's selected list.
#include "acquisition/common_hardware_measure/ListHdwrChnlGeomqv.h"

#include "acquisition/common_hardware_measure/HardWareInfo.h"
#include "afx/MessageBox.h"

#include <new>

// Shows the device record's selected channel geometries as rows of a report control. initList sets
// up images and columns, and fillList then rebuilds the rows from the texts of rowTexts. Without
// m_pHardware or its list, fillList leaves the control empty and returns 0. It also writes back to
// the data: the row numbers go into the geometries and the current index is brought into range.
IMPLEMENT_DYNAMIC(CListHdwrChnlGeom, CListCtrl)
IMPLEMENT_DYNAMIC(CListHdwrChnlGeomqv, CListHdwrChnlGeom)

namespace hdwrlist {

// The cells must keep the order of kColumns in initList, because fillList puts cell k into column
// k. Index 0 is shown as 1.
std::vector<CString> rowTexts(const CAcqChnlGeomqv& geom, int index) {
  std::vector<CString> cells;
  cells.push_back(CString::Formatted("%d", index + 1));
  cells.push_back(geom.getGeom2ChnlName());
  cells.push_back(CString(geom.m_nChnlFlag ? "Enable" : "Disable"));
  cells.push_back(CString(geom.m_nBad ? "Bad" : "Good"));
  cells.push_back(CString(geom.m_nUsed ? "Show" : "Hide"));
  // Other kinds are not asked for a gradient and share -1 with a negative answer, which shows as
  // N/A; 0 is a real value and shows as Grad:0.
  const int coil = geom.m_nGeomType == CAcqChnlGeom::kindMagSensor ? geom.getGradient() : -1;
  cells.push_back(coil >= 0 ? CString::Formatted("Grad:%d", coil) : CString("N/A"));
  double v[6] = {0, 0, 0, 0, 0, 0};
  // v takes the position in its first three values and the orientation in the last three. On
  // failure both cells still get a text, so that the scale stays in the ninth column.
  if (geom.getPosOrn(v)) {
    cells.push_back(CString::Formatted("%0.3f  %0.3f  %0.3f", v[0], v[1], v[2]));
    cells.push_back(CString::Formatted("%0.3f  %0.3f  %0.3f", v[3], v[4], v[5]));
  } else {
    cells.push_back(CString("N/A"));
    cells.push_back(CString("N/A"));
  }
  cells.push_back(CString::Formatted("%0.3f", geom.m_dGain));
  return cells;
}

}  // namespace hdwrlist

CListHdwrChnlGeom::~CListHdwrChnlGeom() {
  delete m_pImageLarge;
  delete m_pImageSmall;
}

void CListHdwrChnlGeom::initList() {
  for (auto [images, side] : {std::pair{&m_pImageLarge, 32}, std::pair{&m_pImageSmall, 16}}) {
    // An image list from an earlier call is kept; replacing its pointer would leak it.
    if (*images) continue;
    *images = new (std::nothrow) CImageList;
    if (!*images) continue;
    (*images)->Create(side, side, ILC_COLOR16, 1, 1);
    (*images)->Add(afxui::loadIcon(hdwrlist::kRowIcon));
  }
  SetImageList(m_pImageLarge, LVSIL_NORMAL);
  SetImageList(m_pImageSmall, LVSIL_SMALL);
  static const struct {
    const char* heading;
    int width;
  } kColumns[] = {{"Index", 60},  {"Geom Type", 120}, {"Enable", 60},       {"Bad", 60},   {"Show", 60},
                  {"Grad", 60},   {"Position", 166},  {"Orientation", 166}, {"Scale", 166}};
  // The 9 is the length of kColumns and must change with it.
  for (int c = 0; c < 9; ++c) InsertColumn(c, kColumns[c].heading, LVCFMT_LEFT, kColumns[c].width, c);
  SetExtendedStyle(GetExtendedStyle() | LVS_EX_FULLROWSELECT);
}

int CListHdwrChnlGeom::fillList() {
  if (!DeleteAllItems()) {
    AfxMessageBox("Remove list item error");
    return 0;
  }
  ACQ_CHNL_GEOM_LIST* list = m_pHardware ? m_pHardware->m_pChnlGeom : nullptr;
  if (!list || list->Size() == 0) return 0;
  int rows = 0;
  for (uint32_t i = 0; i < list->Size(); ++i) {
    CAcqChnlGeomqv* g = (*list)[i];
    if (!g) continue;  // an empty slot has no row and no number
    const std::vector<CString> cells = hdwrlist::rowTexts(*g, rows);
    // Inserting at rows rather than i leaves no gap: with slots filled, empty, filled, the third
    // slot becomes row 1 and shows number 2.
    const int row = InsertItem(rows, cells[0], 0);
    if (row < 0) break;
    // Starts at 1 because InsertItem has already set the first cell.
    for (int k = 1; k < static_cast<int>(cells.size()); ++k) SetItemText(row, k, cells[k]);
    g->m_nChnlId = row;
    ++rows;
  }
  const int last = static_cast<int>(list->Size()) - 1;
  // An empty list has returned above, so last is at least 0 and the clamp range is valid. With 5
  // slots, a current index of 7 becomes 4.
  m_pHardware->m_nCurGeom = std::clamp(m_pHardware->m_nCurGeom, 0, last);
  return rows > 0 ? 1 : 0;
}
