// The full-screen mosaic of the bio-image renderer.
#include "display/bio_render/BioAnaDataRnd2D05FullScrn.h"

#include "afx/MessageBox.h"
#include "afxui/DC.h"
#include "anatomy/bio_analysis_data/BioAnaDataFile.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <new>

namespace {

// trunc(x) clamped into 0..top (NaN gives 0).
inline int levelOf(double x, int top) {
  // The negated test also catches NaN, for which every comparison is false. Both bounds are tested
  // before the cast because converting a double outside the int range is undefined.
  if (!(x > 0)) return 0;
  if (x >= top) return top;
  return static_cast<int>(x);
}

// Tests the pointer only; prepareTiles and displayTiles check the plane sizes themselves.
bool hasImageWords(const CBioAnaDataqv* v) { return v && v->get3DPtData(); }

}  // namespace

std::vector<std::unique_ptr<RGBQUAD[]>>* CBioAnaDataRnd2D05FullScrn::tilesOf(int plane) {
  switch (plane) {
    case kPlaneCoronal: return &coronalTiles;
    case kPlaneSagittal: return &sagittalTiles;
    case kPlaneAxial: return &axialTiles;
    default: return nullptr;
  }
}

// Slices run along the axis that the plane's picture does not show: a coronal picture is X by Y,
// so its slices step through Z. Without an image the count is 0, which also makes tileCount 0.
INT64 CBioAnaDataRnd2D05FullScrn::sliceCount(int plane) const {
  if (!bioImage) return 0;
  switch (plane) {
    case kPlaneCoronal: return bioImage->dimZ;
    case kPlaneSagittal: return bioImage->dimX;
    case kPlaneAxial: return bioImage->dimY;
    default: return 0;
  }
}

// Keeps screen sizes within 2^24 either way, so that later sums fit: 512 at zoom 0.125 gives 64,
// while an enormous zoom gives 16777216. The limits are tested before the cast, and NaN takes the
// negative one. getDefaultLocationFS passes size 1 to limit a plain offset.
int CBioAnaDataRnd2D05FullScrn::scaledExtent(INT64 size, double zoom) {
  constexpr double kLargest = 1 << 24;
  const double e = static_cast<double>(size) * zoom;
  if (!(e > -kLargest)) return -(1 << 24);
  if (!(e < kLargest)) return 1 << 24;
  return static_cast<int>(e);
}

// Negative rows or columns count as none, and the product is taken in 64 bits. A 5 x 5 layout over
// 20 slices needs 20 tiles. The plane code must be valid, as its slot indexes the layouts.
INT64 CBioAnaDataRnd2D05FullScrn::tileCount(int plane) const {
  const FsLayout& layout = fsLayout[planeSlot(plane)];
  const INT64 count = static_cast<INT64>(std::max(layout.rows, 0)) * std::max(layout.columns, 0);
  // Tiles from the n-th on never show a slice (a layout read from a file may ask for any number).
  return std::min(count, sliceCount(plane));
}

// Here -1 means all three planes, whereas prepare2DisplayFS and display2FS take it as the current
// one. The stored tile size is reset with the tiles, since both are compared to decide whether
// tiles can be reused.
int CBioAnaDataRnd2D05FullScrn::_cleanFullScreenColorPlane(int plane) {
  if (plane == -1) return _cleanFullScreenColor();
  auto* tiles = tilesOf(plane);
  if (!tiles) return 0;
  tiles->clear();
  m_tileSize[planeSlot(plane)] = 0;
  return 1;
}

int CBioAnaDataRnd2D05FullScrn::_cleanFullScreenColor() {
  for (int p : {kPlaneAxial, kPlaneCoronal, kPlaneSagittal}) _cleanFullScreenColorPlane(p);
  return 1;
}

int CBioAnaDataRnd2D05FullScrn::prepare2DisplayFS(int plane) {
  if (plane != -1) setCurrentViewPlane(plane);
  prepareTiles(resolvePlane(plane));
  return 1;
}

