#include "render3d/multi_modal_integration/MultiModalUtility.h"

#include "anatomy/analysis_data/AnaData9File.h"
#include "core/geometry/Fiducial.h"
#include "dataset/megdata/MEGDataqv.h"
#include "source/volume_source_coherence_image/VolumSourcCoherencImag.h"
#include "source/volume_source_image/VolumSourcImag.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace {

// Degrees per radian as the read-outs have always used it.
constexpr double kDegPerRad = 57.29577951;

CPoint3Du minus(const CPoint3Du& a, const CPoint3Du& b) {
  CPoint3Du out;
  CVector03Meg::Subtract_Vect(a, b, out);
  return out;
}

CPoint3Du midpoint(const CPoint3Du& a, const CPoint3Du& b) {
  return {(a.x + b.x) / 2, (a.y + b.y) / 2, (a.z + b.z) / 2};
}

CPoint3Du cross(const CPoint3Du& a, const CPoint3Du& b) {
  return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
}

// Removes from v its component along n (n not zero).
void orthogonalise(const CPoint3Du& n, CPoint3Du& v) {
  const double f = CVector03Meg::SDot_Prod(n, v) / CVector03Meg::SDot_Prod(n, n);
  v = {v.x - f * n.x, v.y - f * n.y, v.z - f * n.z};
}

// The angles of the frame in CTF axes: the turns about z by -phi and about y by theta - pi/2
// bring the nasion direction n onto +x; the turn about x by psi then brings the left-ear
// direction l (made perpendicular to n) onto +y.
struct FrameAngles {
  CPoint3Du centre;
  double phi = 0, theta = 0, psi = 0;
};

FrameAngles frameAngles(const CPoint3Du& nasion, const CPoint3Du& left, const CPoint3Du& right) {
  FrameAngles a;
  a.centre = midpoint(left, right);
  const CPoint3Du n = minus(nasion, a.centre);
  CPoint3Du l = minus(left, a.centre);
  orthogonalise(n, l);
  const double nv[3] = {n.x, n.y, n.z};
  double pol[3];
  CVector03Meg::Cart_to_Pol(nv, pol);
  a.theta = pol[1];
  a.phi = pol[2];
  MATRIX4X4d m;
  CVector03Meg::SIdentMatrix(m);
  CM3DMath02Ctf::SsetRotateRad_ctf01(&m, 3, -a.phi);
  CM3DMath02Ctf::SsetRotateRad_ctf01(&m, 2, a.theta - std::numbers::pi / 2);
  CPoint3Du lt;
  CVector03Meg::STransform(l, m, lt);
  CVector03Meg::Unit_Vect(lt);
  const double alpha = std::acos(std::clamp(CVector03Meg::SDot_Prod(lt, {0, 1, 0}), -1.0, 1.0));
  a.psi = lt.z < 0 ? alpha : -alpha;
  return a;
}

void frameMatricesA(const FrameAngles& a, MATRIX4X4d* translation, MATRIX4X4d* rotation, MATRIX4X4d* combined) {
  const CPoint3Du shift{-a.centre.x, -a.centre.y, -a.centre.z};
  const auto turn = [&](MATRIX4X4d* m) {
    CM3DMath02Ctf::SsetRotateRad_ctf01(m, 3, -a.phi);
    CM3DMath02Ctf::SsetRotateRad_ctf01(m, 2, a.theta - std::numbers::pi / 2);
    CM3DMath02Ctf::SsetRotateRad_ctf01(m, 1, a.psi);
  };
  if (translation) {
    CVector03Meg::SIdentMatrix(*translation);
    CM3DMath02Ctf::SsetTransPu_ctf01(translation, shift);
  }
  if (rotation) {
    CVector03Meg::SIdentMatrix(*rotation);
    turn(rotation);
  }
  if (combined) {
    CVector03Meg::SIdentMatrix(*combined);
    CM3DMath02Ctf::SsetTransPu_ctf01(combined, shift);
    turn(combined);
  }
}

}  // namespace

CMultiModalUtility::CMultiModalUtility() = default;

// CMultiModalUtility00Basic

int CMultiModalUtility00Basic::getHeadCntMtrxA4Fid_ctf02(const CPoint3Du& nasion, const CPoint3Du& left,
                                                         const CPoint3Du& right, MATRIX4X4d* translation,
                                                         MATRIX4X4d* rotation, MATRIX4X4d* combined) {
  frameMatricesA(frameAngles(nasion, left, right), translation, rotation, combined);
  return 1;
}

