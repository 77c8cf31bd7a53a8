// CDlgSrcImagAnalysis, "Analysis of Magnetic-Electrical Source Imaing ": one dialog for the
// whole program that gathers measurement texts of an image in a result text, sets the image's
// show cuts, measures points and regions, exports the image as text and saves the result.
#pragma once

#include "afxui/afxui.h"
#include "afxui/RichEdit.h"

#include "afx/String.h"

class CFaceVolumSourceImageqv;
class CVolumSourcImagqv;

class CDlgSrcImagAnalysis : public CDialogEx {
  DECLARE_DYNAMIC(CDlgSrcImagAnalysis)
 public:
  enum { IDD = 18133 };
  CDlgSrcImagAnalysis();
  ~CDlgSrcImagAnalysis() override;

  // The facade's current image becomes the dialog's; 1 when there is one.
  int loadStep();
  void appendResult(const CString& text);
  // The result file: the character count plus one as a little-endian int64, then the text and
  // a terminating zero in UTF-16. 1 when written; 0 (with a message) when it could not be.
  int writeResultFile(const CString& path) const;
  // The facade forgets nothing else: a facade that ends makes the dialog drop it.
  void forgetFacade(const CFaceVolumSourceImageqv* ending);

  CFaceVolumSourceImageqv* facade = nullptr;
  CVolumSourcImagqv* image = nullptr;
  CWnd* viewer = nullptr;
  double cutPositive = 0.0;
  double cutNegative = 0.0;
  CString activationLabel;
  CString suppressionLabel;
  double point[3] = {0, 0, 0};
  double regionBegin[3] = {0, 0, 0};
  double regionEnd[3] = {0, 0, 0};
  int useThreshold = 0;
  int precise = 0;
  int component = 0;
  CComboBox componentBox;
  CRichEditCtrl resultEdit;
  CString result;

 protected:
  BOOL OnInitDialog() override;
  void DoDataExchange(CDataExchange* pDX) override;
  void OnOK() override;
  afx_msg void onApply();
  afx_msg void onGetData();
  afx_msg void onReset();
  afx_msg void onSave();
  afx_msg void onExport();
  afx_msg void onPointMeasure();
  afx_msg void onMouseValue();
  afx_msg void onRegionMeasure();
  afx_msg void onSelectValue();
  afx_msg void onAllMeasure();
  afx_msg void onSelchangeComponent();
  afx_msg void OnSize(UINT type, int cx, int cy);
  DECLARE_MESSAGE_MAP()

 private:
  // The dialog's image while its facade still holds it, else the facade's current image.
  CVolumSourcImagqv* liveImage();
  void measureRegion();
};
