// CAcqDraw08Show and CAcqDraw08ShowOptimize: the draw dispatch, in one pass and in two.
#pragma once

#include "acquisition/me_acquisition_data_show/AcqDraw07Process.h"

class CAcqDraw08Show : public CAcqDraw07Process {
 public:
  // One-call paint by displayMode: a full repaint while fullRedraw is set (then cleared),
  // otherwise only the traces that arrived since the last call. 0 when the column layout fails.
  int acqDrawTime(CDC* dc, CRect rect, CMeAcqTrialqv* trial, CMeAcqDataqv* data);

 protected:
  // acqDrawTime with a fixed column trace drawing (from the page's start, from the last points,
  // from the columns' x).
  int acqDrawTimeBegn2Record(CDC* dc, CRect rect, CMeAcqTrialqv* trial, CMeAcqDataqv* data);
  int acqDrawTimeDraw2Record(CDC* dc, CRect rect, CMeAcqTrialqv* trial, CMeAcqDataqv* data);
  int acqDrawTimeDraw2RecordXY(CDC* dc, CRect rect, CMeAcqTrialqv* trial, CMeAcqDataqv* data);

 private:
  // Clears and repaints everything on every call.
  int drawTimeDmn(CDC* dc, CRect rect, CMeAcqTrialqv* trial, CMeAcqDataqv* data);
};

class CAcqDraw08ShowOptimize : public CAcqDraw08Show {
 public:
  // The two-pass paint: the main pass clears and draws every trace, the selection pass draws
  // the marks, the selection line, the highlighted traces and the info texts over it.
  int drawTimeDmnMain(CDC* dc, CRect rect, CMeAcqDataqv* data);
  int drawTimeDmnSelect(CDC* dc, CRect rect, CMeAcqDataqv* data);

 protected:
  int drawTimeDmn_PhyscMain(CDC* dc, CRect rect, CMeAcqDataqv* data);
  int drawTimeDmn_PhyscSelect(CDC* dc, CRect rect, CMeAcqDataqv* data);
};
