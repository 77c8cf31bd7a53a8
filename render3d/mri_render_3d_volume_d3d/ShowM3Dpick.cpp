// The Direct3D pick markers and the pick archive.
#include "render3d/mri_render_3d_volume_d3d/ShowM3Dpick.h"

#include "afx/Archive.h"
#include "afx/MessageBox.h"
#include "outside/common_analysis_data/AnalysisRecords.h"
#include "render3d/d3d_11/M3Dqv.h"

#include <utility>

namespace {
const char* const kTag = "3DPICKQV";
const char* const kWrongFormat = "Wrong pick file format or version ";
}  // namespace

CShowM3Dpickqv::CShowM3Dpickqv() = default;
CShowM3Dpickqv::~CShowM3Dpickqv() = default;

void CShowM3Dpickqv::pickCentre(double& x, double& y, double& z) const {
  x = (pick->sliceX - pick->sizeX / 2) * pick->spaceX;
  y = (pick->sliceY - pick->sizeY / 2) * pick->spaceY;
  z = (pick->sliceZ - pick->sizeZ / 2) * pick->spaceZ;
}

int CShowM3Dpickqv::drawPick(C3DPickqv* record) {
  // Kept even when nothing is drawn, because drawPickPoint and the colour setters read it later.
  // The record must outlive that use, and null clears it.
  pick = record;
  if (!pick || !pick->pickerShown || !engine) return 0;
  double cx = 0, cy = 0, cz = 0;
  pickCentre(cx, cy, cz);
  // One spacing to each side makes the box two voxels wide on each axis.
  const float x0 = float(cx - pick->spaceX), x1 = float(cx + pick->spaceX);
  const float y0 = float(cy - pick->spaceY), y1 = float(cy + pick->spaceY);
  const float z0 = float(cz - pick->spaceZ), z1 = float(cz + pick->spaceZ);
  shapes.m_pEngine = engine;
  // The faces at z + vz and z - vz, then the four edges along z.
  for (float z : {z1, z0}) {
    shapes.fs00LineCylindP2(x0, y0, z, x1, y0, z);
    shapes.fs00LineCylindP2(x1, y0, z, x1, y1, z);
    shapes.fs00LineCylindP2(x1, y1, z, x0, y1, z);
    shapes.fs00LineCylindP2(x0, y1, z, x0, y0, z);
  }
  for (auto [x, y] : {std::pair{x0, y1}, {x1, y1}, {x0, y0}, {x1, y0}}) shapes.fs00LineCylindP2(x, y, z0, x, y, z1);
  return 1;
}

int CShowM3Dpickqv::drawPickPoint(const unsigned short* voxels, int low, int high) {
  if (!pick) return 0;
  WORD grey = 0;
  if (!pick->getPickedGrey(voxels, grey)) return 0;
  // Stored before the tests below, so the record gets the grey value even when no marker is drawn.
  pick->value = grey;
  // Both bounds are inclusive, and grey 0 is not drawn even if low is 0.
  if (!pick->pickerShown || grey == 0 || grey < low || grey > high) return 0;
  // 4095 becomes 255 and 1600 becomes 100. The colour is set before drawSphere, which hands
  // pointMaterial to the shape.
  setMK2Color(static_cast<unsigned char>(grey >> 4));  // the 12-bit level on the 8-bit colour scale
  double x = 0, y = 0, z = 0;
  pickCentre(x, y, z);
  return drawSphere(x, y, z, pick->spaceX + pick->spaceY + pick->spaceZ);
}

int CShowM3Dpickqv::drawSphere(double x, double y, double z, double size) {
  if (!engine) return 0;
  shapes.m_pEngine = engine;
  shapes.makeMSphere(float(size), 16, 16, &pointMaterial);
  shapes.fs02Sphere(float(x), float(y), float(z));
  return 1;
}

int CShowM3Dpickqv::setMK2Color(unsigned char value) {
  const int mode = pick ? pick->planeColor : 0;
  COLORREF colour = RGB(value, value, value);
  // A COLORREF keeps red in its lowest byte and green in the next, so 100 becomes 0x64, pure red,
  // in mode 1 and 0x6400, pure green, in modes 2 and 3. Other modes stay grey.
  if (mode == 1) colour = value;
  else if (mode == 2 || mode == 3) colour = COLORREF(value) << 8;
  pointMaterial.initMaterialColorDAS(colour);
  return 1;
}

int CShowM3Dpickqv::setMK1Color() {
  if (!pick) return 0;
  pickMaterial.initMaterialColorDAS(pick->color);
  return 1;
}

int CShowM3Dpickqv::initPickMaterial() {
  pointMaterial.initMaterialDefault();
  pickMaterial.initMaterialDefault();
  return 1;
}

int CShowM3Dpickqv::serialize(CArchive& ar) {
  if (ar.IsStoring()) {
    // Tag and version go first, so that loading can reject a foreign archive before a material is
    // read.
    ar << CString(kTag) << INT32(kVersion);
    const int ok = serialize20100528(ar);
    ar.Flush();
    return ok;
  }
  CString tag;
  ar >> tag;
  // The tag is compared without regard to case, whereas the version below must match exactly.
  if (tag.CompareNoCase(CString(kTag)) != 0) {
    AfxMessageBox(kWrongFormat);
    return 0;
  }
  INT32 version = 0;
  ar >> version;
  if (version != kVersion) {
    AfxMessageBox(kWrongFormat);
    return 0;
  }
  return serialize20100528(ar);
}

int CShowM3Dpickqv::serialize20100528(CArchive& ar) {
  // The pick material comes before the point material, the order in which loading reads them. If
  // the first fails, the second is not written.
  if (ar.IsStoring()) return pickMaterial.serialize(ar) && pointMaterial.serialize(ar) ? 1 : 0;
  // Read into copies: a refused or cut-short archive leaves both materials as they were.
  CMMaterialqv pickRead = pickMaterial, pointRead = pointMaterial;
  if (!pickRead.serialize(ar) || !pointRead.serialize(ar)) return 0;
  pickMaterial = pickRead;
  pointMaterial = pointRead;
  return 1;
}
