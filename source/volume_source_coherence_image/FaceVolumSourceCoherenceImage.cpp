// Network image set: its image slots, the current image, the settings its images share and the
// queries on them.
#include "source/volume_source_coherence_image/FaceVolumSourceCoherenceImage.h"

#include "source/volume_source_coherence_image/VolumSourcCoherencImag.h"
#include "source/volume_source_image/SourceImageSlotsImpl.h"

#include "afx/MessageBox.h"

#include <algorithm>
#include <memory>
#include <new>

// Manages the slots of network images and the values those images share. New images come from
// makeNewSam or, as full copies, from deepCopy inside addSam3Dqv; the queries then pick one image,
// often the current one, and give a fixed answer when there is none. Ranges and cuts exist both in
// the images and in the set's own arrays, and the methods at the end pass them between the two.
// The slot template is instantiated here for this image type.
template class CSourceImageSlots<CVolumSourcCoherencImagqv>;

namespace {

constexpr const char* kNoCopy = "Preparing Source Imaging for copying error: is memory enough?";

// A new image with the parameters and the network data of source; null when it cannot be made
// (the data's own allocation shows its message).
CVolumSourcCoherencImagqv* deepCopy(const CVolumSourcCoherencImagqv& source) {
  // Held by the smart pointer until the last line, so each early return also frees a half-made
  // copy.
  std::unique_ptr<CVolumSourcCoherencImagqv> copy(new (std::nothrow) CVolumSourcCoherencImagqv);
  if (!copy) return nullptr;
  *copy = source;  // parameters only
  if (source.netTimVxlData && source.timeSliceTotal > 0 && source.getSizeWHD() > 0) {
    if (!copy->checkInit(source.timeSliceTotal, source.sizeW, source.sizeH, source.sizeD, false)) return nullptr;
    if (!copy->operatorAddSam3D4File(&source)) return nullptr;
    copy->setTimeSliceData(source.timeSliceID);
  }
  return copy.release();
}

}  // namespace

CFaceVolumSourceCoherenceImage::CFaceVolumSourceCoherenceImage() {
  crntSamFileID = 0;
  originSphere.zeroSphere();
  rotationSphere.zeroSphere();
  faceSelect3D.m_clrOutline = 255;
  faceSelect3D.m_bShown = 0;
}

CVolumSourcCoherencImagqv* CFaceVolumSourceCoherenceImage::imageInList(int i) const {
  const int count = sourceimageslots::liveCount(totalSamFiles, kMaxImages);
  return i >= 0 && i < count ? samFiles[i] : nullptr;
}

int CFaceVolumSourceCoherenceImage::addSam3Dqv(Image* image, bool copy) {
  if (!copy) return CSourceImageSlots::addSam3Dqv(image, false);
  if (!image) return 0;
  // Asked before the copy is made, so a full set does not cost the time and memory of copying the
  // data.
  if (totalSamFiles >= kMaxImages) {
    AfxMessageBox(sourceimageslots::kNoSpace);
    return 0;
  }
  Image* stored = deepCopy(*image);
  if (!stored) {
    AfxMessageBox(kNoCopy);
    return 0;
  }
  return appendBuiltImage(stored);
}

CVolumSourcCoherencImagqv* CFaceVolumSourceCoherenceImage::makeNewSam(int64_t slices, int64_t nx, int64_t ny,
                                                                       int64_t nz, Image* source) {
  if (slices <= 0 || nx <= 0 || ny <= 0 || nz <= 0) return nullptr;
  std::unique_ptr<Image> image(new (std::nothrow) Image);
  if (!image) {
    AfxMessageBox("Initialize functional volume error in scanGOF2volume");
    return nullptr;
  }
  // The parameters go in first, so that checkInit afterwards sets up the data for the requested
  // sizes and not for the source's.
  if (source) *image = *source;
  // The data's allocation checks the sizes against memory and says so when they do not fit.
  if (!image->checkInit(slices, nx, ny, nz, true)) return nullptr;
  // Without a current slice the new image would report no slices and show nothing.
  image->setTimeSliceData(0);
  return image.release();
}

CVolumSourcCoherencImagqv* CFaceVolumSourceCoherenceImage::getLatencySelectedSam3D(double from, double to) const {
  // Both ends count and the whole span must fit in one window: for a window of 100 to 200, a span
  // of 120 to 200 is accepted and 180 to 220 is not.
  const auto holds = [&](const double* window) { return from >= window[0] && to <= window[1]; };
  const int count = sourceimageslots::liveCount(totalSamFiles, kMaxImages);
  for (int i = 0; i < count; ++i) {
    const Image* image = samFiles[i];
    if (image && (holds(image->origRanges[2]) || holds(image->origRanges[3]))) return samFiles[i];
  }
  return nullptr;
}

int CFaceVolumSourceCoherenceImage::getSamPtVoxelD(double point[3], double& value, int index) {
  Image* image = getSam3Dqv(index);
  if (!image) {
    value = 0;
    return 0;
  }
  return image->getSamPtVoxelD(point, value);
}

