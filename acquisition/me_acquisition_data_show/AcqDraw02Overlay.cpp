// The one-pass overlay: the pass window shared with the column passes, the last-point records,
// the incremental traces (all channels, decimated, grouped) and the label and statistics blocks.
#include "acquisition/me_acquisition_data_show/AcqDraw02Overlay.h"

#include "acquisition/me_acquisition_data/MeAcgChannelqv.h"
#include "acquisition/me_acquisition_data/MeAcqTrialqv.h"
#include "acquisition/me_acquisition_data_show/AcqDrawDataLink.h"
#include "acquisition/me_acquisition_data_show/AcqDrawPaint.h"
#include "acquisition/me_acquisition_data_show/AcqDrawTraceLink.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>

using acqdraw::px;

namespace {

bool hasAny(const CString& name, const char* a, const char* b) {
  return name.Find(a) >= 0 || (b && name.Find(b) >= 0);
}

const COLORREF kGroupColour[3][4] = {
    {RGB(0, 0, 0), 0, 0, 0},
    {RGB(0, 255, 0), RGB(0, 0, 255), 0, 0},
    {RGB(125, 255, 0), RGB(255, 255, 0), RGB(125, 0, 255), RGB(255, 0, 255)},
};
const char* const kOnePassLabel[3][4] = {
    {"Overlay", nullptr, nullptr, nullptr},
    {"Left", "Right", nullptr, nullptr},
    {"LftFront", "LeftBack", "RightFront", "RightBack"},
};
// Groups per overlay type; the label loops stop here, before the null entries of kOnePassLabel.
const int kGroups[3] = {1, 2, 4};

}  // namespace

// ---- Pass window and records ----

bool CAcqDraw02Overlay::passWindow(INT64 w, INT64 n, PassWindow& pw) {
  // Chooses the half-open range s to e of new samples and the trial to read it from. False means
  // there is nothing to draw, yet the position and the round may have been moved on, so callers
  // must not restore them. acqData and trialRecord must be bound before the call.
  CAcqDrawTraceLink& link = acqDrawTraceLink();
  const INT64 a = link.getAcqSampleCount(acqData);
  drawnAcqSamples = a;
  if (a <= 0 || !acqdraw::drawableScale(pixelsPerSample)) return false;
  pw = PassWindow{};
  pw.source = trialRecord;
  INT64 s = std::max<INT64>(nextDrawSampleIDX, 0);
  INT64 e = 0;
  // A count below the next sample to draw means that counting has restarted. With n 1000, s 950
  // and a count of 30 in a newer round, the pass covers 950 to 999 from the previous trial and is
  // marked wrapped.
  if (s > a) {
    const INT64 r = link.getTrialSwitchCount(acqData);
    if (static_cast<uint64_t>(r) <= static_cast<uint64_t>(drawnAcqRound)) {
      drawnAcqRound = r;
      nextDrawSampleIDX = a;
      return false;
    }
    // The old trial was drawn to its end. Storing n together with the new round makes the next
    // pass take the branch above, which moves the position to the count, as long as the count is
    // still below n.
    if (s >= n) {
      drawnAcqRound = r;
      nextDrawSampleIDX = n;
      return false;
    }
    // The rest of the filled trial lies in the trial that held the previous filling (the
    // bound trial holds the new one while recording); without it the tail is left out.
    pw.source = link.getTrialPrev2Record(acqData, 0);
    if (!pw.source) {
      drawnAcqRound = r;
      nextDrawSampleIDX = 0;
      drawBeginSampleIDX = 0;
      return false;
    }
    pw.wrapped = true;
    e = n;
  } else {
    // The backlog fills the window or more, so it is skipped: 800 pixels at 0.5 pixels per sample
    // hold about 1600 samples, and a pass that far behind jumps to the current count instead.
    if (a - s >= acqdraw::samplesIn(static_cast<double>(w), pixelsPerSample)) {
      drawnAcqRound = link.getTrialSwitchCount(acqData);
      nextDrawSampleIDX = a;
      return false;
    }
    e = std::min(a, n);  // a count past the trial's end reads nothing outside it
  }
  // Every pass starts with the last sample of the previous one; a pass that would draw only that
  // sample again has nothing new (the first sample of a filling is new) and keeps the state.
  if (e - s == 1 && s > 0 && s == nextDrawSampleIDX && !pw.wrapped) {
    drawnAcqRound = link.getTrialSwitchCount(acqData);
    return false;
  }
  if (s >= e) {
    drawnAcqRound = link.getTrialSwitchCount(acqData);
    nextDrawSampleIDX = e;
    return false;
  }
  // Keeps the page start at or before the first drawn sample, so that the offsets drawRun computes
  // from it are not negative.
  if (s < drawBeginSampleIDX) drawBeginSampleIDX = s;
  pw.s = s;
  pw.e = e;
  return true;
}

