// Drawing helpers that the slice renderer and the bio-image renderer share: the text state kept
// around an overlay, the letters at the four edges of a plane and the mask-drawn ellipse outline.
#pragma once

#include "afx/Geometry.h"
#include "afx/Types.h"

class CDC;
class CFont;

// The letters at the right, left, top and bottom edges of a plane's image.
struct PlaneLetters {
  const char* right;
  const char* left;
  const char* top;
  const char* bottom;
};

// Selects a font (when given), a text colour and a black background, and puts the DC's
// previous ones back when it goes.
class DcTextState {
 public:
  DcTextState(CDC& dc, CFont* font, COLORREF text);
  ~DcTextState();
  DcTextState(const DcTextState&) = delete;
  DcTextState& operator=(const DcTextState&) = delete;

 private:
  CDC& m_dc;
  COLORREF m_text, m_back;
  CFont* m_font;
};

// Writes the four letters around the rectangle (x0, y0, width, height) with the DC's current
// font and colours: left and right at mid-height, top and bottom at mid-width, each inside the
// rectangle.
void drawEdgeLetters(CDC& dc, int x0, int y0, int width, int height, const PlaneLetters& letters);

// Traces an ellipse outline from a mask of 2b + 2 rows by 2a + 2 columns: cell (b + j, a + i)
// is inside when ((j cos t + i sin t) / b)^2 + ((i cos t - j sin t) / a)^2 < 1; cells past the
// mask are left out. Both halves start at (centreColumn, top), step down the rows from top
// while below bottom, meet the first inside cell from the left (from the right) at screen
// x = boxLeft + column, and end at (centreColumn, bottom). 0 when the mask cannot be allocated.
int drawEllipseOutlineMask(CDC* dc, int boxLeft, int top, int bottom, double centreColumn, int a, int b,
                           double angle);
// The outline of the ellipse inside the box left..right by top..bottom; 0 for an empty box.
int drawBoxEllipse(CDC* dc, int left, int top, int right, int bottom);
// The outline of the ellipse about (cx, cy) with half-axes rx, ry turned by angle radians; 0
// for an empty half-axis.
int drawTurnedEllipse(CDC* dc, int cx, int cy, int rx, int ry, double angle);
// The rectangle with corners p1 and p2 in the DC's pen; 0 without a DC.
int drawRectOutline(CDC* dc, CPoint p1, CPoint p2);

// The centre and the width of a display window lo..hi, as whole values.
inline int windowCentre(INT64 lo, INT64 hi) { return static_cast<int>((lo + hi) * 0.5); }
inline int windowWidth(INT64 lo, INT64 hi) { return static_cast<int>(hi - lo); }

// The centred fit of w x h image pixels into a window: the origin at the window's centre;
// then, when `sized`, with fit the zoom max(1, min(width / w, height / h)) (else it stays) and
// the end at the drawn size. False when not sized (the end is then left as it is).
bool fitPlaneAroundCentre(CRect window, bool sized, INT64 w, INT64 h, bool fit, double& zoom, INT32& left,
                          INT32& top, INT32& right, INT32& bottom);

// Fits w x h image pixels into a window of the given size. With fit the zoom becomes the whole
// number min(width / w, height / h), at least 1 (an empty axis counts as 1); otherwise it stays.
// With centre the origin becomes the centring offsets (negatives 0), relative to the window's
// own corner; otherwise it stays. The end becomes the origin plus the drawn size.
void fitPlaneIntoWindow(INT64 width, INT64 height, INT64 w, INT64 h, bool fit, bool centre, double& zoom, INT32& left,
                        INT32& top, INT32& right, INT32& bottom);
