// A recording of magnetometers and planar gradiometers (the FIF fixture of the Neuromag reader)
// transformed through the program's menus offscreen: the Fourier amplitudes are NumPy's of
// MNE-Python's samples (scripts/make_mag_grad_user_goldens.py), and "Show Frequency Data" writes
// them in each channel's unit with the digits they need, keeps the value column inside the
// view and draws every channel's spectrum at its own size, its peak inside its row.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <string>
#include <vector>

#include "afxui/DC.h"
#include "afxui/Gdi.h"
#include "afxui/MouseInput.h"
#include "afxui/Ui.h"
#include "analysis/time_frequency/DlgFourierTransform.h"
#include "analysis/time_frequency/MEGFourierTransform.h"
#include "analysis/time_frequency/MEGTimeFreqAnalyzFace.h"
#include "analysis/wave_result/ChnlWaveAnalyzedResult.h"
#include "analysis/wave_result/FaceWaveAnalyzedResult.h"
#include "analysis/wave_result/WaveAnalyzDataxFrq.h"
#include "analysis/wave_result/show/DrawCommonWaveAnalyzeResult.h"
#include "analysis/wave_result/show/FaceShowCommonWaveAnalyzeResult.h"
#include "analysis/wave_result/show/ResultViewFit.h"
#include "analysis/wave_result/show/tests/RowPicture.h"
#include "app/SoravexDoc.h"
#include "app/tests/ProgramFixture.h"
#include "dataset/channel/MDChannelqv.h"
#include "dataset/megdata/MEGDataqv.h"
#include "dataset/trial/MDTrialqv.h"
#include "testsupport/TestSupport.h"

