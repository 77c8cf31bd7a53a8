// CMEGDraw4Movie: the waveform movie, which replays the current trial in the column layout like a
// sweeping recorder: each step draws every channel's segment to the next sample and clears a
// narrow strip ahead of the cursor; at the end of a column the page moves on by a column width.
#pragma once

#include "display/wave2d/MEGDraw3Column.h"

#include <vector>

class CDC;

class CMEGDraw4Movie : public CMEGDraw3ColumnOptimSlct {
 public:
  CMEGDraw4Movie() = default;
  ~CMEGDraw4Movie() override;

  // Lays out the columns for the rectangle and starts the sweep with every channel at its
  // baseline; 0 without a trial or when the columns cannot be laid out.
  int initWaveFormMovie(CDC* dc, CRect rect);
  // One step; the sample drawn (as an unsigned 32-bit number), 0 without DC or trial and, with a
  // message told once until a step succeeds, when the data cannot be drawn.
  unsigned drawWaveFormMovie(CDC* dc, CRect rect);

  unsigned movieStep = 0;
  // The last drawn offset of each channel, movieChannels entries (owned).
  float* movieLastOffsets = nullptr;
  int movieChannels = 0;

 private:
  // The level each channel's wave is drawn about on the current page (see wave2d::waveLevel),
  // taken when the sweep starts and at every page turn.
  void takeMovieLevels();

  bool movieProblemTold = false;
  std::vector<double> movieLevels;
};
