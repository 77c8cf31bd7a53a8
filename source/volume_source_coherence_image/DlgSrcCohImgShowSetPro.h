// CDlgSrcCohImgShowSetPro, "Network (Graph Small World or Coherence) Image  Settings": how the
// images of a network image set are coloured (activation and suppression cuts by scroll bar,
// display limits, colour scale and ratio, absolute threshold, how several images are mixed), for
// the current image or, with "All Files", for every image of the set. Modeless; the set makes it
// on its first showSamSettingDlg and keeps it.
#pragma once

#include "afxui/afxui.h"

#include "afx/String.h"

class CFaceVolumSourceCoherenceImageqv;
class CVolumSourcCoherencImagqv;

class CDlgSrcCohImgShowSetPro : public CDialogEx {
  DECLARE_DYNAMIC(CDlgSrcCohImgShowSetPro)
 public:
  enum { IDD = 18579 };
  // Control ids of the template.
  enum : int {
    IDC_ONE_SLICE = 18560,
    IDC_ALL_SLICES = 18561,
    IDC_SLICE_EDIT = 18569,
    IDC_SCALE_1 = 18526,
    IDC_SCALE_2 = 18527,
    IDC_SCALE_256 = 18525,
    IDC_SCALE_512 = 18531,
    IDC_SCALE_768 = 18532,
    IDC_RATIO = 18516,
    IDC_MODE_ACTIVE = 18528,
    IDC_MODE_VISIBLE = 18530,
    IDC_MODE_ALL = 18529,
    IDC_AVERAGE = 18512,
    IDC_USE_THRESHOLD = 30000,
    IDC_THRESHOLD = 18570,
    IDC_ACTIVATION_TEXT = 18552,
    IDC_ACTIVATION_BAR = 18533,
    IDC_SUPPRESSION_TEXT = 18556,
    IDC_SUPPRESSION_BAR = 18534,
    IDC_LIMIT_ACTIVE = 18517,
    IDC_LIMIT_SUPPRESS = 18518,
    IDC_ALL_FILES = 18513,
    IDC_APPLY_ALL = 18504,
    IDC_APPLY = 18503,
  };
  CDlgSrcCohImgShowSetPro();
  ~CDlgSrcCohImgShowSetPro() override;

  // The controls from the set's current image and the set; 0 (the image forgotten) when the set
  // has no current image.
  int loadSettings();
  // The taken controls into the current image, or every image of the list with "All Files";
  // 0 without a current image.
  int applySettings();
  // Moves the current image's display identifier on and has the views repaint: through the
  // update callback when there is one, else by invalidating the parent window.
  void notifyViewers();
  // Refits the display of the current image, or of every image with "All Files".
  void refocus();

  CString activationText = CString("Activation (0-0)");
  CScrollBar suppressionBar;
  CString suppressionText = CString("Suppression (0-0)");
  CScrollBar activationBar;
  double activationLimit = 0;
  double suppressionLimit = 0;
  double absoluteThreshold = 0.5;
  int useAbsoluteThreshold = 1;  // shown only; nothing reads it
  double ratio = 1.0;
  int average = 0;
  int allFiles = 0;
  int colorMode = -1;  // 0 "1 ", 1 "2 ", 2 "256", 3 "512", 4 "768"
  int showMode = -1;   // 0 "Active", 1 "Visible", 2 "All"
  CFaceVolumSourceCoherenceImageqv* set = nullptr;  // not owned
  CVolumSourcCoherencImagqv* image = nullptr;       // the edited image, held by the set
  int componentID = 0;
  int componentOffset0 = 0;
  CEdit sliceEdit;  // edit 18569, unused
  CWnd* parent = nullptr;
  int (*updateCallback)(bool) = nullptr;

 protected:
  BOOL OnInitDialog() override;
  void DoDataExchange(CDataExchange* pDX) override;
  void OnOK() override;
  void OnCancel() override;
  afx_msg void OnHScroll(UINT code, UINT pos, CScrollBar* bar);
  afx_msg void onApply();
  afx_msg void onApplyAll();
  afx_msg void onColorScale();
  afx_msg void onSliceData();
  afx_msg void onAverage();
  afx_msg void onModeActive();
  afx_msg void onModeVisible();
  afx_msg void onModeAll();
  afx_msg void onLimitsChanged();
  afx_msg void onTakeControls();
  DECLARE_MESSAGE_MAP()

 private:
  // The edited image while the set still holds it, else the set's current image (or null): the
  // set may have deleted the image since the window last loaded.
  CVolumSourcCoherencImagqv* liveImage();
  void invalidateParent();
  // Fills the controls without reacting to the text changes that filling sends.
  void fillControls();
  void scrollActivation(UINT code, UINT pos);
  void scrollSuppression(UINT code, UINT pos);
  bool m_ready = false;
};
