// The network image set's processing layer: peak settings and selection boxes for one image or
// all, the current shown image, and the four summary images of the list.
#include "source/volume_source_coherence_image/FaceVolumSourceCoherenceImage.h"

#include "source/volume_source_coherence_image/VolumSourcCoherencImag.h"
#include "source/volume_source_image/SourceImageSlotsImpl.h"

#include "afx/MessageBox.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <vector>

// Keeps peak thresholds, selection boxes, the current index and the normalise flag of a set of
// network images in step, and builds four summary images from them. The work on images goes
// through forEachImage over the slots, while values shared by the set sit in members such as
// absolutThreshodT and minSeparatT. Those members act as a cache: the getters return them as
// stored unless asked to recompute, and setSamPeaks overwrites them when it is applied to all
// images. With an empty list, the peak calls return 0 and change nothing.
CFaceVolumSourceCoherenceImage02Process::CFaceVolumSourceCoherenceImage02Process() {
  absolutThreshodT[0] = 0.5;
  minSeparatT = 1.0;
  displayOption = 2;
  samPeaksAll = 0;
}

int CFaceVolumSourceCoherenceImage02Process::listCount() const {
  return sourceimageslots::liveCount(totalSamFiles, kMaxImages);
}

// Recomputing also changes the images: each gets a new netThreshold[c] before the mean is stored
// for the set. With samMax 6 and samMin -12, mode 0 gives 0.5, mode 1 gives 1 and mode 2 gives
// 1.5.
double CFaceVolumSourceCoherenceImage02Process::getAbsolutThreshodT(int c, bool recompute) {
  if (listCount() <= 0 || c < 0 || c > 2) return 0;
  if (!recompute) return absolutThreshodT[c];
  double sum = 0;
  int n = 0;
  forEachImage([&](Image& image) {
    switch (image.peakMode) {
      case 0: image.netThreshold[c] = std::fabs(image.samMax[c]) / 12; break;
      case 1: image.netThreshold[c] = std::fabs(image.samMin[c]) / 12; break;
      case 2: image.netThreshold[c] = (image.samMax[c] - image.samMin[c]) / 12; break;
      // In another peak mode the image keeps its threshold, which still counts in the mean.
      default: break;
    }
    sum += image.netThreshold[c];
    ++n;
  });
  if (n > 0) absolutThreshodT[c] = sum / n;
  return absolutThreshodT[c];
}

double CFaceVolumSourceCoherenceImage02Process::getMinSeparatT(bool recompute) {
  if (listCount() <= 0) return 0;
  if (!recompute) return minSeparatT;
  double sum = 0;
  int n = 0;
  forEachImage([&](Image& image) {
    sum += image.minSeparatD;
    ++n;
  });
  if (n > 0) minSeparatT = sum / n;
  return minSeparatT;
}

namespace {

// Only component 0 takes the threshold. The values are stored in any mode, but peaks are searched
// only in the three modes that getAbsolutThreshodT has a rule for.
void setPeaks(CVolumSourcCoherencImagqv& image, double threshold, double separation) {
  image.netThreshold[0] = threshold;
  image.minSeparatD = separation;
  if (image.peakMode >= 0 && image.peakMode <= 2) image.setSamPeaksActive(threshold, separation);
}

}  // namespace

int CFaceVolumSourceCoherenceImage02Process::setSamPeaks(double threshold, double separation, int all) {
  if (listCount() <= 0) return 0;
  samPeaksAll = all;
  if (all != 0) {
    forEachImage([&](Image& image) { setPeaks(image, threshold, separation); });
    // The set's own values follow only when all images changed; a change to the current image
    // alone leaves them as they were.
    absolutThreshodT[0] = threshold;
    minSeparatT = separation;
  } else if (Image* image = getCurrentSam3Dqv()) {
    setPeaks(*image, threshold, separation);
  }
  return 1;
}

// The pointer goes to the images as given, so null reaches them too; set3DSelect replaces null
// with the set's own box.
int CFaceVolumSourceCoherenceImage02Process::cut3DSelect(C3DSelectqv* box, int, int) {
  forEachImage([&](Image& image) { image.select3D = box; });
  return 1;
}

// Images keep a pointer and not a copy, so a box passed in must outlive its use by them.
int CFaceVolumSourceCoherenceImage02Process::set3DSelect(C3DSelectqv* box) {
  C3DSelectqv* use = box ? box : &faceSelect3D;
  forEachImage([&](Image& image) { image.select3D = use; });
  return 1;
}

