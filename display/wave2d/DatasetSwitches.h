// The display switches of a dataset that the display dialogs and the drawer read and write: the
// mark-line type, the main-layer redraw request, the invert-highlight switch and the
// synchronised-view switch with its offset. They are fields of the dataset; this is the one
// place that names them.
#pragma once

#include "afx/Types.h"

class CMEGDataqv;

namespace wave2d {

int markLineType(const CMEGDataqv* data);
void setMarkLineType(CMEGDataqv* data, int type);

// Asks the host to draw the main layer again (the host clears the request after drawing).
void requestMainRedraw(CMEGDataqv* data);
int mainRedrawRequested(const CMEGDataqv* data);
void clearMainRedraw(CMEGDataqv* data);

int invertHighlight(const CMEGDataqv* data);
void setInvertHighlight(CMEGDataqv* data, int on);
int syncView(const CMEGDataqv* data);
void setSyncView(CMEGDataqv* data, int on);
INT64 syncOffset(const CMEGDataqv* data);
void setSyncOffset(CMEGDataqv* data, INT64 samples);

}  // namespace wave2d