int CBioAnaDataRnd2D05FullScrn::prepare2DisplayFSColonal() { return prepareTiles(kPlaneCoronal); }
int CBioAnaDataRnd2D05FullScrn::prepare2DisplayFSSagittal() { return prepareTiles(kPlaneSagittal); }
int CBioAnaDataRnd2D05FullScrn::prepare2DisplayFSAxial() { return prepareTiles(kPlaneAxial); }

// Needs an image, a valid plane and a buffer of w * h pixels, all arranged by prepareTiles. Unlike
// the single-slice view, which shows the coronal plane in its own colours, the mosaic sends
// coronal words through the grey mapping too.
void CBioAnaDataRnd2D05FullScrn::fillTile(int plane, INT64 slice, RGBQUAD* out) const {
  const CBioAnaDataqv& v = *bioImage;
  INT64 w, h;
  planeSize(plane, w, h);
  const UINT32* words = v.get3DPtData();
  const INT64 yz = v.dimY * v.dimZ;
  // Pixel (i, j) reads word base + i * across + j * up.
  INT64 base, across, up;
  // In a 10 x 20 x 30 image, coronal slice 5 has base 5, across 600 and up 30. Pixel (2, 3) then
  // reads word 5 + 1200 + 90 = 1295, which is voxel (2, 3, 5).
  if (plane == kPlaneCoronal) base = slice, across = yz, up = v.dimZ;
  else if (plane == kPlaneSagittal) base = slice * yz, across = 1, up = v.dimZ;
  else base = slice * v.dimZ, across = yz, up = 1;

  const int kind = showFocusScale;
  const double lo = static_cast<double>(v.displayMin), hi = static_cast<double>(v.displayMax);
  const double level = static_cast<double>(v.level), gain = v.gain;
  if (kind >= 0 && kind <= 3) {
    const int levels = kind == 0 ? 256 : 256 * (kind + 1);
    // Single precision, as the mosaic's own mapping was defined.
    const float s = static_cast<float>(gain / 50) / static_cast<float>((hi - lo) / levels);
    // The offset makes the lower display bound land on the level setting. With bounds 100 and 612,
    // 256 levels, gain 50 and level 0, s is 0.5 and o is -50, so value 300 gets entry 100.
    const float o = static_cast<float>(level) - static_cast<float>(lo) * s;
    const RGBQUAD* grey = kind == 0   ? colorMap.rgbqGray
                          : kind == 1 ? colorMap.rgbq512
                          : kind == 2 ? colorMap.rgbq768
                                      : colorMap.rgbq1024;
    // The table a word's top byte chooses: the marks always in the 256-level mapping, and the
    // 0xFF table at the word's own level (the tables hold no entry at the colour setting).
    const RGBQUAD* tableOf[256];
    // Every entry is set first, so a top byte without a mark of its own still finds a table.
    for (auto& t : tableOf) t = grey;
    if (kind == 0) {
      // The four marks are the top bytes 0x10, 0x20, 0x30 and 0x40.
      for (int m = 1; m <= 4; ++m) tableOf[m << 4] = colorMap.rgbqRamp[m];
      tableOf[0xFF] = colorMap.rgbqStep10;
    }
    for (INT64 j = 0; j < h; ++j)
      for (INT64 i = 0; i < w; ++i) {
        const UINT32 word = words[base + i * across + j * up];
        const float value = static_cast<float>(word & kBioValueMask);
        // The grey tables hold N entries (not N + 1): index N would read past their end.
        out[j * w + i] = tableOf[word >> 24][levelOf(value * s + o, levels - 1)];
      }
  } else if (kind == 4) {
    // The value is held inside the window [L, U] and measured from L: comparing v - L with the
    // window's own bounds would show values above the window as black.
    const INT64 L = std::max(v.displayMin, v.dataMin), U = std::min(v.dataMax, v.displayMax);
    for (INT64 j = 0; j < h; ++j)
      for (INT64 i = 0; i < w; ++i) {
        const INT64 value = words[base + i * across + j * up] & kBioValueMask;
        const INT64 d = std::min(std::max(value, L), U) - L;
        // A gain of 50 leaves the distance unchanged and 100 doubles it, so 60 becomes 120. The
        // fraction is dropped before any level is added.
        double m = std::trunc(static_cast<double>(d) * gain / 50);
        if (!(m < static_cast<double>(L) && lowCutFlag)) m += level;
        const int g = levelOf(m, 255);
        RGBQUAD& q = out[j * w + i];
        q.rgbRed = q.rgbGreen = q.rgbBlue = static_cast<BYTE>(g);
        q.rgbReserved = 0xFF;
      }
  }
  // Any other kind leaves the tiles as they were.
}

