// Packed colour conversions.
#include "dxmath/DirectXPackedVector.h"

namespace DirectX::PackedVector {

XMCOLOR::XMCOLOR(float red, float green, float blue, float alpha) {
  XMStoreColor(this, XMVectorSet(red, green, blue, alpha));
}

XMCOLOR::XMCOLOR(const float* array) { XMStoreColor(this, XMVectorSet(array[0], array[1], array[2], array[3])); }

XMVECTOR XMLoadColor(const XMCOLOR* source) {
  const uint32_t c = source->c;
  const float k = 1.0f / 255.0f;
  return XMVectorSet(static_cast<float>((c >> 16) & 0xFFu) * k, static_cast<float>((c >> 8) & 0xFFu) * k,
                     static_cast<float>(c & 0xFFu) * k, static_cast<float>((c >> 24) & 0xFFu) * k);
}

void XMStoreColor(XMCOLOR* destination, FXMVECTOR v) {
  // Saturating before the scaling keeps every lane within 0..255, so each cast fits one byte and
  // cannot spill into the next channel's bits. For example 0.5 becomes 127.5, which rounds to the
  // even 128.
  const XMVECTOR n = XMVectorRound(XMVectorScale(XMVectorSaturate(v), 255.0f));
  // Lane 3 is w, the alpha, and goes to the top byte.
  const auto byte = [&n](int i) { return static_cast<uint32_t>(n.vector4_f32[i]); };
  destination->c = (byte(3) << 24) | (byte(0) << 16) | (byte(1) << 8) | byte(2);
}

}  // namespace DirectX::PackedVector
