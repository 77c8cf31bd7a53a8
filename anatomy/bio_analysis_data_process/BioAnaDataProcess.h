// CBioAnaDataProcess to CBioAnaDataProcessqv: the geometry processor of a bio-image: axis
// exchanges, mirrors and spacing exchanges, the empty border and the neighbour means. Along
// with the words the axis operations map the sizes, spacings, orientation cosines, current
// planes, selection box, voxel and millimetre fiducials and the origin, so that every
// landmark keeps its place in the picture.
#pragma once

#include "afx/Types.h"

class CBioAnaDataqv;
class CBioAnaDataRnd2Dqv;

class CBioAnaDataProcess {
 public:
  CBioAnaDataProcess() = default;
  CBioAnaDataProcess(const CBioAnaDataProcess&) = default;
  CBioAnaDataProcess& operator=(const CBioAnaDataProcess&) = default;
  ~CBioAnaDataProcess() = default;

  // 0 without renderer; else drops its plane bitmap headers (flag != 0), then its plane
  // colour buffers; 1.
  int updateAnaData2DShow(int flag);

  CBioAnaDataqv* anaData = nullptr;       // the image worked on; not owned
  CBioAnaDataRnd2Dqv* renderer = nullptr;  // the renderer that shows it; not owned, may be null

 protected:
  bool hasWords() const;
};

// 1 done; 0 without words, or after "Not enough memory" with the image unchanged.
class CBioAnaDataProcess01Transform : public CBioAnaDataProcess {
 public:
  // new (y, x, z) = old (x, y, z) and the like.
  int flipX2Y();
  int flipX2Z();
  int flipY2Z();
  // new (X-1-x, y, z) = old (x, y, z) and the like; the axis' millimetres change sign.
  int reverseX();
  int reverseY();
  int reverseZ();
  // Spacings only; 0 without an image.
  int exchangeSpaceX_Y();
  int exchangeSpaceX_Z();
  int exchangeSpaceY_Z();

 private:
  int exchangeAxes(int a, int b);
  int reverseAxis(int axis);
};

class CBioAnaDataProcess02Rotate : public CBioAnaDataProcess01Transform {
 public:
  // Exchanges X and Y (a transpose; a quarter turn is flipX2Y then reverseY).
  int rotate90() { return flipX2Y(); }
};

class CBioAnaDataProcess06Coordinate : public CBioAnaDataProcess02Rotate {};

// The filters work on the grey in the low 12 bits of a word and store the mean as the whole
// word; neighbours outside the image are skipped, a negative half width counts as 0.
class CBioAnaDataProcess07Smooth : public CBioAnaDataProcess06Coordinate {
 public:
  // A border of two zero voxels on every side; fiducials, origin, current planes and the box
  // move with the voxels, so every landmark keeps its millimetre position.
  int pad3DRawData();
  int pad3DMarkedData();
  // The mean of the voxel and the three symmetric axis lines of half width n through it.
  int lowpassNeighborAverage(INT64 n);
  // Voxels with grey below the threshold become the mean of the cube of half width n; the
  // others keep their whole word.
  int lowpassNeighborAverageS(INT64 n, UINT32 threshold);
  // The mean of the voxel and the cube of half width n around it (the voxel counted twice).
  int lowpassNeighborAverageX(INT64 n);
};

class CBioAnaDataProcessqv : public CBioAnaDataProcess07Smooth {
 public:
  CBioAnaDataProcessqv() = default;
};
