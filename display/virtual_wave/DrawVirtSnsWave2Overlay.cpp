// The wave drawer's overlays: every shown channel in one plot over a common baseline, or by
// head group in two or four bands, each band with its label and a block of measured values.
#include "display/virtual_wave/DrawVirtSnsWave.h"

#include "dataset/trial/MDTrialqv.h"
#include "display/virtual_wave/DrawVirtSnsWaveTools.h"

#include <algorithm>

using virtwave::SavedDC;

// Plots the shown channels over one baseline, or over two or four group baselines, and writes
// measured values beside them. The draw methods pick a band count and a trace mode and hand them
// to overlayPlot or overlayInfo; overlayPlot sends its channels through drawTrace. drawTrace turns
// samples or prepared bins into points, starts the line on the baseline at the left edge, and
// returns false only when the bins are not ready. Plot and info both use bandGroup and
// bandBaselines, so a group's values stand at the baseline of its traces. overlayPlot also leaves
// viewSampleCount and drawEndSample, which paging reads.
bool virtwave::drawTrace(CDC* dc, const CVirtChnlWaveqv& c, const TraceSpec& t, VirtWaveTrace mode,
                         std::vector<POINT>& points) {
  const double* v = c.getDataWave();
  const INT64 n = c.getTotalSample();
  // Callers pass one vector for a whole series of channels, so the points of the previous channel
  // must go first.
  points.clear();
  auto add = [&](INT64 x, int y) {
    if (t.clampY) y = std::clamp(y, t.top, t.bottom);
    points.push_back(POINT{static_cast<LONG>(x), y});
  };
  if (mode == VirtWaveTrace::bins) {
    const SHOW_SHRINK_DATAF* b = c.showShrink;
    if (!c.isReady4FastBufDraw(t.scale) || !b) return false;
    // Bins are laid one to a pixel, so the first visible bin is the first sample times the scale:
    // begin 1000 at 0.125 pixels a sample starts at bin 125.
    const INT64 p0 = static_cast<INT64>(static_cast<double>(t.begin) * t.scale);
    const float base = static_cast<float>(t.baseline), g = static_cast<float>(t.gain);
    for (INT64 j = std::max<INT64>(p0, 0); j < b->binCount; ++j) {
      const INT64 x = t.xStart + (j - p0);
      // The 64-bit x is tested before add narrows it to LONG, so a far sample ends the loop
      // instead of wrapping back into the plot.
      if (x > t.xEnd) break;
      // Minimum and maximum share one x, which makes each bin a vertical stroke and keeps a short
      // peak visible.
      add(x, static_cast<int>(base - g * b->binMin[j]));
      add(x, static_cast<int>(base - g * b->binMax[j]));
    }
  } else if (v && n > 0) {
    if (mode == VirtWaveTrace::perSample) {
      // Both sample modes index the data from begin directly, so begin must be 0 or more.
      for (INT64 i = t.begin; i < n; ++i) {
        const INT64 x = static_cast<INT64>(static_cast<double>(i - t.begin) * t.scale + static_cast<double>(t.xStart));
        if (x > t.xEnd) break;
        add(x, yOf(t.baseline, v[i], t.gain));
      }
    } else {
      // A block holds the whole samples that fit in one pixel, and at least one so that the loop
      // advances: a scale of 0.125 gives blocks of 8, while 2.0 gives 0, raised to 1.
      const INT64 s = std::max<INT64>(static_cast<INT64>(1.0 / t.scale), 1);
      // A block is drawn only while a sample follows it, so the tail of the data stays out: with
      // 20 samples and blocks of 8, samples 16 to 19 are not drawn.
      for (INT64 j = t.begin; j < n - s;) {
        double lo = v[j], hi = v[j];
        for (INT64 i = j + 1; i < j + s; ++i) {
          lo = std::min(lo, v[i]);
          hi = std::max(hi, v[i]);
        }
        const INT64 k = j + s;
        // The stroke stands at the x of the sample after the block: samples 0 to 7 at a scale of
        // 0.125 appear one pixel right of xStart.
        const INT64 x = static_cast<INT64>(static_cast<double>(k - t.begin) * t.scale + static_cast<double>(t.xStart));
        if (x > t.xEnd) break;
        add(x, yOf(t.baseline, lo, t.gain));
        add(x, yOf(t.baseline, hi, t.gain));
        j = k;
      }
    }
  }
  dc->MoveTo(static_cast<int>(t.xStart), static_cast<int>(t.baseline));
  if (!points.empty()) dc->PolylineTo(points.data(), static_cast<int>(points.size()));
  return true;
}

