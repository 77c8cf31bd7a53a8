// Fixed-point resampling of 24-bit pixel buffers and the scaled preview.
#include "ui/screen_shot/DibScale.h"

#include "afxui/DC.h"
#include "afxui/DIBits.h"

#include <algorithm>
#include <cstring>

namespace {

// Rows are padded to four bytes: a width of 5 gives 15 bytes and a stride of 16.
size_t stride24(int width) { return (3 * static_cast<size_t>(width) + 3) & ~static_cast<size_t>(3); }

}  // namespace

// The positive height means rows stored bottom up. Source and destination both use this layout, so
// the scalers can go through the rows in storage order without flipping the picture.
BITMAPINFO newBitmapInfo24(WORD width, WORD height) {
  BITMAPINFO info{};
  info.bmiHeader.biSize = 40;
  info.bmiHeader.biWidth = width;
  info.bmiHeader.biHeight = height;
  info.bmiHeader.biPlanes = 1;
  info.bmiHeader.biBitCount = 24;
  info.bmiHeader.biCompression = BI_RGB;
  info.bmiHeader.biSizeImage = static_cast<DWORD>(stride24(width) * height);
  info.bmiHeader.biXPelsPerMeter = 0;
  info.bmiHeader.biYPelsPerMeter = 0;
  info.bmiHeader.biClrUsed = 0;
  info.bmiHeader.biClrImportant = 0;
  info.bmiColors[0] = RGBQUAD{};
  return info;
}

// Spreads m pixels over n table entries in 1/4096 units; n must be the larger count. w0 is the
// share of the current pixel and w1 that of the next. A w1 of 0 means stay on this pixel, -1 means
// it ended exactly here, and a positive value means split and move on. Shrinking 3 to 2 gives
// (2730, 0), (1365, 1365), (2730, -1); enlarging 2 to 3 gives (4096, 0), (2048, 2048), (4096, -1).
std::vector<ResampleWeight> makeResampleWeights(int n, int m, bool shrink) {
  std::vector<ResampleWeight> table(n > 0 ? static_cast<size_t>(n) : 0);
  if (n <= 0 || m <= 0) return table;
  const int unit = shrink ? (m * 4096) / n : 4096;
  const int divisor = shrink ? n : m;
  int a = 0;
  for (ResampleWeight& w : table) {
    const int p = a;
    a += m;
    if (a > n) {
      // The division rounds down, so the shares of one pixel may add up to slightly less than
      // 4096, such as 2730 + 1365 = 4095, but never to more. The 32-bit sums in the scalers rely
      // on this.
      w.w0 = ((n - p) * 4096) / divisor;
      a -= n;
      w.w1 = (a * 4096) / divisor;
    } else {
      w.w0 = unit;
      if (a == n) {
        w.w1 = -1;
        a = 0;
      } else {
        w.w1 = 0;
      }
    }
  }
  return table;
}