namespace {

#include "app/tests/data/mag_grad_user_goldens.inc"

// Adds one step to the shared program fixture: opening the recording from a copy in the temporary
// directory, so nothing the program writes beside it lands in the source tree.
class MagGradUserTest : public programtest::ProgramFixture {
 protected:
  // Returns the opened document, or null when the open left no current document of this type. The
  // copy is made without an overwrite option and throws if the target exists, so call this once
  // per temporary directory.
  CSoravexDocqv* openRecording() {
    const std::string in = tmp.path() + "/in";
    std::filesystem::create_directories(in);
    const std::string fif = in + "/mag_grad_raw.fif";
    std::filesystem::copy_file(std::string(SORAVEX_SOURCE_DIR) + "/outside/meg_reader_neuro_mag/tests/data/mag_grad_raw.fif",
                               fif);
    files.choose(tmp.file("mag_grad.meg"));
    // Cleared first so that a failed open yields null here and not a document left from before.
    app->m_pCurDoc = nullptr;
    app->openFileByExtension(CString(fif.c_str()));
    afxui::processEvents();
    return dynamic_cast<CSoravexDocqv*>(app->m_pCurDoc);
  }
};

// Linear search that returns the first channel with exactly this name. A null trial ends the loop
// at once and null channels are skipped, so both come back as nullptr.
CMDChannelqv* channelNamed(CMDTrialqv* trial, const char* name) {
  for (int c = 0; trial && c < trial->getTotalChannel(); ++c)
    if (CMDChannelqv* ch = trial->getChannel(c); ch && ch->channelName == CString(name)) return ch;
  return nullptr;
}

// Works in two stages on one document: the stored amplitudes are compared with the goldens first,
// then the viewer's picture of them. A failure in the first stage lies in the transform or its
// input, one in the second in the drawing.
TEST_F(MagGradUserTest, FourierAmplitudesShowInTheirUnitsAtTheirOwnSize) {
  CSoravexDocqv* doc = openRecording();
  ASSERT_TRUE(doc && doc->getCurrentData());
  ASSERT_TRUE(command(33063));
  CDlgFourierTransform* dlg = doc->getTimeFreqFace()->dlgFt;
  ASSERT_TRUE(dlg && dlg->IsWindowVisible());
  testsupport::clickButton(*dlg, CDlgFourierTransform::IDC_START);
  // The transform goes on after the click returns, so events are pumped until the dialog reports
  // it finished; the results below must not be read earlier.
  ASSERT_TRUE(testsupport::pumpUntil([&] { return !dlg->isRunning(); }, 60000));
  CMDTrialqv* trial = doc->getCurrentData()->getCurrentTrialPt();
  ASSERT_TRUE(trial);
  for (const MagGradChannelGolden& g : kMagGradGoldens) {
    CMDChannelqv* ch = channelNamed(trial, g.name);
    ASSERT_TRUE(ch) << g.name;
    EXPECT_EQ(ch->getUnitShortName(), CString(g.unit)) << g.name;
    EXPECT_EQ(ch->getUnitFactor(), 1.0);
    CChnlWaveAnalyzedResultqv* results = ch->getWaveAnalyzeResultA(0);
    const CWaveAnalyzDataxFrqqv* w = results ? results->getFrqAnalyData(0) : nullptr;
    ASSERT_TRUE(w && w->amplitude) << g.name;
    // A real signal's spectrum is kept from bin 0 to the half-rate bin inclusive, hence the extra
    // one: a size of 8 would give 5 bins, 0 to 4.
    ASSERT_EQ(w->sampleCount, kMagGradFourierSize / 2 + 1);
    const double* peak = std::max_element(w->amplitude, w->amplitude + w->sampleCount);
    EXPECT_EQ(peak - w->amplitude, g.peakBin) << g.name;
    EXPECT_NEAR(*peak, g.peak, 1e-6 * g.peak) << g.name;
    // The tolerance is scaled by the channel's peak, not by the bin's own value: with a peak of 50
    // each bin may be off by 0.00005. A bin near zero would otherwise have to match to within its
    // rounding noise.
    for (size_t i = 0; i < std::size(kMagGradBins); ++i)
      EXPECT_NEAR(w->amplitude[kMagGradBins[i]], g.amplitude[i], 1e-6 * g.peak) << g.name << " bin " << kMagGradBins[i];
  }

  ASSERT_TRUE(command(33068));
  CDlgWaveAnalyzResultViewer* viewer = doc->getWaveResultShowFace()->getViewer();
  ASSERT_TRUE(viewer && viewer->IsWindowVisible());
  afxui::processEvents();
  CDrawCommonWaveAnalyzeResultqv* drawer = doc->getWaveResultShowFace()->getDrawer();
  ASSERT_TRUE(drawer);
  ASSERT_EQ(drawer->getDisplayMode(), 1);
  ASSERT_EQ(drawer->resultSeries, 2);
  // A click on the first row's trace picks a bin away from the 10 Hz peak, whose amplitude each
  // row writes: MEG0111 is a magnetometer (row 0), MEG0112 a gradiometer (row 1).
  ASSERT_EQ(trial->getChannel(0)->channelName, CString("MEG0111"));
  ASSERT_EQ(trial->getChannel(1)->channelName, CString("MEG0112"));
  // Each text holds three significant digits whatever the size, as in 1.05 and 0.0772. Several
  // bins are listed because one pixel step can pass over a bin, so a given one may not be
  // reachable by a click.
  struct Pick {
    long long bin;
    const char* texts[2];
  } const picks[] = {{1, {"0.616fT", "0.108fT/cm"}},
                     {100, {"1.05fT", "0.189fT/cm"}},
                     {500, {"0.128fT", "0.0772fT/cm"}},
                     {1024, {"0.407fT", "0.0316fT/cm"}}};
  INT64 top = 0, bottom = 0;
  waveview::rowBand(*drawer, 0, top, bottom);
  const int y = static_cast<int>((top + bottom) / 2);
  const Pick* picked = nullptr;
  // Clicks one pixel further right each time and reads back the selected bin, stopping at the
  // first that is in the list. That selection stays in force for the drawing below.
  for (int x = static_cast<int>(drawer->nameWidth) + 1; !picked && x < drawer->nameWidth + drawer->columnWidth; ++x) {
    ASSERT_TRUE(afxui::input::mouseDown(viewer->view, CPoint(x, y)));
    ASSERT_TRUE(afxui::input::mouseUp(viewer->view, CPoint(x, y)));
    const long long bin = doc->getCurrentData()->getWaveResults()->selectStart;
    for (const Pick& p : picks)
      if (p.bin == bin) picked = &p;
  }
  ASSERT_TRUE(picked);
  const CString expected[2] = {CString(picked->texts[0]), CString(picked->texts[1])};

  // Grid, base lines and names are switched off for the rest of the test, because the checks below
  // count every non-white pixel as trace or value text.
  drawer->showGrid = drawer->showBaseLines = drawer->showNames = 0;
  CRect client;
  viewer->view.GetClientRect(&client);
  CDC dc, want;
  CBitmap picture, wanted2;
  ASSERT_TRUE(dc.CreateCompatibleDC(nullptr) && picture.CreateCompatibleBitmap(&dc, client.Width(), client.Height()));
  dc.SelectObject(&picture);
  ASSERT_EQ(drawer->draw(&dc, client, doc->getDatasetList()), 1);
  ASSERT_TRUE(want.CreateCompatibleDC(nullptr) && wanted2.CreateCompatibleBitmap(&want, client.Width(), client.Height()));
  want.SelectObject(&wanted2);
  // The expected text needs the drawer's own font, or its pixels could not match the picture's.
  want.SelectObject(drawer->font);
  want.SetBkColor(RGB(255, 255, 255));
  // The value's strip starts 6 pixels inside the value column and runs through the gap after the
  // column. With a name width of 60, column 400, value 80 and gap 10 it spans 386 to 469.
  const int left = static_cast<int>(drawer->nameWidth + drawer->columnWidth - drawer->valueWidth + 6);
  const int right = static_cast<int>(drawer->nameWidth + drawer->columnWidth + drawer->columnGap);
  auto ink = [](COLORREF c) { return c != RGB(255, 255, 255); };
  for (int row = 0; row < 2; ++row) {
    SCOPED_TRACE(expected[row].toUtf8());
    want.FillSolidRect(&client, RGB(255, 255, 255));
    want.SetTextColor(row == 0 ? RGB(255, 0, 0) : RGB(0, 0, 0));  // the current channel in red
    want.TextOut(left, static_cast<int>(waveview::rowTextTop(*drawer, row)), expected[row]);
    waveview::rowBand(*drawer, row, top, bottom);
    // Pixels are compared only as ink or background, not by colour. The count of expected ink
    // guards against two blank strips passing as equal.
    int differ = 0, inked = 0;
    for (int yy = static_cast<int>(top); yy <= bottom; ++yy)
      for (int xx = left; xx < right; ++xx) {
        differ += ink(dc.GetPixel(xx, yy)) != ink(want.GetPixel(xx, yy));
        inked += ink(want.GetPixel(xx, yy));
      }
    EXPECT_GT(inked, 10);
    EXPECT_EQ(differ, 0);
  }

  // Every row: its value ends inside the view, and its spectrum's peak stands in its row,
  // below the row's top, whichever unit the channel is in.
  const int columns = drawer->displayColumn;
  // The last channel, the stimulus channel, is left out, and the count is capped at the rows that
  // fit the columns. The 36 required are the 12 magnetometers and 24 gradiometers counted below.
  const int shown = std::min<int>(trial->getTotalChannel() - 1, drawer->rowsPerColumn * columns);
  ASSERT_GE(shown, 36);
  std::vector<int> magHeights, gradHeights;
  for (int r = 0; r < shown; ++r) {
    // Channels fill a column from top to bottom before the next begins: with 20 rows per column,
    // channel 23 is in column 1, row 3.
    const int column = r / drawer->rowsPerColumn, row = r % drawer->rowsPerColumn;
    const int x0 = static_cast<int>(drawer->nameWidth + column * (drawer->nameWidth + drawer->columnWidth + drawer->columnGap));
    const int x1 = x0 + drawer->columnWidth - drawer->valueWidth;
    waveview::rowBand(*drawer, row, top, bottom);
    // A trace cut off at the row's limit would leave pixels on the top line, so none may be there.
    EXPECT_EQ(rowpicture::traceOnLine(dc, x0, x1, static_cast<int>(top)), 0) << "row " << r << " is clipped";
    const int height = rowpicture::traceHeight(dc, x0, x1, static_cast<int>(top), static_cast<int>(bottom));
    (trial->getChannel(r)->getUnitShortName() == CString("fT") ? magHeights : gradHeights).push_back(height);
    // Stays at -1 when no ink is found, which fails the first check below.
    int lastInk = -1;
    for (int yy = static_cast<int>(top); yy <= bottom; ++yy)
      for (int xx = x1; xx < client.Width(); ++xx)
        if (ink(dc.GetPixel(xx, yy))) lastInk = std::max(lastInk, xx);
    EXPECT_GT(lastInk, x1) << "row " << r << " has no value";
    EXPECT_LT(lastInk, client.Width() - 2) << "row " << r << "'s value runs out of the view";
  }
  ASSERT_EQ(magHeights.size(), 12u);
  ASSERT_EQ(gradHeights.size(), 24u);
  // Takes its vector by value because nth_element reorders it, and needs at least one element,
  // which the size checks above ensure. For 12 heights it returns index 6, the seventh smallest.
  auto median = [](std::vector<int> v) {
    std::nth_element(v.begin(), v.begin() + v.size() / 2, v.end());
    return v[v.size() / 2];
  };
  // The magnetometers' spectra (ten times the gradiometers' numbers) are as tall as theirs.
  const int mag = median(magHeights), grad = median(gradHeights);
  // Without these lower bounds, two flat traces of equal height would satisfy the comparison that
  // follows.
  EXPECT_GE(mag, drawer->rowHeight / 3);
  EXPECT_GE(grad, drawer->rowHeight / 3);
  EXPECT_LE(std::abs(mag - grad), 2);
}

}  // namespace
