// The facade's drawing layer: display settings for one or all images, the combined colour of
// several images at a point, the colour scale bar and the legend of the shown images.
#include "source/volume_source_image/FaceVolumSourceImage.h"

#include "source/volume_source_image/VolumSourcImag.h"

#include "afxui/DC.h"

#include <algorithm>
#include <cmath>

namespace {

// Applies display settings to the current image or to every filled slot, and answers colour
// queries for a point. Single-image calls go through currentImage, which also repairs the stored
// index, while loops run to the smaller of totalSamFiles and kMaxImages and skip empty slots.
// Origins and rotations exist once per image and once as a common sphere, and shared helpers take
// a pointer to member to choose between the two kinds. For colours, colorSource selects either the
// current image or a combination gathered by sumPointColors, which the integer and float queries
// then average or add and limit.
void setCentre(CSphereqv& s, double x, double y, double z) {
  s.centreX = x;
  s.centreY = y;
  s.centreZ = z;
}

}  // namespace

CFaceVolumSourceImage03Draw::CFaceVolumSourceImage03Draw() { showIn3D = 1; }

// Returns the current image after pulling the index into range and storing it back: with three
// images, 7 becomes 2 and -1 becomes 0. The result is null without images or when the slot is
// empty, so callers have to check it.
CVolumSourcImagqv* CFaceVolumSourceImage03Draw::currentImage() {
  if (totalSamFiles < 1) return nullptr;
  const int count = std::min(totalSamFiles, kMaxImages);
  crntSamFileID = std::clamp(crntSamFileID, 0, count - 1);
  return samFiles[crntSamFileID];
}

int CFaceVolumSourceImage03Draw::setShowSamFace3D(int show) {
  showIn3D = show;
  return 1;
}

double CFaceVolumSourceImage03Draw::getSamDimensionRange() {
  CVolumSourcImagqv* image = currentImage();
  return image ? image->getSamDimensionRange() : 0.0;
}

int CFaceVolumSourceImage03Draw::getShowFiducialPt() {
  CVolumSourcImagqv* image = currentImage();
  return image ? image->showFiducialPt : 0;
}

int CFaceVolumSourceImage03Draw::setShowFiducialPt(int value, bool all) {
  if (all) {
    for (int i = 0; i < std::min(totalSamFiles, kMaxImages); ++i)
      if (samFiles[i]) samFiles[i]->showFiducialPt = value;
    return 0;
  }
  CVolumSourcImagqv* image = currentImage();
  if (!image) return 0;
  image->showFiducialPt = value;
  return 1;
}

// With exactly one image, that image becomes the current one and the common sphere follows it.
void CFaceVolumSourceImage03Draw::followSingleImage(CSphereqv& common, CSphereqv CVolumSourcImag::*sphere) {
  // With several images neither the current index nor the common sphere is touched, and the common
  // centre stays as setAllCentres last left it.
  if (totalSamFiles != 1) return;
  crntSamFileID = 0;
  if (samFiles[0]) {
    const CSphereqv& own = samFiles[0]->*sphere;
    setCentre(common, own.centreX, own.centreY, own.centreZ);
  }
}

// The image an origin or rotation call names: the current one for -1, else the slot index.
CVolumSourcImagqv* CFaceVolumSourceImage03Draw::imageAt(int index, bool anyIndex) {
  if (index == -1) return currentImage();
  // Rotation calls pass anyIndex and may name a slot directly; origin calls do not, so for them
  // only -1 leads to an image.
  if (anyIndex && index >= 0 && index < std::min(totalSamFiles, kMaxImages)) return samFiles[index];
  return nullptr;
}

// Writes the same centre to each image and to the common sphere. They are separate copies, so a
// later change to one image does not move the others.
void CFaceVolumSourceImage03Draw::setAllCentres(CSphereqv& common, CSphereqv CVolumSourcImag::*sphere, double x,
                                                double y, double z) {
  for (int i = 0; i < std::min(totalSamFiles, kMaxImages); ++i)
    if (samFiles[i]) setCentre(samFiles[i]->*sphere, x, y, z);
  setCentre(common, x, y, z);
}

