// C3DPtB7SrcOperate: marks from source locations and source images.
#pragma once

#include "anatomy/segmentation/3DPtB4Segment.h"

class C3DPtB7SrcOperate : public C3DPtB4Segment {
 public:
  C3DPtB7SrcOperate() = default;
  ~C3DPtB7SrcOperate() override = default;
};
