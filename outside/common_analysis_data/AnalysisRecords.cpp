// The pick, material and vertex-normal records, the polygon and the pixel block.
#include "outside/common_analysis_data/AnalysisRecords.h"

#include "afx/Archive.h"
#include "afx/String.h"
#include "afxui/DC.h"

#include <algorithm>
#include <cstring>
#include <new>

namespace {

// Writes the tag and version, or reads them; on loading, the version read (0 for another tag).
INT32 headVersion(CArchive& ar, const char* tag, INT32 version) {
  if (ar.IsStoring()) {
    ar << CString(tag) << version;
    return version;
  }
  CString readTag;
  ar >> readTag;
  if (readTag != CString(tag)) return 0;
  INT32 readVersion = 0;
  ar >> readVersion;
  return readVersion;
}

// Writes or checks the tag and version of a record; true when loading may go on.
bool head(CArchive& ar, const char* tag, INT32 version) { return headVersion(ar, tag, version) == version; }

}  // namespace

int C3DPickqv::serialize(CArchive& ar) {
  if (!head(ar, "3DPICKQV", kVersion)) return 0;
  // Read into a copy so that a record cut short leaves the pick as it was.
  C3DPickqv v = *this;
  exchange(ar, {&v.sliceX, &v.sliceY, &v.sliceZ, &v.sizeX, &v.sizeY, &v.sizeZ});
  exchange(ar, {&v.spaceX, &v.spaceY, &v.spaceZ});
  if (ar.IsLoading()) *this = v;
  return 1;
}

int C3DPickqv::newPick(int grey) {
  value = static_cast<WORD>(std::clamp(grey, 0, 0xFFFF));
  if (picks == 0) {
    minimum = maximum = value;
  } else {
    minimum = std::min<INT32>(minimum, value);
    maximum = std::max<INT32>(maximum, value);
  }
  ++picks;
  return 1;
}

int C3DPickqv::resetPick() {
  value = 0;
  minimum = maximum = 0;
  picks = 0;
  return 1;
}

int C3DPickqv::getPickedGrey(const WORD* words, WORD& grey) const {
  if (!words || sliceX < 0 || sliceY < 0 || sliceZ < 0 || sliceX >= sizeX || sliceY >= sizeY || sliceZ >= sizeZ)
    return 0;
  const INT64 i = (INT64(sliceX) * sizeY + sliceY) * INT64(sizeZ) + sliceZ;
  grey = static_cast<WORD>(words[i] & 0x0FFF);
  return 1;
}

int C3DPickqv::setPickedColor() {
  planeColor = (planeColor < 0 || planeColor >= 3) ? 0 : planeColor + 1;
  return 1;
}

int CAMaterial9File::serialize(CArchive& ar) {
  const INT32 version = headVersion(ar, "AMATERIAL", kVersion);
  if (version != kVersion && version != kVersionSwitchOnly) return 0;
  // Read into a copy so that a record cut short leaves the material as it was.
  CAMaterial v = *this;
  exchange(ar, v.transparency);
  if (version == kVersion) {
    // The blending switch leads in both versions; the rest follows in the member order.
    exchange(ar, {&v.tissue, &v.colorMaterial, &v.pointSmooth});
    exchange(ar, {&v.shininess, &v.pointSize});
    exchange(ar, {&v.faceMode, &v.colorMaterialMode});
    for (double* c : {v.currentColor, v.ambientColor, v.diffuseColor, v.specularColor, v.emissionColor})
      exchange(ar, {c, c + 1, c + 2, c + 3});
  }
  if (ar.IsLoading()) static_cast<CAMaterial&>(*this) = v;
  return 1;
}

int CRawVtxNmls::serialize(CArchive& ar) {
  const INT32 version = headVersion(ar, "RAWVTXNMLS", kVersion);
  if (version == kVersionEmpty && ar.IsLoading()) return 1;
  if (version != kVersion) return 0;
  CRawVtxNmls v = *this;
  exchange(ar, v.normalScale);
  exchange(ar, v.normalThreshold);
  exchange(ar, {&v.rawNormal[0], &v.rawNormal[1], &v.rawNormal[2]});
  exchange(ar, v.autoFit);
  exchange(ar, {&v.divideByVoxelSize, &v.clampSwitch, &v.normalise, &v.markRule, &v.substituteGrey});
  if (ar.IsLoading()) *this = v;
  return 1;
}

