// The 3D selection box: bounds, moves between grids and its archive.
#include "ui/3DSelect.h"

#include "afx/MessageBox.h"
#include "afx/String.h"
#include "afxui/CommonDialogs.h"

#include <cmath>

namespace {
// Keeps a box as a centre and a size in voxels and derives the rest from them: bounds by integer
// halves, lengths by multiplying with the resolution of each axis. setLocation and synLocation go
// the other way and divide by the resolution, which is why a load refuses a zero one. Both pass
// their results through truncated, so a value that fits no 64-bit integer leaves the old one in
// place. serialize handles the tag and version and leaves the fields to serialize20050516.
const char* const kTag = "3DSelectqv";
constexpr int kVersion = 20050516;

// v truncated toward zero; `keep` where v is no number or lies outside the 64-bit range (a
// position over a resolution of a damaged file).
INT64 truncated(double v, INT64 keep) {
  // The limit lies just below 2^63, about 9.223e18; converting a double beyond the range of INT64
  // is undefined behaviour.
  return std::isfinite(v) && std::fabs(v) < 9.2e18 ? static_cast<INT64>(v) : keep;
}
}  // namespace

C3DSelectqv::C3DSelectqv() = default;

C3DSelectqv::~C3DSelectqv() = default;

C3DSelectqv& C3DSelectqv::operator=(const C3DSelectqv& other) {
  if (this == &other) return *this;
  const COLORREF cutEdge = m_clrCutEdge;
  m_nParamA = other.m_nParamA;
  m_nParamB = other.m_nParamB;
  m_nCutEdgeColorMode = other.m_nCutEdgeColorMode;
  m_clrOutline = other.m_clrOutline;
  m_clrSelect = other.m_clrSelect;
  m_clrNonSelect = other.m_clrNonSelect;
  m_nLocX = other.m_nLocX;
  m_nLocY = other.m_nLocY;
  m_nLocZ = other.m_nLocZ;
  m_nSizeX = other.m_nSizeX;
  m_nSizeY = other.m_nSizeY;
  m_nSizeZ = other.m_nSizeZ;
  m_dResX = other.m_dResX;
  m_dResY = other.m_dResY;
  m_dResZ = other.m_dResZ;
  m_bShown = other.m_bShown;
  m_clrCutEdge = cutEdge;
  return *this;
}

int C3DSelectqv::getSelectRange(INT64& xLow, INT64& xHigh, INT64& yLow, INT64& yHigh, INT64& zLow,
                                INT64& zHigh) const {
  // An odd size loses its remainder on both sides: size 5 at location 100 gives 98 to 102, the
  // same as size 4.
  xLow = m_nLocX - m_nSizeX / 2;
  xHigh = m_nLocX + m_nSizeX / 2;
  yLow = m_nLocY - m_nSizeY / 2;
  yHigh = m_nLocY + m_nSizeY / 2;
  zLow = m_nLocZ - m_nSizeZ / 2;
  zHigh = m_nLocZ + m_nSizeZ / 2;
  return 1;
}

int C3DSelectqv::getSelect8Pts4Draw(double& xLow, double& xHigh, double& yLow, double& yHigh, double& zLow,
                                    double& zHigh) const {
  INT64 x0, x1, y0, y1, z0, z1;
  getSelectRange(x0, x1, y0, y1, z0, z1);
  // With bounds 67 to 133 and a resolution of 0.5 the box reaches from 33.5 to 66.5.
  xLow = static_cast<double>(x0) * m_dResX;
  xHigh = static_cast<double>(x1) * m_dResX;
  yLow = static_cast<double>(y0) * m_dResY;
  yHigh = static_cast<double>(y1) * m_dResY;
  zLow = static_cast<double>(z0) * m_dResZ;
  zHigh = static_cast<double>(z1) * m_dResZ;
  return 1;
}

int C3DSelectqv::getSelectResolution(double, double, double) const { return 1; }

bool C3DSelectqv::isSameSelection(const C3DSelectqv* other) const {
  if (!other) return false;
  return m_nLocX == other->m_nLocX && m_nLocY == other->m_nLocY && m_nLocZ == other->m_nLocZ &&
         m_nSizeX == other->m_nSizeX && m_nSizeY == other->m_nSizeY && m_nSizeZ == other->m_nSizeZ;
}

