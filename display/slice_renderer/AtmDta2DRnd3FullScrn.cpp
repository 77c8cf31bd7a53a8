// The full-screen slice grid of the slice renderer.
#include "display/slice_renderer/AtmDta2DRnd3FullScrn.h"

#include "afx/MessageBox.h"
#include "afxui/DC.h"
#include "anatomy/analysis_data/AnaData9File.h"
#include "core/colour/ADRindex2Color.h"
#include "display/contourmap/MapPixels.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <new>

namespace {

// Shows consecutive slices of a plane as a grid of cells and finds the slice under a window point.
// prepareFS makes one pixel buffer per visible slice and notes the start slice and volume they
// were made for; displayFS compares these notes through cellsCurrent, rebuilds when they differ,
// then stretches the cells and frames the current slice. Layout and origin are kept per plane,
// while one zoom serves all three grids. Drawing and hit testing work out the cell geometry
// separately and have to stay in step. Both can write the volume's current slice.
SliceBitmapHeader*& headerSlot(CAtmDta2DRnd01Pmt& r, int plane) {
  return plane == kPlaneCoronal ? r.coronalBitmap : plane == kPlaneSagittal ? r.sagittalBitmap : r.axialBitmap;
}

// A grid cell in the "gRaw" mode: the grey value shifted to the window's lower end, outside the
// window 0, scaled by the 2D contrast over 50, the 2D brightness added when the level reaches
// the lower end or the scale was never chosen, kept in 0..255.
void fillRawCell(const CAnaDataqv& v, int plane, INT64 slice, RGBQUAD* out, INT64 cols, INT64 rows,
                 bool focusChosen) {
  // The window is narrowed to the volume's own grey range: a window from 100 in a volume starting
  // at 50 gives 100, one from 20 gives 50.
  const INT64 lower = std::max<INT64>(v.showMin2D, v.grayMin);
  const INT64 upper = std::min<INT64>(v.showMax2D, v.grayMax);
  const WORD* vox = v.get3DPtData();
  for (INT64 r = 0; r < rows; ++r)
    for (INT64 c = 0; c < cols; ++c) {
      // Coronal cells run x across and y down the buffer at a fixed z; the two branches below turn
      // this for the other planes. This has to match the columns and rows that planeSize gives.
      INT64 x = c, y = r, z = slice;
      if (plane == kPlaneSagittal) x = slice, y = r, z = c;
      else if (plane == kPlaneAxial) x = c, y = slice, z = r;
      const INT64 g = vox[(x * v.dimY + y) * v.dimZ + z] & 0x0FFF;
      // With a window of 100 to 900, grey 500 becomes 400 and contrast 20 scales it to 160. That
      // reaches the lower end of 100, so brightness 10 makes it 170. Grey 150 ends at 20 and gets
      // no brightness once a scale was chosen.
      const INT64 d = g < lower || g > upper ? 0 : g - lower;
      // Clamped before it becomes an integer: a contrast read from a volume file may be huge or
      // no number.
      INT64 level = contourmap::truncInt(static_cast<double>(d) * v.contrast2D / 50.0);
      if (level >= lower || !focusChosen) level += v.brightness2D;
      const int l = static_cast<int>(std::clamp<INT64>(level, 0, 255));
      out[r * cols + c] = CADRindex2ColorRGBQ4Bitmap::setColorRgbq(l, l, l);
    }
}

}  // namespace

// Zoom 1 draws one window pixel per voxel until a fit or a zoom call changes it.
CAtmDta2DRnd3FullScrn::CAtmDta2DRnd3FullScrn() { overlayZoom = 1.0f; }

CAtmDta2DRnd3FullScrn::~CAtmDta2DRnd3FullScrn() { _cleanFullScreenColor(); }

// Returns 1 in every case, also for another plane code, which changes nothing. The result of
// prepareFS is not passed on.
int CAtmDta2DRnd3FullScrn::prepare2DisplayFS(int plane) {
  plane = resolvePlane(plane);
  if (!isViewPlane(plane)) return 1;
  currentViewPlane = static_cast<UINT32>(plane);
  prepareFS(plane);
  return 1;
}

