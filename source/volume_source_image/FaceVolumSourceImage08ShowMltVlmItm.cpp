// Overlaid images: the colour of a voxel from all shown images (strongest, weighted or
// averaged) and distinct colours for the shown images.
#include "source/volume_source_image/FaceVolumSourceImage.h"

#include "source/volume_source_image/VolumSourcImag.h"

#include <algorithm>
#include <cmath>

namespace {

// The value of the shown component of an image that contributes at the voxel. Inlined into the
// per-voxel loops over the images, which renderers run for every voxel they draw.
[[gnu::always_inline]] inline bool contribution(CVolumSourcImagqv* image, int64_t ix, int64_t iy, int64_t iz, double& value) {
  if (!image) return false;
  const double* data = image->sliceData;
  const int64_t p = image->ptsPerVoxel;
  const int64_t nx = image->dimX, ny = image->dimY, nz = image->dimZ;
  if (data == nullptr || image->shown == 0 || p < 1 || (nx | ny | nz) < 0) return false;
  // With the sizes not negative, one unsigned comparison per axis also refuses negative indices.
  if (static_cast<uint64_t>(ix) >= static_cast<uint64_t>(nx) || static_cast<uint64_t>(iy) >= static_cast<uint64_t>(ny) ||
      static_cast<uint64_t>(iz) >= static_cast<uint64_t>(nz))
    return false;
  if (static_cast<uint64_t>(image->showComp[0]) >= static_cast<uint64_t>(p)) image->clampShownComponents();
  value = data[((ix * ny + iy) * nz + iz) * p + image->showComp[0]];
  return true;
}

int channel(unsigned int color, int c) { return static_cast<int>((color >> (8 * c)) & 0xFF); }

unsigned int packClamped(const double* ch) {
  unsigned int out = 0;
  for (int c = 0; c < 3; ++c) out |= static_cast<unsigned int>(std::clamp(ch[c], 0.0, 255.0)) << (8 * c);
  return out;
}

}  // namespace

unsigned int CFaceVolumSourceImage08ShowMltVlmItm::getRGB4VoxelMltVlmItm(int64_t ix, int64_t iy, int64_t iz,
                                                                        int method) {
  if (method == 1) return getRGB4VoxelMltVlmItmVxWt(ix, iy, iz);
  if (method == 2) return getRGB4VoxelMltVlmItmAvrg(ix, iy, iz);
  return getRGB4VoxelMltVlmItmVxMx(ix, iy, iz);
}

unsigned int CFaceVolumSourceImage08ShowMltVlmItm::getRGB4VoxelMltVlmItmVxMx(int64_t ix, int64_t iy, int64_t iz) {
  CVolumSourcImagqv* current = currentImage();
  if (!current) return 0;
  CVolumSourcImagqv* best = nullptr;
  double m = 0;
  const int count = std::min(totalSamFiles, kMaxImages);
  for (int i = 0; i < count; ++i) {
    CVolumSourcImagqv* image = samFiles[i];
    double v;
    if (!contribution(image, ix, iy, iz, v)) continue;
    if (!best || v > m) {
      best = image;
      m = v;
    }
  }
  if (!best) return 0;
  return m > current->cutPos[0] || m < current->cutNeg[0] ? static_cast<unsigned int>(best->colorOne) : 0;
}

unsigned int CFaceVolumSourceImage08ShowMltVlmItm::getRGB4VoxelMltVlmItmVxWt(int64_t ix, int64_t iy, int64_t iz) {
  CVolumSourcImagqv* current = currentImage();
  if (!current) return 0;
  // The contributing images and their strengths, gathered once.
  double strength[kMaxImages];
  unsigned int colour[kMaxImages];
  double a = 0;
  int n = 0;
  for (int i = 0; i < std::min(totalSamFiles, kMaxImages); ++i) {
    double v;
    if (!contribution(samFiles[i], ix, iy, iz, v)) continue;
    strength[n] = std::fabs(v);
    colour[n] = static_cast<unsigned int>(samFiles[i]->colorOne);
    a += strength[n++];
  }
  if (n == 0 || !(a > 0)) return 0;
  const double m = a / n;
  if (m < current->cutPos[0]) return 0;
  double ch[3] = {0, 0, 0};
  for (int i = 0; i < n; ++i) {
    const double w = strength[i] / m;
    for (int c = 0; c < 3; ++c) ch[c] += channel(colour[i], c) * w;
  }
  return packClamped(ch);
}

unsigned int CFaceVolumSourceImage08ShowMltVlmItm::getRGB4VoxelMltVlmItmAvrg(int64_t ix, int64_t iy, int64_t iz) {
  CVolumSourcImagqv* current = currentImage();
  if (!current) return 0;
  double sumValue = 0;
  double ch[3] = {0, 0, 0};
  int n = 0;
  for (int i = 0; i < std::min(totalSamFiles, kMaxImages); ++i) {
    double v;
    if (!contribution(samFiles[i], ix, iy, iz, v)) continue;
    sumValue += v;
    const auto color = static_cast<unsigned int>(samFiles[i]->colorOne);
    for (int c = 0; c < 3; ++c) ch[c] += channel(color, c);
    ++n;
  }
  if (n == 0) return 0;
  for (double& c : ch) c /= n;
  const double mean = sumValue / n;
  const bool beyond = mean >= 0 ? mean > current->cutPos[0] : mean < current->cutNeg[0];
  return beyond ? packClamped(ch) : 0;
}

int CFaceVolumSourceImage08ShowMltVlmItm::setColor4MltVlmShow() {
  const CADRindex2Colorqv map;
  int i = 0;
  for (int j = 0; j < std::min(totalSamFiles, kMaxImages); ++j) {
    CVolumSourcImagqv* image = samFiles[j];
    if (!image || image->sliceData == nullptr || image->shown == 0) continue;
    image->colorOne = static_cast<int>(map.getCommonColor(i));
    ++i;
  }
  return i;
}
