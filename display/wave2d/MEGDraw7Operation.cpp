// View navigation and mouse hit-testing of the waveform drawer.
#include "display/wave2d/MEGDraw7Operation.h"

#include "afx/MessageBox.h"
#include "dataset/megdata/MEGDataqv.h"
#include "dataset/trial/MDTrialqv.h"
#include "display/wave2d/DlgSetWavePt4CenterView.h"
#include "display/wave2d/WaveFit.h"
#include "display/wave2d/WavePath.h"
#include "afxui/DC.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

// Moves the view over the trial and turns mouse positions back into samples. Fitting sets
// timeScale, in pixels a sample, and remembers the wave width and row height it was made for, so
// that a later resize can scale from them. The page methods work out a new first sample from
// beginSample, endSample and ptsPerView and hold it inside the trial. Hit-testing inverts the
// drawing's mapping with the column geometry of the last layout, so it answers for the picture
// last laid out.
int CMEGDraw7Operation::autoFitView(CRect rect, CArrayMEDataSetqv* list, bool fitTime, bool fitBaseline) {
  dataSets = list;
  if (!updateMEGData()) return 0;
  const INT64 n = totalSamples();
  switch (displayMode) {
    case 0: {
      if (n <= 0) return 0;
      // The overlay's waves run from the name bar to the right margin. The trial is fitted into
      // that width: fitted into the whole rectangle, its last samples would lie past the margin.
      const INT64 waves = rect.Width() - nameBarWidth - columnGap;
      // With a width of 1000, a name bar of 80 and a gap of 20, 1800 samples get 900 / 1800 = 0.5
      // pixels each. A window too narrow for any wave area falls back to its full width.
      if (fitTime) timeScale = static_cast<float>(waves > 0 ? waves : rect.Width()) / static_cast<float>(n);
      keepFitted(static_cast<double>(waves), rect.Height(), !fitTime);
      // A request that holds for one fit: it centres the baseline even without fitBaseline and is
      // then used up.
      if (fitBaselineOnce) {
        fitBaselineOnce = 0;
        baseLineY = rect.Height() / 2;
        return 1;
      }
      if (fitBaseline) baseLineY = rect.Height() / 2;
      return 1;
    }
    case 1: {
      if (n <= 0) return 1;
      CDC screen;
      // No window DC is at hand, so a memory DC serves to measure the text. The layout has to come
      // first, as waveWidth and rowHeight below are its results.
      screen.CreateCompatibleDC(nullptr);
      layoutColumnsFor(&screen, rect);
      // The whole trial fills a column's wave area.
      if (fitTime && waveWidth() > 0) timeScale = static_cast<double>(waveWidth()) / static_cast<double>(n);
      keepFitted(waveWidth(), rowHeight, !fitTime);
      if (fitBaseline) baseLineY = rect.Height() / 2;
      return 1;
    }
    case 2:
      if (n <= 0) return 0;
      if (fitTime) timeScale = static_cast<float>(rect.Width()) / static_cast<float>(n * displayColumns);
      if (fitBaseline) baseLineY = rect.Height() / 2;
      return 1;
    default: return 1;
  }
}

// Rescales from the last recorded fit and then records the new one. A size that is too small
// returns before recording, so the next usable size still scales from the last good fit.
void CMEGDraw7Operation::keepFitted(double waveWidth, double rowPixels, bool keepSpan) {
  if (!(waveWidth > 0.0) || !(rowPixels > 0.0)) return;  // a window too small to fit to
  // The samples of a page stay those of the page before, whatever the layout: a column's time
  // scale taken into the overlay would put the page into a column's width of it, and the
  // overlay's taken into the columns would leave most of the page out of them.
  if (keepSpan && fitWaveWidth > 0.0 && waveWidth != fitWaveWidth) {
    // The samples across the page stay the same: 900 pixels at 0.5 hold 1800 samples, and at a
    // width of 450 the scale becomes 0.25, again 1800.
    const double scale = timeScale * waveWidth / fitWaveWidth;
    if (scale > 0.0 && std::isfinite(scale)) timeScale = scale;
  }
  // Only within one display mode, because the recorded height is the whole window in the overlay
  // but a single row in the columns. Rows growing from 40 to 60 pixels raise the gains by 1.5.
  if (fitMode == displayMode && fitRowHeight > 0.0 && rowPixels != fitRowHeight && megData)
    megData->zoomAllChnlShow(rowPixels / fitRowHeight);
  // Recorded last, since both ratios above need the earlier values.
  fitMode = displayMode;
  fitWaveWidth = waveWidth;
  fitRowHeight = rowPixels;
}

