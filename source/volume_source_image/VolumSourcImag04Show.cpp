// Voxel colours, the colour scale bars and the point colours, values and display limits of the
// image's 2D and 3D display layers.
#include "source/volume_source_image/VolumSourcImag.h"
#include "source/volume_source_image/SrcImagShowCommon.h"

#include "afxui/CommonDialogs.h"
#include "afxui/DC.h"

#include <algorithm>
#include <cmath>

namespace {

// Truncation toward zero into 32 bits; a value that is not finite or does not fit counts as 0.
int trunc32(double v) {
  // Converting a double that does not fit into int is undefined, so the range is tested before the
  // cast. The lower bound lies one further out because truncation goes toward zero: -2147483648.5
  // still becomes -2147483648, which fits.
  if (!std::isfinite(v) || v >= 2147483648.0 || v <= -2147483649.0) return 0;
  return static_cast<int>(v);
}

int clampInt(int v, int lo, int hi) { return v < lo ? lo : (v > hi ? hi : v); }

// Grid index of a coordinate: truncation toward zero; -1 (outside) when it is not finite or
// beyond any grid.
unsigned int packColor(int red, int green, int blue) {
  // Red goes into the low byte, green into the second and blue into the third, which is the
  // COLORREF layout. Each channel is clamped before the shift, so a ramp value of 256 becomes 255
  // instead of spilling into the next channel.
  return static_cast<unsigned int>(clampInt(red, 0, 255)) | (static_cast<unsigned int>(clampInt(green, 0, 255)) << 8) |
         (static_cast<unsigned int>(clampInt(blue, 0, 255)) << 16);
}

// Channel of a two- or three-value colour: the distance beyond the threshold scaled to 255.
int componentChannel(double v, double cutPos, double cutNeg, double actFactor, double supFactor, double ratio) {
  // Stays 0 for a value between the thresholds or equal to one of them. The sign is lost here:
  // activation and suppression of a component brighten the same channel. With cutPos 2 and a
  // maximum of 10 the caller passes the factor 255 / 8, so v = 6 gives 4 * 31.875 = 127.5,
  // truncated to 127.
  int i = 0;
  if (v > cutPos)
    i = trunc32(std::fabs(v - cutPos) * actFactor);
  else if (v < cutNeg)
    i = trunc32(std::fabs(cutNeg - v) * supFactor);
  // The ratio works on the already truncated channel, and the clamp comes last, so a ratio above 1
  // saturates: 127 with ratio 2 gives 254, with ratio 3 it gives 255.
  return clampInt(trunc32(i * ratio), 0, 255);
}

// Undoes the packing of a colour into three consecutive elements. Floating point targets also
// receive 0 to 255; nothing is scaled to 0 to 1.
template <class T>
void writeChannels(unsigned int color, T* rgb) {
  rgb[0] = static_cast<T>(color & 0xFF);
  rgb[1] = static_cast<T>((color >> 8) & 0xFF);
  rgb[2] = static_cast<T>((color >> 16) & 0xFF);
}

// The format must hold exactly one floating point conversion, because v is the one argument
// passed.
CString valueLabel(const char* format, double v) {
  CString s;
  s.Format(format, v);
  return s;
}

}  // namespace

// ---- 2D: voxel colours ----

double* CVolumSourcImag04Show2D::getSam2DView(double& step, double& originX, double& originY, double& originZ,
                                             int64_t& nx, int64_t& ny, int64_t& nz) {
  // The caller gets the slice pointer itself, not a copy, so it must not free it. When there is no
  // slice the reference arguments keep their old values. The step handed out is that of the X
  // axis.
  if (sliceData == nullptr) return nullptr;
  step = stepX;
  originX = originSphere.centreX;
  originY = originSphere.centreY;
  originZ = originSphere.centreZ;
  nx = dimX;
  ny = dimY;
  nz = dimZ;
  return sliceData;
}

