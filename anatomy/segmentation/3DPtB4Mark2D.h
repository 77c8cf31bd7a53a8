// C3DPtB4Mark2D: marking per slice, seeded and edge marking.
//
// Plane codes: 10 coronal (z fixed; u = x, v = y), 11 sagittal (x fixed; u = z, v = y), 12 axial
// (y fixed; u = x, v = z). Unless noted, plane -1 is the renderer's current plane and position -1
// the volume's display slice of the fixed axis; every slice position is clamped into its axis.
// No operation gives a mark to a word of grey 0 (that would make a point of the air). Every
// operation returns 0 when the volume holds no voxels.
#pragma once

#include "anatomy/segmentation/3DPtB3Edit.h"

#include <functional>

class C3DPtB4Mark2D : public C3DPtB3Edit {
 public:
  // Seeded marking connects clusters, with a grey tolerance of 36.
  C3DPtB4Mark2D();
  ~C3DPtB4Mark2D() override = default;

  // ---- Deleting voxels (writing 0) by mark code, in one slice ----
  // Unknown planes: Mk1, Mk3 and non-Mk1 change nothing and give 1; the others show
  // "Wrong view plane?!" and give 0. deleteMk3Pt2D takes -1 as an unknown plane.
  int deleteMk1Pt2D(int plane, int position);
  int deleteMk2Pt2D(int plane, int position);
  int deleteMk3Pt2D(int plane, int position);
  int deleteMksPt2D(int plane, int position);      // Mk1, Mk2 or Mk3
  int deleteNonMk1Pt2D(int plane, int position);   // every word not Mk1, unmarked included
  int deleteNonMk2Pt2D(int plane, int position);
  int deleteNonMksPt2D(int plane, int position);   // none of Mk1, Mk2, Mk3
  // matching: words whose mark code is mark; else the words whose code differs.
  int deleteMkMPt2D(unsigned short mark, bool matching, int plane, int position);

  // ---- Deleting by mark code in the whole volume ----
  int deleteMk1Pt3D();     // grey != 0 and Mk1
  int deleteMk2Pt3D();     // Mk2
  int deleteMksPt3D();     // Mk1, Mk2 or Mk3
  int deleteNonMk1Pt3D();  // grey != 0 and not Mk1
  int deleteNonMk2Pt3D();  // not Mk2
  int deleteNonMksPt3D();  // none of Mk1, Mk2, Mk3
  int deleteMkedPt3D(unsigned short mark, bool matching);  // grey != 0 and (not) code mark

  // ---- Marking (set) and unmarking (not set) ----
  // set: unmarked tissue gets the mark; not set: words with the mark lose it, keeping the grey.
  // Inclusive bounds, each clamped into its axis; an empty range changes nothing. 1; 0 after
  // "Mark empty cube" without voxels.
  int markCubeMk1(int xFrom, int xTo, int yFrom, int yTo, int zFrom, int zTo, int set);
  int markCubeMk2(int xFrom, int xTo, int yFrom, int yTo, int zFrom, int zTo, int set);
  int markCubeMk3(int xFrom, int xTo, int yFrom, int yTo, int zFrom, int zTo, int set);
  // The cube cx - sizeX/2 .. cx + sizeX/2 (integer halves), likewise for Y and Z, as markCubeMk1.
  int mark3DRectMk1(int cx, int cy, int cz, int sizeX, int sizeY, int sizeZ, int set);
  int markAllPtMk1(int set);
  int markM1AllPt(int set);
  int markMkMkAllPt(unsigned short mark, bool set);
  // Whole slices. The dispatchers send 10 to the coronal, 11 to the sagittal and 12 to the axial
  // form and show "Wrong paint plane" (0) for other codes. The slice forms give 1, or 0 without
  // voxels; the mkMk forms give the number of words changed (axial, coronal) or 1 (sagittal).
  int mk1AllPt2D(int plane, int position, int set);
  int mk1AllPt2D_Axial(int position, int set);
  int mk1AllPt2D_Coronal(int position, int set);
  int mk1AllPt2D_Sagital(int position, int set);
  int mk2AllPt2D(int plane, int position, bool set);
  int mk2AllPt2D_Axial(int position, int set);
  int mk2AllPt2D_Coronal(int position, int set);
  int mk2AllPt2D_Sagital(int position, int set);
  int mkMkAllPt2D(unsigned short mark, int plane, int position, bool set);
  int mkMkAllPt2D_Axial(unsigned short mark, int position, bool set);
  int mkMkAllPt2D_Coronal(unsigned short mark, int position, bool set);
  int mkMkAllPt2D_Sagittal(unsigned short mark, int position, bool set);
  // Tissue that is unmarked becomes Mk1 and Mk1 becomes unmarked; other marks stay. The slice
  // form takes no -1 plane and leaves unknown planes alone; both give 1.
  int reverseMarkPt2DMk1(int plane, int position);
  int reverseMarkPt3DMk1();

