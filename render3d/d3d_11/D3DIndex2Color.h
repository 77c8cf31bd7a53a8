// Colour ramps of the 3D views, by index: grey, red, green and blue ramps of 256 entries, two
// pale ramps of 256, two three-segment ramps of 512, two four-segment ramps of 768, a 256 x 256
// colour square and a 128 x 128 x 128 colour cube. CD3DIndx2ColorVct32 holds each colour as four
// floats in 0..1, CD3DIndex2Color as a packed XMCOLOR.
//
// The tables are computed once per process and shared by every object of a class (about 35 MB
// in the float form, 9 MB packed): a view holds one object, and four views cost one table set.
// The second copies (T6, T7, U2, U3, W2, W3, S1, C1) hold the same colours as their originals;
// the square and the cube are stored once.
#pragma once

#include "core/colour/M3DIndex2Color.h"
#include "dxmath/DirectXMath.h"
#include "dxmath/DirectXPackedVector.h"

#include <cstdint>
#include <memory>

namespace d3dcolour {

inline constexpr int kRamp256 = 256, kRamp512 = 512, kRamp768 = 768;
inline constexpr int kSquare = 256 * 256;
inline constexpr int kCube = 128 * 128 * 128;

// One set of tables in the entry type E.
template <class E>
struct Tables {
  E t[8][kRamp256];  // T0 grey, T1 red, T2 green, T3 blue, T4/T5 pale red and blue, T6/T7 copies
  E u[4][kRamp512];  // U0 red-yellow-white, U1 blue-cyan-white, U2/U3 copies
  E w[4][kRamp768];  // W0 red-yellow-white-magenta, W1 blue-cyan-white-magenta, W2/W3 copies
  E square[kSquare];  // S0 (S1 is the same table)
  E cube[kCube];      // C0 (C1 is the same table)
};

// The colour of entry i of a ramp as (red, green, blue) in 0..255; kind as getColorArray's.
struct Rgb {
  int r, g, b;
};
Rgb rampColour(int kind, int i);
// Entry i * 256 + j of the colour square, entry (i * 128 + j) * 128 + k of the colour cube.
inline Rgb squareColour(int i, int j) { return {i, j, 255}; }
inline Rgb cubeColour(int i, int j, int k) { return {i + 126, j + 126, k + 126}; }

// The ramps of one entry type: binding to the process's shared table set and reading it. The
// forms below add only how they store a colour.
template <class E>
class IndexColours : public CM3DIndex2Colorqv {
 public:
  using Entry = E;

  // Each binds this object to the shared tables (the set is made once; later calls keep it). 1.
  int initD3DColor256();
  int initD3DColor512() { return initD3DColor256(); }
  int initD3DColor768() { return initD3DColor256(); }
  int initM256D2() { return initD3DColor256(); }
  int initM128D3() { return initD3DColor256(); }
  // The first entry of ramp `kind` (0..9: T0..T5, U0, U1, W0, W1) with its largest index; null
  // for another kind, leaving `largest` as it was.
  const Entry* getColorArray(int kind, int& largest) const;

  const Entry* ramp256(int table) const { return table >= 0 && table < 8 ? m_tables->t[table] : nullptr; }
  const Entry* ramp512(int table) const { return table >= 0 && table < 4 ? m_tables->u[table] : nullptr; }
  const Entry* ramp768(int table) const { return table >= 0 && table < 4 ? m_tables->w[table] : nullptr; }
  const Entry* colourSquare() const { return m_tables->square; }  // S0 and S1
  const Entry* colourCube() const { return m_tables->cube; }      // C0 and C1

 protected:
  IndexColours() {
    initD3DColor256();
    initD3DColor512();
    initD3DColor768();
    initM256D2();
    initM128D3();
  }

 private:
  std::shared_ptr<const Tables<Entry>> m_tables;
};

extern template class IndexColours<DirectX::XMVECTORF32>;
extern template class IndexColours<DirectX::PackedVector::XMCOLOR>;

}  // namespace d3dcolour

class CD3DIndx2ColorVct32 : public d3dcolour::IndexColours<DirectX::XMVECTORF32> {
 public:
  CD3DIndx2ColorVct32() = default;
  CD3DIndx2ColorVct32(const CD3DIndx2ColorVct32&) = default;
  CD3DIndx2ColorVct32& operator=(const CD3DIndx2ColorVct32&) = default;
  virtual ~CD3DIndx2ColorVct32();

  // Stores the four values as they are. 1.
  static int setColor(Entry& target, float red, float green, float blue, float alpha);
};

class CD3DIndex2Color : public d3dcolour::IndexColours<DirectX::PackedVector::XMCOLOR> {
 public:
  CD3DIndex2Color() = default;
  CD3DIndex2Color(const CD3DIndex2Color&) = default;
  CD3DIndex2Color& operator=(const CD3DIndex2Color&) = default;
  ~CD3DIndex2Color();

  // Each component (0..255) truncated into its byte; values beyond the range are held at its
  // ends. 1.
  static int setColor(Entry& target, float red, float green, float blue, float alpha);
};
