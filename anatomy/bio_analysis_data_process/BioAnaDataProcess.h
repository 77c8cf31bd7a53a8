// CBioAnaDataProcess to CBioAnaDataProcessqv: the geometry processor of a bio-image: axis
// exchanges, mirrors and spacing exchanges, the empty border and the neighbour means. Along
// with the words the axis operations map the sizes, spacings, orientation cosines, current
// planes, selection box, voxel and millimetre fiducials and the origin, so that every
// landmark keeps its place in the picture.
#pragma once

#include "afx/Types.h"
#include "core/geometry/VoxelGridSteps.h"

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

// The axis commands (flipX2Y ... exchangeSpaceY_Z): 1 done; 0 without words, or after "Not
// enough memory" with the image unchanged; the mirrors change the sign of the axis'
// millimetres; the spacing exchanges give 0 without an image.
class CBioAnaDataProcess01Transform : public CBioAnaDataProcess,
                                      public voxelgrid::AxisCommands<CBioAnaDataProcess01Transform> {
  friend class voxelgrid::AxisCommands<CBioAnaDataProcess01Transform>;

 private:
  int exchangeAxes(int a, int b);
  int reverseAxis(int axis);
  int exchangeSpacing(int a, int b);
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
