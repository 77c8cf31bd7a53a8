// Axis maps between the head frames, fiducial transfer, MNI-to-Talairach transforms and the
// brain-area label files of the coordinate object.
#include "core/geometry/CoordinateProcess.h"

#include "core/geometry/Fiducial.h"


namespace {

// Every map reads all three components before it writes any, so that arguments bound to the
// same variable still see the old values.
struct Triple {
  double x, y, z;
};

inline Triple ctfToD3D(double x, double y, double z) { return {y, z, -x}; }
inline Triple d3dToCtf(double x, double y, double z) { return {-z, x, y}; }

inline int assign(const Triple& t, double& x, double& y, double& z) {
  x = t.x;
  y = t.y;
  z = t.z;
  return 1;
}

// MNI2Talx coefficients of the y, z plane; x is scaled by kTalX. Above and below z = 0 the
// matrices share their first column, so the map is continuous and one-to-one.
constexpr double kTalX = 0.99;
constexpr double kYY = 0.9688, kZY = 0.0485;
constexpr double kYZUp = 0.046, kZZUp = 0.9189;
constexpr double kYZDown = 0.042, kZZDown = 0.839;

}  // namespace

// CCoordinateProcess

CCoordinateProcess::CCoordinateProcess() {
  frameTal.frameName = "Tal";
  frameMni.frameName = "MNI";
}

int CCoordinateProcess::cvtCtf_D3Dqv(double& x, double& y, double& z) { return assign(ctfToD3D(x, y, z), x, y, z); }

int CCoordinateProcess::cvtD3Dqv_ctf(double& x, double& y, double& z) { return assign(d3dToCtf(x, y, z), x, y, z); }

int CCoordinateProcess::cvtCtf_D3Dqv_rotat(double& x, double& y, double& z) { return assign({y, z, x}, x, y, z); }

int CCoordinateProcess::cvtD3Dqv_ctf_Rotat(double& x, double& y, double& z) { return assign({z, x, y}, x, y, z); }

int CCoordinateProcess::cvtCtf_OpenGL(double& x, double& y, double& z) { return assign({y, z, x}, x, y, z); }

int CCoordinateProcess::cvtCtf_D3DqvA3(double p[3]) {
  if (!p) return 0;
  return cvtCtf_D3Dqv(p[0], p[1], p[2]);
}

int CCoordinateProcess::cvtD3Dqv_ctfA3(double p[3]) {
  if (!p) return 0;
  return cvtD3Dqv_ctf(p[0], p[1], p[2]);
}

int CCoordinateProcess::cleanPtrBal(CPtrArray& labels) { return CBrainRegion::cleanPtrBal(labels); }

// CCoordinateProcess02MD

int CCoordinateProcess02MD::setFidsCtf2Qv(const CPoint3Du& nasion, const CPoint3Du& left, const CPoint3Du& right,
                                          CFiducialqv& fids) {
  const Triple n = ctfToD3D(nasion.x, nasion.y, nasion.z);
  const Triple l = ctfToD3D(left.x, left.y, left.z);
  const Triple r = ctfToD3D(right.x, right.y, right.z);
  fids.setNasionf(n.x, n.y, n.z);
  fids.setLeftEarf(l.x, l.y, l.z);
  fids.setRightEarf(r.x, r.y, r.z);
  return 1;
}

int CCoordinateProcess02MD::setFidsQv2Ctf(const CFiducialqv& fids, CPoint3Du& nasion, CPoint3Du& left,
                                          CPoint3Du& right) {
  double p[3][3];
  fids.getNasion(p[0][0], p[0][1], p[0][2]);
  fids.getLeftEar(p[1][0], p[1][1], p[1][2]);
  fids.getRightEar(p[2][0], p[2][1], p[2][2]);
  CPoint3Du* out[3] = {&nasion, &left, &right};
  for (int i = 0; i < 3; ++i) {
    const Triple t = d3dToCtf(p[i][0], p[i][1], p[i][2]);
    *out[i] = {t.x, t.y, t.z};
  }
  return 1;
}

int CCoordinateProcess02MD::setQvFid2CtfFid(const CFiducialqv& fids, Fid3Points& pts) {
  return setFidsQv2Ctf(fids, pts.nasion, pts.leftEar, pts.rightEar);
}

int CCoordinateProcess02MD::setPuCtf2QvA4(const CPoint3Du& p, double out[]) {
  if (!out) return 0;
  const Triple t = ctfToD3D(p.x, p.y, p.z);
  out[0] = t.x;
  out[1] = t.y;
  out[2] = t.z;
  return 1;
}

// CCoordinateProcess03Neuromag_CTF

int CCoordinateProcess03Neuromag_CTF::setCtfPosOri(double* pos, double* ori, int count) {
  (void)pos;
  (void)ori;
  (void)count;
  return 0;
}

// CCoordinateProcess06MNI_Talairach

int CCoordinateProcess06MNI_Talairach::MNI2Tal(double* mni, double* tal) {
  if (!mni || !tal) return 0;
  const double x = mni[0], y = mni[1], z = mni[2];
  tal[0] = 0.88 * x - 0.8;
  tal[1] = 0.97 * y - 3.32;
  tal[2] = 0.05 * y + 0.88 * z - 0.44;
  return 1;
}

int CCoordinateProcess06MNI_Talairach::MNI2Talx(double* mni, double* tal) {
  if (!mni || !tal) return 0;
  const double x = mni[0], y = mni[1], z = mni[2];
  const bool up = z >= 0.0;
  tal[0] = kTalX * x;
  tal[1] = kYY * y + (up ? kYZUp : kYZDown) * z;
  tal[2] = kZY * y + (up ? kZZUp : kZZDown) * z;
  return 1;
}

int CCoordinateProcess06MNI_Talairach::Tal2MNIx(double* mni, double* tal) {
  if (!mni || !tal) return 0;
  const double x = tal[0], y = tal[1], z = tal[2];
  // Both matrices share the z row of their inverse up to the determinant, so the sign of
  // kYY * z - kZY * y tells on which side of z = 0 the MNI point lies.
  const bool up = kYY * z - kZY * y >= 0.0;
  const double yz = up ? kYZUp : kYZDown;
  const double zz = up ? kZZUp : kZZDown;
  const double det = kYY * zz - yz * kZY;
  mni[0] = x / kTalX;
  mni[1] = (zz * y - yz * z) / det;
  mni[2] = (kYY * z - kZY * y) / det;
  return 1;
}

int CCoordinateProcess06MNI_Talairach::myPt2Tal(double* p, double* tal) {
  if (!p || !tal || frameTal.originSet == 0) return 0;
  const double* o = frameTal.refValues + 6;
  const double x = -(p[0] - o[0]);
  const double y = -(p[1] - o[1]);
  const double z = p[2] - o[2];
  tal[0] = x;
  tal[1] = y;
  tal[2] = z;
  return 1;
}

// CCoordinateProcess09File

int CCoordinateProcess09File::openBrainAreaLabelMe() { return labelMe.openBrainPointLabel(); }
int CCoordinateProcess09File::openBrainAreaLabelTal() { return labelTal.openBrainPointLabel(); }
int CCoordinateProcess09File::openBrainAreaLabelMni() { return labelMni.openBrainPointLabel(); }
int CCoordinateProcess09File::saveBrainAreaLabelMe() { return labelMe.saveBrainPointLabel(); }
int CCoordinateProcess09File::saveBrainAreaLabelTal() { return labelTal.saveBrainPointLabel(); }
int CCoordinateProcess09File::saveBrainAreaLabelMni() { return labelMni.saveBrainPointLabel(); }