// These three build a plane's cells without making it the current plane.
int CAtmDta2DRnd3FullScrn::prepare2DisplayFSColonal() { return prepareFS(kPlaneCoronal); }
int CAtmDta2DRnd3FullScrn::prepare2DisplayFSSagittal() { return prepareFS(kPlaneSagittal); }
int CAtmDta2DRnd3FullScrn::prepare2DisplayFSAxial() { return prepareFS(kPlaneAxial); }

// Brings header, layout and buffers into agreement, in that order, before any voxel is turned into
// a pixel. On 0 the plane has no new cells, and displayFS then draws nothing.
int CAtmDta2DRnd3FullScrn::prepareFS(int plane) {
  if (!anaData || !anaData->get3DPtData() || !isViewPlane(plane)) return 0;
  CAnaDataqv& v = *anaData;
  if (v.dimX <= 0 || v.dimY <= 0 || v.dimZ <= 0) return 0;
  INT64 cols, rows;
  planeSize(plane, cols, rows);
  // The bitmap header holds width and height as 32-bit signed values, and StretchDIBits takes them
  // as int.
  if (cols > 0x7FFFFFFF || rows > 0x7FFFFFFF) return 0;
  const int k = planeSlot(plane);
  // A reference to the renderer's own pointer, so the test after the clean-up below reads the slot
  // afresh and a new header is stored straight into it.
  SliceBitmapHeader*& header = headerSlot(*this, plane);
  if (header && (header->bmiHeader.biWidth != cols || header->bmiHeader.biHeight != rows)) {
    // Sizes changed: nothing drawn for the old ones is kept.
    _clean3BMhdr();
    _clean3PlaneColor();
    _cleanFullScreenColor();
  }
  if (!header) {
    header = newSliceHeader(cols, rows);
    if (!header) return 0;
  }
  GridLayout& layout = gridLayout[k];
  const INT64 cells = static_cast<INT64>(layout.rows) * layout.columns;
  if (cells < 1) {
    _cleanFullScreenColorPlane(plane);
    return 0;
  }
  const INT64 size = axisSize(plane);
  // The corrected start is written back to the layout: start 120 on an axis of 100 slices becomes
  // 99. This has to happen before slotCount, which subtracts the start from the axis size.
  if (layout.start >= size) layout.start = static_cast<INT32>(size - 1);
  if (layout.start < 0) layout.start = 0;

  std::vector<std::unique_ptr<RGBQUAD[]>>& buffers = m_cells[k];
  const INT64 slots = slotCount(plane);
  if (static_cast<INT64>(buffers.size()) != slots) {
    // Never more cells written than allocated: a new count gets new cells.
    _cleanFullScreenColorPlane(plane);
    // The counts may come from a file, so even the list of cells can be too large to allocate. The
    // plane is left empty then.
    try {
      buffers.resize(static_cast<size_t>(slots));
    } catch (const std::bad_alloc&) {
      buffers.clear();
      AfxMessageBox("Not enough memory!?", MB_OK);
      return 0;
    }
  }
  for (INT64 c = 0; c < slots; ++c) {
    std::unique_ptr<RGBQUAD[]>& cell = buffers[static_cast<size_t>(c)];
    // Cells from an earlier call with the same count are reused and only filled again, which
    // spares the allocation when just the start or the grey settings changed.
    if (cell) continue;
    cell.reset(new (std::nothrow) RGBQUAD[static_cast<size_t>(cols * rows)]());
    // One failed cell drops the whole plane, so displayFS never meets a list with empty entries.
    if (!cell) {
      AfxMessageBox("Not enough memory?!", MB_OK);
      _cleanFullScreenColorPlane(plane);
      return 0;
    }
  }
  // Keeps the layout's full count, which may exceed the buffers made: a 3 x 3 grid starting at
  // slice 95 of 100 counts 9 but has 5 buffers.
  m_cellCount[k] = static_cast<INT32>(std::min<INT64>(cells, 0x7FFFFFFF));
  for (INT64 c = 0; c < slots; ++c) {
    // Scale 4 is the raw grey mode; other scales go through the fill shared with the renderer's
    // base.
    if (focusScale == 4)
      fillRawCell(v, plane, layout.start + c, buffers[c].get(), cols, rows, focusShown != 0);
    else
      fill(plane, layout.start + c, buffers[c].get(), cols, rows);
  }
  // Noted last, once the pixels are complete, since cellsCurrent takes these two as proof of what
  // the cells show.
  m_cellStart[k] = layout.start;
  m_cellVolume[k] = anaData;
  return 1;
}