// Brings the header, first slice and tile list in line with the image and layout, then refills
// every tile. Existing buffers are reused, so calling it again after a change of window or colours
// costs no new allocation.
int CBioAnaDataRnd2D05FullScrn::prepareTiles(int plane) {
  if (!hasImageWords(bioImage) || !isViewPlane(plane)) return 0;
  INT64 w, h;
  planeSize(plane, w, h);
  const INT64 n = sliceCount(plane);
  if (w <= 0 || h <= 0 || n <= 0 || w > 0x7FFFFFFF || h > 0x7FFFFFFF) return 0;
  const int k = planeSlot(plane);
  SliceBitmapHeader*& header = *planeHeaderOf(plane);
  // A header of another size would make the copies read the tiles wrongly.
  if (header && (header->bmiHeader.biWidth != w || header->bmiHeader.biHeight != h)) {
    // This header also serves the plane's single-slice view, which checks its size before drawing
    // and so accepts the replacement.
    delete header;
    header = nullptr;
  }
  if (!header) {
    header = newSliceHeader(w, h);
    if (!header) return 0;
  }
  FsLayout& layout = fsLayout[k];
  // The image may have fewer slices than when the layout was set: a first slice of 40 in a
  // 30-slice image becomes 29.
  if (layout.first >= n) layout.first = static_cast<INT32>(n - 1);
  if (layout.first < 0) layout.first = 0;
  std::vector<std::unique_ptr<RGBQUAD[]>>& tiles = *tilesOf(plane);
  const INT64 count = tileCount(plane);
  // Tiles of another count or size (the layout or the image changed) are made again.
  if (!tiles.empty() && (static_cast<INT64>(tiles.size()) != count || m_tileSize[k] != w * h)) {
    tiles.clear();
    m_tileSize[k] = 0;
  }
  if (tiles.empty() && count > 0) {
    // Only the list of empty pointers is allocated here. If that fails the list stays empty and
    // the size stays unset, so the next call starts afresh.
    try {
      tiles.resize(static_cast<size_t>(count));
    } catch (const std::bad_alloc&) {
      AfxMessageBox("Not enough memory!?", MB_OK);
      return 0;
    }
    // Recorded before the pixel buffers are made, so that if one of them fails, the next call
    // keeps the finished tiles and makes only the missing ones.
    m_tileSize[k] = w * h;
  }
  // Tiles that a failed preparation could not make are made now.
  for (auto& t : tiles) {
    if (t) continue;
    // The pixels start zeroed, so a table kind that fillTile does not handle shows black instead
    // of old memory.
    t.reset(new (std::nothrow) RGBQUAD[static_cast<size_t>(w * h)]());
    if (!t) {
      AfxMessageBox("Not enough memory?!", MB_OK);
      return 0;
    }
  }
  // Near the end of the image some tiles get no slice: with first 8, 9 tiles and 12 slices, only
  // tiles 0 to 3 are filled. The others keep their old pixels, and displayTiles does not reach
  // them.
  for (INT64 t = 0; t < count && layout.first + t < n; ++t)
    if (tiles[static_cast<size_t>(t)]) fillTile(plane, layout.first + t, tiles[static_cast<size_t>(t)].get());
  return 1;
}

