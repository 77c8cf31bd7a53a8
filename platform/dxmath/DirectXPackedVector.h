// Packed colour of the DirectXMath packed-vector types: XMCOLOR, one byte per channel.
#pragma once

#include "dxmath/DirectXMath.h"

#include <cstdint>

namespace DirectX::PackedVector {

// Alpha in bits 24..31, red 16..23, green 8..15, blue 0..7 (the bytes b, g, r, a in memory).
struct XMCOLOR {
  union {
    struct {
      uint8_t b, g, r, a;
    };
    uint32_t c;
  };

  XMCOLOR() = default;
  constexpr XMCOLOR(uint32_t color) : c(color) {}
  // Each channel limited to 0..1, scaled to 255 and rounded (halves to even).
  XMCOLOR(float red, float green, float blue, float alpha);
  // red, green, blue, alpha.
  explicit XMCOLOR(const float* array);

  operator uint32_t() const { return c; }
  XMCOLOR& operator=(uint32_t color) {
    c = color;
    return *this;
  }
};

static_assert(sizeof(XMCOLOR) == 4);

// (red, green, blue, alpha) / 255.
XMVECTOR XM_CALLCONV XMLoadColor(const XMCOLOR* source);
// x, y, z, w as red, green, blue, alpha, limited to 0..1 and rounded to bytes.
void XM_CALLCONV XMStoreColor(XMCOLOR* destination, FXMVECTOR v);

}  // namespace DirectX::PackedVector
