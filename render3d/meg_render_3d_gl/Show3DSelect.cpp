// The selection-box drawer.
#include "render3d/meg_render_3d_gl/Show3DSelect.h"

#include "render3d/gl/GLShapes.h"
#include "render3d/meg_render_3d_gl/GlMaterialCopy.h"
#include "ui/3DSelect.h"

#include <GL/gl.h>

// Draws the outline of a selection box and prepares the materials for its selected, unselected and
// cut-edge parts. drawSelect stores the box pointer without owning a copy, and the material
// setters read their colours and the cut-edge mode through it, so the box must outlive those
// calls. With no box stored, the setters apply no box colour and the mode counts as 0.
CShow3DSelect& CShow3DSelect::operator=(const CShow3DSelect& other) {
  box = other.box;
  copyWholeMaterial(selectMaterial, other.selectMaterial);
  copyWholeMaterial(nonSelectMaterial, other.nonSelectMaterial);
  copyWholeMaterial(cutEdgeMaterial, other.cutEdgeMaterial);
  copyWholeMaterial(frameMaterial, other.frameMaterial);
  return *this;
}

int CShow3DSelect::drawSelect(C3DSelectqv* b) {
  box = b;
  // A hidden box has already been stored at this point, so the material setters still use its
  // colours.
  if (!b || b->m_bShown == 0) return 0;
  frameMaterial.setMaterialAll2Default();
  frameMaterial.setCurrentColorAmbt(b->m_clrOutline);
  glLineWidth(6.0f);
  double lo[3], hi[3];
  b->getSelect8Pts4Draw(lo[0], hi[0], lo[1], hi[1], lo[2], hi[2]);
  const float x0 = float(lo[0]), x1 = float(hi[0]), y0 = float(lo[1]), y1 = float(hi[1]), z0 = float(lo[2]),
              z1 = float(hi[2]);
  glDrawBoxEdges(x0, x1, y0, y1, z0, z1);
  return 1;
}

int CShow3DSelect::setSelectMtl() {
  const int done = selectMaterial.initMaterial();
  // The box colour goes on after initMaterial, and its result then replaces the one from
  // initMaterial.
  return box ? selectMaterial.setCurrentColorAmbt(box->m_clrSelect) : done;
}

int CShow3DSelect::setNonSelectMtl() {
  const int done = nonSelectMaterial.initMaterial();
  return box ? nonSelectMaterial.setCurrentColorAmbt(box->m_clrNonSelect) : done;
}

int CShow3DSelect::cutMode() const { return box ? box->m_nCutEdgeColorMode : 0; }

int CShow3DSelect::setCutEdgeMtl(BYTE v) {
  const float c = v;
  switch (cutMode()) {
    case 1: return cutEdgeMaterial.setMtColorAll255(c, 0, 0);
    case 2:
    case 3: return cutEdgeMaterial.setMtColorAll255(0, c, 0);
    // Modes other than 1 to 3 give grey: v = 200 becomes (200, 200, 200), where mode 1 gives (200,
    // 0, 0).
    default: return cutEdgeMaterial.setMtColorAll255(c, c, c);
  }
}

int CShow3DSelect::setCutEdgeMtl_N1_P1(float x) {
  // Alpha is carried over from the current colour, so only red, green and blue follow x: 0.5 in
  // mode 2 gives (0, 0.5, 0, alpha).
  float rgba[4] = {x, x, x, static_cast<float>(cutEdgeMaterial.currentColor.alpha)};
  switch (cutMode()) {
    case 1: rgba[1] = rgba[2] = 0; break;
    case 2: rgba[0] = rgba[2] = 0; break;
    case 3: rgba[0] = rgba[1] = 0; break;
    default: break;
  }
  cutEdgeMaterial.setMtColorAll_N1_P1(rgba);
  return 1;
}

// The frame material is left out because drawSelect resets it before each outline.
int CShow3DSelect::initSelectMtl() {
  cutEdgeMaterial.setMaterialAll2Default();
  nonSelectMaterial.setMaterialAll2Default();
  selectMaterial.setMaterialAll2Default();
  return 1;
}
