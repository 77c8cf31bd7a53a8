// CAcqDraw01Background: the layer of the trace display that draws behind and around the traces:
// axes, grid, the time selection, mark lines, the trial information line and the scale note.
#pragma once

#include "acquisition/me_acquisition_data_show/AcqDraw.h"

class CAcqDraw01Background : public CAcqDraw {
 public:
  // Axes of the overlay; 0 when showBaseLine is clear.
  int drawbackground(CDC* dc, CRect rect);
  int drawGridLines(CDC* dc, CRect rect);
  // The selection as a line at its end sample or an inverted band, with its time text.
  int drawSelectLineTime(CDC* dc, CRect rect);
  int drawMarksLine(CDC* dc, CRect rect);
  int drawTrlInfo(CDC* dc, CRect rect);
  int drawScaleNote(CDC* dc, CRect rect);

 protected:
  int drawGridLinesXTim(CDC* dc, CRect rect);
  int drawGridLinesYAmp(CDC* dc, CRect rect);

 private:
  int drawOverlayTimeLineX(CDC* dc, CRect rect);
  // One grid direction: lines across the rectangle every gridStep, the major pen once the
  // accumulated distance reaches gridMajorStep.
  int drawGridLines1(CDC* dc, CRect rect, bool vertical);
};
