// CMEGSpctmShow2DFace to CMEGSpctmShow2DFaceqv: the spectrum display facade. It holds the
// spectrum drawer that the spectrum windows share, sets its value range for the program and
// keeps the program's callback. The spectrum windows (one-channel spectrogram, contour maps,
// settings) are not built yet: opening one answers 0 and refreshing them answers 0.
#pragma once

#include "display/spectrum/MEGSpctmDraw.h"

class CArrayMEDataSetqv;
class CWnd;

class CMEGSpctmShow2DFace {
 public:
  CMEGSpctmShow2DFace() = default;
  CMEGSpctmShow2DFace(const CMEGSpctmShow2DFace&) = delete;
  CMEGSpctmShow2DFace& operator=(const CMEGSpctmShow2DFace&) = delete;
  virtual ~CMEGSpctmShow2DFace() = default;

  int setSpctmCallbackFunction(int (*callback)(int)) {
    m_spctmCallback = callback;
    return 1;
  }
  int setSpctmRange(double low, double high) {
    m_drawer.m_windowMin = low;
    m_drawer.m_windowMax = high;
    return 1;
  }
  // Binds the drawer to the list and takes the window and the standard range from the value
  // range of the class and component over all channels of the current trial. Returns 0 in
  // every case.
  int initSpctmRange(CArrayMEDataSetqv* dataSets, int spectralClass, int component);
  // The relay by which the spectrum windows keep each other in step; 0 at this layer.
  virtual int sendMessageX(int code, int a, int b) { return 0; }

  CMEGSpctmDrawqv m_drawer;
  int (*m_spctmCallback)(int) = nullptr;
};

class CMEGSpctmShow2DFace04AllDlg : public CMEGSpctmShow2DFace {
 public:
  CMEGSpctmShow2DFace04AllDlg() = default;
  ~CMEGSpctmShow2DFace04AllDlg() override = default;

  // Every code is answered with 1; with no window open there is nothing to relay to.
  int sendMessageX(int code, int a, int b) override { return 1; }
  int showSpctmDlgActOneChnl(CArrayMEDataSetqv* dataSets, CWnd* parent);
  int showSpctmDlgCtlOneChnl(CArrayMEDataSetqv* dataSets, CWnd* parent);
  int showSpctmDlgRstOneChnl(CArrayMEDataSetqv* dataSets, CWnd* parent);
};

class CMEGSpctmShow2DFace06MegDlgs : public CMEGSpctmShow2DFace04AllDlg {
 public:
  CMEGSpctmShow2DFace06MegDlgs() = default;
  ~CMEGSpctmShow2DFace06MegDlgs() override = default;

  int showMegSpctmSetStdDlg(CArrayMEDataSetqv* dataSets, CWnd* parent);
  int showMegSpctmDlgActCntMp(CArrayMEDataSetqv* dataSets, CWnd* parent);
  int showMegSpctmDlgCtlCntMap(CArrayMEDataSetqv* dataSets, CWnd* parent);
  int showMegSpctmDlgRstCntMap(CArrayMEDataSetqv* dataSets, CWnd* parent);
  int showMegSpctmDlgActCntMpFieldLine(CArrayMEDataSetqv* dataSets, CWnd* parent);
  int showMegSpctmDlgCtlCntMapFieldLine(CArrayMEDataSetqv* dataSets, CWnd* parent);
  int showMegSpctmDlgRstCntMapFieldLine(CArrayMEDataSetqv* dataSets, CWnd* parent);
  // 0 until the active MEG map has been opened.
  int updateMegSpectrumShow();
};

class CMEGSpctmShow2DFaceqv : public CMEGSpctmShow2DFace06MegDlgs {
 public:
  CMEGSpctmShow2DFaceqv() = default;
  ~CMEGSpctmShow2DFaceqv() override = default;
};
