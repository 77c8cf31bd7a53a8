// The wave drawer's min/max bins built before painting, and what lies under and over the waves:
// grid, axes, overlay frame, markers and the selection.
#include "afx/MessageBox.h"
#include "core/markers/MarkerData.h"
#include "dataset/megdata/MEGDataqv.h"
#include "display/virtual_wave/DrawVirtSnsWave.h"
#include "display/virtual_wave/DrawVirtSnsWaveTools.h"
#include "ui/SelectionMarks.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <thread>

using virtwave::SavedDC;

// ---- bins ------------------------------------------------------------------------------------

int CDrawVirtSnsWave00Show::checkInitMultiThreadBufE(int n, int clear) {
  // A different size drops the old list, so the code below allocates afresh: going from 8 to 5
  // leaves five null entries. With the same size and clear 0 the stored pointers stay.
  if (n != fastDrawChannelCount) {
    fastDrawChannels.clear();
    fastDrawChannelCount = 0;
  }
  if (n <= 0) return 0;
  if (fastDrawChannels.empty()) {
    fastDrawChannels.assign(static_cast<size_t>(n), nullptr);
    fastDrawChannelCount = n;
  } else if (clear) {
    std::fill(fastDrawChannels.begin(), fastDrawChannels.end(), nullptr);
  }
  return 1;
}

UINT CDrawVirtSnsWave00Show::fastDrawWorker(CVirtChnlWaveqv* channel) {
  if (!channel) return 1;
  // Only a channel that already has bin data is built. The 0 returned below does not tell whether
  // the build worked, so the caller asks the channel itself.
  if (channel->getShowShrinkData(0)) {
    channel->event4WorkBegin(1);
    channel->initSetBuf4FastDraw(1);
    channel->event4WorkEnd();
  }
  return 0;
}

int CDrawVirtSnsWave00Show::checkInitBuf4FastDrawE(int force) {
  if (!bind()) return 0;
  // The bins drawn are those of the virtual channels, so those are the ones built.
  std::vector<CVirtChnlWaveqv*> work;
  for (const virtwave::Row& row : virtwave::shownRows(*waveSet, maxShownWaves)) {
    // A channel without samples needs no bins and must not make the whole build fail.
    if (!virtwave::hasSamples(*row.channel)) continue;
    SHOW_SHRINK_DATAF* bins = row.channel->getShowShrinkData(1);
    if (!bins) return 0;
    // The worker receives only the channel, so the scale has to be stored in its bins before the
    // build starts.
    bins->ratio = pixelsPerSample;
    if (!force && row.channel->isReady4FastBufDraw(pixelsPerSample)) continue;
    work.push_back(row.channel);
  }
  // A stop request left from an earlier build would end this one at once.
  stopFastDrawWait = 0;
  if (work.empty()) return 1;
  checkInitMultiThreadBufE(static_cast<int>(work.size()), 1);
  std::copy(work.begin(), work.end(), fastDrawChannels.begin());
  // One loop over the channels shared by a few threads; each channel is built by one thread and
  // only its own bins are touched. The stop flag ends the loop between channels.
  std::atomic<size_t> next{0};
  std::atomic<int> failed{0};
  auto run = [&] {
    for (;;) {
      if (stopFastDrawWait.load()) return;
      // The atomic increment hands each index to exactly one thread. Every thread ends by drawing
      // an index past the list.
      const size_t i = next++;
      if (i >= work.size()) return;
      fastDrawWorker(work[i]);
      if (!work[i]->isReady4FastBufDraw(pixelsPerSample)) ++failed;
    }
  };
  // The count includes the calling thread and is at most 8, and at most one per channel: 3
  // channels on 16 cores give 3, of which the pool holds 2. hardware_concurrency may return 0,
  // which is raised to 1.
  const size_t threads =
      std::min<size_t>(work.size(), std::max(1u, std::min(8u, std::thread::hardware_concurrency())));
  std::vector<std::thread> pool;
  for (size_t t = 1; t < threads; ++t) pool.emplace_back(run);
  run();
  // The threads use the local work list and counters by reference, so all must finish before this
  // method returns.
  for (std::thread& t : pool) t.join();
  // After a stop some channels may be left without bins for this scale, although the result is 1.
  if (stopFastDrawWait.load()) return 1;
  return failed.load() ? 0 : 1;
}

