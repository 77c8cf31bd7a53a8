// CMEGSpctmDraw3Prcs: moving the drawer's displayed time-frequency window by the mouse and by
// the animation of the maps, and fitting the value range to what a flag shows.
#pragma once

#include "display/spectrum/MEGSpctmDraw2Bkgrnd.h"

class CSpctmChnlqv;

class CMEGSpctmDraw3Prcs : public CMEGSpctmDraw2Bkgrnd {
 public:
  CMEGSpctmDraw3Prcs() = default;

  // One animation step: the begin moves by timeStep, wrapping to 0 and one frequency step on
  // at the end of the time axis; the window keeps its widths, clipped at the last points. With
  // applyToTrial the window becomes the spectrum trial's selection. 0 unless both steps are
  // positive and the class has a spectrum trial.
  int animateSpctm(INT64 timeStep, INT64 freqStep, int spectralClass, int applyToTrial);
  // Moves the window's begin, clamped to the class's points; the ends stay. 0 when both moves
  // are 0 or without data.
  int mouseMoveSpctm(int dTime, int dFreq, int spectralClass);
  // The range of |value| over what a flag in the box (left, bottom, right, top) shows of the
  // channel's component from the window's begin: m_stdThreshold and m_peakMin become the
  // minimum, m_peakMax the maximum, m_stdMax the middle. 0 when nothing is shown.
  int autoFitStdViewRng4CrntShowPro(int left, int bottom, int right, int top, CSpctmChnlqv* chnl, int unused,
                                    int component);
};
