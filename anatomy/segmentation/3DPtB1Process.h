// C3DPtB1Process: the lowest and highest grey inside a cube, or inside a rectangle, ellipse or
// polygon of one slice, optionally marking the unmarked voxels inside.
#pragma once

#include "anatomy/segmentation/3DPtB0Base.h"

class C3DPtB1Process : public C3DPtB {
 public:
  C3DPtB1Process() = default;
  ~C3DPtB1Process() override = default;

  // All bounds inclusive, each clamped into its axis. The number of voxels inside; 0 when
  // none (minGrey and maxGrey then hold the grey at the clamped first corner) or, with
  // "Clean empty cube", without voxel data.
  int getCubeVoxelRange(int xFrom, int xTo, int yFrom, int yTo, int zFrom, int zTo, int& minGrey, int& maxGrey,
                        bool mark, unsigned short code);
  // Plane -1 is the renderer's plane, position -1 the volume's slice along the fixed axis;
  // the position is clamped into that axis. The rectangle covers uFrom .. uTo-1 and
  // vFrom .. vTo-1; an end of -1, or one past the volume, is the axis size, so the last row
  // and column can be reached. 1 when the plane is known.
  int getRectVoxelRange(int uFrom, int vFrom, int uTo, int vTo, int& minGrey, int& maxGrey, int position, int plane,
                        bool mark, unsigned short code);
  // The axis-aligned ellipse inscribed in the (clamped) box; 1 when it was scanned.
  int getEllipseVoxelRange(int uFrom, int vFrom, int uTo, int vTo, int& minGrey, int& maxGrey, int position,
                           int plane, bool mark, unsigned short code);
  // The renderer's working polygon on the slice; 1 when the plane was scanned.
  int getPolygonVoxelRange(int& minGrey, int& maxGrey, int position, int plane, bool mark, unsigned short code);

 protected:
  // The slice of a plane: its in-plane sizes, the clamped position, and the word steps of u
  // and v from the slice's first word. False for an unknown plane code or without a volume.
  struct Slice {
    INT64 nu = 0, nv = 0;
    INT64 position = 0;
    INT64 base = 0, du = 0, dv = 0;
  };
  bool sliceOf(int plane, int position, Slice& s) const;
  // Calls visit(u, v) for every point of the slice: v outer on the sagittal plane (11), u outer
  // on the others.
  template <class F>
  static void forSlicePoints(const Slice& s, int plane, F visit) {
    if (plane == 11) {
      for (INT64 v = 0; v < s.nv; ++v)
        for (INT64 u = 0; u < s.nu; ++u) visit(u, v);
    } else {
      for (INT64 u = 0; u < s.nu; ++u)
        for (INT64 v = 0; v < s.nv; ++v) visit(u, v);
    }
  }
  // The axis-aligned ellipse inscribed in the box of the (clamped, inclusive) corners: its
  // centre and radii, truncated to whole points, and whether a point lies strictly inside.
  struct Ellipse {
    INT64 cu, cv, ru, rv;
    Ellipse(INT64 u0, INT64 v0, INT64 u1, INT64 v1)
        : cu(static_cast<INT64>(static_cast<double>(u0 + u1) * 0.5)),
          cv(static_cast<INT64>(static_cast<double>(v0 + v1) * 0.5)),
          ru(static_cast<INT64>(static_cast<double>(u1 - u0) * 0.5)),
          rv(static_cast<INT64>(static_cast<double>(v1 - v0) * 0.5)) {}
    bool empty() const { return ru <= 0 || rv <= 0; }
    bool inside(INT64 u, INT64 v) const {
      const double a = static_cast<double>(v - cv) / static_cast<double>(rv);
      const double b = static_cast<double>(u - cu) / static_cast<double>(ru);
      return a * a + b * b < 1.0;
    }
  };
  // Calls visit(u, v) for every slice point inside that ellipse; false, visiting nothing,
  // when a radius is 0.
  template <class F>
  static bool forEllipsePoints(const Slice& s, INT64 u0, INT64 v0, INT64 u1, INT64 v1, F visit) {
    const Ellipse e(u0, v0, u1, v1);
    if (e.empty()) return false;
    const INT64 r = e.ru > e.rv ? e.ru : e.rv;
    for (INT64 u = e.cu - r; u <= e.cu + r; ++u)
      for (INT64 v = e.cv - r; v <= e.cv + r; ++v) {
        if (!e.inside(u, v)) continue;
        if (u < 0 || u >= s.nu || v < 0 || v >= s.nv) continue;
        visit(u, v);
      }
    return true;
  }
  int resolvePlane(int plane);
  // The common start of the rectangle and the ellipse: the box test as passed, the outputs
  // set to 0, the slice; false (after "Wrong plan " for an unknown plane) when refused.
  bool openBox(int uFrom, int vFrom, int uTo, int vTo, int& minGrey, int& maxGrey, int position, int plane,
               Slice& s);
};