void scaleDib24Interpolate(const BYTE* source, WORD sourceWidth, WORD sourceHeight, BYTE* destination,
                           WORD destinationWidth, WORD destinationHeight) {
  if (!source || !destination || !sourceWidth || !sourceHeight || !destinationWidth || !destinationHeight) return;
  // The destination is the larger side here, so it comes first. scaleDib24Average passes the two
  // counts the other way round.
  const auto horizontal = makeResampleWeights(destinationWidth, sourceWidth, false);
  const auto vertical = makeResampleWeights(destinationHeight, sourceHeight, false);
  const size_t sourceStride = stride24(sourceWidth), destinationStride = stride24(destinationWidth);
  size_t r = 0;
  for (size_t y = 0; y < destinationHeight; ++y) {
    const uint32_t y0 = static_cast<uint32_t>(vertical[y].w0);
    const int32_t y1 = vertical[y].w1;
    const BYTE* row = source + r * sourceStride;
    const BYTE* next = row + sourceStride;  // read only when y1 > 0, so it exists
    BYTE* out = destination + y * destinationStride;
    size_t c = 0;
    for (size_t x = 0; x < destinationWidth; ++x) {
      const uint32_t h0 = static_cast<uint32_t>(horizontal[x].w0);
      const int32_t h1 = horizontal[x].w1;
      for (size_t k = 0; k < 3; ++k) {
        // The row and column weights multiply to at most 4096 * 4096, which is 2 to the 24th.
        // Times 255 this still fits in 32 bits, and the shift by 24 takes the weight out again.
        uint32_t sum = y0 * h0 * row[3 * c + k];
        if (h1 > 0) sum += y0 * static_cast<uint32_t>(h1) * row[3 * (c + 1) + k];
        if (y1 > 0) {
          sum += static_cast<uint32_t>(y1) * h0 * next[3 * c + k];
          if (h1 > 0) sum += static_cast<uint32_t>(y1) * static_cast<uint32_t>(h1) * next[3 * (c + 1) + k];
        }
        out[3 * x + k] = static_cast<BYTE>(sum >> 24);
      }
      // Both -1 and a positive weight move on to the next source pixel. Testing for h1 > 0 instead
      // would get stuck wherever a pixel ends exactly at an entry.
      if (h1 != 0) ++c;
    }
    if (y1 != 0) ++r;
  }
}

void scaleDib24Average(const BYTE* source, WORD sourceWidth, WORD sourceHeight, BYTE* destination,
                       WORD destinationWidth, WORD destinationHeight) {
  if (!source || !destination || !sourceWidth || !sourceHeight || !destinationWidth || !destinationHeight) return;
  const auto horizontal = makeResampleWeights(sourceWidth, destinationWidth, true);
  const auto vertical = makeResampleWeights(sourceHeight, destinationHeight, true);
  const size_t sourceStride = stride24(sourceWidth), destinationStride = stride24(destinationWidth);
  // One spare pixel per row: a share in "the next" pixel after the last one is always 0.
  std::vector<uint32_t> rowA(3 * (static_cast<size_t>(destinationWidth) + 1), 0);
  // rowA gathers the destination row being built, and rowB the shares that a split source row
  // already gives to the one after it.
  std::vector<uint32_t> rowB(rowA.size(), 0);
  uint32_t* a = rowA.data();
  uint32_t* b = rowB.data();
  size_t d = 0;
  for (size_t i = 0; i < sourceHeight && d < destinationHeight; ++i) {
    const uint32_t y0 = static_cast<uint32_t>(vertical[i].w0);
    const int32_t y1 = vertical[i].w1;
    const BYTE* row = source + i * sourceStride;
    size_t j = 0;
    for (size_t x = 0; x < sourceWidth; ++x) {
      const uint32_t h0 = static_cast<uint32_t>(horizontal[x].w0);
      const int32_t h1 = horizontal[x].w1;
      for (size_t k = 0; k < 3; ++k) {
        const uint32_t px = row[3 * x + k];
        // Each source pixel adds to up to four destination pixels: this one, its right neighbour,
        // and the same two in the next row.
        a[3 * j + k] += y0 * h0 * px;
        if (h1 > 0) a[3 * (j + 1) + k] += y0 * static_cast<uint32_t>(h1) * px;
        if (y1 > 0) {
          b[3 * j + k] += static_cast<uint32_t>(y1) * h0 * px;
          if (h1 > 0) b[3 * (j + 1) + k] += static_cast<uint32_t>(y1) * static_cast<uint32_t>(h1) * px;
        }
      }
      if (h1 != 0) ++j;
    }
    if (y1 != 0) {
      BYTE* out = destination + d * destinationStride;
      for (size_t v = 0; v < 3 * static_cast<size_t>(destinationWidth); ++v) out[v] = static_cast<BYTE>(a[v] >> 24);
      // The order matters: the finished row is cleared first and then swapped, so the shares
      // collected in b become the start of the current row and the cleared buffer collects for the
      // next.
      std::fill(a, a + rowA.size(), 0u);
      std::swap(a, b);
      ++d;
    }
  }
}

