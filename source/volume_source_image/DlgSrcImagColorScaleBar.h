// The two colour windows of the image facade: the colour scale bar of the current image and the
// legend (name and colour) of the shown images. Both are modeless, without controls, and
// repaint at every resize and double click.
#pragma once

#include "afxui/afxui.h"

class CFaceVolumSourceImageqv;

class CDlgSrcImagColorScaleBar : public CDialogEx {
  DECLARE_DYNAMIC(CDlgSrcImagColorScaleBar)
 public:
  enum { IDD = 18140 };
  explicit CDlgSrcImagColorScaleBar(CWnd* parent = nullptr);

  CFaceVolumSourceImageqv* m_pFaceVolSrcImg = nullptr;  // not owned

  // The rectangle the bar or legend takes in a client rectangle: the second quarter across it.
  static CRect barRect(const CRect& client);

 protected:
  BOOL OnInitDialog() override;
  afx_msg void OnPaint();
  afx_msg void OnSize(UINT type, int cx, int cy);
  afx_msg LRESULT OnLButtonDblClk(WPARAM flags, LPARAM point);
  DECLARE_MESSAGE_MAP()
};

class CDlgSrcImagColorScaleBarMltVlm : public CDialogEx {
  DECLARE_DYNAMIC(CDlgSrcImagColorScaleBarMltVlm)
 public:
  enum { IDD = 18141 };
  explicit CDlgSrcImagColorScaleBarMltVlm(CWnd* parent = nullptr);

  CFaceVolumSourceImageqv* m_pFaceVolSrcImg = nullptr;  // not owned

 protected:
  afx_msg void OnPaint();
  afx_msg void OnSize(UINT type, int cx, int cy);
  afx_msg LRESULT OnLButtonDblClk(WPARAM flags, LPARAM point);
  DECLARE_MESSAGE_MAP()
};
