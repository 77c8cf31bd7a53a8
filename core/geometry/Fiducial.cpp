// The six landmark points of one head and its archive record "FIDS3D".
#include "core/geometry/Fiducial.h"

#include "afx/Archive.h"
#include "afx/MessageBox.h"

#include <cmath>

namespace {
// Keeps six landmarks in one array and applies every set-wide change by looping over them. The
// number of set points is cached in totalFidPts: the setters of CFiducial03Operator raise it,
// getTotalFiduciaryPts(true) and getFidPtsDimension recount it, and compare3FiducialPts reads it
// as it stands, so code that writes isSet directly has to ask for a recount. Directions do not
// follow positions by themselves; after a move, flip or reversal one of the setFidDir methods
// derives them again. Loading fills a copy and assigns it only after all six point records were
// accepted.
constexpr int kVersion = 20100626;

struct PointDefaults {
  const char* name;
  double pos[3];
  double dir[3];
  double color[3];       // by setFiducialColorDefault, alpha 1
  double resetColor[3];  // by resetAllFiducialPt, alpha 0 (top and bottom swapped)
};

// Rows stand in the storage order of the enum, because the loops use one index for both this table
// and fidPt.
const PointDefaults kDefaults[CFiducial::kPoints] = {
    {"Nasion", {0, 0, -1}, {0, 0, 1}, {0, 0, 1}, {0, 0, 1}},
    {"Left", {1, 0, 0}, {1, 0, 0}, {0, 1, 0}, {0, 1, 0}},
    {"Right", {-1, 0, 0}, {-1, 0, 0}, {1, 0, 0}, {1, 0, 0}},
    {"Inion", {0, 0, 1}, {0, 0, -1}, {0, 1, 1}, {0, 1, 1}},
    {"Top", {0, 1, 0}, {0, 1, 0}, {1, 1, 0}, {1, 0, 1}},
    {"Bottom", {0, -1, 0}, {0, -1, 0}, {1, 0, 1}, {1, 1, 0}},
};
}  // namespace

CFiducial::CFiducial() {
  showFids = 1;
  overlap2D = 0;
  size2D = 6;
  // Has to come before the direction and colour calls below: it resets each point, which would
  // wipe what they store.
  resetAllFiducialPt();
  totalFidPts = 0;
  spare64 = 0;
  size3D = 6.0;
  spareInt = 0;
  setFidDirXYZ_vctXYRD_Std();
  setFiducialColorDefault();
}

// Leaves the directions and rotations zero, as the point's own reset clears them;
// setFidDirXYZ_vctXYRD_Std brings them back. The set-wide sizes, showFids and overlap2D are not
// touched.
int CFiducial::resetAllFiducialPt() {
  for (int i = 0; i < kPoints; ++i) {
    CFiduciaryPtqv& p = fidPt[i];
    const PointDefaults& d = kDefaults[i];
    p.reset();
    p.name = d.name;
    p.setFidPtPosition(d.pos[0], d.pos[1], d.pos[2]);
    for (int c = 0; c < 3; ++c) p.colorRGBA[c] = d.resetColor[c];
    p.colorRGBA[3] = 0;
  }
  totalFidPts = 0;
  spare64 = 0;
  return 1;
}

CFiduciaryPtqv* CFiducial::getFiducialNum(int k) {
  // Only the first three differ from the storage order: k = 0 gives fidPt[1] (left), k = 2 gives
  // fidPt[0] (nasion), while 3 to 5 map to themselves.
  static const int kStorage[kPoints] = {kLeft, kRight, kNasion, kInion, kTop, kBottom};
  if (k < 0 || k >= kPoints) return nullptr;
  return &fidPt[kStorage[k]];
}

// Without recount this is the cached number, which does not notice a direct write to isSet.
int CFiducial::getTotalFiduciaryPts(bool recount) {
  if (recount) {
    totalFidPts = 0;
    for (const CFiduciaryPtqv& p : fidPt)
      if (p.isSet) ++totalFidPts;
  }
  return totalFidPts;
}

int CFiducial::getFidPtsDimension(double& xMin, double& xMax, double& yMin, double& yMax, double& zMin,
                                  double& zMax) {
  // With no point set the box stays all zero and the result is 0.
  xMin = xMax = yMin = yMax = zMin = zMax = 0;
  totalFidPts = 0;
  for (const CFiduciaryPtqv& p : fidPt) {
    if (!p.isSet) continue;
    const double x = p.posXYZ[0], y = p.posXYZ[1], z = p.posXYZ[2];
    // The first set point starts the box. Starting from the zeros would pull the origin in: points
    // at x = 2 and x = 5 would give 0 to 5 instead of 2 to 5.
    if (totalFidPts == 0) {
      xMin = xMax = x;
      yMin = yMax = y;
      zMin = zMax = z;
    } else {
      if (x < xMin) xMin = x;
      if (x > xMax) xMax = x;
      if (y < yMin) yMin = y;
      if (y > yMax) yMax = y;
      if (z < zMin) zMin = z;
      if (z > zMax) zMax = z;
    }
    ++totalFidPts;
  }
  return totalFidPts;
}