int CMEGDraw7Operation::fitDataView(CRect rect, CArrayMEDataSetqv* list) {
  dataSets = list;
  if (!updateMEGData()) return 0;
  autoColumns = 1;
  autoFitView(rect, list, true, true);
  // A long recording (a continuous EEG of minutes) opens on a page of kFirstPageSeconds, not on
  // its whole length pressed into one page; a trial shorter than that shows whole.
  const double rate = megData->getMEGRecordInfoqv() ? megData->getMEGRecordInfoqv()->sampleRate : 0.0;
  const double n = static_cast<double>(totalSamples());
  const double page = rate * wave2d::kFirstPageSeconds;
  // The scale grows by the ratio of trial to page: for 60000 samples and a page of 5000 it is
  // multiplied by 12, so 5000 samples cover the width that held them all.
  if (rate > 0.0 && std::isfinite(page) && page >= 1.0 && n > page && timeScale > 0.0) timeScale *= n / page;
  // The overlay has no rows, so an eighth of the window height stands in for one. In the column
  // mode rowHeight comes from the fit above, which therefore has to run first.
  const double pixels = displayMode == 0 ? rect.Height() / 8.0 : static_cast<double>(rowHeight);
  wave2d::fitZoomKinds(megData, wave2d::kFitRowShare * pixels);
  return 1;
}

INT64 CMEGDraw7Operation::getTotalPage4Draw() {
  // Checked before anything else, as ptsPerView is the divisor below.
  if (ptsPerView <= 0) {
    AfxMessageBox("Viewer has not been initialized");
    return 1;
  }
  if (displayMode == 2 || beginSample >= endSample || !updateMEGData()) return 1;
  const INT64 total = totalSamples();
  // Rounded up, so a last partial page counts: 2500 samples at 1000 a page give 3499 / 1000 = 3.
  const INT64 pages = (total + ptsPerView - 1) / ptsPerView;
  return std::max<INT64>(pages, 1);
}

// The lower bound is applied last, so an empty trial, where total - 1 is -1, still gives 0.
INT64 CMEGDraw7Operation::limitStart(INT64 r, INT64 total) const { return std::max<INT64>(std::min(r, total - 1), 0); }

// Without apply the start is only reported and the view stays. With it, endSample is the sample
// after the page and may lie beyond the trial's end.
INT64 CMEGDraw7Operation::applyPage(INT64 r, int apply) {
  if (apply) {
    beginSample = r;
    endSample = r + ptsPerView;
  }
  return r;
}

INT64 CMEGDraw7Operation::setDrawNextPage(int apply) {
  if (!updateMEGData()) return 0;
  // The next page starts at endSample, so pages adjoin: a page of 500 from 1000 ends at 1500,
  // where the next begins.
  return applyPage(limitStart(std::max<INT64>(endSample, 0), totalSamples()), apply);
}

INT64 CMEGDraw7Operation::setDrawPreviousPage(int apply) {
  if (!updateMEGData()) return 0;
  // Near the beginning the step is cut short: from 300 with 1000 samples a page the start is 0,
  // not -700.
  return applyPage(limitStart(std::max<INT64>(beginSample - ptsPerView, 0), totalSamples()), apply);
}

INT64 CMEGDraw7Operation::setDrawDataPtCnt(INT64 centre, int apply) {
  if (!updateMEGData()) return 0;
  // Half a page before the centre: centre 5000 with 1000 samples a page starts at 4500.
  const auto r = static_cast<INT64>(static_cast<double>(centre) - static_cast<double>(ptsPerView) * 0.5);
  return applyPage(limitStart(r, totalSamples()), apply);
}

