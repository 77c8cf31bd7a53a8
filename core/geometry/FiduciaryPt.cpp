// One labelled 3D landmark and its archive record "FIDPT3D".
#include "core/geometry/FiduciaryPt.h"

#include "afx/Archive.h"
#include "afx/MessageBox.h"
#include "afxui/CommonDialogs.h"
#include "afxui/Wnd.h"
#include "core/geometry/DlgFiducialSetup.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace {
// Holds the state of one landmark and keeps its marker rotation in step with its direction:
// setFidPtDirRxy normalises a vector, stores it and lets dirXYZ2axisRotate express it as a turn
// away from +Y. Changing the position alters neither, so a caller who wants the direction to
// follow calls setFidPtDirRxy4Pos afterwards. Loading picks a reader by version and works on a
// copy, which replaces the point only once the reader has returned. The dialogs likewise write
// back only after OK.
constexpr int kWrittenVersion = 20211230;
// Lower bound of the divisor in dirXYZ2axisRotate; the unit vectors that setFidPtDirRxy passes
// never come near it.
constexpr double kFloatMin = 1.1754943508222875e-38;
constexpr double kDegreesPerRadian = 57.29577951308232;
}  // namespace

// The arrays and numbers have no initialisers of their own, so this call is what gives them
// defined values.
CFiduciaryPt::CFiduciaryPt() { reset(); }

int CFiduciaryPt::reset() {
  for (int i = 0; i < 4; ++i) {
    auxXYZ[i] = 0;
    posXYZ[i] = 0;
    dirXYZ[i] = 0;
    rotAxis[i] = 0;
    colorRGBA[i] = 0;
  }
  rotRadian = 0;
  rotDegree = 0;
  isSet = 0;
  ptShape = 1;
  overlap2D = 1;
  size3D = 10.0;
  size2D = 6;
  name.Empty();
  return 1;
}

int CFiduciaryPt::setFidPtPosition(double x, double y, double z) {
  posXYZ[0] = x;
  posXYZ[1] = y;
  posXYZ[2] = z;
  return 1;
}

int CFiduciaryPt::shiftFidPtPosition(double dx, double dy, double dz) {
  posXYZ[0] += dx;
  posXYZ[1] += dy;
  posXYZ[2] += dz;
  return 1;
}

int CFiduciaryPt::setFidPtDirRxy(double x, double y, double z) {
  const double length = vectorMagnitude(x, y, z);
  // An infinite or NaN length would store a NaN direction.
  if (!(length > 0) || !std::isfinite(length)) return 0;
  // For (0, 3, 4) the length is 5 and the direction (0, 0.6, 0.8). The rotation then gets axis
  // (0.8, 0, 0) and an angle of arccos 0.6, about 53.13 degrees. As the vector passed on is
  // already normalised, rotAxis[3] comes out as about 1.
  dirXYZ[0] = x / length;
  dirXYZ[1] = y / length;
  dirXYZ[2] = z / length;
  dirXYZ2axisRotate(dirXYZ[0], dirXYZ[1], dirXYZ[2], rotAxis[0], rotAxis[1], rotAxis[2], rotRadian, rotDegree,
                    rotAxis[3]);
  return 1;
}

// At the origin there is no direction to take: the result is 0 and the old direction stays.
int CFiduciaryPt::setFidPtDirRxy4Pos() { return setFidPtDirRxy(posXYZ[0], posXYZ[1], posXYZ[2]); }

int CFiduciaryPt::setFidPtVctXYRD4DirXYZ() { return setFidPtDirRxy(dirXYZ[0], dirXYZ[1], dirXYZ[2]); }

int CFiduciaryPt::dirXYZ2axisRotate(double x, double y, double z, double& axisX, double& axisY, double& axisZ,
                                    double& angleRadian, double& angleDegree, double& length) {
  const double len = vectorMagnitude(x, y, z);
  // Reached by direct callers of this static method; setFidPtDirRxy turns a zero vector away
  // earlier.
  if (len == 0) {
    axisX = 0;
    axisY = 0;
    angleRadian = 0;
    angleDegree = 0;
    return 0;
  }
  const double ref[3] = {0, 1, 0};
  const double v[3] = {x, y, z};
  double axis[3];
  // The order of the operands fixes the sense of the turn: +Y x (1, 0, 0) is (0, 0, -1), with an
  // angle of 90 degrees.
  crossProduct(ref, v, axis);
  axisX = axis[0];
  axisY = axis[1];
  axisZ = axis[2];
  // Kept inside [-1, 1], where arccos has a value.
  const double cosine = std::clamp(dotProduct(ref, v) / std::max(len, kFloatMin), -1.0, 1.0);
  angleRadian = std::acos(cosine);
  angleDegree = angleRadian * kDegreesPerRadian;
  length = len;
  return 1;
}

void CFiduciaryPt::crossProduct(const double a[3], const double b[3], double out[3]) {
  // Computed into locals first, so out may be the same array as a or b.
  const double x = a[1] * b[2] - a[2] * b[1];
  const double y = a[2] * b[0] - a[0] * b[2];
  const double z = a[0] * b[1] - a[1] * b[0];
  out[0] = x;
  out[1] = y;
  out[2] = z;
}

double CFiduciaryPt::dotProduct(const double a[3], const double b[3]) {
  return a[0] * b[0] + a[1] * b[1] + a[2] * b[2];
}

// Without intermediate squares, so that very small or very large vectors neither underflow
// (giving a length below the largest component) nor overflow.
double CFiduciaryPt::vectorMagnitude(double x, double y, double z) { return std::hypot(x, y, z); }

// Swapping two axes mirrors the point rather than rotating it: (1, 2, 3) becomes (2, 1, 3).
int CFiduciaryPt02Prcs::flipX2Y() {
  std::swap(posXYZ[0], posXYZ[1]);
  return 1;
}

