// Helpers shared by the dialogs of the image facade.
#include "source/volume_source_image/SrcImagDlgCommon.h"

#include "ui/RichInfo.h"

#include "afxui/CommonDialogs.h"
#include "afxui/DC.h"
#include "afxui/Menu.h"
#include "afxui/Wnd.h"
#include "afxui/afxui.h"

#include <algorithm>
#include <cmath>
#include <new>
#include <utility>

// Gives the image dialogs their shared pieces: slider positions, control layout, the image list,
// colour strips, a popup menu and file selection. State stays with the caller, who passes in the
// image lists, band vector and paths to be filled; only the result window object is kept here.
// setupImageListColumns has to run before writeImageRowCells, whose cell order follows its
// columns. colourBands computes the geometry that paintColourStrip draws and hands back. A cut of
// 50 at an edge of 100 gives bar position 127; larger ratios stop at 256, and a quotient that is
// not a number gives 0.
int srcimgdlg::cutBarPosition(double cut, double edge) {
  if (edge == 0) return 0;
  const double position = std::fabs(cut * 255 / edge);
  if (!(position >= 0)) return 0;
  return static_cast<int>(std::min(position, 256.0));
}

void srcimgdlg::fitToClient(CWnd& dialog, CWnd& control, int cx, int cy) {
  if (!control.GetSafeHwnd()) return;
  CRect r;
  control.GetWindowRect(&r);
  // GetWindowRect answers in screen coordinates while MoveWindow expects those of the parent's
  // client area. The top left corner stays; only the right and bottom edges follow the new size,
  // 10 pixels inside it.
  dialog.ScreenToClient(&r);
  r.right = cx - 10;
  r.bottom = cy - 10;
  control.MoveWindow(&r);
}

CRichInfoqv& srcimgdlg::resultInfo() {
  // Kept to the end of the program: its window may outlive every facade.
  static CRichInfoqv* info = new CRichInfoqv;
  return *info;
}

int srcimgdlg::setupImageListColumns(CListCtrl& list, CImageList*& large, CImageList*& small, UINT hiddenIcon,
                                     UINT shownIcon) {
  // The pairs hold the addresses of the caller's pointers, so a new list is stored there. The
  // hidden icon is added first and gets index 0, the shown icon index 1.
  for (auto [images, size] : {std::pair{&large, 32}, std::pair{&small, 16}}) {
    // An existing list is kept as it is, so its icons are not added a second time.
    if (*images) continue;
    *images = new (std::nothrow) CImageList;
    if (!*images) continue;
    (*images)->Create(size, size, ILC_COLOR16, 2, 1);
    (*images)->Add(afxui::loadIcon(hiddenIcon));
    (*images)->Add(afxui::loadIcon(shownIcon));
  }
  list.SetImageList(large, LVSIL_NORMAL);
  list.SetImageList(small, LVSIL_SMALL);
  static const char* const kColumns[] = {"Name",          "Mode",          "State", "Frame", "Latency (ms)",
                                         "Frequency(Hz)", "Notes"};
  // Columns are inserted on every call, so this is meant to run once per list control.
  for (int c = 0; c < 7; ++c) list.InsertColumn(c, kColumns[c], LVCFMT_LEFT, 90, c);
  return 1;
}

namespace {

CString rangeText(const double range[2]) {
  CString text;
  text.Format("%.3f->%.3f", range[0], range[1]);
  return text;
}

}  // namespace

int srcimgdlg::writeImageRowCells(CListCtrl& list, int row, bool active, bool shown, long long slices,
                                  long long slice, const double latency[2], const double frequency[2],
                                  const CString& notes) {
  CString frame;
  frame.Format("%I64d->%I64d", slices, slice);
  const CString cells[] = {CString(active ? "Active" : "Layer"), CString(shown ? "Show" : "Hide"), frame,
                           rangeText(latency), rangeText(frequency), notes};
  // Column 0, the name, is not written here, hence c + 1. The row must already exist, since
  // SetItemText fails otherwise; cells written before a failure stay.
  for (int c = 0; c < 6; ++c)
    if (!list.SetItemText(row, c + 1, cells[c])) return 0;
  return 1;
}

