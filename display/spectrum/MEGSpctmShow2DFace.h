// CMEGSpctmShow2DFace ... CMEGSpctmShow2DFaceqv: the facade of the spectrum displays. It owns
// the one drawer every spectrum window draws with and each window, made on first use and kept
// (hidden when closed) until the facade goes: the one-channel window of each spectral class,
// the MEG and EEG standard settings, and the MEG and EEG maps (topographic flags and contour
// field/line) of each class. It links the windows and relays the two messages by which they
// keep each other in step.
#pragma once

#include "display/spectrum/MEGSpctmDrawqv.h"

class CArrayMEDataSetqv;
class CDlgEegSpctmContourFieldLine;
class CDlgEegSpctmShowStdSet;
class CDlgEegSpctmTopographicFlags;
class CDlgMegSpctmContourFieldLine;
class CDlgMegSpctmShowStdSet;
class CDlgMegSpctmTopographicFlags;
class CDlgSpctm1C;
class CDlgSpctmMap;
class CDlgSpctmShowStdSet;
class CWnd;

class CMEGSpctmShow2DFace {
 public:
  using Callback = int (*)(int);

  CMEGSpctmShow2DFace() = default;
  CMEGSpctmShow2DFace(const CMEGSpctmShow2DFace&) = delete;
  CMEGSpctmShow2DFace& operator=(const CMEGSpctmShow2DFace&) = delete;
  // Deletes every window (settings, maps and one-channel windows, MEG before EEG).
  ~CMEGSpctmShow2DFace();

  int setSpctmCallbackFunction(Callback callback);
  // The drawer's value window.
  int setSpctmRange(double low, double high);
  // The drawer's window and standard range from the range over all channels of the class and
  // component in the current trial. 0 in every case.
  int initSpctmRange(CArrayMEDataSetqv* dataSets, int spectralClass, int component);
  // The messages the windows send one another (code 4: a new component, code 5: a one-channel
  // selection to follow); this layer answers none.
  virtual int sendMessageX(int code, int a, int b);

  CMEGSpctmDrawqv m_drawer;
  Callback m_spctmCallback = nullptr;
  CDlgSpctm1C* m_dlgOneChnlAct = nullptr;
  CDlgSpctm1C* m_dlgOneChnlCtl = nullptr;
  CDlgSpctm1C* m_dlgOneChnlRst = nullptr;
  CDlgMegSpctmShowStdSet* m_dlgMegStdSet = nullptr;
  CDlgMegSpctmTopographicFlags* m_dlgMegCntMapAct = nullptr;
  CDlgMegSpctmContourFieldLine* m_dlgMegFieldLineAct = nullptr;
  CDlgMegSpctmTopographicFlags* m_dlgMegCntMapCtl = nullptr;
  CDlgMegSpctmContourFieldLine* m_dlgMegFieldLineCtl = nullptr;
  CDlgMegSpctmTopographicFlags* m_dlgMegCntMapRst = nullptr;
  CDlgMegSpctmContourFieldLine* m_dlgMegFieldLineRst = nullptr;
  CDlgEegSpctmShowStdSet* m_dlgEegStdSet = nullptr;
  CDlgEegSpctmTopographicFlags* m_dlgEegCntMapAct = nullptr;
  CDlgEegSpctmContourFieldLine* m_dlgEegFieldLineAct = nullptr;
  CDlgEegSpctmTopographicFlags* m_dlgEegCntMapCtl = nullptr;
  CDlgEegSpctmContourFieldLine* m_dlgEegFieldLineCtl = nullptr;
  CDlgEegSpctmTopographicFlags* m_dlgEegCntMapRst = nullptr;
  CDlgEegSpctmContourFieldLine* m_dlgEegFieldLineRst = nullptr;

 protected:
  // The one-channel window slot of a class (null for another class).
  CDlgSpctm1C** oneChannelSlot(int spectralClass);
};

class CMEGSpctmShow2DFace02Settings : public CMEGSpctmShow2DFace {
 public:
  // Makes sure the window exists (created on first use); 0 when it cannot be made (or for a
  // class other than 0 to 2).
  int checkInitMegSpctmSetStdDlg();
  int checkInitEegSpctmSetStdDlg();
  int checkInitSpctmDlgSingleChnl(int spectralClass);
  int sendMessageX(int code, int a, int b) override;
};