const double* CAcqDraw02Overlay::passSamples(const PassWindow& pw, int channel) {
  // This lookup decides in both cases whether the channel is drawn at all. When the pass reads
  // another trial, the values then come from that trial's own channel and not from this pointer.
  const double* shown = acqDrawTraceLink().getMonitTrlChnlDataWave(acqData, channel, true);
  if (!shown) return nullptr;
  CMeAcqTrialqv* trial = pw.wrapped ? pw.source : trialRecord;
  if (!trial) return nullptr;
  // The trial's own channel, when it has one, must hold every sample of the pass.
  const CMeAcgChannelqv* c = channel < trial->getTotalChannel() ? trial->getChannel(channel) : nullptr;
  if (trial != trialRecord) {
    if (!c || !c->getDataWave() || c->getTotalSample() < pw.e) return nullptr;
    return c->getDataWave();
  }
  if (c && c->getTotalSample() < pw.e) return nullptr;
  return shown;
}

void CAcqDraw02Overlay::endPass(const PassWindow& pw, INT64 last, bool edge) {
  drawnAcqRound = acqDrawTraceLink().getTrialSwitchCount(acqData);
  // The next pass draws this sample again as its first point, which joins the two: a pass over 400
  // to 499 stores 499. A wrapped pass overrides it whether or not the edge was reached.
  nextDrawSampleIDX = last;
  if (pw.wrapped) {
    // The next pass starts the new filling at sample 0, at the same x.
    nextDrawSampleIDX = 0;
    drawBeginSampleIDX = 0;
  } else if (edge) {
    drawBeginSampleIDX = last;
  }
}

bool CAcqDraw02Overlay::prepareLastPts(int channels) {
  if (channels < 0) channels = 0;
  if (lastPtCount != channels || !lastPts) {
    // A changed channel count drops all records, and the new ones start with valid 0, so no trace
    // is continued from another channel's point.
    lastPts.reset(channels > 0 ? new CAcqDrawLastPt[static_cast<size_t>(channels)]() : nullptr);
    lastPtCount = channels;
  }
  return lastPts != nullptr;
}

void CAcqDraw02Overlay::invalidateLastPts() {
  for (int i = 0; lastPts && i < lastPtCount; ++i) lastPts[i].valid = 0;
}

// ---- One-pass traces ----

