// CMEGSpctmShow3DcxcFace to CMEGSpctmShow3DcxcFaceqv: the main program's facade of the 3D views of
// cross-channel spectra. It owns one renderer shared by all its windows, a TopoPatch, a
// one-channel and a TopoLink window per time window (0 active, 1 control, 2 active against
// control) and the display-parameter dialog; all are made at first use and kept, hidden when
// closed, until the facade goes.
#pragma once

class CArrayMEDataSetqv;
class CDialog;
class CDlgRnd3DSpctmCxCOneChnl;
class CDlgRnd3DSpctmCxcTopoLink;
class CDlgRnd3DSpctmCxcTopoPatch;
class CDlgSpctmCxCRnd3DStdSet;
class CMEGSpctmCxC3DRndqv;
class CWnd;

class CMEGSpctmShow3DcxcFace {
 public:
  static constexpr int kTimeWindows = 3;
  static constexpr int kColourSteps = 512;  // the facade's renderer starts with this colour scale

  CMEGSpctmShow3DcxcFace() = default;
  CMEGSpctmShow3DcxcFace(const CMEGSpctmShow3DcxcFace&) = delete;
  CMEGSpctmShow3DcxcFace& operator=(const CMEGSpctmShow3DcxcFace&) = delete;
  // The parameter dialog, the windows, then the renderer they all point to.
  virtual ~CMEGSpctmShow3DcxcFace();

  // Makes the renderer (512 colour steps) when there is none (0 when that fails) and binds a
  // non-null list into it. 1.
  int checkInitMEGSpctm3DRnd(CArrayMEDataSetqv* list);
  // The parameter dialog made (hidden) when missing, given the list, the facade and the
  // renderer, `wnd` registered, shown with its settings loaded and brought to the front; null
  // when it cannot be made.
  CDialog* showSpctmStdSetDlg(CArrayMEDataSetqv* list, CWnd* wnd);
  // Makes the parameter dialog when missing (0 when that fails), gives it the facade and the
  // renderer and registers `wnd` (a refused registration still answers 1). 1.
  int checkInitSpctmStdSetDlg(CWnd* wnd);
  // Makes the one-channel window of time window 0, 1 or 2 when missing and sets its time window.
  // 1; 0 for another window or when the window cannot be made.
  int checkInitSpctmDlgSingleChnl(int window);
  // Message 4: the data part changed to `value` (0 real, 1 imaginary, 2 power/phase), taken by
  // every TopoPatch and one-channel window; 1. Other messages: nothing, 0.
  virtual int sendMessageX(int what, int value);

  CMEGSpctmCxC3DRndqv* getRenderer() const { return renderer; }
  CDlgRnd3DSpctmCxcTopoPatch* getTopoPatchWnd(int window) const;
  CDlgRnd3DSpctmCxCOneChnl* getOneChnlWnd(int window) const;
  CDlgRnd3DSpctmCxcTopoLink* getTopoLinkWnd(int window) const;
  CDlgSpctmCxCRnd3DStdSet* getStdSetDlg() const { return stdSetDlg; }

 protected:
  // The one-channel window of a valid time window, made when missing; null when it cannot be made.
  CDlgRnd3DSpctmCxCOneChnl* checkInitOneChnl(int window);

  CMEGSpctmCxC3DRndqv* renderer = nullptr;                     // owned, shared by all windows
  CDlgRnd3DSpctmCxcTopoPatch* topoPatchWnd[kTimeWindows] = {};  // owned
  CDlgRnd3DSpctmCxCOneChnl* oneChnlWnd[kTimeWindows] = {};      // owned
  CDlgSpctmCxCRnd3DStdSet* stdSetDlg = nullptr;                 // owned
  CDlgRnd3DSpctmCxcTopoLink* topoLinkWnd[kTimeWindows] = {};    // owned
};

class CMEGSpctmShow3DcxcFace06Dlg : public CMEGSpctmShow3DcxcFace {
 public:
  // Open the TopoPatch window of time window 0, 1 or 2 on the list; the callback goes to the
  // window's control, the parent is not used (the windows have none). 1; 0 when the window or the
  // renderer cannot be made.
  int show3DSpctmCxcTopoPatchAct(CArrayMEDataSetqv* list, int (*callback)(int, int), CWnd* parent);
  int show3DSpctmCxcTopoPatchCtl(CArrayMEDataSetqv* list, int (*callback)(int, int), CWnd* parent);
  int show3DSpctmCxcTopoPatchRst(CArrayMEDataSetqv* list, int (*callback)(int, int), CWnd* parent);
  // Open the one-channel window of time window 0, 1 or 2, the same way.
  int show3DOneChnlSpctmAct(CArrayMEDataSetqv* list, int (*callback)(int, int), CWnd* parent);
  int show3DOneChnlSpctmCtl(CArrayMEDataSetqv* list, int (*callback)(int, int), CWnd* parent);
  int show3DOneChnlSpctmRst(CArrayMEDataSetqv* list, int (*callback)(int, int), CWnd* parent);

 protected:
  int showTopoPatch(int window, CArrayMEDataSetqv* list, int (*callback)(int, int));
  int showOneChnl(int window, CArrayMEDataSetqv* list, int (*callback)(int, int));
};

class CMEGSpctmShow3DcxcFace09File : public CMEGSpctmShow3DcxcFace06Dlg {};

class CMEGSpctmShow3DcxcFaceqv : public CMEGSpctmShow3DcxcFace09File {
 public:
  // Open the TopoLink window of time window 0, 1 or 2, the same way; TopoLink windows are not
  // repainted by the parameter dialog.
  int show3DSpctmCxcTopolinkAct(CArrayMEDataSetqv* list, int (*callback)(int, int), CWnd* parent);
  int show3DSpctmCxcTopolinkCtl(CArrayMEDataSetqv* list, int (*callback)(int, int), CWnd* parent);
  int show3DSpctmCxcTopolinkRst(CArrayMEDataSetqv* list, int (*callback)(int, int), CWnd* parent);

 protected:
  int showTopoLink(int window, CArrayMEDataSetqv* list, int (*callback)(int, int));
};
