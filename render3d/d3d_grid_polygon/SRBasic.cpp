// The corner and edge tables of CSRBasic; the case tables are in SRBasicTables.cpp.
#include "render3d/d3d_grid_polygon/SRBasic.h"

// Defines the cube corner offsets, edge endpoints and edge directions, and counts the vertices of
// a triangle case. Edge directions are end corner minus start corner, so the corner and edge
// tables must change together.
const int32_t CSRBasic::mc8PtID[8][3] = {{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0},
                                         {0, 0, 1}, {1, 0, 1}, {1, 1, 1}, {0, 1, 1}};
const int32_t CSRBasic::mc12EdgID[12][2] = {{0, 1}, {1, 2}, {2, 3}, {3, 0}, {4, 5}, {5, 6},
                                            {6, 7}, {7, 4}, {0, 4}, {1, 5}, {2, 6}, {3, 7}};
const float CSRBasic::mc12EdgDir[12][3] = {{1, 0, 0},  {0, 1, 0}, {-1, 0, 0}, {0, -1, 0}, {1, 0, 0}, {0, 1, 0},
                                           {-1, 0, 0}, {0, -1, 0}, {0, 0, 1}, {0, 0, 1},  {0, 0, 1}, {0, 0, 1}};
const int32_t CSRBasic::mcg8PtID[8][3] = {{0, 0, 0}, {1, 0, 0}, {1, 0, 1}, {0, 0, 1},
                                          {0, 1, 0}, {1, 1, 0}, {1, 1, 1}, {0, 1, 1}};
// Negating z after the exchange makes this a rotation of mc8PtID, not a mirror image.
const int32_t CSRBasic::mcx8PtID[8][3] = {{0, 0, 0},  {1, 0, 0}, {1, 0, -1}, {0, 0, -1},
                                          {0, 1, 0}, {1, 1, 0}, {1, 1, -1}, {0, 1, -1}};
const int32_t CSRBasic::smooth6Pt[6][3] = {{-1, 0, 0}, {1, 0, 0}, {0, -1, 0}, {0, 1, 0}, {0, 0, -1}, {0, 0, 1}};

int CSRBasic::caseVertexCount(int c) {
  if (c < 0 || c > 255) return 0;
  // Only each triple's first entry is tested: a one-triangle case has -1 at entry 3 and gives 3.
  int n = 0;
  while (n < 15 && mc256T16Tri[c][n] >= 0) n += 3;
  return n;
}
