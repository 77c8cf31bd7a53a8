// What the acquisition dialogs share: the stage highlight table and its 600 ms blink.
#pragma once

#include "afx/Geometry.h"
#include "afx/Types.h"

class CDialog;
class CStaticSerialPortLog;

struct CPhAcqStageMark {
  int count = 0;  // buttons to highlight
  int buttons[3] = {0, 0, 0};
  const char* texts[3] = {nullptr, nullptr, nullptr};
  COLORREF colour = 0;
};

class CPhAcqStage {
 public:
  static constexpr COLORREF kGreen = RGB(0, 255, 0);
  static constexpr COLORREF kRed = RGB(255, 0, 0);
  static constexpr COLORREF kYellow = RGB(255, 255, 0);

  // Button ids of the dialog kind: open (0 = none), start, fiducial, sensor, shape, track, rest,
  // and the track text.
  struct Buttons {
    int open, start, fiducial, sensor, shape, track, rest;
    const char* trackText;
  };
  static const Buttons kStd;
  static const Buttons kPro;

  static CPhAcqStageMark markOf(int stage, const Buttons& ids);
  // One blink step: phase 3 invalidates the dialog and goes to 0, otherwise +1; then paints the
  // stage's buttons (colour with yellow text; in phase 2 yellow with coloured text).
  static void blink(CDialog& dlg, int& phase, int stage, const Buttons& ids);

  // The status strip's three colour triples: green (reading), blue (idle), red (failed).
  static void colourStrip(CStaticSerialPortLog& strip);
  // Before sensors, shapes or tracking: asks to go on when the fiducial stage is not done or
  // fewer than five fiducials are recorded (`currentFiducial` the last one's index); whether to.
  static bool askFiducialsDone(int stage, int currentFiducial);
};
