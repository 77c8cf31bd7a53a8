// C3DPtB4MarkM2: mark exchange, erosion, dilation, borders and similar-material growth.
//
// Every operation works on the mark nibble of the voxel words of the point set's volume and
// returns 0 without voxel data. No operation ever gives a mark to a word of grey 0 (air), and
// every growth is one 6-connected queue fill, so it reaches the whole connected region.
#pragma once

#include "anatomy/segmentation/3DPtB4Mark3D.h"

namespace seggrid {
struct Box;
struct Grid;
}  // namespace seggrid

class C3DPtB4MarkM2 : public C3DPtB4Mark3D {
 public:
  C3DPtB4MarkM2() = default;
  ~C3DPtB4MarkM2() override = default;

  // Whole-volume mark operations.
  // Unmarks every voxel. 1.
  int cleanAllMks_3D();
  // Unmarks every voxel whose mark code is mark; the number unmarked.
  int cleanMkm_3D(unsigned short mark);
  // Mk1 voxels of grey other than 0 become Mk2 (and back). 1.
  int doMk1ToMk2();
  int doMk2ToMk1();
  // Swaps Mk1 and Mk2 on every voxel. 1.
  int doMkExchange1_2();
  // Swaps mark codes a and b on every voxel; an unmarked word of grey 0 is never marked. 0
  // when a equals b.
  int doMkExchangeMk_Mk(unsigned short a, unsigned short b);
  // Unmarked voxels of grey other than 0 become Mk2 and Mk2 voxels become unmarked; the other
  // marks stay, so running it twice restores the volume. 1.
  int reverseMark2Pt3D();
  // on: every unmarked voxel of grey other than 0 gets Mk2; off: every voxel is unmarked. 1.
  int markAllPtMk2(int on);
  // Unmarks every Mk2 voxel, keeps the bounds in the dilation record and shows Mks 1-3. 1.
  int erodeMarkPts(int lower, int upper);
  // Unmarks every Mk2 voxel of grey in [lower, upper] and its Mk1 face neighbours of grey in
  // [lower, upper], deciding from the words as they were; keeps the bounds and shows Mks 1-3.
  int UnDilateMarkPts(int lower, int upper);

  // Slice mark operations: plane 10, 11 or 12, position -1 the volume's current slice, the
  // position clamped into its axis; "Wrong plan " and 0 for another plane.
  // Records every voxel of the slice in the volume's point bag, then unmarks it. 1.
  int cleanAllMks_2D(int position, int plane);
  // Unmarks the voxels of the slice that carry mark; plane -1 is the renderer's plane. The
  // number unmarked.
  int cleanMkm_2D(unsigned short mark, int position, int plane);

  // Box and point operations; box ends are inclusive and clamped into the volume.
  // Marks the box (the unmarked voxels with grey in [lower, upper], or, measuring the range
  // into lower and upper first, all its unmarked voxels), then grows the mark from every
  // voxel that carries it and has grey in [lower, upper]. 1.
  int findMksCube(int x0, int x1, int y0, int y1, int z0, int z1, int& lower, int& upper, unsigned short mark,
                  bool useGivenRange);
  // set: unmarked voxels get mark; otherwise voxels carrying mark are unmarked; with
  // inDisplayWindow only voxels whose grey lies in the 2D display window. 1.
  int markCubeMkMk_P4(unsigned short mark, int x0, int x1, int y0, int y1, int z0, int z1, bool set,
                      bool inDisplayWindow);
  // The same for the box centre -/+ size/2.
  int markCubeMkMk_PD(unsigned short mark, int cx, int cy, int cz, int sx, int sy, int sz, bool set,
                      bool inDisplayWindow);
  // A hollow box: an Mk1 shell around an Mk4 inside. 0 for a volume thinner than 3 voxels on
  // any axis; 1 otherwise.
  int markCubeEdge_Mk1S_Mk4H(int cx, int cy, int cz, int sx, int sy, int sz, bool inDisplayWindow);
  // Moves the 3D selector so that a face passes through the clamped voxel; its grey.
  int mark3DPtPickEdge(int x, int y, int z);
  // Marks the voxel picked in 3D and grows mark through the connected voxels of the visible
  // window (or grey -/+ tolerance within it); the voxel's grey, 0 for a point outside the
  // volume or not visible.
  int markMk3DPickPtConnect(int x, int y, int z, unsigned short mark, bool useTolerance, int tolerance);

