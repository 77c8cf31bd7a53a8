// Processing over the images of a volume source image facade: peak search with shared
// thresholds, box cuts, the shown image, normalisation, and the images built from the others
// (accumulation, minimum, absolute mean, maximum and differences).
#include "source/volume_source_image/FaceVolumSourceImage.h"

#include "source/volume_source_image/SourceImageSlotsImpl.h"
#include "source/volume_source_image/VolumSourcImag.h"

#include <cmath>
#include <memory>

namespace {

// Runs whole-facade operations by visiting the images through forEachImage or by taking the
// current one, and builds new images out of existing ones. Peak thresholds and separation are kept
// as shared values that can be recomputed as a mean over the images, and the two normalising
// methods raise a common flag that rawAllSAMValue clears. Built images start from makeNewSam, are
// filled through their sample pointer and are then handed to appendBuiltImage. The helpers here
// decide whether an image has samples and whether two grids match, which must hold before samples
// are paired by plain offset.
int64_t sampleCount(const CVolumSourcImagqv& image) {
  return image.getTimeVoxelPt() ? image.sliceTotal * image.dimX * image.dimY * image.dimZ * image.ptsPerVoxel : 0;
}

bool sameGrid(const CVolumSourcImagqv& a, const CVolumSourcImagqv& b) {
  return a.dimX == b.dimX && a.dimY == b.dimY && a.dimZ == b.dimZ && a.ptsPerVoxel == b.ptsPerVoxel;
}

// A new image modelled on a: every slice of a minus the same slice of b, or minus b's first
// slice (oneFrame); an image without samples counts as zeros. b has a's grid.
std::unique_ptr<CVolumSourcImagqv> difference(CVolumSourcImagqv& a, const CVolumSourcImagqv& b, bool oneFrame) {
  std::unique_ptr<CVolumSourcImagqv> out(
      CFaceVolumSourceImage::makeNewSam(a.sliceTotal, a.dimX, a.dimY, a.dimZ, a.ptsPerVoxel, &a));
  if (!out) return nullptr;
  const double* va = a.getTimeVoxelPt();
  const double* vb = b.getTimeVoxelPt();
  if (va) {
    double* o = out->getTimeVoxelPt();
    // Number of samples in one slice. Slices lie one after another, so sample i of slice t is at t
    // * frame + i in a, in the result and, because the grids match, in b.
    const int64_t frame = a.dimX * a.dimY * a.dimZ * a.ptsPerVoxel;
    for (int64_t t = 0; t < a.sliceTotal; ++t) {
      // With a frame of 1000 samples, slice 3 of a is paired with b from offset 3000, or from
      // offset 0 when oneFrame is set. That is why b needs as many slices as a only in the
      // slice-by-slice form.
      const double* from = vb ? vb + (oneFrame ? 0 : t) * frame : nullptr;
      for (int64_t i = 0; i < frame; ++i) o[t * frame + i] = va[t * frame + i] - (from ? from[i] : 0.0);
    }
  }
  return out;
}

}  // namespace

CFaceVolumSourceImage02Process::CFaceVolumSourceImage02Process() {
  absThreshold[0] = 0.5;
  minSeparation = 1.0;
  peakType = 2;
  peaksOnAllImages = 0;
}

// The per-image values are combined by their mean: the suggestion for a search over all
// images sits among what each image alone would suggest.
double CFaceVolumSourceImage02Process::getAbsolutThreshodT(int c, bool recompute) {
  // c indexes the three-element absThreshold array, so anything outside 0 to 2 is refused before
  // the cached value is read.
  if (totalSamFiles <= 0 || c < 0 || c > 2) return 0.0;
  if (!recompute) return absThreshold[c];
  double sum = 0;
  int n = 0;
  forEachImage([&](CVolumSourcImagqv& image) {
    sum += image.getAbsoluteThreshold(c);
    ++n;
  });
  // Images suggesting 0.2 and 0.6 give 0.4. When no image was visited the previous value stays,
  // which also avoids dividing by zero.
  if (n > 0) absThreshold[c] = sum / n;
  return absThreshold[c];
}

double CFaceVolumSourceImage02Process::getMinSeparatT(bool recompute) {
  if (totalSamFiles <= 0) return 0.0;
  if (!recompute) return minSeparation;
  double sum = 0;
  int n = 0;
  forEachImage([&](CVolumSourcImagqv& image) {
    sum += image.peaks.separation;
    ++n;
  });
  if (n > 0) minSeparation = sum / n;
  return minSeparation;
}