int CPolyGonqv::drawPolygon(CDC* dc) const {
  if (!dc) return 0;
  if (vertices.size() < 2) return 1;
  std::vector<POINT> closed = vertices;
  closed.push_back(vertices.front());
  dc->Polyline(closed.data(), static_cast<int>(closed.size()));
  return 1;
}

int CPolyGonqv::resetPolygon() {
  vertices.clear();
  work.clear();
  hasWork = false;
  closed = false;
  return 1;
}

int CPolyGonqv::addPt2PolygonFill(CPoint p) {
  vertices.push_back(POINT{p.x, p.y});
  closed = false;
  return 1;
}

int CPolyGonqv::closePolygon() {
  if (vertices.size() < 3) return 0;
  closed = true;
  return 1;
}

int CPolyGonqv::initWorkPolygon() {
  if (vertices.empty()) return 0;
  work = vertices;
  hasWork = true;
  return 1;
}

int CPolyGonqv::shiftZoom(int left, int top, int zoom) {
  if (!hasWork || zoom < 1) return 0;
  // Floor division, so that a pixel left of or above the image lands outside it.
  auto down = [zoom](long long a) {
    const long long q = a / zoom;
    return (a % zoom != 0 && a < 0) ? q - 1 : q;
  };
  for (POINT& p : work) {
    p.x = static_cast<decltype(p.x)>(down(static_cast<long long>(p.x) - left));
    p.y = static_cast<decltype(p.y)>(down(static_cast<long long>(p.y) - top));
  }
  return 1;
}

int CPolyGonqv::reverseY(int n) {
  if (!hasWork) return 0;
  for (POINT& p : work) p.y = static_cast<decltype(p.y)>(static_cast<long long>(n) - p.y);
  return 1;
}

int CPolyGonqv::isInPolygon01(int u, int v) const {
  const std::vector<POINT>& vertices = hasWork ? work : this->vertices;
  const size_t n = vertices.size();
  if (n == 0) return 0;
  bool inside = false;
  for (size_t i = 0, j = n - 1; i < n; j = i++) {
    const long long xi = vertices[i].x, yi = vertices[i].y, xj = vertices[j].x, yj = vertices[j].y;
    // On the edge from j to i: collinear and within its box.
    const long long cross = (xj - xi) * (v - yi) - (yj - yi) * (u - xi);
    if (cross == 0 && u >= std::min(xi, xj) && u <= std::max(xi, xj) && v >= std::min(yi, yj) &&
        v <= std::max(yi, yj))
      return 1;
    if ((yi > v) != (yj > v)) {
      // The edge crosses the row v; count it when the crossing lies right of u.
      const long long num = (xj - xi) * (v - yi);
      const long long den = yj - yi;
      const bool right = den > 0 ? (u - xi) * den < num : (u - xi) * den > num;
      if (right) inside = !inside;
    }
  }
  return inside ? 1 : 0;
}

int CPolyGonqv::serialize(CArchive& ar) {
  if (!head(ar, "POLYGONQV", kVersion)) return 0;
  if (ar.IsStoring()) {
    ar << static_cast<INT32>(vertices.size());
    for (const POINT& p : vertices) ar << static_cast<INT32>(p.x) << static_cast<INT32>(p.y);
    return 1;
  }
  INT32 count = 0;
  ar >> count;
  if (count < 0) return 0;
  // A count beyond the data ends the archive, as reading its points would.
  ar.RequireHold(static_cast<ULONGLONG>(count), 2 * sizeof(INT32));
  std::vector<POINT> read(static_cast<size_t>(count));
  for (POINT& p : read) {
    INT32 x = 0, y = 0;
    ar >> x >> y;
    p.x = x;
    p.y = y;
  }
  vertices = std::move(read);
  return 1;
}

CMBitmapx::~CMBitmapx() { release(); }

void CMBitmapx::release() {
  delete[] pixels;
  pixels = nullptr;
  width = height = 0;
}

int CMBitmapx::checkInit(int w, int h) {
  if (w < 1 || h < 1) return 0;
  if (pixels && width == w && height == h) return 1;
  release();
  pixels = new (std::nothrow) DWORD[static_cast<size_t>(w) * static_cast<size_t>(h)]();
  if (!pixels) return 0;
  width = w;
  height = h;
  return 1;
}

int CMBitmapx::setColor(const DWORD* source, int w, int h) {
  if (!source || !checkInit(w, h)) return 0;
  std::memcpy(pixels, source, static_cast<size_t>(w) * static_cast<size_t>(h) * sizeof(DWORD));
  return 1;
}