// ---- background ------------------------------------------------------------------------------

int CDrawVirtSnsWave01Background::setDisplayMode(UINT mode) {
  // The parameter is unsigned, so a negative argument arrives as a large number and is refused
  // here too.
  if (mode > 2) {
    AfxMessageBox("Set wrong display mode!");
    return 0;
  }
  displayMode = static_cast<INT32>(mode);
  return 1;
}

int CDrawVirtSnsWave01Background::drawGridLines(CDC* dc, RECT r) {
  if (drawTimeGrid) drawGridLinesXTim(dc, r);
  if (drawAmplitudeGrid) drawGridLinesYAmp(dc, r);
  return 1;
}

int CDrawVirtSnsWave01Background::drawGrid(CDC* dc, RECT r, bool alongX) {
  if (!dc) return 0;
  // The grid needs no dataset and therefore does not bind, but the loop below relies on gridStep
  // being at least 1.
  validateSettings();
  SavedDC saved(dc);
  virtwave::textSetup(dc, textColor, textBackColor, &font);
  dc->SelectObject(&penOutline);
  INT64 run = 0;
  const INT64 from = alongX ? r.left : r.top, to = alongX ? r.right : r.bottom;
  for (INT64 p = from; p < to; p += gridStep) {
    // run is the distance covered since the last major line. A step that does not divide the span
    // rounds the spacing up: step 30 with span 100 puts major lines at 120 and 240 from the edge.
    if (run < gridMajorSpan) {
      dc->SelectObject(&penGridMinor);
      run += gridStep;
    } else {
      // The major line starts the next span: with the defaults 100, 200, 300 ... are major.
      dc->SelectObject(&penGridMajor);
      // Restarting at gridStep counts the gap after this line. Restarting at 0 would move the
      // second major line of the defaults from 200 to 220.
      run = gridStep;
    }
    const int q = static_cast<int>(p);
    if (alongX) {
      dc->MoveTo(q, r.top);
      dc->LineTo(q, r.bottom);
    } else {
      dc->MoveTo(r.left, q);
      dc->LineTo(r.right, q);
    }
  }
  return 1;
}

int CDrawVirtSnsWave01Background::drawGridLinesXTim(CDC* dc, RECT r) {
  return drawTimeGrid ? drawGrid(dc, r, true) : 0;
}

int CDrawVirtSnsWave01Background::drawGridLinesYAmp(CDC* dc, RECT r) {
  return drawAmplitudeGrid ? drawGrid(dc, r, false) : 0;
}

int CDrawVirtSnsWave01Background::drawLineXoffsetYbaseline(CDC* dc, RECT r) {
  if (!dc || !drawBaseLine) return 0;
  SavedDC saved(dc);
  dc->SelectObject(&penBaseLine);
  const int x = static_cast<int>(nameWidth), y = static_cast<int>(baseLineY);
  dc->MoveTo(x, r.top);
  dc->LineTo(x, r.bottom);
  dc->MoveTo(x, y);
  dc->LineTo(r.right, y);
  return 1;
}

int CDrawVirtSnsWave01Background::drawOutlines4Overlay(CDC* dc, RECT r) {
  if (!dc || !drawOutlines) return 0;
  SavedDC saved(dc);
  dc->SelectObject(&penOutline);
  // baseLineY is used as a y coordinate as it stands, so a different r.top does not move the line.
  const int y = static_cast<int>(baseLineY);
  dc->MoveTo(r.left, r.top);
  dc->LineTo(r.left, r.bottom);
  dc->MoveTo(r.left, y);
  dc->LineTo(r.right, y);
  return 1;
}