int CBioAnaDataRnd2D05FullScrn::display2FS(HDC hdc, CRect* window, int plane) {
  if (!hasImageWords(bioImage)) return 0;
  if (plane != -1 && !setCurrentViewPlane(plane)) return 0;
  plane = resolvePlane(plane);
  if (!isViewPlane(plane)) return 0;
  displayTiles(plane, hdc, window);
  return 1;
}

int CBioAnaDataRnd2D05FullScrn::displayColonalFS(HDC hdc, CRect* window) {
  return displayTiles(kPlaneCoronal, hdc, window);
}
int CBioAnaDataRnd2D05FullScrn::displaySagittalFS(HDC hdc, CRect* window) {
  return displayTiles(kPlaneSagittal, hdc, window);
}
int CBioAnaDataRnd2D05FullScrn::displayAxialFS(HDC hdc, CRect* window) {
  return displayTiles(kPlaneAxial, hdc, window);
}

// Draws from the stored origin of the plane's rectangle and records where the mosaic ends. The
// result is that of the last tile copied, or 0 when none was. A change of first slice alone is not
// noticed here, because only the tile count and sizes are compared.
int CBioAnaDataRnd2D05FullScrn::displayTiles(int plane, HDC hdc, CRect* window) {
  CDC* dc = CDC::FromHandle(hdc);
  if (!dc || !hasImageWords(bioImage)) return 0;
  INT64 w, h;
  planeSize(plane, w, h);
  if (w <= 0 || h <= 0) return 0;
  const int k = planeSlot(plane);
  const std::vector<std::unique_ptr<RGBQUAD[]>>& tiles = *tilesOf(plane);
  const FsLayout& layout = fsLayout[k];
  const INT64 count = tileCount(plane);
  const SliceBitmapHeader* header = planeHeader(plane);
  // Prepared when missing or made for another layout or image size.
  if (tiles.empty() || !header || static_cast<INT64>(tiles.size()) != count || m_tileSize[k] != w * h ||
      header->bmiHeader.biWidth != w || header->bmiHeader.biHeight != h) {
    if (!prepareTiles(plane)) return 0;
    // Preparation may have deleted the old header and made another, so the pointer is read again.
    header = planeHeader(plane);
  }
  currentViewPlane = plane;
  const INT64 n = sliceCount(plane);
  const INT64 current = *planeSliceOf(plane);
  // pointToSlice computes the same tile size, and the two must stay alike for clicks to hit the
  // tile that is seen.
  const int tw = scaledExtent(w, fullScreenZoom), th = scaledExtent(h, fullScreenZoom);
  const int W = window ? window->Width() : 0, H = window ? window->Height() : 0;
  FsRect& rect = fsRect[k];
  dc->SetStretchBltMode(COLORONCOLOR);
  int result = 0;
  // Stops at the first row that would begin past the last slice: with 10 slices in 4 columns from
  // slice 0, rows begin at 0, 4 and 8, and the one at 12 is not drawn.
  for (int r = 0; r < layout.rows && layout.first + static_cast<INT64>(r) * layout.columns < n; ++r)
    for (int c = 0; c < layout.columns; ++c) {
      const INT64 t = c + static_cast<INT64>(r) * layout.columns;
      // The rest of the row shows no slice (checked first: a layout may be very wide).
      if (layout.first + t >= n) break;
      // The gap is added after scaling, so it keeps its width in screen pixels at any zoom: with
      // tiles 64 wide and a gap of 4, column 3 begins 204 to the right of the origin.
      const INT64 x = rect.left + c * static_cast<INT64>(tw + static_cast<INT64>(tileGap));
      const INT64 y = rect.top + r * static_cast<INT64>(th + static_cast<INT64>(tileGap));
      if ((x + tw < 0 && y + th < 0) || (x > W && y > H)) continue;
      // Beyond what a device context can address (a layout read from a file).
      if (x < INT32_MIN / 2 || x > INT32_MAX / 2 || y < INT32_MIN / 2 || y > INT32_MAX / 2) continue;
      // The index is in range because t is below both rows * columns and the slices left from the
      // first one, and the list holds the smaller of the layout and the slice count.
      const RGBQUAD* tile = tiles[static_cast<size_t>(t)].get();
      if (!tile) continue;
      result = dc->StretchDIBits(static_cast<int>(x), static_cast<int>(y), tw, th, 0, 0, static_cast<int>(w),
                                 static_cast<int>(h), tile, header->info(), DIB_RGB_COLORS, SRCCOPY);
      // The plane's current slice gets a red frame just outside its tile. pointToSlice sets the
      // same position, so a clicked tile is framed at the next drawing.
      if (layout.first + t == current) {
        CPen red(PS_SOLID, 2, RGB(255, 0, 0));
        CPen* old = dc->SelectObject(&red);
        const int fx = static_cast<int>(x), fy = static_cast<int>(y);
        dc->MoveTo(fx - 1, fy - 1);
        dc->LineTo(fx + tw + 1, fy - 1);
        dc->LineTo(fx + tw + 1, fy + th + 1);
        dc->LineTo(fx - 1, fy + th + 1);
        dc->LineTo(fx - 1, fy - 1);
        // The old pen goes back before the red one is destroyed at the end of this block, since a
        // pen must not be deleted while a device context holds it.
        dc->SelectObject(old);
      }
    }
  // The ends cover the whole layout with a gap after the last column and row, even where no slice
  // is shown. They are limited here because a huge layout can exceed 32 bits.
  const auto end = [](INT64 v) { return static_cast<INT32>(std::clamp<INT64>(v, INT32_MIN, INT32_MAX)); };
  rect.right = end(rect.left + layout.columns * (tw + static_cast<INT64>(tileGap)));
  rect.bottom = end(rect.top + layout.rows * (th + static_cast<INT64>(tileGap)));
  return result;
}

