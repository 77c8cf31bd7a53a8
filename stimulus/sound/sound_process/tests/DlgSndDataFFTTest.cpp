// The FFT frequency window: fields from the spectrum, fitted bins per pixel, the marker drag
// setting the first bin, the spin colours and the field checks.
#include "stimulus/sound/sound_process/DlgSndDataFFT.h"

#include "afxui/MouseInput.h"
#include "stimulus/sound/sound_process/FFTqv.h"

#include "SndAnalysisTestSupport.h"
#include "testsupport/TestSupport.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

using sndtest::pcm;
using testsupport::MessageBoxRecorder;

namespace {

// Runs the frequency window on a known tone and reads back its fields, canvas state and painted
// pixels. The fixture holds 10000 frames of a 1000 Hz sine at 8000 Hz and creates the window with
// a fixed canvas size, since the expected zoom and marker positions follow from that width. Each
// test then calls setSound, which fills the fields, before it drags, spins or types. The
// destructor destroys the window while the sound still exists.
struct FftWindow {
  FftWindow() {
    std::vector<int16_t> v(10000);
    // The transform takes 8192 of the frames, so 1000 Hz falls exactly on bin 1024 and its
    // magnitude is half the amplitude, 4500.
    for (int i = 0; i < 10000; ++i) v[i] = static_cast<int16_t>(std::lround(9000 * std::sin(2 * M_PI * 1000 * i / 8000.0)));
    sndtest::setSamples(sound, v.data(), 20000, pcm(1, 16, 8000));
    EXPECT_TRUE(dlg.Create(CDlgSndDataFFT::IDD, nullptr));
    dlg.ShowWindow(SW_SHOW);
    // A canvas 630 pixels wide: 600 for the curves and 30 for the magnitude axes.
    CRect rc;
    dlg.m_canvas.GetWindowRect(&rc);
    dlg.ScreenToClient(&rc);
    dlg.m_canvas.MoveWindow(rc.left, rc.top, 630, 300);
  }
  ~FftWindow() { dlg.DestroyWindow(); }
  // Members are destroyed in reverse order, so the sound declared here outlives the dialog that
  // was given its address.
  CSoundBankx sound;
  CDlgSndDataFFT dlg;
};

}  // namespace

TEST(DlgSndDataFFT, FieldsOfTenThousandFramesAtEightKilohertz) {
  FftWindow w;
  EXPECT_EQ(w.dlg.setSound(&w.sound), 1);
  // Half of 8192 bins is shown, up to 4000 Hz; the lowest bin, 0.98 Hz, is displayed as 0.
  EXPECT_EQ(testsupport::textOf(w.dlg, IDC_EDIT_FFT_TOTAL_SCALE), CString("4096"));
  EXPECT_EQ(testsupport::textOf(w.dlg, IDC_EDIT_FFT_MAX_FREQUENCY), CString("4000"));
  EXPECT_EQ(testsupport::textOf(w.dlg, IDC_EDIT_FFT_MIN_FREQUENCY), CString("0"));  // 8000 / 8192
  EXPECT_EQ(testsupport::checkOf(w.dlg, IDC_CHECK_FFT_DRAW_FIT), BST_CHECKED);
  // 6.83 is cut to 6, so the fitted curve does not quite reach the last bin.
  EXPECT_EQ(testsupport::textOf(w.dlg, IDC_EDIT_FFT_ZOOM_X), CString("6"));  // 4096 / 600
  EXPECT_EQ(w.dlg.m_canvas.fitBinsPerPixel(), 6.0);
  EXPECT_NEAR(std::stod(testsupport::textOf(w.dlg, IDC_EDIT_FFT_LEFT_MAX).toUtf8()), 4500, 0.1);
  CBitmap shot;
  ASSERT_TRUE(afxui::renderWindow(&w.dlg.m_canvas, shot));
  EXPECT_EQ(shot.pixel(620, 295), RGB(0, 0, 0));  // the frequency-axis band
  // 620 pixels of curve at 6 bins each: the marker covers 3720 / 4096 of the 600-pixel strip.
  EXPECT_EQ(shot.pixel(590, 5), RGB(0, 0, 0));
  EXPECT_EQ(shot.pixel(2, 5), 0x00FFFFu);         // the marker at the first bin
}