// Reads the common origin, or that of one image when all is false. If no image is named, x, y and
// z keep the caller's values although the result is 1, so the caller should initialise them.
int CFaceVolumSourceImage03Draw::getSamOrigin(double& x, double& y, double& z, int index, bool all) {
  if (totalSamFiles < 1) return 0;
  // Must come before the common sphere is read: with a single image, a centre set on that image
  // alone reaches the common sphere only here. It also makes slot 0 current.
  followSingleImage(commonOrigin, &CVolumSourcImag::originSphere);
  const CSphereqv* from = &commonOrigin;
  if (!all) {
    CVolumSourcImagqv* image = imageAt(index, false);
    from = image ? &image->originSphere : nullptr;
  }
  if (from) {
    x = from->centreX;
    y = from->centreY;
    z = from->centreZ;
  }
  return 1;
}

int CFaceVolumSourceImage03Draw::setSamOrigin(double x, double y, double z, int index, bool all) {
  if (totalSamFiles < 1) return 0;
  if (all)
    setAllCentres(commonOrigin, &CVolumSourcImag::originSphere, x, y, z);
  else if (CVolumSourcImagqv* image = imageAt(index, false))
    setCentre(image->originSphere, x, y, z);
  return 1;
}

int CFaceVolumSourceImage03Draw::getSamRotation(double& x, double& y, double& z, int index, bool all) {
  if (totalSamFiles < 1) return 0;
  // Brings the common rotation up to date with a single image before it is read, as getSamOrigin
  // does for the origin.
  followSingleImage(commonRotation, &CVolumSourcImag::rotationSphere);
  const CSphereqv* from = &commonRotation;
  if (!all) {
    CVolumSourcImagqv* image = imageAt(index, true);
    from = image ? &image->rotationSphere : nullptr;
  }
  if (from) {
    x = from->centreX;
    y = from->centreY;
    z = from->centreZ;
  }
  return 0;
}

int CFaceVolumSourceImage03Draw::setSamRotation(double x, double y, double z, int index, bool all) {
  if (totalSamFiles < 1) return 0;
  if (all)
    setAllCentres(commonRotation, &CVolumSourcImag::rotationSphere, x, y, z);
  else if (CVolumSourcImagqv* image = imageAt(index, true))
    setCentre(image->rotationSphere, x, y, z);
  return 0;
}

int CFaceVolumSourceImage03Draw::getTotalSamFilesShowed() const {
  // showIn3D overrides the flags of the single images: while it is 0 the count is 0, however many
  // are marked as shown.
  if (showIn3D == 0) return 0;
  int n = 0;
  for (int i = 0; i < std::min(totalSamFiles, kMaxImages); ++i)
    if (samFiles[i] && samFiles[i]->shown != 0) ++n;
  return n;
}

int CFaceVolumSourceImage03Draw::setSamColorOutput(int average) {
  if (totalSamFiles < 1) return 0;
  // Takes effect only where colours of several images are combined; with colorSource 0 the current
  // image's colour is used as it is.
  averageColors = average;
  return 1;
}

int CFaceVolumSourceImage03Draw::setShowMaxLimits(double upper, double lower, int all) {
  if (totalSamFiles < 1) return 0;
  auto apply = [&](CVolumSourcImagqv* image) {
    if (!image) return;
    for (int c = 0; c < 3; ++c) {
      // The limit is held between the positive cut and the component's maximum, the cut winning if
      // they conflict. With a maximum of 60 and a cut of 10, an upper value of 80 gives 60 and one
      // of 5 gives 10.
      image->showHigh[c] = std::max(std::min(upper, image->compMax[c]), image->cutPos[c]);
      // The mirror case for the lower side: with a minimum of -50 and a cut of -10, a lower value
      // of -80 gives -50 and one of -5 gives -10.
      image->showLow[c] = std::min(std::max(lower, image->compMin[c]), image->cutNeg[c]);
    }
  };
  if (all) {
    for (int i = 0; i < std::min(totalSamFiles, kMaxImages); ++i) apply(samFiles[i]);
  } else {
    apply(currentImage());
  }
  return 1;
}

int CFaceVolumSourceImage03Draw::setShowAllSam(int shown) {
  for (int i = 0; i < std::min(totalSamFiles, kMaxImages); ++i)
    if (samFiles[i]) samFiles[i]->shown = shown;
  return totalSamFiles > 0 ? 1 : 0;
}

int CFaceVolumSourceImage03Draw::showSamColorScale(CDC* dc, CRect rect, int steps) {
  CVolumSourcImagqv* image = currentImage();
  if (!image) return 0;
  // The longer side decides the direction of the scale; a square rectangle takes the horizontal
  // form.
  return rect.Width() < rect.Height() ? image->drawSamColorScaleV(dc, rect, steps)
                                      : image->drawSamColorScaleH(dc, rect, steps);
}

