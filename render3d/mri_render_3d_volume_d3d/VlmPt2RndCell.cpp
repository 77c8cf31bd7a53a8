// The voxel cell tables and their corner and face gradients.
#include "render3d/mri_render_3d_volume_d3d/VlmPt2RndCell.h"

#include "anatomy/analysis_data/AnaData9File.h"
#include "outside/common_analysis_data/AnalysisRecords.h"

namespace {

constexpr int kCorners[8][3] = {{-1, -1, -1}, {1, -1, -1}, {-1, 1, -1}, {1, 1, -1},
                                {-1, -1, 1},  {1, -1, 1},  {-1, 1, 1},  {1, 1, 1}};
constexpr int kFaces[6][3] = {{-1, 0, 0}, {1, 0, 0}, {0, -1, 0}, {0, 1, 0}, {0, 0, -1}, {0, 0, 1}};
// The float face points list the y and z pairs the other way round.
constexpr float kFacesF[6][3] = {{-0.25f, 0, 0}, {0.25f, 0, 0}, {0, 0.25f, 0},
                                 {0, -0.25f, 0}, {0, 0, 0.25f}, {0, 0, -0.25f}};

// Each row (x, y, z) of `source` times `scale`, with w 1.
template <class T, class S, size_t N>
int fillTable(T (&table)[N][4], const S (&source)[N][3], T scale) {
  for (size_t i = 0; i < N; ++i) {
    for (int a = 0; a < 3; ++a) table[i][a] = T(source[i][a]) * scale;
    table[i][3] = T(1);
  }
  return 1;
}

}  // namespace

CVlmPt2RndCell::CVlmPt2RndCell() {
  initVF6();
  initNF6();
  initVI6();
  initVF8();
  initVI8();
}

int CVlmPt2RndCell::initVI8() { return fillTable(cornerI8, kCorners, 1); }
int CVlmPt2RndCell::initVF8() { return fillTable(cornerF8, kCorners, 0.25f); }
int CVlmPt2RndCell::initVI6() { return fillTable(faceI6, kFaces, 1); }
int CVlmPt2RndCell::initVF6() { return fillTable(faceF6, kFacesF, 1.0f); }
int CVlmPt2RndCell::initNF6() { return fillTable(faceN6, kFaces, 1.0f); }

const WORD* CVlmPt2RndCell::centreWord(INT64 x, INT64 y, INT64 z, INT64 slice, float** out) const {
  if (!anaData || !anaData->get3DPtData() || !out) return nullptr;
  return anaData->get3DPtData() + x * slice + y * anaData->dimZ + z;
}

double CVlmPt2RndCell::scale() const { return normalSettings ? normalSettings->normalScale : 1.0; }

int CVlmPt2RndCell::getNml6Pt(INT64 x, INT64 y, INT64 z, INT64 slice, unsigned short c, float** out) {
  const WORD* w = centreWord(x, y, z, slice, out);
  if (!w) return 0;
  const INT64 nz = anaData->dimZ;
  const double s = scale();
  // The lower and upper neighbour on each axis.
  const int lo[3] = {w[-slice] & 0x0FFF, w[-nz] & 0x0FFF, w[-1] & 0x0FFF};
  const int hi[3] = {w[slice] & 0x0FFF, w[nz] & 0x0FFF, w[1] & 0x0FFF};
  for (int f = 0; f < 6; ++f) {
    const int axis = f / 2;
    for (int a = 0; a < 3; ++a) {
      int d = lo[a] - hi[a];
      // On its own axis a face takes the one-sided difference toward its side.
      if (a == axis) d = f % 2 == 0 ? lo[a] - int(c) : int(c) - hi[a];
      out[f][a] = float(double(d) * s);
    }
  }
  // The two y faces both take the upper neighbour, in the order of the float face points
  // (face 2 at +y, face 3 at -y).
  out[2][1] = float(double(int(c) - hi[1]) * s);
  out[3][1] = float(double(hi[1] - int(c)) * s);
  return 1;
}

int CVlmPt2RndCell::getNml8Pt(INT64 x, INT64 y, INT64 z, INT64 slice, unsigned short c, float** out) {
  const WORD* w = centreWord(x, y, z, slice, out);
  if (!w) return 0;
  const INT64 nz = anaData->dimZ;
  const double s = scale();
  const int cc = c;
  const int A = w[-slice] & 0x0FFF;
  const int B = w[-nz] & 0x0FFF;
  const int C = w[-1] & 0x0FFF;
  const int D = w[nz] & 0x0FFF;
  const int E = w[nz - slice] & 0x0FFF;
  const int F = w[nz - 1] & 0x0FFF;
  const int G = w[1] & 0x0FFF;
  const int v[8][3] = {
      {A - cc, B - cc, C - cc}, {cc - A, B - cc, C - cc}, {A - cc, cc - D, F - cc}, {cc - E, cc - D, F - cc},
      {A - cc, B - cc, cc - G}, {cc - A, B - cc, cc - C}, {A - cc, cc - D, cc - F}, {cc - E, cc - D, cc - F},
  };
  for (int k = 0; k < 8; ++k)
    for (int a = 0; a < 3; ++a) out[k][a] = float(double(v[k][a]) * s);
  return 1;
}
