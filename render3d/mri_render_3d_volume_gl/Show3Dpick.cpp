// The pick box, the picked-point sphere and the pick file.
#include "render3d/mri_render_3d_volume_gl/Show3Dpick.h"

#include "afx/Archive.h"
#include "afx/MessageBox.h"
#include "afx/String.h"
#include "outside/common_analysis_data/AnalysisRecords.h"
#include "render3d/gl/GLShapes.h"

#include <GL/gl.h>
#include <GL/glu.h>

namespace {
// Marks the picked voxel with a wire box and a sphere, and stores or loads the two marker
// materials. drawPick comes first, since it keeps the record that the sphere and the marker
// colours read later. That record is borrowed, so it must stay alive until another one, or null,
// is passed in.
const char kTag[] = "3DPICKQV";
const char kWrongFile[] = "Wrong pick file format or version ";
}  // namespace

void CShow3Dpickqv::pickCentre(double c[3]) const {
  const C3DPickqv& p = *pickRecord;
  // Half the size is the origin: slice 130 of 256 at spacing 0.5 lies at (130 - 128) * 0.5 = 1.
  c[0] = (p.sliceX - p.sizeX / 2) * p.spaceX;
  c[1] = (p.sliceY - p.sizeY / 2) * p.spaceY;
  c[2] = (p.sliceZ - p.sizeZ / 2) * p.spaceZ;
}

int CShow3Dpickqv::drawPick(C3DPickqv* record) {
  // Kept before the test, so a null record also drops the previous one and drawPickPoint then
  // draws nothing.
  pickRecord = record;
  if (!record || record->pickerShown == 0) return 0;
  double c[3];
  pickCentre(c);
  const float vx = float(record->spaceX), vy = float(record->spaceY), vz = float(record->spaceZ);
  const float x0 = float(c[0]) - vx, x1 = float(c[0]) + vx;
  const float y0 = float(c[1]) - vy, y1 = float(c[1]) + vy;
  const float z0 = float(c[2]) - vz, z1 = float(c[2]) + vz;
  pointMaterial.setCurrentColorAmbt255(255, 255, 0);
  glLineWidth(6.0f);
  glDrawBoxEdges(x0, x1, y0, y1, z0, z1);
  return 1;
}

int CShow3Dpickqv::drawPickPoint(const WORD* words, int low, int high) {
  if (!pickRecord) return 0;
  WORD grey = 0;
  if (!pickRecord->getPickedGrey(words, grey)) return 0;
  // The value is stored ahead of the tests below, so it is updated even when the marker is hidden
  // or the grey level is out of range.
  pickRecord->value = grey;
  if (pickRecord->pickerShown == 0 || grey == 0 || grey > high || grey < low) return 0;
  // The colour takes the upper eight of the twelve grey bits.
  setMK2Color(static_cast<unsigned char>(grey >> 4));
  double c[3];
  pickCentre(c);
  // The radius is the sum of the three spacings, so the sphere encloses the box of drawPick:
  // spacings of 1 give a radius of 3, while the box corners are about 1.73 away.
  drawSphere(c[0], c[1], c[2], pickRecord->spaceX + pickRecord->spaceY + pickRecord->spaceZ);
  return 1;
}

int CShow3Dpickqv::drawSphere(double x, double y, double z, double r) {
  glPushMatrix();
  glShadeModel(GL_SMOOTH);
  glTranslated(x, y, z);
  GLUquadric* q = gluNewQuadric();
  // gluNewQuadric gives null when memory runs out; the sphere is then left out, but the matrix is
  // still popped.
  if (q) {
    gluQuadricDrawStyle(q, GLU_FILL);
    gluQuadricNormals(q, GLU_SMOOTH);
    gluSphere(q, r, 15, 10);
    gluDeleteQuadric(q);
  }
  glPopMatrix();
  return 1;
}

int CShow3Dpickqv::setMK1Color() {
  if (!pickRecord) return 0;
  pickMaterial.setCurrentColorAmbt(pickRecord->color);
  return 1;
}

int CShow3Dpickqv::setMK2Color(unsigned char value) {
  const float v = value;
  const int mode = pickRecord ? pickRecord->planeColor : 0;
  if (mode == 1)
    pointMaterial.setMtColorAll255(v, 0, 0);
  else if (mode == 2 || mode == 3)
    pointMaterial.setMtColorAll255(0, v, 0);
  else
    pointMaterial.setMtColorAll255(v, v, v);
  return 1;
}

int CShow3Dpickqv::initPickMaterial() {
  pointMaterial.setMaterialAll2Default();
  pickMaterial.setMaterialAll2Default();
  return 1;
}

int CShow3Dpickqv::serialize(CArchive& ar) {
  if (ar.IsStoring()) {
    ar << CString(kTag) << INT32(kVersion);
    if (!serialize20100528(ar)) return 0;
    ar.Flush();
    return 1;
  }
  CString tag;
  ar >> tag;
  if (tag.CompareNoCase(CString(kTag)) != 0) {
    AfxMessageBox(CString(kWrongFile));
    return 0;
  }
  INT32 version = 0;
  ar >> version;
  // Just the one version is accepted, older and newer ones alike being refused, so a changed
  // layout needs its own version number and reader.
  if (version != kVersion) {
    AfxMessageBox(CString(kWrongFile));
    return 0;
  }
  return serialize20100528(ar);
}

int CShow3Dpickqv::serialize20100528(CArchive& ar) {
  // The order is the file layout for both directions. When the pick material fails, the point
  // material is not tried.
  return pickMaterial.Serialize(ar) && pointMaterial.Serialize(ar) ? 1 : 0;
}
