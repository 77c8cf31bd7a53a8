// The control rows the dialog templates of the spectral, spectral cross-channel and source-wave
// scans share; the ids and positions that differ between them are parameters.
#pragma once

#include "afxui/DialogTemplate.h"

#include <vector>

namespace spctmscan {

using Rows = std::vector<afxui::DialogControl>;

// An empty scan dialog template of the family (its menu 1059), cx x cy dialog units.
afxui::DialogTemplate scanTemplate(UINT id, const char* caption, int cx, int cy);

// The "Start", "End" and "Length" rows of a window from y: two edits a row (ids[row]), the first
// at x 45, the second at x 110 and secondWidth wide; the lengths are read-only, and so is the
// second column with secondReadOnly.
void addWindowRows(Rows& rows, int y, const int (&ids)[3][2], int secondWidth, bool secondReadOnly);

// "Modality" (disabled) and "Trial Trigger" with their lists.
void addTrialRows(Rows& rows, int modality, int trialTrigger);

// The four data switches on one row: "Good Trials" first and "Reference" (as `reference`
// spells it) last; between them "Recorded Trials" then "Good Channel", or with channelFirst
// the other way round.
struct SwitchIds {
  int goodTrials, recorded, goodChannel, reference;
};
void addSwitchRows(Rows& rows, const SwitchIds& ids, bool channelFirst, const char* reference);

// "Spectral Trials", "Spectral Chnls", "Compute CWT", "Compute Gabor" and "Get Spectral..."
// (getSpectral).
void addSpectralFigureRows(Rows& rows, int getSpectral);

// The "Active Window" group (1083) in spectral points: start, end and length of time and
// frequency.
void addSpectralActiveRows(Rows& rows);

// The "Region of Interest" group at y, `width` wide: the axes with their dimensions,
// "Step Size", "Source Slice" and "Voxel Items"; columnHeads adds the "Minimim"/"Maximum" heads.
struct RegionLayout {
  int y;
  int width;
  bool columnHeads;
  int sourceSlice;
  int voxelItems;
  bool voxelItemsReadOnly;
};
void addRegionRows(Rows& rows, const RegionLayout& layout);

// The "Scan Algorithm" group at y with "Real-time" and "Accumulation", then the pick-method and
// image-type lists beside it (listHeight the height of their drop-down).
struct AlgorithmLayout {
  int y;
  int realTime, accumulation, pick, imageType;
  int listHeight;
};
void addAlgorithmRows(Rows& rows, const AlgorithmLayout& layout);

// The lower part of the spectral scans: "Multi-trial Sum" with the storing-trial list, the region
// of interest, the scan algorithm with the method lists, and the bottom row "Setup", "Advanced
// Set" (with advanced), "Check Kernel", "Start Scan...", "Stop Scan" and "Exit".
void addSpectralLowerRows(Rows& rows, bool advanced);

}  // namespace spctmscan