// ---- bands -----------------------------------------------------------------------------------

int CDrawVirtSnsWave02Overlay::bandGroup(int bands, int band) {
  // Left is positive x and front negative z, as the head groups of the channels define them.
  static const int two[2] = {0, 1};
  // The index is the band and the entry is the head group, so band 1 of four asks for group 4.
  static const int four[4] = {2, 4, 3, 5};  // left front, left back, right front, right back
  if (bands == 2 && band >= 0 && band < 2) return two[band];
  if (bands == 4 && band >= 0 && band < 4) return four[band];
  return -1;
}

// The labels follow the band order of the tables in bandGroup. The two must change together, or a
// label would stand beside another group's traces.
CString CDrawVirtSnsWave02Overlay::bandLabel(int bands, int band) {
  static const char* two[2] = {"Left", "Right"};
  static const char* four[4] = {"Left Front", "Left Back", "Right Front", "Right Back"};
  if (bands == 2 && band >= 0 && band < 2) return CString(two[band]);
  if (bands == 4 && band >= 0 && band < 4) return CString(four[band]);
  return CString();
}

// Bands are tried in order and the first whose group holds the channel wins, so a channel lands in
// one band at most. With -1 overlayPlot leaves the channel out.
int CDrawVirtSnsWave02Overlay::bandOf(const CVirtChnlWaveqv& channel, int bands) {
  // The single plot takes a channel without asking for its group, so channels outside the head
  // groups appear there too.
  if (bands == 1) return 0;
  for (int b = 0; b < bands; ++b)
    if (channel.isInGrp(bandGroup(bands, b))) return b;
  return -1;
}

// The entries are indexed by the band numbers of bandOf. The x that the helpers also deliver is
// not used here.
std::vector<INT64> CDrawVirtSnsWave02Overlay::bandBaselines(int bands, RECT r) const {
  if (bands == 1) return {baseLineY};
  int x = 0, y[4] = {0, 0, 0, 0};
  if (bands == 2) {
    get2GrpXYv(r, x, y[0], y[1]);
    return {y[0], y[1]};
  }
  get4GrpXYv(r, x, y[0], y[1], y[2], y[3]);
  return {y[0], y[1], y[2], y[3]};
}

int CDrawVirtSnsWave02Overlay::drawOverlayBaseLine2Grp(CDC* dc, int y1, int y2, RECT r) {
  if (!dc) return 0;
  SavedDC saved(dc);
  dc->SelectObject(&penOutline);
  dc->MoveTo(r.left, r.top);
  dc->LineTo(r.left, r.bottom);
  for (int y : {y1, y2}) {
    dc->MoveTo(r.left, y);
    dc->LineTo(r.right, y);
  }
  return 1;
}

// The vertical stroke is the common left axis of the bands; the horizontals cross the full width
// of r.
int CDrawVirtSnsWave02Overlay::drawOverlayBaseLine4Grp(CDC* dc, int y1, int y2, int y3, int y4, RECT r) {
  if (!dc) return 0;
  SavedDC saved(dc);
  dc->SelectObject(&penOutline);
  dc->MoveTo(r.left, r.top);
  dc->LineTo(r.left, r.bottom);
  for (int y : {y1, y2, y3, y4}) {
    dc->MoveTo(r.left, y);
    dc->LineTo(r.right, y);
  }
  return 1;
}