INT64 CMEGDraw7Operation::setDrawDataCnt2ViewCnt(int apply) {
  const bool bound = updateMEGData() != 0;
  // Without a trial, the span of the current view stands in for its length.
  const INT64 n = bound ? totalSamples() : endSample - beginSample + 1;
  const auto r = static_cast<INT64>(static_cast<double>(n / 2) - static_cast<double>(ptsPerView) * 0.5);
  return applyPage(limitStart(r, n), apply);
}

int CMEGDraw7Operation::setViewPositionX(int kind) {
  if (!updateMEGData()) return 0;
  const INT64 n = totalSamples();
  if (n <= 0) return 0;
  if (displayMode > 2) return 1;
  // Half the view in samples. The middle of 10000 samples with a view of 1000 is then 5000 - 500 =
  // 4500.
  INT64 h = static_cast<INT64>(static_cast<double>(endSample - beginSample) * 0.5);
  if (displayMode != 2) h = std::max<INT64>(h, 1);
  switch (kind) {
    case 0: beginSample = 0; return 1;
    case 1: beginSample = static_cast<INT64>(static_cast<double>(n) * 0.5) - h; break;
    case 2:
      if (displayMode == 2)
        beginSample += n - endSample;
      else
        beginSample = n - h;
      break;
    case 3: {
      CDlgSetWavePt4CenterView dialog;
      dialog.megData = megData;
      dialog.drawer = this;
      // Returns 1 however the dialog is closed, without passing through the clamp at the end.
      dialog.DoModal();
      return 1;
    }
    case 4: {
      INT64 b = 0;
      INT64 e = 0;
      megData->getSelect(b, e);
      beginSample = static_cast<INT64>(static_cast<double>(b + e) * 0.5) - h;
      break;
    }
    default: AfxMessageBox("Set view position x (horizontal) error!"); return 0;
  }
  // The early return for an empty trial keeps n - 1 from falling below 0, which std::clamp needs
  // for a valid range.
  beginSample = std::clamp<INT64>(beginSample, 0, n - 1);
  return 1;
}

INT64 CMEGDraw7Operation::setShowLatencyX(double latencyMs) {
  if (!updateMEGData()) return 0;
  INT64 c = megData->getPts4LatencyMs(latencyMs);
  const INT64 w = timeScale > 0.0
                      ? wave2d::toSample(static_cast<double>((drawRect.right - drawRect.left) - nameBarWidth) / timeScale)
                      : 0;
  switch (displayMode) {
    case 0: beginSample = c - w / 2; break;
    // Half of one column's share of the samples: 3000 samples across 3 columns put the start 3000
    // / 6 = 500 before the latency.
    case 1: beginSample = c - w / (2 * static_cast<INT64>(displayColumns)); break;
    case 2: beginSample = c - w / (2 * static_cast<INT64>(displayColumns) + 1); break;
    // In other modes the view stays and the selection is centred on its first sample.
    default: c = beginSample; break;
  }
  // The first sample stays inside the trial.
  beginSample = std::clamp<INT64>(beginSample, 0, std::max<INT64>(totalSamples() - 1, 0));
  INT64 b = 0;
  INT64 e = 0;
  megData->getSelect(b, e);
  // The selection keeps its width as it moves: 100 to 300 has a half of 100, so around sample 1000
  // it becomes 900 to 1100.
  const INT64 half = std::max<INT64>(static_cast<INT64>(static_cast<double>(e - b) * 0.5), 0);
  megData->setSelect(c - half, c + half);
  return beginSample;
}

