// The two small dialogs of the image facade: CDlgSrcImagTransform ("Transform") exchanges and
// mirrors the axes of the current image; CDlgSrcImg6DSelect ("Source Imaging Selector") edits
// the facade's selection box with six sliders and cuts the images inside or outside it.
#pragma once

#include "afxui/afxui.h"

class C3DSelectqv;
class CFaceVolumSourceImageqv;
class CVolumSourcImagqv;

class CDlgSrcImagTransform : public CDialogEx {
  DECLARE_DYNAMIC(CDlgSrcImagTransform)
 public:
  enum { IDD = 18137 };
  CDlgSrcImagTransform();
  ~CDlgSrcImagTransform() override;

  // The image is taken from the facade at every click, so that an image the facade no longer
  // holds is never touched.
  CFaceVolumSourceImageqv* facade = nullptr;
  CWnd* viewer = nullptr;
  // The image the last button worked on (null when there was none).
  CVolumSourcImagqv* image = nullptr;

 protected:
  BOOL OnInitDialog() override;
  afx_msg void onAxis(UINT id);
  DECLARE_MESSAGE_MAP()
};

class CDlgSrcImg6DSelect : public CDialogEx {
  DECLARE_DYNAMIC(CDlgSrcImg6DSelect)
 public:
  enum { IDD = 18132 };
  CDlgSrcImg6DSelect();
  ~CDlgSrcImg6DSelect() override;

  // Slider ranges and values from the current image and the facade's box.
  void refresh();

  CFaceVolumSourceImageqv* facade = nullptr;
  C3DSelectqv* box = nullptr;  // the facade's own box
  CSliderCtrl sliders[6];      // width, height, depth, x, y, z
  int values[6] = {0, 0, 0, 0, 0, 0};
  int all = 0;

 protected:
  BOOL OnInitDialog() override;
  void DoDataExchange(CDataExchange* pDX) override;
  void OnOK() override;
  afx_msg void OnHScroll(UINT code, UINT pos, CScrollBar* bar);
  afx_msg void onShowSelector();
  afx_msg void onCut();
  afx_msg void onCrop();
  afx_msg void onApply();
  afx_msg void onExit();
  DECLARE_MESSAGE_MAP()

 private:
  CVolumSourcImagqv* currentImage();
};
