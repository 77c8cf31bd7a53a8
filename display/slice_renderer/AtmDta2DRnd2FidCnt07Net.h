// CAtmDta2DRnd2FidCnt07NetGtSw and CAtmDta2DRnd2FidCnt07VirtWaveNet: connectivity networks over
// an anatomical slice as lines between source positions, with optional arrowheads and end
// discs: a volume source network image (every grid voxel against every other), and a
// source-wave coherence set (a list of point pairs). Each draws the connections near the
// current slice or projects the whole volume, as the network's own display mode says.
#pragma once

#include "display/slice_renderer/AtmDta2DRnd2FidCnt06Msi.h"

class CVolumSourcCoherencImagqv;
class CSrcCohFaceqv;

class CAtmDta2DRnd2FidCnt07NetGtSw : public CAtmDta2DRnd2FidCnt06MsiMltVlmItm {
 public:
  CAtmDta2DRnd2FidCnt07NetGtSw();
  ~CAtmDta2DRnd2FidCnt07NetGtSw() override;

  // 0 for a null image or device context; else the slice-limited view (mode 1) or the
  // whole-volume projection, and its result.
  int showVntOverMri(CDC* dc, CVolumSourcCoherencImagqv* image, int plane);

  INT32 connectCount = 0;  // connections drawn by the current call
  CPen netPens[3];         // single (grey), positive (red), negative (green)
  CBrush netStartBrush, netEndBrush;

 protected:
  // 0 for a null image or device context, no volume, no time-slice rows or another plane code
  // (-1: the current one; another code is not stored); else 1.
  int showVntOverMri_OnSlice(CDC* dc, CVolumSourcCoherencImagqv* image, int plane);
  int showVntOverMri_AllSlice(CDC* dc, CVolumSourcCoherencImagqv* image, int plane);
  int drawVntConnectLine(int xs, int ys, int xe, int ye, int width, CDC* dc, CVolumSourcCoherencImagqv* image,
                         double value);
  int drawVntConnectSrcPts(int xs, int ys, int xe, int ye, int radius, CDC* dc);

  // One connection with the pen of its colour (pens: single, positive, negative), re-created
  // with the width; arrowheads 30 pixels back and 15 to either side of the end.
  static void drawConnection(CDC* dc, CPen pens[3], int xs, int ys, int xe, int ye, int width, bool bySign,
                             COLORREF single, COLORREF negative, COLORREF positive, bool arrows, double value);
  static void drawEndDiscs(CDC* dc, CBrush& start, CBrush& end, int xs, int ys, int xe, int ye, int radius);

 private:
  int showVnt(CDC* dc, CVolumSourcCoherencImagqv* image, int plane, bool onSlice);
};

class CAtmDta2DRnd2FidCnt07VirtWaveNet : public CAtmDta2DRnd2FidCnt07NetGtSw {
 public:
  CAtmDta2DRnd2FidCnt07VirtWaveNet();
  ~CAtmDta2DRnd2FidCnt07VirtWaveNet() override;

  // 0 for a null set or device context; else the slice-limited view (mode 1) or the
  // whole-volume projection, and its result.
  int showSwntOverMri(CDC* dc, CSrcCohFaceqv* set, int plane);

  CPen cohPens[3];
  CBrush cohStartBrush, cohEndBrush;

 protected:
  // 0 for a null set or device context, no volume, another plane code (not stored) or a
  // missing pair; else 1.
  int showSwntOverMri_OnSlice(CDC* dc, CSrcCohFaceqv* set, int plane);
  int showSwntOverMri_AllSlice(CDC* dc, CSrcCohFaceqv* set, int plane);
  int drawSwntConnectLine(int xs, int ys, int xe, int ye, int width, CDC* dc, CSrcCohFaceqv* set, double value);
  int drawSwntConnectSrcPts(int xs, int ys, int xe, int ye, int radius, CDC* dc);

 private:
  int showSwnt(CDC* dc, CSrcCohFaceqv* set, int plane, bool onSlice);
};