int CFaceVolumSourceImage02Process::setSamPeaks(double* thresholds, double separation, __int64 n, int a, int b,
                                                int allImages) {
  if (totalSamFiles <= 0) return 0;
  peaksOnAllImages = allImages;
  // One set of arguments serves both modes, so each image searched gets the same thresholds and
  // separation.
  auto search = [&](CVolumSourcImagqv& image) {
    return image.setSamPeaks(thresholds, separation, n, a, b);
  };
  if (allImages) {
    int found = 1;
    int searched = 0;
    forEachImage([&](CVolumSourcImagqv& image) {
      ++searched;
      // A single failing image turns the result to 0, but the loop goes on so that the remaining
      // images are still searched.
      if (!search(image)) found = 0;
    });
    // Kept so that getMinSeparatT(false) reports the separation last used for all images; a search
    // on the current image alone leaves the shared value as it was.
    minSeparation = separation;
    // found starts at 1, so the count is needed to report 0 when there was nothing to search.
    return searched > 0 ? found : 0;
  }
  CVolumSourcImagqv* image = getCurrentSam3Dqv();
  return image ? search(*image) : 0;
}

int CFaceVolumSourceImage02Process::cut3DSelect(C3DSelectqv* box, int mode, int all) {
  // cut3DSelct receives only the mode, so the box has to be in place beforehand. It is set on
  // every image even if just the current one is cut, and it must stay alive as long as the images
  // refer to it.
  forEachImage([&](CVolumSourcImagqv& image) { image.select3D = box; });
  if (all) {
    forEachImage([&](CVolumSourcImagqv& image) { image.cut3DSelct(mode); });
  } else if (CVolumSourcImagqv* image = getCurrentSam3Dqv()) {
    image->cut3DSelct(mode);
  }
  return 1;
}

int CFaceVolumSourceImage02Process::set3DSelect(C3DSelectqv* box) {
  // A null box falls back to the facade's own selectBox. The images then share one box by address,
  // so a caller's box has to outlive that use.
  C3DSelectqv* used = box ? box : &selectBox;
  forEachImage([&](CVolumSourcImagqv& image) { image.select3D = used; });
  return 1;
}

// Makes image i current when force is set. Otherwise i only has to pass the range check, and the
// current image changes only if it is not shown, in favour of the lowest slot that is. Returns 1
// when a current image was set and 0 when nothing changed.
int CFaceVolumSourceImage02Process::setShowActive(int i, bool force) {
  const int count = sourceimageslots::liveCount(totalSamFiles, kMaxImages);
  if (count <= 0) return 0;
  // -1 stands for the stored current index, which is resolved first so that the range check below
  // covers it too.
  if (i == -1) i = crntSamFileID;
  if (i < 0 || i >= count) return 0;
  if (force) {
    crntSamFileID = i;
    return 1;
  }
  const CVolumSourcImagqv* current = getCurrentSam3Dqv();
  if (current && current->shown) return 0;
  for (int k = 0; k < count; ++k) {
    if (samFiles[k] && samFiles[k]->shown) {
      crntSamFileID = k;
      return 1;
    }
  }
  return 0;
}

int CFaceVolumSourceImage02Process::normalizeAllSAM_Rng100() {
  forEachImage([](CVolumSourcImagqv& image) { image.normalizeSAM_Rng100Abs(); });
  // Runs after the loop, so the settings are updated once, when all images have been normalised.
  upDateSAMSettings();
  normalised = 1;
  return 1;
}

int CFaceVolumSourceImage02Process::normalizeAllSAM_MidMinus() {
  forEachImage([](CVolumSourcImagqv& image) { image.normalizeSAM_MidMinus(); });
  upDateSAMSettings();
  normalised = 1;
  return 1;
}

int CFaceVolumSourceImage02Process::rawAllSAMValue() {
  upDateSAMSettings();
  normalised = 0;
  return 1;
}