// Compares sizes, start, volume and count, but neither the grey settings nor the voxel contents.
// After a change of those the cells have to be dropped, as updateVisibleFullScreenDisplay does.
bool CAtmDta2DRnd3FullScrn::cellsCurrent(int plane) const {
  const int k = planeSlot(plane);
  const SliceBitmapHeader* header = planeHeader(plane);
  INT64 cols, rows;
  if (!header || m_cells[k].empty() || !planeSize(plane, cols, rows)) return false;
  return header->bmiHeader.biWidth == cols && header->bmiHeader.biHeight == rows && m_cellVolume[k] == anaData &&
         m_cellStart[k] == gridLayout[k].start &&
         static_cast<INT64>(m_cells[k].size()) == slotCount(plane);
}

// Needs one of the three plane codes, since the slot indexes the layouts without a test. Negative
// counts are taken as 0.
INT64 CAtmDta2DRnd3FullScrn::slotCount(int plane) const {
  const GridLayout& layout = gridLayout[planeSlot(plane)];
  const INT64 cells = static_cast<INT64>(std::max(layout.rows, 0)) * std::max(layout.columns, 0);
  // Cells from the axis's last slice on never show one (a layout read from a file may ask for any
  // number): only those up to it are made, and only they get pixels.
  return std::max<INT64>(std::min<INT64>(cells, axisSize(plane) - layout.start), 0);
}

int CAtmDta2DRnd3FullScrn::display2FS(HDC hdc, CRect rect, int plane) {
  if (!anaData || !anaData->get3DPtData()) return 0;
  plane = resolvePlane(plane);
  if (!isViewPlane(plane)) return 0;
  currentViewPlane = static_cast<UINT32>(plane);
  // The result of the draw is dropped; 1 only says that there were voxels and a valid plane.
  displayFS(CDC::FromHandle(hdc), rect, plane);
  return 1;
}

int CAtmDta2DRnd3FullScrn::displayColonalFS(HDC hdc, CRect rect) { return displayFS(CDC::FromHandle(hdc), rect, kPlaneCoronal); }
int CAtmDta2DRnd3FullScrn::displaySagittalFS(HDC hdc, CRect rect) {
  return displayFS(CDC::FromHandle(hdc), rect, kPlaneSagittal);
}
int CAtmDta2DRnd3FullScrn::displayAxialFS(HDC hdc, CRect rect) { return displayFS(CDC::FromHandle(hdc), rect, kPlaneAxial); }

