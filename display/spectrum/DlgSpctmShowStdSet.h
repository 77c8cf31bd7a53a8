// CDlgMegSpctmShowStdSet and CDlgEegSpctmShowStdSet: the modeless windows of the standard
// spectrum display settings (the range of the standard display, the colour count and the
// polarity view) of the drawer all spectrum windows of a facade share, with the up to 12
// windows they repaint on every change. Both are CDlgSpctmShowStdSet with their own template.
#pragma once

#include "afx/String.h"
#include "afx/Types.h"
#include "afxui/Controls.h"
#include "afxui/Dialog.h"
#include "afxui/ScrollBar.h"

class CArrayMEDataSetqv;
class CMDTrialqv;
class CMEGDataqv;
class CMEGSpctmDrawqv;
class CMEGSpctmShow2DFace;

// What the settings windows of the spectrum and cross-channel spectrum drawers share: the
// windows they repaint, the current trial and the colour scale's radio buttons.
namespace spctmsettings {
inline constexpr int maxControlledWindows = 12;
using ControlledWindows = CWnd* [maxControlledWindows];
// 0 for a null window or one in the list; else it takes the first empty slot (1), or, with no
// slot left, the full message ("Spectral settings control maximum 12 windows!" unless another
// is given) and 0.
int addControlledWindow(ControlledWindows& windows, CWnd* window,
                        const char* fullMessage = "Spectral settings control maximum 12 windows!");
// Invalidates every visible window of the list without erasing.
void repaintControlledWindows(const ControlledWindows& windows);
// The current dataset of the list (kept as it was without a list) and its current trial; 1
// when there is a trial.
int findCurrentTrial(CArrayMEDataSetqv* list, CMEGDataqv*& data, CMDTrialqv*& trial);
// The radio button of a colour count (256, 512, 768; anything else is 1024's) and back.
int colourIndexOf(int colourCount);
int colourCountOf(int index);
// A window of a spectrum facade, made hidden and without a parent on first use; false when it
// cannot be made.
template <class Dialog>
bool windowOnFirstUse(Dialog*& slot) {
  if (slot) return true;
  auto* dialog = new Dialog();
  if (!dialog->Create(Dialog::IDD)) {
    delete dialog;
    return false;
  }
  slot = dialog;
  return true;
}
// A list box's choice into each field; false, with nothing changed, when none is chosen.
template <class... Fields>
bool takeChoice(CComboBox& box, Fields&... fields) {
  const int s = box.GetCurSel();
  if (s < 0) return false;
  ((fields = s), ...);
  return true;
}
}  // namespace spctmsettings

class CDlgSpctmShowStdSet : public CDialogEx {
  DECLARE_DYNAMIC(CDlgSpctmShowStdSet)
 public:
  static constexpr int maxControlledWindows = spctmsettings::maxControlledWindows;
  enum : int {
    IDC_POLARITY = 2000, IDC_SELECT_LOW = 2040, IDC_SELECT_HIGH = 2041, IDC_TRIAL_MIN = 2042, IDC_TRIAL_MAX = 2043,
    IDC_CHANNEL_MIN = 2044, IDC_COLORS_1024 = 2045, IDC_COLORS_256 = 2046, IDC_COLORS_768 = 2047,
    IDC_COLORS_512 = 2048, IDC_APPLY = 2049, IDC_UPDATE = 2051, IDC_CHANNEL_MAX = 2052, IDC_LOW_LABEL = 2056,
    IDC_HIGH_LABEL = 2058, IDC_TYPE = 2083, IDC_KIND = 2086, IDC_GET_RANGE = 2089, IDC_CHECK_SPECTRUM = 2091,
    IDC_TRIAL_TO_SELECT = 2092, IDC_CHANNEL_TO_SELECT = 2094, IDC_LOW_BAR = 2095, IDC_REFRESH = 2096,
    IDC_RAW_DATA = 2098, IDC_HIGH_BAR = 2099, IDC_AUTOFIT_TRIAL = 2100, IDC_AUTOFIT_CHANNEL = 2101,
  };

