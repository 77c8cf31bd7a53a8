// What the spectral and channel-by-channel pipelines share in their dealings with the user, their
// settings image and their forward data: messages that are kept as the last message and shown
// unless the scan answers its own questions, progress and notes in the host's info dialog, the
// limit of a spectral scan's source slices, the settings image made on demand, the voxel grid
// it gives the forward data, and forward data made on demand or handed over.
#pragma once

#include "afx/String.h"
#include "source/volume_source_image/VolumSourcImag.h"

#include <cstdint>
#include <new>

class CDialog;

namespace srcscan {

// The text becomes `last`; it is shown in a message box unless autoConfirm is set.
void tellUser(CString& last, bool autoConfirm, const CString& text);
// The text becomes `last`; under autoConfirm the answer is Yes without asking. 1 for Yes.
int askUser(CString& last, bool autoConfirm, const CString& text);
// "<prefix><total>-><current>", or info, into the host's info text, and the info dialog told by
// `message` with a copy of the text in lParam (a const CString*); 0 (nothing written) without a
// visible dialog or a text.
int showScanProgress(CDialog* dialog, CString* text, const CString& prefix, int64_t total, int64_t current,
                     unsigned message);
int showScanInfo(CDialog* dialog, CString* text, const CString& info, unsigned message);
// The source slices of a spectral scan kept within 1..limit: above it, when p.askYesNo agrees,
// they come down to limit and accumulate() switches the scan to its accumulated spectrogram.
// Returns 1.
template <class Pipeline, class Accumulate>
int limitSourceSlices(Pipeline& p, int64_t& slices, int64_t limit, Accumulate accumulate) {
  if (slices > limit) {
    CString text;
    text.Format("Active source time window is too wide, would you like to limit to %d with accumulated spectrogram?",
                static_cast<int>(limit));
    if (p.askYesNo(text)) {
      slices = limit;
      accumulate();
    }
  }
  if (slices < 1) slices = 1;
  return 1;
}

// The settings image held in `image`, made (empty) when there is none and create is set.
CVolumSourcImagqv* settingsImage(CVolumSourcImagqv*& image, bool create);

// The voxel grid of a settings image: its dimensions, start point and step, the end one step
// past the last voxel.
template <class Grid>
void imageGrid(const CVolumSourcImagqv& image, Grid& grid) {
  image.getSAMdimension(grid.width, grid.height, grid.depth);
  image.getSAMstartPoint(grid.startX, grid.startY, grid.startZ);
  grid.step = image.getSAMstep();
  grid.endX = grid.startX + grid.width * grid.step;
  grid.endY = grid.startY + grid.height * grid.step;
  grid.endZ = grid.startZ + grid.depth * grid.step;
}

// The voxel grid of the settings image (imageGrid) into the forward data; 0 without forward
// data, settings image or voxels.
template <class Grid, class Forward>
int initForwardGrid(Forward* forward, const CVolumSourcImagqv* settings) {
  if (forward == nullptr || settings == nullptr) return 0;
  Grid grid;
  imageGrid(*settings, grid);
  if (grid.getTotalGrid() <= 0) return 0;
  return forward->initFwdPosGrd(&grid);
}

// The forward data held in `held`, made when there are none and create is set; data made here
// are the pipeline's own (owns).
template <class Forward>
Forward* forwardData(Forward*& held, bool& owns, bool create) {
  if (held == nullptr && create) {
    held = new (std::nothrow) Forward;
    owns = held != nullptr;
  }
  return held;
}

// `data` (the caller's, never deleted here) in place of the forward data held. Before it goes,
// p.askYesNo("Would you like to delete the old forward data?") is asked about data the pipeline
// owns, and with askForHandedOver also about data handed over; No keeps them and gives onNo.
// Data the pipeline owns are deleted. The same serves other data the pipeline holds so, with
// their own question.
template <class Pipeline, class Forward>
int replaceForwardData(Pipeline& p, Forward*& held, bool& owns, Forward* data, bool askForHandedOver, int onNo,
                       const char* question = "Would you like to delete the old forward data?") {
  if (data == held) return 1;
  if (askForHandedOver ? held != nullptr : owns) {
    if (!p.askYesNo(CString(question))) return onNo;
    if (owns) delete held;
  }
  held = data;
  owns = false;
  return 1;
}

}  // namespace srcscan