// Tiles of all planes are dropped but only the current plane's are made again; the others are
// prepared when displayTiles next needs them.
int CBioAnaDataRnd2D05FullScrn::updateVisibleFullScreenDisplay() {
  if (!fullScreenActive) return 0;
  _clean3BMhdr();
  _cleanFullScreenColor();
  prepareTiles(currentViewPlane);
  return 1;
}

// The layout is applied to the given plane and to those after it in kOrder: coronal sets all
// three, sagittal sets itself and axial, and axial sets only itself. Another plane code changes no
// layout.
int CBioAnaDataRnd2D05FullScrn::setFSColumnRow(int columns, int rows, int plane, int first) {
  if (plane != -1) setCurrentViewPlane(plane);
  plane = resolvePlane(plane);
  static constexpr int kOrder[3] = {kPlaneCoronal, kPlaneSagittal, kPlaneAxial};
  int from = 0;
  while (from < 3 && kOrder[from] != plane) ++from;
  for (int i = from; i < 3; ++i) {
    const int p = kOrder[i];
    const INT64 n = sliceCount(p);
    INT64 c = columns, r = rows;
    if (c == -1 && r == -1) {
      // With both counts at -1 the mosaic is square, its side the largest s with s * s below the
      // slice count: 100 slices give 9 x 9 and 90 slices also give 9 x 9.
      INT64 s = static_cast<INT64>(std::sqrt(static_cast<double>(std::max<INT64>(n, 0))));
      while (s > 0 && s * s >= n) --s;
      c = r = s;
    } else if (c == -1) {
      c = 1;
    }
    if (r == -1) r = 1;
    // Counts are held between 1 and one less than the slices: with 30 slices, 40 becomes 29 and 0
    // becomes 1.
    const auto clampCount = [n](INT64 v) { return v >= n ? n - 1 : (v <= 0 ? 1 : v); };
    c = clampCount(c), r = clampCount(r);
    // An axis of a single slice still shows it.
    c = std::max<INT64>(c, 1), r = std::max<INT64>(r, 1);
    // A first slice of -1 centres the mosaic in the stack: 81 tiles over 100 slices begin at slice
    // 9 and end at 89.
    INT64 f = first == -1 ? static_cast<INT64>((n - c * r) * 0.5) : first;
    if (f >= n) f = 0;
    if (f < 0) f = std::max<INT64>(n - 1, 0);
    FsLayout& layout = fsLayout[planeSlot(p)];
    const FsLayout next{static_cast<INT32>(f), static_cast<INT32>(c), static_cast<INT32>(r)};
    // The tiles are dropped only on a real change, so setting the same layout again keeps them. A
    // new first slice counts as a change, because a tile does not record which slice it holds.
    if (layout.first != next.first || layout.columns != next.columns || layout.rows != next.rows)
      _cleanFullScreenColorPlane(p);
    layout = next;
  }
  return 1;
}

