// CStimParaqvVisualqvRdmDot ... qv: the random-dot kind of the visual item: three stored
// scatterings of dots (rectangles, ellipses or an icon) shown in turn at successive stimuli,
// and its "STIMPARMRANDOMDOTS" archive.
#pragma once

#include "stimulus/visual/visual_stimulus/StimParaVisual.h"

#include "afx/Geometry.h"
#include "afx/Types.h"

#include <vector>

class CDC;
class CD3DSurfaceStimqv;

class CStimParaqvVisualqvRdmDot : public CStimParaqvVisualqv {
  DECLARE_DYNAMIC(CStimParaqvVisualqvRdmDot)

 public:
  static constexpr int kFrameCount = 3;
  static constexpr int kMaxDots = 600;
  static constexpr int kShapeRect = 1;
  static constexpr int kShapeEllipse = 2;
  static constexpr int kIconSize = 32;

  CStimParaqvVisualqvRdmDot();
  ~CStimParaqvVisualqvRdmDot() override;

  // Scatters the first dot-count positions of each frame over the area, frame 0 first, x then
  // y per dot, from the C generator seeded with the clock. An area side below 1 counts as 1.
  int generatePositions();
  // The dot count kept within 0 ... 600.
  static int clampDotCount(int count);
  // Background, the frame's dots, then the fixation point, over a context of w x h.
  int drawFrame(CDC* dc, int frame, int width, int height);

  // A mode other than -1 becomes the send mode; earlier surfaces go back first. Mode 2 prepares the three frames' surfaces
  // (0 when they cannot be had), 1 and 3 prepare nothing: 1. Any other mode: 0.
  int stimPreparation(int mode) override;
  // Shows the next frame: 1 once presented and triggered. 0 for an unknown send mode, no
  // presenter, no prepared surface, a stopped run or a failed present.
  int sendStim(DWORD& onset) override;
  // Gives the prepared surfaces back to the presenter; 1.
  int stimClean() override;

  int m_nDotShape = 0;  // 1 rectangle, 2 ellipse, other: icon
  POINT m_ptDots[kFrameCount][kMaxDots]{};
  int m_nLocationX = 0;
  int m_nLocationY = 0;
  int m_nFrameIndex = 0;  // the frame shown last
  int m_nDotCount = 300;
  int m_nAreaHeight = 400;
  int m_nAreaWidth = 400;
  int m_nDotHeight = 10;
  int m_nDotWidth = 10;
  int m_nBorderX = 20;
  int m_nBorderY = 20;
  COLORREF m_crDot = 0x00FFFFFF;
  int m_bNoOverlap = 1;
  bool m_bCenter = true;
  bool m_bFullScreen = false;
  std::vector<CD3DSurfaceStimqv*> m_surfaces;  // owned by the presenter

 private:
  int prepareFrames();
  int sendStim_Fast(DWORD& onset);
  int sendStim_Safe(DWORD& onset);
  // 0 -> 1 -> 2 -> 0; a damaged stored index starts again at 0.
  void advanceFrame() { m_nFrameIndex = m_nFrameIndex >= 0 && m_nFrameIndex < kFrameCount - 1 ? m_nFrameIndex + 1 : 0; }
  void drawIcon(CDC* dc, int x, int y) const;
};

class CStimParaqvVisualqvRdmDot09File : public CStimParaqvVisualqvRdmDot {
  DECLARE_DYNAMIC(CStimParaqvVisualqvRdmDot09File)

 public:
  static constexpr const char* kTag = "STIMPARMRANDOMDOTS";
  static constexpr int kVersion20060506 = 20060506;

  // 1; 0 for a foreign or damaged record, which leaves the item unchanged.
  int serialize(CArchive& ar) override;
};

class CStimParaqvVisualqvRdmDotqv : public CStimParaqvVisualqvRdmDot09File {
  DECLARE_DYNAMIC(CStimParaqvVisualqvRdmDotqv)
};
