// CBioAnaData2StimImagFace to CBioAnaData2StimImagFaceqv: the image processor of the image
// stimulus. It is the bio-image view facade (picture loading, transfer, scrambling, drawing and
// its "BIOANADATA2STIMIMAGEFACE" archive) plus the "Image process" dialog and the switch that
// lets every processor of the process draw through one shared renderer.
#pragma once

#include "afx/Geometry.h"
#include "afx/String.h"
#include "display/bio_view/BioAnaDataView2Dface.h"

class CBioAnaDataqv;
class CBioAnaDataRnd2Dqv;
class CDC;
class CWnd;

class CBioAnaData2StimImagFace : public CBioAnaDataView2Dfaceqv {
 public:
  CBioAnaData2StimImagFace() = default;
  CBioAnaData2StimImagFace(const CBioAnaData2StimImagFace&) = delete;
  CBioAnaData2StimImagFace& operator=(const CBioAnaData2StimImagFace&) = delete;
  ~CBioAnaData2StimImagFace();

  // Also unhooks the shared renderer from this object's picture before it is freed.
  int cleanClass();
  // Makes the shared renderer when it is missing; 1 when it exists afterwards, else 0.
  static int checkInitStaticAnaRnd();

  // Non-zero: the drawings go through the one shared renderer instead of the own one.
  static int m_bMiniMemoryUsage;
  static CBioAnaDataRnd2Dqv* s_pBioAnaDataRnd2Dqv;
};

class CBioAnaData2StimImagFace01Prcs : public CBioAnaData2StimImagFace {
 public:
  // The "Image process" dialog on the picture, refreshing the preview window after each
  // operation; 1 on OK, else 0 (also without a picture).
  int processImage(CWnd* preview);
};

// The drawings: 0 without picture or renderer, else the renderer's result.
class CBioAnaData2StimImagFace08Show : public CBioAnaData2StimImagFace01Prcs {
 public:
  int draw2XYWH(CDC* dc, int x, int y, int w, int h);
  int drawMoveXY(CDC* dc, int x, int y);
  // Fitted and centred in the w x h area; the rectangle drawn is written back.
  int drawFitCnt(CDC* dc, int& x, int& y, int& w, int& h);
  int drawExactImag(CDC* dc);
  int drawFitCntRect(CDC* dc, CRect r);

 private:
  // The renderer to draw with, pointed at the picture; null when there is nothing to draw.
  CBioAnaDataRnd2Dqv* drawingRenderer();
};

class CBioAnaData2StimImagFace09File : public CBioAnaData2StimImagFace08Show {};

class CBioAnaData2StimImagFaceqv : public CBioAnaData2StimImagFace09File {
 public:
  CBioAnaData2StimImagFaceqv() = default;
};
