// CAtmDta2DRndDlgHooks: the renderer drawings and refreshes that the renderer's dialogs call but
// that belong to the plane, montage and special layers of the renderer. The layer that opens a
// dialog hands it an object that forwards these to the renderer; a dialog without one leaves
// these steps out.
#pragma once

#include "afx/Geometry.h"

class CDC;

class CAtmDta2DRndDlgHooks {
 public:
  virtual ~CAtmDta2DRndDlgHooks() = default;
  // Prepare the current plane's slice again after a change of the grey window or the voxels.
  virtual int updateVisiblePlaneDisplay() = 0;
  // The same for the montage of the current plane (nothing while it is off).
  virtual int updateVisibleFullScreenDisplay() = 0;
  // Set every voxel outside the display window to grey 0 (asks first); 1 when done.
  virtual int cutDisplayLimits() = 0;
  // The grey-value graph of the volume with the display window, into the rectangle.
  virtual int drawSpctmWnd(CDC* dc, CRect rect) = 0;
  // The histogram picture of the current view plane, into the rectangle.
  virtual int drawHistogramWnd(CDC* dc, CRect rect) = 0;
};
