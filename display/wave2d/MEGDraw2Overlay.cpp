// The overlay layouts of the waveform drawer.
#include "display/wave2d/MEGDraw2Overlay.h"

#include "afxui/DC.h"
#include "dataset/channel/MDChannelqv.h"
#include "dataset/megdata/MEGDataqv.h"
#include "dataset/trial/MDTrialqv.h"
#include "display/wave2d/TextState.h"
#include "display/wave2d/WaveFit.h"
#include "display/wave2d/WavePath.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <vector>

// Each entry holds the name parts that pick the channels, the baseline as a fraction of the
// height, and the pen colour. A null name is an unused slot. The order is fixed by the arrays
// indexed alongside: labels, goodOnly, highlight and the RMS gaps.
const CMEGDraw2Overlay::OverlayGroup CMEGDraw2Overlay::leftRightGroups[2] = {
    {{"L", nullptr}, 0.25, RGB(0, 255, 0)},
    {{"R", nullptr}, 0.75, RGB(0, 0, 255)},
};

// The fractions are the middles of four equal bands. Both names must be filled in here:
// drawOverlayTexts measures each of them by itself, and measureGroup takes a null word to mean all
// channels.
const CMEGDraw2Overlay::OverlayGroup CMEGDraw2Overlay::regionGroups[4] = {
    {{"LF", "LC"}, 0.125, RGB(125, 255, 0)},
    {{"LP", "LO"}, 0.375, RGB(255, 255, 0)},
    {{"RF", "RC"}, 0.625, RGB(125, 0, 255)},
    {{"RP", "RO"}, 0.875, RGB(255, 0, 255)},
};

namespace {

// The y of value v above the baseline; a value that is not a number lies on the baseline.
int truncY(int base, double zoom, double v) { return wave2d::toPixel(base - zoom * v, base); }

void hLine(CDC* dc, int x1, int x2, int y) {
  dc->MoveTo(x1, y);
  dc->LineTo(x2, y);
}

}  // namespace

// ---- Shared pieces ----

int CMEGDraw2Overlay::groupBaseline(const CRect& rect, double fraction) {
  return static_cast<int>(static_cast<double>(rect.bottom - rect.top) * fraction);
}

// The part may stand anywhere in the name and must match in case: "MLF12" is in the left group by
// its "L" and in the left front region by "LF". A name can match more than one group, so callers
// decide whether it is drawn once or several times.
bool CMEGDraw2Overlay::inGroup(const CString& name, const OverlayGroup& group) {
  for (const char* n : group.names)
    if (n && name.Find(n) >= 0) return true;
  return false;
}

// The methods below divide by timeScale, so the drawing methods ask this before they use them.
bool CMEGDraw2Overlay::usableTimeScale() const { return timeScale > 0.0 && std::isfinite(timeScale); }

// The value is samples per pixel, cut to a whole number: a timeScale of 0.15 pixels a sample gives
// 6.67 and so 6, and any timeScale above 1 gives 0. The limit at INT_MAX is needed because
// converting a larger double to int is undefined.
int CMEGDraw2Overlay::overlayPixelsPerSample() const {
  const double s = 1.0 / timeScale;
  if (std::isnan(s)) return 0;
  return s >= static_cast<double>(INT_MAX) ? INT_MAX : static_cast<int>(s);
}

// The bin that holds the first drawn sample: sample 1050 with bins of 100 lies in bin 10. A
// negative beginSample counts as 0, and a bin size of 0 or less gives bin 0 instead of a division
// by zero.
INT64 CMEGDraw2Overlay::bufferStart(INT64 binSize) const {
  return binSize > 0 ? std::max<INT64>(beginSample, 0) / binSize : 0;
}

// The x of the first sample of bin j. With bins of 100, beginSample 1050, 0.2 pixels a sample and
// x0 40, bin 10 lies at (1000 - 1050) * 0.2 + 40 = 30, so the first bin can start left of the
// rectangle.
INT64 CMEGDraw2Overlay::bufferX(INT64 x0, INT64 j, INT64 binSize) const {
  return wave2d::toSample(static_cast<double>(j * binSize - beginSample) * timeScale + static_cast<double>(x0));
}

// A channel may be shorter than the trial, and the wave loops index its data up to this count. A
// missing channel gives 0, which draws nothing.
INT64 CMEGDraw2Overlay::channelSamples(int i, INT64 trialCount) const {
  const CMDChannelqv* ch = trial ? trial->getChannel(i) : nullptr;
  return ch ? std::min(trialCount, ch->getTotalSample()) : 0;
}

