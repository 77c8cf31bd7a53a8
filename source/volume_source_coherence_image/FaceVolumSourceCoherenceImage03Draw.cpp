// The network image set's drawing layer: display settings for one image or all, origin and
// rotation, the selection cut, the colour legend and the colour of a point mixed from images.
#include "source/volume_source_coherence_image/FaceVolumSourceCoherenceImage.h"

#include "source/volume_source_coherence_image/VolumSourcCoherencImag.h"

#include "afxui/DC.h"

#include <algorithm>
#include <cmath>

namespace {

// The same sphere type carries origins and rotations; for a rotation the centre fields hold its
// three values.
void setCentre(CSphereqv& s, double x, double y, double z) {
  s.centreX = x;
  s.centreY = y;
  s.centreZ = z;
}

void getCentre(const CSphereqv& s, double& x, double& y, double& z) {
  x = s.centreX;
  y = s.centreY;
  z = s.centreZ;
}

// A mixed colour channel as the views take it.
double channel(double v) { return std::clamp(v, 0.0, 255.0); }

}  // namespace

CFaceVolumSourceCoherenceImage03Draw::CFaceVolumSourceCoherenceImage03Draw() { showSamFace3D = 1; }

int CFaceVolumSourceCoherenceImage03Draw::setShowSamFace3D(int show) {
  showSamFace3D = show;
  return 1;
}

// The set-wide switch outranks the flags of the images: when it is 0 nothing counts as shown.
int CFaceVolumSourceCoherenceImage03Draw::getTotalSamFilesShowed() const {
  if (showSamFace3D == 0) return 0;
  int n = 0;
  const int count = listCount();
  for (int i = 0; i < count; ++i)
    if (samFiles[i] && samFiles[i]->samShown) ++n;
  return n;
}

int CFaceVolumSourceCoherenceImage03Draw::setShowAllSam(int shown) {
  if (listCount() <= 0) return 0;
  forEachImage([&](Image& image) { image.samShown = shown; });
  return 1;
}

int CFaceVolumSourceCoherenceImage03Draw::setSamColorOutput(int average) {
  if (listCount() <= 0) return 0;
  samColorOutputAvrg = average;
  return 1;
}

int CFaceVolumSourceCoherenceImage03Draw::getSamColorRange(double out[3]) {
  if (listCount() <= 0) return 0;
  out[0] = out[1] = out[2] = 255;
  return 1;
}

double CFaceVolumSourceCoherenceImage03Draw::getSamDimensionRange() {
  const Image* image = getCurrentSam3Dqv();
  return image ? image->getSamDimensionRange() : 0.0;
}

int CFaceVolumSourceCoherenceImage03Draw::getShowFiducialPt() {
  const Image* image = getCurrentSam3Dqv();
  return image ? image->showFiducialPt : 0;
}

int CFaceVolumSourceCoherenceImage03Draw::setShowFiducialPt(int show, bool all) {
  if (all) {
    forEachImage([&](Image& image) { image.showFiducialPt = show; });
    return 0;
  }
  Image* image = getCurrentSam3Dqv();
  if (!image) return 0;
  image->showFiducialPt = show;
  return 1;
}

// This getter can change state: with a single image in the list it makes slot 0 current and copies
// its origin into the shared sphere, so that both ways of asking agree. Give x, y and z values
// beforehand, since they are left alone when there is no current image.
int CFaceVolumSourceCoherenceImage03Draw::getSamOrigin(double& x, double& y, double& z, int index, bool all) {
  if (listCount() <= 0) return 0;
  if (listCount() == 1) {
    crntSamFileID = 0;
    if (samFiles[0]) originSphere = samFiles[0]->samOriginal;
  }
  if (all) {
    getCentre(originSphere, x, y, z);
  } else if (index == -1) {
    if (const Image* image = getCurrentSam3Dqv()) getCentre(image->samOriginal, x, y, z);
  }
  return 1;
}

int CFaceVolumSourceCoherenceImage03Draw::setSamOrigin(double x, double y, double z, int index, bool all) {
  if (listCount() <= 0) return 0;
  if (all) {
    forEachImage([&](Image& image) { setCentre(image.samOriginal, x, y, z); });
    // The shared sphere must be stored too, because getSamOrigin with all set reads it and not the
    // images.
    setCentre(originSphere, x, y, z);
  } else if (index == -1) {
    if (Image* image = getCurrentSam3Dqv()) setCentre(image->samOriginal, x, y, z);
  }
  return 1;
}

