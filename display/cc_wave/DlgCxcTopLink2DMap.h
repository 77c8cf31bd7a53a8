// CDlgMegCxcTopLink2DMap and CDlgEegCxcTopLink2DMap: the modeless link map windows of the
// cross-channel data, one per data class. The embedded map control draws; the window edits
// its settings, the selected channels and time range of its own class's data, animates the
// time range, fits the threshold to the strongest links and reports the link network's graph
// measures. Both twins behave alike (CDlgCxcTopLink2DMapT); they differ in template, base
// class, map control and the small-world line.
#pragma once

#include "afxui/Controls.h"
#include "afxui/DataExchange.h"
#include "afxui/Dialog.h"
#include "display/cc_wave/CxcCntMap.h"
#include "display/cc_wave/CxcMapWindow.h"

class CRichInfoqv;
class CDlgMegCxcShowStdSet;

namespace cxclinkdlg {
// The result windows of the reports, one for the MEG and one for the EEG link windows.
CRichInfoqv& reportWindow(bool eeg);
}  // namespace cxclinkdlg

template <class Base, class Map, bool Eeg>
class CDlgCxcTopLink2DMapT : public CCxcMapDialogT<Base, Map> {
 public:
  explicit CDlgCxcTopLink2DMapT(UINT templateId, CWnd* parent = nullptr) : CCxcMapDialogT<Base, Map>(templateId, parent) {
    this->caption = "Waveform CxC TopoLink 2D Map";
  }
  ~CDlgCxcTopLink2DMapT() override;

  int updateControls();
  int applyControls();
  int checkCurrentTrial();

  double topPercent = 50.0;
  int gtThreshold = 1, gtPrecise = 1, gtActiveOnly = 0;
  // The standard settings (MEG windows only), made on the first "Setting" click; owned.
  CDlgMegCxcShowStdSet* settings = nullptr;

 protected:
  void DoDataExchange(CDataExchange* pDX) override;
  BOOL OnInitDialog() override;
  afx_msg void OnMain();
  afx_msg void OnCross();
  afx_msg void OnApply();
  afx_msg void OnViewChecks();
  afx_msg void OnApplyQuiet();
  afx_msg void OnReadAndRepaint();
  afx_msg void OnReadOnly();
  afx_msg void OnUpdate();
  afx_msg void OnFitTop();
  afx_msg void OnForward();
  afx_msg void OnBack();
  afx_msg void OnPlay();
  afx_msg void OnReset() {}
  afx_msg void OnGraphReport();
  afx_msg void OnSetting();
  afx_msg void OnTimer(UINT_PTR id);
  afx_msg void OnSize(UINT type, int cx, int cy);
  afx_msg LRESULT OnLButtonDown(WPARAM flags, LPARAM point);
  afx_msg void OnGtMode(UINT id);
  DECLARE_MESSAGE_MAP()

 private:
  // The largest magnitude at time point 0 without the diagonal; 0 without data.
  double strongest();
  // A step of the time range (forward or back) with the fields updated.
  void step(int direction);
  // The EEG windows check the three report modes in their menu (kept up to date at once).
  void updateMenuChecks();
};

class CDlgMegCxcTopLink2DMap : public CDlgCxcTopLink2DMapT<CDialog, CStatMEGCClCntMapqv, false> {
  DECLARE_DYNAMIC(CDlgMegCxcTopLink2DMap)
 public:
  enum { IDD = 3717 };
  explicit CDlgMegCxcTopLink2DMap(CWnd* parent = nullptr) : CDlgCxcTopLink2DMapT(IDD, parent) {}

 protected:
  DECLARE_MESSAGE_MAP()
};

class CDlgEegCxcTopLink2DMap : public CDlgCxcTopLink2DMapT<CDialogEx, CStatEEGCxcCntMapqv, true> {
  DECLARE_DYNAMIC(CDlgEegCxcTopLink2DMap)
 public:
  enum { IDD = 3721 };
  explicit CDlgEegCxcTopLink2DMap(CWnd* parent = nullptr) : CDlgCxcTopLink2DMapT(IDD, parent) {}

 protected:
  DECLARE_MESSAGE_MAP()
};
