// The waveform movie of the drawer.
#include "display/wave2d/MEGDraw4Movie.h"

#include "afx/MessageBox.h"
#include "afxui/DC.h"
#include "dataset/channel/MDChannelqv.h"
#include "dataset/megdata/MEGDataqv.h"
#include "dataset/trial/MDTrialqv.h"
#include "display/wave2d/TextState.h"
#include "display/wave2d/WaveFit.h"
#include "display/wave2d/WavePath.h"

#include <algorithm>
#include <new>

// Replays the current trial as a sweep across the column layout. Starting the movie lays out the
// columns, zeroes the offsets and takes the levels; each later step joins a channel's last offset
// to its new one with a short segment. The sample drawn is beginSample plus movieStep, so a page
// turn sets the step back to 0 and moves beginSample on. Offsets and levels are indexed by channel
// number, so the start has to come before the steps.
CMEGDraw4Movie::~CMEGDraw4Movie() { delete[] movieLastOffsets; }

int CMEGDraw4Movie::initWaveFormMovie(CDC* dc, CRect rect) {
  if (!updateMEGData()) return 0;
  if (!_calculateColumnBlockH(dc, rect)) return 0;
  const int n = trial->getTotalChannel();
  // Allocated zeroed before the old buffer is freed, so a failed allocation returns 0 with the
  // earlier offsets and their channel count still matching.
  auto* offsets = new (std::nothrow) float[static_cast<size_t>(n > 0 ? n : 0)]();
  if (!offsets) return 0;
  delete[] movieLastOffsets;
  movieLastOffsets = offsets;
  movieChannels = n;
  movieStep = 0;
  takeMovieLevels();
  return 1;
}

void CMEGDraw4Movie::takeMovieLevels() {
  movieLevels.assign(static_cast<size_t>(trial ? std::max(trial->getTotalChannel(), 0) : 0), 0.0);
  if (!centreWaves || !usableTimeScale()) return;
  // Reaches one sample past the page: from sample 1000, a column 300 pixels wide at 0.5 pixels a
  // sample gives 1000 + 600 + 1 = 1601.
  const INT64 last = wave2d::toSample(static_cast<double>(beginSample) + columnWidth / timeScale) + 1;
  for (size_t i = 0; i < movieLevels.size(); ++i) {
    const CMDChannelqv* ch = trial->getChannel(static_cast<int>(i));
    if (ch) movieLevels[i] = wave2d::waveLevel(ch->getDataWave(), ch->getTotalSample(), beginSample, last);
  }
}

unsigned CMEGDraw4Movie::drawWaveFormMovie(CDC* dc, CRect rect) {
  if (!dc || !updateMEGData()) return 0;
  if (megData->getTotalChannel(-1) <= 0 || megData->getTotalSample() <= 0 || !trial->getAllChannelPt() ||
      !_calculateColumnBlockH(dc, rect) || !usableTimeScale()) {
    // The host's timer comes here many times a second: the problem is told once and written in
    // the picture every time.
    const CString text("Drawing parameter error!");
    if (!movieProblemTold) AfxMessageBox(text, MB_OK);
    movieProblemTold = true;
    CTextStateqv state(dc, &font, RGB(255, 0, 0), textBkColour);
    dc->TextOut(rect.left, rect.top, text);
    return 0;
  }
  movieProblemTold = false;
  CPen* oldPen = dc->SelectObject(&pens[wavePen]);

  const int waveLeft = static_cast<int>(rect.left + nameBarWidth);
  const int xc = wave2d::toPixel(movieStep * timeScale + waveLeft, waveLeft);
  // The page ends when the cursor reaches the column's right edge: 300 pixels at 0.5 pixels a
  // sample are 600 steps, so beginSample moves on by 600, or to 0 past the end of the data.
  if (xc >= waveLeft + columnWidth) {
    movieStep = 0;
    beginSample += wave2d::toSample(columnWidth / timeScale);
    if (beginSample >= megData->getTotalSample()) beginSample = 0;
    takeMovieLevels();
    _drawColumnChannelName(dc, rect);
    _drawColumnDataValues(dc, rect);
  }
  dc->SelectObject(&pens[wavePen]);
  _drawColumnChannelBaseLine(dc, rect);
  for (int c = 0; c < displayColumns; ++c) {
    const int w = static_cast<int>(columnOrigin(rect, c) + nameBarWidth);
    const CRect band(w, rect.top, w + columnWidth, rect.bottom);
    drawGridLines(dc, band);
    drawMarksLine(dc, band);
  }

  INT64 s = beginSample + movieStep;
  const CMDChannelqv* first = trial->getChannel(0);
  if (!first || s >= first->getTotalSample()) {
    // The trial starts over but the cursor stays where it is: with 1000 samples, beginSample 800
    // and step 200 continue at sample 200.
    beginSample = 0;
    s = movieStep;
    takeMovieLevels();
  }

  if (displayMode == 1) {
    dc->SelectObject(&pens[wavePen]);
    dc->FillSolidRect(xc + 1, rect.top, 2, rect.bottom, RGB(255, 255, 255));
    int drawn = 0;
    for (int i = 0; i < trial->getTotalChannel(); ++i) {
      const CMDChannelqv* ch = trial->getChannel(i);
      if (!ch || !megData->isShowChnl4Alltrials(i) || !megData->isGoodChnl4Alltrials(i)) continue;
      const double* v = ch->getDataWave();
      if (!v) continue;
      int c = 0, row = 0;
      const RowPlace place = placeRow(drawn++, c, row);
      if (place == RowPlace::above) continue;
      if (place == RowPlace::below) break;
      const double W = static_cast<double>(columnOrigin(rect, c) + nameBarWidth);
      const int x = wave2d::toPixel(movieStep * timeScale + W, static_cast<int>(W));
      // Column 0 had its strip cleared before the loop; a further column clears its own at its
      // first row, before its segments are drawn.
      if (row == 0 && c > 0) dc->FillSolidRect(x + 1, rect.top, 2, rect.bottom, RGB(255, 255, 255));
      // A channel added or shortened since the movie started has no last offset or no sample
      // here: it takes its row but draws nothing.
      if (i >= movieChannels || s >= ch->getTotalSample()) continue;
      const int y0 = rowBaseline(row);
      const double level = static_cast<size_t>(i) < movieLevels.size() ? movieLevels[static_cast<size_t>(i)] : 0.0;
      // Offsets count upwards, hence the subtraction from the baseline: value 15, level 5 and gain
      // 2 give 20, drawn at y 80 for a baseline at 100.
      const int offset = wave2d::toPixel(megData->getShowScaleChnl(i) * (v[s] - level), 0);
      dc->MoveTo(x, y0 - static_cast<int>(movieLastOffsets[i]));
      dc->LineTo(x + 1, y0 - offset);
      movieLastOffsets[i] = static_cast<float>(offset);
    }
    ++movieStep;
  }
  dc->SelectObject(oldPen);
  return static_cast<unsigned>(s);
}