void CAcqDraw02Overlay::drawRun(CDC* dc, const double* w, INT64 s, INT64 e, INT64 xs, INT64 xEnd, double base,
                                double z, INT64 q, bool pastOnly, TraceRun& run) const {
  // Positions count from the page's first sample, so that passes of any length put a sample
  // where one pass over the page would (at a scale that is not whole, x steps from the pass
  // start would drift by up to a pixel per pass). The pass's first sample stays at xs.
  const double b = static_cast<double>(drawBeginSampleIDX);
  // At 0.4 pixels per sample, page start 0 and a pass from sample 10, start is 4: sample 12 (4.8,
  // cut to 4) stays at xs and sample 13 (5.2, cut to 5) goes to xs + 1.
  const INT64 start = static_cast<INT64>((s - b) * pixelsPerSample);
  const auto xOf = [&](INT64 sample) { return xs + static_cast<INT64>((sample - b) * pixelsPerSample) - start; };
  if (q <= 0) {
    for (INT64 k = s; k < e; ++k) {
      const INT64 x = xOf(k);
      // The sample that no longer fits is not drawn; last names the one before it, and the next
      // page begins with that.
      if (x >= xEnd) {
        run.edge = true;
        run.last = std::max<INT64>(k - 1, 0);
        return;
      }
      run.lastX = px(static_cast<double>(x));
      run.lastY = px(base - z * w[k]);
      dc->LineTo(run.lastX, run.lastY);
    }
    return;
  }
  for (INT64 g0 = s; g0 < e;) {
    const INT64 g1 = std::min(g0 + q, e);
    // Each group becomes one upright stroke from its minimum to its maximum, so short spikes
    // survive the decimation. A positive q keeps g1 above g0, so the range is not empty and both
    // iterators can be read.
    const auto [lo, hi] = std::minmax_element(w + g0, w + g1);
    const INT64 x = xOf(g1);
    if (pastOnly ? x > xEnd : x >= xEnd) {
      run.edge = true;
      run.last = g1 - 1;
      return;
    }
    run.lastX = px(static_cast<double>(x));
    dc->LineTo(run.lastX, px(base - z * *lo));
    run.lastY = px(base - z * *hi);
    dc->LineTo(run.lastX, run.lastY);
    g0 = g1;
  }
}

// Every name gets a group, the first match winning. For type 1 a name without R goes to 0; for
// other types a name matching none of the pairs falls into 3. With type 2, RC12 gives 2 and Z01
// gives 3.
int CAcqDraw02Overlay::onePassGroup(int type, const CString& name) {
  if (type == 1) return name.Find("R") >= 0 ? 1 : 0;
  if (hasAny(name, "LF", "LC")) return 0;
  if (hasAny(name, "LP", "LO")) return 1;
  if (hasAny(name, "RF", "RC")) return 2;
  return 3;
}

// Unlike onePassGroup this has no fallback: a name without a matching pair belongs to no group,
// and for type 1 a name holding both L and R belongs to both.
bool CAcqDraw02Overlay::twoPassMember(int type, int group, const CString& name) {
  if (type == 1) return name.Find(group == 0 ? "L" : "R") >= 0;
  static const char* const pairs[4][2] = {{"LF", "LC"}, {"LP", "LO"}, {"RF", "RC"}, {"RP", "RO"}};
  return group >= 0 && group < 4 && hasAny(name, pairs[group][0], pairs[group][1]);
}

