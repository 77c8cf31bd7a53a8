// The acquisition dialogs' stage highlight.
#include "acquisition/digitiser/ph_digital_acquisition/PhAcqStage.h"

#include "acquisition/ports/serial_port/StaticSerialPortLog.h"
#include "afx/MessageBox.h"
#include "afxui/Controls.h"
#include "afxui/DC.h"
#include "afxui/Dialog.h"
#include "outside/ph_digital_data/DigitData.h"

// Turns an acquisition stage number into the buttons to highlight and paints them in a repeating
// four-step cycle. The two tables give the control ids of each dialog kind, markOf picks ids,
// texts and colour from them, and blink draws the result straight onto the buttons. The caller
// keeps the phase between calls and passes the table that fits its dialog.
const CPhAcqStage::Buttons CPhAcqStage::kStd = {30105, 30104, 30025, 30107, 30031, 30108, 30035, "TrackNavigate"};
const CPhAcqStage::Buttons CPhAcqStage::kPro = {0, 30032, 30025, 30023, 30031, 30042, 30035, "Track"};

CPhAcqStageMark CPhAcqStage::markOf(int stage, const Buttons& ids) {
  static const char* const kFiducials[6] = {"Left", "Right", "Front", "Top", "Back", "Bottom"};
  CPhAcqStageMark m;
  auto one = [&](int id, const char* text, COLORREF c) {
    m.count = 1;
    m.buttons[0] = id;
    m.texts[0] = text;
    m.colour = c;
  };
  if (stage == 0) {
    // kPro has no open button, so stage 0 leaves its mark empty and blink paints nothing.
    if (ids.open) one(ids.open, "Open", kGreen);
  } else if (stage == 1) {
    one(ids.start, "Start", kGreen);
  } else if (stage == 2) {
    one(ids.fiducial, "Fiducial", kGreen);
  } else if (stage >= 3 && stage <= 8) {
    // Stages 3 to 8 index the names 0 to 5: stage 5 shows "Front" in red on the one fiducial
    // button.
    one(ids.fiducial, kFiducials[stage - 3], kRed);
  } else if (stage == 9) {
    m.count = 3;
    m.buttons[0] = ids.sensor;
    m.buttons[1] = ids.shape;
    m.buttons[2] = ids.track;
    m.texts[0] = "Sensor";
    m.texts[1] = "Shape";
    m.texts[2] = ids.trackText;
    m.colour = kGreen;
  } else if (stage == 10) {
    one(ids.sensor, "Sensor", kRed);
  } else if (stage == 11) {
    one(ids.shape, "Shape", kRed);
  } else if (stage == 12) {
    one(ids.track, ids.trackText, kRed);
  } else if (stage == 14) {
    one(ids.rest, "Rest", kGreen);
  }
  // A stage without a branch, such as 13, returns a count of 0.
  return m;
}

void CPhAcqStage::blink(CDialog& dlg, int& phase, int stage, const Buttons& ids) {
  // From 0 the phase runs 1, 2, 3, 0, so one paint in four uses the swapped colours.
  if (phase == 3) {
    dlg.Invalidate();
    phase = 0;
  } else {
    ++phase;
  }
  const CPhAcqStageMark m = markOf(stage, ids);
  for (int i = 0; i < m.count; ++i) {
    CWnd* button = dlg.GetDlgItem(m.buttons[i]);
    if (!button) continue;
    CClientDC dc(button);
    CRect rect;
    button->GetClientRect(&rect);
    // Leaves a rim of two pixels of the button itself unpainted.
    rect.DeflateRect(2, 2);
    const bool lit = phase == 2;
    dc.FillSolidRect(&rect, lit ? kYellow : m.colour);
    dc.SetBkMode(TRANSPARENT);
    dc.SetTextColor(lit ? m.colour : kYellow);
    dc.DrawText(CString(m.texts[i]), &rect, DT_CENTER | DT_VCENTER | DT_SINGLELINE);
  }
}

void CPhAcqStage::colourStrip(CStaticSerialPortLog& strip) {
  strip.set3Colors(0, RGB(0, 255, 0), RGB(0, 200, 0), RGB(0, 128, 0));
  strip.set3Colors(1, RGB(0, 0, 255), RGB(0, 0, 200), RGB(0, 0, 128));
  strip.set3Colors(2, RGB(255, 0, 0), RGB(200, 0, 0), RGB(128, 0, 0));
}

// The two conditions are independent, so the user may be asked twice. An answer other than Yes to
// the first ends the check without the second question.
bool CPhAcqStage::askFiducialsDone(int stage, int currentFiducial) {
  if (stage < DIGIT_STAGE_FIDUCIAL_DONE &&
      AfxMessageBox("Fiducial points have not defined! Continue to digitize sensors?", MB_YESNO) != IDYES)
    return false;
  if (currentFiducial < 5 &&
      AfxMessageBox("Fiducial points are less than 5! Continue to digitize sensors?", MB_YESNO) != IDYES)
    return false;
  return true;
}