// ACC and ABS are the mean of the signed and of the absolute values over all images (the
// divisor is the number of images everywhere), MIN and MAX their extremes; each image adds
// within its own extent of the largest grid, elements outside the first image's extent start
// at 0.
int CFaceVolumSourceImage02Process::computAcmMinMeanMax() {
  std::vector<CVolumSourcImagqv*> images;
  // The inputs are collected before anything is appended, so the four results cannot become inputs
  // of their own calculation.
  forEachImage([&](CVolumSourcImagqv& image) { images.push_back(&image); });
  if (images.size() < 2) return 0;
  int64_t slices = 0, nx = 0, ny = 0, nz = 0, pts = 0;
  for (const CVolumSourcImagqv* image : images) {
    slices = std::max(slices, image->sliceTotal);
    nx = std::max(nx, image->dimX);
    ny = std::max(ny, image->dimY);
    nz = std::max(nz, image->dimZ);
    pts = std::max(pts, image->ptsPerVoxel);
  }
  std::unique_ptr<CVolumSourcImagqv> built[4];
  for (auto& b : built) {
    // All four images are created before any is added. If one cannot be made, the unique_ptrs free
    // the others and the set of images is unchanged.
    b.reset(makeNewSam(slices, nx, ny, nz, pts, images[0]));
    if (!b) return 0;
  }
  double* acc = built[0]->getTimeVoxelPt();
  double* mn = built[1]->getTimeVoxelPt();
  double* abs = built[2]->getTimeVoxelPt();
  double* mx = built[3]->getTimeVoxelPt();
  const double n = static_cast<double>(images.size());
  bool first = true;
  for (const CVolumSourcImagqv* image : images) {
    const double* v = image->getTimeVoxelPt();
    if (v && sampleCount(*image) > 0) {
      const int64_t ip = image->ptsPerVoxel;
      for (int64_t t = 0; t < image->sliceTotal; ++t)
        for (int64_t x = 0; x < image->dimX; ++x)
          for (int64_t y = 0; y < image->dimY; ++y)
            for (int64_t z = 0; z < image->dimZ; ++z) {
              // Input and output offsets differ when the grids do. For t = 0, x = 1, y = 0, z = 1
              // and one value per voxel, a 2 x 2 x 2 image reads offset 5, while a 3 x 3 x 3
              // result writes offset 10.
              const double* in = v + (((t * image->dimX + x) * image->dimY + y) * image->dimZ + z) * ip;
              const int64_t o = (((t * nx + x) * ny + y) * nz + z) * pts;
              for (int64_t p = 0; p < ip; ++p) {
                const double value = in[p];
                if (first) {
                  // Dividing each value by n as it is added makes a final pass unnecessary. Values
                  // 2 and -6 from two images give an accumulation of -2, an absolute mean of 4, a
                  // minimum of -6 and a maximum of 2.
                  acc[o + p] = value / n;
                  abs[o + p] = std::fabs(value / n);
                  mn[o + p] = value;
                  mx[o + p] = value;
                } else {
                  acc[o + p] += value / n;
                  abs[o + p] += std::fabs(value / n);
                  if (value < mn[o + p]) mn[o + p] = value;
                  if (value > mx[o + p]) mx[o + p] = value;
                }
              }
            }
    }
    first = false;
  }
  const char* names[4] = {"Accumulation", "Minimum", "Absolute Mean", "Maximum"};
  int kept = 1;
  for (int k = 0; k < 4; ++k) {
    built[k]->samName = names[k];
    built[k]->autoFocusCurrentSlice();
    built[k]->peaks.resetPeaks();
    // release() ends the ownership held here, whatever appendBuiltImage returns. A failure does
    // not stop the loop, so a result of 0 can still mean that some of the four were added.
    if (!appendBuiltImage(built[k].release())) kept = 0;
  }
  return kept;
}

int CFaceVolumSourceImage02Process::substract2SameSAM(CVolumSourcImagqv* a, CVolumSourcImagqv* b) {
  // Slice counts must agree as well as grids, because slice t of a is paired with slice t of b.
  if (!a || !b || a->sliceTotal != b->sliceTotal || !sameGrid(*a, *b)) return 0;
  std::unique_ptr<CVolumSourcImagqv> out = difference(*a, *b, false);
  if (!out) return 0;
  out->notes.Format("%s substract %s", a->samName, b->samName);
  return appendBuiltImage(out.release()) ? 1 : 0;
}

int CFaceVolumSourceImage02Process::substract1SAMframe(CVolumSourcImagqv* a, CVolumSourcImagqv* b) {
  // The slice counts may differ here, since only the first slice of b is read and it is subtracted
  // from every slice of a.
  if (!a || !b || !sameGrid(*a, *b)) return 0;
  std::unique_ptr<CVolumSourcImagqv> out = difference(*a, *b, true);
  if (!out) return 0;
  out->notes.Format("%s substract one frame of %s", a->samName, b->samName);
  return appendBuiltImage(out.release()) ? 1 : 0;
}