// The level that the wave methods subtract so that the visible stretch lies around the baseline;
// with centring off it is 0 and the values are drawn as they are. With a width of 800, 2 pixels a
// sample and beginSample 1000, the samples from 1000 to the limit 1401 are handed to waveLevel.
double CMEGDraw2Overlay::pageLevel(const CRect& rect, const double* v, INT64 count) const {
  if (!centreWaves) return 0.0;
  const double span = static_cast<double>(rect.right - rect.left) / timeScale;
  return wave2d::waveLevel(v, count, std::max<INT64>(beginSample, 0),
                           wave2d::toSample(static_cast<double>(beginSample) + span) + 1);
}

void CMEGDraw2Overlay::waveBySample(CDC* dc, const CRect& rect, int base, const double* v, INT64 count,
                                    double zoom) const {
  wave2d::WavePath path(dc, rect.left, base);
  const double level = pageLevel(rect, v, count);
  for (INT64 k = std::max<INT64>(beginSample, 0); k < count; ++k) {
    const int x = wave2d::toPixel(rect.left + static_cast<double>(k - beginSample) * timeScale, rect.left);
    // A point exactly on the right edge is still drawn, and the first one beyond it ends the wave.
    if (x > rect.right) break;
    int y = truncY(base, zoom, v[k] - level);
    // Here y is held inside the rectangle, so large values run flat along its top or bottom. The
    // block and buffer methods have no such limit.
    y = std::min(y, static_cast<int>(rect.bottom));
    y = std::max(y, static_cast<int>(rect.top));
    path.lineTo(x, y);
  }
}

// For pages with many samples to a pixel: each block of w samples becomes one upright stroke from
// its lowest to its highest value, so short peaks stay visible that drawing one sample in w would
// miss. The stroke stands at the x of the block's end, and gap samples are added to the step
// between block starts.
void CMEGDraw2Overlay::waveByBlock(CDC* dc, const CRect& rect, int base, const double* v, INT64 count, double zoom,
                                   INT64 w, bool endAtRight, INT64 gap) const {
  wave2d::WavePath path(dc, rect.left, base);
  // With w and gap both 0 the loop would not advance. overlayPixelsPerSample does return 0 when a
  // sample is wider than a pixel.
  if (w <= 0) return;
  const double level = pageLevel(rect, v, count);
  // The limit count - w keeps sample j + w inside the data. With 20 samples, w 6 and no gap,
  // blocks start at 0, 6 and 12, and the tail too short for another block is not drawn.
  for (INT64 j = std::max<INT64>(beginSample, 0); j < count - w; j += w + gap) {
    const int x = wave2d::toPixel(static_cast<double>(j + w - beginSample) * timeScale + rect.left, rect.left);
    if (x > rect.right || (endAtRight && x == rect.right)) break;
    double lo, hi;
    wave2d::blockRange(v, j, w, lo, hi);
    // Low and then high at the same x make the stroke, and the line from this high to the next low
    // joins the blocks.
    path.lineTo(x, truncY(base, zoom, lo - level));
    path.lineTo(x, truncY(base, zoom, hi - level));
  }
}

// Draws from the minimum and maximum of ready-made bins instead of reading the samples. It takes
// two passes: the first finds where the page ends and gathers the level, which must be known
// before the second pass draws the first bin.
void CMEGDraw2Overlay::waveByBuffer(CDC* dc, const CRect& rect, int base, const SHOW_SHRINK_DATAF& buf,
                                    double zoom, bool endAtRight) const {
  wave2d::WavePath path(dc, rect.left, base);
  const INT64 first = bufferStart(buf.binSize);
  const float z = static_cast<float>(zoom);
  const float b = static_cast<float>(base);
  const auto past = [&](INT64 x) { return x > rect.right || (endAtRight && x == rect.right); };
  double sum = 0.0;
  INT64 last = first;
  // The level is the mean of the bins' midpoints: bins of 1 to 3 and 3 to 5 have midpoints 2 and
  // 4, so the level is 3. The loop leaves last one past the final visible bin, and the drawing
  // loop uses it as its limit.
  for (; last < buf.binCount && !past(bufferX(rect.left, last, buf.binSize)); ++last)
    sum += 0.5 * (static_cast<double>(buf.binMin[last]) + buf.binMax[last]);
  // Without a visible bin there would be a division by zero, and one bin that is not a number
  // would spoil the y of every bin. In both cases the level stays 0.
  const float level = centreWaves && last > first && std::isfinite(sum) ? static_cast<float>(sum / static_cast<double>(last - first)) : 0.0f;
  for (INT64 c = first; c < last; ++c) {
    const INT64 x = bufferX(rect.left, c, buf.binSize);
    path.lineTo(static_cast<int>(x), wave2d::toPixel(b - z * (buf.binMin[c] - level), base));
    path.lineTo(static_cast<int>(x), wave2d::toPixel(b - z * (buf.binMax[c] - level), base));
  }
}

