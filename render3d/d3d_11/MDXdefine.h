// The engine's vertex records D3DVTX_PNCs, D3DVTX_PNCd and D3DVTX_PNCds, the primitive types as Direct3D 9
// numbers them, and CMDXdefine's static colour conversions, vertex-format indices and
// primitive counts.
#pragma once

#include "afx/Geometry.h"
#include "afx/Types.h"
#include "dxmath/DirectXMath.h"

#include <cstddef>
#include <cstdint>

// A mesh vertex: position, normal and colour, four floats each.
struct D3DVTX_PNCs {
  DirectX::XMFLOAT4 position;
  DirectX::XMFLOAT4 normal;
  DirectX::XMFLOAT4 color;
};

// The vertex the surface and volume renderers write into a CMVBqv buffer of type 1 or 2.
struct D3DVTX_PNCd {
  DirectX::XMFLOAT4 position;
  DirectX::XMFLOAT4 normal;
  DirectX::XMFLOAT4 color;
};

// A vertex of format 3: position, normal, diffuse and specular colour, four floats each.
struct D3DVTX_PNCds {
  DirectX::XMFLOAT4 position;
  DirectX::XMFLOAT4 normal;
  DirectX::XMFLOAT4 diffuse;
  DirectX::XMFLOAT4 specular;
};

static_assert(sizeof(D3DVTX_PNCds) == 64 && offsetof(D3DVTX_PNCds, diffuse) == 32 &&
                  offsetof(D3DVTX_PNCds, specular) == 48,
              "the stride and offsets of the type-3 input layout");
static_assert(sizeof(D3DVTX_PNCs) == 48 && offsetof(D3DVTX_PNCs, normal) == 16 && offsetof(D3DVTX_PNCs, color) == 32,
              "the stride and offsets of the type-2 input layout");
static_assert(sizeof(D3DVTX_PNCd) == 48 && offsetof(D3DVTX_PNCd, normal) == 16 && offsetof(D3DVTX_PNCd, color) == 32,
              "the stride and offsets of the type-1 and type-2 input layouts");

enum D3DPRIMITIVETYPE {
  D3DPT_POINTLIST = 1,
  D3DPT_LINELIST = 2,
  D3DPT_LINESTRIP = 3,
  D3DPT_TRIANGLELIST = 4,
  D3DPT_TRIANGLESTRIP = 5,
  D3DPT_TRIANGLEFAN = 6,
  D3DPT_FORCE_DWORD = 0x7fffffff
};

class CMDXdefine {
 public:
  // out = opaque ARGB (0xFF, red, green, blue from the high byte down). 1.
  static int COLORREF_D3DCOLOR(COLORREF colour, unsigned long& out);
  // out = red | green << 8 | blue << 16; alpha dropped. 1.
  static int D3DCOLOR_COLORREF(unsigned long argb, COLORREF& out);
  static unsigned long colorref2D3DColor(COLORREF colour);
  // Each component (int)(value x 255), truncated, kept to its own byte as D3DCOLOR_ARGB does.
  static unsigned long colorFloatValue_D3DColor(const DirectX::XMVECTORF32& rgba);
  // 0..3 for the codes 0..3, -1 otherwise.
  static int MD3DFVF_INDEX(int code);
  // 1, 2, 3 for 1, 2, 3; 0 otherwise.
  static int INDEX_MD3DFVF(int index);
  // Distance of the two positions (x, y, z); 0 when either is null.
  static double distanceVectA_B(const D3DVTX_PNCd* a, const D3DVTX_PNCd* b);
  // The vertices of `count` primitives; 0 for no primitives or another type.
  static int64_t primitiveCount2vertexCount(D3DPRIMITIVETYPE type, int64_t count);
  // The whole primitives in `count` vertices; 0 when they make none or for another type.
  static int64_t vertexCount2primitiveCount(D3DPRIMITIVETYPE type, int64_t count);
  // Every component limited to 0..1.
  static void cutVct0_1(DirectX::XMVECTOR& v);
};