double CFiducial::getFiducialPointsRadius() const {
  const CFiduciaryPtqv& n = fidPt[kNasion];
  const CFiduciaryPtqv& l = fidPt[kLeft];
  const CFiduciaryPtqv& r = fidPt[kRight];
  if (!n.isSet || !l.isSet || !r.isSet) return 0;
  // Uses only z distances from nasion to the ears and the x distance between the ears, so the head
  // has to lie along the axes, with the ears apart in x.
  return 0.5 * (0.5 * (std::fabs(n.posXYZ[2] - r.posXYZ[2]) + std::fabs(n.posXYZ[2] - l.posXYZ[2])) +
                std::fabs(l.posXYZ[0] - r.posXYZ[0]));
}

int CFiducial::getLeftRightFiduciaryPtsCenter(double& x, double& y, double& z) const {
  const CFiduciaryPtqv& l = fidPt[kLeft];
  const CFiduciaryPtqv& r = fidPt[kRight];
  if (!l.isSet || !r.isSet) return 0;
  x = (l.posXYZ[0] + r.posXYZ[0]) / 2;
  y = (l.posXYZ[1] + r.posXYZ[1]) / 2;
  z = (l.posXYZ[2] + r.posXYZ[2]) / 2;
  return 1;
}

int CFiducial::setAllFiducial2DOverlap(int v) {
  for (CFiduciaryPtqv& p : fidPt) p.overlap2D = v;
  overlap2D = v;
  return 1;
}

// Unlike the overlap and size setters, this one has no set-wide field to update.
int CFiducial::setAllFiducialPtShap(unsigned int v) {
  for (CFiduciaryPtqv& p : fidPt) p.ptShape = v;
  return 1;
}

int CFiducial::setAllFiducialSize2D(int v) {
  for (CFiduciaryPtqv& p : fidPt) p.size2D = v;
  size2D = v;
  return 1;
}

int CFiducial::setAllFiducialSize3D(double v) {
  for (CFiduciaryPtqv& p : fidPt) p.size3D = v;
  size3D = v;
  return 1;
}

int CFiducial::setFidDirXYZ_vctXYRD_Std() {
  for (int i = 0; i < kPoints; ++i) fidPt[i].setFidPtDirRxy(kDefaults[i].dir[0], kDefaults[i].dir[1], kDefaults[i].dir[2]);
  return 1;
}

int CFiducial::setFidDirXYZ_vctXYRD_Pos() {
  if (!fidPt[kNasion].isSet || !fidPt[kLeft].isSet || !fidPt[kRight].isSet) return setFidDirXYZ_vctXYRD_Std();
  // Visits unset points as well; they take their direction from whatever position they hold.
  for (CFiduciaryPtqv& p : fidPt) p.setFidPtDirRxy4Pos();  // a point at the origin keeps its direction
  return 1;
}

// For use after dirXYZ was written directly: it restores unit length and brings the marker
// rotation back in step.
int CFiducial::setFidVctXYRD4DirXYZ() {
  for (CFiduciaryPtqv& p : fidPt) p.setFidPtVctXYRD4DirXYZ();
  return 1;
}

int CFiducial::setFiducialColorDefault() {
  for (int i = 0; i < kPoints; ++i) {
    for (int c = 0; c < 3; ++c) fidPt[i].colorRGBA[c] = kDefaults[i].color[c];
    fidPt[i].colorRGBA[3] = 1;
  }
  return 1;
}

int CFiducial02Prcs::addXYZ2FidPts(double dx, double dy, double dz) {
  for (CFiduciaryPtqv& p : fidPt) p.shiftFidPtPosition(dx, dy, dz);
  return 1;
}

// Only positions are swapped here, so the stored directions still describe the old axes.
int CFiducial02Prcs::flipX2Y() {
  for (CFiduciaryPtqv& p : fidPt) p.flipX2Y();
  return 1;
}

int CFiducial02Prcs::flipX2Z() {
  for (CFiduciaryPtqv& p : fidPt) p.flipX2Z();
  return 1;
}

int CFiducial02Prcs::flipY2Z() {
  for (CFiduciaryPtqv& p : fidPt) p.flipY2Z();
  return 1;
}

int CFiducial02Prcs::reverseX() {
  for (CFiduciaryPtqv& p : fidPt) p.posXYZ[0] = -p.posXYZ[0];
  return 1;
}

int CFiducial02Prcs::reverseY() {
  for (CFiduciaryPtqv& p : fidPt) p.posXYZ[1] = -p.posXYZ[1];
  return 1;
}

int CFiducial02Prcs::reverseZ() {
  for (CFiduciaryPtqv& p : fidPt) p.posXYZ[2] = -p.posXYZ[2];
  return 1;
}