// Records what the page shows: a width of 800 at 2 pixels a sample is 400 points, so from sample
// 1000 the page ends at 1400, or at the end of the trial if that comes first. The layouts call it
// once their waves are drawn.
void CMEGDraw2Overlay::setViewSpan(const CRect& rect, INT64 trialCount) {
  const double span = static_cast<double>(rect.right - rect.left) / timeScale;
  ptsPerView = wave2d::toSample(span);
  endSample = std::min(trialCount, wave2d::toSample(static_cast<double>(beginSample) + span));
}

int CMEGDraw2Overlay::drawOverlayOutline(CDC* dc, CRect rect) {
  if (!drawOutline || !dc) return 0;
  CPen* old = dc->SelectObject(&pens[axisPen]);
  dc->MoveTo(rect.left, rect.top);
  dc->LineTo(rect.left, rect.bottom);
  hLine(dc, rect.left, rect.right, static_cast<int>(baseLineY));
  // Leaves the DC's current position at the left end of the baseline.
  dc->MoveTo(rect.left, static_cast<int>(baseLineY));
  dc->SelectObject(old);
  return 1;
}

// ---- Single pass ----

int CMEGDraw2Overlay::drawOverlay(CDC* dc, CRect rect) {
  // samplesPerPixel is renewed before the switch because case 0 chooses by it: a timeScale of 0.25
  // gives 4 and draws each sample, 0.125 gives 8 and draws blocks. The result is 1 for any known
  // type, even where the layout itself drew nothing.
  if (usableTimeScale()) samplesPerPixel = overlayPixelsPerSample();
  switch (overlayType) {
    case 0:
      if (samplesPerPixel > 4)
        drawOverlay_All_fast(dc, rect);
      else
        drawOverlay_All_normal(dc, rect);
      drawOverlay_AllInfo(dc, rect);
      return 1;
    case 1:
      drawOverlay_LeftRight(dc, rect);
      drawOverlay_LeftRightInfo(dc, rect);
      return 1;
    case 2:
      drawOverlay_LftRitFrtBck(dc, rect);
      drawOverlay_LftRitFrtBckInfo(dc, rect);
      return 1;
    default: return 0;
  }
}

int CMEGDraw2Overlay::drawOverlay_All_normal(CDC* dc, CRect rect) { return drawOverlayAll(dc, rect, false); }

int CMEGDraw2Overlay::drawOverlay_All_fast(CDC* dc, CRect rect) { return drawOverlayAll(dc, rect, true); }

int CMEGDraw2Overlay::drawOverlayAll(CDC* dc, CRect rect, bool fast) {
  if (!updateMEGData() || !dc || !usableTimeScale()) return 0;
  CTextStateqv text(dc, &font, textColour, textBkColour);
  dc->SelectObject(&pens[axisPen]);
  dc->MoveTo(rect.left, rect.top);
  dc->LineTo(rect.left, rect.bottom);
  hLine(dc, rect.left, rect.right, static_cast<int>(baseLineY));

  const int channels = trial->getTotalChannel();
  const int current = trial->getCurntChnlIndx();
  const INT64 total = trial->getTotalSample(-1);
  const INT64 w = overlayPixelsPerSample();
  const int base = static_cast<int>(baseLineY);
  dc->SelectObject(&pens[wavePen]);
  // Every shown channel, a stimulus channel too, lies on the one baseline.
  for (int i = 0; i < channels; ++i) {
    const double* v = megData->getTrlChnlDataWave(i, true);
    if (!v) continue;
    // The current channel gets its own pen for this one wave, and the common pen is put back
    // straight after it for the next channel.
    if (i == current) dc->SelectObject(&pens[currentWavePen]);
    const double zoom = megData->getShowScaleChnl(i);
    const INT64 count = channelSamples(i, total);
    if (fast)
      waveByBlock(dc, rect, base, v, count, zoom, w, false, 0);
    else
      waveBySample(dc, rect, base, v, count, zoom);
    if (i == current) dc->SelectObject(&pens[wavePen]);
  }
  setViewSpan(rect, total);
  if (fast) samplesPerPixel = w;
  // On return the DC holds the axis pen, not the one the caller had selected.
  dc->SelectObject(&pens[axisPen]);
  return 1;
}

