// CMEGDraw2Overlay and CMEGDraw2OverlayOptimSlct: the overlay layouts, where the waves of many
// channels lie on one baseline ("All"), on a left and a right baseline ("Two Sides") or on four
// head-region baselines ("Four Regions"), in one pass or split into a main and a selection layer.
#pragma once

#include "display/wave2d/MEGDraw1background.h"

class CDC;
struct SHOW_SHRINK_DATAF;

class CMEGDraw2Overlay : public CMEGDraw1background {
 public:
  CMEGDraw2Overlay() = default;
  ~CMEGDraw2Overlay() override = default;

  // The layout of overlayType with its texts; 1 for overlay types 0 to 2 whatever was drawn.
  int drawOverlay(CDC* dc, CRect rect);

 protected:
  // A group of the two- and four-group layouts: the name texts that put a channel in it, its
  // baseline as a fraction of the rectangle's height and its pen colour.
  struct OverlayGroup {
    const char* names[2];
    double fraction;
    COLORREF colour;
  };
  static const OverlayGroup leftRightGroups[2];
  static const OverlayGroup regionGroups[4];

  int drawOverlay_All_normal(CDC* dc, CRect rect);
  int drawOverlay_All_fast(CDC* dc, CRect rect);
  int drawOverlay_LeftRight(CDC* dc, CRect rect);
  int drawOverlay_LftRitFrtBck(CDC* dc, CRect rect);
  int drawOverlay_AllInfo(CDC* dc, CRect rect);
  int drawOverlay_LeftRightInfo(CDC* dc, CRect rect);
  int drawOverlay_LftRitFrtBckInfo(CDC* dc, CRect rect);
  // Group labels in the name bar and, right-aligned, each group's minimum, mean, maximum and
  // RMS; groups 1, 2 or 4, meanFormat the mean line's format, rmsGap per group the extra space
  // above the RMS line.
  int drawOverlayTexts(CDC* dc, CRect rect, int groups, const char* meanFormat, const int* rmsGap);
  // Vertical axis and the baseLineY line with axisPen; 0 when drawOutline is off.
  int drawOverlayOutline(CDC* dc, CRect rect);

  // The device y of a group baseline: the fraction of the rectangle's height, top not added.
  static int groupBaseline(const CRect& rect, double fraction);
  static bool inGroup(const CString& name, const OverlayGroup& group);
  // A time scale that can map samples to pixels (positive and finite).
  bool usableTimeScale() const;
  // trunc(1 / timeScale), at most INT_MAX (a tiny scale from an archive would not fit).
  int overlayPixelsPerSample() const;
  // The fast-draw buffer column (of binSize samples) that holds beginSample.
  INT64 bufferStart(INT64 binSize) const;
  // Where buffer column j of a wave starting at x0 stands: at the time of its first sample.
  // A column of trunc(1 / timeScale) samples is less than a pixel's time whenever 1 / timeScale
  // is no whole number: drawn a pixel apart, the wave would run ahead of its time axis.
  INT64 bufferX(INT64 x0, INT64 j, INT64 binSize) const;
  // The samples of channel i that the trial really holds, at most the trial's count.
  INT64 channelSamples(int i, INT64 trialCount) const;

  // The level the waves of a page are drawn about (wave2d::waveLevel over the samples the
  // rectangle's width shows), so that standing offsets do not carry them off their baseline.
  double pageLevel(const CRect& rect, const double* v, INT64 count) const;
  // One wave from (left, base): sample by sample, each y clamped into [top, bottom]; it ends
  // at the first x beyond right.
  void waveBySample(CDC* dc, const CRect& rect, int base, const double* v, INT64 count, double zoom) const;
  // One wave as a min/max pair per block of w samples; stops at x > right, or x >= right with
  // endAtRight; the next block starts gap samples after the block's end.
  void waveByBlock(CDC* dc, const CRect& rect, int base, const double* v, INT64 count, double zoom, INT64 w,
                   bool endAtRight, INT64 gap) const;
  // One wave from a channel's fast-draw buffer, one pixel column per buffer column.
  void waveByBuffer(CDC* dc, const CRect& rect, int base, const SHOW_SHRINK_DATAF& buf, double zoom,
                    bool endAtRight) const;
  // ptsPerView and endSample for the drawn width.
  void setViewSpan(const CRect& rect, INT64 trialCount);

  // Sample-by-sample group layouts: per group, whether bad channels stay out and whether
  // highlighted and current channels take currentWavePen.
  int drawOverlayGroups(CDC* dc, CRect rect, const OverlayGroup* groups, int count, const bool* goodOnly,
                        const bool* highlight);

 private:
  // Shared by the one-group layouts of the single pass; fast picks the min/max blocks.
  int drawOverlayAll(CDC* dc, CRect rect, bool fast);
};

class CMEGDraw2OverlayOptimSlct : public CMEGDraw2Overlay {
 public:
  CMEGDraw2OverlayOptimSlct() = default;
  ~CMEGDraw2OverlayOptimSlct() override = default;

  // The waves of the overlay layout into the main layer.
  int drawOverlayMain(CDC* dc, CRect rect);
  // The texts of the overlay layout into the selection layer; no waves.
  int drawOverlaySlct(CDC* dc, CRect rect);

 protected:
  int drawOverlayMain_1Grp_Global(CDC* dc, CRect rect);
  int drawOverlayMain_2Grp_LeftRight(CDC* dc, CRect rect);
  int drawOverlayMain_4Grp_LftRitFrtBck(CDC* dc, CRect rect);
  int drawOverlayMain_1Grp_GlobalX(CDC* dc, CRect rect);
  int drawOverlayMain_2Grp_LeftRightX(CDC* dc, CRect rect);
  int drawOverlayMain_4Grp_LftRitFrtBckX(CDC* dc, CRect rect);
  int drawOverlayMain_1Grp_GlobalXBuf(CDC* dc, CRect rect);
  int drawOverlayMain_2Grp_LeftRightXBuf(CDC* dc, CRect rect);
  int drawOverlayMain_4Grp_LftRitFrtBckXBuf(CDC* dc, CRect rect);
  int drawOverlaySlct_1Grp_Global_info(CDC* dc, CRect rect);
  int drawOverlaySlct_2Grp_LeftRight_Info(CDC* dc, CRect rect);
  int drawOverlaySlct_4Grp_LftRitFrtBck_Info(CDC* dc, CRect rect);

 private:
  // Decimated waves of the group layouts: each channel in the first group it matches.
  int drawGroupsByBlock(CDC* dc, CRect rect, const OverlayGroup* groups, int count, bool goodOnly);
  // Waves from the fast-draw buffers; groups null for the one-group layout.
  int drawFromBuffers(CDC* dc, CRect rect, const OverlayGroup* groups, int count);
};