// As with the origin, a list of one image refreshes the shared rotation first. An index other than
// -1 is looked up through imageInList, and x, y and z stay untouched if that finds no image.
int CFaceVolumSourceCoherenceImage03Draw::getSamRotation(double& x, double& y, double& z, int index, bool all) {
  if (listCount() <= 0) return 0;
  if (listCount() == 1) {
    crntSamFileID = 0;
    if (samFiles[0]) rotationSphere = samFiles[0]->samRotation;
  }
  if (all) {
    getCentre(rotationSphere, x, y, z);
  } else if (const Image* image = index == -1 ? getCurrentSam3Dqv() : imageInList(index)) {
    getCentre(image->samRotation, x, y, z);
  }
  return 0;
}

int CFaceVolumSourceCoherenceImage03Draw::setSamRotation(double x, double y, double z, int index, bool all) {
  if (all) {
    forEachImage([&](Image& image) { setCentre(image.samRotation, x, y, z); });
    setCentre(rotationSphere, x, y, z);
  } else if (Image* image = index == -1 ? getCurrentSam3Dqv() : imageInList(index)) {
    setCentre(image->samRotation, x, y, z);
  }
  return 0;
}

int CFaceVolumSourceCoherenceImage03Draw::setShowMaxLimits(double active, double suppress, int all) {
  if (listCount() <= 0) return 0;
  // Each image clamps the request to its own range, so one call can leave different limits in
  // different images. For samMax 8 and cutActive 2, an active value of 10 becomes 8 and 1 becomes
  // 2. For samMin -6 and cutSuppress -1, a suppress value of -9 becomes -6 and 0 becomes -1.
  const auto limit = [&](Image& image) {
    for (int c = 0; c < 3; ++c) {
      double a = active;
      if (a > image.samMax[c]) a = image.samMax[c];
      // Tested after the maximum, so the cut wins if it lies above samMax.
      if (a < image.cutActive[c]) a = image.cutActive[c];
      image.limitActive[c] = a;
      double s = suppress;
      if (s < image.samMin[c]) s = image.samMin[c];
      if (s > image.cutSuppress[c]) s = image.cutSuppress[c];
      image.limitSuppress[c] = s;
    }
  };
  if (all != 0) forEachImage(limit);
  else if (Image* image = getCurrentSam3Dqv()) limit(*image);
  return 1;
}

int CFaceVolumSourceCoherenceImage03Draw::setSelectRegionHide(bool hide, bool all) {
  if (listCount() <= 0) return 0;
  if (all) forEachImage([&](Image& image) { image.hideSelectRegion = hide ? 1 : 0; });
  else if (Image* image = getCurrentSam3Dqv()) image->hideSelectRegion = hide ? 1 : 0;
  return 1;
}

// Turns a point into a voxel location of the current image, counted from the grid's middle. With
// step 5 and size 21 the middle is 10, so 12 gives 12.4 and location 12, while -12 gives 7.6 and
// location 7.
int CFaceVolumSourceCoherenceImage03Draw::cutSamShow(double x, double y, double z, C3DSelectqv* box) {
  const Image* image = getCurrentSam3Dqv();
  if (!box || !image) return 0;
  const double point[3] = {x, y, z};
  const int64_t sizes[3] = {image->sizeW, image->sizeH, image->sizeD};
  int64_t location[3] = {0, 0, 0};
  for (int a = 0; a < 3; ++a) {
    // A location beyond what a voxel index holds (or of no step) cannot place the box.
    const double q = point[a] / image->samStep[a] + static_cast<double>(sizes[a] / 2);
    // The bound lies just under the largest int64_t, as converting a larger double would be
    // undefined. Returning here leaves the box unwritten, since it is filled only after all three
    // axes pass.
    if (!(image->samStep[a] > 0) || !std::isfinite(q) || std::fabs(q) > 9.0e18) return 0;
    location[a] = static_cast<int64_t>(q);
  }
  box->m_nSizeX = sizes[0];
  box->m_nSizeY = sizes[1];
  box->m_nSizeZ = sizes[2];
  box->m_nLocX = location[0];
  box->m_nLocY = location[1];
  box->m_nLocZ = location[2];
  // The region is hidden in all images, although the location came from the current one.
  forEachImage([](Image& each) { each.hideSelectRegion = 1; });
  return 1;
}