// goodOnly and highlight need one entry per group. Every channel is tested against each group in
// turn, so a channel whose name fits two groups is drawn on both baselines. The axis pen is left
// selected, and callers that need their own pen back must save it first.
int CMEGDraw2Overlay::drawOverlayGroups(CDC* dc, CRect rect, const OverlayGroup* groups, int count,
                                        const bool* goodOnly, const bool* highlight) {
  if (!updateMEGData() || !dc || !usableTimeScale()) return 0;
  CTextStateqv text(dc, &font, textColour, textBkColour);
  dc->SelectObject(&pens[axisPen]);
  dc->MoveTo(rect.left, rect.top);
  dc->LineTo(rect.left, rect.bottom);

  const int channels = trial->getTotalChannel();
  const int current = trial->getCurntChnlIndx();
  const INT64 total = trial->getTotalSample(-1);
  for (int g = 0; g < count; ++g) {
    const int base = groupBaseline(rect, groups[g].fraction);
    dc->SelectObject(&pens[axisPen]);
    hLine(dc, rect.left, rect.right, base);
    CPen groupPen;
    groupPen.CreatePen(PS_SOLID, 1, groups[g].colour);
    dc->SelectObject(&groupPen);
    for (int i = 0; i < channels; ++i) {
      CMDChannelqv* ch = trial->getChannel(i);
      if (!ch || !ch->getDataWave()) continue;
      if (!megData->isShowChnl4Alltrials(i)) continue;
      if (goodOnly[g] && !megData->isGoodChnl4Alltrials(i)) continue;
      if (!inGroup(trial->getChannelName(i), groups[g])) continue;
      // The pen for marked channels replaces the group's colour, and only in groups whose
      // highlight entry is set.
      const bool marked = highlight[g] && (ch->highlight || i == current);
      if (marked) dc->SelectObject(&pens[currentWavePen]);
      waveBySample(dc, rect, base, ch->getDataWave(), channelSamples(i, total), megData->getShowScaleChnl(i));
      if (marked) dc->SelectObject(&groupPen);
    }
    // The group's pen has to be out of the DC before DeleteObject, which fails on a selected pen.
    // The next pass creates a new one in its own colour.
    dc->SelectObject(&pens[axisPen]);
    groupPen.DeleteObject();
  }
  setViewSpan(rect, total);
  return 1;
}

int CMEGDraw2Overlay::drawOverlay_LeftRight(CDC* dc, CRect rect) {
  // Bad channels stay out of the left group only.
  static const bool goodOnly[2] = {true, false};
  static const bool highlight[2] = {true, true};
  return drawOverlayGroups(dc, rect, leftRightGroups, 2, goodOnly, highlight);
}

int CMEGDraw2Overlay::drawOverlay_LftRitFrtBck(CDC* dc, CRect rect) {
  static const bool goodOnly[4] = {false, false, false, false};
  static const bool highlight[4] = {true, true, true, true};
  return drawOverlayGroups(dc, rect, regionGroups, 4, goodOnly, highlight);
}

// ---- Main layer ----

int CMEGDraw2OverlayOptimSlct::drawOverlayMain(CDC* dc, CRect rect) {
  // Picks among three ways to draw each layout. Up to 4 samples a pixel, every sample is drawn;
  // above that, fastDraw takes the channels' ready-made bins, and without it blocks are worked out
  // from the data. Types outside 0 to 2 leave early, so the last return of each set stands for
  // type 2.
  if (!usableTimeScale()) return 0;
  const int s = overlayPixelsPerSample();
  const int type = overlayType;
  if (type < 0 || type > 2) return 0;
  if (s <= 4) {
    if (type == 0) return drawOverlayMain_1Grp_Global(dc, rect);
    if (type == 1) return drawOverlayMain_2Grp_LeftRight(dc, rect);
    return drawOverlayMain_4Grp_LftRitFrtBck(dc, rect);
  }
  if (fastDraw) {
    if (type == 0) return drawOverlayMain_1Grp_GlobalXBuf(dc, rect);
    if (type == 1) return drawOverlayMain_2Grp_LeftRightXBuf(dc, rect);
    return drawOverlayMain_4Grp_LftRitFrtBckXBuf(dc, rect);
  }
  if (type == 0) return drawOverlayMain_1Grp_GlobalX(dc, rect);
  if (type == 1) return drawOverlayMain_2Grp_LeftRightX(dc, rect);
  return drawOverlayMain_4Grp_LftRitFrtBckX(dc, rect);
}

int CMEGDraw2OverlayOptimSlct::drawOverlayMain_1Grp_Global(CDC* dc, CRect rect) {
  if (!updateMEGData() || !dc || !usableTimeScale()) return 0;
  drawOverlayOutline(dc, rect);
  CPen* old = dc->SelectObject(&pens[wavePen]);
  const int channels = trial->getTotalChannel();
  const INT64 total = trial->getTotalSample(-1);
  for (int i = 0; i < channels; ++i) {
    // Shown and good channels only, all in the one wave pen: unlike drawOverlayAll, this layout
    // does not single out the current channel.
    if (!megData->isShowChnl4Alltrials(i) || !megData->isGoodChnl4Alltrials(i)) continue;
    const double* v = megData->getTrlChnlDataWave(i, true);
    if (!v) continue;
    waveBySample(dc, rect, static_cast<int>(baseLineY), v, channelSamples(i, total), megData->getShowScaleChnl(i));
  }
  setViewSpan(rect, total);
  dc->SelectObject(old);
  return 1;
}

