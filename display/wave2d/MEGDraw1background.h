// CMEGDraw1background: everything in the waveform view that is not a wave: grid lines, marker
// lines with their labels, the selection with its latency or span, the scale note, the trial
// information line and the overlay axes.
#pragma once

#include "display/wave2d/MEGDraw.h"

#include <vector>

class CDC;

class CMEGDraw1background : public CMEGDraw0Process {
 public:
  CMEGDraw1background() = default;
  ~CMEGDraw1background() override = default;

  // Each takes the rectangle it draws in and restores what it changes in the DC.
  int drawGridLines(CDC* dc, CRect rect);
  int drawGridLinesXTim(CDC* dc, CRect rect);
  int drawGridLinesYAmp(CDC* dc, CRect rect);
  int drawMarksLine(CDC* dc, CRect rect);
  int drawSelectLineTime(CDC* dc, CRect rect);
  int drawScaleNote(CDC* dc, CRect rect);
  // The scale note's amplitude text: scaleBarY pixels in the unit of the main kind of the shown
  // channels ("fT"/"pT", "uV"/"mV", the channels' own unit or none); "fT" without a shown kind.
  // Empty without data or for a gain not above 0.
  CString scaleNoteAmplitudeText();
  // The same for each unit of that kind that has a gain of its own (CUnitGain), the main unit
  // first: "500.000 fT", then "40.000 fT/cm" for the planar gradiometers beside magnetometers.
  std::vector<CString> scaleNoteAmplitudeTexts();
  int drawTrlInfo(CDC* dc, CRect rect);
  // Where the page lies in the recording: the latency of the first drawn sample at the left of
  // the wave area `wave` on the text line whose top is yFirst, and that of its right edge at its
  // right on the line at yLast ("-48.8 ms" ... "201.6 ms"; in seconds, "0.000 s" ... "10.000 s",
  // for a page or a latency of a second or more). 0 without DC, data, sample rate or time scale.
  int drawPageTimes(CDC* dc, CRect wave, int yFirst, int yLast);
  // The two texts of drawPageTimes; false where it draws nothing.
  bool pageTimeTexts(int waveWidth, CString& first, CString& last);
  int drawbackground(CDC* dc, CRect rect);

 protected:
  // x of sample s in a rectangle starting at left.
  int sampleX(int left, INT64 s) const;

 private:
  bool reportedMarkLineType = false;  // a wrong mark-line type has been told
  // Minor and major lines across (vertical) or along (horizontal) the rectangle.
  void gridLines(CDC* dc, const CRect& rect, bool vertical);
};
