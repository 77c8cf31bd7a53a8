// Integer resampling of 24-bit device-independent pixel buffers (12-bit fractional weights per
// axis) and the screen-shot preview that scales a captured region into a window.
#pragma once

#include "afx/Geometry.h"
#include "afx/Types.h"
#include "afxui/Gdi.h"

#include <cstdint>
#include <vector>

class CDC;

// One entry of a weight table, in units of 1/4096. Enlarging: an entry per destination pixel;
// w0 weights the current source pixel, w1 > 0 the next one (which then becomes current), w1 = -1
// moves on without weighting, w1 = 0 stays. Shrinking: an entry per source pixel; w0 is its share
// in the current destination pixel, w1 > 0 its share in the next one (which then becomes
// current), w1 = -1 moves on with no share, w1 = 0 stays.
struct ResampleWeight {
  int32_t w0 = 0;
  int32_t w1 = 0;
};

// The header of a 24-bit bottom-up picture of width x height (rows padded to four bytes).
BITMAPINFO newBitmapInfo24(WORD width, WORD height);
// n entries; enlarging: n = destination size, m = source size; shrinking: n = source size,
// m = destination size. The last entry always ends on a boundary (w1 = -1).
std::vector<ResampleWeight> makeResampleWeights(int n, int m, bool shrink);
// Both take 24-bit bottom-up rows padded to four bytes.
void scaleDib24Interpolate(const BYTE* source, WORD sourceWidth, WORD sourceHeight, BYTE* destination,
                           WORD destinationWidth, WORD destinationHeight);
void scaleDib24Average(const BYTE* source, WORD sourceWidth, WORD sourceHeight, BYTE* destination,
                       WORD destinationWidth, WORD destinationHeight);

// Where a w x h region is drawn in a cw x ch preview: shrunk or grown by one factor so that it
// fits, centred. Empty when the region or the preview is empty.
CRect previewPlacement(int width, int height, int clientWidth, int clientHeight);
// Paints the preview: white, then the region scaled into the placement. 1 when the region was
// drawn, 0 when the preview stays white (no region, axes scaling in opposite directions).
int drawScreenShotPreview(CDC* dc, const CRect& client, CBitmap* region);