CFiducialqv* CFaceVolumSourceCoherenceImage::getMriFiducialVoxel() {
  Image* image = getCurrentSam3Dqv();
  return image ? &image->mriFiducialVoxel : nullptr;
}

CString CFaceVolumSourceCoherenceImage::getMriName() {
  Image* image = getCurrentSam3Dqv();
  return image ? image->mriName : CString("NON");
}

int CFaceVolumSourceCoherenceImage::getSamPeaks(int peak, double& x, double& y, double& z) {
  Image* image = getCurrentSam3Dqv();
  return image ? image->getSamPeaks(peak, x, y, z) : 0;
}

int CFaceVolumSourceCoherenceImage::getSamPeaksTotal() {
  Image* image = getCurrentSam3Dqv();
  return image ? static_cast<int>(image->totalPeaks) : 0;
}

namespace {

// The peak entries an image can hold: its total, within the twelve it keeps.
int64_t peakCount(const CVolumSourcCoherencImagqv& image) {
  return std::clamp<int64_t>(image.totalPeaks, 0, static_cast<int64_t>(std::size(image.samPeaks)));
}

}  // namespace

SAM_PEAK* CFaceVolumSourceCoherenceImage::getPreviousSamPeak() {
  Image* image = getCurrentSam3Dqv();
  if (!image) return nullptr;
  const int64_t total = peakCount(*image);
  if (total <= 0) return nullptr;
  int64_t id = image->crntPeakID - 1;
  // Wraps from the first peak to the last and also catches a number beyond the present list: of
  // five peaks, 0 leads to 4, and so does a stored 9.
  if (id < 0 || id >= total) id = total - 1;
  image->crntPeakID = id;
  return &image->samPeaks[id];
}

SAM_PEAK* CFaceVolumSourceCoherenceImage::getNexSamPeak() {
  Image* image = getCurrentSam3Dqv();
  if (!image) return nullptr;
  const int64_t total = peakCount(*image);
  if (total <= 0) return nullptr;
  int64_t id = image->crntPeakID + 1;
  // Of five peaks, 4 leads back to 0; a stored -1 also gives 0, the first peak.
  if (id < 0 || id >= total) id = 0;
  image->crntPeakID = id;
  return &image->samPeaks[id];
}

int CFaceVolumSourceCoherenceImage::getAllSamRange(int c, double& vmin, double& vmax) {
  if (c < 0 || c > 2) return 0;
  bool started = false;
  forEachImage([&](const Image& image) {
    // The first image seeds both values, so what the caller passed in plays no part. Images with
    // ranges 2 to 8 and -1 to 5 give -1 to 8.
    if (!started || image.samMin[c] < vmin) vmin = image.samMin[c];
    if (!started || image.samMax[c] > vmax) vmax = image.samMax[c];
    started = true;
  });
  // At this point vmin and vmax still hold the caller's values, and the set's stored range is
  // unchanged.
  if (!started) return 0;  // no image to take a range from
  allSamMin[c] = vmin;
  allSamMax[c] = vmax;
  return 1;
}

int CFaceVolumSourceCoherenceImage::getCurrentCutEdge(int c, double& suppress, double& active) {
  if (totalSamFiles <= 0 || c < 0 || c > 2) return 0;
  // An empty set has already returned with both arguments untouched; a filled set without a
  // current image hands back -1 and 1 together with the result 0.
  suppress = -1;
  active = 1;
  const Image* image = getCurrentSam3Dqv();
  if (!image) return 0;
  suppress = image->cutSuppress[c];
  active = image->cutActive[c];
  allCutSuppress[0] = suppress;
  allCutActive[0] = active;
  return 1;
}

int CFaceVolumSourceCoherenceImage::setCurrentCutEdge(double suppress, double active) {
  Image* image = getCurrentSam3Dqv();
  if (!image) return 0;
  // The set keeps the cuts as given while the image's are held to its range: for an image from -50
  // to 50, cuts of -80 and 70 stay so in the set and become -50 and 50 in the image.
  allCutSuppress[0] = suppress;
  allCutActive[0] = active;
  image->cutSuppress[0] = std::max(image->samMin[0], suppress);
  image->cutActive[0] = std::min(image->samMax[0], active);
  return 1;
}

int CFaceVolumSourceCoherenceImage::getAllSamCutEdge(double& suppress, double& active) {
  suppress = allCutSuppress[0];
  active = allCutActive[0];
  return 1;
}

int CFaceVolumSourceCoherenceImage::setAllSamCutEdge(int c, double suppress, double active) {
  if (c < 0 || c > 2) return 0;
  allCutSuppress[c] = suppress;
  allCutActive[c] = active;
  forEachImage([&](Image& image) { image.setShowCutLimits(c, suppress, active); });
  // The result is 0 after the cuts were set as well, so it cannot tell a caller whether c was
  // accepted.
  return 0;
}