// Shared body of the overlay plots. choosePens turns on the pens by band, clampY keeps points
// inside r, and bandLines adds the group baselines, which needs four bands. Returns 0 without a
// device context or when bind fails, and then leaves the view fields as they were.
int CDrawVirtSnsWave02Overlay::overlayPlot(CDC* dc, RECT r, int bands, VirtWaveTrace mode, bool choosePens,
                                           bool clampY, bool bandLines) {
  if (!dc || !bind()) return 0;
  SavedDC saved(dc);
  drawOutlines4Overlay(dc, r);
  const std::vector<INT64> base = bandBaselines(bands, r);
  if (bandLines && bands == 4)
    drawOverlayBaseLine4Grp(dc, static_cast<int>(base[0]), static_cast<int>(base[1]), static_cast<int>(base[2]),
                            static_cast<int>(base[3]), r);
  // This is the pen for channels that get no pen of their own below: penGroup1 in the four-band
  // plot with chosen pens, penWave otherwise.
  CPen* start = choosePens && bands == 4 ? &penGroup1 : &penWave;
  CPen* bandPens2[2] = {&penGroup1, &penGroup2};
  CPen* bandPens4[4] = {&penQuadrant1, &penQuadrant2, &penQuadrant3, &penQuadrant4};
  dc->SelectObject(start);
  virtwave::TraceSpec t;
  t.xStart = r.left;
  t.xEnd = r.right;
  t.scale = pixelsPerSample;
  t.begin = drawBeginSample;
  t.gain = waveSet->amplitudeScale;
  t.clampY = clampY;
  t.top = r.top;
  t.bottom = r.bottom;
  std::vector<POINT> points;
  INT64 lastDrawnSamples = 0;
  for (const virtwave::Row& row : virtwave::shownRows(*waveSet, maxShownWaves)) {
    if (!virtwave::hasSamples(*row.channel)) continue;
    // The band picks both the pen and the baseline, so a channel in no band must be passed over
    // before either table is indexed.
    const int band = bandOf(*row.channel, bands);
    if (band < 0) continue;
    // Set only after the skips above, so the count comes from a channel that is really drawn. If
    // none is, it stays 0 and a group plot ends at 0.
    lastDrawnSamples = row.channel->getTotalSample();
    if (choosePens && bands > 1) {
      // groupPenMode decides which bands get their own pens: 0 means band 0 alone, another value
      // means the bands after it. With two bands and mode 0, band 0 uses penGroup1 and band 1
      // stays with penWave; with mode 1, band 0 uses penWave and band 1 penGroup2. The current
      // channel stands out only in a band that chooses.
      const bool chooses = band == 0 ? groupPenMode == 0 : groupPenMode != 0;
      CPen* own = bands == 2 ? bandPens2[band] : bandPens4[band];
      dc->SelectObject(!chooses ? start : (row.index == waveSet->current ? &penCurrent : own));
    }
    t.baseline = base[static_cast<size_t>(band)];
    virtwave::drawTrace(dc, *row.channel, t, mode, points);
  }
  // A plot 800 pixels wide at 0.5 pixels a sample shows 1600 samples.
  viewSampleCount = static_cast<INT64>(static_cast<double>(r.right - r.left) / pixelsPerSample);
  // The end is bounded by the trial's samples in the buffer plots, by the last drawn channel's
  // in the group plots and by the set's longest channel in the single plots.
  INT64 samples = waveSet->getMaxSample(0);
  if (mode == VirtWaveTrace::bins)
    samples = trial ? trial->getTotalSample(-1) : samples;
  else if (bands > 1)
    samples = lastDrawnSamples;
  // The end never passes the data: from sample 1000 with 1600 in view and 2000 available, it is
  // 2000 and not 2600.
  drawEndSample = std::min(drawBeginSample + viewSampleCount, samples);
  return 1;
}

// Writes four lines around the baseline. The texts are formatted and measured first, because the
// common x depends on the widest of them.
void CDrawVirtSnsWave02Overlay::writeValueBlock(CDC* dc, RECT r, INT64 baseline, const double values[4],
                                                bool prefixed, int gapTop) {
  // values: minimum, mean, maximum, the fourth measure; written fourth, maximum, mean, minimum
  // from the top.
  static const char* prefixes[4] = {"Min", "Mea", "Max", "RMS"};
  const CString unit = unitText();
  CString text[4];
  int widest = 0, cy = 0;
  for (int i = 0; i < 4; ++i) {
    if (prefixed)
      text[i].Format("%s%0.1f %s", prefixes[i], values[i], unit);
    else
      text[i].Format("%0.1f %s", values[i], unit);
    const CSize size = dc->GetTextExtent(text[i]);
    widest = std::max(widest, static_cast<int>(size.cx));
    cy = std::max(cy, static_cast<int>(size.cy));
  }
  // The lines share a left edge, and the widest one ends at r.right.
  const int x = r.right - widest;
  const int b = static_cast<int>(baseline);
  // With a line height of 16, a baseline of 200 and a gapTop of 1, the lines are placed at 167,
  // 183, 200 and 217.
  dc->TextOut(x, b - 2 * cy - gapTop, text[3]);
  dc->TextOut(x, b - cy - 1, text[2]);
  dc->TextOut(x, b, text[1]);
  dc->TextOut(x, b + cy + 1, text[0]);
}