// Adds the new samples of the channels in one pass. With groups 0 only baseY[0] is read and
// groupPens may be null; otherwise both need one entry per group, and overlayType must fit them,
// since it decides which index onePassGroup returns.
int CAcqDraw02Overlay::onePass(CDC* dc, CRect rect, int groups, const int* baseY, CPen* const* groupPens,
                               bool decimate) {
  if (!dc || !bindTrial()) return 0;
  // The sizes of the side blocks come from onePassInfo, so it has to run before the traces, or
  // they would cross the label and statistics texts.
  const INT64 x0 = INT64(rect.left) + 1 + (showOverlayLabel ? overlayLabelSize.cx : 0);
  const INT64 xEnd = INT64(rect.right) - 1 - (showOverlayStats ? overlayStatsSize.cx : 0);
  const int n = trialRecord->getTotalChannel();
  const int cur = trialRecord->getCurntChnlIndx();
  const INT64 total = trialRecord->getTotalSample(-1);
  PassWindow pw;
  if (!passWindow(xEnd - x0, total, pw)) return 0;
  prepareLastPts(n);

  CAcqDrawTraceLink& traces = acqDrawTraceLink();
  CAcqDrawDataLink& flags = acqDrawDataLink();
  const INT64 s = pw.s, e = pw.e;
  const INT64 q = decimate ? acqdraw::groupSize(pixelsPerSample) : 1;
  INT64 last = e - 1;
  bool edge = false;
  int drawn = 0;
  acqdraw::PenScope penScope(dc, &penGoodChnl);
  for (int i = 0; i < n; ++i) {
    const double* w = passSamples(pw, i);
    if (!w) continue;
    int b = baseY[0];
    CPen* pen = nullptr;
    if (groups > 0) {
      const CMeAcgChannelqv* c = trialRecord->getChannel(i);
      if (!c) continue;
      const int g = onePassGroup(overlayType, c->showName);
      b = baseY[g];
      pen = groupPens[g];
    } else {
      pen = i == cur ? &penCurrentChnl : flags.isGoodChnl4Alltrials(acqData, i) ? &penGoodChnl : &penBadChnl;
    }
    dc->SelectObject(pen);
    const double z = traces.getShowZoomChnlMonit(acqData, i);
    // One start for all channels: drawStartX[0] is where the first drawn channel of the previous
    // pass ended, or the page's left start after an edge.
    const INT64 xs = std::max<INT64>(drawStartX[0], x0);
    CAcqDrawLastPt& rec = lastPts[i];
    // The stripe is cleared once, before the first channel that has data; doing it per channel
    // would wipe the traces just drawn. Continuing from x 100 with 20 samples at 2 pixels each, it
    // runs from 101 to 141.
    if (drawn == 0) {
      const INT64 left = rec.valid ? rec.x : xs;
      const INT64 right = static_cast<INT64>((e - s) * pixelsPerSample + left + 1);
      // A trace continued from its last point keeps that point's column: the previous pass
      // erased it and its last lines end there.
      acqdraw::eraseStripe(dc, rec.valid ? left + 1 : left, rect.top, right, rect.bottom, backgroundColor);
    }
    TraceRun run;
    run.lastX = rec.valid ? rec.x : px(static_cast<double>(xs));
    run.lastY = rec.valid ? rec.y : px(b - z * w[s]);
    dc->MoveTo(run.lastX, run.lastY);
    drawRun(dc, w, s, e, xs, xEnd, b, z, decimate ? q : 0, false, run);
    if (run.edge) {
      edge = true;
      last = run.last;
    }
    const int lastX = run.lastX, lastY = run.lastY;
    // Within a pass x depends on the sample and not on the channel, so the first drawn channel can
    // stand for the others.
    if (drawn == 0) drawReachX[0] = lastX;
    rec = CAcqDrawLastPt{lastX, lastY, 1, last};
    ++drawn;
  }
  endPass(pw, last, edge);
  if (edge) {
    // The next page begins at the left; a record kept valid would draw a line back across the
    // view.
    invalidateLastPts();
    drawReachX[0] = static_cast<INT32>(std::clamp<INT64>(INT64(rect.left) + nameBarWidth, INT32_MIN, INT32_MAX));
  }
  drawStartX[0] = drawReachX[0];
  drawEndSampleIDX = std::min(total, acqdraw::samplesIn(static_cast<double>(rect.right - x0), pixelsPerSample) +
                                         drawBeginSampleIDX);
  return 1;
}

int CAcqDraw02Overlay::drawOverlay_All_normal(CDC* dc, CRect rect, int baseY) {
  return onePass(dc, rect, 0, &baseY, nullptr, false);
}

int CAcqDraw02Overlay::drawOverlay_All_fast(CDC* dc, CRect rect, int baseY) {
  return onePass(dc, rect, 0, &baseY, nullptr, true);
}

int CAcqDraw02Overlay::drawOverlay_All(CDC* dc, CRect rect, int baseY) {
  if (!bindTrial()) return 0;
  // Below 0.005 pixels per sample more than 200 samples share a pixel, and the decimated pass
  // saves one LineTo per sample.
  if (pixelsPerSample < 0.005) drawOverlay_All_fast(dc, rect, baseY);
  else drawOverlay_All_normal(dc, rect, baseY);
  return 1;
}

int CAcqDraw02Overlay::drawOverlay_LeftRight(CDC* dc, CRect rect, int leftY, int rightY) {
  CPen left, right;
  left.CreatePen(PS_SOLID, 1, kGroupColour[1][0]);
  right.CreatePen(PS_SOLID, 1, kGroupColour[1][1]);
  const int base[2] = {leftY, rightY};
  CPen* const pens[2] = {&left, &right};
  return onePass(dc, rect, 2, base, pens, false);
}