int CMEGDraw2OverlayOptimSlct::drawOverlayMain_2Grp_LeftRight(CDC* dc, CRect rect) {
  if (!dc) return 0;
  // Selecting a pen here serves to get hold of the caller's pen, since drawOverlayGroups returns
  // with the axis pen selected. The DC is tested first because this line already uses it.
  CPen* old = dc->SelectObject(&pens[axisPen]);
  static const bool goodOnly[2] = {true, false};
  static const bool highlight[2] = {false, false};
  const int r = drawOverlayGroups(dc, rect, leftRightGroups, 2, goodOnly, highlight);
  dc->SelectObject(old);
  return r;
}

int CMEGDraw2OverlayOptimSlct::drawOverlayMain_4Grp_LftRitFrtBck(CDC* dc, CRect rect) {
  if (!dc) return 0;
  CPen* old = dc->SelectObject(&pens[axisPen]);
  static const bool goodOnly[4] = {false, false, false, false};
  // Only the right back group marks its highlighted and current channels.
  static const bool highlight[4] = {false, false, false, true};
  const int r = drawOverlayGroups(dc, rect, regionGroups, 4, goodOnly, highlight);
  dc->SelectObject(old);
  return r;
}

int CMEGDraw2OverlayOptimSlct::drawOverlayMain_1Grp_GlobalX(CDC* dc, CRect rect) {
  if (!updateMEGData() || !dc || !usableTimeScale()) return 0;
  drawOverlayOutline(dc, rect);
  CPen* old = dc->SelectObject(&pens[wavePen]);
  const int channels = trial->getTotalChannel();
  const INT64 total = trial->getTotalSample(-1);
  const INT64 w = overlayPixelsPerSample();
  for (int i = 0; i < channels; ++i) {
    if (!megData->isShowChnl4Alltrials(i) || !megData->isGoodChnl4Alltrials(i)) continue;
    const double* v = megData->getTrlChnlDataWave(i, true);
    if (!v) continue;
    const double zoom = megData->getShowScaleChnl(i);
    // The blocks follow each other without a gap and may end on the right edge itself, whereas
    // drawGroupsByBlock passes a gap of 1 and stops before that edge.
    waveByBlock(dc, rect, static_cast<int>(baseLineY), v, channelSamples(i, total), zoom, w, false, 0);
  }
  setViewSpan(rect, total);
  dc->SelectObject(old);
  return 1;
}

// Goes through the channels once and puts each into the first group that fits, so a channel is
// drawn at most once here. All waves share the wave pen, the groups' colours are not used, and
// goodOnly holds for all groups alike.
int CMEGDraw2OverlayOptimSlct::drawGroupsByBlock(CDC* dc, CRect rect, const OverlayGroup* groups, int count,
                                                 bool goodOnly) {
  if (!updateMEGData() || !dc || !usableTimeScale()) return 0;
  CPen* old = dc->SelectObject(&pens[wavePen]);
  const int channels = trial->getTotalChannel();
  const INT64 total = trial->getTotalSample(-1);
  const INT64 w = overlayPixelsPerSample();
  for (int i = 0; i < channels; ++i) {
    CMDChannelqv* ch = trial->getChannel(i);
    if (!ch || !ch->getDataWave() || !megData->isShowChnl4Alltrials(i)) continue;
    if (goodOnly && !megData->isGoodChnl4Alltrials(i)) continue;
    const CString name = trial->getChannelName(i);
    int g = 0;
    while (g < count && !inGroup(name, groups[g])) ++g;
    // g has reached count when no group fits, and groups[g] would then lie past the end of the
    // table.
    if (g == count) continue;
    const double zoom = megData->getShowScaleChnl(i);
    waveByBlock(dc, rect, groupBaseline(rect, groups[g].fraction), ch->getDataWave(), channelSamples(i, total), zoom,
                w, true, 1);
  }
  setViewSpan(rect, total);
  dc->SelectObject(old);
  return 1;
}

int CMEGDraw2OverlayOptimSlct::drawOverlayMain_2Grp_LeftRightX(CDC* dc, CRect rect) {
  if (!updateMEGData() || !dc) return 0;
  CPen* old = dc->SelectObject(&pens[axisPen]);
  dc->MoveTo(rect.left, rect.top);
  dc->LineTo(rect.left, rect.bottom);
  hLine(dc, rect.left, rect.right, groupBaseline(rect, leftRightGroups[0].fraction));
  const int r = drawGroupsByBlock(dc, rect, leftRightGroups, 2, true);
  dc->SelectObject(old);
  return r;
}

