// The dipole: accessors, colour, raw backups, slice drawing and its archive layouts.
#include "source/dipole/Dipoles.h"

#include "afx/Archive.h"
#include "afx/MessageBox.h"
#include "afxui/CommonDialogs.h"
#include "afxui/DC.h"
#include "source/dipole/ArchiveFields.h"

#include <algorithm>
#include <cmath>

namespace {
// Radians per degree: 90 * kDegree is about 1.5708.
constexpr double kDegree = 3.14159265358979 / 180.0;
}

CDipoles::CDipoles() {
  rawPosition.zeroSphere();
  rawOrientation.zeroSphere();
}

int CDipoles::setDipoleMoment(double m) {
  moment = m;
  return 1;
}

int CDipoles::minusDipoleLocational(double dx, double dy, double dz) {
  position[0] -= dx;
  position[1] -= dy;
  position[2] -= dz;
  return 1;
}

// Scales in place and records no unit, so a second call scales again. Factor 10 turns 1.2 into 12.
int CDipoles::positionCM2MM(float factor) {
  for (double& c : position) c *= factor;
  return 1;
}

int CDipoles::normalizeOrientation1() {
  // Taken before the division, which changes the components it is made from. An orientation of (3,
  // 0, 4) has length 5 and becomes (0.6, 0, 0.8).
  const float length = static_cast<float>(
      std::sqrt(orientation[0] * orientation[0] + orientation[1] * orientation[1] + orientation[2] * orientation[2]));
  if (length > 0)
    for (double& c : orientation) c /= length;
  return 0;
}

// The sign counts: (-90, 20, 5) gives 20, not 90.
float CDipoles::getMaxDipoleRange() const {
  float m = static_cast<float>(position[0]);
  if (position[1] > m) m = static_cast<float>(position[1]);
  if (position[2] > m) m = static_cast<float>(position[2]);
  return m;
}

// Radius serves as the "filled" mark of each record: 0 means no backup yet and 1 means taken. The
// two records are tested separately, so one can be filled while the other keeps its earlier copy.
int CDipoles::backUpLocationRotationRaw() {
  if (rawPosition.radius == 0.0) {
    rawPosition.centreX = position[0];
    rawPosition.centreY = position[1];
    rawPosition.centreZ = position[2];
    rawPosition.radius = 1.0;
  }
  if (rawOrientation.radius == 0.0) {
    rawOrientation.centreX = orientation[0];
    rawOrientation.centreY = orientation[1];
    rawOrientation.centreZ = orientation[2];
    rawOrientation.radius = 1.0;
  }
  return 1;
}

void CDipoles::updateColourRGB() {
  // A full byte is full intensity: 255 maps to 1.0, so white stays white in 3D.
  colourRGB[0] = static_cast<float>(GetRValue(colour) / 255.0);
  colourRGB[1] = static_cast<float>(GetGValue(colour) / 255.0);
  colourRGB[2] = static_cast<float>(GetBValue(colour) / 255.0);
}

int CDipoles::setColor() {
  CColorDialog dialog;
  if (dialog.DoModal() == IDOK) {
    colour = dialog.GetColor();
    // colourRGB is derived from colour, so it must be refreshed after each change or the 3D colour
    // keeps the old value.
    updateColourRGB();
  }
  return 1;
}

// The rotation comes before the offset, so dipoles turn about the coordinate origin, not about the
// shifted centre. With 90 degrees about z and an offset of (5, 0, 0), position (10, 0, 0) turns to
// (0, 10, 0) and ends at (5, 10, 0), within rounding. A null record skips its step.
int CDipoles::getDipoleXYZ(const CSphereqv* offset, const CSphereqv* rotation, double& x, double& y, double& z) const {
  double p[3] = {position[0], position[1], position[2]};
  if (rotation) {
    const double angles[3] = {rotation->centreX * kDegree, rotation->centreY * kDegree, rotation->centreZ * kDegree};
    for (int axis = 0; axis < 3; ++axis) {
      if (angles[axis] == 0.0) continue;
      const double c = std::cos(angles[axis]), s = std::sin(angles[axis]);
      const int a = (axis + 1) % 3, b = (axis + 2) % 3;  // the plane turned about this axis
      // Both old values are kept because the second line still needs p[a] after the first has
      // overwritten it.
      const double pa = p[a], pb = p[b];
      p[a] = c * pa - s * pb;
      p[b] = s * pa + c * pb;
    }
  }
  if (offset) {
    p[0] += offset->centreX;
    p[1] += offset->centreY;
    p[2] += offset->centreZ;
  }
  x = p[0];
  y = p[1];
  z = p[2];
  return 1;
}

