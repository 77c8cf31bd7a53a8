// CDlgImageScramb, "Image Scramble": the box, steps and ranges of a grid scramble of a picture.
#pragma once

#include "afxui/afxui.h"

class CDlgImageScramb : public CDialogEx {
  DECLARE_DYNAMIC(CDlgImageScramb)
 public:
  enum { IDD = 2042 };
  explicit CDlgImageScramb(CWnd* parent = nullptr) : CDialogEx(IDD, parent) {}

  int m_nStartX = 0;
  int m_nEndX = 0;
  int m_nStartY = 0;
  int m_nEndY = 0;
  int m_nStepX = 1;
  int m_nStepY = 1;
  int m_nRangeX = 0;
  int m_nRangeY = 0;

 protected:
  void DoDataExchange(CDataExchange* pDX) override;
  BOOL OnInitDialog() override;
};
