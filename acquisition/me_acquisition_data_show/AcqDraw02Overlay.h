// CAcqDraw02Overlay and CAcqDraw02OverlayOptimize: the layers that draw all traces on one
// common time axis, in one incremental pass or in a main and a selection pass.
#pragma once

#include "acquisition/me_acquisition_data_show/AcqDraw01Background.h"

class CMeAcqTrialqv;

class CAcqDraw02Overlay : public CAcqDraw01Background {
 public:
  // One-pass paint by overlayType; the label and statistics blocks first on a full repaint.
  int drawOverlay(CDC* dc, CRect rect);
  int drawOverlay_All(CDC* dc, CRect rect, int baseY);
  int drawOverlay_All_normal(CDC* dc, CRect rect, int baseY);
  int drawOverlay_All_fast(CDC* dc, CRect rect, int baseY);
  int drawOverlay_LeftRight(CDC* dc, CRect rect, int leftY, int rightY);
  int drawOverlay_LftRitFrtBck(CDC* dc, CRect rect, int y1, int y2, int y3, int y4);
  int drawOverlay_AllInfo(CDC* dc, CRect rect, int baseY);
  int drawOverlay_LeftRightInfo(CDC* dc, CRect rect, int leftY, int rightY);
  int drawOverlay_LftRitFrtBckInfo(CDC* dc, CRect rect, int y1, int y2, int y3, int y4);

 protected:
  // The samples one incremental pass draws, [s, e), and the trial they come from.
  struct PassWindow {
    INT64 s = 0;
    INT64 e = 0;
    bool wrapped = false;
    CMeAcqTrialqv* source = nullptr;  // the bound trial, or the previous one for a wrapped pass
  };
  // Runs the pass window over a trace area w pixels wide for a trial of n samples; false when
  // the pass draws nothing (the counters are updated as the window requires).
  bool passWindow(INT64 w, INT64 n, PassWindow& pw);
  // The channel's samples a pass reads: the shown samples of the bound trial, or for a wrapped
  // pass the same channel of the previous filling's trial (null when it holds fewer than e).
  const double* passSamples(const PassWindow& pw, int channel);
  // One trace of a pass: samples [s, e) of w from x = xs, as lines from the current position at
  // rows base - z * w (one per sample when q is 0, else to the minimum and the maximum of each
  // group of q). It stops at the first x at xEnd or past it (only past it when pastOnly).
  struct TraceRun {
    int lastX = 0;  // the last point drawn (the current position before the run)
    int lastY = 0;
    bool edge = false;
    INT64 last = 0;  // the last sample of the pass when the edge was reached
  };
  void drawRun(CDC* dc, const double* w, INT64 s, INT64 e, INT64 xs, INT64 xEnd, double base, double z, INT64 q,
               bool pastOnly, TraceRun& run) const;
  // The state after a pass that drew up to sample last: the next pass starts there (at sample 0
  // of the new filling after a wrapped pass); at the edge the page begins at last.
  void endPass(const PassWindow& pw, INT64 last, bool edge);
  // One record per channel of the trial, reallocated when the count changes; false when none.
  bool prepareLastPts(int channels);
  void invalidateLastPts();
  // Minimum, mean, maximum and RMS of the shown samples over [from, to) of the channels of one
  // group (group -1: every shown channel; twoPass chooses the member test); false without samples.
  bool groupStats(int type, int group, bool twoPass, INT64 from, INT64 to, double out[4]);
  // The statistics block at base line b with the group's values (zeros when stats is null).
  // rmsLow writes the RMS text one pixel higher (b - 2h - 2).
  CSize drawStatsBlock(CDC* dc, CRect rect, int b, bool mean4, bool rmsLow, const double* stats);
  // The one-pass pass shared by the model member, its decimating variant and the grouped ones:
  // groups 0 draws every shown channel over baseY[0] with the current, good and bad pens;
  // otherwise each channel over the base line and with the pen of its group.
  int onePass(CDC* dc, CRect rect, int groups, const int* baseY, CPen* const* groupPens, bool decimate);
  // The one-pass member test of the grouped layouts: the group of a name for overlayType.
  static int onePassGroup(int type, const CString& name);
  static bool twoPassMember(int type, int group, const CString& name);
  // The one-pass label and statistics blocks of grouping type over its base lines.
  int onePassInfo(CDC* dc, CRect rect, int type, const int* base);
};

class CAcqDraw02OverlayOptimize : public CAcqDraw02Overlay {
 public:
  int drawOverlayMain(CDC* dc, CRect rect);
  int drawOverlaySlct(CDC* dc, CRect rect);

 protected:
  int drawOverlayMain_All_normal(CDC* dc, CRect rect);
  int drawOverlayMain_All_fast(CDC* dc, CRect rect);
  int drawOverlayMain_LeftRight(CDC* dc, CRect rect);
  int drawOverlayMain_LftRitFrtBck(CDC* dc, CRect rect);
  int drawOverlaySlct_AllInfo(CDC* dc, CRect rect);
  int drawOverlaySlct_LeftRightInfo(CDC* dc, CRect rect);
  int drawOverlaySlct_LftRitFrtBckInfo(CDC* dc, CRect rect);

 private:
  int drawOverlayMainAll(CDC* dc, CRect rect, bool decimate);
  int drawOverlayMainGroups(CDC* dc, CRect rect, int type);
  int drawOverlaySlctGroups(CDC* dc, CRect rect, int type);
};