int CDipoles::drawDipole(CSphereqv*, CSphereqv*, int respectShown) { return respectShown != 0 && shown == 0 ? 0 : 1; }

CDipoles3Display2D::CDipoles3Display2D() {
  dimensions[0] = dimensions[1] = dimensions[2] = 128;
}

// Takes x, y, z but stores y, x, z. The draw methods therefore use dimensions[1] as the x count
// and dimensions[0] as the y count.
int CDipoles3Display2D::setDimensionXYZ(int x, int y, int z) {
  dimensions[0] = y;
  dimensions[1] = x;
  dimensions[2] = z;
  return 1;
}

// Maps millimetre-style coordinates around a centre of 0 to pixels. With half extent 192, spacing
// 3 and zoom 2, column coordinate 18 gives (18 + 192) / 3 * 2 = 140. The row is measured from the
// top, so row coordinate 18 gives (192 - 18) / 3 * 2 = 116. Coordinates outside the volume are
// drawn at its edge.
void CDipoles3Display2D::drawSquare(CDC* dc, int zoom, double c, double halfC, double spacingC, int countC, double r,
                                    double halfR, double spacingR, int countR) {
  // Guards the divisions below. The half extents must not be negative either, since std::clamp
  // needs its lower bound not above the upper one.
  if (spacingC <= 0 || spacingR <= 0) return;
  c = std::clamp(c, -halfC, halfC);
  r = std::clamp(r, -halfR, halfR);
  // Pixels: the view is count x zoom pixels wide, so that is the bound at any zoom.
  const long long column =
      std::clamp(static_cast<long long>((c + halfC) / spacingC * zoom), 0LL, static_cast<long long>(countC) * zoom);
  const long long row =
      std::clamp(static_cast<long long>((halfR - r) / spacingR * zoom), 0LL, static_cast<long long>(countR) * zoom);
  if (displayKind != 1 || !dc) return;
  const int side = static_cast<int>(size);
  dc->FillSolidRect(static_cast<int>(column), static_cast<int>(row), side, side, colour);
}

// Column is x, row is z, and y decides the slice. A dipole outside the slice is skipped and still
// returns 1.
int CDipoles3Display2D::drawDipoleAxial(CDC* dc, double lower, double upper, int zoom, double halfA, double spacingA,
                                        double halfB, double spacingB) {
  if (position[1] > upper || position[1] < lower) return 1;
  drawSquare(dc, zoom, position[0], halfA, spacingA, dimensions[1], position[2], halfB, spacingB, dimensions[2]);
  return 1;
}

int CDipoles3Display2D::drawDipoleCoronal(CDC* dc, double lower, double upper, int zoom, double halfA, double spacingA,
                                          double halfB, double spacingB) {
  if (position[2] > upper || position[2] < lower) return 1;
  drawSquare(dc, zoom, position[0], halfA, spacingA, dimensions[1], position[1], halfB, spacingB, dimensions[0]);
  return 1;
}

// The A pair describes y and the B pair z. They are passed in swapped order because z is the
// column here.
int CDipoles3Display2D::drawDipoleSagittal(CDC* dc, double lower, double upper, int zoom, double halfA,
                                           double spacingA, double halfB, double spacingB) {
  if (position[0] > upper || position[0] < lower) return 1;
  drawSquare(dc, zoom, position[2], halfB, spacingB, dimensions[2], position[1], halfA, spacingA, dimensions[0]);
  return 1;
}

// The tag and version come before the fields. A wrong tag returns 0 silently, an unknown version
// also shows a message, and neither changes the dipole.
int CDipoles4File::serializeDipole(CArchive& ar) {
  if (ar.IsStoring()) {
    ar << CString("DIPOLEQV") << 20061206;
    return serialize20061206(ar);
  }
  CString tag;
  ar >> tag;
  if (tag.CompareNoCase(CString("DIPOLEQV")) != 0) return 0;
  int version = 0;
  ar >> version;
  // Read into a copy first: a record cut short leaves this dipole as it was.
  CDipoles4File copy(*this);
  if (version == 20050629) {
    copy.serialize20050629(ar);
  } else if (version == 20061206) {
    copy.serialize20061206(ar);
  } else {
    AfxMessageBox("Wrong file format!");
    return 0;
  }
  *this = copy;
  return 1;
}