// Writes names and values for the same bands as overlayPlot. Names go nameWidth to the left of r,
// so the caller passes the plot area without the name area.
int CDrawVirtSnsWave02Overlay::overlayInfo(CDC* dc, RECT r, int bands, bool prefixed) {
  if (!dc || !bind()) return 0;
  SavedDC saved(dc);
  virtwave::textSetup(dc, textColor, textBackColor, &font);
  const int left = static_cast<int>(r.left - nameWidth);
  if (bands == 1) {
    const CString name = waveSet->setName;
    const int c = name.GetLength();
    // The test for an empty name also protects the division by c below.
    if (drawChannelName && c > 0) {
      const CSize size = dc->GetTextExtent(name);
      // The number of characters kept is twice the average character width in pixels: a name of 20
      // characters measuring 160 pixels gives 8 * 2 = 16. Right then keeps the end of the name.
      const int n = std::min(c, static_cast<int>(size.cx / c) * 2);
      const CString shown = name.Right(n);
      dc->TextOut(left, static_cast<int>(baseLineY - size.cy / 2), shown);
    }
    if (drawDataValue) {
      double v[4] = {0, 0, 0, 0};
      waveSet->getMeasurementResults(v[0], v[1], v[2], v[3], true, measureWindowMode, 0);
      writeValueBlock(dc, r, baseLineY, v, prefixed, 1);
    }
    return 1;
  }
  const std::vector<INT64> base = bandBaselines(bands, r);
  for (int b = 0; b < bands; ++b) {
    const INT64 y = base[static_cast<size_t>(b)];
    if (drawChannelName) dc->TextOut(left, static_cast<int>(y - 16), bandLabel(bands, b));
    if (drawDataValue) {
      double v[4] = {0, 0, 0, 0};
      // The group number comes from bandGroup, as it does for the traces, so the figures cover the
      // group drawn at this baseline.
      waveSet->getMeasurementResultsSN(bandGroup(bands, b), v[0], v[1], v[2], v[3], true, measureWindowMode, 0);
      // Group blocks carry their prefixes whatever the prefixed argument says; only the single
      // plot follows it.
      writeValueBlock(dc, r, y, v, true, 2);
    }
  }
  return 1;
}

// ---- one pass --------------------------------------------------------------------------------

int CDrawVirtSnsWave02Overlay::drawOverlay(CDC* dc, RECT r) {
  if (!dc || !bind()) return 0;
  // The cast cuts to whole samples, so 0.125 gives 8 and a scale above 1 gives 0. The field is set
  // here before the choice below reads it.
  samplesPerPixel = static_cast<INT64>(1.0 / pixelsPerSample);
  switch (overlayType) {
    case 0:
      // At 0.25 pixels a sample the count is 4 and each sample is still drawn; condensing starts
      // at 5.
      if (samplesPerPixel > 4)
        drawOverlay_All_fast(dc, r);
      else
        drawOverlay_All_normal(dc, r);
      return drawOverlay_AllInfo(dc, r);
    // The group plots draw each sample at whatever scale, and the text comes last so that it lies
    // over the traces.
    case 1: drawOverlay_LeftRight(dc, r); return drawOverlay_LeftRightInfo(dc, r);
    case 2: drawOverlay_LftRitFrtBck(dc, r); return drawOverlay_LftRitFrtBckInfo(dc, r);
    default: return 0;
  }
}

