// The selection-box drawer.
#include "render3d/mri_render_3d_volume_gl/Show3DSelect.h"

#include "ui/3DSelect.h"

#include <GL/gl.h>

// Draws a volume's selection box as unlit lines and holds the mid grey material for the region
// outside it.
CShow3DSelect::CShow3DSelect() {
  const CGrgba grey(0.5, 0.5, 0.5, 1.0);
  nonSelectMaterial.currentColor = grey;
  nonSelectMaterial.ambient = grey;
  nonSelectMaterial.diffuse = grey;
}

int CShow3DSelect::drawSelect(C3DSelectqv* selection) {
  if (!selection || selection->m_bShown == 0) return 0;
  double lo[3], hi[3];
  selection->getSelect8Pts4Draw(lo[0], hi[0], lo[1], hi[1], lo[2], hi[2]);
  // Lit lines would take their colour from the material, not from glColor3f. Just the lighting
  // switch is put back; the line width and current colour stay changed.
  const GLboolean lit = glIsEnabled(GL_LIGHTING);
  glDisable(GL_LIGHTING);
  glLineWidth(lineWidth);
  const COLORREF c = selection->m_clrSelect;
  // Red is in the low byte of a COLORREF. Dividing by 256 takes 255 to about 0.996.
  glColor3f(float(c & 0xFF) / 256.0f, float((c >> 8) & 0xFF) / 256.0f, float((c >> 16) & 0xFF) / 256.0f);
  glBegin(GL_LINES);
  // Along each axis a, the four edges at the corners of the other two axes.
  for (int a = 0; a < 3; ++a) {
    // For a = 1, b is 2 and d is 0.
    const int b = (a + 1) % 3, d = (a + 2) % 3;
    for (int corner = 0; corner < 4; ++corner) {
      double p[3];
      p[b] = (corner & 1) ? hi[b] : lo[b];
      p[d] = (corner & 2) ? hi[d] : lo[d];
      p[a] = lo[a];
      glVertex3dv(p);
      p[a] = hi[a];
      glVertex3dv(p);
    }
  }
  glEnd();
  if (lit) glEnable(GL_LIGHTING);
  return 1;
}

int CShow3DSelect::setNonSelectMtl() { return nonSelectMaterial.initMaterial(); }
