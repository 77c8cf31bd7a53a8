// CBioAnaDataRnd2D06Stim: drawing a picture unchanged, in its own colours, for presenting it:
// fitted and centred in a window, at its exact size, stretched into a rectangle or at its
// natural size at a given place. All of it draws the coronal plane, which for a picture is the
// whole picture.
#pragma once

#include "display/bio_render/BioAnaDataRnd2D06Special.h"

struct HDC__;
typedef HDC__* HDC;

class CBioAnaDataRnd2D06Stim : public CBioAnaDataRnd2D06Special {
 public:
  // Attaches the image (null: 0, nothing changed), drops the smooth drawer's scaled copy and
  // prepares the coronal bitmap; 1 when it was prepared.
  int checkUpdateBM(CBioAnaDataqv* image);

  // The drawing operations return the coronal slice drawn, -1 when nothing was drawn (no DC,
  // no picture, a zero size, the copy failed) and 0 when the bitmap could not be prepared.
  // x, y in: the position used without centring; width, height in: the window size. Out: the
  // drawn rectangle.
  int showFitCnt(HDC hdc, int& x, int& y, int& width, int& height, int fit, int centre, int highQuality);
  // At (0, 0), one screen pixel per image pixel; width and height receive the picture's size.
  int showExact(HDC hdc, int& width, int& height);
  // Stretched into the rectangle; -1 for x or y gives 0, for width or height the picture's size.
  int show2XYWH(HDC hdc, int x, int y, int width, int height);
  // At (x, y), one screen pixel per image pixel.
  int showMoveXY(HDC hdc, int x, int y);
  // At the current coronal origin and zoom.
  int showSetXYzoom(HDC hdc);

 private:
  // The picture can be drawn: words and three sizes above 0.
  bool stimPicture() const;
  // The coronal bitmap matching the picture, prepared when missing; false when that failed.
  bool stimBitmap();
  void setCoronalRect(int left, int top, int right, int bottom);
  // Copies the coronal bitmap into the rectangle, through the smooth drawer first when smooth;
  // the slice, or -1 when the copy failed.
  int stimBlit(CDC& dc, int x, int y, int width, int height, bool smooth);
  // The checks and preparation shared by every drawing; 1 to go on, else the result to give.
  int stimReady(CDC* dc, int& result);
};

// Adds nothing to the renderer.
class CBioAnaDataRnd2D07Settings : public CBioAnaDataRnd2D06Stim {};
