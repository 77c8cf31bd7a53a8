// Volume source image facade: its image slots, the current image, the settings shared by its
// images and the queries on them.
#include "source/volume_source_image/FaceVolumSourceImage.h"

#include "source/volume_source_image/SourceImageSlotsImpl.h"
#include "source/volume_source_image/VolumSourcImag.h"

#include "afx/MessageBox.h"

#include <limits>
#include <memory>
#include <new>

// Implements the queries and shared settings of a facade that owns a row of image slots, and
// builds new zero-filled images for it. Most queries fetch the current image and return a neutral
// result when there is none, while range and cut functions also walk the slots, skip empty ones
// and record what they find or set in the facade's own fields. Some getters therefore change
// state. The instantiation here supplies the slot code that the header declares extern.
template class CSourceImageSlots<CVolumSourcImagqv>;

CFaceVolumSourceImage::CFaceVolumSourceImage() {
  crntSamFileID = 0;
  commonOrigin.zeroSphere();
  commonRotation.zeroSphere();
  selectBox.m_clrOutline = 255;
  selectBox.m_bShown = 0;
}

// Copies field by field, so a setting added to the class must be added here as well. The slots and
// the current index are left alone.
void CFaceVolumSourceImage::copySettingsFrom(const CFaceVolumSourceImage& other) {
  commonOrigin = other.commonOrigin;
  commonRotation = other.commonRotation;
  averageColors = other.averageColors;
  colorSource = other.colorSource;
  for (int c = 0; c < 3; ++c) {
    cutEdgePos[c] = other.cutEdgePos[c];
    cutEdgeNeg[c] = other.cutEdgeNeg[c];
    rangeMax[c] = other.rangeMax[c];
    rangeMin[c] = other.rangeMin[c];
    absThreshold[c] = other.absThreshold[c];
  }
  normalised = other.normalised;
  showIn3D = other.showIn3D;
  minSeparation = other.minSeparation;
  peakType = other.peakType;
  peaksOnAllImages = other.peaksOnAllImages;
  selectBox = other.selectBox;
  selectBox.m_clrCutEdge = other.selectBox.m_clrCutEdge;
  faceName = other.faceName;
  storedValueA = other.storedValueA;
  storedValueB = other.storedValueB;
}


// Where the windows of several images match, the lowest slot wins. The image stays owned by the
// facade.
CVolumSourcImagqv* CFaceVolumSourceImage::getLatencySelectedSam3D(double t0, double t1) const {
  const int count = sourceimageslots::liveCount(totalSamFiles, kMaxImages);
  for (int i = 0; i < count; ++i) {
    if (samFiles[i] && samFiles[i]->isSamLatency(t0, t1)) return samFiles[i];
  }
  return nullptr;
}

