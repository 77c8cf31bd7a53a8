// CAcqDraw07Process: the layer that keeps the view position and answers the mouse.
#pragma once

#include "acquisition/me_acquisition_data_show/AcqDraw04Movie.h"

class CAcqDraw07Process : public CAcqDraw04Movie {
 public:
  // Fits the horizontal scale (fitX) and the overlay base line (fitY) to the rectangle; 0
  // without a trial or samples.
  int autoFitView(CRect rect, CMeAcqDataqv* data, bool fitX, bool fitY);
  // Moves the left-edge sample: 0 start, 1 middle, 2 end, 3 unchanged, 4 the selection; another
  // kind gives its message and 0.
  int setViewPositionX(int kind);
  // Centres the view on the latency (ms) and moves the time selection there; the new left-edge
  // sample, 0 without a trial.
  INT64 setShowLatencyX(double latencyMs);
  // 1 when x lies on the drawn time selection.
  int isSelectLine(INT64 x, CRect rect);
  // The sample (kind 1) or the channel (kind 2) under the point; 0 with kind unchanged when
  // nothing is hit.
  INT64 getSampleID4Mouse(CDC* dc, CPoint point, CRect rect, int& kind);
  // The sample under x; 0 outside every trace area.
  INT64 setMarkPt4Mouse(INT64 x, CRect rect);

 private:
  // The sample under x in the trace areas of the mode; false outside them.
  bool sampleAt(INT64 x, const CRect& rect, INT64& sample);
};
