// The voxel cell tables and their corner and face gradients.
#include "render3d/mri_render_3d_volume_d3d/VlmPt2RndCell.h"

CVlmPt2RndCell::CVlmPt2RndCell() {
  initVF6();
  initNF6();
  initVI6();
  initVF8();
  initVI8();
}
int CVlmPt2RndCell::initVI8() { return 1; }
int CVlmPt2RndCell::initVF8() { return 1; }
int CVlmPt2RndCell::initVI6() { return 1; }
int CVlmPt2RndCell::initVF6() { return 1; }
int CVlmPt2RndCell::initNF6() { return 1; }
int CVlmPt2RndCell::getNml8Pt(INT64, INT64, INT64, INT64, unsigned short, float**) { return 0; }
int CVlmPt2RndCell::getNml6Pt(INT64, INT64, INT64, INT64, unsigned short, float**) { return 0; }
double CVlmPt2RndCell::scale() const { return 1.0; }