CRect previewPlacement(int width, int height, int clientWidth, int clientHeight) {
  if (width <= 0 || height <= 0 || clientWidth <= 0 || clientHeight <= 0) return CRect(0, 0, 0, 0);
  // e is the divisor from picture to preview. It starts by fitting the longer side to the client
  // width, then grows in steps of 0.1 until both sides fit. For 800x600 in 400x210 it goes from 2
  // to about 2.9, giving 275x206 at (62, 2). A small picture starts below 1 and is enlarged.
  float e = static_cast<float>(std::max(width, height)) / static_cast<float>(clientWidth);
  while (static_cast<float>(width) / e > static_cast<float>(clientWidth)) e = static_cast<float>(e + 0.1);
  while (static_cast<float>(height) / e > static_cast<float>(clientHeight)) e = static_cast<float>(e + 0.1);
  const int dw = static_cast<int>(static_cast<float>(width) / e);
  const int dh = static_cast<int>(static_cast<float>(height) / e);
  const int x = (clientWidth - dw) / 2, y = (clientHeight - dh) / 2;
  return CRect(x, y, x + dw, y + dh);
}

int drawScreenShotPreview(CDC* dc, const CRect& client, CBitmap* region) {
  if (!dc) return 0;
  // The background is painted before the size checks, so a missing or unusable region still clears
  // the old preview.
  dc->FillSolidRect(&client, 0xFFFFFF);
  // GetBitmapDimension returns the size stored by SetBitmapDimension, not the real pixel size. A
  // bitmap for which none was set reports 0x0 and gets no preview.
  const CSize size = region ? region->GetBitmapDimension() : CSize(0, 0);
  if (size.cx <= 0 || size.cy <= 0) return 0;
  const int w = size.cx, h = size.cy;
  const CRect place = previewPlacement(w, h, client.Width(), client.Height());
  const int dw = place.Width(), dh = place.Height();
  if (dw <= 0 || dh <= 0) return 0;
  // Each scaler works in one direction only, so a picture that would shrink along one axis and
  // grow along the other is not drawn. Equal sides are accepted.
  if ((w > dw && h < dh) || (w < dw && h > dh)) return 0;
  // Sizes are 16-bit here; a larger region has no preview.
  if (w > 0xFFFF || h > 0xFFFF || dw > 0xFFFF || dh > 0xFFFF) return 0;

  BITMAPINFO sourceInfo = newBitmapInfo24(static_cast<WORD>(w), static_cast<WORD>(h));
  BITMAPINFO destinationInfo = newBitmapInfo24(static_cast<WORD>(dw), static_cast<WORD>(dh));
  std::vector<BYTE> sourcePixels(stride24(w) * static_cast<size_t>(h));
  std::vector<BYTE> destinationPixels(stride24(dw) * static_cast<size_t>(dh));
  // Asks for 24-bit pixels whatever the region's own format is, since the scalers read three bytes
  // per pixel.
  GetDIBits(dc, region, 0, static_cast<UINT>(h), sourcePixels.data(), &sourceInfo, DIB_RGB_COLORS);
  // Equal sizes come here too. Every table entry is then (4096, -1), and the pixels are copied
  // unchanged.
  if (w >= dw && h >= dh) {
    scaleDib24Average(sourcePixels.data(), static_cast<WORD>(w), static_cast<WORD>(h), destinationPixels.data(),
                      static_cast<WORD>(dw), static_cast<WORD>(dh));
  } else {
    scaleDib24Interpolate(sourcePixels.data(), static_cast<WORD>(w), static_cast<WORD>(h), destinationPixels.data(),
                          static_cast<WORD>(dw), static_cast<WORD>(dh));
  }
  // The placement is relative to the client area, so its origin is added. The pixels already have
  // their final size, and the call draws them one to one.
  dc->StretchDIBits(client.left + place.left, client.top + place.top, dw, dh, 0, 0, dw, dh, destinationPixels.data(),
                    &destinationInfo, DIB_RGB_COLORS, SRCCOPY);
  return 1;
}