int CFiduciaryPt02Prcs::flipX2Z() {
  std::swap(posXYZ[0], posXYZ[2]);
  return 1;
}

int CFiduciaryPt02Prcs::flipY2Z() {
  std::swap(posXYZ[1], posXYZ[2]);
  return 1;
}

int CFiduciaryPt9File::serialize(CArchive& ar) {
  if (ar.IsStoring()) {
    ar << CString("FIDPT3D") << kWrittenVersion;
    serialize20211230(ar);
    ar.Flush();
    return 1;
  }
  CString tag;
  ar >> tag;
  if (tag != "FIDPT3D") {
    AfxMessageBox("Fiducial point 3D File format error");
    return 0;
  }
  int version = 0;
  ar >> version;
  // Read into a copy, so that a record cut short leaves this point whole.
  CFiduciaryPt9File read(*this);
  switch (version) {
    // Because the reader fills a copy of this point, fields an older record lacks keep their
    // present values: direction, rotation and name for 20100626, rotation for 20110218 and
    // 20160218.
    case 20100626: read.serialize20100626(ar); break;
    case 20110218: read.serialize20110218(ar); break;
    case 20160218: read.serialize20160218(ar); break;
    case 20211230: read.serialize20211230(ar); break;
    default:
      AfxMessageBox("Unsupported Fiducial file");
      return 0;
  }
  CFiduciaryPt::operator=(read);
  return 1;
}

// Whole arrays follow one another here, while the later layouts interleave them by component, so
// the readers cannot share this part.
void CFiduciaryPt9File::serialize20100626(CArchive& ar) {
  for (double& v : auxXYZ) ar >> v;
  for (double& v : posXYZ) ar >> v;
  for (double& v : colorRGBA) ar >> v;
  ar >> isSet >> ptShape >> overlap2D >> size3D >> size2D;
}

void CFiduciaryPt9File::serialize20110218(CArchive& ar) {
  for (int i = 0; i < 4; ++i) ar >> posXYZ[i] >> dirXYZ[i] >> auxXYZ[i] >> colorRGBA[i];
  ar >> isSet >> ptShape >> overlap2D >> size3D >> size2D;
}

// The earlier layout with the name appended.
void CFiduciaryPt9File::serialize20160218(CArchive& ar) {
  serialize20110218(ar);
  ar >> name;
}

// Store and load must stay mirror images. A new field needs a new version number and its own case
// in serialize, or records already written would be misread.
void CFiduciaryPt9File::serialize20211230(CArchive& ar) {
  if (ar.IsStoring()) {
    for (int i = 0; i < 4; ++i) ar << posXYZ[i] << dirXYZ[i] << rotAxis[i] << auxXYZ[i] << colorRGBA[i];
    ar << rotDegree << rotRadian << isSet << ptShape << overlap2D << size3D << size2D << name;
  } else {
    for (int i = 0; i < 4; ++i) ar >> posXYZ[i] >> dirXYZ[i] >> rotAxis[i] >> auxXYZ[i] >> colorRGBA[i];
    ar >> rotDegree >> rotRadian >> isSet >> ptShape >> overlap2D >> size3D >> size2D >> name;
  }
}

int CFiduciaryPtqv::average2FiducialPts(const CFiduciaryPtqv* a, const CFiduciaryPtqv* b) {
  if (!a || !b) return 0;
  // The fourth components are left out, and direction, colour, isSet and name also stay this
  // point's own.
  for (int i = 0; i < 3; ++i) {
    posXYZ[i] = (a->posXYZ[i] + b->posXYZ[i]) / 2;
    rotAxis[i] = (a->rotAxis[i] + b->rotAxis[i]) / 2;
    auxXYZ[i] = (a->auxXYZ[i] + b->auxXYZ[i]) / 2;
  }
  rotDegree = (a->rotDegree + b->rotDegree) / 2;
  rotRadian = (a->rotRadian + b->rotRadian) / 2;
  size3D = (a->size3D + b->size3D) / 2;
  // Summed in 64 bits: two large sizes must not overflow.
  const long long sum = static_cast<long long>(a->size2D) + b->size2D;
  // The cast cuts toward zero: sizes 5 and 6 give 5.5 and are stored as 5.
  size2D = static_cast<int>(static_cast<double>(sum) / 2.0);
  return 1;
}

int CFiduciaryPtqv::setFiducialColor(CWnd* parent) {
  CColorDialog dlg(0, 0, nullptr);
  if (dlg.DoModal() != IDOK) return 0;
  const COLORREF c = dlg.GetColor();
  // A COLORREF holds red in its lowest byte, then green, then blue: 0x0080FF gives red 1.0, green
  // 128/255 (about 0.5) and blue 0.
  colorRGBA[0] = (c & 0xFF) / 255.0;
  colorRGBA[1] = ((c >> 8) & 0xFF) / 255.0;
  colorRGBA[2] = ((c >> 16) & 0xFF) / 255.0;
  // The parent draws the point: repaint its whole client area, keeping the background.
  if (parent) parent->Invalidate(FALSE);
  return 1;
}

int CFiduciaryPtqv::showDlgSetup() {
  // The dialog edits its own copies, so cancelling leaves the point unchanged.
  CDlgFiducialSetup dlg(nullptr);
  dlg.posX = posXYZ[0];
  dlg.posY = posXYZ[1];
  dlg.posZ = posXYZ[2];
  dlg.name = name;
  if (dlg.DoModal() != IDOK) return 0;
  // isSet stays: giving a point a position here does not make it count.
  posXYZ[0] = dlg.posX;
  posXYZ[1] = dlg.posY;
  posXYZ[2] = dlg.posZ;
  name = dlg.name;
  return 1;
}