// Colours one component by colorMode: 0 is one fixed colour whatever x is, 1 a fixed colour per
// sign, 2 to 4 look up a table by the distance beyond the threshold. The limits of index 0 apply,
// whichever component the caller took x from.
unsigned int CVolumSourcImag04Show2D::getRGB4VoxelV1D1(double x) {
  if (shown == 0 || sliceData == nullptr) return 0;
  const double cp = cutPos[0], cn = cutNeg[0];
  switch (colorMode) {
    case 0:
      return static_cast<unsigned int>(colorOne);
    case 1:
      if (x > cp) return static_cast<unsigned int>(colorActive);
      if (x < cn) return static_cast<unsigned int>(colorSuppressive);
      return 0;
    case 2:
    case 3:
    case 4: {
      // Index of the last table entry: the 768-entry tables belong to mode 4, the 256-entry ones
      // to modes 2 and 3.
      const int top = colorMode == 4 ? 767 : 255;
      const DWORD* act = colorMode == 2 ? colorMap.red256 : (colorMode == 3 ? colorMap.hot256 : colorMap.hot768);
      const DWORD* sup = colorMode == 2 ? colorMap.blue256 : (colorMode == 3 ? colorMap.cold256 : colorMap.cold768);
      if (x > cp) {
        // Maps the threshold to entry 0 and compMax to entry top; the clamp covers values above
        // compMax. With cp = 2, compMax = 10 and top = 255, x = 6 gives 255 / 8 * 4 = 127.5 and so
        // entry 127.
        int k = clampInt(trunc32(top / (compMax[0] - cp) * (x - cp)), 0, top);
        // Modes 3 and 4 reach the end of the table at the display limit, which may be lower than
        // compMax. Mode 2 ignores the limit.
        if (colorMode != 2 && x >= showHigh[0]) k = top;
        return act[k];
      }
      if (x < cn) {
        // Both differences are negative below the threshold, so the index comes out positive: cn =
        // -2, compMin = -10 and x = -6 give -4 * (255 / -8) = 127.5, entry 127.
        int k = clampInt(trunc32((x - cn) * (top / (compMin[0] - cn))), 0, top);
        if (colorMode != 2 && x <= showLow[0]) k = top;
        return sup[k];
      }
      // Reached for values between the thresholds, for values equal to one of them, and for NaN,
      // which fails both comparisons.
      return 0;
    }
    default:
      return 0;
  }
}

unsigned int CVolumSourcImag04Show2D::getRGB4VoxelV1D2all(double a, double b) {
  if (shown == 0 || sliceData == nullptr) return 0;
  // A component without any span between threshold and extreme, on either side, would divide by
  // zero below, so the whole voxel becomes 0. The three-value form instead mutes just that side of
  // that component.
  if (compMax[0] - cutPos[0] == 0 || compMin[0] - cutNeg[0] == 0) return 0;
  const int red = componentChannel(a, cutPos[0], cutNeg[0], 255 / (compMax[0] - cutPos[0]),
                                   255 / std::fabs(compMin[0] - cutNeg[0]), colorScaleRatio[0]);
  if (compMax[1] - cutPos[1] == 0 || compMin[1] - cutNeg[1] == 0) return 0;
  const int green = componentChannel(b, cutPos[1], cutNeg[1], 255 / (compMax[1] - cutPos[1]),
                                     255 / std::fabs(compMin[1] - cutNeg[1]), colorScaleRatio[1]);
  // Red sits in the low byte and green in the second, as in packColor. A channel sum of 1 still
  // counts as no colour.
  return red + green > 1 ? static_cast<unsigned int>(red + 256 * green) : 0;
}

unsigned int CVolumSourcImag04Show2D::getRGB4VoxelV1D3all(double a, double b, double c) {
  if (shown == 0 || sliceData == nullptr) return 0;
  const double v[3] = {a, b, c};
  int ch[3];
  for (int i = 0; i < 3; ++i) {
    const double act = compMax[i] - cutPos[i];
    const double sup = compMin[i] - cutNeg[i];
    // A zero span gives the factor 0, so values beyond that threshold add nothing while the other
    // components keep their colour.
    ch[i] = componentChannel(v[i], cutPos[i], cutNeg[i], act != 0 ? 255 / act : 0.0,
                             sup != 0 ? 255 / std::fabs(sup) : 0.0, colorScaleRatio[i]);
  }
  if (ch[0] + ch[1] + ch[2] <= 1) return 0;
  return static_cast<unsigned int>(ch[0] + 256 * ch[1] + 65536 * ch[2]);
}