int CDrawVirtSnsWave02Overlay::drawOverlay_All_fast(CDC* dc, RECT r) {
  return overlayPlot(dc, r, 1, VirtWaveTrace::perPixel, false, false, false);
}

// The one plot here that clamps: a high peak runs along the edge of r instead of leaving it.
int CDrawVirtSnsWave02Overlay::drawOverlay_All_normal(CDC* dc, RECT r) {
  return overlayPlot(dc, r, 1, VirtWaveTrace::perSample, false, true, false);
}

int CDrawVirtSnsWave02Overlay::drawOverlay_AllInfo(CDC* dc, RECT r) { return overlayInfo(dc, r, 1, false); }

int CDrawVirtSnsWave02Overlay::drawOverlay_LeftRight(CDC* dc, RECT r) {
  return overlayPlot(dc, r, 2, VirtWaveTrace::perSample, true, false, false);
}

int CDrawVirtSnsWave02Overlay::drawOverlay_LeftRightInfo(CDC* dc, RECT r) { return overlayInfo(dc, r, 2, true); }

int CDrawVirtSnsWave02Overlay::drawOverlay_LftRitFrtBck(CDC* dc, RECT r) {
  return overlayPlot(dc, r, 4, VirtWaveTrace::perSample, true, false, false);
}

int CDrawVirtSnsWave02Overlay::drawOverlay_LftRitFrtBckInfo(CDC* dc, RECT r) { return overlayInfo(dc, r, 4, true); }

// ---- main and selection passes ---------------------------------------------------------------

int CDrawVirtSnsWave02OverlayOptimSlct::drawOverlayMain(CDC* dc, RECT r) {
  if (!dc || !bind()) return 0;
  // The same whole-sample count as in drawOverlay, held locally, so samplesPerPixel is not changed
  // by this pass.
  const INT64 perPixel = static_cast<INT64>(1.0 / pixelsPerSample);
  const int type = overlayType;
  if (perPixel <= 4) {
    if (type == 0) return drawOverlayMain_1Grp_Global(dc, r);
    if (type == 1) return drawOverlayMain_2Grp_LeftRight(dc, r);
    // Types other than 0 and 1 are drawn as four groups, whereas drawOverlay draws nothing for a
    // type it does not list.
    return drawOverlayMain_4Grp_LftRitFrtBck(dc, r);
  }
  // drawOptmMain clears fastBufferDraw when the bins cannot be built, which leads here to the
  // plots that condense the samples themselves.
  if (fastBufferDraw) {
    if (type == 0) return drawOverlayMain_1Grp_GlobalXBuf(dc, r);
    if (type == 1) return drawOverlayMain_2Grp_LeftRightXBuf(dc, r);
    return drawOverlayMain_4Grp_LftRitFrtBckXBuf(dc, r);
  }
  if (type == 0) return drawOverlayMain_1Grp_GlobalX(dc, r);
  if (type == 1) return drawOverlayMain_2Grp_LeftRightX(dc, r);
  return drawOverlayMain_4Grp_LftRitFrtBckX(dc, r);
}

