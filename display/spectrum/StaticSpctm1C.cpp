// The one-channel spectrum control: double-buffered painting and the keys.
#include "display/spectrum/StaticSpctm1C.h"

#include "afxui/DC.h"
#include "dataset/datasetlist/ArrayMEDataSet.h"
#include "dataset/megdata/MEGDataqv.h"
#include "dataset/spectrum/SpctmTrial.h"
#include "dataset/trial/MDTrialqv.h"
#include "display/spectrum/DrawnPartKeys.h"
#include "display/spectrum/MEGSpctmDrawqv.h"
#include "display/spectrum/SpctmDrawTools.h"

#include <algorithm>

// Composes the picture in a memory bitmap and turns key presses into steps of the drawn part.
// OnPaint looks up the current trial, lets paintSpectrum draw into m_memDC and has the result
// copied to the screen. Both key routes end in moveDrawnPart, which passes the drawer's first time
// and frequency indices on to be stepped and asks for a repaint. paintSpectrum does no lookup of
// its own, so checkCurrentTrial must have run before it.
IMPLEMENT_DYNAMIC(CStaticSpctm1C, CStatic)
BEGIN_MESSAGE_MAP(CStaticSpctm1C, CStatic)
  ON_WM_PAINT()
  ON_MESSAGE(WM_KEYDOWN, &CStaticSpctm1C::OnKeyDown)
END_MESSAGE_MAP()

CStaticSpctm1C::~CStaticSpctm1C() { releaseMemoryDC(); }

void CStaticSpctm1C::releaseMemoryDC() { spctmdraw::releaseMemoryPicture(m_bitmap, m_memDC); }

int CStaticSpctm1C::checkCurrentTrial() {
  m_crntData = m_dataSets ? m_dataSets->getSessionData(-1) : nullptr;
  m_crntTrial = m_crntData ? m_crntData->getTrialqv(-1) : nullptr;
  return m_crntTrial ? 1 : 0;
}

int CStaticSpctm1C::paintSpectrum(CDC* paintDC, CRect client) {
  if (!paintDC || !m_crntTrial || !m_crntData || !m_drawer || !m_crntData->hasData2Draw()) return 0;
  m_drawer->setDrawMEGData(m_dataSets);
  spctmdraw::keepMemoryPicture(paintDC, client, m_bitmap, m_memDC);
  // The spectrogram goes first, since the wave, the measures and the colour scale are drawn into
  // the same bitmap after it.
  m_drawer->showSpctmOne(m_memDC, client, m_spctmClass, m_component);
  if (m_showWave) m_drawer->drawOneWaveColumn(m_memDC, client, m_spctmClass, m_component);
  if (m_showMeasures) m_drawer->drawOneSpctmMeasures(m_memDC, client, m_spctmClass, m_component);
  if (m_showColorScale) m_drawer->drawWindowColorScale(m_memDC, client, m_spctmClass, m_component);
  return 1;
}

void CStaticSpctm1C::OnPaint() {
  CPaintDC dc(this);
  const bool hasTrial = checkCurrentTrial();
  spctmdraw::paintWindow(*this, dc, hasTrial, m_crntData, m_memDC, [&](CRect client) { return paintSpectrum(&dc, client); });
}

int CStaticSpctm1C::moveDrawnPart(UINT key, bool arrows) {
  if (!spctmkeys::isMoveKey(key, arrows)) return 0;
  if (!m_drawer || !checkCurrentTrial()) return 0;
  CSpctmTrialqv* s = m_crntTrial->getSpctmTrial(false, m_spctmClass);
  if (!s) return 0;
  spctmkeys::stepDrawnPart(key, arrows, m_drawer->m_firstTimeIdx, m_drawer->m_firstFreqIdx, m_stepTime, m_stepFreq,
                           s->getTrialSpctmTimePt(), s->getTrialSpctmFreqPt());
  // FALSE leaves the old picture standing until the new one is copied over it; erasing first would
  // flicker.
  Invalidate(FALSE);
  return 1;
}

LRESULT CStaticSpctm1C::OnKeyDown(WPARAM key, LPARAM flags) {
  moveDrawnPart(static_cast<UINT>(key), false);
  return DefWindowProc(WM_KEYDOWN, key, flags);
}

BOOL CStaticSpctm1C::PreTranslateMessage(MSG* pMsg) {
  // The arrows are taken here, before the message is dispatched, and the keypad digits in
  // OnKeyDown. The message goes on to the base class whether or not it moved the picture.
  if (pMsg && pMsg->message == WM_KEYDOWN) moveDrawnPart(static_cast<UINT>(pMsg->wParam), true);
  return CStatic::PreTranslateMessage(pMsg);
}