// Draws the grid and returns the scan line result of the last cell stretched, 0 when none was. It
// also makes the plane current and may move the volume's slice into the grid.
int CAtmDta2DRnd3FullScrn::displayFS(CDC* dc, CRect rect, int plane) {
  if (!dc || !anaData || !anaData->get3DPtData() || !isViewPlane(plane)) return 0;
  INT64 cols, rows;
  planeSize(plane, cols, rows);
  if (cols <= 0 || rows <= 0) return 0;
  // Cells made for another layout, start or volume are made again before they are drawn.
  if (!cellsCurrent(plane) && !prepareFS(plane)) return 0;
  const int k = planeSlot(plane);
  currentViewPlane = static_cast<UINT32>(plane);
  const GridLayout& layout = gridLayout[k];
  const INT64 cells = static_cast<INT64>(layout.rows) * layout.columns;
  INT64& current = *sliceRef(plane);
  // Keeps the current slice inside the grid so that a cell can be framed: with start 20 and 12
  // cells, slice 40 becomes 31 and slice 5 becomes 20. The volume's own index is changed.
  if (current >= layout.start + cells) current = layout.start + cells - 1;
  if (current < layout.start) current = layout.start;

  // pt2sliceOf computes the cell size and step in the same way; changing one alone would make
  // clicks select the wrong cell.
  const int w = static_cast<int>(static_cast<float>(cols) * overlayZoom);
  const int h = static_cast<int>(static_cast<float>(rows) * overlayZoom);
  const INT64 size = axisSize(plane);
  const SliceBitmapHeader* header = planeHeader(plane);
  GridRect& grid = gridRect[k];
  dc->SetStretchBltMode(COLORONCOLOR);
  int lines = 0;
  bool done = false;
  for (int r = 0; r < layout.rows && !done; ++r)
    for (int c = 0; c < layout.columns; ++c) {
      const INT64 cell = c + static_cast<INT64>(r) * layout.columns;
      // Cells follow slice order, so the first one past the axis ends both loops. This also keeps
      // the buffer index below within the cells that were made.
      if (layout.start + cell >= size) {
        done = true;
        break;
      }
      const int x = grid.originX + c * (w + imageBorder), y = grid.originY + r * (h + imageBorder);
      if ((x + w < 0 && y + h < 0) || (x > rect.Width() && y > rect.Height())) continue;
      lines = dc->StretchDIBits(x, y, w, h, 0, 0, static_cast<int>(cols), static_cast<int>(rows),
                                m_cells[k][static_cast<size_t>(cell)].get(), header->info(), DIB_RGB_COLORS, SRCCOPY);
      if (layout.start + cell == current) {
        CPen frame;
        // The colour is in COLORREF order, blue-green-red, so this is red.
        frame.CreatePen(PS_SOLID, 2, 0x0000FF);
        CPen* previous = dc->SelectObject(&frame);
        dc->MoveTo(x - 1, y - 1);
        dc->LineTo(x + w + 1, y - 1);
        dc->LineTo(x + w + 1, y + h + 1);
        dc->LineTo(x - 1, y + h + 1);
        dc->LineTo(x - 1, y - 1);
        // The old pen goes back before frame is destroyed at the end of the block; GDI must not
        // delete a pen that is still selected.
        dc->SelectObject(previous);
      }
    }
  // Computed in 64 bits and clamped, since a large layout can exceed the 32-bit field. Origin 10
  // with 4 columns of step 130 ends at 530.
  const auto end = [](INT64 origin, INT64 count, INT64 step) {
    return static_cast<INT32>(std::clamp<INT64>(origin + count * step, INT32_MIN, INT32_MAX));
  };
  grid.endX = end(grid.originX, layout.columns, w + imageBorder);
  grid.endY = end(grid.originY, layout.rows, h + imageBorder);
  return lines;
}

int CAtmDta2DRnd3FullScrn::pt2slice(CPoint pt, int originX, int originY, int plane) {
  plane = resolvePlane(plane);
  if (!isViewPlane(plane)) return 0;
  return pt2sliceOf(pt, originX, originY, plane);
}

int CAtmDta2DRnd3FullScrn::pt2sliceCoronal(CPoint pt, int originX, int originY) {
  return pt2sliceOf(pt, originX, originY, kPlaneCoronal);
}
int CAtmDta2DRnd3FullScrn::pt2sliceSaggital(CPoint pt, int originX, int originY) {
  return pt2sliceOf(pt, originX, originY, kPlaneSagittal);
}
int CAtmDta2DRnd3FullScrn::pt2sliceAxial(CPoint pt, int originX, int originY) {
  return pt2sliceOf(pt, originX, originY, kPlaneAxial);
}