// The older layout has no version number and starts with the shown flag. The first integer
// therefore decides: 20011118 selects the newer layout, while a value such as 1 is passed on as
// shown.
int CDipoles4File::serializeObsolete20050629(CArchive& ar) {
  try {
    if (ar.IsStoring()) {
      ar << 20011118;
      return serialize2001_11_18(ar);
    }
    int first = 0;
    ar >> first;
    if (first == 20011118) return serialize2001_11_18(ar);
    return serialize2001_01_01(ar, first);
  } catch (CFileException&) {
    AfxMessageBox("3VOzE file could not be opened ");
    return 0;
  }
}

// Items 2 to 23 of the 2001 layouts (item 1, shown, is read by the caller).
void CDipoles4File::fields2001Body(CArchive& ar) {
  dipole_detail::Fields f{ar};
  f(showOrientation)(spareValues[0])(spareValues[1])(orientationLength)(size)(colour);
  // Holds a slot of the layout: 1 is written, and whatever is read is dropped. The order of the
  // fields here is the file format, with colour stored blue first and the counts as z, y, x.
  int one = 1;
  f(one);
  f(colourRGB[2])(colourRGB[1])(colourRGB[0]);
  f(orientation[0])(orientation[1])(orientation[2])(position[0])(position[1])(position[2]);
  f(dimensions[2])(dimensions[0])(dimensions[1]);
  f(fitError)(latency)(moment)(secondId)(id)(displayKind)(label);
}

// Read only: when storing it writes nothing and returns 1.
int CDipoles4File::serialize2001_01_01(CArchive& ar, int firstValue) {
  if (ar.IsStoring()) return 1;
  shown = firstValue;
  fields2001Body(ar);
  return 1;
}

int CDipoles4File::serialize2001_11_18(CArchive& ar) {
  dipole_detail::Fields f{ar};
  f(shown);
  fields2001Body(ar);
  f(number);
  CSphereqv unused;
  // The sphere's values are not used, but its bytes must be passed over so the next record starts
  // at the right place.
  unused.serialize(ar);
  return 1;
}

int CDipoles4File::serialize20050629(CArchive& ar) {
  dipole_detail::Fields f{ar};
  f(number)(listItemId)(shown)(showOrientation)(spareValues[0])(colour)(id)(secondId)(latency)(moment)(fitError);
  f(label)(displayKind)(selected)(position[0])(position[1])(position[2])(size);
  f(orientation[0])(orientation[1])(orientation[2])(spareValues[1])(orientationLength);
  f(dimensions[0])(dimensions[1])(dimensions[2])(colourRGB[0])(colourRGB[1])(colourRGB[2]);
  return 1;
}

// The 2005 layout followed by two more fields, so a change to serialize20050629 alters both
// formats.
int CDipoles4File::serialize20061206(CArchive& ar) {
  serialize20050629(ar);
  dipole_detail::Fields f{ar};
  f(spareFactor)(spareInt);
  return 1;
}

// Fields are listed by hand, so a new member is not copied until it is added here. The list row id
// and the shown flag travel with the copy.
CDipolesqv& CDipolesqv::operator=(const CDipolesqv& o) {
  if (this == &o) return *this;
  std::copy(o.position, o.position + 3, position);
  size = o.size;
  std::copy(o.orientation, o.orientation + 3, orientation);
  std::copy(o.spareValues, o.spareValues + 2, spareValues);
  orientationLength = o.orientationLength;
  std::copy(o.colourRGB, o.colourRGB + 3, colourRGB);
  colour = o.colour;
  displayKind = o.displayKind;
  showOrientation = o.showOrientation;
  shown = o.shown;
  latency = o.latency;
  secondId = o.secondId;
  id = o.id;
  moment = o.moment;
  label = o.label;
  listItemId = o.listItemId;
  number = o.number;
  fitError = o.fitError;
  return *this;
}
