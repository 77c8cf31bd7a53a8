// The network image operations of the processing and display layers that the set calls. Those
// layers are built beside the set; while an image class lacks one of them, its call here answers
// 0 and changes nothing (kImageLayersBuilt tells which is the case).
#pragma once

#include <cstdint>

class CDC;
class CRect;

namespace srccohimgcalls {

// The requires expression asks whether this call compiles for I. Because the call depends on a
// template parameter, a missing member makes the constant false instead of stopping the build.
template <class I>
inline constexpr bool kHasCutLimits = requires(I& i) { i.setShowCutLimits(0, 0.0, 0.0); };
// Both calls have to compile: an image class with only one of them counts as having neither, and
// both wrappers below take their fallback.
template <class I>
inline constexpr bool kHasPeaks = requires(I& i, double& v) {
  i.getSamPeaks(int64_t{0}, v, v, v);
  i.setSamPeaksActive(0.0, 0.0);
};
template <class I>
inline constexpr bool kHasFocus = requires(I& i) { i.autoFocusAllSlices(); };
// One flag covers all six queries, so a class that lacks only drawSamColorScale also gets black
// and 0 from the point queries.
template <class I>
inline constexpr bool kHasPointQueries = requires(I& i, double* p, double& v, uint32_t* dw, float* f, float& fx,
                                                  unsigned char* uc, CDC* dc, CRect& r) {
  i.getSamPtVoxelD(p, v);
  i.getSamPtColorDW(p, dw);
  i.getSamPtColorF(p, f);
  i.getSamPtColorFX(p, fx, fx, fx);
  i.getSamPtColorUC(p, uc);
  i.drawSamColorScale(dc, r, 0);
};
template <class I>
inline constexpr bool kImageLayersBuilt = kHasCutLimits<I> && kHasPeaks<I> && kHasFocus<I> && kHasPointQueries<I>;

// The branch not chosen by if constexpr is never instantiated, which lets this compile for a class
// without the member; an ordinary if would not. The suppression value comes before the activation
// value, the reverse of the image's setShowMaxLimits.
template <class I>
int setShowCutLimits(I& i, int c, double suppress, double active) {
  if constexpr (kHasCutLimits<I>) return i.setShowCutLimits(c, suppress, active);
  else return 0;
}
template <class I>
int getSamPeaks(I& i, int64_t peak, double& x, double& y, double& z) {
  // The comma expression clears the three outputs first and then yields 0 as the result, so a
  // caller that ignores the result still reads defined coordinates.
  if constexpr (kHasPeaks<I>) return i.getSamPeaks(peak, x, y, z);
  else return x = y = z = 0, 0;
}
template <class I>
int setSamPeaksActive(I& i, double threshold, double separation) {
  if constexpr (kHasPeaks<I>) return i.setSamPeaksActive(threshold, separation);
  else return 0;
}
template <class I>
int autoFocusAllSlices(I& i) {
  if constexpr (kHasFocus<I>) return i.autoFocusAllSlices();
  else return 0;
}
template <class I>
int getSamPtVoxelD(I& i, double* p, double& v) {
  if constexpr (kHasPointQueries<I>) return i.getSamPtVoxelD(p, v);
  else return v = 0, 0;
}
template <class I>
int getSamPtColorDW(I& i, double* p, uint32_t* out) {
  // The fallback writes three elements, so out must have room for them even when the image class
  // has no such query.
  if constexpr (kHasPointQueries<I>) return i.getSamPtColorDW(p, out);
  else return out[0] = out[1] = out[2] = 0, 0;
}
template <class I>
int getSamPtColorF(I& i, double* p, float* out) {
  if constexpr (kHasPointQueries<I>) return i.getSamPtColorF(p, out);
  else return out[0] = out[1] = out[2] = 0, 0;
}
template <class I>
int getSamPtColorFX(I& i, double* p, float& r, float& g, float& b) {
  if constexpr (kHasPointQueries<I>) return i.getSamPtColorFX(p, r, g, b);
  else return r = g = b = 0, 0;
}
template <class I>
int getSamPtColorUC(I& i, double* p, unsigned char* out) {
  if constexpr (kHasPointQueries<I>) return i.getSamPtColorUC(p, out);
  else return out[0] = out[1] = out[2] = 0, 0;
}
// With no layer to draw, the fallback leaves both the device context and the rectangle untouched.
template <class I>
int drawSamColorScale(I& i, CDC* dc, CRect& rect, int steps) {
  if constexpr (kHasPointQueries<I>) return i.drawSamColorScale(dc, rect, steps);
  else return 0;
}

}  // namespace srccohimgcalls
