// CStaticWorkingFlag: a busy indicator of three coloured bands that move on by one colour at
// every repaint (the owner repaints it from a timer of its own).
#pragma once

#include "afxui/afxui.h"

class CStaticWorkingFlag : public CStatic {
  DECLARE_DYNAMIC(CStaticWorkingFlag)
 public:
  CStaticWorkingFlag();
  ~CStaticWorkingFlag() override;

  int m_nPhase = 0;
  int m_nColorSet = 0;     // 0, 1 or 2
  int m_nOrientation = 0;  // 0 automatic, 1 bands side by side, 2 bands one above the other
  COLORREF m_colors0[3];
  COLORREF m_colors1[3];
  COLORREF m_colors2[3];

  // Bands side by side / one above the other in the colour set in use; 1.
  int drawWx(CDC* dc, CRect rect);
  int drawHy(CDC* dc, CRect rect);
  int drawFlagWx(CDC* dc, CRect rect, COLORREF c0, COLORREF c1, COLORREF c2);
  int drawFlagHy(CDC* dc, CRect rect, COLORREF c0, COLORREF c1, COLORREF c2);
  // Set 0, 1 or 2 receives the colours; any other number changes nothing. Returns 0.
  int set3Colors(int set, COLORREF c0, COLORREF c1, COLORREF c2);

 protected:
  afx_msg void OnPaint();
  DECLARE_MESSAGE_MAP()

 private:
  const COLORREF* colorsInUse() const;
  // The three band colours from the phase, which is left where the third band put it.
  void bandColors(const COLORREF in[3], COLORREF out[3]);
};