CVolumSourcImagqv* CFaceVolumSourceImage::makeNewSam(__int64 slices, __int64 nx, __int64 ny, __int64 nz,
                                                     __int64 pointsPerVoxel, CVolumSourcImagqv* model) {
  // Every factor positive and the product, in bytes, within what can be addressed; the image
  // keeps its slice count as an int.
  const __int64 factors[] = {slices, nx, ny, nz, pointsPerVoxel};
  __int64 n = 1;
  for (__int64 f : factors) {
    if (f <= 0) return nullptr;
    // Tests before multiplying, so that n * f * 8 bytes cannot overflow. With n = 2^40 and f =
    // 2^20 the limit is (2^60 - 1) / 2^20, cut to 2^40 - 1, so the size is refused: it would need
    // 2^63 bytes, one more than the type holds. The check for f <= 0 has to come first because f
    // is a divisor.
    if (n > std::numeric_limits<__int64>::max() / static_cast<__int64>(sizeof(double)) / f) {
      AfxMessageBox("Is memory enough for time domain source estimation?!");
      return nullptr;
    }
    n *= f;
  }
  if (slices > std::numeric_limits<int>::max()) {
    AfxMessageBox("Is memory enough for time domain source estimation?!");
    return nullptr;
  }
  // The trailing parentheses zero the samples, and nothrow turns lack of memory into the null
  // tested below.
  std::unique_ptr<double[]> block(new (std::nothrow) double[static_cast<size_t>(n)]());
  if (!block) {
    AfxMessageBox("Is memory enough for time domain source estimation?!");
    return nullptr;
  }
  std::unique_ptr<CVolumSourcImagqv> image(new (std::nothrow) CVolumSourcImagqv);
  if (!image) {
    AfxMessageBox("Initialize functional volume error in scanGOF2volume");
    return nullptr;
  }
  if (model) {
    // The model's samples are replaced at once: it is assigned without them, which spares a
    // copy of the whole block and its memory.
    struct Detached {
      CVolumSourcImagqv& m;
      double* samples;
      double* slice;
      // Gives the model its pointers back when the block ends, even if the assignment throws. They
      // are captured before being cleared below, and nothing else may read the model in between.
      ~Detached() {
        m.timeVoxelData = samples;
        m.sliceData = slice;
      }
    } detached{*model, model->timeVoxelData, model->sliceData};
    model->timeVoxelData = nullptr;
    model->sliceData = nullptr;
    *image = *model;
  }
  // The new sizes are set after the model was assigned, which would otherwise overwrite them with
  // its own.
  image->setDataPts4Voxel(pointsPerVoxel);
  image->dimX = nx;
  image->dimY = ny;
  image->dimZ = nz;
  if (!image->setSamTimVxlData(static_cast<int>(slices), nx, ny, nz, pointsPerVoxel, block.get())) return nullptr;
  // The block is let go only once the image has accepted it. On the failing return above, both
  // owners free what they hold.
  block.release();
  // A current slice copied from the model could lie beyond the new slice count, so it is reset
  // before the slice pointer is derived from it.
  image->sliceCurrent = 0;
  image->pointSliceDataAtCurrent();
  return image.release();
}

// Points into the image itself, so it is valid only as long as that image exists.
CFiducialqv* CFaceVolumSourceImage::getMriFiducialVoxel() {
  CVolumSourcImagqv* image = getCurrentSam3Dqv();
  return image ? &image->fidMriVoxel : nullptr;
}

CString CFaceVolumSourceImage::getMriName() {
  CVolumSourcImagqv* image = getCurrentSam3Dqv();
  return image ? image->mriName : CString("NON");
}

int CFaceVolumSourceImage::getSamPtVoxelD(double* const point, double& value, int i) {
  CVolumSourcImagqv* image = getSam3Dqv(i);
  if (!image) {
    value = 0;
    return 0;
  }
  return image->getSamPtVoxelD(point, value);
}

// Without a current image x, y and z keep the caller's values, so the result must be checked.
int CFaceVolumSourceImage::getSamPeaks(__int64 a, __int64 b, double& x, double& y, double& z) {
  CVolumSourcImagqv* image = getCurrentSam3Dqv();
  if (!image) return 0;
  return image->getSamPeaks(a, b, x, y, z);
}

int CFaceVolumSourceImage::getSamPeaksTotal() {
  CVolumSourcImagqv* image = getCurrentSam3Dqv();
  return image ? static_cast<int>(image->peaks.peakTotal) : 0;
}

// Moves the current peak and returns its record, with both ends leading to the first peak: of 5
// peaks, 4 + 1 and 0 - 1 both give 0. The position stays moved even when null is returned because
// the component's list is shorter than peakTotal. The pointer is into the list and ends with any
// change of its size.
SAM_PEAK* CFaceVolumSourceImage::stepSamPeak(int step) {
  CVolumSourcImagqv* image = getCurrentSam3Dqv();
  if (!image) return nullptr;
  CSrcPeakPkgqv& p = image->peaks;
  if (p.records.empty() || p.itemTotal <= 0 || p.peakTotal <= 0) return nullptr;
  p.peakCurrent += step;
  if (p.peakCurrent < 0 || p.peakCurrent >= p.peakTotal) p.peakCurrent = 0;
  // The records are sized by the package's totals; a current component or peak beyond what
  // they hold is brought back into them.
  const int64_t items = std::min<int64_t>(p.itemTotal, static_cast<int64_t>(p.records.size()));
  if (p.itemCurrent < 0 || p.itemCurrent >= items) p.itemCurrent = 0;
  std::vector<SAM_PEAK>& list = p.records[static_cast<size_t>(p.itemCurrent)];
  if (p.peakCurrent >= static_cast<int64_t>(list.size())) return nullptr;
  return &list[static_cast<size_t>(p.peakCurrent)];
}