int CMEGDraw2OverlayOptimSlct::drawOverlayMain_4Grp_LftRitFrtBckX(CDC* dc, CRect rect) {
  if (!updateMEGData() || !dc) return 0;
  drawOverlayOutline(dc, rect);
  return drawGroupsByBlock(dc, rect, regionGroups, 4, false);
}

// Serves all three buffer layouts: without groups every channel lies on baseLineY, with groups on
// the baseline of the first one that fits. Whether bad channels are left out follows the dataset's
// getUseGoodChnlOnly, not a rule for each layout as in the other paths.
int CMEGDraw2OverlayOptimSlct::drawFromBuffers(CDC* dc, CRect rect, const OverlayGroup* groups, int count) {
  if (!updateMEGData() || !dc || !usableTimeScale() || !trial->getAllChannelPt()) return 0;
  drawOverlayOutline(dc, rect);
  CPen* old = dc->SelectObject(&pens[wavePen]);
  const int channels = trial->getTotalChannel();
  for (int i = 0; i < channels; ++i) {
    CMDChannelqv* ch = trial->getChannel(i);
    if (!ch || !megData->isShowChnl4Alltrials(i)) continue;
    if (megData->getUseGoodChnlOnly() && !megData->isGoodChnl4Alltrials(i)) continue;
    const SHOW_SHRINK_DATAF* buf = ch->getShowShrinkData(0);
    // A channel without bins is left out, and its samples are not drawn in their place.
    if (!buf || !buf->binMin || !buf->binMax) continue;
    int base = static_cast<int>(baseLineY);
    if (groups) {
      const CString name = trial->getChannelName(i);
      int g = 0;
      while (g < count && !inGroup(name, groups[g])) ++g;
      if (g == count) continue;
      base = groupBaseline(rect, groups[g].fraction);
    }
    // With groups the waves stop before the right edge, and on the single baseline they may touch
    // it, the same difference as between the two block layouts.
    waveByBuffer(dc, rect, base, *buf, megData->getShowScaleChnl(i), groups != nullptr);
  }
  setViewSpan(rect, trial->getTotalSample(-1));
  dc->SelectObject(old);
  return 1;
}

int CMEGDraw2OverlayOptimSlct::drawOverlayMain_1Grp_GlobalXBuf(CDC* dc, CRect rect) {
  // With a null table the count is not read, so 0 will do.
  return drawFromBuffers(dc, rect, nullptr, 0);
}

int CMEGDraw2OverlayOptimSlct::drawOverlayMain_2Grp_LeftRightXBuf(CDC* dc, CRect rect) {
  return drawFromBuffers(dc, rect, leftRightGroups, 2);
}

int CMEGDraw2OverlayOptimSlct::drawOverlayMain_4Grp_LftRitFrtBckXBuf(CDC* dc, CRect rect) {
  return drawFromBuffers(dc, rect, regionGroups, 4);
}

// ---- Selection layer ----

int CMEGDraw2OverlayOptimSlct::drawOverlaySlct(CDC* dc, CRect rect) {
  // This layer writes labels and statistics and draws no wave, so it can follow a change of the
  // selection without going through the samples again for the picture.
  switch (overlayType) {
    case 0: return drawOverlaySlct_1Grp_Global_info(dc, rect);
    case 1: return drawOverlaySlct_2Grp_LeftRight_Info(dc, rect);
    case 2: return drawOverlaySlct_4Grp_LftRitFrtBck_Info(dc, rect);
    default: return 0;
  }
}

// ---- Label and statistics texts ----

