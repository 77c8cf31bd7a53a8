// CMeshMaker6Picking: the cube walks and the drawing frame shared by every render variant of
// the mesh maker (which cubes a drawing of each kind takes, the mesh material, the grey and mark
// colours) and GL selection picking, which names each
// cube it draws with the GL name stack so that a hit record carries the cube's grid indices.
#pragma once

#include "render3d/mri_render_3d_surface_gl/MeshMaker4Fit4Pt.h"

#include <GL/gl.h>

class CMeshMaker6Picking : public CMeshMaker4Fit4Pt {
 public:
  // The caller has entered GL selection mode. 0 without a volume or a grid; then by point set:
  // 31 the cross-section cubes, 100, 101, 103 to 109 and 111 the cubes outside the selection box
  // then those on its faces, 21 those on its faces; 1. Any other point set: 0.
  int picking(CAnaDataqv* volume);
  // Each names exactly the cubes the drawing of its kind draws. 1 (0 without a volume where one
  // is read).
  int pickingAll();
  int pickingCubeHideMore();
  int pickingCubeEdgeGrayScale();
  int pickingCubeCrossEdgeGrayScale();

 protected:
  // The cubes of one drawing: i, j, k from 1 while below the grid size minus 2 (every corner
  // keeps a neighbour on each side), the selection box as inclusive cell ranges and the grid
  // planes through the selection location.
  struct CubeWalk {
    INT64 end[3] = {0, 0, 0};
    INT64 box[6] = {0, -1, 0, -1, 0, -1};
    INT64 plane[3] = {-1, -1, -1};

    // Outside the box on at least one axis.
    bool outsideBox(INT64 i, INT64 j, INT64 k) const {
      return i < box[0] || i > box[1] || j < box[2] || j > box[3] || k < box[4] || k > box[5];
    }
    // On a face of the box, within the box's range on the other two axes.
    bool onBoxFace(INT64 i, INT64 j, INT64 k) const {
      const bool inI = i >= box[0] && i <= box[1], inJ = j >= box[2] && j <= box[3], inK = k >= box[4] && k <= box[5];
      return ((i == box[0] || i == box[1]) && inJ && inK) || ((j == box[2] || j == box[3]) && inI && inK) ||
             ((k == box[4] || k == box[5]) && inI && inJ);
    }
    bool onPlane(INT64 i, INT64 j, INT64 k) const { return i == plane[0] || j == plane[1] || k == plane[2]; }
  };
  enum class Cubes { All, HideMore, EdgeGrayScale, CrossEdge, OffPlane };
  // What a cube whose mark code is not 1, 2 or 3 takes: the basic colour, the marks colour, or
  // the colour last set.
  enum class MarkFallback { Basic, Marks, Keep };

  // The point sets drawn as the mesh outside the selection box plus the box faces: 100, 101,
  // 103 to 109 and 111.
  static bool isBoxSet(unsigned set) { return set == 100 || set == 101 || (set >= 103 && set <= 109) || set == 111; }
  CubeWalk cubeWalk() const;
  static bool takes(const CubeWalk& walk, Cubes cubes, INT64 i, INT64 j, INT64 k);
  // `fn(i, j, k)` for each cube of the walk that `cubes` takes, x slowest.
  template <class Fn>
  void forEachCube(const CubeWalk& walk, Cubes cubes, Fn&& fn) const {
    for (INT64 i = 1; i < walk.end[0]; ++i)
      for (INT64 j = 1; j < walk.end[1]; ++j)
        for (INT64 k = 1; k < walk.end[2]; ++k)
          if (takes(walk, cubes, i, j, k)) fn(i, j, k);
  }
  // The mark code (0 to 15) of the full-resolution voxel at grid point (i, j, k); the volume
  // must have voxels.
  unsigned markCode(const WORD* voxels, INT64 i, INT64 j, INT64 k) const;

  // The drawing frame shared by the variants: the mesh material with the mesh colour as its
  // ambient, `cubes` walked inside one triangle list with `kernel(i, j, k)`. 1.
  // With `reloadMeshColour` the merge colour falls back to the material's colour.
  template <class Kernel>
  int drawCubes(Cubes cubes, Kernel&& kernel, bool reloadMeshColour = false) {
    applyMeshMaterial();
    if (reloadMeshColour) reloadMeshColourFromMaterial();
    const CubeWalk walk = cubeWalk();
    glBegin(GL_TRIANGLES);
    forEachCube(walk, cubes, kernel);
    glEnd();
    return 1;
  }
  void applyMeshMaterial();
  // The grey-scale control of the volume, read again (the grey drawings follow it at once).
  void rereadGrayScale();
  // EdgeGrayScale with the grey kernel of merge `merge` (0 none, 1 sources, 2 dipoles).
  int drawEdgeGrayScale(int merge);
  int drawGrey(Cubes cubes, int merge);
  // Cube (i, j, k) through the grey kernel of merge `merge`, and that as a cube callback.
  void greyCube(int merge, INT64 i, INT64 j, INT64 k);
  auto greyKernel(int merge) {
    return [this, merge](INT64 i, INT64 j, INT64 k) { greyCube(merge, i, j, k); };
  }
  // LightMks (`other` Basic) or Mks (Marks) over `cubes` with `kernel`: each cube in the colour
  // of its mark, set as ambient and current colour (with plain GL calls when `plainGl`). 0
  // (with the message) without voxels.
  template <class Kernel>
  int drawByMarks(Cubes cubes, MarkFallback other, bool plainGl, Kernel&& kernel) {
    const WORD* voxels = voxelsOrSay();
    if (!voxels) return 0;
    applyMeshMaterial();
    const CubeWalk walk = cubeWalk();
    glBegin(GL_TRIANGLES);
    forEachCube(walk, cubes, [&](INT64 i, INT64 j, INT64 k) {
      setMarkColour(markCode(voxels, i, j, k), other, plainGl);
      kernel(i, j, k);
    });
    glEnd();
    return 1;
  }
  // The colour of mark `code` (1 to 3 the mark colours, any other by `other`) as GL ambient and
  // current colour, through the material or with plain GL calls. The volume must be bound.
  void setMarkColour(unsigned code, MarkFallback other, bool plainGl);
  // "No valume data for surface rendering" without a volume or voxels: null.
  const WORD* voxelsOrSay() const;
 private:
  int pickCubes(Cubes cubes);
};