SAM_PEAK* CFaceVolumSourceImage::getPreviousSamPeak() { return stepSamPeak(-1); }

SAM_PEAK* CFaceVolumSourceImage::getNexSamPeak() { return stepSamPeak(1); }

int CFaceVolumSourceImage::getAllSamRange(int c, double& vmin, double& vmax) {
  const int count = sourceimageslots::liveCount(totalSamFiles, kMaxImages);
  if (count <= 0 || c < 0 || c > 2) return 0;
  bool started = false;
  for (int i = 0; i < count; ++i) {
    const CVolumSourcImagqv* image = samFiles[i];
    if (!image) continue;
    // The first image present seeds the range, so the caller's initial values play no part. Images
    // of -3 to 2 and -1 to 7 give -3 to 7.
    if (!started) {
      vmin = image->compMin[c];
      vmax = image->compMax[c];
      started = true;
      continue;
    }
    if (image->compMin[c] < vmin) vmin = image->compMin[c];
    if (image->compMax[c] > vmax) vmax = image->compMax[c];
  }
  if (!started) return 0;  // every slot empty: nothing to take a range from
  rangeMin[c] = vmin;
  rangeMax[c] = vmax;
  return 1;
}

int CFaceVolumSourceImage::getCurrentCutEdge(int c, double& neg, double& pos) {
  if (totalSamFiles <= 0 || c < 0 || c > 2) return 0;
  // Defaults for the caller when there are slots but no current image. The earlier return leaves
  // both values untouched.
  neg = -1;
  pos = 1;
  const CVolumSourcImagqv* image = getCurrentSam3Dqv();
  if (!image) return 0;
  neg = image->cutNeg[c];
  pos = image->cutPos[c];
  // Whatever c was asked for, its cuts land in entry 0, the one getAllSamCutEdge() reports.
  cutEdgeNeg[0] = neg;
  cutEdgePos[0] = pos;
  return 1;
}

// The facade keeps the cuts as given, even without an image, while the image's are limited to its
// range. For a range of -4 to 6, cuts of -10 and 3 become -4 and 3 in the image, and the facade
// keeps -10 and 3.
int CFaceVolumSourceImage::setCurrentCutEdge(double neg, double pos) {
  cutEdgeNeg[0] = neg;
  cutEdgePos[0] = pos;
  CVolumSourcImagqv* image = getCurrentSam3Dqv();
  if (!image) return 0;
  image->cutNeg[0] = std::max(neg, image->compMin[0]);
  image->cutPos[0] = std::min(pos, image->compMax[0]);
  return 1;
}

int CFaceVolumSourceImage::getAllSamCutEdge(double& neg, double& pos) {
  neg = cutEdgeNeg[0];
  pos = cutEdgePos[0];
  return 1;
}

// The cuts are stored before the images are visited, so they are kept even when there are none.
// The result is 0 on success too and cannot be used to detect a refused c.
int CFaceVolumSourceImage::setAllSamCutEdge(int c, double neg, double pos) {
  if (c < 0 || c > 2) return 0;
  cutEdgeNeg[c] = neg;
  cutEdgePos[c] = pos;
  const int count = sourceimageslots::liveCount(totalSamFiles, kMaxImages);
  for (int i = 0; i < count; ++i) {
    if (samFiles[i]) samFiles[i]->setShowCutLimits(c, neg, pos);
  }
  return 0;
}
