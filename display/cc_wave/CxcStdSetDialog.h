// CCxcStdSetDialog: what the standard settings dialogs of the link maps (2D map, 3D views) share:
// the template, the polarity check, the class box, the two limit bars with their texts, the
// colour-scale radios and the Refresh / Update / Apply / Exit commands. Each dialog names its
// ids and caption and keeps how it reads and writes its own view.
#pragma once

#include "afxui/Controls.h"
#include "afxui/DataExchange.h"
#include "afxui/Dialog.h"
#include "afxui/DialogTemplate.h"
#include "afxui/ScrollBar.h"

class CArrayMEDataSetqv;
class CMEGDataqv;
class CMDTrialqv;

class CCxcStdSetDialog : public CDialogEx {
  DECLARE_DYNAMIC(CCxcStdSetDialog)
 public:
  // The resource ids of one dialog; the radios in value order "1", "2", "256", "512", "768", "1024".
  struct Ids {
    UINT dialog;
    int polarity, classBox, lowText, lowBar, highText, highBar;
    int scales[6];
    int refresh, update, apply;
  };
  static constexpr int kBarMax = 1024;

  // The ids of a dialog class that names them IDD, IDC_POLARITY, ... as the dialogs here do.
  template <class D>
  static constexpr Ids idsOf() {
    return {D::IDD,
            D::IDC_POLARITY,
            D::IDC_CLASS,
            D::IDC_LOW_TEXT,
            D::IDC_LOW_BAR,
            D::IDC_HIGH_TEXT,
            D::IDC_HIGH_BAR,
            {D::IDC_SCALE_1, D::IDC_SCALE_2, D::IDC_SCALE_256, D::IDC_SCALE_512, D::IDC_SCALE_768, D::IDC_SCALE_1024},
            D::IDC_REFRESH,
            D::IDC_UPDATE,
            D::IDC_APPLY};
  }

  // The template of the dialog with these ids and caption.
  static afxui::DialogTemplate dialogTemplate(const Ids& ids, const char* caption);

  CArrayMEDataSetqv* dataSets = nullptr;  // none owned
  CMEGDataqv* megData = nullptr;
  CMDTrialqv* trial = nullptr;
  int polarityView = 0;
  CString lowText, highText;
  CScrollBar lowBar, highBar;
  int colourScale = 1;  // radio index 0..5
  int fitRange = 0;
  CComboBox classBox;

 protected:
  CCxcStdSetDialog(const Ids& ids, CWnd* parent);

  // The view's settings into the dialog (Update, first show), the dialog's into the view (Apply,
  // Exit, a radio or the polarity), the view repainted, a class chosen (false: no data for it,
  // which is told), a limit bar scrolled; the class the view shows.
  virtual int reload() = 0;
  virtual int store() = 0;
  virtual void repaint() = 0;
  virtual bool takeClass(int selection) = 0;
  virtual void scrollLimit(bool low, UINT code, UINT pos) = 0;
  virtual int shownClass() const = 0;

  // With a fit asked for: the first selection of lo..hi into low and high, the fit cleared; false
  // with the range error told when the range is empty.
  bool fitLimits(double lo, double hi, double& low, double& high);
  // The texts of the limits over lo..hi and the bars at them on the scale of hi.
  void showLimits(double lo, double hi, double low, double high);
  void placeBars(double hi, double low, double high);
  // The text of a limit a bar has set.
  void showScrolled(bool low, double lo, double hi, double value);
  // The thumb of the low (high) bar after a scroll message, moved there (see rangebars).
  int scrolledTo(bool low, UINT code, UINT pos);
  // The bar step of a class range up to hi: |1.1 hi| / 1024.
  static double barStep(double hi);

  void DoDataExchange(CDataExchange* pDX) override;
  BOOL OnInitDialog() override;
  BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
  void OnOK() override;
  afx_msg void OnHScroll(UINT code, UINT pos, CScrollBar* bar);
  DECLARE_MESSAGE_MAP()

 private:
  void chooseClass();
  const Ids& ids_;
};