int CMultiModalUtility00Basic::getHeadCntMtrxA4Fid_ctf01(const CPoint3Du* nasion, const CPoint3Du* left,
                                                         const CPoint3Du* right, MATRIX4X4d* translation,
                                                         MATRIX4X4d* rotation, MATRIX4X4d* combined) {
  if (!nasion || !left || !right) return 0;
  return getHeadCntMtrxA4Fid_ctf02(*nasion, *left, *right, translation, rotation, combined);
}

int CMultiModalUtility00Basic::getHeadCntMtrxB4Fid_ctf01(const CPoint3Du& nasion, const CPoint3Du& left,
                                                         const CPoint3Du& right, MATRIX4X4d* translation,
                                                         MATRIX4X4d* rotation, MATRIX4X4d* combined) {
  const CPoint3Du c = midpoint(left, right);
  CPoint3Du x = minus(nasion, c);
  CPoint3Du y = minus(left, c);
  orthogonalise(x, y);
  CVector03Meg::Unit_Vect(x);
  CVector03Meg::Unit_Vect(y);
  const CPoint3Du z = cross(x, y);
  MATRIX4X4d axes;
  CVector03Meg::SIdentMatrix(axes);
  const CPoint3Du* cols[3] = {&x, &y, &z};
  for (int k = 0; k < 3; ++k) {
    axes[0][k] = cols[k]->x;
    axes[1][k] = cols[k]->y;
    axes[2][k] = cols[k]->z;
  }
  if (rotation) *rotation = axes;
  if (combined) {
    *combined = axes;
    CM3DMath02Ctf::SsetTransPu_ctf01(combined, c);
  }
  if (translation) {
    CVector03Meg::SIdentMatrix(*translation);
    CM3DMath02Ctf::SsetTransPu_ctf01(translation, c);
  }
  return 1;
}

int CMultiModalUtility00Basic::getHeadCntMtrxB4Fid_ctf02(const Fid3Points& fids, MATRIX4X4d* translation,
                                                         MATRIX4X4d* rotation, MATRIX4X4d* combined) {
  return getHeadCntMtrxB4Fid_ctf01(fids.nasion, fids.leftEar, fids.rightEar, translation, rotation, combined);
}

int CMultiModalUtility00Basic::getHeadCntMtrxC4Fid_Xmm(CFiducialqv& fids, CM3DMathqv& out) {
  Fid3Points pts;
  CCoordinateProcess02MD::setQvFid2CtfFid(fids, pts);
  return getHeadCntMtrxB4Fid_ctf02(pts, &out.m_T, &out.m_R, &out.m_X);
}

bool CMultiModalUtility00Basic::hasHeadFrame(CFiducialqv& fids) {
  for (int k : {CFiducial::kNasion, CFiducial::kLeft, CFiducial::kRight})
    if (!fids.fidPt[k].isSet) return false;
  Fid3Points p;
  CCoordinateProcess02MD::setQvFid2CtfFid(fids, p);
  const CPoint3Du n = minus(p.nasion, p.rightEar);
  const CPoint3Du l = minus(p.leftEar, p.rightEar);
  const double nn = std::sqrt(CVector03Meg::SDot_Prod(n, n));
  const double ll = std::sqrt(CVector03Meg::SDot_Prod(l, l));
  const CPoint3Du a = cross(n, l);
  const double area = std::sqrt(CVector03Meg::SDot_Prod(a, a));
  // Coincident or collinear points (or non-finite ones) leave the axes undefined.
  return std::isfinite(area) && nn > 0 && ll > 0 && area > 1e-9 * nn * ll;
}

// CMultiModalUtility00FidCnt

int CMultiModalUtility00FidCnt::getHeadCntPt4Fid_Dqv(CFiducialqv* fids, double& x, double& y, double& z) {
  if (!fids) return 0;
  const double* l = fids->fidPt[CFiducial::kLeft].posXYZ;
  const double* r = fids->fidPt[CFiducial::kRight].posXYZ;
  x = (l[0] + r[0]) / 2;
  y = (l[1] + r[1]) / 2;
  z = (l[2] + r[2]) / 2;
  return 1;
}

int CMultiModalUtility00FidCnt::getHeadCntPt4Fid_ctf01(const Fid3Points& fids, CPoint3Du& centre) {
  centre = midpoint(fids.leftEar, fids.rightEar);
  return 1;
}