int CFaceVolumSourceCoherenceImage03Draw::showSamColorScale(CDC* dc, CRect rect, int steps) {
  Image* image = getCurrentSam3Dqv();
  return image ? image->drawSamColorScale(dc, rect, steps) : 0;
}

// Takes the current image alone whatever showSamMode says, unlike the getters below that can mix
// images.
int CFaceVolumSourceCoherenceImage03Draw::getSamPtColorUC(double point[3], unsigned char out[]) {
  Image* image = getCurrentSam3Dqv();
  return image ? image->getSamPtColorUC(point, out) : 0;
}

// Adds up the colours at a point and returns how many images took part: shown ones in mode 1, all
// in mode 2. Mode 0 is handled by the callers before they get here; any mode other than 1 or 2
// gives -1.
int CFaceVolumSourceCoherenceImage03Draw::sumPointColors(double point[3], double sum[3]) {
  sum[0] = sum[1] = sum[2] = 0;
  if (showSamMode != 1 && showSamMode != 2) return -1;
  int n = 0;
  forEachImage([&](Image& image) {
    if (showSamMode == 1 && !image.samShown) return;
    float rgb[3] = {0, 0, 0};
    // The result is not checked: an image that leaves rgb at zero adds black but still counts in
    // n, which darkens an average.
    image.getSamPtColorF(point, rgb);
    for (int c = 0; c < 3; ++c) sum[c] += rgb[c];
    ++n;
  });
  return n;
}

int CFaceVolumSourceCoherenceImage03Draw::getSamPtColorDW(double point[3], uint32_t out[3]) {
  out[0] = out[1] = out[2] = 0;
  if (showSamMode == 0) {
    Image* image = getCurrentSam3Dqv();
    return image ? image->getSamPtColorDW(point, out) : 0;
  }
  double sum[3];
  const int n = sumPointColors(point, sum);
  // Covers both the refused mode and the case of no images, and so keeps the division below from a
  // zero n; out stays black.
  if (n <= 0) return 0;
  // Reds of 200 and 100 give 150 as an average, but as a sum 300, which is held to 255. The cast
  // then drops any fraction.
  for (int c = 0; c < 3; ++c) out[c] = static_cast<uint32_t>(channel(samColorOutputAvrg == 1 ? sum[c] / n : sum[c]));
  return 1;
}

int CFaceVolumSourceCoherenceImage03Draw::getSamPtColorF(double point[3], float out[3]) {
  out[0] = out[1] = out[2] = 0;
  if (showSamMode == 0) {
    Image* image = getCurrentSam3Dqv();
    return image ? image->getSamPtColorF(point, out) : 0;
  }
  double sum[3];
  const int n = sumPointColors(point, sum);
  if (n <= 0) return 0;
  // Mixes as getSamPtColorDW does but keeps fractions.
  for (int c = 0; c < 3; ++c) out[c] = static_cast<float>(channel(samColorOutputAvrg == 1 ? sum[c] / n : sum[c]));
  return 1;
}

int CFaceVolumSourceCoherenceImage03Draw::getSamPtColorFX(double point[3], float& r, float& g, float& b) {
  r = g = b = 0;
  if (showSamMode == 0) {
    Image* image = getCurrentSam3Dqv();
    if (!image) return 0;
    image->getSamPtColorFX(point, r, g, b);
    return 1;
  }
  // Only the mixing modes reach this point, so getSamPtColorF goes through sumPointColors here and
  // not to a single image.
  float rgb[3];
  if (!getSamPtColorF(point, rgb)) return 0;
  r = rgb[0];
  g = rgb[1];
  b = rgb[2];
  return 1;
}

int CFaceVolumSourceCoherenceImage03Draw::autofocusAllImgAllSlices() {
  if (listCount() <= 0) return 0;
  forEachImage([](Image& image) { image.autoFocusAllSlices(); });
  return 1;
}

int CFaceVolumSourceCoherenceImage03Draw::autofocusAllImgCrntSlice() { return autofocusAllImgAllSlices(); }
