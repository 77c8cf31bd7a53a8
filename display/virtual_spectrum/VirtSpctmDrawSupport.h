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
// into memory. Only the pixels written reach the device: copyTo sends each run of written
// pixels, and a block of rows with the same run in one copy.
class Picture {
 public:
  Picture(CDC* dc, const CRect& rect);
  bool empty() const { return width_ <= 0 || height_ <= 0; }
  // A solid block, clipped to the picture.
  void fill(INT64 x, INT64 y, INT64 w, INT64 h, COLORREF c);
  void put(INT64 x, INT64 y, COLORREF c) { fill(x, y, 1, 1, c); }
  int copyTo(CDC* dc) const;

 private:
  INT64 left_ = 0, top_ = 0;
  int width_ = 0, height_ = 0;
  std::vector<std::uint32_t> pixels_;
  std::vector<std::uint8_t> written_;
};

// A double as a whole-pixel coordinate, truncated toward zero (within +-2^40).
INT64 pixel(double v);
// A coordinate within the range the device context's calls take.
int coord(INT64 v);
// An entry index: |value| truncated, 0 for a value that is not a number, at most n - 1.
INT64 entryIndex(double value, INT64 n);

}  // namespace virtspctm