// Brings the view settings into the components there are, and stores the result in the members. A
// view of two or three values needs as many components: with ptsPerVoxel = 2, viewMode 2 becomes 1
// and showComp {0, 1, 2} becomes {0, 1, 1}. Without components everything becomes 0, so callers
// must test ptsPerVoxel themselves before reading a voxel.
void CVolumSourcImag04Show2D::clampShownComponents() {
  const int last = ptsPerVoxel < 1 ? 0 : static_cast<int>(std::min<int64_t>(ptsPerVoxel - 1, 2147483647));
  viewMode = clampInt(viewMode, 0, std::min(2, last));
  for (int& c : showComp) c = clampInt(c, 0, last);
}

unsigned int CVolumSourcImag04Show2D::getRGB4VoxelW(int64_t ix, int64_t iy, int64_t iz) {
  if (sliceData == nullptr || dimX < 1 || dimY < 1 || dimZ < 1 || ptsPerVoxel < 1) return 0;
  if (ix < 0 || ix >= dimX || iy < 0 || iy >= dimY || iz < 0 || iz >= dimZ) return 0;
  // All three entries of showComp are tested even when the view reads fewer. The settings are
  // rewritten just when one of them is out of range, so the usual call for a voxel changes no
  // state.
  if (viewMode < 0 || viewMode > 2 || static_cast<int64_t>(viewMode) >= ptsPerVoxel || showComp[0] < 0 ||
      showComp[1] < 0 || showComp[2] < 0 || showComp[0] >= ptsPerVoxel || showComp[1] >= ptsPerVoxel ||
      showComp[2] >= ptsPerVoxel)
    clampShownComponents();
  // X is the outermost axis, Z the fastest, and the components of a voxel lie side by side. In a
  // grid of 4 x 5 x 6 with 3 components, voxel (1, 2, 3) starts at ((1 * 5 + 2) * 6 + 3) * 3 =
  // 135.
  const double* voxel = sliceData + ((ix * dimY + iy) * dimZ + iz) * ptsPerVoxel;
  switch (viewMode) {
    case 1:
      return getRGB4VoxelV1D2all(voxel[showComp[0]], voxel[showComp[1]]);
    case 2:
      return getRGB4VoxelV1D3all(voxel[showComp[0]], voxel[showComp[1]], voxel[showComp[2]]);
    default:
      return getRGB4VoxelV1D1(voxel[showComp[0]]);
  }
}

unsigned int CVolumSourcImag04Show2D::getRGB4VoxelP(int64_t ix, int64_t iy, int64_t iz) {
  if (sliceData == nullptr || ix < 0 || ix >= dimX || iy < 0 || iy >= dimY || iz < 0 || iz >= dimZ) return 0;
  // A zero result leaves the voxel without colour. The indices are passed on to getRGB4VoxelW,
  // which tests them against the grid again before it reads the slice.
  if (!peaks.getCorrectXYZ(ix, iy, iz, stepX, stepY, stepZ)) return 0;
  return getRGB4VoxelW(ix, iy, iz);
}

unsigned int CVolumSourcImag04Show2D::getRGB4Voxel(int64_t ix, int64_t iy, int64_t iz) {
  return peaks.mergePeak != 0 ? getRGB4VoxelP(ix, iy, iz) : getRGB4VoxelW(ix, iy, iz);
}

// ---- 2D: colour scale bars ----

