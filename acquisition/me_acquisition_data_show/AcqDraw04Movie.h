// CAcqDraw04Movie: the sweep display layer, with its step and the last sweep point per channel.
#pragma once

#include "acquisition/me_acquisition_data_show/AcqDraw03Culumn.h"

#include <memory>

class CAcqDraw04Movie : public CAcqDraw03CulumnOptimize {
 public:
  INT32 movieStep = 0;
  std::unique_ptr<float[]> movieLastY;  // per channel: the y offset of the last sweep point
};