// The index is not checked; the callers pass the enum constants.
bool CFiducial03Operator::getPoint(int index, double& x, double& y, double& z) const {
  const CFiduciaryPtqv& p = fidPt[index];
  x = p.posXYZ[0];
  y = p.posXYZ[1];
  z = p.posXYZ[2];
  return p.isSet != 0;
}

int CFiducial03Operator::setPoint(int index, double x, double y, double z) {
  CFiduciaryPtqv& p = fidPt[index];
  p.setFidPtPosition(x, y, z);
  // Counting only on the first call keeps the total right when a point is placed again: setting
  // the nasion twice adds 1, not 2.
  if (!p.isSet) {
    ++totalFidPts;
    p.isSet = 1;
  }
  return 1;
}

bool CFiducial03Operator::getNasion(double& x, double& y, double& z) const { return getPoint(kNasion, x, y, z); }
bool CFiducial03Operator::getLeftEar(double& x, double& y, double& z) const { return getPoint(kLeft, x, y, z); }
bool CFiducial03Operator::getRightEar(double& x, double& y, double& z) const { return getPoint(kRight, x, y, z); }
int CFiducial03Operator::setNasionf(double x, double y, double z) { return setPoint(kNasion, x, y, z); }
int CFiducial03Operator::setLeftEarf(double x, double y, double z) { return setPoint(kLeft, x, y, z); }
int CFiducial03Operator::setRightEarf(double x, double y, double z) { return setPoint(kRight, x, y, z); }
int CFiducial03Operator::setInionf(double x, double y, double z) { return setPoint(kInion, x, y, z); }
int CFiducial03Operator::setTopf(double x, double y, double z) { return setPoint(kTop, x, y, z); }
int CFiducial03Operator::setBottomf(double x, double y, double z) { return setPoint(kBottom, x, y, z); }

int CFiducial9File::serialize(CArchive& ar) {
  if (ar.IsStoring()) {
    ar << CString("FIDS3D") << kVersion;
    serialize20100626(ar);
    ar.Flush();
    return 1;
  }
  CString tag;
  ar >> tag;
  // The tag has already been consumed, so after a refusal the archive stands behind it.
  if (tag != "FIDS3D") {
    AfxMessageBox("Fiducial points  File format error");
    return 0;
  }
  int version = 0;
  ar >> version;
  if (version != kVersion) {
    AfxMessageBox("Unsupported fiducial points file");
    return 0;
  }
  // Read into a copy: taking the points read before a refused or cut-short point record would
  // lose the set the caller held and leave it half from the file.
  CFiducial9File read(*this);
  if (!read.serialize20100626(ar)) return 0;
  // The base assignment carries everything, since the derived classes add no fields.
  CFiducial::operator=(read);
  return 1;
}

// Both branches must list the same fields in the same order. The count comes from the file and is
// not recomputed from the points; spareInt is not stored.
int CFiducial9File::serialize20100626(CArchive& ar) {
  if (ar.IsStoring()) {
    ar << showFids << size3D << size2D << overlap2D << spare64 << totalFidPts;
  } else {
    ar >> showFids >> size3D >> size2D >> overlap2D >> spare64 >> totalFidPts;
  }
  // Points are written in storage order, so renumbering the enum would change the meaning of
  // existing files. Each record has its own tag and version, so a set can hold points of an older
  // point version.
  for (CFiduciaryPtqv& p : fidPt)
    if (!p.serialize(ar)) return 0;
  return 1;
}

int CFiducialqv::average2Fiducial(const CFiducialqv* a, const CFiducialqv* b) {
  if (!a || !b) return 0;
  // Neither isSet nor the count changes, because the point average leaves isSet alone.
  for (int i = 0; i < kPoints; ++i) fidPt[i].average2FiducialPts(&a->fidPt[i], &b->fidPt[i]);
  return 1;
}

double CFiducialqv::compare3FiducialPts(const CFiducialqv* other, double limit) const {
  if (!other) return 0;
  if (totalFidPts < 3 || other->totalFidPts < 3) {
    AfxMessageBox("At least 3 fiduciary points have to be set!");
    return 0;
  }
  double sum = 0;
  for (int i : {kNasion, kLeft, kRight})
    for (int c = 0; c < 3; ++c) sum += fidPt[i].posXYZ[c] - other->fidPt[i].posXYZ[c];
  // Nine differences enter, three points by three coordinates: if only the nasion differs, by 0.9
  // in x, the result is 0.1.
  const double d = sum / 9;
  if (d > limit) {
    CString text;
    text.Format("Fiduciary difference is %0.4f (%0.4f)", d, limit);
    AfxMessageBox(text);
  }
  return d;
}

int CFiducialqv::setUpFiducialPoint(int index) {
  if (index < 0 || index >= kPoints) return 0;
  return fidPt[index].showDlgSetup();
}

int CFiducialqv::traceFiduciaryOrn() { return 0; }

void CFiducialqv::traceFiduciaryPts() {}
