// Helpers the spectrum drawer's layers share: the text settings a pass selects and puts back,
// and the picture into which map cells are written row by row before one copy to the device.
#pragma once

#include "afx/Geometry.h"
#include "afx/Types.h"
#include "afxui/DC.h"
#include "display/virtual_spectrum/VirtSpctmDraw.h"

#include <cstdint>
#include <vector>

namespace virtspctm {

// Selects the drawer's text colour, text background, pen and font and puts them back when it
// goes.
struct TextState {
  TextState(CDC* dc, CVirtSpctmDraw& d);
  ~TextState();
  TextState(const TextState&) = delete;
  TextState& operator=(const TextState&) = delete;
  CDC* dc;
  COLORREF oldText, oldBack;
  CPen* oldPen;
  CFont* oldFont;
};

// What every map pass selects: the text colour, penText and the font; it puts back the pen, the
// font and the text colour and leaves the text background white.
struct MapPassState {
  MapPassState(CDC* dc, CVirtSpctmDraw& d);
  ~MapPassState();
  MapPassState(const MapPassState&) = delete;
  MapPassState& operator=(const MapPassState&) = delete;
  CDC* dc;
  COLORREF oldText;
  CPen* oldPen;
  CFont* oldFont;
};

// The pixels of a rectangle of the device (limited to the device's picture), written directly
// into memory, row by row. Only the pixels written reach the device: with `everyPixel` the
// caller writes the whole picture and it goes in one copy; otherwise the written pixels are
// tracked and each run of them is sent, a block of rows with the same runs in one copy. The
// memory is kept for the next picture of the thread.
class Picture {
 public:
  Picture(CDC* dc, const CRect& rect, bool everyPixel = false);
  bool empty() const { return width_ <= 0 || height_ <= 0; }
  INT64 left() const { return left_; }
  INT64 top() const { return top_; }
  INT64 right() const { return left_ + width_; }
  INT64 bottom() const { return top_ + height_; }
  // True when columns x rows one-pixel cells that follow each other cover the whole picture.
  bool full(size_t columns, size_t rows) const {
    return everyPixel_ && columns == static_cast<size_t>(width_) && rows == static_cast<size_t>(height_);
  }
  // A solid block, clipped to the picture.
  void fill(INT64 x, INT64 y, INT64 w, INT64 h, COLORREF c);
  void put(INT64 x, INT64 y, COLORREF c) { fill(x, y, 1, 1, c); }
  // w pixels of row y (within the picture's rows) from x on, clipped, in a DIB pixel.
  void fillRow(INT64 x, INT64 y, INT64 w, std::uint32_t pixel);
  // Row `to` becomes a copy of row `from`, what was written with it.
  void copyRow(INT64 from, INT64 to);
  // Row y of the picture (y within top() .. bottom() - 1), for a caller that writes every pixel.
  std::uint32_t* row(INT64 y) { return pixels_ + static_cast<size_t>(y - top_) * static_cast<size_t>(width_); }
  int copyTo(CDC* dc) const;

  // A DIB pixel holds blue in its low byte, COLORREF red.
  static std::uint32_t dibPixel(COLORREF c) { return ((c & 0xFFu) << 16) | (c & 0xFF00u) | ((c >> 16) & 0xFFu); }

 private:
  INT64 left_ = 0, top_ = 0;
  int width_ = 0, height_ = 0;
  bool everyPixel_ = false;
  std::uint32_t* pixels_ = nullptr;
  std::uint8_t* written_ = nullptr;
};

// A double as a whole-pixel coordinate, truncated toward zero (within +-2^40).
INT64 pixel(double v);
// A coordinate within the range the device context's calls take.
int coord(INT64 v);
// An entry index: |value| truncated, 0 for a value that is not a number, at most n - 1.
inline INT64 entryIndex(double value, INT64 n) {
  if (n <= 0) return 0;
  const double a = value < 0 ? -value : value;
  if (!(a < static_cast<double>(n - 1))) return a != a ? 0 : n - 1;
  return static_cast<INT64>(a);
}

}  // namespace virtspctm