// Sets the zoom and the plane's origin so that the mosaic sits in the middle of the window. The
// zoom is shared by all planes while each has its own origin, so the other planes' tiles change
// size too and their origins stay.
int CBioAnaDataRnd2D05FullScrn::getDefaultLocationFS(CRect window, bool fit, bool integerFit, int plane) {
  plane = resolvePlane(plane);
  if (!warnUnlessViewPlane(plane)) return 0;
  INT64 w, h;
  planeSize(plane, w, h);
  const FsLayout& layout = fsLayout[planeSlot(plane)];
  double sw = static_cast<double>((tileGap + w) * layout.columns);
  double sh = static_cast<double>((tileGap + h) * layout.rows);
  // An empty layout has no size to divide by below, and nothing has been changed yet.
  if (sw <= 0 || sh <= 0) return 0;
  const int W = window.Width(), H = window.Height();
  double f = 1;
  if (fit) {
    // A mosaic of 300 x 250 in a 1000 x 800 window gets zoom 3. The whole-number zoom is at least
    // 1, even if the mosaic is then larger than the window; without integerFit the present zoom is
    // kept.
    f = integerFit ? std::max(1.0, std::min(std::trunc(W / sw), std::trunc(H / sh)))
                   : static_cast<double>(fullScreenZoom);
  }
  sw *= f, sh *= f;
  fullScreenZoom = static_cast<float>(f);
  FsRect& rect = fsRect[planeSlot(plane)];
  // Half the room left, within screen coordinates for any layout.
  rect.left = scaledExtent(1, (W - sw) * 0.5);
  // A mosaic taller than the window gets a negative origin and is cut equally at both ends: 800 in
  // a height of 600 begins at -100.
  rect.top = scaledExtent(1, (H - sh) * 0.5);
  return 1;
}

// Changes only the first slice, so the tiles must be prepared again before the mosaic shows the
// move.
int CBioAnaDataRnd2D05FullScrn::moveFSViewPt(int step, int plane) {
  if (plane != -1) setCurrentViewPlane(plane);
  plane = resolvePlane(plane);
  if (!isViewPlane(plane)) return 1;
  FsLayout& layout = fsLayout[planeSlot(plane)];
  const INT64 n = sliceCount(plane);
  // When the layout holds all slices, or all but one, there is nothing to scroll and the result is
  // 0.
  if (static_cast<INT64>(layout.rows) * layout.columns >= n - 1) return 0;
  INT64 f = static_cast<INT64>(layout.first) + step;
  // With 60 slices, 55 plus 10 wraps to 0, and 3 minus 5 wraps to 59.
  if (f >= n) f = 0;
  if (f < 0) f = std::max<INT64>(n - 1, 0);
  layout.first = static_cast<INT32>(f);
  return 1;
}

