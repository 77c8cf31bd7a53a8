// The time selection marks of the waveform views.
#include "ui/SelectionMarks.h"

#include "afx/String.h"
#include "afxui/DC.h"

void selectionmarks::drawSpan(CDC* dc, INT64 x1, INT64 x2, int top, int bottom, double t1, double t2) {
  CString text;
  if (t2 - t1 < 1)
    text.Format("%0.1f->%0.1f (%0.1f)ms", t1 * 1000.0, t2 * 1000.0, (t2 - t1) * 1000.0);
  else
    text.Format("%0.1f->%0.1f (%0.1f)s", t1, t2, t2 - t1);
  const CSize size = dc->GetTextExtent(text);
  // With x1 = 100, x2 = 200 and a text 60 wide, it starts at 120; a text wider than the span
  // starts left of x1.
  dc->TextOut(static_cast<int>(x1 + (x2 - size.cx - x1) / 2), 0, text);
  dc->BitBlt(static_cast<int>(x1), top, static_cast<int>(x2 - x1), bottom - top, nullptr, 0, 0, DSTINVERT);
}

void selectionmarks::drawCursor(CDC* dc, INT64 x, int top, int bottom, double t) {
  dc->MoveTo(static_cast<int>(x), top);
  dc->LineTo(static_cast<int>(x), bottom);
  CString text;
  if (t < 1)
    text.Format("%0.1fms", t * 1000.0);
  else
    text.Format("%0.1fs", t);
  const CSize size = dc->GetTextExtent(text);
  dc->TextOut(static_cast<int>(x - size.cx / 2), 0, text);
}
