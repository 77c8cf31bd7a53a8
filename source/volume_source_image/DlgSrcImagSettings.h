// CDlgSrcImagSettings, "CTF Source Imaging  Settings": how the images of one facade are shown
// (values and components, colour scheme and ratio, show cuts by slider, display limits, the
// facade's colour source and averaging), for the current image or all images.
#pragma once

#include "afxui/afxui.h"

#include "afx/String.h"

class CFaceVolumSourceImageqv;
class CVolumSourcImagqv;

class CDlgSrcImagSettings : public CDialogEx {
  DECLARE_DYNAMIC(CDlgSrcImagSettings)
 public:
  enum { IDD = 18136 };
  CDlgSrcImagSettings();
  ~CDlgSrcImagSettings() override;

  // Refits the shown range of the current slice (of all images with "All Files") and refills
  // the two lists from the image.
  void focusStep();
  // The controls from the facade and its current image; 0 without a current image.
  int loadStep();
  // The controls into the current image or all images. allFiles -1 keeps the check box's
  // value, 0 or 1 sets it after the controls are read. 0 without a current image.
  int storeStep(int allFilesScope = -1);
  // Tells the renderers the shown data changed and repaints the viewers and the colour bar.
  void redrawStep();

  CFaceVolumSourceImageqv* facade = nullptr;
  CVolumSourcImagqv* image = nullptr;
  CDialog** colorBarField = nullptr;  // the facade's colour-bar window field
  int allFiles = 0;
  int viewMode = 0;
  int component = 0;
  int component1 = 0;
  int component2 = 0;
  int colorMode = -1;
  double ratio = 1.0;
  int colorSource = -1;
  int average = 0;
  double upper[3] = {0, 0, 0};
  double lower[3] = {0, 0, 0};
  CString activationText[3] = {CString("Activation (0-0)"), CString("Activation2(0-0)"), CString("Activation3(0-0)")};
  CString suppressionText[3] = {CString("Suppression (0-0)"), CString("Suppression2(0-0)"),
                                CString("Suppression3(0-0)")};
  CComboBox viewModeBox;
  CComboBox componentBox;
  CScrollBar activationBar[3];
  CScrollBar suppressionBar[3];

 protected:
  BOOL OnInitDialog() override;
  void DoDataExchange(CDataExchange* pDX) override;
  void OnOK() override;
  afx_msg void OnHScroll(UINT code, UINT pos, CScrollBar* bar);
  afx_msg void onApply();
  afx_msg void onApplyAll();
  afx_msg void onColorScale();
  afx_msg void onSelchangeViewMode();
  afx_msg void onSelchangeComponent();
  afx_msg void onLimitsChanged();
  afx_msg void onSourceActive();
  afx_msg void onSourceVisible();
  afx_msg void onSourceAll();
  afx_msg void onAverage();
  afx_msg void onOneSlice();
  afx_msg void onAllSlices();
  afx_msg void onReadControls();
  DECLARE_MESSAGE_MAP()

 private:
  // The image when the facade still holds it, else the facade's current image.
  CVolumSourcImagqv* liveImage();
  // The view-mode list and the component list from the image; the component index kept below
  // componentLimit.
  void fillLists(long long componentLimit);
  bool m_ready = false;
};