// Here -1 is not taken as the current plane and gives 0. The origin comes from the caller and has
// to be the one the mosaic was drawn at, as getDrawOriginFullScreen returns it.
int CBioAnaDataRnd2D05FullScrn::pt2slice(CPoint point, int left, int top, int plane) {
  if (!isViewPlane(plane)) return 0;
  return pointToSlice(plane, point, left, top);
}
int CBioAnaDataRnd2D05FullScrn::pt2sliceCoronal(CPoint point, int left, int top) {
  return pointToSlice(kPlaneCoronal, point, left, top);
}
int CBioAnaDataRnd2D05FullScrn::pt2sliceSaggital(CPoint point, int left, int top) {
  return pointToSlice(kPlaneSagittal, point, left, top);
}
int CBioAnaDataRnd2D05FullScrn::pt2sliceAxial(CPoint point, int left, int top) {
  return pointToSlice(kPlaneAxial, point, left, top);
}

// Walks the same grid as displayTiles to find the tile under the point. A hit moves the plane's
// position to that slice; a point in a gap or outside the mosaic leaves it alone and returns the
// present one.
int CBioAnaDataRnd2D05FullScrn::pointToSlice(int plane, CPoint point, int left, int top) {
  if (!bioImage) return 0;
  INT64 w, h;
  planeSize(plane, w, h);
  if (w <= 0 || h <= 0) return 0;
  if (plane != kPlaneAxial && !planeHeader(plane)) return 0;
  INT64& position = *planeSliceOf(plane);
  const FsLayout& layout = fsLayout[planeSlot(plane)];
  const int tw = scaledExtent(w, fullScreenZoom), th = scaledExtent(h, fullScreenZoom);
  const INT64 n = sliceCount(plane);
  for (int r = 0; r < layout.rows && layout.first + static_cast<INT64>(r) * layout.columns < n; ++r)
    for (int c = 0; c < layout.columns; ++c) {
      const INT64 x = left + c * (tw + static_cast<INT64>(tileGap)), y = top + r * (th + static_cast<INT64>(tileGap));
      const INT64 slice = layout.first + c + static_cast<INT64>(r) * layout.columns;
      // Tiles from here on in the row show no slice: a click there changes nothing.
      if (slice >= n) break;
      if (x < point.x && point.x <= x + tw && y < point.y && point.y < y + th) {
        position = slice;
        return static_cast<int>(position);
      }
    }
  return static_cast<int>(position);
}

int CBioAnaDataRnd2D05FullScrn::getDrawOriginFullScreen(int plane, int& x, int& y) const {
  if (!isViewPlane(plane)) return 0;
  const FsRect& r = fsRect[planeSlot(plane)];
  x = r.left, y = r.top;
  return 1;
}

// The end is the one recorded by the last displayTiles, so it lags behind a move, zoom or new
// layout until the mosaic is drawn again.
int CBioAnaDataRnd2D05FullScrn::getDrawEndFullScreen(int plane, int& x, int& y) const {
  if (!isViewPlane(plane)) return 0;
  const FsRect& r = fsRect[planeSlot(plane)];
  x = r.right, y = r.bottom;
  return 1;
}

// The distance is subtracted, so a positive dx moves the mosaic left. The tiles stay valid, as the
// origin is used only when they are copied to the screen.
int CBioAnaDataRnd2D05FullScrn::moveShowOriginFullScreen(int dx, int dy, int plane) {
  if (!isViewPlane(plane)) return 0;
  FsRect& r = fsRect[planeSlot(plane)];
  r.left -= dx, r.top -= dy;
  return 1;
}

// Tiles are scaled while being copied, so a new zoom needs no preparation, and the origins stay
// where they were. A relative step stops at 0.125: from 0.25, a step of -0.5 gives 0.125. An
// absolute value is stored as given.
int CBioAnaDataRnd2D05FullScrn::zoomFullScreen(float z, bool absolute) {
  if (absolute) fullScreenZoom = z;
  else fullScreenZoom = std::max(0.125f, fullScreenZoom + z);
  return 1;
}
