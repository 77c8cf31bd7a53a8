// C3DPtBqv: the segmentation point set as the facade and other modules create it.
#pragma once

#include "anatomy/segmentation/3DPtB9File.h"

class CWnd;

class C3DPtBqv : public C3DPtB9File {
 public:
  C3DPtBqv() = default;
  ~C3DPtBqv() override = default;

  // Shows the volume's dimensions and voxel spacing in a message box; 1 (0 without a volume).
  int get3DPtInformation();
  int setNmlGradientThreshold(CWnd*) { return 1; }
};