int CDrawVirtSnsWave02OverlayOptimSlct::drawOverlayMain_1Grp_Global(CDC* dc, RECT r) {
  return overlayPlot(dc, r, 1, VirtWaveTrace::perSample, false, false, false);
}
int CDrawVirtSnsWave02OverlayOptimSlct::drawOverlayMain_1Grp_GlobalX(CDC* dc, RECT r) {
  return overlayPlot(dc, r, 1, VirtWaveTrace::perPixel, false, false, false);
}
int CDrawVirtSnsWave02OverlayOptimSlct::drawOverlayMain_1Grp_GlobalXBuf(CDC* dc, RECT r) {
  return overlayPlot(dc, r, 1, VirtWaveTrace::bins, false, false, false);
}
int CDrawVirtSnsWave02OverlayOptimSlct::drawOverlayMain_2Grp_LeftRight(CDC* dc, RECT r) {
  return overlayPlot(dc, r, 2, VirtWaveTrace::perSample, false, false, false);
}
int CDrawVirtSnsWave02OverlayOptimSlct::drawOverlayMain_2Grp_LeftRightX(CDC* dc, RECT r) {
  return overlayPlot(dc, r, 2, VirtWaveTrace::perPixel, false, false, false);
}
int CDrawVirtSnsWave02OverlayOptimSlct::drawOverlayMain_2Grp_LeftRightXBuf(CDC* dc, RECT r) {
  return overlayPlot(dc, r, 2, VirtWaveTrace::bins, false, false, false);
}
// The four-group main plots are the ones that ask for group baselines; their traces share penWave.
int CDrawVirtSnsWave02OverlayOptimSlct::drawOverlayMain_4Grp_LftRitFrtBck(CDC* dc, RECT r) {
  return overlayPlot(dc, r, 4, VirtWaveTrace::perSample, false, false, true);
}
int CDrawVirtSnsWave02OverlayOptimSlct::drawOverlayMain_4Grp_LftRitFrtBckX(CDC* dc, RECT r) {
  return overlayPlot(dc, r, 4, VirtWaveTrace::perPixel, false, false, true);
}
int CDrawVirtSnsWave02OverlayOptimSlct::drawOverlayMain_4Grp_LftRitFrtBckXBuf(CDC* dc, RECT r) {
  return overlayPlot(dc, r, 4, VirtWaveTrace::bins, false, false, true);
}

// Writes only names and values over the main pass. The traces are not drawn again, so a change of
// selection stays cheap.
int CDrawVirtSnsWave02OverlayOptimSlct::drawOverlaySlct(CDC* dc, RECT r) {
  if (!dc || !bind()) return 0;
  if (overlayType == 0) return drawOverlaySlct_1Grp_Global_info(dc, r);
  if (overlayType == 1) return drawOverlaySlct_2Grp_LeftRight_Info(dc, r);
  return drawOverlaySlct_4Grp_LftRitFrtBck_Info(dc, r);
}

int CDrawVirtSnsWave02OverlayOptimSlct::drawOverlaySlct_1Grp_Global_info(CDC* dc, RECT r) {
  return overlayInfo(dc, r, 1, true);
}
int CDrawVirtSnsWave02OverlayOptimSlct::drawOverlaySlct_2Grp_LeftRight_Info(CDC* dc, RECT r) {
  return drawOverlay_LeftRightInfo(dc, r);
}
int CDrawVirtSnsWave02OverlayOptimSlct::drawOverlaySlct_4Grp_LftRitFrtBck_Info(CDC* dc, RECT r) {
  return overlayInfo(dc, r, 4, true);
}

namespace {

// The current channel alone across the one plot.
int currentOnly(CDrawVirtSnsWave02OverlayOptimSlct& d, CDC* dc, RECT r, VirtWaveTrace mode, CPen* pen) {
  CVirtChnlWaveqv* c = d.waveSet->current >= 0 ? d.waveSet->getVirtChnlWaveqv(d.waveSet->current) : nullptr;
  // A missing, hidden or empty current channel counts as success, since there is simply nothing to
  // draw.
  if (!c || !c->shown || !virtwave::hasSamples(*c)) return 1;
  SavedDC saved(dc);
  dc->SelectObject(pen);
  virtwave::TraceSpec t;
  t.xStart = r.left;
  t.xEnd = r.right;
  t.baseline = d.baseLineY;
  t.scale = d.pixelsPerSample;
  t.begin = d.drawBeginSample;
  t.gain = d.waveSet->amplitudeScale;
  std::vector<POINT> points;
  virtwave::drawTrace(dc, *c, t, mode, points);
  return 1;
}

}  // namespace

int CDrawVirtSnsWave02OverlayOptimSlct::drawOverlaySlct_1Grp_Global(CDC* dc, RECT r) {
  if (!dc || !bind()) return 0;
  return currentOnly(*this, dc, r, VirtWaveTrace::perSample, &penCurrent);
}

int CDrawVirtSnsWave02OverlayOptimSlct::drawOverlaySlct_1Grp_GlobalX(CDC* dc, RECT r) {
  if (!dc || !bind()) return 0;
  // Unlike the per-sample form, this one draws the outlines again before the trace and uses
  // penWave.
  drawOutlines4Overlay(dc, r);
  return currentOnly(*this, dc, r, VirtWaveTrace::perPixel, &penWave);
}
