// What the two network panels (the viewer window and the renderer's settings dialog) share:
// reading a number from an edit while it is typed, stepping the current time slice and the
// graph-theory report of the current slice.
#pragma once

#include "afx/String.h"

#include <cstdint>

class CNtwkRegionqv;
class CVolumSourcCoherencImagqv;
class CWnd;

namespace vics {

// The value of one edit of `dialog` when it holds a finite number (no message otherwise).
bool editNumber(CWnd& dialog, int id, double& value);

// The image's current slice moved by `step`: wrapped from the last slice to 0 (`wrap`) or held
// inside 0 .. slices - 1. False, changing nothing, for an image without slices.
bool stepSlice(CVolumSourcCoherencImagqv* image, int64_t step, bool wrap);

// The graph measures of the image's current slice at its measure threshold (set by the caller)
// with the three switches, over the seed and result regions when the region has a switch set
// and the user agrees, followed with the threshold switch by "Threshold:%f \n".
CString graphTheoryReport(CVolumSourcCoherencImagqv& image, bool allSeeds, CNtwkRegionqv* region, int useThreshold,
                          int directed, int precise);

}  // namespace vics
