// CBioAnaDataBmPrcoess to CBioAnaDataBmPrcoessqv: the colour processor of a bio-image: grey,
// tint, inversion, edge enhancement, the cross smoothing named median filter and the random
// colour scrambles. It works on the image and refreshes the renderer its owner points it at
// before each call.
#pragma once

#include "afx/Types.h"

class CBioAnaDataqv;
class CBioAnaDataRnd2Dqv;

// 0 without renderer; else drops its plane bitmap headers (flag != 0), then its plane colour
// buffers, so that the next paint rebuilds them from the words; 1.
int dropBioPlaneCaches(CBioAnaDataRnd2Dqv* renderer, int flag);

class CBioAnaDataBmPrcoess {
 public:
  CBioAnaDataBmPrcoess() = default;
  CBioAnaDataBmPrcoess(const CBioAnaDataBmPrcoess&) = default;
  CBioAnaDataBmPrcoess& operator=(const CBioAnaDataBmPrcoess&) = default;
  ~CBioAnaDataBmPrcoess() = default;

  // dropBioPlaneCaches of the renderer.
  int updateAnaData2DShow(int flag);

  CBioAnaDataqv* anaData = nullptr;       // the image worked on; not owned
  CBioAnaDataRnd2Dqv* renderer = nullptr;  // the renderer that shows it; not owned, may be null

 protected:
  // The image's words, or null when no image or no words are attached.
  UINT32* pixels() const;
};

// Every operation returns 1 when done, 0 when nothing was done (no image, no words, or
// "Not enough memory" for a new buffer, the image then unchanged).
class CBioAnaDataBmPrcoess01Color : public CBioAnaDataBmPrcoess {
 public:
  // Grey g = (30 R + 59 G + 11 B) / 100 in all three colours; the mark byte becomes 0.
  int toGray();
  // Grey times the colour (0x00BBGGRR): c' = g * c / 255 per colour; marks kept.
  int colorize(int, int, int, int, unsigned long colour);
  // c' = 255 - c per colour; marks kept.
  int reverse(int, int, int, int);
  // 2 (|dc/dy| + |dc/dx|) per colour on a new buffer, clamped at 255; border and mark byte 0.
  int edgeEnhence();
  // Per colour the mean of the two three-pixel means across x and along y through the centre
  // (each and their mean truncated), on a new buffer; the border stays 0, the mark byte is the
  // centre's.
  int medianFilter();
  // Seeds the generator with the time and adds a random offset 1..254 to each colour of every
  // pixel above row 0, a carry passing from red into green and from green into blue; the mark
  // byte is never touched.
  int scramble();
  // The same with offsets 0..254 on the grid x0, x0 + stepX, ... by y0, y0 + stepY, ... of the
  // box (-1 ends mean the image edges; ends ordered and clamped); steps below 1 count as 1.
  // The ranges are accepted and not used. No progress, no refresh.
  int scrambleX(int x0, int y0, int x1, int y1, int stepX, int stepY, int rangeX, int rangeY);
  // Asks for the box, steps and ranges ("Image Scramble") and runs scrambleX; 0 on Cancel.
  int scrambleP();
};

class CBioAnaDataBmPrcoess02Txt : public CBioAnaDataBmPrcoess01Color {};

class CBioAnaDataBmPrcoessqv : public CBioAnaDataBmPrcoess02Txt {
 public:
  CBioAnaDataBmPrcoessqv() = default;
};