namespace {

// A block of statistics of the channels of one unit; its fourth value is the RMS.
using Statistics = CMEGData7Measure::UnitMeasurement;

// The statistics of the channels whose names contain word (all channels for a null word): MEG
// channels first, then EEG channels, one block per unit, each named by its unit; then every
// channel over the selected range in one block named `unit`. `range` says whether the selection
// spans more than one sample. `unit` becomes the first block's unit.
std::vector<Statistics> measureGroup(CMEGDataqv* data, const char* word, int showPeak, bool range, INT64 first,
                                     INT64 last, CString& unit) {
  const CString text = word ? CString(word) : CString();
  // A null name asks for all channels, so the address of text is passed only when there is a word.
  // Without one, text is merely empty.
  const auto query = [&](bool shownOnly, int rangeMode, unsigned kind) {
    return data->getMeasurementResultsByUnit(word ? &text : nullptr, shownOnly, rangeMode, kind, first, last);
  };
  // Over a selection of one sample each channel's RMS is its |value|, and the largest of them a
  // peak (|Min| or Max) shown as the RMS: there the values are taken at the cursor, whose RMS is
  // that of the channels' values.
  std::vector<Statistics> blocks = query(true, range ? showPeak : 0, 0);
  // A word picks the channels by name alone, whatever the kind.
  if (blocks.empty() && !word) blocks = query(true, range ? showPeak : 0, 1);
  // The unit found here is handed back through the reference, so it is also the one the next group
  // starts from if its own query finds nothing.
  if (!blocks.empty()) {
    unit = blocks.front().unit;
    return blocks;
  }
  // Reached when no query gave a block. The single block carries the unit the caller came with,
  // and its channel count may be 0, which the caller has to check.
  Statistics all;
  all.unit = unit;
  if (word)
    all.channels =
        data->getMeasurementResultsSN(text, all.min, all.mean, all.max, all.fourth, showPeak != 0, range ? 1 : 0, 2);
  else
    all.channels = data->getMeasurementResults(all.min, all.mean, all.max, all.fourth, showPeak != 0, range ? 1 : 0, 2);
  return {all};
}

// The blocks of two halves of a group, unit by unit: the smaller minimum, the larger maximum,
// the mean of the means, the larger RMS (peak) or the mean of the two; a unit of one half alone
// as that half has it.
std::vector<Statistics> combineHalves(const std::vector<Statistics>& a, const std::vector<Statistics>& b, bool peak) {
  std::vector<Statistics> out;
  for (const Statistics& x : a) {
    // Units are matched by their text, so fT of one half is joined with fT of the other and not
    // with fT/cm.
    const auto y = std::find_if(b.begin(), b.end(), [&](const Statistics& s) { return s.unit == x.unit; });
    // The order of the tests matters: y may be looked into only once it is known not to be the
    // end. If x has no channels it is dropped here, and the last loop picks up y if that has some.
    if (x.channels <= 0 || y == b.end() || y->channels <= 0) {
      if (x.channels > 0) out.push_back(x);
      continue;
    }
    Statistics s = x;
    s.channels = x.channels + y->channels;
    s.min = std::min(x.min, y->min);
    s.max = std::max(x.max, y->max);
    // The halves weigh the same whatever their channel counts: means of 1 and 3 give 2 even for 10
    // and 30 channels. The RMS values 4 and 6 give 5, or 6 when peaks are shown.
    s.mean = (x.mean + y->mean) * 0.5;
    s.fourth = peak ? std::max(x.fourth, y->fourth) : (x.fourth + y->fourth) * 0.5;
    out.push_back(s);
  }
  // Adds the units that b alone can show. A block of a without channels does not count as present,
  // or that unit would be lost from both halves.
  for (const Statistics& y : b)
    if (y.channels > 0 &&
        std::none_of(a.begin(), a.end(), [&](const Statistics& s) { return s.unit == y.unit && s.channels > 0; }))
      out.push_back(y);
  return out;
}

}  // namespace

