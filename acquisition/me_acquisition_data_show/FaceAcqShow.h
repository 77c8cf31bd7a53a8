// CFaceAcqShow ... CFaceAcqShowqv: the entry point of the live trace display for an acquisition
// front end; it owns the settings dialog of a trace display and the data set it shows.
#pragma once

class CWnd;
class CMeAcqDataqv;
class CAcqDrawqv;
class CDlgAcqShowSetting;

class CFaceAcqShow {};

class CFaceAcqShowqv : public CFaceAcqShow {
 public:
  CFaceAcqShowqv() = default;
  ~CFaceAcqShowqv();
  // The dialog is owned: a copy would share it and delete it twice.
  CFaceAcqShowqv(const CFaceAcqShowqv&) = delete;
  CFaceAcqShowqv& operator=(const CFaceAcqShowqv&) = delete;

  // Opens or raises the settings dialog for the data set, the trace display and the window to
  // repaint (any may be null), showing their settings. 1; 0 when the dialog cannot be made.
  int showDlgAcqShowSetting(CMeAcqDataqv* data, CAcqDrawqv* draw, CWnd* owner);

  CDlgAcqShowSetting* showSettingDlg = nullptr;  // owned; null until the first call
};
