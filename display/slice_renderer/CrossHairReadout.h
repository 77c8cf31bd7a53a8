// The cross-hair readout that the slice renderer and the bio-image renderer draw under the mouse.
#pragma once

#include "afx/Geometry.h"
#include "afx/String.h"
#include "afx/Types.h"
#include "afxui/DC.h"

// The dashed white cross-hair through a point across the window, then, white on black at the
// window's corner, "Sgt:%d Axl:%d Crn:%d Vxl:%d" of the voxel under it and, below, its
// millimetre position when the image gives one. readVoxel(x, y, z) fills the indices and
// returns the value; image.mriVxl2FidCntMm converts them. The DC's pen and colours are kept.
template <class Image, class ReadVoxel>
void drawCrossHairReadout(CDC& dc, CRect window, CPoint point, const Image& image, ReadVoxel readVoxel) {
  CPen dash;
  dash.CreatePen(PS_DASH, 1, 0xFFFFFF);
  CPen* previous = dc.SelectObject(&dash);
  dc.MoveTo(point.x, window.top);
  dc.LineTo(point.x, window.bottom);
  dc.MoveTo(window.left, point.y);
  dc.LineTo(window.right, point.y);
  dc.SelectObject(previous);

  const COLORREF text = dc.SetTextColor(0xFFFFFF), back = dc.SetBkColor(0x000000);
  int x = 0, y = 0, z = 0;
  const int value = readVoxel(x, y, z);
  CString line;
  line.Format("Sgt:%d Axl:%d Crn:%d Vxl:%d", x, y, z, value);
  dc.TextOut(0, 0, line);
  double mx, my, mz;
  if (image.mriVxl2FidCntMm(x, y, z, &mx, &my, &mz, true)) {
    line.Format(" X:%.1f Y:%.1f Z:%.1f", mx, my, mz);
    dc.TextOut(0, dc.GetTextExtent(line).cy, line);
  }
  dc.SetTextColor(text);
  dc.SetBkColor(back);
}
