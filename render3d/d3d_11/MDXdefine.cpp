// CMDXdefine's conversions and counts.
#include "render3d/d3d_11/MDXdefine.h"

#include <algorithm>
#include <cmath>

using namespace DirectX;

namespace {

// Masking each channel to a byte stops a large value from spilling into its neighbour: a red of
// 0x17F goes in as 0x7F and leaves alpha alone.
unsigned long argb(unsigned a, unsigned r, unsigned g, unsigned b) {
  return ((a & 0xFFu) << 24) | ((r & 0xFFu) << 16) | ((g & 0xFFu) << 8) | (b & 0xFFu);
}

// Nothing is clamped, so argb keeps just the low byte: 1.1 gives 280 and ends as 0x18. The step
// through int keeps negative values defined, since a negative float cast straight to unsigned is
// not.
unsigned channel255(float v) { return static_cast<unsigned>(static_cast<int>(v * 255.0f)); }

}  // namespace

int CMDXdefine::COLORREF_D3DCOLOR(COLORREF colour, unsigned long& out) {
  out = colorref2D3DColor(colour);
  return 1;
}

int CMDXdefine::D3DCOLOR_COLORREF(unsigned long packed, COLORREF& out) {
  // Red and blue trade places between the two layouts: 0xFF112233 becomes 0x00332211. Going back
  // through colorref2D3DColor sets alpha to 0xFF whatever it was before.
  const unsigned r = (packed >> 16) & 0xFFu, g = (packed >> 8) & 0xFFu, b = packed & 0xFFu;
  out = COLORREF(r | (g << 8) | (b << 16));
  return 1;
}

unsigned long CMDXdefine::colorref2D3DColor(COLORREF colour) {
  return argb(0xFF, colour & 0xFFu, (colour >> 8) & 0xFFu, (colour >> 16) & 0xFFu);
}

unsigned long CMDXdefine::colorFloatValue_D3DColor(const XMVECTORF32& rgba) {
  return argb(channel255(rgba.f[3]), channel255(rgba.f[0]), channel255(rgba.f[1]), channel255(rgba.f[2]));
}

int CMDXdefine::MD3DFVF_INDEX(int code) { return code >= 0 && code <= 3 ? code : -1; }

int CMDXdefine::INDEX_MD3DFVF(int index) { return index >= 1 && index <= 3 ? index : 0; }

double CMDXdefine::distanceVectA_B(const D3DVTX_PNCd* a, const D3DVTX_PNCd* b) {
  if (!a || !b) return 0.0;
  // Widening before the subtraction keeps the difference from being rounded to float.
  const double dx = double(a->position.x) - b->position.x;
  const double dy = double(a->position.y) - b->position.y;
  const double dz = double(a->position.z) - b->position.z;
  return std::sqrt(dx * dx + dy * dy + dz * dz);
}

int64_t CMDXdefine::primitiveCount2vertexCount(D3DPRIMITIVETYPE type, int64_t n) {
  // No primitives need no vertices, also for strips and fans, whose formula would give two.
  if (n <= 0) return 0;
  switch (type) {
    case D3DPT_POINTLIST: return n;
    case D3DPT_LINELIST: return 2 * n;
    case D3DPT_LINESTRIP: return n + 1;
    case D3DPT_TRIANGLELIST: return 3 * n;
    // The first triangle takes three vertices and each further one adds a single vertex, so 4
    // triangles need 6.
    case D3DPT_TRIANGLESTRIP:
    case D3DPT_TRIANGLEFAN: return n + 2;
    default: return 0;
  }
}

int64_t CMDXdefine::vertexCount2primitiveCount(D3DPRIMITIVETYPE type, int64_t n) {
  int64_t count = 0;
  switch (type) {
    case D3DPT_POINTLIST: count = n; break;
    // Integer division drops the leftover: 7 vertices make 3 lines.
    case D3DPT_LINELIST: count = n / 2; break;
    // With no vertices this is -1, which the final max turns into 0.
    case D3DPT_LINESTRIP: count = n - 1; break;
    case D3DPT_TRIANGLELIST: count = n / 3; break;
    case D3DPT_TRIANGLESTRIP:
    case D3DPT_TRIANGLEFAN: count = n - 2; break;
    default: break;
  }
  // Too few vertices make no primitive rather than a negative count.
  return std::max<int64_t>(count, 0);
}

void CMDXdefine::cutVct0_1(XMVECTOR& v) { v = XMVectorSaturate(v); }
