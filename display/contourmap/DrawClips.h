// CDrawClipsqv: hides everything of a picture outside an ellipse by laying a two-coloured mask
// over it (fill colour outside, a transparent colour inside) with a transparent blit. The mask
// is kept in its own memory DC and painted again only when the ellipse, the colours or the
// size change.
#pragma once

#include "afx/Types.h"
#include "afxui/Gdi.h"

class CDC;
class CRgn;

class CDrawClipsqv {
 public:
  CDrawClipsqv() = default;
  // Copies would share the memory DC, the bitmap and the region.
  CDrawClipsqv(const CDrawClipsqv&) = delete;
  CDrawClipsqv& operator=(const CDrawClipsqv&) = delete;
  ~CDrawClipsqv();

  // Deletes the memory bitmap, the memory DC and the region; width and height become 0. 1.
  int _cleanMemoDraw();
  // Makes the memory DC ready for a target of the given size (a new bitmap only for another
  // size) and takes the colours; a new bitmap or new colours make the next transparentClip
  // paint the mask again. 1.
  int initDcMemor(int width, int height, CDC* target, COLORREF fill, COLORREF transparent);
  // Lays the mask of the ellipse inscribed in the rectangle over the target's (0, 0, width,
  // height); pixels beyond that are not touched. 0 without a memory DC, else the blit's result.
  int transparentClip(int left, int top, int right, int bottom, CDC* target);
  // The elliptic region of the rectangle, made anew only when the rectangle changed (note the
  // order left, right, top, bottom). 1.
  int checkClip(int left, int right, int top, int bottom);
  // The per-pixel alternative: every target pixel of columns left..right and rows top..bottom +
  // extraRows (ends included) that lies outside the region takes the fill colour. 1.
  int setClip(int left, int right, int top, int bottom, CDC* target, int extraRows);

  // The state, readable for tests and callers that check what is cached.
  CDC* memoryDC() const { return m_memDC; }
  CBitmap* memoryBitmap() const { return m_memBitmap; }
  int width() const { return m_width; }
  int height() const { return m_height; }

 private:
  void forgetRectangle() { m_left = m_top = m_right = m_bottom = 0; }

  CDC* m_memDC = nullptr;
  int m_width = 0;
  int m_height = 0;
  int m_left = 0, m_top = 0, m_right = 0, m_bottom = 0;
  COLORREF m_fill = RGB(0, 0, 0);
  COLORREF m_transparent = RGB(255, 255, 255);
  CRgn* m_region = nullptr;
  RECT m_regionRect{0, 0, 0, 0};
  CBitmap* m_memBitmap = nullptr;
};
