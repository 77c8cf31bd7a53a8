// C3DPtB4Segment: segment fills, cuts, slice shapes, dilation and grey shaping.
#pragma once

#include "anatomy/segmentation/3DPtB4MarkM2.h"

#include <vector>

class CPolyGonqv;
class CWnd;

class C3DPtB4Segment : public C3DPtB4MarkM2 {
 public:
  C3DPtB4Segment() = default;
  ~C3DPtB4Segment() override = default;

  // ---- Fills and cut displays. "No data" below means the volume has no voxel array.

  // The box (bounds clamped, inclusive) gets the unmarked word min(value, 4094). 1; 0 with
  // "Mark empty cube" on no data. The last argument is accepted and ignored.
  int cubeFill(int value, int x0, int x1, int y0, int y1, int z0, int z1, int eighth);
  // The octant beyond the (clamped) point: its faces through the point Mk2, the rest Mk1, all
  // other marks cleared; the 3D views show it cut open. 1; 0 on no data.
  int cutEdgeShow(int x, int y, int z, CWnd* view);
  // As cutEdgeShow with farSide; with farSide 0 the octant toward the origin, sized
  // N - point along each axis. No window is invalidated.
  int cutEdgeShowX(int x, int y, int z, int farSide);
  // Of the octants around (x, y, z) toward the low or high end of each axis, the visible
  // voxels (grey not 0, inside the 2D display window): Mk1 on the cut planes, Mk2 inside.
  // The grey of the clamped voxel; 0 with "Mark empty cube" on no data.
  int markPtCutEdges(int x, int y, int z, int lowX, int lowY, int lowZ);
  // Every voxel carrying mark gets the grey value (kept in 1 .. 4094: a marked voxel never
  // becomes grey 0) and keeps its mark; the 3D render data is discarded. The count.
  int setMksVoxelValue3D(unsigned short mark, unsigned short value);
  // Voxels of grey in [lower, upper] (grey 0 never) get mark when unmarked and, with doFill,
  // the fill grey. The count; 0 with "Clean empty cube" on no data.
  int markFillLowVox(int lower, int upper, unsigned short mark, unsigned short fill, bool doFill);
  // The linked low-voxel fills: the shape's voxels get mark, which spreads through the
  // connected voxels of grey 1 .. the shape's brightest grey (outUpper); with doFill the
  // marked region gets the fill grey and that count is returned.
  int markFillLinkLowVoxElps(int& u0, int& v0, int& u1, int& v1, int& outUpper, unsigned short mark, int position,
                             int plane, int fill, bool doFill);
  int markFillLinkLowVoxPlgn(int& outUpper, unsigned short mark, int position, int plane, int fill, bool doFill);
  int markFillLinkLowVoxelRect(int x0, int x1, int y0, int y1, int z0, int z1, int& outUpper, unsigned short mark,
                               bool noGrowth, int& fill, bool doFill);
  // Seeded at one voxel: upper = its grey + max(tolerance, 2) / 2.
  int markFillPickLinkLowVox(int x, int y, int z, int& outUpper, unsigned short mark, int tolerance, int& fill,
                             bool doFill);
  // Marks the shape (in the given or measured grey range) and grows mark in 3D through the
  // connected voxels of that range. 1; 0 when the shape scan refuses.
  int findMksElps3D(int u0, int v0, int u1, int v1, int& lower, int& upper, int position, int plane,
                    unsigned int mark, bool useGivenRange);
  int findMksPlgn3D(int& lower, int& upper, int position, int plane, unsigned int mark, bool useGivenRange);

