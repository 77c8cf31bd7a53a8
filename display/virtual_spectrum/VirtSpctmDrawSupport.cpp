// The spectrum drawer's shared text settings and its row-by-row cell picture.
#include "display/virtual_spectrum/VirtSpctmDrawSupport.h"

#include <algorithm>
#include <cmath>

namespace virtspctm {

// Each setter returns the value it replaces, and these four are what the destructor puts back.
// States nested on one device context must therefore end in reverse order, and the context must
// outlive them.
TextState::TextState(CDC* dc, CVirtSpctmDraw& d) : dc(dc) {
  oldText = dc->SetTextColor(d.textColor);
  oldBack = dc->SetBkColor(d.textBackColor);
  oldPen = dc->SelectObject(&d.penText);
  oldFont = dc->SelectObject(&d.font);
}

TextState::~TextState() {
  dc->SetTextColor(oldText);
  dc->SetBkColor(oldBack);
  dc->SelectObject(oldPen);
  dc->SelectObject(oldFont);
}

MapPassState::MapPassState(CDC* dc, CVirtSpctmDraw& d) : dc(dc) {
  oldText = dc->SetTextColor(d.textColor);
  oldPen = dc->SelectObject(&d.penText);
  oldFont = dc->SelectObject(&d.font);
}

MapPassState::~MapPassState() {
  dc->SelectObject(oldPen);
  dc->SelectObject(oldFont);
  dc->SetTextColor(oldText);
  dc->SetBkColor(RGB(255, 255, 255));
}

INT64 pixel(double v) {
  constexpr double limit = 1099511627776.0;  // 2^40
  // The negated test also catches a NaN, which comes out as -2^40. Both limits are tested before
  // the cast because converting a double outside the INT64 range is undefined.
  if (!(v > -limit)) return -static_cast<INT64>(limit);
  if (!(v < limit)) return static_cast<INT64>(limit);
  return static_cast<INT64>(v);
}

// Clamping to +-16777216 before narrowing keeps a far coordinate on its own side: 2^40 becomes
// 16777216, where a plain cast to int would give 0, a visible position.
int coord(INT64 v) { return static_cast<int>(std::clamp<INT64>(v, -(1 << 24), 1 << 24)); }

namespace {

// The memory of the thread's pictures, kept between paints so that a repaint does not allocate.
struct PictureMemory {
  std::vector<std::uint32_t> pixels;
  std::vector<std::uint8_t> written;
};
// Every Picture of a thread points into this one buffer, so a second one made while the first is
// in use overwrites its pixels and may move the memory under its pointers. Finish one picture
// before making the next.
thread_local PictureMemory memory;

}  // namespace

Picture::Picture(CDC* dc, const CRect& rect, bool everyPixel) : everyPixel_(everyPixel) {
  // Only what the device shows can be written: its picture in logical coordinates.
  const CPoint origin = dc->GetViewportOrg();
  // Logical coordinates are device coordinates minus the viewport origin. With an origin x of 100
  // and a device 1920 wide, the visible range is -100 up to but not including 1820.
  const INT64 deviceLeft = -static_cast<INT64>(origin.x), deviceTop = -static_cast<INT64>(origin.y);
  const INT64 deviceRight = deviceLeft + dc->GetDeviceCaps(HORZRES);
  const INT64 deviceBottom = deviceTop + dc->GetDeviceCaps(VERTRES);
  const INT64 l = std::max<INT64>(rect.left, deviceLeft), t = std::max<INT64>(rect.top, deviceTop);
  const INT64 r = std::min<INT64>(rect.right, deviceRight), b = std::min<INT64>(rect.bottom, deviceBottom);
  // Returning here leaves both sizes 0, so the fills clip everything away and copyTo answers 0.
  // Callers may draw into an empty picture without testing for it.
  if (r <= l || b <= t) return;
  left_ = l;
  top_ = t;
  width_ = static_cast<int>(r - l);
  height_ = static_cast<int>(b - t);
  const size_t n = static_cast<size_t>(width_) * static_cast<size_t>(height_);
  // The buffer only grows and is not cleared, so it still holds pixels of earlier pictures. That
  // is why a caller that asks for everyPixel has to write all of them.
  if (memory.pixels.size() < n) memory.pixels.resize(n);
  pixels_ = memory.pixels.data();
  if (!everyPixel_) {
    // The flags start at 0 for each picture, or stale runs would be sent. The pointer is taken
    // afterwards because assign may reallocate.
    memory.written.assign(std::max(n, memory.written.size()), 0);
    written_ = memory.written.data();
  }
}

// Clips to half-open ranges: with left_ 0, x = -2 and w = 5 fill columns 0 to 2. A block wholly
// outside, or with no width or height, writes nothing.
void Picture::fill(INT64 x, INT64 y, INT64 w, INT64 h, COLORREF c) {
  const INT64 x0 = std::max(x, left_), x1 = std::min(x + w, left_ + width_);
  const INT64 y0 = std::max(y, top_), y1 = std::min(y + h, top_ + height_);
  if (x1 <= x0 || y1 <= y0) return;
  const std::uint32_t p = dibPixel(c);
  for (INT64 r = y0; r < y1; ++r) {
    const size_t at = static_cast<size_t>(r - top_) * static_cast<size_t>(width_) + static_cast<size_t>(x0 - left_);
    std::fill_n(pixels_ + at, x1 - x0, p);
    if (written_) std::fill_n(written_ + at, x1 - x0, std::uint8_t{1});
  }
}

// Only x is clipped. The caller keeps y within top() .. bottom() - 1 and passes a pixel already
// converted by dibPixel, which saves both steps on each call.
void Picture::fillRow(INT64 x, INT64 y, INT64 w, std::uint32_t pixel) {
  const INT64 x0 = std::max(x, left_), x1 = std::min(x + w, left_ + width_);
  if (x1 <= x0) return;
  const size_t at = static_cast<size_t>(y - top_) * static_cast<size_t>(width_) + static_cast<size_t>(x0 - left_);
  std::fill_n(pixels_ + at, x1 - x0, pixel);
  if (written_) std::fill_n(written_ + at, x1 - x0, std::uint8_t{1});
}

// Neither row is checked against the picture. The flags are copied whole, so a pixel unwritten in
// `from` becomes unwritten in `to` as well.
void Picture::copyRow(INT64 from, INT64 to) {
  const size_t w = static_cast<size_t>(width_);
  const size_t a = static_cast<size_t>(from - top_) * w, b = static_cast<size_t>(to - top_) * w;
  std::copy_n(pixels_ + a, w, pixels_ + b);
  if (written_) std::copy_n(written_ + a, w, written_ + b);
}

int Picture::copyTo(CDC* dc) const {
  if (empty()) return 0;
  BITMAPINFO info{};
  info.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
  info.bmiHeader.biWidth = width_;
  info.bmiHeader.biHeight = -height_;  // top-down rows
  info.bmiHeader.biPlanes = 1;
  info.bmiHeader.biBitCount = 32;
  info.bmiHeader.biCompression = BI_RGB;
  if (everyPixel_) {
    dc->StretchDIBits(coord(left_), coord(top_), width_, height_, 0, 0, width_, height_, pixels_, &info, DIB_RGB_COLORS,
                      SRCCOPY);
    return 1;
  }
  const size_t w = static_cast<size_t>(width_);
  // The written runs of one row, in order.
  auto runs = [&](int row, std::vector<std::pair<int, int>>& out) {
    out.clear();
    const std::uint8_t* m = written_ + static_cast<size_t>(row) * w;
    // Runs are half-open pairs: the flags 0 1 1 0 1 give (1, 3) and (4, 5).
    for (int i = 0; i < width_;) {
      if (!m[i]) {
        ++i;
        continue;
      }
      int j = i;
      while (j < width_ && m[j]) ++j;
      out.emplace_back(i, j);
      i = j;
    }
  };
  std::vector<std::pair<int, int>> current, next;
  int row = 0;
  runs(0, current);
  while (row < height_) {
    // Rows with the same runs go in one copy.
    int end = row + 1;
    while (end < height_) {
      runs(end, next);
      if (next != current) break;
      ++end;
    }
    // Source and target have the same size, so nothing is scaled. Rows without runs make no call,
    // and the device keeps what it showed there.
    for (const auto& [a, b] : current)
      dc->StretchDIBits(coord(left_ + a), coord(top_ + row), b - a, end - row, a, row, b - a, end - row, pixels_, &info, DIB_RGB_COLORS, SRCCOPY);
    row = end;
    // When the inner loop stopped at a different row, `next` already holds the runs of row `end`,
    // so the swap saves scanning it again.
    if (row < height_) current.swap(next);
  }
  return 1;
}

}  // namespace virtspctm
