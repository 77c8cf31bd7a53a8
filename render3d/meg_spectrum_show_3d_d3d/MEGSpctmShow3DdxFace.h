// CMEGSpctmShow3DdxFace to CMEGSpctmShow3DdxFaceqv: the main program's facade of the spectrum 3D
// views. It owns one renderer shared by all its windows, a spectral contour-map window and a
// spectrogram window per time window (0 active, 1 control, 2 active against control) and the
// display-parameter dialog; all are made at first use and kept, hidden when closed, until the
// facade goes.
#pragma once

class CArrayMEDataSetqv;
class CDialog;
class CDlgContourMapSpctm3Dqv;
class CDlgRnd3DSpctmOneChnl;
class CDlgSpctmRnd3DStdSet;
class CMEGDataqv;
class CMEGSpctm3DRndqv;
class CStatContourMapSpctm3Dqv;
class CWnd;

class CMEGSpctmShow3DdxFace {
 public:
  static constexpr int kTimeWindows = 3;

  CMEGSpctmShow3DdxFace() = default;
  CMEGSpctmShow3DdxFace(const CMEGSpctmShow3DdxFace&) = delete;
  CMEGSpctmShow3DdxFace& operator=(const CMEGSpctmShow3DdxFace&) = delete;
  // The parameter dialog, the windows, then the renderer they all point to.
  virtual ~CMEGSpctmShow3DdxFace();

  // Makes the renderer when there is none (0 when that fails) and binds a non-null list into it. 1.
  int checkInitMEGSpctm3DRnd(CArrayMEDataSetqv* list);
  // Makes the parameter dialog (hidden) when there is none (0 when that fails), gives it the facade
  // and the renderer and registers `view` among the windows it repaints. 1.
  int checkInitSpctmStdSetDlg(CWnd* view);
  // The parameter dialog made as above with the list, `view` registered, shown with its settings
  // loaded and brought to the front; null when it cannot be made.
  CDialog* showSpctmStdSetDlg(CArrayMEDataSetqv* list, CWnd* view);
  // Makes the spectrogram window of time window 0, 1 or 2 when missing and sets its time window. 1;
  // 0 for another window or when the window cannot be made.
  int checkInitSpctmDlgSingleChnl(int window);
  // Message 4: the data part changed to `value` (0 real, 1 imaginary, 2 power/phase), taken by every
  // window that exists. Other messages and parts change nothing. This layer does nothing. 1.
  virtual int sendMessageX(int message, int value);

  CMEGSpctm3DRndqv* renderer() const { return m_pRnd; }
  CDlgContourMapSpctm3Dqv* contourMapDialog(int window) const;
  CDlgRnd3DSpctmOneChnl* oneChannelDialog(int window) const;
  CDlgSpctmRnd3DStdSet* settingsDialog() const { return m_pDlgStdSet; }

 protected:
  // The spectrogram window of a valid time window, made when missing; null when it cannot be made.
  CDlgRnd3DSpctmOneChnl* checkInitOneChnl(int window);
  // Opens the parameter dialog for a contour-map control with its time window and data part.
  int openSettingsFor(CStatContourMapSpctm3Dqv* control, int window, int part);

  CMEGSpctm3DRndqv* m_pRnd = nullptr;                               // owned, shared by all windows
  CDlgContourMapSpctm3Dqv* m_pDlgContourMap[kTimeWindows] = {};     // owned; MEG and EEG share one
  CDlgRnd3DSpctmOneChnl* m_pDlgOneChnl[kTimeWindows] = {};          // owned
  CDialog* m_pDlgFurther = nullptr;                                 // owned; nothing fills it
  CDlgSpctmRnd3DStdSet* m_pDlgStdSet = nullptr;                     // owned
};

class CMEGSpctmShow3DdxFace04DlgOneChnl : public CMEGSpctmShow3DdxFace {
 public:
  // Open the spectrogram window of time window 0, 1 or 2 on the list's current trial; the callback
  // goes to the window's control, the parent is not used (the windows have none). 1; 0 when the
  // window or the renderer cannot be made.
  int show3DOneChnlSpctmAct(CArrayMEDataSetqv* list, int (*callback)(int, int), CWnd* parent);
  int show3DOneChnlSpctmCtl(CArrayMEDataSetqv* list, int (*callback)(int, int), CWnd* parent);
  int show3DOneChnlSpctmRst(CArrayMEDataSetqv* list, int (*callback)(int, int), CWnd* parent);

 protected:
  int showOneChnl(int window, CArrayMEDataSetqv* list, int (*callback)(int, int));
};

class CMEGSpctmShow3DdxFace06DlgMeg : public CMEGSpctmShow3DdxFace04DlgOneChnl {
 public:
  // Open the spectral contour map of the MEG sensors of time window 0, 1 or 2; it makes the hidden
  // spectrogram window of the same time window too. 1; 0 when the window or the renderer cannot
  // be made.
  int show3DContMapSpctmMegAct(CArrayMEDataSetqv* list, int (*callback)(int, int), CWnd* parent);
  int show3DContMapSpctmMegCtl(CArrayMEDataSetqv* list, int (*callback)(int, int), CWnd* parent);
  int show3DContMapSpctmMegRst(CArrayMEDataSetqv* list, int (*callback)(int, int), CWnd* parent);

 protected:
  // kind 0 MEG sensors, 1 EEG electrodes; one window per time window for both kinds.
  int showContourMap(int window, int kind, CArrayMEDataSetqv* list, int (*callback)(int, int));
};

class CMEGSpctmShow3DdxFace07DlgEeg : public CMEGSpctmShow3DdxFace06DlgMeg {
 public:
  // The same for the EEG electrodes, in the same window as the MEG map of that time window.
  int show3DContMapSpctmEegAct(CArrayMEDataSetqv* list, int (*callback)(int, int), CWnd* parent);
  int show3DContMapSpctmEegCtl(CArrayMEDataSetqv* list, int (*callback)(int, int), CWnd* parent);
  int show3DContMapSpctmEegRst(CArrayMEDataSetqv* list, int (*callback)(int, int), CWnd* parent);
};

class CMEGSpctmShow3DdxFaceqv : public CMEGSpctmShow3DdxFace07DlgEeg {
 public:
  // Binds the list to the control of the active contour-map window, when it exists. 1.
  int setCbfGetMEGData(CArrayMEDataSetqv* list);
  // The selection moved: the active contour map, when it is shown and its control takes the
  // dataset, is repainted (1); else 0.
  int update3DCntmapWave(CMEGDataqv* dataset);
  int sendMessageX(int message, int value) override;
};