  // ---- Seeded marking ----
  // The seed (u, v) of a slice: coronal (u, v, slice), sagittal (slice, v, u), axial (u, slice, v).
  // Tolerances are clamped into 0 .. 4094 and kept in m_nGreyTolerance.

  // Marks the seed and the tissue 4-connected to it in its slice whose grey lies in the window
  // around the seed's grey (refGrey -1) or around refGrey (the seed must then lie within
  // refGrey +- tolerance); tissue of the slice that carries the mark already spreads it too.
  // The window centre (at most 4094); 0 when refused, after
  // "Tissue has been marked!?" for a marked seed; refGrey for an unknown plane.
  int markConnectPt2DMkMk(unsigned short mark, int plane, int position, int u, int v, int refGrey, int tolerance);
  // Marks the seed (in the display slice of the plane) and the tissue 6-connected to it in the
  // volume within the seed's grey window; tissue that carries the mark already spreads it too. 0.
  int markConnectPt3DMkMk(unsigned short mark, int plane, int u, int v, int tolerance);
  // Gives mark to every unmarked voxel of the volume in the seed's grey window. 1, or 0 when the
  // seed is outside, marked or of grey 0.
  int markSamePixel2DMkMk(unsigned short mark, int plane, int unused, int u, int v, int tolerance);
  // As markSamePixel2DMkMk with the window grey +- tolerance; a marked seed keeps its mark and
  // the marking goes on. Plane -1 is refused.
  int markSamePixel3DMk1(int plane, int u, int v, int tolerance);
  int markSamePixel3DMk2(int plane, int u, int v, int tolerance);

  // ---- Neighbours of one voxel ----
  // In-plane neighbours: coronal x+-1, y+-1; sagittal y+-1, z+-1; axial x+-1, z+-1. A fixed
  // coordinate of -1 is the display slice. The number of neighbours marked (MkMk) or counted.
  int markNeighbor2DMkMk(unsigned short mark, int plane, int x, int y, int z, int low, int high);
  // Qualifying: tissue in [low, high] that is neither Mk1 nor Mk2; unmarked ones get Mk1.
  int markNeighbor2DMk1(int plane, int x, int y, int z, int low, int high);
  // Qualifying: tissue in [low, high] that is unmarked or above Mk4; unmarked ones get Mk2.
  int markNeighbor2DMk2(int plane, int x, int y, int z, int low, int high);
  // The six neighbours; unmarked tissue in [low, high] gets the mark.
  int markNeighbor3DMk1(int x, int y, int z, int low, int high);
  int markNeighbor3DMkMk(int x, int y, int z, int low, int high, unsigned short mark);

  // ---- Boundaries ----
  // Along Z, Y and X every voxel is compared with its predecessor on the line: below the display
  // minimum m, the predecessor gets Mk1 when above m; otherwise the voxel gets Mk1 when its
  // predecessor is below m or the grey step is at least gradient. Decided on the words as they
  // were before the call. 1.
  int markEdgePt3DMk1(int unused, int gradient);
  // The first and the last tissue voxel of every line along Z, Y and X get Mk1. 1.
  int markSurfacePointsMk1(int unused);

 private:
  // The slice words of a plane (unknown plane: false), with the position clamped.
  bool sliceWords(int plane, int position, Slice& s);
  template <class F>
  void forSlice(const Slice& s, F f);
  template <class F>
  void forVolume(F f);
  int deleteInSlice(int plane, int position, bool reportPlane, bool (*doomed)(WORD, WORD), WORD mark);
  int markCube(int xFrom, int xTo, int yFrom, int yTo, int zFrom, int zTo, int set, WORD code);
  int markSlice(int plane, int position, bool set, WORD code, INT64* changed);
  // The seed voxel of a slice position; false when it lies outside the volume.
  bool seedVoxel(int plane, int position, int u, int v, INT64& x, INT64& y, INT64& z);
  INT64 displaySlice(int plane) const;
  // The word index of the seed (u, v) in the display slice of a plane when it is unmarked
  // tissue inside the volume, else -1.
  INT64 freeSeed(int plane, int u, int v);
  // Sends plane 10, 11 and 12 to the coronal, sagittal and axial forms; "Wrong paint plane" and
  // 0 for other codes.
  int dispatchSlice(int plane, const std::function<int(int)>& slice);
  int markSamePixel3D(int plane, int u, int v, int tolerance, WORD code);
};
