// CVirtSpctmShow2DFace to CVirtSpctmShow2DFaceqv: the facade of the virtual sensor spectrum
// display. It owns the drawer both windows draw with, the one-channel window and the display
// settings window, makes each window on first use and keeps it (hidden when closed) until the
// facade goes.
#pragma once

#include "display/virtual_spectrum/VirtSpctmDraw.h"

class CArrayMEDataSetqv;
class CDlgVirtSpctm1C;
class CDlgVirtSpctmShowStdSet;
class CWnd;

class CVirtSpctmShow2DFace {
 public:
  using Callback = int (*)(int);

  CVirtSpctmShow2DFace() = default;
  CVirtSpctmShow2DFace(const CVirtSpctmShow2DFace&) = delete;
  CVirtSpctmShow2DFace& operator=(const CVirtSpctmShow2DFace&) = delete;
  // Deletes the settings window, then the one-channel window, then the drawer goes.
  virtual ~CVirtSpctmShow2DFace();

  // Stored and handed to the one-channel window. 1.
  int setSpctmCallbackFunction(Callback callback);
  // The drawer's showMin and showMax. 1.
  int setSpctmRange(double low, double high);
  // showMin and showMax from the range over all spectra of the kind in the current trial's set.
  // 0 in every case.
  int initSpctmRange(CArrayMEDataSetqv* list, int kind);
  // The message the settings window sends when its table kind changes (4); this layer answers
  // none (0).
  virtual int sendMessageX(int message, int value);

  CVirtSpctmDrawqv drawer;
  Callback spectrumCallback = nullptr;
  CDlgVirtSpctmShowStdSet* settingsDialog = nullptr;  // owned
  CDlgVirtSpctm1C* oneChannelDialog = nullptr;        // owned
};

class CVirtSpctmShow2DFace04Setting : public CVirtSpctmShow2DFace {
 public:
  // The settings window (made hidden on first use) with this facade as its owner; 0 when it
  // cannot be made.
  int checkInitSpctmSetDlg();
  // The one-channel window, made on first use; 0 when it cannot be made.
  int checkInitSpctmDlgSingleChnl(int unused);
};

class CVirtSpctmShow2DFace06Dlgs : public CVirtSpctmShow2DFace04Setting {
 public:
  // Shows the settings window for the list with `window` registered with it. 1, 0 when the
  // window cannot be made.
  int showSpctmSetDlg(CArrayMEDataSetqv* list, CWnd* window);
  // Shows the one-channel window bound to the list, its spectrum list refilled and its map
  // registered with the settings window. 1, 0 when the window cannot be made.
  int showSpctmDlgActOneChnl(CArrayMEDataSetqv* list, CWnd* parent);
  // Message 4: the one-channel window shows the table kind `value`. 1 for every message.
  int sendMessageX(int message, int value) override;
  int updateSpectrumShow();
};

class CVirtSpctmShow2DFaceqv : public CVirtSpctmShow2DFace06Dlgs {
 public:
  CVirtSpctmShow2DFaceqv() = default;
};
