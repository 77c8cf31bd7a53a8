// Finding another program's top-level window by its title and copying its client area, in
// place of FindWindow and PrintWindow: through the X server that DISPLAY names.
#pragma once

#include "afx/String.h"

#include <cstdint>
#include <vector>

namespace wincapture {

// A copy of a window's client area: top-down rows of width x 4 bytes, blue, green, red and an
// opaque alpha in each pixel (the layout of a top-down 32-bit DIB).
struct WindowImage {
  int width = 0;
  int height = 0;
  std::vector<uint8_t> bgra;
};

// Looks for a shown top-level window whose title is exactly `title` (a child of a root window,
// or the client inside a window manager's frame) and copies what it shows. False, `out`
// unchanged, when there is no X display, no such window, or the copy fails; `why` (when given)
// then says which.
bool captureWindowByTitle(const CString& title, WindowImage& out, CString* why = nullptr);

}  // namespace wincapture