  // ---- Shapes of one slice. Plane -1 is the renderer's plane, position -1 the volume's
  // slice on the fixed axis (clamped). Corners are clamped and written back. 1 when the
  // slice was processed; 0 for a degenerate box, and after "Wrong plan " for an unknown plane.
  int ellipse2DCrop(int& u0, int& v0, int& u1, int& v1, int position, int plane);
  int ellipse2DCut(int& u0, int& v0, int& u1, int& v1, int position, int plane);
  int ellipse2DFill(int value, int& u0, int& v0, int& u1, int& v1, int position, int plane);
  int ellipse2DMk1(int& u0, int& v0, int& u1, int& v1, int lower, int upper, int position, int plane);
  int ellipse2DMk2(int& u0, int& v0, int& u1, int& v1, int lower, int upper, int position, int plane);
  int ellipse2DMks(int& u0, int& v0, int& u1, int& v1, unsigned short mark, int lower, int upper, int position,
                   int plane);
  int ellipseCut2D(double& u0, double& v0, double& u1, double& v1, int position, int plane);
  int polygonCrop(int position, int plane);
  int polygonCut(int position, int plane);
  int polygonFill(int value, int position, int plane);
  int polygonMk1(int lower, int upper, int position, int plane);
  int polygonMk2(int lower, int upper, int position, int plane);
  int polygonMks(int lower, int upper, unsigned short mark, int position, int plane);
  int polygonIsolate(int position, int plane);
  // u0 <= u < u1, v0 <= v < v1; the exclusive ends may reach the axis size (-1 is the size).
  int rect2DMkMk(int& u0, int& v0, int& u1, int& v1, unsigned short mark, int lower, int upper, int position,
                 int plane);
  // Marks the shape and spreads mark through the slice's 4-connected voxels of the range.
  int ellipse2DMkMkConnect(int& u0, int& v0, int& u1, int& v1, unsigned short mark, int& lower, int& upper,
                           int position, int plane, bool useGivenRange);
  int rect2DMkMkConnect(int& u0, int& v0, int& u1, int& v1, unsigned short mark, int& lower, int& upper,
                        int position, int plane, bool useGivenRange);
  int polygonMkMkConnect(unsigned short mark, int& lower, int& upper, int position, int plane, bool useGivenRange);

  // ---- Dilation, erosion and grey shaping. Grey bounds inclusive; d in voxels along axes.
  int dilateMarkPtsT(int lower, int upper, int d);
  int dilateMkMk2D_tmpMk4(unsigned short mark, int lower, int upper, int plane, int position, int d, bool keepTemp);
  int dilateMkMk3D_tmpMk4(unsigned short mark, int lower, int upper, int d, bool keepTemp);
  int erode3DMkMk_tmpMk4(unsigned short mark, int lower, int upper, int d);
  int erodeHole(int& x0, int& y0, int& z0, int maxGrey, int radius, int delta);
  int erodeShell(int count, int maxGrey, int delta);
  int fat(unsigned short threshold, int amount);
  int wash(unsigned short threshold, int amount);

 protected:
  // Gives code to the unmarked voxels of the clamped box; on = false removes code from the
  // voxels of the box that carry it.
  void markBox(int x0, int x1, int y0, int y1, int z0, int z1, unsigned short code, bool on);

 private:
  int cutShowSamMk1(double xMm, double yMm, double zMm, CWnd* view);
  int dilateMk1(int lower, int upper, int d);
  int dilateMk1ProT_tmpMk4(unsigned short mark, int lower, int upper, int d);

  // The ellipse and rectangle shapes share their start: plane resolved, the box test on the
  // values received, the corners clamped and written back, the slice found.
  bool openShape(int& u0, int& v0, int& u1, int& v1, int position, int& plane, Slice& s, bool exclusiveEnds);
  // Calls inside(u, v) for every slice point inside the ellipse of the clamped corners;
  // false when a radius is 0.
  template <class F>
  bool forEllipse(const Slice& s, int u0, int v0, int u1, int v1, F inside);
  // The slice of a polygon operation and the renderer's polygon; null without voxels or a
  // renderer, and after "Wrong plan " for an unknown plane.
  const CPolyGonqv* polygonSlice(int position, int plane, Slice& s);
  template <class F>
  int forPolygon(int position, int plane, F op);
  // The connected marking of an ellipse or a rectangle.
  int connectShape(bool ellipse, int& u0, int& v0, int& u1, int& v1, unsigned short mark, int& lower, int& upper,
                   int position, int plane, bool useGivenRange);
  // Spreads mark from the slice's voxels that carry it into 4-connected unmarked voxels of
  // grey 1 .. 4094 within [lower, upper].
  void spreadInSlice(const Slice& s, int plane, unsigned short mark, int lower, int upper);
  // Spreads mark from the seed words through 6-connected unmarked voxels of grey in
  // [max(lower, 1), upper]; the number of voxels newly marked.
  INT64 spread3D(const std::vector<INT64>& seeds, unsigned short mark, int lower, int upper);
  // The seeds of a linked fill: the voxels the shape scan has just given mark. Grey 0 voxels
  // it marked are unmarked again.
  std::vector<INT64> newlyMarked(const std::vector<WORD>& before, unsigned short mark);
};