class CMEGSpctmShow2DFace04AllDlg : public CMEGSpctmShow2DFace02Settings {
 public:
  // Open the one-channel window of class 0, 1 or 2 on the list, linked to both settings
  // windows; 0 when it cannot be made.
  int showSpctmDlgActOneChnl(CArrayMEDataSetqv* dataSets, CWnd* parent);
  int showSpctmDlgCtlOneChnl(CArrayMEDataSetqv* dataSets, CWnd* parent);
  int showSpctmDlgRstOneChnl(CArrayMEDataSetqv* dataSets, CWnd* parent);
  // Code 4: every MEG map and one-channel window takes component b. Code 5: the MEG maps of
  // class a follow the drawer's window. 1 for every code.
  int sendMessageX(int code, int a, int b) override;

 protected:
  int showOneChannel(int spectralClass, CArrayMEDataSetqv* dataSets, CWnd* parent);
  // The steps every map entry shares: the window made and stored, its map given the channel
  // type, display kind, data and class, shown, given the one-channel window of the class and
  // linked to the settings windows asked for (MEG, EEG). 0 with "Error creating Dialog!" when
  // the window cannot be made.
  template <class Dialog>
  int showMap(Dialog*& slot, int spectralClass, int channelType, int flags, bool megLink, bool eegLink,
              CArrayMEDataSetqv* dataSets, CWnd* parent);
  int showSettings(CDlgSpctmShowStdSet* dialog, CArrayMEDataSetqv* dataSets, CWnd* parent);
};

class CMEGSpctmShow2DFace06MegDlgs : public CMEGSpctmShow2DFace04AllDlg {
 public:
  int showMegSpctmSetStdDlg(CArrayMEDataSetqv* dataSets, CWnd* parent);
  int showMegSpctmDlgActCntMp(CArrayMEDataSetqv* dataSets, CWnd* parent);
  int showMegSpctmDlgCtlCntMap(CArrayMEDataSetqv* dataSets, CWnd* parent);
  int showMegSpctmDlgRstCntMap(CArrayMEDataSetqv* dataSets, CWnd* parent);
  int showMegSpctmDlgActCntMpFieldLine(CArrayMEDataSetqv* dataSets, CWnd* parent);
  int showMegSpctmDlgCtlCntMapFieldLine(CArrayMEDataSetqv* dataSets, CWnd* parent);
  int showMegSpctmDlgRstCntMapFieldLine(CArrayMEDataSetqv* dataSets, CWnd* parent);
  // Invalidates the window the active MEG flags map was opened for, when visible; 0 until that
  // map was opened once.
  int updateMegSpectrumShow();
};

class CMEGSpctmShow2DFace07EegDlgs : public CMEGSpctmShow2DFace06MegDlgs {
 public:
  int showEegSpctmSetStdDlg(CArrayMEDataSetqv* dataSets, CWnd* parent);
  int showEegSpctmDlgActCntMp(CArrayMEDataSetqv* dataSets, CWnd* parent);
  int showEegSpctmDlgCtlCntMap(CArrayMEDataSetqv* dataSets, CWnd* parent);
  int showEegSpctmDlgRstCntMap(CArrayMEDataSetqv* dataSets, CWnd* parent);
  int showEegSpctmDlgActCntMpFieldLine(CArrayMEDataSetqv* dataSets, CWnd* parent);
  int showEegSpctmDlgCtlCntMapFieldLine(CArrayMEDataSetqv* dataSets, CWnd* parent);
  int showEegSpctmDlgRstCntMapFieldLine(CArrayMEDataSetqv* dataSets, CWnd* parent);
  int updateEegSpectrumShow();
};

class CMEGSpctmShow2DFace08FreqDataDlgs : public CMEGSpctmShow2DFace07EegDlgs {};

class CMEGSpctmShow2DFaceqv : public CMEGSpctmShow2DFace08FreqDataDlgs {
 public:
  CMEGSpctmShow2DFaceqv() = default;
};
