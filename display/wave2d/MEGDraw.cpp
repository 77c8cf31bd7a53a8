// The waveform drawer's state, its binding to the current dataset and trial, and the fast-draw
// buffer workers.
#include "display/wave2d/MEGDraw.h"

#include "afx/Event.h"
#include "afx/MessageBox.h"
#include "afxui/Thread.h"
#include "dataset/channel/MDChannelqv.h"
#include "dataset/datasetlist/ArrayMEDataSet.h"
#include "dataset/megdata/MEGDataqv.h"
#include "dataset/trial/MDTrialqv.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <new>
#include <thread>
#include <vector>

CMEGDraw::CMEGDraw() {
  pens[currentWavePen].CreatePen(PS_SOLID, 2, RGB(255, 65, 0));
  pens[wavePen].CreatePen(PS_SOLID, 1, RGB(0, 0, 0));
  pens[badWavePen].CreatePen(PS_SOLID, 1, RGB(199, 21, 133));
  pens[baseLinePen].CreatePen(PS_SOLID, 1, RGB(255, 125, 44));
  pens[gridMinorPen].CreatePen(PS_DOT, 1, RGB(80, 116, 248));
  pens[gridMajorPen].CreatePen(PS_SOLID, 1, RGB(40, 116, 248));
  pens[sparePen].CreatePen(PS_SOLID, 1, RGB(255, 0, 0));
  pens[axisPen].CreatePen(PS_SOLID, 1, RGB(255, 20, 20));
  scalePen.CreatePen(PS_SOLID, 2, RGB(0, 0, 0));
  font.CreatePointFont(80, "Arial");
}

CMEGDraw::~CMEGDraw() {
  releaseWorkChannels();
  scalePen.DeleteObject();
  font.DeleteObject();
  for (int i = penCount - 1; i >= 0; --i) pens[i].DeleteObject();
}

void CMEGDraw::releaseWorkChannels() {
  delete[] workChannels;
  workChannels = nullptr;
  workChannelCount = 0;
}

int CMEGDraw::updateMEGData() {
  if (dataSets) megData = dataSets->getSessionData(-1);
  if (!megData) {
    trial = nullptr;
    return 0;
  }
  trial = megData->getTrialqv(-1);
  return trial ? 1 : 0;
}

int CMEGDraw::setDrawMEGData(CArrayMEDataSetqv* list) {
  dataSets = list;
  return updateMEGData();
}

int CMEGDraw::setDisplayMode(unsigned mode) {
  if (mode > 2) {
    AfxMessageBox("Set wrong display mode!");
    return 0;
  }
  displayMode = mode;
  return 1;
}

int CMEGDraw::setDisplayColumn(int n) {
  displayColumns = std::clamp(n, 1, 7);
  return displayColumns;
}

int CMEGDraw::setOverlayType(int type) {
  overlayType = std::clamp(type, 0, 2);
  return overlayType;
}

INT64 CMEGDraw::totalSamples() const { return megData ? megData->getTotalSample() : 0; }

int CMEGDraw::setDrawBeginSampleIDX(INT64 sample) {
  if (!updateMEGData()) return 0;
  INT64 s = std::max<INT64>(sample, 0);
  s = std::min(s, totalSamples() - 1);
  beginSample = std::max<INT64>(s, 0);
  return static_cast<int>(beginSample);
}

INT64 CMEGDraw::addDrawBeginSampleIDXTime(INT64 delta) {
  if (!updateMEGData()) return 0;
  const INT64 total = totalSamples();
  const INT64 n = beginSample + delta;
  beginSample = n < total ? std::max<INT64>(n, 0) : std::max<INT64>(total - 1, 0);
  return beginSample;
}

int CMEGDraw::getCurrentDrawChannelNo() {
  if (!trial || !trial->getAllChannelPt() || !megData) return 0;
  int n = 0;
  for (int i = 0; i < trial->getTotalChannel(); ++i)
    if (trial->getChannel(i) && megData->isShowChnl4Alltrials(i)) ++n;
  return n;
}