  explicit CDlgSpctmShowStdSet(UINT templateId, CWnd* parent = nullptr) : CDialogEx(templateId, parent) {}
  ~CDlgSpctmShowStdSet() override = default;

  // 0 for a null window or one in the list; else it takes the first empty slot (1), or, with no
  // slot left, "Spectral settings control maximum 12 windows!" and 0.
  int addControlledWindow(CWnd* window);
  // The dialog from data and drawer; 0 without a current trial or with an empty data range.
  int updateControls();
  // The controls into the drawer's standard range and colour count. 1.
  int applyControls();
  int checkCurrentTrial();
  // A current trial whose dataset no worker is changing.
  bool usableTrial();
  void updateScrollBars();
  int scrollSelectLow(UINT code, UINT pos, CScrollBar* bar);
  int scrollSelectHigh(UINT code, UINT pos, CScrollBar* bar);
  // Half the larger magnitude as select high, |low| (0 for low <= 0) as select low, into the
  // drawer. 1.
  int autofitRange(double low, double high);
  // Invalidates every visible controlled window without erasing.
  void repaintControlledWindows();
  // What "Autofit Trial Data" does: half the larger magnitude of the range over all channels;
  // 0 (with "Spectral data range error!" for an empty range) when it cannot.
  int autofitTrialData();

  CMEGSpctmDrawqv* m_drawer = nullptr;
  CMEGSpctmShow2DFace* m_facade = nullptr;
  CArrayMEDataSetqv* m_dataSets = nullptr;
  CMEGDataqv* m_crntData = nullptr;
  CMDTrialqv* m_crntTrial = nullptr;
  int m_kind = 0;
  int m_type = 0;
  int m_groupMode = 0;
  int m_polarityView = 1;
  CComboBox m_kindCombo;
  CComboBox m_typeCombo;
  double m_selectLow = 0;
  double m_selectHigh = 1.0;
  double m_trialMin = 0;
  double m_trialMax = 0;
  double m_channelMin = 0;
  double m_channelMax = 0;
  CString m_lowLabel;
  CString m_highLabel;
  CScrollBar m_lowBar;
  CScrollBar m_highBar;
  int m_colorIndex = 0;
  int m_firstRange = 1;
  CWnd* m_controlled[maxControlledWindows] = {};

 protected:
  void DoDataExchange(CDataExchange* pDX) override;
  BOOL OnInitDialog() override;
  afx_msg void OnSelchangeKind();
  afx_msg void OnSelchangeType();
  afx_msg void OnPolarity();
  afx_msg void OnHScroll(UINT code, UINT pos, CScrollBar* bar);
  afx_msg void OnGetDataRange();
  afx_msg void OnSetTrialToSelect();
  afx_msg void OnSetChannelToSelect();
  afx_msg void OnCheckSpectrum();
  afx_msg void OnAutofitTrial();
  afx_msg void OnAutofitChannel();
  afx_msg void OnRawData();
  afx_msg void OnRefresh();
  afx_msg void OnUpdate();
  afx_msg void OnApply();
  DECLARE_MESSAGE_MAP()

 private:
  int scrollSelect(UINT code, UINT pos, CScrollBar* bar, bool low);
  void writeRange();
  // The range over all channels of the kind and type (recomputed or a kept one); false with
  // "Spectral data range error!" when it is empty.
  bool trialRange(int recompute, double& minimum, double& maximum);
  // A current trial whose dataset no worker is changing; false after telling the user which
  // is missing.
  bool spectraMayChange();
};

class CDlgMegSpctmShowStdSet : public CDlgSpctmShowStdSet {
  DECLARE_DYNAMIC(CDlgMegSpctmShowStdSet)
 public:
  enum { IDD = 2145 };
  explicit CDlgMegSpctmShowStdSet(CWnd* parent = nullptr) : CDlgSpctmShowStdSet(IDD, parent) {}
};

class CDlgEegSpctmShowStdSet : public CDlgSpctmShowStdSet {
  DECLARE_DYNAMIC(CDlgEegSpctmShowStdSet)
 public:
  enum { IDD = 2150 };
  explicit CDlgEegSpctmShowStdSet(CWnd* parent = nullptr) : CDlgSpctmShowStdSet(IDD, parent) {}
};