int CMultiModalUtility00FidCnt::getTranRotat2HeadCnt4Fids_Dqv(CFiducialqv* fids, double translation[3],
                                                              double rotation[3]) {
  if (!fids || !translation || !rotation) return 0;
  CPoint3Du nasion, left, right;
  CCoordinateProcess02MD::setFidsQv2Ctf(*fids, nasion, left, right);
  const FrameAngles a = frameAngles(nasion, left, right);
  CCoordinateProcess02MD::setPuCtf2QvA4({-a.centre.x, -a.centre.y, -a.centre.z}, translation);
  rotation[0] = a.psi;
  rotation[1] = a.theta - std::numbers::pi / 2;
  rotation[2] = -a.phi;
  CCoordinateProcess::cvtCtf_D3Dqv_rotat(rotation[0], rotation[1], rotation[2]);
  return 1;
}

int CMultiModalUtility00FidCnt::readOut(CFiducialqv* fids, double& tx, double& ty, double& tz, double& rx,
                                        double& ry, double& rz) {
  if (!fids || !hasHeadFrame(*fids)) return 0;
  double t[3], r[3];
  getTranRotat2HeadCnt4Fids_Dqv(fids, t, r);
  tx = t[0];
  ty = t[1];
  tz = t[2];
  rx = r[0] * kDegPerRad;
  ry = r[1] * kDegPerRad;
  rz = r[2] * kDegPerRad;
  return 1;
}

int CMultiModalUtility00FidCnt::makeHeadCntMtrxA(CFiducialqv* fids, CM3DMathqv* out) {
  if (!fids || !out || !hasHeadFrame(*fids)) return 0;
  CPoint3Du nasion, left, right;
  CCoordinateProcess02MD::setFidsQv2Ctf(*fids, nasion, left, right);
  return getHeadCntMtrxA4Fid_ctf02(nasion, left, right, &out->m_T, &out->m_R, &out->m_X);
}

// Per-kind read-outs and frames.

int CMultiModalUtility01Mri01::getMriTranRotat4HdCnt(CAnaDataqv* volume, double& tx, double& ty, double& tz,
                                                     double& rx, double& ry, double& rz) {
  return volume ? readOut(volume->getFiducialPtsMm(), tx, ty, tz, rx, ry, rz) : 0;
}

int CMultiModalUtility01Mri01::makeMriHeadCntMtrx4Fids(CAnaDataqv* volume, CM3DMathqv* out) {
  return volume ? makeHeadCntMtrxA(volume->getFiducialPtsMm(), out) : 0;
}

int CMultiModalUtility02Meg01::getMegTranRotat4HdCnt(CMEGDataqv* data, double& tx, double& ty, double& tz,
                                                     double& rx, double& ry, double& rz) {
  return data ? readOut(data->getFidWorkMeg(), tx, ty, tz, rx, ry, rz) : 0;
}

int CMultiModalUtility02Meg01::makeMegHeadCntMtrx4Fids(CMEGDataqv* data) {
  return data ? makeHeadCntMtrxA(data->getFidWorkMeg(), &megManual) : 0;
}

int CMultiModalUtility03Src01::getSamTranRotat4HdCnt(CVolumSourcImagqv* image, double& tx, double& ty, double& tz,
                                                     double& rx, double& ry, double& rz) {
  return image ? readOut(image->getFiducialSamWk(), tx, ty, tz, rx, ry, rz) : 0;
}

int CMultiModalUtility03Src01::makeSamHeadCntMtrx4Fids(CVolumSourcImagqv* image, CM3DMathqv* out) {
  return image ? makeHeadCntMtrxA(image->getFiducialSamWk(), out) : 0;
}

int CMultiModalUtility04NeuronetGtSw01::getNeuronetTranRotat4HdCnt(CVolumSourcCoherencImagqv* image, double& tx,
                                                                   double& ty, double& tz, double& rx, double& ry,
                                                                   double& rz) {
  return image ? readOut(image->getFiducialSamWk(), tx, ty, tz, rx, ry, rz) : 0;
}

int CMultiModalUtility04NeuronetGtSw01::makeNetHeadCntMtrx4Fids(CVolumSourcCoherencImagqv* image,
                                                                CM3DMathqv* out) {
  return image ? makeHeadCntMtrxA(image->getFiducialSamWk(), out) : 0;
}
