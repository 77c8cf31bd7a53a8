// CDlgStimSelfRandom: the ranges and switches of an item's self-random times.
#pragma once

#include "afxui/afxui.h"

// Declares the modal editor for self-random limits, with public members that serve as the buffer
// between the controls and the borrowed object.
class CStimSelfRandomqv;

inline constexpr UINT IDD_DLG_STIM_SELF_RANDOM = 28502;
inline constexpr UINT IDC_EDIT_SELF_RANDOM_STIM_MIN = 28501;
inline constexpr UINT IDC_EDIT_SELF_RANDOM_STIM_MAX = 28502;
inline constexpr UINT IDC_CHECK_SELF_RANDOM_STIM_APPLY = 28504;
inline constexpr UINT IDC_CHECK_SELF_RANDOM_STIM_OVERTHROW = 28505;
inline constexpr UINT IDC_EDIT_SELF_RANDOM_INTVL_MIN = 28503;
inline constexpr UINT IDC_EDIT_SELF_RANDOM_INTVL_MAX = 28506;
inline constexpr UINT IDC_CHECK_SELF_RANDOM_INTVL_APPLY = 28507;
inline constexpr UINT IDC_CHECK_SELF_RANDOM_INTVL_OVERTHROW = 28508;

class CDlgStimSelfRandom : public CDialogEx {
  DECLARE_DYNAMIC(CDlgStimSelfRandom)

 public:
  enum { IDD = IDD_DLG_STIM_SELF_RANDOM };
  explicit CDlgStimSelfRandom(CStimSelfRandomqv* random = nullptr, CWnd* parent = nullptr);
  ~CDlgStimSelfRandom() override;

  // These values show when no object is given; otherwise OnInitDialog replaces them.
  float m_fStimMin = 200.0f, m_fStimMax = 600.0f;
  // Check states are int for DDX_Check. By default the ranges are not applied, while the overthrow
  // boxes are ticked.
  int m_bStimApply = 0, m_bStimOverthrow = 1;
  float m_fIntvlMin = 100.0f, m_fIntvlMax = 300.0f;
  int m_bIntvlApply = 0, m_bIntvlOverthrow = 1;

 protected:
  void DoDataExchange(CDataExchange* pDX) override;
  BOOL OnInitDialog() override;
  void OnOK() override;

 private:
  // May be null. It is not deleted here, so it must outlive the dialog.
  CStimSelfRandomqv* m_pRandom;
};