// The caller passes the origin; getDrawOriginFullScreen gives the stored one. A hit makes the
// slice under the point the volume's current one. A miss leaves it and returns it unchanged, so
// the result alone does not tell the two apart.
int CAtmDta2DRnd3FullScrn::pt2sliceOf(CPoint pt, int originX, int originY, int plane) {
  INT64 cols, rows;
  if (!planeSize(plane, cols, rows) || cols <= 0 || rows <= 0) return 0;
  if (plane != kPlaneAxial && !planeHeader(plane)) return 0;
  const GridLayout& layout = gridLayout[planeSlot(plane)];
  const int w = static_cast<int>(static_cast<float>(cols) * overlayZoom);
  const int h = static_cast<int>(static_cast<float>(rows) * overlayZoom);
  INT64& current = *sliceRef(plane);
  const INT64 size = axisSize(plane);
  // A cell past the last slice shows nothing and selects nothing: the search ends there.
  for (int r = 0; r < layout.rows && layout.start + static_cast<INT64>(r) * layout.columns < size; ++r)
    for (int c = 0; c < layout.columns && layout.start + c + static_cast<INT64>(r) * layout.columns < size; ++c) {
      const int x = originX + c * (w + imageBorder), y = originY + r * (h + imageBorder);
      // The border between cells belongs to none: with cells 100 wide and a border of 4, a point
      // 102 right of the origin hits neither column 0 nor column 1.
      if (x < pt.x && pt.x <= x + w && y < pt.y && pt.y < y + h) {
        current = layout.start + c + static_cast<INT64>(r) * layout.columns;
        return static_cast<int>(current);
      }
    }
  return static_cast<int>(current);
}

// Holds a row or column count between 1 and one less than the slice count: 12 on an axis of 10
// gives 9, and an axis of a single slice gives 1.
INT32 CAtmDta2DRnd3FullScrn::boundedGridCount(INT64 n, INT64 size) {
  if (n >= size) n = size - 1;
  return n <= 0 ? 1 : static_cast<INT32>(std::min<INT64>(n, 0x7FFFFFFF));
}

// Sets the layout of the given plane and of those after it in the order below: coronal reaches all
// three, sagittal also axial, axial only itself.
int CAtmDta2DRnd3FullScrn::setFSColumnRow(int columns, int rows, int plane, int start) {
  plane = resolvePlane(plane);
  if (!isViewPlane(plane)) return 1;
  currentViewPlane = static_cast<UINT32>(plane);
  const int order[3] = {kPlaneCoronal, kPlaneSagittal, kPlaneAxial};
  const int first = plane == kPlaneCoronal ? 0 : plane == kPlaneSagittal ? 1 : 2;
  for (int i = first; i < 3; ++i) {
    const int p = order[i];
    const INT64 size = axisSize(p);
    // Both counts -1 ask for the largest square with fewer cells than slices: 100 slices give 9 x
    // 9, as 10 x 10 would already reach 100. The values replace the parameters, so later planes
    // start from them.
    if (columns == -1 && rows == -1) {
      INT64 k = 1;
      if (size > 1) {
        k = static_cast<INT64>(std::sqrt(static_cast<double>(size)));
        while (k * k >= size) --k;
      }
      columns = rows = static_cast<int>(k);
    } else if (columns == -1) {
      columns = 1;
    }
    if (rows == -1) rows = 1;
    GridLayout& layout = gridLayout[planeSlot(p)];
    layout.columns = boundedGridCount(columns, size);
    layout.rows = boundedGridCount(rows, size);
    // A start of -1 centres the grid on the axis: 81 cells out of 100 slices leave 19, half of
    // which is 9 after truncation.
    INT64 s = start == -1 ? static_cast<INT64>((size - static_cast<INT64>(layout.columns) * layout.rows) * 0.5) : start;
    if (s >= size) s = 0;
    if (s < 0) s = std::max<INT64>(size - 1, 0);
    layout.start = static_cast<INT32>(s);
  }
  return 1;
}

int CAtmDta2DRnd3FullScrn::moveFSViewPt(int step, int plane) {
  plane = resolvePlane(plane);
  if (!isViewPlane(plane)) return 1;
  currentViewPlane = static_cast<UINT32>(plane);
  GridLayout& layout = gridLayout[planeSlot(plane)];
  const INT64 size = axisSize(plane);
  // A grid that already shows all slices, or all but one, does not scroll.
  if (static_cast<INT64>(layout.rows) * layout.columns >= size - 1) return 0;
  INT64 s = static_cast<INT64>(layout.start) + step;
  if (s >= size) s = 0;
  if (s < 0) s = std::max<INT64>(size - 1, 0);
  // The cells are not rebuilt here; the next displayFS sees that the start differs from the one
  // noted.
  layout.start = static_cast<INT32>(s);
  return 1;
}