// With force, index becomes the current image. Without it, index is only range-checked: a current
// image that is shown stays and 0 is returned, otherwise the first shown image becomes current.
// With current 2 hidden and slot 1 the first shown, the current index becomes 1.
int CFaceVolumSourceCoherenceImage02Process::setShowActive(int index, bool force) {
  const int count = listCount();
  if (count <= 0) return 0;
  if (index == -1) index = crntSamFileID;
  if (index < 0 || index >= count) return 0;
  if (force) {
    crntSamFileID = index;
    return 1;
  }
  const Image* current = getCurrentSam3Dqv();
  if (current && current->samShown) return 0;
  for (int i = 0; i < count; ++i) {
    if (samFiles[i] && samFiles[i]->samShown) {
      crntSamFileID = i;
      return 1;
    }
  }
  return 0;
}

int CFaceVolumSourceCoherenceImage02Process::normalizeAllSAM_Rng100() {
  // Runs while normalizeSam still has its old value; the flag changes only afterwards.
  upDateSAMSettings();
  normalizeSam = 1;
  return 1;
}

int CFaceVolumSourceCoherenceImage02Process::normalizeAllSAM_MidMinus() { return normalizeAllSAM_Rng100(); }

int CFaceVolumSourceCoherenceImage02Process::rawAllSAMValue() {
  upDateSAMSettings();
  normalizeSam = 0;
  return 1;
}

int CFaceVolumSourceCoherenceImage02Process::substract2SameSAM(Image* a, Image* b) {
  return a && b && a->isSameParameters(b, true) ? 1 : 0;
}

int CFaceVolumSourceCoherenceImage02Process::substract1SAMframe(Image* a, Image* b) {
  return a && b && a->isSameParameters(b, false) ? 1 : 0;
}

int CFaceVolumSourceCoherenceImage02Process::computAcmMinMeanMax() {
  // The images that hold networks; the first is the model of the summaries.
  std::vector<const Image*> group;
  forEachImage([&](Image& image) {
    // The loops below index the network by slice and voxel, so an image lacking data, slices or a
    // grid must stay out.
    if (image.netTimVxlData && image.timeSliceTotal > 0 && image.getSizeWHD() > 0) group.push_back(&image);
  });
  // A single network gives no summary, and no message is shown.
  if (group.size() < 2) return 0;
  const Image& model = *group.front();
  int64_t slices = 0;
  for (const Image* image : group) {
    // Voxel n of one grid is another voxel of a grid of other sizes: only one grid can be grouped.
    if (!image->isSameParameters(&model, false)) {
      AfxMessageBox("Only networks of the same source grid can be grouped!");
      return 0;
    }
    slices = std::max(slices, image->timeSliceTotal);
  }
  const int64_t n = model.getSizeWHD();
  // The mean is over the images of the list (empty slots and images without networks do not
  // count); a slice an image does not have counts as zeros in all four summaries, which start
  // zero-filled.
  const double count = static_cast<double>(group.size());

  Image* source = const_cast<Image*>(&model);
  // All four are built before the list is touched, so a failure here frees those already made and
  // leaves the list unchanged.
  std::unique_ptr<Image> made[4];
  for (auto& m : made) {
    m.reset(makeNewSam(slices, model.sizeW, model.sizeH, model.sizeD, source));
    if (!m) return 0;
  }
  Image& mean = *made[0];
  Image& least = *made[1];
  Image& absMean = *made[2];
  Image& most = *made[3];
  bool first = true;
  for (const Image* image : group) {
    for (int64_t t = 0; t < image->timeSliceTotal; ++t) {
      // A slice is an n by n table, voxel r against voxel m. With 1000 voxels that is 8 MB of
      // doubles per slice in each summary, and the time grows with the square of n as well.
      for (int64_t r = 0; r < n; ++r) {
        const double* v = image->netTimVxlData[t][r];
        double* a = mean.netTimVxlData[t][r];
        double* b = least.netTimVxlData[t][r];
        double* c = absMean.netTimVxlData[t][r];
        double* d = most.netTimVxlData[t][r];
        for (int64_t m = 0; m < n; ++m) {
          a[m] += v[m] / count;
          c[m] += std::fabs(v[m]) / count;
          // The summaries start at zero, so the first image must overwrite them: for values 3 and
          // 5 the minimum would otherwise stay 0.
          if (first || v[m] < b[m]) b[m] = v[m];
          if (first || v[m] > d[m]) d[m] = v[m];
        }
      }
    }
    first = false;
  }
  // The names follow the order of made[], which the references above also rely on.
  const char* names[4] = {"Accumulation", "Minimum", "Absolute Mean", "Maximum"};
  for (int k = 0; k < 4; ++k) {
    Image* image = made[k].release();
    image->samName = names[k];
    image->autoFocusAllSlices();
    image->netThreshold[0] = 0;
    image->minSeparatD = 0;
    if (image->peakMode >= 0 && image->peakMode <= 2) image->setSamPeaksActive(0, 0);
    appendBuiltImage(image);  // a full list says so and deletes the image
  }
  return 1;
}