int CVolumSourcImag04Show2D::prepareColorScale(CDC* dc, const CRect& rect, int steps, int extent, int& n, int& band) {
  if (sliceData == nullptr || dc == nullptr || rect.Width() <= 4 || rect.Height() <= 4) return 0;
  // These four corrections write to the members, so drawing a bar can also change how voxels are
  // coloured afterwards. They give the maximum a positive and the minimum a negative value and
  // move a threshold that has reached its extreme. At a magnitude such as 10 the 1e-16 is lost in
  // rounding and the span stays zero; the bars catch that with their own test of the step.
  if (compMax[0] <= 0) compMax[0] = 1e-16;
  if (cutPos[0] >= compMax[0]) cutPos[0] = compMax[0] - 1e-16;
  if (compMin[0] >= 0) compMin[0] = -1e-16;
  if (cutNeg[0] <= compMin[0]) cutNeg[0] = compMin[0] + 1e-16;
  steps = std::min(steps, 1 << 16);  // far beyond any pixel count; keeps steps + 1 in range
  // The count must be even because each sign gets half of the bands, and at least 6, so n is 3 or
  // more and the callers can divide by it.
  if (steps % 2 != 0) steps += 1;
  if (steps < 6) steps = 6;
  n = steps / 2;
  // Each half covers about a quarter of the extent, like the plain blocks of modes 0 and 1: 400
  // pixels and 20 steps give bands of (400 / 20) / 2 = 10 pixels, and n = 10 of them fill 100.
  band = (extent / steps) / 2;
  return 1;
}

unsigned int CVolumSourcImag04Show2D::barColorActive(double v) const {
  const double F = colorMode == 4 ? 767.0 : 256.0;
  // Runs from 0 at the threshold to F at compMax. The callers draw bands only when the step
  // between them is at least 1e-16, so the divisor is not zero here.
  const double f = (v - cutPos[0]) * (F / (compMax[0] - cutPos[0]));
  switch (colorMode) {
    case 2:
      return v > showHigh[0] ? packColor(255, 0, 0) : packColor(trunc32(f), 0, 0);
    case 3: {
      if (v > showHigh[0]) return packColor(255, 255, 0);
      // The offset makes the ramp start at a visible red of 125. Once f1 passes 256 red stays full
      // and green takes f itself, since the 125 is subtracted again: f = 200 gives (255, 200, 0).
      const double f1 = f + 125;
      return f1 <= 256 ? packColor(trunc32(f1), 0, 0) : packColor(255, trunc32(f1 - 125), 0);
    }
    case 4: {
      if (v <= cutPos[0]) return 0;
      if (v > showHigh[0]) return packColor(255, 255, 255);
      // Three stages follow one another: red rises, then green, then blue up to white. For example
      // f = 300 gives f1 = 425 and (255, 169, 0), and f = 600 gives f1 = 725 and (255, 255, 213).
      const double f1 = f + 125;
      if (f1 <= 256) return packColor(trunc32(f1), 0, 0);
      if (f1 <= 512) return packColor(255, trunc32(f1 - 256), 0);
      return packColor(255, 255, trunc32(f1 - 512));
    }
    default:
      return 0;
  }
}

unsigned int CVolumSourcImag04Show2D::barColorSuppressive(double t) const {
  const double F = colorMode == 4 ? 767.0 : 256.0;
  // Numerator and divisor are both negative below the threshold, so g grows from 0 at cutNeg to F
  // at compMin, mirroring the active side.
  const double g = (t - cutNeg[0]) * (F / (compMin[0] - cutNeg[0]));
  switch (colorMode) {
    case 2:
      return t < showLow[0] ? packColor(0, 0, 255) : packColor(0, 0, trunc32(g));
    case 3: {
      if (t < showLow[0]) return packColor(0, 255, 255);
      const double g1 = g + 125;
      return g1 <= 256 ? packColor(0, 0, trunc32(g1)) : packColor(0, trunc32(g1 - 125), 255);
    }
    case 4: {
      if (t >= cutNeg[0]) return 0;
      if (t < showLow[0]) return packColor(255, 255, 255);
      const double g1 = g + 125;
      // Blue is full from the start. Below g1 = 256 the green argument is negative and packColor
      // clamps it to 0: g = 50 gives 175 - 256 = -81 and therefore pure blue.
      if (g1 <= 512) return packColor(0, trunc32(g1 - 256), 255);
      return packColor(255, trunc32(g1 - 512), 255);
    }
    default:
      return 0;
  }
}

