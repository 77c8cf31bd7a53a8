// The MRI/CT constraint of source images into masked copies.
#include "render3d/msi_3d_viewer/SourceMriConstraint.h"

#include "anatomy/analysis_data/AnaData9File.h"
#include "source/volume_source_image/FaceVolumSourceImage.h"
#include "source/volume_source_image/VolumSourcImag.h"

#include <cmath>
#include <memory>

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

CVolumSourcImagqv* constrainedCopy(const CVolumSourcImagqv& image, const CAnaDataqv& volume) {
  if (!image.checkData2show() || image.notes.Find(kConstrainedNote) >= 0) return nullptr;
  const int64_t slices = image.getTimeSliceTotal(), values = image.getDataPts4Voxel();
  if (slices < 1 || values < 1) return nullptr;
  const std::vector<uint8_t> inside = sourceVoxelsInside(image, volume);
  if (inside.empty()) return nullptr;
  auto copy = std::make_unique<CVolumSourcImagqv>(image);
  double* samples = copy->getTimeVoxelPt();
  if (!copy->checkData2show() || !samples) return nullptr;
  const int64_t voxels = static_cast<int64_t>(inside.size());
  for (int64_t t = 0; t < slices; ++t) {
    double* slice = samples + t * voxels * values;
    for (int64_t v = 0; v < voxels; ++v)
      if (!inside[size_t(v)])
        for (int64_t c = 0; c < values; ++c) slice[v * values + c] = 0;
  }
  CString name = image.getSamName();
  name += " (MRI/CT)";
  copy->setSamName(name);
  if (!copy->notes.IsEmpty()) copy->notes += "\n";
  copy->notes += kConstrainedNote;
  copy->pointSliceDataAtCurrent();
  copy->checkDataParam();
  // Drawings made from the original's values are not this image's.
  copy->changeShowDataID(-1);
  return copy.release();
}

int constrainSourceImages(CFaceVolumSourceImageqv& face, const CAnaDataqv& volume) {
  // The images present before the first copy is added.
  std::vector<CVolumSourcImagqv*> originals;
  for (int i = 0; i < face.getTotalSamFiles(); ++i)
    if (CVolumSourcImagqv* image = face.getSam3Dqv(i)) originals.push_back(image);
  int added = 0;
  for (CVolumSourcImagqv* image : originals) {
    std::unique_ptr<CVolumSourcImagqv> copy(constrainedCopy(*image, volume));
    if (!copy) continue;
    if (!face.addSam3Dqv(copy.get(), false)) break;  // full: the facade said so
    copy.release();
    ++added;
  }
  return added;
}

}  // namespace msi3dview