int CFaceVolumSourceImage03Draw::showSamColorScaleMltVlm(CDC* dc, CRect r) {
  // -1 reports a missing device context or a rectangle too small to draw in, as distinct from 0,
  // which means that no image is shown.
  if (dc == nullptr || r.Width() <= 4 || r.Height() <= 4) return -1;
  const int count = std::min(totalSamFiles, kMaxImages);
  int shownCount = 0;
  for (int j = 0; j < count; ++j)
    if (samFiles[j] && samFiles[j]->shown != 0) ++shownCount;
  if (shownCount == 0) return 0;
  const int s = shownCount + 1;
  const int W = r.Width(), H = r.Height();
  if (W < H) {
    // A height of 400 with three shown images gives d = 100. The divisor is at least 2 because the
    // case of no shown image has already returned, and the lower bound of 2 keeps a band visible
    // when there are many images.
    const int d = std::max(H / s, 2);
    for (int j = 0; j < count; ++j) {
      CVolumSourcImagqv* image = samFiles[j];
      if (!image || image->shown == 0) continue;
      dc->FillSolidRect(r.left, d / 2 + j * d, W, d, static_cast<COLORREF>(image->colorOne));
      dc->SetBkColor(0xFFFFFF);
      dc->TextOut(r.right + 7, (j + 1) * d, image->samName);
    }
  } else {
    const int c = std::max(W / s, 2);
    for (int j = 0; j < count; ++j) {
      CVolumSourcImagqv* image = samFiles[j];
      if (!image || image->shown == 0) continue;
      dc->FillSolidRect(c / 2 + j * c, r.top, c, H, static_cast<COLORREF>(image->colorOne));
      dc->SetBkColor(0xFFFFFF);
      dc->TextOut(c / 2 + j * c, r.bottom + 7, image->samName);
    }
  }
  return 1;
}

int CFaceVolumSourceImage03Draw::setSelectRegionHide(bool hide, bool all) {
  if (totalSamFiles < 1) return 0;
  if (all) {
    for (int i = 0; i < std::min(totalSamFiles, kMaxImages); ++i)
      if (samFiles[i]) samFiles[i]->hideSelectRegion = hide ? 1 : 0;
  } else if (CVolumSourcImagqv* image = currentImage()) {
    image->hideSelectRegion = hide ? 1 : 0;
  }
  return 1;
}

int CFaceVolumSourceImage03Draw::cutSamShow(double x, double y, double z, C3DSelectqv* box) {
  if (box == nullptr || totalSamFiles < 1) return 0;
  CVolumSourcImagqv* image = currentImage();
  if (!image) return 0;
  auto centre = [](double mm, double step, int64_t dim) -> INT64 {
    // Turns a position measured from the middle of the image into a voxel index. With a step of 2
    // and 64 voxels, 10 becomes 5 + 32 = 37, and -3 becomes 30.5, which the cast cuts to 30.
    const double v = mm / step + static_cast<double>(dim / 2);
    // A zero step yields infinity or NaN, and converting such a value, or one beyond the 64-bit
    // range, to an integer is undefined. The bound lies just below 2^63, and the middle voxel is
    // used instead.
    return std::isfinite(v) && std::fabs(v) < 9.2e18 ? static_cast<INT64>(v) : dim / 2;
  };
  box->m_nSizeX = image->dimX;
  box->m_nSizeY = image->dimY;
  box->m_nSizeZ = image->dimZ;
  box->m_nLocX = centre(x, image->stepX, image->dimX);
  box->m_nLocY = centre(y, image->stepY, image->dimY);
  box->m_nLocZ = centre(z, image->stepZ, image->dimZ);
  // Every image gets its selection region hidden, not just the one whose size and position went
  // into the box.
  for (int i = 0; i < std::min(totalSamFiles, kMaxImages); ++i)
    if (samFiles[i]) samFiles[i]->hideSelectRegion = 1;
  return 1;
}

int CFaceVolumSourceImage03Draw::getSamPtColorUC(const double* point, unsigned char* rgb) {
  CVolumSourcImagqv* image = currentImage();
  return image ? image->getSamPtColorUC(point, rgb) : 0;
}

