// What the spectral and channel-by-channel pipelines share to hand their images to trials: the
// default image name of the current trial, an image attached to a trial, an image added into a
// sum over trials, and the sums attached to the sum trial.
#pragma once

#include "afx/String.h"
#include "source/volume_source_image/VolumSourcImag.h"

#include <memory>

class CMDTrialqv;
class CMEGData;

namespace srcscan {

// name, or when it is empty and there is a dataset, "<session>_trail_<current trial>".
CString trialImageName(const CMEGData* data, const CString& name);

// The image named, its current slice focused and its peaks reset, then given to the trial (the
// trial's result). 0 for no image or trial.
int attachImageToTrial(CVolumSourcImagqv* image, CMDTrialqv* trial, const CString& name);

// sum += image value by value; 0 (sum untouched) when either has no data or their sizes differ.
int addImageToSum(const CVolumSourcImagqv* image, CVolumSourcImagqv* sum);

// The images summed over `count` trials (null ones left out) into the sum trial: each noted
// "<label> <count> trl summational image", divided by count (when count > 0) and attached by
// p.addNewFnctVlum2Trial under the label of the trial selection ("All", or the marker class's
// name); an image not attached is deleted. Then the sum trial goes back to the dataset. 0 when
// an image was not attached.
template <class Pipeline>
int attachSumImages(Pipeline& p, std::unique_ptr<CVolumSourcImagqv> (&images)[3], CMDTrialqv* trial, int count) {
  CString label;
  if (p.trialSelectMode == 1)
    label = CString("All");
  else if (p.trialSelectMode == 2 && p.markerData != nullptr)
    label = p.markerData->getName();
  CString note;
  note.Format("%s %d trl summational image", label, count);
  int ok = 1;
  for (auto& image : images) {
    if (!image) continue;
    image->notes += note;
    image->multiTrlNml(count);
    if (p.addNewFnctVlum2Trial(image.get(), trial, label))
      image.release();  // the trial owns it now
    else
      ok = 0;
  }
  if (p.megData != nullptr) p.megData->wkVtTrialReturn(trial);
  return ok;
}

}  // namespace srcscan
