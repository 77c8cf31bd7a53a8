// The spectrum display facade.
#include "display/spectrum/MEGSpctmShow2DFace.h"

#include "dataset/trial/MDTrialqv.h"

#include <cmath>

int CMEGSpctmShow2DFace::initSpctmRange(CArrayMEDataSetqv* dataSets, int spectralClass, int component) {
  if (dataSets) m_drawer.m_dataSets = dataSets;
  if (!m_drawer.updateMEGData()) return 0;
  double low = 0, high = 0, mean = 0;
  // A trial that gives no range leaves the window as it was.
  if (m_drawer.m_crntTrial->getSpctmRangeAllChann(&low, &high, &mean, 1, spectralClass, component) <= 0) return 0;
  m_drawer.m_windowMin = low;
  m_drawer.m_windowMax = high;
  m_drawer.m_stdMax = high;
  m_drawer.m_stdThreshold = low > 0 ? std::fabs(low) : 0.0;
  return 0;
}

// The spectrum windows are not built yet.
int CMEGSpctmShow2DFace04AllDlg::showSpctmDlgActOneChnl(CArrayMEDataSetqv*, CWnd*) { return 0; }
int CMEGSpctmShow2DFace04AllDlg::showSpctmDlgCtlOneChnl(CArrayMEDataSetqv*, CWnd*) { return 0; }
int CMEGSpctmShow2DFace04AllDlg::showSpctmDlgRstOneChnl(CArrayMEDataSetqv*, CWnd*) { return 0; }
int CMEGSpctmShow2DFace06MegDlgs::showMegSpctmSetStdDlg(CArrayMEDataSetqv*, CWnd*) { return 0; }
int CMEGSpctmShow2DFace06MegDlgs::showMegSpctmDlgActCntMp(CArrayMEDataSetqv*, CWnd*) { return 0; }
int CMEGSpctmShow2DFace06MegDlgs::showMegSpctmDlgCtlCntMap(CArrayMEDataSetqv*, CWnd*) { return 0; }
int CMEGSpctmShow2DFace06MegDlgs::showMegSpctmDlgRstCntMap(CArrayMEDataSetqv*, CWnd*) { return 0; }
int CMEGSpctmShow2DFace06MegDlgs::showMegSpctmDlgActCntMpFieldLine(CArrayMEDataSetqv*, CWnd*) { return 0; }
int CMEGSpctmShow2DFace06MegDlgs::showMegSpctmDlgCtlCntMapFieldLine(CArrayMEDataSetqv*, CWnd*) { return 0; }
int CMEGSpctmShow2DFace06MegDlgs::showMegSpctmDlgRstCntMapFieldLine(CArrayMEDataSetqv*, CWnd*) { return 0; }
int CMEGSpctmShow2DFace06MegDlgs::updateMegSpectrumShow() { return 0; }