int CVolumSourcImag04Show2D::drawSamColorScaleV(CDC* dc, CRect r, int steps) {
  int n = 0, b = 0;
  if (!prepareColorScale(dc, r, steps, r.Height(), n, b)) return 0;
  // An unknown mode draws nothing yet reports success; by then the ranges have already been
  // adjusted.
  if (colorMode < 0 || colorMode > 4) return 1;
  const int H = r.Height(), W = r.Width();
  const int lx = r.right + 7;
  auto label = [&](double v, int y) { dc->TextOut(lx, y, valueLabel("%.3f", v)); };
  auto th = [&](double v) { return dc->GetTextExtent(valueLabel("%.3f", v)).cy; };
  if (colorMode == 0 || colorMode == 1) {
    if (colorMode == 0) {
      dc->FillSolidRect(r.left, H / 2 - H / 4, W, H / 2, static_cast<COLORREF>(colorOne));
    } else {
      dc->FillSolidRect(r.left, H / 2 - H / 4, W, H / 4, static_cast<COLORREF>(colorActive));
      dc->FillSolidRect(r.left, H / 2, W, H / 4, static_cast<COLORREF>(colorSuppressive));
    }
    // In MFC, FillSolidRect leaves the background colour at the last fill colour, so it is set
    // back to white before the labels are written.
    dc->SetBkColor(0xFFFFFF);
    label(compMax[0], H / 2 - H / 4);
    label(cutPos[0], H / 2 - th(cutPos[0]));
    label(cutNeg[0], H / 2 + th(cutNeg[0]));
    label(compMin[0], H / 2 + H / 4 - th(compMin[0]));
    return 1;
  }
  const double d = (compMax[0] - cutPos[0]) / n;
  // Counts the bands really drawn. Rounding in the repeated addition decides whether the last one
  // at compMax is included, so the label below is placed by k and not by n.
  int k = 0;
  if (d >= 1e-16) {
    int y = H / 2;
    // At most n + 1 bands: a step too small to change a large value must not loop forever.
    for (double v = cutPos[0]; v <= compMax[0] && k <= n; v += d, y -= b, ++k)
      dc->FillSolidRect(r.left, y, W, b, barColorActive(v));
  }
  const double e = (compMin[0] - cutNeg[0]) / n;
  int m = 0;
  // The step is negative on this side, hence the magnitude in the test and the loop running
  // downward to compMin.
  if (std::fabs(e) >= 1e-16) {
    int y = H / 2;
    for (double t = cutNeg[0]; t >= compMin[0] && m <= n; t += e, ++m) {
      // Moving before drawing puts the first suppressive band at H / 2 + b, directly below the
      // first active band, which covers H / 2 to H / 2 + b.
      y += b;
      dc->FillSolidRect(r.left, y, W, b, barColorSuppressive(t));
    }
  }
  dc->SetBkColor(0xFFFFFF);
  // With an empty range threshold and maximum coincide, so one label near the middle stands for
  // both.
  if (d < 1e-16) {
    label(compMax[0], H / 2 - th(compMax[0]));
  } else {
    label(compMax[0], H / 2 - k * b);
    label(cutPos[0], H / 2 - th(cutPos[0]));
  }
  if (std::fabs(e) < 1e-16) {
    label(compMin[0], H / 2 + th(compMin[0]));
  } else {
    label(cutNeg[0], H / 2 + th(cutNeg[0]));
    // The last band starts at H / 2 + m * b and ends one band lower; subtracting the text height
    // lets the label end on that edge. With H = 400, b = 10 and m = 11 the edge is at 320.
    label(compMin[0], H / 2 + (m + 1) * b - th(compMin[0]));
  }
  return 1;
}