// Any mode other than 0 and 1 gives the six fixed bands. A COLORREF keeps blue in its high byte,
// so 0xFF0000 is blue.
std::vector<srcimgdlg::ColourBand> srcimgdlg::colourBands(int colorMode, int one, int active, int suppressive,
                                                          int height, BandLayout layout) {
  if (colorMode == 0) return {{0, height, static_cast<COLORREF>(one)}};
  // Both bands share the edge height / 2, so an odd height loses no row: 101 gives 0 to 50 and 50
  // to 101.
  if (colorMode == 1)
    return {{0, height / 2, static_cast<COLORREF>(active)}, {height / 2, height, static_cast<COLORREF>(suppressive)}};
  // Black, blue, green, red, magenta and yellow.
  static const COLORREF kBands[6] = {0x000000, 0xFF0000, 0x00FF00, 0x0000FF, 0xFF00FF, 0x00FFFF};
  const int band = height / 6;
  std::vector<ColourBand> bands;
  for (int k = 0; k < 6; ++k) {
    // For height 100 a band is 16 high. Spread tops are 0, 16, 33, 50, 66 and 83, with single rows
    // left between some bands; otherwise they are 0, 16, 32, 48, 64 and 80, leaving the last four
    // rows uncovered.
    const int top = layout == BandLayout::spread ? height * k / 6 : k * band;
    bands.push_back({top, top + band, kBands[k]});
  }
  return bands;
}

bool srcimgdlg::paintColourStrip(CWnd& strip, int colorMode, int one, int active, int suppressive, BandLayout layout,
                                 std::vector<ColourBand>& bands) {
  if (!strip.GetSafeHwnd()) return false;
  CRect client;
  strip.GetClientRect(&client);
  // Band positions count from the top of the strip's client area; bands is left untouched when the
  // strip has no window.
  bands = colourBands(colorMode, one, active, suppressive, client.Height(), layout);
  CClientDC dc(&strip);
  for (const ColourBand& b : bands)
    dc.FillSolidRect(client.left, client.top + b.top, client.Width(), b.bottom - b.top, b.color);
  return true;
}

void srcimgdlg::trackManagerPopup(CWnd& owner, UINT menuId, UINT showId, bool checked, const CPoint& point) {
  CMenu menu;
  if (!menu.LoadMenu(menuId)) return;
  if (CMenu* popup = menu.GetSubMenu(0)) {
    // The mark has to be set before TrackPopupMenu, which returns only once the menu has closed.
    // point is in screen coordinates, and owner receives the chosen command.
    popup->CheckMenuItem(showId, MF_BYCOMMAND | (checked ? MF_CHECKED : MF_UNCHECKED));
    popup->TrackPopupMenu(TPM_LEFTALIGN | TPM_RIGHTBUTTON, point.x, point.y, &owner);
  }
  menu.DestroyMenu();
}

bool srcimgdlg::askOpenPath(const char* filter, CString& path) {
  CFileDialog dialog(TRUE, CString(), CString(), OFN_FILEMUSTEXIST | OFN_PATHMUSTEXIST, CString(filter));
  dialog.m_ofn.nFilterIndex = 1;
  // path changes only after OK, so a cancelled dialog leaves the caller's text alone.
  if (dialog.DoModal() != IDOK) return false;
  path = dialog.GetPathName();
  return true;
}

bool srcimgdlg::askSavePath(const char* filter, const CString& name, const char* extension, bool refuseEmpty,
                            CString& path) {
  CFileDialog dialog(FALSE, CString(), name, OFN_HIDEREADONLY | OFN_OVERWRITEPROMPT, CString(filter));
  dialog.m_ofn.nFilterIndex = 1;
  if (dialog.DoModal() != IDOK) return false;
  path = dialog.GetPathName();
  // Tested before the extension is appended, which would make an empty path look filled.
  if (refuseEmpty && path.IsEmpty()) return false;
  if (path.Find(CString(extension)) < 0) path += extension;
  return true;
}
