// What the spectral and channel-by-channel pipelines share to make their images and hand them
// to trials: a new image checked against the memory, the image of the forward grid, the default
// image name of the current trial, an image attached to a trial, an image added into a sum over
// trials, and the sums attached to the sum trial.
#pragma once

#include "afx/String.h"
#include "source/cai_engines/source_scan_basic_process/VoxelPass.h"
#include "source/volume_source_image/VolumSourcImag.h"

#include <cstdint>
#include <initializer_list>
#include <memory>
#include <new>

class CMDTrialqv;
class CMEGData;
class CMEGDataqv;
class CVoxelProduceStoreqv;

namespace srcscan {

// An empty image and, in data, room for voxels x values x slices doubles, once the memory check
// lets them be allocated; null after p.showMessage with the reason ("Not enough memory for
// <what>: ...", or the allocation that failed).
template <class Pipeline>
std::unique_ptr<CVolumSourcImagqv> newScanImage(Pipeline& p, int64_t voxels, int64_t values, int64_t slices,
                                                const char* what, std::unique_ptr<double[]>& data) {
  CString message;
  if (!checkScanMemory(imageBytes(voxels, values, slices, 1), what, message)) {
    p.showMessage(message);
    return nullptr;
  }
  data.reset(new (std::nothrow) double[static_cast<size_t>(voxels * values * slices)]);
  if (data == nullptr) {
    p.showMessage(CString("Is memory enough for time domain source estimation?!"));
    return nullptr;
  }
  std::unique_ptr<CVolumSourcImagqv> image(new (std::nothrow) CVolumSourcImagqv);
  if (image == nullptr) {
    p.showMessage(CString("Initialize functional volume error: is memory enough?"));
    return nullptr;
  }
  return image;
}

// A zeroed image of `values` values and `slices` slices per voxel of the forward data's grid,
// starting from the settings image (when there is one), with the forward lead fields' moment
// components. Null without a grid of voxels, or as newScanImage. p.fwdData must be set.
template <class Pipeline>
CVolumSourcImagqv* newForwardGridImage(Pipeline& p, int64_t values, int64_t slices, const char* what) {
  auto* positions = p.fwdData->getFwPos(false);
  auto* grid = positions != nullptr ? positions->getGrid3D() : nullptr;
  if (grid == nullptr) return nullptr;
  const int64_t voxels = grid->getTotalGrid();
  if (voxels < 1) return nullptr;
  std::unique_ptr<double[]> data;
  std::unique_ptr<CVolumSourcImagqv> image = newScanImage(p, voxels, values, slices, what, data);
  if (!image) return nullptr;
  if (p.samSettings != nullptr) *image = *p.samSettings;
  image->setSamTimVxlData(static_cast<int>(slices), grid->width, grid->height, grid->depth, values, data.release());
  image->setSAMstartPoint(grid->startX, grid->startY, grid->startZ);
  image->setSAMendPoint(grid->endX, grid->endY, grid->endZ);
  image->setSAMstep(grid->step);
  image->setSrcMoments(static_cast<int>(p.fwdData->getNumLf()));
  image->zeroVolume();
  return image.release();
}

// The storing trial of a multi-trial sum, rented from the dataset for the length of a scan when
// `wanted` (the sum is on and the selection covers several trials) and `held` is still null (a
// trial the caller already holds is kept). `rented` tells whether this call rented it. 1 when
// the scan may go on; 0, with the reason in message, for an index outside the dataset's trials
// or a trial the dataset does not lend (only a virtual trial takes summed images).
int rentSumTrial(CMEGDataqv* data, bool wanted, int64_t index, CMDTrialqv*& held, bool& rented, CString& message);

// rentSumTrial for an engine whose refusal is shown, becomes its report and the pipeline's
// dialog text; 0 then.
template <class Engine, class Pipeline>
int rentSumTrialTold(Engine& engine, Pipeline* p, CMEGDataqv* data, bool wanted, int64_t index, CMDTrialqv*& held,
                     bool& rented) {
  CString refused;
  if (rentSumTrial(data, wanted, index, held, rented, refused)) return 1;
  p->showMessage(refused);
  engine.m_strReport = refused;
  p->setDlgInfo(refused);
  return 0;
}

// A storing trial still held goes back to its dataset; held becomes null.
void returnSumTrial(CMEGDataqv* data, CMDTrialqv*& held);

// Gives a storing trial back on every way out of a scan: held goes back to its dataset, and as
// that makes it current and may unload the others, when this scan rented it the trial current
// before (`before`) is opened again into `current`.
struct SumTrialReturn {
  CMEGDataqv* data;
  CMDTrialqv*& held;
  CMDTrialqv*& current;
  bool rented;
  int before;
  ~SumTrialReturn();
};

// name, or when it is empty and there is a dataset, "<session>_trail_<current trial>".
CString trialImageName(const CMEGData* data, const CString& name);

// The image named, its current slice (with allSlices, every slice) focused and its peaks reset,
// then given to the trial (the trial's result). 0 for no image or trial.
int attachImageToTrial(CVolumSourcImagqv* image, CMDTrialqv* trial, const CString& name, bool allSlices = false);

// sum += image value by value; 0 (sum untouched) when either has no data or their sizes differ.
int addImageToSum(const CVolumSourcImagqv* image, CVolumSourcImagqv* sum);

// The label of a per-trial image of the pair-data scans by their store mode: real time (0) "Crl
// Gof Gov Qx \n"; accumulation (1) the store's accumulation text once the store has chosen its
// best/accumulate routine (accumulateSelect); other modes leave it as it is.
void labelPairScanImage(CVolumSourcImagqv* image, int storeMode, CVoxelProduceStoreqv& store);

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

// attachSumImages of three images handed over (null ones left out): they are deleted, and 0,
// without a trial or, when a count is required, for a count below 1.
template <class Pipeline>
int attachSumImages(Pipeline& p, CVolumSourcImagqv* a, CVolumSourcImagqv* b, CVolumSourcImagqv* c, CMDTrialqv* trial,
                    int count, bool countRequired) {
  std::unique_ptr<CVolumSourcImagqv> images[3] = {std::unique_ptr<CVolumSourcImagqv>(a),
                                                  std::unique_ptr<CVolumSourcImagqv>(b),
                                                  std::unique_ptr<CVolumSourcImagqv>(c)};
  if (trial == nullptr || (countRequired && count < 1)) return 0;
  return attachSumImages(p, images, trial, count);
}

// The images of one scanned trial (active window, control window, their difference; each may be
// absent) added into the sums given, then attached to the trial; each one the trial takes is
// let go.
template <class Pipeline>
void sumAndAttachImages(Pipeline* p, CMDTrialqv* trial, std::unique_ptr<CVolumSourcImagqv>& active,
                        std::unique_ptr<CVolumSourcImagqv>& control, std::unique_ptr<CVolumSourcImagqv>& diff,
                        CVolumSourcImagqv* sumActive, CVolumSourcImagqv* sumControl, CVolumSourcImagqv* sumDiff) {
  if (sumActive != nullptr && active) p->_11Sam2SumCGCQ(active.get(), sumActive);
  if (sumControl != nullptr && control) p->_11Sam2SumCGCQ(control.get(), sumControl);
  if (sumDiff != nullptr && diff) p->_11Sam2SumCGCQ(diff.get(), sumDiff);
  for (std::unique_ptr<CVolumSourcImagqv>* image : {&active, &control, &diff}) {
    if (*image && p->addNewFnctVlum2Trial(image->get(), trial, CString(""))) image->release();
  }
}

}  // namespace srcscan