int CDrawVirtSnsWave01Background::drawMarksLine(CDC* dc, RECT r) {
  if (!dc || !bind()) return 0;
  CMarkerManagerqv& markers = waveSet->markerManagers[0];
  const int n = markers.getTotalMarkqv();
  if (n <= 0) return 0;
  SavedDC saved(dc);
  virtwave::textSetup(dc, textColor, textBackColor, &font);
  const INT32 first = static_cast<INT32>(drawBeginSample);
  // The visible range is the width divided by the scale: 800 pixels at 0.5 pixels per sample from
  // sample 1000 end at sample 2600.
  const INT32 last = static_cast<INT32>(static_cast<double>(r.right - r.left) / pixelsPerSample) + first;
  for (int i = 0; i < n; ++i) {
    CMarkerDataqv* cls = markers.getMarker(i, false);
    if (!cls) break;
    if (cls->getTotalTrgMrkPts() <= 0) continue;
    CPen pen;
    pen.CreatePen(PS_SOLID, 1, static_cast<COLORREF>(cls->m_nColour));
    dc->SelectObject(&pen);
    for (INT64 j = 0; j < cls->getTotalTrgMrkPts(); ++j) {
      const MarkTrigClass* point = cls->getMarkPt(static_cast<int>(j));
      if (!point) continue;
      const INT64 sample = point->ptBegin;
      if (sample < first || sample > last) continue;
      // Sample 1500 with the view starting at 1000 and a scale of 0.5 lies 250 pixels right of
      // r.left.
      const int x = static_cast<int>(static_cast<double>(sample - drawBeginSample) * pixelsPerSample) + r.left;
      dc->MoveTo(x, r.top);
      dc->LineTo(x, r.bottom);
      CString label;
      label.Format("%s %d", cls->getName(), static_cast<int>(sample));
      const CSize size = dc->GetTextExtent(label);
      dc->TextOut(x - size.cx / 2, size.cy / 2, label);
    }
    // The local pen is destroyed at the end of this pass, and GDI does not delete a pen that is
    // still selected, so a member pen takes its place first.
    dc->SelectObject(&penWave);
  }
  return 1;
}

int CDrawVirtSnsWave01Background::drawSelectLineTime(CDC* dc, RECT r) {
  if (!dc || !bind()) return 0;
  CVirtChnlWaveqv* current = waveSet->current >= 0 ? waveSet->getVirtChnlWaveqv(waveSet->current) : nullptr;
  if (!current) return 0;
  INT64 s = 0, e = 0;
  waveSet->getSelect(s, e);
  const INT64 w = r.right - r.left;
  // Both positions are pixels from the left edge of the view and may still be negative or beyond
  // its width.
  INT64 x1 = static_cast<INT64>(static_cast<double>(s - drawBeginSample) * pixelsPerSample);
  INT64 x2 = static_cast<INT64>(static_cast<double>(e - drawBeginSample) * pixelsPerSample);
  // A range is timed by the dataset for the channel's place in its trial; the cursor by the
  // wave set's own time axis.
  auto latency = [&](INT64 sample) {
    return dataSet ? dataSet->getLatency4ptSecond(sample + current->sampleOffset) : waveSet->getLatency4PtSecond(sample);
  };
  SavedDC saved(dc);
  virtwave::textSetup(dc, textColor, textBackColor, &font);
  // The test comes before the limits, so a range outside the view stays a range. A range that
  // falls within one pixel is drawn as a cursor: from sample 0 at scale 0.5, samples 10 and 11
  // both give 5.
  if (x1 < x2) {
    // The inner limit keeps the upper bound from going below 0 for an empty rectangle, since clamp
    // needs its bounds in order.
    x1 = std::clamp<INT64>(x1, 0, std::max<INT64>(w - 1, 0)) + r.left;
    x2 = std::clamp<INT64>(x2, 0, std::max<INT64>(w - 1, 0)) + r.left;
    selectX1 = x1;
    selectX2 = x2;
    // The latencies come from the unclipped samples, so the labels give the true range even when
    // the band is cut at an edge.
    selectionmarks::drawSpan(dc, selectX1, selectX2, r.top, r.bottom, latency(s), latency(e));
    return 1;
  }
  // The cursor stands at the end sample. Outside the view it is held at the nearer edge, and its
  // label still gives the latency of that sample.
  const INT64 x = x2 >= w ? r.right : (x2 <= 0 ? r.left : x2 + r.left);
  selectX1 = selectX2 = x;
  dc->SelectObject(&penBaseLine);
  selectionmarks::drawCursor(dc, x, r.top, r.bottom, waveSet->getLatency4PtSecond(e));
  return 1;
}