int CVolumSourcImag04Show2D::drawSamColorScaleH(CDC* dc, CRect r, int steps) {
  int n = 0, b = 0;
  if (!prepareColorScale(dc, r, steps, r.Width(), n, b)) return 0;
  if (colorMode < 0 || colorMode > 4) return 1;
  const int H = r.Height(), W = r.Width();
  const int ly = r.bottom + 7;
  auto text = [&](const char* format, double v) { return valueLabel(format, v); };
  auto label = [&](const CString& s, int x) { dc->TextOut(x, ly, s); };
  auto tw = [&](const CString& s) { return dc->GetTextExtent(s).cx; };
  // The texts are built after prepareColorScale, so they show the adjusted limits, and once,
  // because their widths are needed to align them.
  const CString maxText = text("%.3f", compMax[0]), cutPosText = text("P:%.3f", cutPos[0]);
  const CString cutNegText = text("%.3f", cutNeg[0]), minText = text("N:%.3f", compMin[0]);
  if (colorMode == 0 || colorMode == 1) {
    if (colorMode == 0) {
      dc->FillSolidRect(W / 2 - W / 4, r.top, W / 2, H, static_cast<COLORREF>(colorOne));
    } else {
      dc->FillSolidRect(W / 2, r.top, W / 4, H, static_cast<COLORREF>(colorActive));
      dc->FillSolidRect(W / 2 - W / 4, r.top, W / 4, H, static_cast<COLORREF>(colorSuppressive));
    }
    dc->SetBkColor(0xFFFFFF);
    label(cutPosText, W / 2);
    label(maxText, W / 2 + W / 4 - tw(maxText));
    label(cutNegText, W / 2 - tw(cutNegText));
    label(minText, W / 2 - W / 4);
    return 1;
  }
  const double d = (compMax[0] - cutPos[0]) / n;
  int k = 0;
  if (d >= 1e-16) {
    int x = W / 2;
    for (double v = cutPos[0]; v <= compMax[0] && k <= n; v += d, x += b, ++k)
      dc->FillSolidRect(x, r.top, b, H, barColorActive(v));
  }
  const double e = (compMin[0] - cutNeg[0]) / n;
  int m = 0;
  if (std::fabs(e) >= 1e-16) {
    // Activation grows to the right from W / 2 and suppression to the left. Starting one band
    // width earlier makes the first suppressive band end exactly where the first active one
    // begins.
    int x = W / 2 - b;
    for (double t = cutNeg[0]; t >= compMin[0] && m <= n; t += e, x -= b, ++m)
      dc->FillSolidRect(x, r.top, b, H, barColorSuppressive(t));
  }
  dc->SetBkColor(0xFFFFFF);
  if (d < 1e-16) {
    label(text("P:%.3f", compMax[0]), W / 2);
  } else {
    label(cutPosText, W / 2);
    // W / 2 + k * b is the right edge of the last active band, and the label ends there: W = 400,
    // b = 10 and k = 11 give 310.
    label(maxText, W / 2 + k * b - tw(maxText));
  }
  if (std::fabs(e) < 1e-16) {
    label(minText, W / 2 - tw(minText) - b);
  } else {
    label(cutNegText, W / 2 - tw(cutNegText) - b);
    // The left edge of the last suppressive band, since the first one starts at W / 2 - b.
    label(minText, W / 2 - m * b);
  }
  return 1;
}

// ---- 3D: point colours and values ----

// Every point form, the float ones too, uses each axis's own step: with stepX for all three a point
// hits the wrong voxel once the steps differ (after a one-axis doubling or a flip).
bool CVolumSourcImag04Show3D::pointToVoxel(const double* point, int64_t& ix, int64_t& iy, int64_t& iz) const {
  if (point == nullptr || dimX < 1 || dimY < 1 || dimZ < 1) return false;
  // Anything but a result of 1 counts as outside the grid, and the indices must then not be used.
  return fidCntPtMm2SamVoxel(point[0], point[1], point[2], ix, iy, iz) == 1;
}

int CVolumSourcImag04Show3D::getSamPtColorF(const double* point, float* rgb) {
  // With merged peaks the colour comes from the peak lookup alone. A return of 1 means that a
  // voxel was found, not that it is coloured: a value between the thresholds gives black and 1.
  if (peaks.mergePeak != 0) return getSamPtColorF_peak(point, rgb);
  rgb[0] = rgb[1] = rgb[2] = 0;
  int64_t ix, iy, iz;
  if (sliceData == nullptr || !pointToVoxel(point, ix, iy, iz)) return 0;
  writeChannels(getRGB4VoxelW(ix, iy, iz), rgb);
  return 1;
}

