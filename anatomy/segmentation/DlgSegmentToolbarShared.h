// What the canvas toolbars of this folder share: the canvas, point set and volume they are
// bound to, the one undo copy before a change, and the refresh after it.
#pragma once

#include "anatomy/segmentation/3DSurfaceMakerToolbars.h"

#include <initializer_list>

class CAnaDataqv;
class CStaticCanvas;

namespace segtoolbar {

// The bound canvas as the segmentation canvas; null when none is bound.
CStaticCanvas* canvasOf(const CSegmentToolbarLinks& links);
// The point set's current volume; null without a point set or volume.
CAnaDataqv* volumeOf(const CSegmentToolbarLinks& links);
// One undo copy of the whole volume before a change. False (after the volume's message) when
// the copy cannot be kept, so that the caller changes nothing.
bool keepUndo(CAnaDataqv* volume);
// The canvas redraws itself; without one the point set's renderer drops its plane colours and
// the segmentation viewers are repainted. 0 when there is nothing to refresh.
int refresh(const CSegmentToolbarLinks& links);
// True while one of the edits holds no number yet (empty, or a lone sign as typing begins): the
// change handlers then wait for the next change instead of reporting a half-typed value.
bool anyEditUnfinished(CWnd& dialog, std::initializer_list<int> ids);
// A mouse move over a toolbar whose canvas is gone or hidden hides the toolbar.
void hideWithoutCanvas(CWnd& toolbar, const CSegmentToolbarLinks& links);
// The tool code the toolbar writes and reads: its own pointer, the canvas's, or the process's.
int& toolCode(const CSegmentToolbarLinks& links);

}  // namespace segtoolbar