// Writes the names at the left and the statistics at the right for 1, 2 or 4 groups. meanFormat
// must take a double and then a string, and rmsGap needs one entry per group.
int CMEGDraw2Overlay::drawOverlayTexts(CDC* dc, CRect rect, int groups, const char* meanFormat, const int* rmsGap) {
  if (!updateMEGData() || !dc) return 0;
  CTextStateqv text(dc, &font, textColour, textBkColour);
  const int labelX = static_cast<int>(rect.left - nameBarWidth);
  const OverlayGroup* table = groups == 2 ? leftRightGroups : regionGroups;
  static const char* const leftRightLabels[2] = {"Left", "Right"};
  static const char* const regionLabels[4] = {"Left Front", "Left Back", "Right Front", "Right Back"};
  // With one group the table is not looked at, so it does not matter that it points to the regions
  // then.
  const auto baseOf = [&](int g) {
    return groups == 1 ? static_cast<int>(baseLineY) : groupBaseline(rect, table[g].fraction);
  };

  if (showChannelName) {
    if (groups == 1) {
      CString name = megData->getSessionName();
      if (!name.IsEmpty()) {
        const CSize size = dc->GetTextExtent(name);
        const int n = name.GetLength();
        // size.cx / n is the mean width of a character, and twice that number of characters is
        // kept from the end of the name: 30 characters 210 pixels wide average 7, so the last 14
        // stay. The test for an empty name above also keeps n from being 0.
        const int keep = 2 * (size.cx / n);
        if (keep < n) name = name.Right(keep);
        dc->TextOut(labelX, static_cast<int>(baseLineY) - size.cy / 2, name);
      }
    } else {
      for (int g = 0; g < groups; ++g)
        dc->TextOut(labelX, baseOf(g) - 16, CString(groups == 2 ? leftRightLabels[g] : regionLabels[g]));
    }
  }

  if (showDataValues) {
    // A starting value for the groups that find no unit of their own; measureGroup overwrites it
    // as it goes.
    CString unit = megData->getSelectUnit(-1);
    INT64 first = 0, last = 0;
    megData->getSelect(first, last);
    const bool range = last > first;
    // One block per unit rather than one per group: a minimum, mean or RMS taken over fT
    // magnetometers and fT/cm gradiometers together is a number of no unit. Blocks of several
    // units stand side by side, the first at the right edge.
    const int gap = dc->GetTextExtent(CString("M")).cx;
    for (int g = 0; g < groups; ++g) {
      std::vector<Statistics> blocks;
      if (groups == 4) {
        const std::vector<Statistics> a = measureGroup(megData, table[g].names[0], showPeak, range, first, last, unit);
        const std::vector<Statistics> b = measureGroup(megData, table[g].names[1], showPeak, range, first, last, unit);
        // A single sample is measured without peaks in measureGroup, so the halves must then be
        // averaged too, even if showPeak is set.
        blocks = combineHalves(a, b, showPeak && range);
      } else {
        blocks = measureGroup(megData, groups == 2 ? table[g].names[0] : nullptr, showPeak, range, first, last, unit);
      }
      // The blocks stand inside the wave area at its right edge, around the group's baseline,
      // over the ends of the waves, which run across the whole area.
      int right = rect.right;
      for (const Statistics& s : blocks) {
        // Without any measured channel there is nothing to show (the mean would be 0 / 0).
        if (s.channels <= 0) continue;
        CString lines[4];
        lines[0].Format("Min%0.1f %s", s.min, static_cast<const CString&>(s.unit));
        lines[1].Format(meanFormat, s.mean, static_cast<const CString&>(s.unit));
        lines[2].Format("Max%0.1f %s", s.max, static_cast<const CString&>(s.unit));
        lines[3].Format("RMS%0.1f %s", s.fourth, static_cast<const CString&>(s.unit));
        // The widest of the four lines sets the block's width, so all four start at the same x and
        // none runs past right.
        int widest = 0;
        for (const CString& l : lines) widest = std::max(widest, static_cast<int>(dc->GetTextExtent(l).cx));
        const int x = right - widest;
        const int h = dc->GetTextExtent(lines[0]).cy;
        const int base = baseOf(g);
        // From top to bottom the lines read RMS, Max, mean and Min. With a baseline at 200, a text
        // height of 16 and an RMS gap of 2 they start at 166, 183, 200 and 217.
        dc->TextOut(x, base - 2 * h - rmsGap[g], lines[3]);
        dc->TextOut(x, base - h - 1, lines[2]);
        dc->TextOut(x, base, lines[1]);
        dc->TextOut(x, base + h + 1, lines[0]);
        // The next unit's block ends one gap left of this one: with right at 1000, a width of 80
        // and a gap of 10, this block starts at 920 and the next ends at 910. A block skipped
        // above takes no room.
        right = x - gap;
      }
    }
  }
  return 1;
}

int CMEGDraw2Overlay::drawOverlay_AllInfo(CDC* dc, CRect rect) {
  static const int gap[1] = {1};
  return drawOverlayTexts(dc, rect, 1, "Mean%0.1f %s", gap);
}

int CMEGDraw2Overlay::drawOverlay_LeftRightInfo(CDC* dc, CRect rect) {
  static const int gap[2] = {2, 2};
  return drawOverlayTexts(dc, rect, 2, "Mea%0.1f %s", gap);
}

int CMEGDraw2Overlay::drawOverlay_LftRitFrtBckInfo(CDC* dc, CRect rect) {
  // One gap per group in the order of regionGroups: the third, right front, has its RMS line one
  // pixel closer to the Max line than the others.
  static const int gap[4] = {2, 2, 1, 2};
  return drawOverlayTexts(dc, rect, 4, "Mea%0.1f %s", gap);
}

int CMEGDraw2OverlayOptimSlct::drawOverlaySlct_1Grp_Global_info(CDC* dc, CRect rect) {
  static const int gap[1] = {1};
  return drawOverlayTexts(dc, rect, 1, "Mea%0.1f %s", gap);
}

int CMEGDraw2OverlayOptimSlct::drawOverlaySlct_2Grp_LeftRight_Info(CDC* dc, CRect rect) {
  // The same texts as in the single pass, so a change to that method shows in the selection layer
  // too.
  return drawOverlay_LeftRightInfo(dc, rect);
}

int CMEGDraw2OverlayOptimSlct::drawOverlaySlct_4Grp_LftRitFrtBck_Info(CDC* dc, CRect rect) {
  return drawOverlay_LftRitFrtBckInfo(dc, rect);
}
