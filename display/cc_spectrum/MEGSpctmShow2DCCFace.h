// CMEGSpctmShow2DCCFace to CMEGSpctmShow2DCCFaceqv: the facade of the cross-channel spectrum
// displays. It owns the drawer that all its windows share and, for each spectral class (0
// active, 1 control, 2 the active-control result), up to one link map, patch map and contour
// map window, made on first use, shown again later and deleted with the facade.
#pragma once

#include "display/cc_spectrum/MEGSpctmCCDraw.h"

class CArrayMEDataSetqv;
class CWnd;
class CDialog;
class CDlgSpctmCxcTopoLink2DMap;
class CDlgSpctmCxcTopoPatch2DMap;
class CDlgSpctmCxcContourmap2D;
class CDlgSpctmCxcMapFrame;
class CDlgSpctmCCD1C;
class CDlgSpctmCCShowProSettings;
class CDlgSpctmCCShowStdSettings;

class CMEGSpctmShow2DCCFace {
 public:
  CMEGSpctmShow2DCCFace() = default;
  CMEGSpctmShow2DCCFace(const CMEGSpctmShow2DCCFace&) = delete;
  CMEGSpctmShow2DCCFace& operator=(const CMEGSpctmShow2DCCFace&) = delete;
  virtual ~CMEGSpctmShow2DCCFace();

  int setSpctmCallbackFunction(int (*fn)(int));
  int setSpctmRange(double low, double high);
  // The drawer's window range from the current trial's spectra of the class and kind; 0.
  int initSpctmRange(CArrayMEDataSetqv* sets, int spctmClass, int kind);
  // Message 4: the data kind `value` goes to every patch map; 1 for it, 0 for another message.
  virtual int sendMessageX(int msg, int value);

  struct ClassWindows {
    CDlgSpctmCxcTopoLink2DMap* dlgLinkMap = nullptr;
    CDlgSpctmCxcTopoPatch2DMap* dlgTopoPatch = nullptr;
    CDlgSpctmCxcContourmap2D* dlgCntFieldLine = nullptr;
    CDlgSpctmCCD1C* dlgOneChnl = nullptr;
  };

  CDialog* multiChnlWnds[3] = {};
  CMEGSpctmCCDrawqv spctmDraw;
  int (*spctmCallback)(int) = nullptr;
  CDlgSpctmCCShowProSettings* dlgProSettings = nullptr;
  CDlgSpctmCCShowStdSettings* dlgStdSettings = nullptr;
  ClassWindows classWnds[3];
};

class CMEGSpctmShow2DCCFace04Settings : public CMEGSpctmShow2DCCFace {
 public:
  // Make the settings window (hidden) when missing; 1 when it exists afterwards.
  int checkInitSpctmProSetDlg();
  int checkInitSpctmStdSetDlg();
  // Makes the class's one-channel window (hidden) when missing; 1 when it exists afterwards.
  int checkInitSpctmDlgSingleChnl(int spctmClass);
  // Show the settings window bound to the drawer and the list, `wnd` registered with it; 1, or
  // 0 when the window cannot be made.
  int showSpctmSetStdDlg(CArrayMEDataSetqv* sets, CWnd* wnd);
  int showSpctmSetProDlg(CArrayMEDataSetqv* sets, CWnd* wnd);
};

class CMEGSpctmShow2DCCFace06Dlgs : public CMEGSpctmShow2DCCFace04Settings {
 public:
  int showSpctmDlgActTopoPatch(CArrayMEDataSetqv* list, CWnd* parent);
  int showSpctmDlgCtlTopoPatch(CArrayMEDataSetqv* list, CWnd* parent);
  int showSpctmDlgRstTopoPatch(CArrayMEDataSetqv* list, CWnd* parent);
  int showSpctmDlgActCntFieldLine(CArrayMEDataSetqv* list, CWnd* parent);
  int showSpctmDlgCtlCntFieldLine(CArrayMEDataSetqv* list, CWnd* parent);
  int showSpctmDlgRstFieldLine(CArrayMEDataSetqv* list, CWnd* parent);
  int showSpctmDlgActOneChnl(CArrayMEDataSetqv* list, CWnd* parent);
  int showSpctmDlgCtlOneChnl(CArrayMEDataSetqv* list, CWnd* parent);
  int showSpctmDlgRstOneChnl(CArrayMEDataSetqv* list, CWnd* parent);
  // Multi-channel windows do not exist: 1, nothing opened.
  int showSpctmDlgAMltCh(CArrayMEDataSetqv* list, CWnd* parent);
  int showSpctmDlgCMltCh(CArrayMEDataSetqv* list, CWnd* parent);
  int showSpctmDlgRMltCh(CArrayMEDataSetqv* list, CWnd* parent);

 protected:
  // Makes the window of the slot when missing (mapKind 0 link, 1 patch, 2 contour), hands it
  // the list, the drawer and the class, lays the sensors out (outside any paint), shows it.
  template <class Dlg>
  int showMap(Dlg*& slot, int spctmClass, CArrayMEDataSetqv* list, CWnd* parent);
  int showOneChannel(int spctmClass, CArrayMEDataSetqv* list, CWnd* parent);
};

class CMEGSpctmShow2DCCFaceqv : public CMEGSpctmShow2DCCFace06Dlgs {
 public:
  int showSpctmDlgActLinkMap(CArrayMEDataSetqv* list, CWnd* parent);
  int showSpctmDlgCtlLinkMap(CArrayMEDataSetqv* list, CWnd* parent);
  int showSpctmDlgRstLinkMap(CArrayMEDataSetqv* list, CWnd* parent);
  // Repaints the callers of the visible patch maps; 0.
  int updateSpectrumShow();
};
