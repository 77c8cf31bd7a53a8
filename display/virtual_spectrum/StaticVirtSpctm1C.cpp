// The one-channel virtual spectrum map control: double-buffered painting and the keys.
#include "display/virtual_spectrum/StaticVirtSpctm1C.h"

#include "afxui/DC.h"
#include "dataset/datasetlist/ArrayMEDataSet.h"
#include "dataset/megdata/MEGDataqv.h"
#include "dataset/trial/MDTrialqv.h"
#include "display/spectrum/DrawnPartKeys.h"
#include "display/spectrum/SpctmDrawTools.h"
#include "display/virtual_spectrum/VirtSpctmDraw.h"
#include "virtual_sensors/virtual_sensor_data/FaceVirtChnlSpctm.h"

#include <algorithm>

// Looks up the current virtual spectrum set, paints it off-screen and moves its drawn part by key.
// The path from list to dataset, trial and set is walked again for each paint and each accepted
// key, so pointers from an earlier trial are not relied on; a missing dataset or trial leaves the
// later pointers null. A key only shifts the drawer's first time point and band and invalidates
// the window, and the following WM_PAINT draws the map from there.
int virtspctm::fetchSpectrumFace(CArrayMEDataSetqv* list, CMEGDataqv*& dataSet, CMDTrialqv*& trial,
                                 CFaceVirtChnlSpctmqv*& spectrumSet) {
  if (list) dataSet = list->getSessionData(-1);
  trial = dataSet ? dataSet->getTrialqv(-1) : nullptr;
  spectrumSet = trial ? trial->getFaceVirtChnlSpctmqv(0) : nullptr;
  return spectrumSet ? 1 : 0;
}

// The index is tested before the slot is read: with a total of 3 only 0 to 2 pass, with an empty
// set none.
bool virtspctm::hasCurrentSpectrum(const CFaceVirtChnlSpctmqv* spectrumSet) {
  if (!spectrumSet) return false;
  const INT64 current = spectrumSet->getCurrentIndex();
  return current >= 0 && current < spectrumSet->getTotalVirtChnlSpctm() && spectrumSet->getVirtChnlSpctm(current);
}

IMPLEMENT_DYNAMIC(CStaticVirtSpctm1C, CStatic)
BEGIN_MESSAGE_MAP(CStaticVirtSpctm1C, CStatic)
  ON_WM_PAINT()
  ON_MESSAGE(WM_KEYDOWN, &CStaticVirtSpctm1C::OnKeyDown)
END_MESSAGE_MAP()

CStaticVirtSpctm1C::~CStaticVirtSpctm1C() { releaseMemoryDC(); }

void CStaticVirtSpctm1C::releaseMemoryDC() { spctmdraw::releaseMemoryPicture(memBitmap, memDC); }

int CStaticVirtSpctm1C::fetchSpectrumFace() {
  return virtspctm::fetchSpectrumFace(dataSetList, dataSet, trial, spectrumSet);
}

int CStaticVirtSpctm1C::paintSpectrum(CDC* paintDC, CRect r) {
  // The fetch must come before hasData2Draw(), since a found set is what guarantees that dataSet
  // is not null.
  if (!paintDC || !fetchSpectrumFace() || !drawer || !dataSet->hasData2Draw()) return 0;
  drawer->setDrawMEGData(dataSetList);
  spctmdraw::keepMemoryPicture(paintDC, r, memBitmap, memDC);
  drawer->showSpctmOne(memDC, r, dataKind);
  if (showMeasures) drawer->drawOneSpctmMeasures(memDC, r, dataKind);
  // Drawn last, so the bar lies over the map.
  if (showBar) {
    if (drawer->horizontalBar) {
      drawer->drawSpctmColorScaleStdHrz(memDC, CRect(r.left, r.bottom - 20, r.right, r.bottom), dataKind, 20);
    } else {
      // With r.right at 800 the strip spans x = 710 to 740.
      const CRect strip(r.right - 90, r.top, r.right - 60, r.bottom);
      if (drawer->verticalStdBar) drawer->drawSpctmColorScaleStdVtc(memDC, strip, dataKind, 20);
      else drawer->drawSpctmColorScalePro(memDC, strip, dataKind, 20);
    }
  }
  return 1;
}

void CStaticVirtSpctm1C::OnPaint() {
  CPaintDC dc(this);
  // Fetched ahead of the call because dataSet is passed to paintWindow and must already be the
  // current one.
  const bool found = fetchSpectrumFace() != 0;
  spctmdraw::paintWindow(*this, dc, found, dataSet, memDC, [&](CRect client) { return paintSpectrum(&dc, client); });
}

int CStaticVirtSpctm1C::moveDrawnPart(UINT key, bool arrows) {
  if (!spctmkeys::isMoveKey(key, arrows)) return 0;
  if (!drawer || !fetchSpectrumFace() || !virtspctm::hasCurrentSpectrum(spectrumSet)) return 0;
  spctmkeys::stepDrawnPart(key, arrows, drawer->firstTimePoint, drawer->firstBand, timeKeyStep, bandKeyStep,
                           spectrumSet->getMaxSample(), spectrumSet->getMaxFreqBand());
  Invalidate(FALSE);
  return 1;
}

LRESULT CStaticVirtSpctm1C::OnKeyDown(WPARAM key, LPARAM flags) {
  moveDrawnPart(static_cast<UINT>(key), false);
  return DefWindowProc(WM_KEYDOWN, key, flags);
}

BOOL CStaticVirtSpctm1C::PreTranslateMessage(MSG* pMsg) {
  // The result is ignored, so the base class still gets the key after a move.
  if (pMsg && pMsg->message == WM_KEYDOWN) moveDrawnPart(static_cast<UINT>(pMsg->wParam), true);
  return CStatic::PreTranslateMessage(pMsg);
}
