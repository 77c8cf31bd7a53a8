// CAcqDraw04Movie: the sweep display layer, with its step and the last sweep point per channel.
#pragma once

#include "acquisition/me_acquisition_data_show/AcqDraw03Culumn.h"

#include <memory>

class CAcqDraw04Movie : public CAcqDraw03CulumnOptimize {
 public:
  // Binds the trial, lays out the columns and restarts the sweep with every last point at 0;
  // 0 without a trial or a layout.
  int initWaveFormMovie(CDC* dc, CRect rect);
  // One sweep step: the background parts, then (column mode only) one sample per shown good
  // channel at the sweep position. The sample index drawn; 0 when nothing can be drawn.
  UINT32 drawWaveFormMovie(CDC* dc, CRect rect);

  INT32 movieStep = 0;
  INT32 movieLastYCount = 0;            // entries of movieLastY
  std::unique_ptr<float[]> movieLastY;  // per channel: the y offset of the last sweep point

 private:
  // At least that many zeroed last points (kept when there are enough); false for none.
  bool prepareMovieLastY(int channels);
};
