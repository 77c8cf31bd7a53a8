// C3DPtB3Edit: skin cuts (peeling the outermost tissue voxel off every scan line of the volume
// or of one slice), deletions by visibility, by surface and by position, and the square slice
// brush that erases, marks or writes voxels with undo records in the volume's point bag.
//
// Planes: 10 coronal (u = X, v = Y), 11 sagittal (u = Z, v = Y), 12 axial (u = X, v = Z); a
// position of -1 is the volume's display slice along the fixed axis.
#pragma once

#include "afx/Types.h"
#include "anatomy/segmentation/3DPtB2cNeighborGradientOperator.h"

class C3DPtB3Edit : public C3DPtB2cNeighborGradientOperator {
 public:
  // The edit option 10 and trace width 2.
  C3DPtB3Edit();
  ~C3DPtB3Edit() override = default;

  // Skin cuts. A scan line is walked from its face inwards and its first non-zero word
  // (grey or mark) becomes 0. Back and front walk along Z from z = 0 and z = NZ-1, bottom and
  // top along Y, left and right along X. whole != 0 peels the side of the whole volume;
  // otherwise only the scan lines inside one slice: back and front on planes 11 (posA = X) and
  // 12 (posB = Y), bottom and top on 10 (posB = Z) and 11 (posA = X), left and right on 10
  // (posB = Z) and 12 (posA = Y). A slice outside its axis or a plane the side does not
  // support is reported and gives 0; without voxel data 0 silently; else the renderer's planes
  // are rebuilt and the result is 1.
  int cutSkinBack(int whole, int plane, int posA, int posB);
  int cutSkinFront(int whole, int plane, int posA, int posB);
  int cutSkinBottom(int whole, int plane, int posA, int posB);
  int cutSkinTop(int whole, int plane, int posA, int posB);
  int cutSkinLeft(int whole, int plane, int posA, int posB);
  int cutSkinRight(int whole, int plane, int posA, int posB);
  // Front, back, top, bottom, right and left of the whole volume in that order; 1, or 0
  // without voxel data.
  int cutSkinAll();
  // The four sides that lie in one slice (-1: the display slice); 1.
  int cutSkinPlaneAxial(int position);
  int cutSkinPlaneCoronal(int position);
  int cutSkinPlaneSagittal(int position);

  // Deletes every voxel whose six face neighbours are all non-zero words with grey at least
  // the display minimum; voxels on a face of the volume stay. Decisions read the words as they
  // were before the pass, so a solid block keeps exactly its shell. 1, or 0 without voxel data
  // or (after "Not enough memory") when the working slabs cannot be allocated.
  int deleteNonSurfacePts();
  // Deletes every non-zero voxel outside (NonVisible) or inside (Visible) the display window
  // [minimum, maximum]; 1, or 0 without voxel data.
  int deleteNonVisible3DPts();
  int deleteVisible3DPts();
  // Deletes every non-zero voxel of the slice outside the inclusive rectangle uFrom..uTo by
  // vFrom..vTo (an end of -1 is the last index; all clamped). Other planes change nothing. 1,
  // or 0 without voxel data.
  int deleteRectOut(int unused, int plane, int position, int uFrom, int uTo, int vFrom, int vTo);

  // The brush covers u = uFrom .. uFrom+size-1 by v = vFrom .. vFrom+size-1, cut to the slice
  // (the last row and column can be reached); the position is clamped. A negative size gives 0;
  // without voxel data "No volume data for writing" (erasher: "No volume data for erashing")
  // and 0; an unknown plane "Wrong plan " and 0 (erasher: 1, no change). The operations that
  // record undo first add (index, old word) of every brush voxel to the volume's point bag;
  // when the bag cannot grow ("Not enough memory") nothing is changed and the result is 0.
  //
  // Deletes the brush voxels without undo records.
  int erasher(int unused, int plane, int position, int uFrom, int vFrom, unsigned size);
  // Deletes the brush voxels.
  int ptEraseVxl_2D(int position, int uFrom, int vFrom, int size, int plane);
  // Unmarks the brush voxels that carry mark (plane -1: the renderer's plane).
  int ptEraseMkMks_2D(unsigned short mark, int uFrom, int vFrom, int size, int position, int plane);
  // Marks the unmarked tissue voxels (grey above 0) of the brush (plane -1: the renderer's).
  int ptMkMk_2D(unsigned short mark, int uFrom, int vFrom, int size, int position, int plane);
  // Writes value, clamped into the grey bits, into the brush voxels and keeps their marks; a
  // grey of 0 deletes the voxel.
  int write2D(int plane, int position, int uFrom, int vFrom, unsigned size, unsigned short value);

 protected:
  // Unmark every brush voxel whatever its mark.
  int ptEraseMk1_2D(int position, int uFrom, int vFrom, int size, int plane);
  int ptEraseMk2_2D(int position, int uFrom, int vFrom, int size, int plane);
  // Mark the unmarked tissue voxels of the brush with mark 1 or mark 2.
  int ptMk1_2D(int position, int uFrom, int vFrom, unsigned size, int plane);
  int ptMk2_2D(int position, int uFrom, int vFrom, unsigned size, int plane);

 private:
  enum Side { kBack, kFront, kBottom, kTop, kLeft, kRight };
  int cutSkin(Side side, int whole, int plane, int posA, int posB);
  // The brush pass shared by erasher, the pt operations and write2D; change maps an old word
  // to its new one.
  template <class Change>
  int brush(const char* noData, bool undo, bool quietPlane, int plane, int position, INT64 uFrom, INT64 vFrom,
            INT64 size, Change change);
  int deleteByWindow(bool inside);
  void refreshPlanes();
};