bool CMEGDraw7Operation::sampleUnderX(INT64 x, const CRect& rect, INT64& sample) const {
  // Inverse of the drawing's mapping: pixel 100 at 0.5 pixels a sample from beginSample 1000 is
  // sample 1200. It divides by timeScale, so callers have to check that this is above 0 first.
  const auto toSample = [this](INT64 p) {
    return wave2d::toSample(static_cast<double>(p) / timeScale + static_cast<double>(beginSample));
  };
  switch (displayMode) {
    case 0: {
      INT64 p = std::max<INT64>(x - nameBarWidth - rect.left, 0);
      if (p > rect.right) p = rect.right - 1;
      sample = toSample(p);
      return true;
    }
    case 1:
      for (int i = 0; i < displayColumns; ++i) {
        const INT64 left = rect.left + nameBarWidth + i * columnStride();
        if (left < x && x < left + columnWidth) {
          sample = toSample(std::max<INT64>(x - left, 0));
          return true;
        }
      }
      return false;
    case 2:
      for (int i = 0; i <= displayColumns; ++i) {
        const INT64 left = rect.left + nameBarWidth + i * columnStride();
        const INT64 right = left + columnWidth;
        if (left < x && x < right) {
          INT64 p = std::max<INT64>(x - left - nameBarWidth, 0);
          if (p > right) p = right - 1;
          sample = toSample(p);
          return true;
        }
      }
      return false;
    default: return false;
  }
}

// A return of 0 can be a sample, a channel or no hit, and kind is written only for a hit outside
// mode 2, so the caller has to set it beforehand. A hit on a name also makes that channel the
// current one.
INT64 CMEGDraw7Operation::getSampleID4Mouse(CDC*, CPoint point, CRect rect, int& kind) {
  if (!updateMEGData() || !(timeScale > 0.0)) return 0;
  INT64 sample = 0;
  if (sampleUnderX(point.x, rect, sample)) {
    if (displayMode != 2) kind = 1;
    return sample;
  }
  if (displayMode != 1) return 0;
  // Not in a wave area: the channel names of the columns, as they are drawn (from the first
  // row shown; channels past the last column are not drawn).
  int rows = 0;
  for (int i = 0; i < trial->getTotalChannel(); ++i) {
    if (!takesRow(i)) continue;
    int column = 0, row = 0;
    const RowPlace place = placeRow(rows++, column, row);
    if (place == RowPlace::above) continue;
    if (place == RowPlace::below) break;
    const INT64 bottom = nameBarHeight + static_cast<INT64>(row + 1) * rowHeight;
    const INT64 origin = column == 0 ? rect.left : rect.left + nameBarWidth + column * columnStride();
    if (point.y <= bottom + rowHeight && point.x - origin <= nameBarWidth) {
      trial->setCurrentChannel(i);
      kind = 2;
      return i;
    }
  }
  return 0;
}

// Only maps the position and stores no mark; 0 is returned for sample 0 and for a point outside
// the wave areas alike.
INT64 CMEGDraw7Operation::setMarkPt4Mouse(INT64 x, CRect rect) {
  if (!(timeScale > 0.0)) return 0;
  INT64 sample = 0;
  return sampleUnderX(x, rect, sample) ? sample : 0;
}

int CMEGDraw7Operation::isSelectLine(INT64 x, CRect rect) {
  if (!updateMEGData()) return 0;
  // The selection as stored, not fitted to the current trial.
  const INT64 b = megData->getProcessingState().selectFirst;
  const INT64 e = megData->getProcessingState().selectLast;
  const bool range = selectX1 < selectX2;
  // The columns show the same page, so the selection is tested at the origin of each. A range is
  // hit strictly between its edges, a single line up to 2 pixels to either side.
  const auto hits = [&](INT64 origin) {
    // With origin 80, beginSample 1000 and 0.5 pixels a sample, sample 1200 lies at 80 + 100 =
    // 180.
    const INT64 xb = wave2d::toSample(static_cast<double>(origin) + static_cast<double>(b - beginSample) * timeScale);
    const INT64 xe = wave2d::toSample(static_cast<double>(origin) + static_cast<double>(e - beginSample) * timeScale);
    return range ? (xb < x && x < xe) : std::llabs(x - xe) < 3;
  };
  switch (displayMode) {
    case 0: return (range ? (selectX1 < x && x < selectX2) : std::llabs(x - selectX2) < 3) ? 1 : 0;
    case 1:
      for (int i = 0; i < displayColumns; ++i)
        if (hits(rect.left + nameBarWidth + i * columnStride())) return 1;
      return 0;
    case 2: {
      const INT64 block = rect.Width() / (displayColumns + 1);
      for (int i = 0; i < displayColumns; ++i)
        if (hits(rect.left + nameBarWidth + i * block)) return 1;
      return 0;
    }
    default: return 0;
  }
}