int CVolumSourcImag04Show3D::getSamPtColorFX(const double* point, float& red, float& green, float& blue) {
  if (peaks.mergePeak != 0) return getSamPtColorFX_peak(point, red, green, blue);
  float rgb[3] = {0, 0, 0};
  red = green = blue = 0;
  int64_t ix, iy, iz;
  if (sliceData == nullptr || !pointToVoxel(point, ix, iy, iz)) return 0;
  writeChannels(getRGB4VoxelW(ix, iy, iz), rgb);
  red = rgb[0];
  green = rgb[1];
  blue = rgb[2];
  return 1;
}

int CVolumSourcImag04Show3D::getSamPtColorDW(const double* point, uint32_t* rgb) {
  if (peaks.mergePeak != 0) return getSamPtColorDW_peak(point, rgb);
  rgb[0] = rgb[1] = rgb[2] = 0;
  int64_t ix, iy, iz;
  if (sliceData == nullptr || !pointToVoxel(point, ix, iy, iz)) return 0;
  writeChannels(getRGB4VoxelW(ix, iy, iz), rgb);
  return 1;
}

// Unlike the float and DWORD forms, this one and getSamPtColor do not look at mergePeak. Without a
// slice a point inside the grid still returns 1, with black, because getRGB4VoxelW then gives 0.
int CVolumSourcImag04Show3D::getSamPtColorUC(const double* point, unsigned char* rgb) {
  rgb[0] = rgb[1] = rgb[2] = 0;
  int64_t ix, iy, iz;
  if (!pointToVoxel(point, ix, iy, iz)) return 0;
  writeChannels(getRGB4VoxelW(ix, iy, iz), rgb);
  return 1;
}

int CVolumSourcImag04Show3D::getSamPtColor(const double* point, double* rgb) {
  rgb[0] = rgb[1] = rgb[2] = 0;
  int64_t ix, iy, iz;
  if (!pointToVoxel(point, ix, iy, iz)) return 0;
  writeChannels(getRGB4VoxelW(ix, iy, iz), rgb);
  return 1;
}

// On failure color is left untouched, so each caller sets its own black. The null test has to come
// first because the coordinates are read for the call.
int CVolumSourcImag04Show3D::colorPointPeak(const double* point, unsigned int& color) {
  int64_t idx[3] = {0, 0, 0};
  if (point == nullptr || !peaks.getPeakXYZ4ColorF(point[0], point[1], point[2], idx[0], idx[1], idx[2])) return 0;
  color = getRGB4VoxelW(idx[0], idx[1], idx[2]);
  return 1;
}

int CVolumSourcImag04Show3D::getSamPtColorF_peak(const double* point, float* rgb) {
  rgb[0] = rgb[1] = rgb[2] = 0;
  unsigned int color = 0;
  if (!colorPointPeak(point, color)) return 0;
  writeChannels(color, rgb);
  return 1;
}

int CVolumSourcImag04Show3D::getSamPtColorFX_peak(const double* point, float& red, float& green, float& blue) {
  unsigned int color = 0;
  if (!colorPointPeak(point, color)) {
    red = green = blue = 0;
    return 0;
  }
  float rgb[3];
  writeChannels(color, rgb);
  red = rgb[0];
  green = rgb[1];
  blue = rgb[2];
  return 1;
}

int CVolumSourcImag04Show3D::getSamPtColorDW_peak(const double* point, uint32_t* rgb) {
  rgb[0] = rgb[1] = rgb[2] = 0;
  if (sliceData == nullptr || !peaks.hasSrcPeaks()) return 0;
  unsigned int color = 0;
  if (!colorPointPeak(point, color)) return 0;
  writeChannels(color, rgb);
  return 1;
}