int CAcqDraw02Overlay::drawOverlay_LftRitFrtBck(CDC* dc, CRect rect, int y1, int y2, int y3, int y4) {
  CPen p[4];
  for (int g = 0; g < 4; ++g) p[g].CreatePen(PS_SOLID, 1, kGroupColour[2][g]);
  const int base[4] = {y1, y2, y3, y4};
  CPen* const pens[4] = {&p[0], &p[1], &p[2], &p[3]};
  return onePass(dc, rect, 4, base, pens, false);
}

int CAcqDraw02Overlay::drawOverlay(CDC* dc, CRect rect) {
  const double h = rect.bottom - rect.top;
  switch (overlayType) {
    case 1: {
      const int y1 = px(h * 0.25), y2 = px(h * 0.75);
      if (fullRedraw) drawOverlay_LeftRightInfo(dc, rect, y1, y2);
      return drawOverlay_LeftRight(dc, rect, y1, y2);
    }
    case 2: {
      const int y[4] = {px(h * 0.125), px(h * 0.375), px(h * 0.625), px(h * 0.875)};
      if (fullRedraw) drawOverlay_LftRitFrtBckInfo(dc, rect, y[0], y[1], y[2], y[3]);
      return drawOverlay_LftRitFrtBck(dc, rect, y[0], y[1], y[2], y[3]);
    }
    case 0: {
      if (fullRedraw) {
        // The middle is restored only on a full redraw, so a baseline changed in between holds
        // until then.
        baseLineY = px(h * 0.5);
        drawOverlay_AllInfo(dc, rect, static_cast<int>(baseLineY));
      }
      return drawOverlay_All(dc, rect, px(static_cast<double>(baseLineY)));
    }
    default:
      return 0;
  }
}

// ---- Label and statistics blocks ----

bool CAcqDraw02Overlay::groupStats(int type, int group, bool twoPass, INT64 from, INT64 to, double out[4]) {
  // out receives minimum, mean, maximum and RMS in this order and is written only on success. A
  // negative group takes all channels; twoPass selects by twoPassMember and the shown flag instead
  // of onePassGroup.
  if (!trialRecord) return false;
  const INT64 total = trialRecord->getTotalSample(-1);
  from = std::max<INT64>(from, 0);
  to = std::min(to, total);
  if (to <= from) return false;
  CAcqDrawTraceLink& traces = acqDrawTraceLink();
  CAcqDrawDataLink& flags = acqDrawDataLink();
  double lo = std::numeric_limits<double>::infinity(), hi = -lo, sum = 0, sq = 0;
  INT64 count = 0;
  const int n = trialRecord->getTotalChannel();
  for (int i = 0; i < n; ++i) {
    const double* w = traces.getMonitTrlChnlDataWave(acqData, i, true);
    const CMeAcgChannelqv* c = trialRecord->getChannel(i);
    if (!w || (c && c->getTotalSample() < to)) continue;
    if (group >= 0) {
      if (!c) continue;
      if (twoPass) {
        if (!flags.isShowChnl4Alltrials(acqData, i)) continue;
        if (type == 1 && group == 0 && !flags.isGoodChnl4Alltrials(acqData, i)) continue;
        if (!twoPassMember(type, group, c->showName)) continue;
      } else if (onePassGroup(type, c->showName) != group) {
        continue;
      }
    }
    for (INT64 k = from; k < to; ++k) {
      const double v = w[k];
      lo = std::min(lo, v);
      hi = std::max(hi, v);
      sum += v;
      sq += v * v;
    }
    count += to - from;
  }
  if (count == 0) return false;
  out[0] = lo;
  out[1] = sum / static_cast<double>(count);
  out[2] = hi;
  // RMS is taken about zero, not about the mean: samples 3 and 5 give mean 4 and RMS about 4.12.
  out[3] = std::sqrt(sq / static_cast<double>(count));
  return true;
}

