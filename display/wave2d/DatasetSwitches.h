// The display switches of a dataset that the display dialogs read and write: the mark-line type,
// the main-layer redraw request, the invert-highlight switch, the accelerometer and analog zooms
// and the synchronised-view switch with its offset. The dataset keeps only the mark-line type
// among them; until it keeps the others, they are held here, one record per dataset.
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
double accelerometerZoom(const CMEGDataqv* data);
void setAccelerometerZoom(CMEGDataqv* data, double zoom);
double analogZoom(const CMEGDataqv* data);
void setAnalogZoom(CMEGDataqv* data, double zoom);
int syncView(const CMEGDataqv* data);
void setSyncView(CMEGDataqv* data, int on);
INT64 syncOffset(const CMEGDataqv* data);
void setSyncOffset(CMEGDataqv* data, INT64 samples);

}  // namespace wave2d