int CVolumSourcImag04Show3D::getSamPtVoxelD(const double* point, double& value) {
  value = 0;
  int64_t ix, iy, iz;
  if (sliceData == nullptr || ptsPerVoxel < 1 || !pointToVoxel(point, ix, iy, iz)) return 0;
  // Needed before the read: all three entries of showComp are used as indices, even when the view
  // shows one component.
  clampShownComponents();
  const double* voxel = sliceData + ((ix * dimY + iy) * dimZ + iz) * ptsPerVoxel;
  const double a = voxel[showComp[0]], b = voxel[showComp[1]], c = voxel[showComp[2]];
  // One component keeps its sign, while two or three give the length of the vector, which is never
  // negative: 3 and -4 give 5.
  if (viewMode == 1)
    value = std::sqrt(a * a + b * b);
  else if (viewMode == 2)
    value = std::sqrt(a * a + b * b + c * c);
  else
    value = a;
  return 1;
}

// ---- 3D: display limits and focus ----

int CVolumSourcImag04Show3D::setShowMaxLimits(int c, double upper, double lower) {
  c = clampInt(c, 0, 2);
  // The threshold is applied after the maximum and so wins if the two conflict. The upper limit
  // ends at or above cutPos and the lower at or below cutNeg: with cutPos 2 and compMax 10, a
  // request for 15 gives 10 and one for 1 gives 2.
  if (upper > compMax[c]) upper = compMax[c];
  if (upper < cutPos[c]) upper = cutPos[c];
  showHigh[c] = upper;
  if (lower < compMin[c]) lower = compMin[c];
  showLow[c] = std::min(lower, cutNeg[c]);
  return 1;
}

int CVolumSourcImag04Show3D::getShowMaxLimits(int c, double& upper, double& lower) const {
  c = clampInt(c, 0, 2);
  upper = showHigh[c];
  lower = showLow[c];
  return 1;
}

int CVolumSourcImag04Show3D::autoFocusCurrentSlice() {
  // The range check goes first because fitDisplayToRanges derives all limits from compMax and
  // compMin.
  checkCurrentSamRange();
  fitDisplayToRanges();
  return 1;
}

int CVolumSourcImag04Show3D::autoFocusAllSlices() {
  checkAllSamRange();
  fitDisplayToRanges();
  return 1;
}

// Replaces thresholds, display limits and colour ratios of all three components, so earlier manual
// settings are lost. The thresholds go to half of each extreme: a range of -4 to 10 gives cutNeg
// -2 and cutPos 5.
void CVolumSourcImag04Show3D::fitDisplayToRanges() {
  for (int c = 0; c < 3; ++c) {
    showHigh[c] = compMax[c];
    showLow[c] = compMin[c];
    colorScaleRatio[c] = 1.0;
    cutPos[c] = 0.5 * compMax[c];
    cutNeg[c] = 0.5 * compMin[c];
  }
}

int CVolumSourcImag04Show3D::getSamColorRange(double* range) const {
  // The answer is in range alone: 256 per channel when there is a slice and a known mode,
  // otherwise 0. The return value is 0 in both cases.
  range[0] = range[1] = range[2] = 0;
  if (sliceData != nullptr && colorMode >= 0 && colorMode <= 4) range[0] = range[1] = range[2] = 256;
  return 0;
}

int CVolumSourcImag04Show3D::setHideSelectRegion(bool hide) {
  return srcimgshow::setFlag(hideSelectRegion, hide);
}

int CVolumSourcImag04Show3D::changeShowDataID(int id) {
  return srcimgshow::changeShowDataID(showDataID, id);
}

int CVolumSourcImag04Show3D::setShowFiducialPt(int flag) {
  showFiducialPt = flag;
  return 1;
}

// The active and suppressive colours show in mode 1 and the basic colour in mode 0. Modes 2 to 4
// take their colours from tables and ramps, so a choice made here has no effect there.
int CVolumSourcImag04Show3D::setActiveColor() { return srcimgshow::chooseColour(colorActive); }
int CVolumSourcImag04Show3D::setSuppressiveColor() { return srcimgshow::chooseColour(colorSuppressive); }
int CVolumSourcImag04Show3D::setBasicColor() { return srcimgshow::chooseColour(colorOne); }