int C3DSelectqv::setLocation(const double position[3], double size) {
  // Truncation goes toward zero on both sides of the origin: at resolution 2, position 7.9 gives 3
  // and -7.9 gives -3. Each axis is judged alone, so one unusable coordinate does not stop the
  // others.
  m_nLocX = truncated(position[0] / m_dResX, m_nLocX);
  m_nLocY = truncated(position[1] / m_dResY, m_nLocY);
  m_nLocZ = truncated(position[2] / m_dResZ, m_nLocZ);
  if (size > 0) {
    m_nSizeX = truncated(m_dResX * size, m_nSizeX);
    m_nSizeY = truncated(m_dResY * size, m_nSizeY);
    m_nSizeZ = truncated(m_dResZ * size, m_nSizeZ);
  }
  return 1;
}

int C3DSelectqv::synLocation(const C3DSelectqv* other) {
  if (!other) return 0;
  // Goes through length units: index 100 at resolution 1 becomes 50 at resolution 2. Sizes and
  // resolutions stay this box's own.
  m_nLocX = truncated(static_cast<double>(other->m_nLocX) * other->m_dResX / m_dResX, m_nLocX);
  m_nLocY = truncated(static_cast<double>(other->m_nLocY) * other->m_dResY / m_dResY, m_nLocY);
  m_nLocZ = truncated(static_cast<double>(other->m_nLocZ) * other->m_dResZ / m_dResZ, m_nLocZ);
  return 1;
}

int C3DSelectqv::zoomSize(int step) {
  m_nSizeX += step;
  m_nSizeY += step;
  m_nSizeZ += step;
  // A negative step shrinks the box. The floor of 2 keeps half a size at 1 or more, so the low and
  // high bounds never meet: 66 with a step of -70 gives -4, then 2.
  if (m_nSizeX < 2) m_nSizeX = 2;
  if (m_nSizeY < 2) m_nSizeY = 2;
  if (m_nSizeZ < 2) m_nSizeZ = 2;
  return 1;
}

int C3DSelectqv::setDrawCutEdgeColor() {
  CColorDialog dlg(0, 0, nullptr);
  if (dlg.DoModal() != IDOK) return 0;
  m_clrCutEdge = dlg.GetColor();
  return 1;
}

int C3DSelectqv::serialize(CArchive& ar) {
  if (ar.IsStoring()) {
    ar << CString(kTag);
    ar << kVersion;
    return serialize20050516(ar);
  }
  CString tag;
  ar >> tag;
  // The tag is compared without regard to case. The version is read only after a matching tag, and
  // either mismatch ends at the message below.
  if (tag.CompareNoCase(CString(kTag)) == 0) {
    int version = 0;
    ar >> version;
    if (version == kVersion) return serialize20050516(ar);
  }
  AfxMessageBox("Wrong selection file format or version ");
  return 0;
}

int C3DSelectqv::serialize20050516(CArchive& ar) {
  if (ar.IsStoring()) {
    // The sizes go out as Z, Y, X but the locations as X, Y, Z. The loading half repeats this
    // order, and changing one half alone would swap axes in stored files.
    ar << m_nSizeZ << m_nSizeY << m_nSizeX;
    ar << m_nLocX << m_nLocY << m_nLocZ;
    ar << m_bShown;
    ar << m_dResX << m_dResY << m_dResZ;
    ar << static_cast<int>(m_clrSelect) << static_cast<int>(m_clrNonSelect);
    ar << m_nCutEdgeColorMode << static_cast<int>(m_clrOutline);
    ar << m_nParamA << m_nParamB;
    ar.Flush();
    return 1;
  }
  // Fields read before a truncation keep their new values, as the archive reads in place.
  ar >> m_nSizeZ >> m_nSizeY >> m_nSizeX;
  ar >> m_nLocX >> m_nLocY >> m_nLocZ;
  ar >> m_bShown;
  // A resolution divides positions: a zero or no number (a damaged file) keeps the box's own.
  for (double* resolution : {&m_dResX, &m_dResY, &m_dResZ}) {
    // Each value is read into a local first, so a refused one still moves the archive on and the
    // fields after it stay aligned.
    double v = 0;
    ar >> v;
    if (std::isfinite(v) && v != 0) *resolution = v;
  }
  int value = 0;
  ar >> value;
  m_clrSelect = static_cast<COLORREF>(value);
  ar >> value;
  m_clrNonSelect = static_cast<COLORREF>(value);
  ar >> m_nCutEdgeColorMode;
  ar >> value;
  m_clrOutline = static_cast<COLORREF>(value);
  ar >> m_nParamA >> m_nParamB;
  return 1;
}