int CAtmDta2DRnd3FullScrn::getDefaultLocationFS(CRect rect, bool zoomed, bool fitToRect, int plane) {
  plane = resolvePlane(plane);
  if (!warnUnlessViewPlane(plane)) return 0;
  INT64 cols, rows;
  planeSize(plane, cols, rows);
  const int k = planeSlot(plane);
  const GridLayout& layout = gridLayout[k];
  float gw = static_cast<float>(imageBorder + cols) * layout.columns;
  float gh = static_cast<float>(imageBorder + rows) * layout.rows;
  if (gw <= 0 || gh <= 0) return 0;
  float f = 1;
  // The fitted zoom is a whole number of at least 1: a 300 x 400 grid in a 1000 x 900 window
  // allows 3 and 2, so 2 is used and the origin becomes 200, 50. A grid larger than the window
  // gets a negative origin, which centres it all the same.
  if (zoomed)
    f = fitToRect ? static_cast<float>(std::max(1, std::min(static_cast<int>(rect.Width() / gw),
                                                            static_cast<int>(rect.Height() / gh))))
                  : overlayZoom;
  gw *= f;
  gh *= f;
  overlayZoom = f;
  gridRect[k].originX = static_cast<INT32>((rect.Width() - gw) * 0.5);
  gridRect[k].originY = static_cast<INT32>((rect.Height() - gh) * 0.5);
  return 1;
}

int CAtmDta2DRnd3FullScrn::getDrawOriginFullScreen(int plane, int& x, int& y) {
  const int k = planeSlot(resolvePlane(plane));
  if (k < 0) return 0;
  x = gridRect[k].originX, y = gridRect[k].originY;
  return 1;
}

int CAtmDta2DRnd3FullScrn::getDrawEndFullScreen(int plane, int& x, int& y) {
  const int k = planeSlot(resolvePlane(plane));
  if (k < 0) return 0;
  // These are the ends noted by the last displayFS; a later move or zoom shows in them only after
  // the next draw.
  x = gridRect[k].endX, y = gridRect[k].endY;
  return 1;
}

int CAtmDta2DRnd3FullScrn::moveShowOriginFullScreen(int dx, int dy, int plane) {
  const int k = planeSlot(resolvePlane(plane));
  if (k < 0) return 0;
  gridRect[k].originX -= dx;
  gridRect[k].originY -= dy;
  return 1;
}

int CAtmDta2DRnd3FullScrn::zoomFullScreen(float value, bool absolute) {
  // An absolute value is stored as given. A relative one stops at an eighth: 0.25 with -0.2 gives
  // 0.125.
  if (absolute) overlayZoom = value;
  else overlayZoom = std::max(overlayZoom + value, 0.125f);
  return 1;
}

int CAtmDta2DRnd3FullScrn::updateVisibleFullScreenDisplay() {
  if (!fullScreenActive) return 0;
  _clean3BMhdr();
  // The cells are dropped because their notes would still match after a change of grey settings
  // alone. Only the current plane is rebuilt now; the others are made again when displayFS finds
  // them empty.
  _cleanFullScreenColor();
  prepareFS(static_cast<int>(currentViewPlane));
  return 1;
}

int CAtmDta2DRnd3FullScrn::_cleanFullScreenColorPlane(int plane) {
  // Here -1 means all planes, not the current one as in the calls that use resolvePlane.
  if (plane == -1) return _cleanFullScreenColor();
  const int k = planeSlot(plane);
  if (k < 0) return 0;
  m_cells[k].clear();
  m_cellCount[k] = 0;
  m_cellVolume[k] = nullptr;
  return 1;
}

int CAtmDta2DRnd3FullScrn::_cleanFullScreenColor() {
  for (int p : {kPlaneAxial, kPlaneCoronal, kPlaneSagittal}) _cleanFullScreenColorPlane(p);
  return 1;
}
