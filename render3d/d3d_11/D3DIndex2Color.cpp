#include "render3d/d3d_11/D3DIndex2Color.h"

#include <mutex>

namespace d3dcolour {

Rgb rampColour(int kind, int i) {
  switch (kind) {
    case 0: return {i, i, i};
    case 1: return {i, 0, 0};
    case 2: return {0, i, 0};
    case 3: return {0, 0, i};
    case 4: return i < 128 ? Rgb{i + 127, 0, 0} : Rgb{255, i - 127, i - 127};
    case 5: return i < 128 ? Rgb{0, 0, i + 127} : Rgb{i - 127, i - 127, 255};
    // The last segment of the 512-entry ramps climbs from 0 at 383 to 255 at 511, so the ramp has
    // no step where it turns towards white.
    case 6:
      if (i < 128) return {i + 127, 0, 0};
      if (i < 383) return {255, i - 127, 0};
      return {255, 255, ((i - 383) * 255 + 64) / 128};
    case 7:
      if (i < 128) return {0, 0, i + 127};
      if (i < 383) return {0, i - 127, 255};
      return {((i - 383) * 255 + 64) / 128, 255, 255};
    case 8:
      if (i < 128) return {i + 127, 0, 0};
      if (i < 383) return {255, i - 127, 0};
      if (i < 639) return {255, 255, i - 383};
      return {255, 893 - i, 255};
    case 9:
      if (i < 128) return {0, 0, i + 127};
      if (i < 383) return {0, i - 127, 255};
      if (i < 639) return {i - 383, 255, 255};
      return {255, 893 - i, 255};
    default: return {0, 0, 0};
  }
}

namespace {

// Components v in 0..255 as the entry type stores them.
DirectX::XMVECTORF32 floatEntry(Rgb c) {
  DirectX::XMVECTORF32 e;
  e.f[0] = static_cast<float>(c.r / 255.0);
  e.f[1] = static_cast<float>(c.g / 255.0);
  e.f[2] = static_cast<float>(c.b / 255.0);
  e.f[3] = 1.0f;
  return e;
}

DirectX::PackedVector::XMCOLOR packedEntry(Rgb c) {
  return DirectX::PackedVector::XMCOLOR((255u << 24) | (uint32_t(c.r) << 16) | (uint32_t(c.g) << 8) | uint32_t(c.b));
}

template <class E, class Make>
void fill(Tables<E>& t, Make make) {
  for (int i = 0; i < kRamp256; ++i)
    for (int k = 0; k < 6; ++k) t.t[k][i] = make(rampColour(k, i));
  for (int i = 0; i < kRamp256; ++i) t.t[6][i] = t.t[4][i], t.t[7][i] = t.t[5][i];
  for (int i = 0; i < kRamp512; ++i) {
    t.u[0][i] = t.u[2][i] = make(rampColour(6, i));
    t.u[1][i] = t.u[3][i] = make(rampColour(7, i));
  }
  for (int i = 0; i < kRamp768; ++i) {
    t.w[0][i] = t.w[2][i] = make(rampColour(8, i));
    t.w[1][i] = t.w[3][i] = make(rampColour(9, i));
  }
  for (int i = 0; i < 256; ++i)
    for (int j = 0; j < 256; ++j) t.square[i * 256 + j] = make(squareColour(i, j));
  for (int i = 0; i < 128; ++i)
    for (int j = 0; j < 128; ++j)
      for (int k = 0; k < 128; ++k) t.cube[(i * 128 + j) * 128 + k] = make(cubeColour(i, j, k));
}

// The process's table set of the entry type: made when the first object needs it, shared while
// any object holds it, freed with the last.
template <class E, class Make>
std::shared_ptr<const Tables<E>> sharedTables(Make make) {
  static std::mutex lock;
  static std::weak_ptr<const Tables<E>> shared;
  std::lock_guard<std::mutex> hold(lock);
  if (auto t = shared.lock()) return t;
  auto made = std::make_shared<Tables<E>>();
  fill(*made, make);
  std::shared_ptr<const Tables<E>> t = std::move(made);
  shared = t;
  return t;
}

// The entry maker of each stored form.
DirectX::XMVECTORF32 (*entryMaker(DirectX::XMVECTORF32*))(Rgb) { return floatEntry; }
DirectX::PackedVector::XMCOLOR (*entryMaker(DirectX::PackedVector::XMCOLOR*))(Rgb) { return packedEntry; }

}  // namespace

// The whole set is made at once; every init binds this object to it.
template <class E>
int IndexColours<E>::initD3DColor256() {
  if (!m_tables) m_tables = sharedTables<E>(entryMaker(static_cast<E*>(nullptr)));
  return 1;
}

template <class E>
const E* IndexColours<E>::getColorArray(int kind, int& largest) const {
  const Tables<E>& t = *m_tables;
  if (kind >= 0 && kind <= 5) return largest = kRamp256 - 1, t.t[kind];
  if (kind == 6 || kind == 7) return largest = kRamp512 - 1, t.u[kind - 6];
  if (kind == 8 || kind == 9) return largest = kRamp768 - 1, t.w[kind - 8];
  return nullptr;
}

template class IndexColours<DirectX::XMVECTORF32>;
template class IndexColours<DirectX::PackedVector::XMCOLOR>;

}  // namespace d3dcolour

using namespace d3dcolour;

// ---- Float form -------------------------------------------------------------------------------

CD3DIndx2ColorVct32::~CD3DIndx2ColorVct32() = default;

int CD3DIndx2ColorVct32::setColor(Entry& target, float red, float green, float blue, float alpha) {
  target.f[0] = red, target.f[1] = green, target.f[2] = blue, target.f[3] = alpha;
  return 1;
}

// ---- Packed form ------------------------------------------------------------------------------

CD3DIndex2Color::~CD3DIndex2Color() = default;

int CD3DIndex2Color::setColor(Entry& target, float red, float green, float blue, float alpha) {
  // Truncated into each byte, as the packed form takes components in 0..255; a value outside
  // that range is held at its end rather than wrapped into another colour.
  auto byte = [](float v) {
    if (!(v > 0.0f)) return 0u;
    return v >= 255.0f ? 255u : static_cast<uint32_t>(v);
  };
  target.c = (byte(alpha) << 24) | (byte(red) << 16) | (byte(green) << 8) | byte(blue);
  return 1;
}