  // Borders: every unmarked voxel with grey in [lower, upper] whose distance to a voxel of
  // mark a, truncated to whole voxels, is at most d gets mark b. 1.
  int markMka_Edge_Mkb_ABdist3D(unsigned short a, unsigned short b, unsigned short lower, unsigned short upper,
                                int d);
  // The grey range inside the ellipse (when fromEllipse) or the given range, clamped into
  // 0 .. 4094 and written back, and then the border of b around a at distance max(d, 1).
  int marKElpsMkA_BorderB(int u0, int v0, int u1, int v1, int d, int& lower, int& upper, bool fromEllipse,
                          int position, int plane, unsigned short a, unsigned short b);
  int markPlgnMkA_BorderB(int& lower, int& upper, int d, bool fromPolygon, int position, int plane,
                          unsigned short a, unsigned short b);
  int matchMkA_BorderMkB(int d, int lower, int upper, unsigned short a, unsigned short b);
  // The border of b around a, in the grey range of the box (or the given range). 1.
  int markMksA_NeighborB(int x0, int x1, int y0, int y1, int z0, int z1, int d, int& lower, int& upper,
                         unsigned short a, unsigned short b, bool useGivenRange);
  // The Mk2 border around Mk1 in the grey range of the box; the box is not marked. 1.
  int setCube2GM2(int x0, int x1, int y0, int y1, int z0, int z1, int d, int& lower, int& upper);

  // Similar-material growth.
  // Marks the box Mk1, measuring its range, and grows Mk1 from the Mk1 voxels in the range. 1.
  int setCube2WM1(int x0, int x1, int y0, int y1, int z0, int z1, int& lower, int& upper);
  // Marks Mk1 on the unmarked voxels of the box with grey in [lower, upper]; no growth. 1.
  int setCube2WM1seed(int x0, int x1, int y0, int y1, int z0, int z1, int& lower, int& upper);
  // Marks the shape Mk1, measuring its range, and grows Mk1 from every Mk1 voxel; the number of
  // voxels the growth added, 0 when the shape is refused.
  int setElps2WM1(int u0, int v0, int u1, int v1, int& lower, int& upper, int position, int plane);
  int setPlgn2WM1(int& lower, int& upper, int position, int plane);
  // 1 when the word at index was unmarked with grey in [lower, upper] (not 0) and now carries
  // the mark; 0 otherwise, also for an index outside the volume.
  int setNewMkMk(unsigned short mark, unsigned short lower, unsigned short upper, int index);

 protected:
  int setNewMk2(unsigned short lower, unsigned short upper, int index);
  // The axis-line borders: the voxels up to d along the three axis lines through a centre.
  // A2MinMax: centres carry a and have grey in [lower, upper], candidates need only be
  // unmarked; B2MinMax: centres carry a, candidates are unmarked with grey in [lower, upper].
  int markMka_Edge_Mkb_A2MinMax(unsigned short a, unsigned short b, unsigned short lower, unsigned short upper,
                                int d);
  int markMka_Edge_Mkb_B2MinMax(unsigned short a, unsigned short b, unsigned short lower, unsigned short upper,
                                int d);

 private:
  int cleanAllMarkMk1Mk2();
  // The border rules' common part: centres from a copy of the words, candidates within the
  // ball (truncated distance at most d) or on the axis lines.
  int markBorder(unsigned short a, unsigned short b, int lower, int upper, int d, bool ball, bool rangeOnCentre);
  // Grows mark from its voxels through 6-connected unmarked voxels of grey in [lower, upper]
  // (never grey 0, and air never spreads); the number of voxels marked. With rangeOnSeeds a
  // marked voxel spreads only with its grey in the range, otherwise with any grey but 0.
  INT64 growMark(unsigned short mark, int lower, int upper, bool rangeOnSeeds, const char* caption);
};