// Adds the colours of the shown images for colorSource 1, or of all filled slots for 2, and
// returns how many took part. Other modes give -1 with zero sums; callers treat any result of 0 or
// less as no colour, which also protects their division by n.
int CFaceVolumSourceImage03Draw::sumPointColors(const double* point, double* sum) {
  sum[0] = sum[1] = sum[2] = 0;
  if (colorSource != 1 && colorSource != 2) return -1;
  int n = 0;
  for (int i = 0; i < std::min(totalSamFiles, kMaxImages); ++i) {
    CVolumSourcImagqv* image = samFiles[i];
    if (!image || (colorSource == 1 && image->shown == 0)) continue;
    // Cleared for each image, so a call that writes nothing adds zero instead of the previous
    // image's colour. Such an image still counts in n and therefore lowers an average.
    float rgb[3] = {0, 0, 0};
    image->getSamPtColorF(point, rgb);
    for (int c = 0; c < 3; ++c) sum[c] += rgb[c];
    ++n;
  }
  return n;
}

// Each channel of a combined colour stays within 0 .. 255: added colours of 256 or more would
// pass the channel range the renderers take (the float form kept a sum of 256).
int CFaceVolumSourceImage03Draw::getSamPtColorDW(const double* point, uint32_t* rgb) {
  if (totalSamFiles < 1) return 0;
  rgb[0] = rgb[1] = rgb[2] = 0;
  if (colorSource == 0) {
    // A single image's colour is passed on as that image returns it; the limits below apply to
    // combined colours only.
    CVolumSourcImagqv* image = currentImage();
    return image ? image->getSamPtColorDW(point, rgb) : 0;
  }
  double sum[3];
  const int n = sumPointColors(point, sum);
  if (n <= 0) return 0;
  for (int c = 0; c < 3; ++c) {
    // Reds of 200 and 100 give 150 when averaged, whereas their sum of 300 is limited to 255. The
    // cast then drops any fraction.
    const double v = averageColors ? sum[c] / n : sum[c];
    rgb[c] = static_cast<uint32_t>(std::clamp(v, 0.0, 255.0));
  }
  return 1;
}

// Follows the same steps as getSamPtColorDW but keeps the fractions of a combined colour. Without
// images rgb is left untouched; once there is one, it is cleared before any colour is looked up.
int CFaceVolumSourceImage03Draw::getSamPtColorF(const double* point, float* rgb) {
  if (totalSamFiles < 1) return 0;
  rgb[0] = rgb[1] = rgb[2] = 0;
  if (colorSource == 0) {
    CVolumSourcImagqv* image = currentImage();
    return image ? image->getSamPtColorF(point, rgb) : 0;
  }
  double sum[3];
  const int n = sumPointColors(point, sum);
  if (n <= 0) return 0;
  for (int c = 0; c < 3; ++c) {
    const double v = averageColors ? sum[c] / n : sum[c];
    rgb[c] = static_cast<float>(std::clamp(v, 0.0, 255.0));
  }
  return 1;
}

int CFaceVolumSourceImage03Draw::getSamPtColorFX(const double* point, float& red, float& green, float& blue) {
  if (totalSamFiles < 1) return 0;
  red = green = blue = 0;
  if (colorSource == 0) {
    CVolumSourcImagqv* image = currentImage();
    if (!image) return 0;
    image->getSamPtColorFX(point, red, green, blue);
    return 1;
  }
  float rgb[3];
  // Combined colours come from getSamPtColorF, so all three query forms share the same selection
  // and limits. On failure the outputs stay at the zeros set above.
  if (!getSamPtColorF(point, rgb)) return 0;
  red = rgb[0];
  green = rgb[1];
  blue = rgb[2];
  return 1;
}

int CFaceVolumSourceImage03Draw::getSamColorRange(double* range) {
  if (totalSamFiles < 1) return 0;
  // The upper end of each channel, equal to the limit that combined colours are clamped to.
  range[0] = range[1] = range[2] = 255;
  return 1;
}

int CFaceVolumSourceImage03Draw::autofocusAllImgAllSlices() {
  if (totalSamFiles < 1) return 0;
  // Works on every filled slot, shown or not, and leaves the current index alone.
  for (int i = 0; i < std::min(totalSamFiles, kMaxImages); ++i)
    if (samFiles[i]) samFiles[i]->autoFocusAllSlices();
  return 1;
}

int CFaceVolumSourceImage03Draw::autofocusAllImgCrntSlice() {
  if (totalSamFiles < 1) return 0;
  for (int i = 0; i < std::min(totalSamFiles, kMaxImages); ++i)
    if (samFiles[i]) samFiles[i]->autoFocusCurrentSlice();
  return 1;
}
