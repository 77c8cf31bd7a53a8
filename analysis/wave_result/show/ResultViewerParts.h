// What the wave-result viewer and the ICA component viewer share of their windows: the view's
// back buffer, the scroll bar's position over the samples, and the view and bar following the
// window's size.
#pragma once

#include "afx/Geometry.h"
#include "afx/Types.h"

class CBitmap;
class CDC;
class CScrollBar;
class CWnd;

namespace waveview {

// The back buffer at the client's size, made when missing; false (and none kept) when it cannot
// be made.
bool makeBackBuffer(CDC*& memDC, CBitmap*& bitmap, CDC* dc, const CRect& client);
void dropBackBuffer(CDC*& memDC, CBitmap*& bitmap);

// The bar's range over `total` samples (its width in positions, a tenth of it a page, the
// thumb at `begin`), then the position a scroll message moves it to; the first sample at that
// position comes back in `sample`. False when the bar has no window.
bool scrollSamples(CScrollBar& bar, UINT code, UINT pos, INT64 total, INT64 begin, double& scrollScale,
                   int& scrollWidth, INT64& sample);

// The scroll bar along the window's bottom and the view above it, both 10 pixels in from the
// edges of a window of cx by cy.
void placeViewAndBar(CWnd& window, CScrollBar& bar, CWnd& view, int cx, int cy);

}  // namespace waveview