CSize CAcqDraw02Overlay::drawStatsBlock(CDC* dc, CRect rect, int b, bool mean4, bool rmsLow, const double* stats) {
  static const double zeros[4] = {0, 0, 0, 0};
  const double* v = stats ? stats : zeros;
  const CString unit = acqDrawTraceLink().getSelectUnitMonit(acqData, -1);
  CString t[4];
  t[0].Format("Min%0.1f %s", v[0], unit);
  t[1].Format(mean4 ? "Mean%0.1f %s" : "Mea%0.1f %s", v[1], unit);
  t[2].Format("Max%0.1f %s", v[2], unit);
  t[3].Format("RMS%0.1f %s", v[3], unit);
  CSize widest(0, 0);
  for (const CString& s : t) {
    const CSize e = dc->GetTextExtent(s);
    widest.cx = std::max(widest.cx, e.cx);
    widest.cy = std::max(widest.cy, e.cy);
  }
  // The lines share the left edge set by the widest one, and b is the top of the mean line: with h
  // 12 and b 100, RMS goes to 75 (74 with rmsLow), maximum to 87, mean to 100 and minimum to 113.
  const int x = rect.right - widest.cx, h = widest.cy;
  dc->TextOut(x, b - 2 * h - (rmsLow ? 2 : 1), t[3]);
  dc->TextOut(x, b - h - 1, t[2]);
  dc->TextOut(x, b, t[1]);
  dc->TextOut(x, b + h + 1, t[0]);
  return widest;
}

int CAcqDraw02Overlay::onePassInfo(CDC* dc, CRect rect, int type, const int* base) {
  if (!bindTrial()) return 0;
  acqdraw::TextScope text(dc, &font, textColor, textBkColor);
  const int groups = kGroups[type];
  if (showOverlayLabel) {
    CSize widest(0, 0);
    for (int g = 0; g < groups; ++g) {
      const CSize e = dc->GetTextExtent(CString(kOnePassLabel[type][g]));
      widest.cx = std::max(widest.cx, e.cx);
      widest.cy = std::max(widest.cy, e.cy);
    }
    const int h = widest.cy;
    for (int g = 0; g < groups; ++g) {
      const int y = type == 2 ? px(base[g] - h * 0.5) : base[g] - h / 2;
      dc->TextOut(rect.left + 1, y, CString(kOnePassLabel[type][g]));
    }
    overlayLabelSize = CSize(widest.cx + 2, h);
  }
  if (showOverlayStats) {
    // The values of the page acquired so far, per group (texts fixed at 0.0 would misstate the data).
    const INT64 from = std::max<INT64>(drawBeginSampleIDX, 0);
    INT64 to = acqDrawTraceLink().getAcqSampleCount(acqData);
    // In drawOverlay this runs ahead of the traces, so the page end is the one an earlier pass
    // left; while it is not above from, only the acquired count limits the range.
    if (drawEndSampleIDX > from) to = std::min(to, drawEndSampleIDX);
    CSize widest(0, 0);
    for (int g = 0; g < groups; ++g) {
      double v[4];
      const bool have = groupStats(type, type == 0 ? -1 : g, false, from, to, v);
      const CSize e = drawStatsBlock(dc, rect, base[g], type == 0, !(type == 0 || (type == 2 && g == 2)),
                                     have ? v : nullptr);
      widest.cx = std::max(widest.cx, e.cx);
      widest.cy = std::max(widest.cy, e.cy);
    }
    overlayStatsSize = CSize(widest.cx + 2, widest.cy);
  }
  return 1;
}

int CAcqDraw02Overlay::drawOverlay_AllInfo(CDC* dc, CRect rect, int baseY) { return onePassInfo(dc, rect, 0, &baseY); }

int CAcqDraw02Overlay::drawOverlay_LeftRightInfo(CDC* dc, CRect rect, int leftY, int rightY) {
  const int base[2] = {leftY, rightY};
  return onePassInfo(dc, rect, 1, base);
}

int CAcqDraw02Overlay::drawOverlay_LftRitFrtBckInfo(CDC* dc, CRect rect, int y1, int y2, int y3, int y4) {
  // The order must follow the group numbers of onePassGroup: LF or LC, LP or LO, RF or RC, then
  // the rest.
  const int base[4] = {y1, y2, y3, y4};
  return onePassInfo(dc, rect, 2, base);
}