TEST(DlgSndDataFFT, DraggingTheMarkerSetsTheFirstBin) {
  FftWindow w;
  w.dlg.setSound(&w.sound);
  // Fitting has to be off before the drag: fitted, the marker covers most of the strip and the
  // first bin stays put.
  testsupport::setChecked(w.dlg, IDC_CHECK_FFT_DRAW_FIT, BST_UNCHECKED);
  EXPECT_EQ(testsupport::textOf(w.dlg, IDC_EDIT_FFT_ZOOM_X), CString("1"));
  CBitmap shot;
  ASSERT_TRUE(afxui::renderWindow(&w.dlg.m_canvas, shot));
  ASSERT_EQ(w.dlg.m_canvas.m_marker.left, 0);
  // The dialog hands its mouse messages to the canvas in the canvas's coordinates.
  CRect rc;
  w.dlg.m_canvas.GetWindowRect(&rc);
  w.dlg.ScreenToClient(&rc);
  // The press at x = 3 is inside the marker, which starts at 0; press to release is 100 pixels,
  // and 100 x 6 gives bin 600.
  afxui::input::mouseDown(w.dlg, CPoint(rc.left + 3, rc.top + 5));
  afxui::input::mouseMove(w.dlg, CPoint(rc.left + 53, rc.top + 5));
  afxui::input::mouseUp(w.dlg, CPoint(rc.left + 103, rc.top + 5));
  EXPECT_EQ(w.dlg.m_canvas.m_marker.left, 100);
  EXPECT_EQ(w.dlg.m_canvas.m_firstBin, 600);  // 4096 / 600 = 6 bins per pixel
  EXPECT_EQ(w.dlg.m_canvas.m_dragging, 0);
}

TEST(DlgSndDataFFT, SpinsAndFieldChecks) {
  MessageBoxRecorder boxes;
  FftWindow w;
  w.dlg.setSound(&w.sound);
  testsupport::pressSpin(w.dlg, IDC_SPIN_FFT_FREQUENCY, true);
  EXPECT_EQ(w.dlg.m_spinColour, RGB(2, 0, 0));
  // The colour changes even though the fitted view ignores the move.
  EXPECT_EQ(w.dlg.m_canvas.m_firstBin, 1);  // fitted: the first bin stays
  testsupport::setChecked(w.dlg, IDC_CHECK_FFT_DRAW_FIT, BST_UNCHECKED);
  testsupport::pressSpin(w.dlg, IDC_SPIN_FFT_FREQUENCY, true);
  // Without fitting, one press moves the first bin by two, from 1 to 3.
  EXPECT_EQ(w.dlg.m_canvas.m_firstBin, 3);
  EXPECT_EQ(testsupport::textOf(w.dlg, IDC_EDIT_FFT_GO_TO_SCALE), CString("3"));
  const double fit = w.dlg.m_canvas.fitScale();
  testsupport::pressSpin(w.dlg, IDC_SPIN_FFT_LEFT, true);
  EXPECT_DOUBLE_EQ(w.dlg.m_canvas.m_leftScale, fit * 100 / 51);

  // 61 is just over the upper limit and is refused with a box; the next update applies both fields
  // together.
  testsupport::typeInto(w.dlg, IDC_EDIT_FFT_ZOOM_Y, "61");
  testsupport::clickButton(w.dlg, IDC_BUTTON_FFT_UPDATE);
  EXPECT_EQ(boxes.last(), CString("Please enter a number between 0 and 60."));
  testsupport::typeInto(w.dlg, IDC_EDIT_FFT_ZOOM_Y, "2.5");
  testsupport::typeInto(w.dlg, IDC_EDIT_FFT_GO_TO_SCALE, "40");
  testsupport::clickButton(w.dlg, IDC_BUTTON_FFT_UPDATE);
  EXPECT_EQ(w.dlg.m_canvas.m_leftScale, 2.5);
  EXPECT_EQ(w.dlg.m_canvas.m_firstBin, 40);
}

TEST(DlgSndDataFFT, WithoutASoundOnlyTheAxesAreDrawn) {
  FftWindow w;
  EXPECT_EQ(w.dlg.setSound(nullptr), 0);
  // With no spectrum there is no maximum to scale by, so the scale falls back to 1.
  EXPECT_EQ(w.dlg.m_canvas.fitScale(), 1.0);
  CBitmap shot;
  ASSERT_TRUE(afxui::renderWindow(&w.dlg.m_canvas, shot));
  // Row 295 lies in the black axis band and row 100 in the empty white curve area.
  EXPECT_EQ(shot.pixel(300, 295), RGB(0, 0, 0));
  EXPECT_EQ(shot.pixel(300, 100), RGB(255, 255, 255));
}
