// Helpers shared by the point-cloud renderers: the colour of a mark, a packed colour as the
// renderer's base colour, and the walk over the sampled voxels in the grey window.
#pragma once

#include "render3d/mri_render_3d_volume_gl/VlmRnd.h"

namespace vlmrnd {

// The colour of a voxel by its own mark code: marks 1 to 3 their colours, anything else
// (unmarked and mark 4 included) `otherwise`.
inline COLORREF markColour(const CVlmRnd& r, unsigned short mark, COLORREF otherwise) {
  switch (mark & 0xF000) {
    case 0x1000: return r.mark1Color;
    case 0x2000: return r.mark2Color;
    case 0x3000: return r.mark3Color;
    default: return otherwise;
  }
}

// The red, green and blue bytes of `c`, each divided by 256.
inline void toBase(COLORREF c, float* base) {
  base[0] = float(c & 0xFF) / 256.0f;
  base[1] = float((c >> 8) & 0xFF) / 256.0f;
  base[2] = float((c >> 16) & 0xFF) / 256.0f;
}

// The voxels, coordinate lists and steps are there to walk.
inline bool canWalk(const CVlmRnd& r) {
  return r.voxels && r.coordX && r.coordY && r.coordZ && r.stepX > 0 && r.stepY > 0 && r.stepZ > 0;
}

// Calls visit(word, x, y, z, index) for every sampled voxel from `first` by the steps up to
// n - 1 - `last` on each axis (inclusive) whose grey level lies in low .. high (both included).
template <class Visit>
void walkWindow(const CVlmRnd& r, INT64 first, INT64 last, INT64 low, INT64 high, Visit&& visit) {
  for (INT64 x = first; x <= r.nX - 1 - last; x += r.stepX)
    for (INT64 y = first; y <= r.nY - 1 - last; y += r.stepY)
      for (INT64 z = first; z <= r.nZ - 1 - last; z += r.stepZ) {
        const INT64 i = (x * r.nY + y) * r.nZ + z;
        const WORD w = r.voxels[i];
        const INT64 g = w & 0x0FFF;
        if (g < low || g > high) continue;
        visit(w, x, y, z, i);
      }
}

// The same over the renderer's grey window.
template <class Visit>
void walkWindow(const CVlmRnd& r, INT64 first, INT64 last, Visit&& visit) {
  walkWindow(r, first, last, r.grayLow, r.grayHigh, static_cast<Visit&&>(visit));
}

// The selection box in voxel indices, bounds belonging to the box.
struct Box {
  INT64 xl = 0, xh = -1, yl = 0, yh = -1, zl = 0, zh = -1;
  bool outside(INT64 x, INT64 y, INT64 z) const {
    return x < xl || x > xh || y < yl || y > yh || z < zl || z > zh;
  }
};

}  // namespace vlmrnd