int CMEGDraw::showChannel(CString name) {
  if (!updateMEGData()) return 0;
  if (!trial->getAllChannelPt()) return 1;
  int shown = 0;
  for (int i = 0; i < trial->getTotalChannel(); ++i) {
    CMDChannelqv* ch = trial->getChannel(i);
    if (!ch || !megData->isShowChnl4Alltrials(i) || !megData->isGoodChnl4Alltrials(i)) continue;
    if (trial->getChannelName(i) == name) {
      trial->setCurrentChannel(i);
      currentShownChannel = shown;
      megData->setShowChnl4Alltrials(i, 1);
    }
    ++shown;
  }
  return 1;
}

COLORREF CMEGDraw::colorHalf(COLORREF c) {
  return RGB(static_cast<int>(GetRValue(c) * 0.5), static_cast<int>(GetGValue(c) * 0.5),
             static_cast<int>(GetBValue(c) * 0.5));
}

COLORREF CMEGDraw::colorHalfS(COLORREF c) {
  int v[3] = {GetRValue(c), static_cast<int>(GetGValue(c) * 0.5), static_cast<int>(GetBValue(c) * 0.5)};
  for (int& x : v) x = x <= 64 ? 255 - x : x - 65;
  return RGB(v[0], v[1], v[2]);
}

int CMEGDraw::halfPenColor(const CPen& source, CPen& target) {
  const LOGPEN& lp = source.logPen();
  target.CreatePen(static_cast<int>(lp.lopnStyle), lp.lopnWidth.x, colorHalfS(lp.lopnColor));
  return 1;
}

// ---- Fast-draw buffers ----

int CMEGDraw0Process::checkInitMultiThreadBufE(int channelCount, int clear) {
  if (workChannelCount != channelCount) releaseWorkChannels();
  if (channelCount <= 0) return 0;
  if (!workChannels) {
    workChannels = new (std::nothrow) CMDChannelqv*[static_cast<size_t>(channelCount)]();
    if (!workChannels) return 0;
    workChannelCount = channelCount;
  } else if (clear) {
    std::fill(workChannels, workChannels + workChannelCount, nullptr);
  }
  return 1;
}

UINT CMEGDraw0Process::fastBufWorker(LPVOID param) {
  auto* ch = static_cast<CMDChannelqv*>(param);
  if (!ch) return 1;
  if (ch->getShowShrinkData(0)) {
    ch->event4WorkBegin(1);
    ch->initSetBuf4FastDraw(1);
    ch->event4WorkEnd();
  }
  return 0;
}

int CMEGDraw0Process::checkInitBuf4FastDrawE(int rebuildAll) {
  if (!updateMEGData()) return 0;
  CMDChannelqv** all = trial->getAllChannelPt();
  const int n = trial->getTotalChannel();
  if (!all) return 0;
  if (n > 0 && !checkInitMultiThreadBufE(n, 0)) return 0;

  int started = 0;
  for (int i = 0; i < n; ++i) {
    CMDChannelqv* ch = all[i];
    if (!ch) continue;
    if (!megData->isShowChnl4Alltrials(i)) continue;
    if (megData->getUseGoodChnlOnly() && !megData->isGoodChnl4Alltrials(i)) continue;
    SHOW_SHRINK_DATAF* shrink = ch->getShowShrinkData(1);
    if (!shrink) return 0;
    shrink->ratio = timeScale;
    if (!rebuildAll && ch->isReady4FastBufDraw(timeScale)) continue;
    // The event is made (or reset) here, before the worker runs, so that this thread never
    // reads the pointer while the worker is creating it.
    if (!ch->event4WorkBegin(1)) return 0;
    if (!AfxBeginThread(&CMEGDraw0Process::fastBufWorker, ch, THREAD_PRIORITY_NORMAL, 0, 0, nullptr)) return 0;
    workChannels[started++] = ch;
  }

  // Every worker's completion is counted once; a counted worker is not waited for again.
  std::vector<char> counted(static_cast<size_t>(started), 0);
  int done = 0;
  while (done < started) {
    for (int k = 0; k < started; ++k) {
      if (counted[static_cast<size_t>(k)]) continue;
      CEvent* ev = workChannels[k]->workEvent;
      if (!ev) continue;
      if (ev->Lock(300)) {
        counted[static_cast<size_t>(k)] = 1;
        ++done;
      } else {
        std::this_thread::sleep_for(std::chrono::milliseconds(300));
      }
    }
  }
  return 1;
}
