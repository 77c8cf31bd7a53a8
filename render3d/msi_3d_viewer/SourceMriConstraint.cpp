// The MRI/CT constraint of source images into masked copies, shared by the viewer and the workspace.
#include "render3d/msi_3d_viewer/SourceMriConstraint.h"

#include "anatomy/analysis_data/AnaData9File.h"
#include "source/volume_source_image/FaceVolumSourceImage.h"
#include "source/volume_source_image/VolumSourcImag.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <new>

namespace msi3dview {

namespace {

// The structural index of a coordinate on one axis; -1 outside.
int64_t axisIndex(double p, double start, double spacing, int64_t size) {
  const double f = std::floor((p - start) / spacing);
  if (!(f >= 0) || f >= static_cast<double>(size)) return -1;
  return static_cast<int64_t>(f);
}

}  // namespace

std::vector<uint8_t> sourceVoxelsInside(const CVolumSourcImagqv& image, const CAnaDataqv& volume) {
  std::vector<uint8_t> inside;
  int64_t nx = 0, ny = 0, nz = 0;
  image.getSAMdimension(nx, ny, nz);
  const WORD* words = volume.get3DPtData();
  if (!volume.hasAnaData() || !words || nx < 1 || ny < 1 || nz < 1) return inside;
  if (!(volume.spaceX > 0) || !(volume.spaceY > 0) || !(volume.spaceZ > 0)) return inside;
  inside.assign(static_cast<size_t>(nx * ny * nz), 0);
  const double sx = volume.lftPstBtmMm.centreX, sy = volume.lftPstBtmMm.centreY, sz = volume.lftPstBtmMm.centreZ;
  size_t k = 0;
  for (int64_t ix = 0; ix < nx; ++ix)
    for (int64_t iy = 0; iy < ny; ++iy)
      for (int64_t iz = 0; iz < nz; ++iz, ++k) {
        double x = 0, y = 0, z = 0;
        image.samVoxel2fidCntPtMm(ix, iy, iz, x, y, z);
        const int64_t i = axisIndex(x, sx, volume.spaceX, volume.dimX);
        const int64_t j = axisIndex(y, sy, volume.spaceY, volume.dimY);
        const int64_t l = axisIndex(z, sz, volume.spaceZ, volume.dimZ);
        if (i < 0 || j < 0 || l < 0) continue;
        inside[k] = (words[(i * volume.dimY + j) * volume.dimZ + l] & 0x0FFF) != 0 ? 1 : 0;
      }
  return inside;
}

namespace {

// True when the image holds what constraining the original with the mask gives: the same grid
// in the same place and, value for value, the original's inside the mask and 0 outside.
bool holdsConstrained(const CVolumSourcImagqv& image, const CVolumSourcImagqv& original,
                      const std::vector<uint8_t>& inside) {
  const int64_t slices = original.getTimeSliceTotal(), values = original.getDataPts4Voxel();
  if (image.getTimeSliceTotal() != slices || image.getDataPts4Voxel() != values) return false;
  int64_t a[3] = {0, 0, 0}, b[3] = {0, 0, 0};
  image.getSAMdimension(a[0], a[1], a[2]);
  original.getSAMdimension(b[0], b[1], b[2]);
  if (a[0] != b[0] || a[1] != b[1] || a[2] != b[2]) return false;
  for (const int64_t corner : {int64_t(0), int64_t(1)}) {
    double p[3] = {0, 0, 0}, q[3] = {0, 0, 0};
    const int64_t x = corner * (a[0] - 1), y = corner * (a[1] - 1), z = corner * (a[2] - 1);
    image.samVoxel2fidCntPtMm(x, y, z, p[0], p[1], p[2]);
    original.samVoxel2fidCntPtMm(x, y, z, q[0], q[1], q[2]);
    if (p[0] != q[0] || p[1] != q[1] || p[2] != q[2]) return false;
  }
  const double* have = image.getTimeVoxelPt();
  const double* from = original.getTimeVoxelPt();
  if (!have || !from) return false;
  const int64_t voxels = static_cast<int64_t>(inside.size());
  for (int64_t t = 0; t < slices; ++t)
    for (int64_t v = 0; v < voxels; ++v)
      for (int64_t c = 0; c < values; ++c) {
        const int64_t k = (t * voxels + v) * values + c;
        if (have[k] != (inside[size_t(v)] ? from[k] : 0.0)) return false;
      }
  return true;
}

// The masked copy of an image that has data to show, for a mask made for it.
CVolumSourcImagqv* maskedCopy(const CVolumSourcImagqv& image, const std::vector<uint8_t>& inside) {
  const int64_t slices = image.getTimeSliceTotal(), values = image.getDataPts4Voxel();
  std::unique_ptr<CVolumSourcImagqv> copy(new (std::nothrow) CVolumSourcImagqv(image));
  double* samples = copy ? copy->getTimeVoxelPt() : nullptr;
  if (!samples || !copy->checkData2show()) return nullptr;  // no memory for the copy; it said so
  const int64_t voxels = static_cast<int64_t>(inside.size());
  for (int64_t t = 0; t < slices; ++t) {
    double* slice = samples + t * voxels * values;
    for (int64_t v = 0; v < voxels; ++v)
      if (!inside[size_t(v)]) std::fill_n(slice + v * values, values, 0.0);
  }
  CString name = image.getSamName();
  name += kConstrainedSuffix;
  copy->setSamName(name);
  if (!copy->notes.IsEmpty()) copy->notes += "\n";
  copy->notes += kConstrainedNote;
  copy->pointSliceDataAtCurrent();
  copy->checkDataParam();
  // Drawings made from the original's values are not this image's.
  copy->changeShowDataID(-1);
  return copy.release();
}

// The mask of an image the constraint may copy; empty when it is a constrained copy itself, has
// no data to show or the mask cannot be made.
std::vector<uint8_t> maskFor(const CVolumSourcImagqv& image, const CAnaDataqv& volume) {
  if (!image.checkData2show() || image.notes.Find(kConstrainedNote) >= 0) return {};
  if (image.getTimeSliceTotal() < 1 || image.getDataPts4Voxel() < 1) return {};
  return sourceVoxelsInside(image, volume);
}

}  // namespace

CVolumSourcImagqv* constrainedCopy(const CVolumSourcImagqv& image, const CAnaDataqv& volume) {
  const std::vector<uint8_t> inside = maskFor(image, volume);
  return inside.empty() ? nullptr : maskedCopy(image, inside);
}

int constrainSourceImages(CFaceVolumSourceImageqv& face, const CAnaDataqv& volume) {
  // The images present before the first copy is added.
  std::vector<CVolumSourcImagqv*> originals;
  for (int i = 0; i < face.getTotalSamFiles(); ++i)
    if (CVolumSourcImagqv* image = face.getSam3Dqv(i)) originals.push_back(image);
  int added = 0;
  for (CVolumSourcImagqv* image : originals) {
    const std::vector<uint8_t> inside = maskFor(*image, volume);
    if (inside.empty()) continue;
    // Constraining again changes nothing: an image already in the set (the original itself when
    // nothing of it lies outside, or the copy of an earlier run) holds the result.
    bool held = false;
    for (int i = 0; i < face.getTotalSamFiles() && !held; ++i)
      if (const CVolumSourcImagqv* present = face.getSam3Dqv(i)) held = holdsConstrained(*present, *image, inside);
    if (held) continue;
    std::unique_ptr<CVolumSourcImagqv> copy(maskedCopy(*image, inside));
    if (!copy) break;
    if (!face.addSam3Dqv(copy.get(), false)) break;  // full: the facade said so
    copy.release();
    ++added;
  }
  return added;
}

}  // namespace msi3dview
