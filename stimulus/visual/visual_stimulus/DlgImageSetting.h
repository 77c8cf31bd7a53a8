// CDlgImageSetting: "Image Stimulus-Advanced Settings", the presented size and place of an
// image stimulus, checked before they are written.
#pragma once

#include "afxui/afxui.h"

// Declares a modal dialog that edits copies of an image stimulus's size and locus settings. The
// caller passes the parameters and keeps them alive while the dialog runs; the dialog holds a
// plain pointer. The fields below carry the values between the parameters and the controls, filled
// in OnInitDialog and written back in OnOK.
class CStimParaqvVisualqvImage2Dqv;

inline constexpr UINT IDD_DLG_IMAGE_SETTING = 5002;
// Shares its number with the dialog template, which does no harm because templates and controls
// are looked up separately.
inline constexpr UINT IDC_RADIO_IMGSET_IMAGE_SIZE = 5002;
inline constexpr UINT IDC_RADIO_IMGSET_SCREEN_SIZE = 5004;
inline constexpr UINT IDC_RADIO_IMGSET_SET_SIZE = 5005;
inline constexpr UINT IDC_EDIT_IMGSET_WND_WIDTH = 5009;
inline constexpr UINT IDC_EDIT_IMGSET_WND_HEIGHT = 5010;
inline constexpr UINT IDC_EDIT_IMGSET_SCREEN_WIDTH = 5011;
inline constexpr UINT IDC_EDIT_IMGSET_SCREEN_HEIGHT = 5012;
inline constexpr UINT IDC_EDIT_IMGSET_SET_WIDTH = 5013;
inline constexpr UINT IDC_EDIT_IMGSET_SET_HEIGHT = 5014;
inline constexpr UINT IDC_RADIO_IMGSET_FIT_CENTER = 5000;
inline constexpr UINT IDC_RADIO_IMGSET_SET_LOCUS = 5001;
inline constexpr UINT IDC_EDIT_IMGSET_WND_LOCUS_X = 5003;
inline constexpr UINT IDC_EDIT_IMGSET_WND_LOCUS_Y = 5006;
inline constexpr UINT IDC_EDIT_IMGSET_SCREEN_LOCUS_X = 5007;
inline constexpr UINT IDC_EDIT_IMGSET_SCREEN_LOCUS_Y = 5008;
inline constexpr UINT IDC_EDIT_IMGSET_SET_LOCUS_X = 5015;
inline constexpr UINT IDC_EDIT_IMGSET_SET_LOCUS_Y = 5016;
inline constexpr UINT IDC_CHECK_IMGSET_CONSTRAIN = 5018;
inline constexpr UINT IDC_CHECK_IMGSET_HIGH_QUALITY = 5017;

class CDlgImageSetting : public CDialogEx {
  DECLARE_DYNAMIC(CDlgImageSetting)

 public:
  enum { IDD = IDD_DLG_IMAGE_SETTING };
  explicit CDlgImageSetting(CStimParaqvVisualqvImage2Dqv* para, CWnd* parent = nullptr);
  ~CDlgImageSetting() override;

  CStimParaqvVisualqvImage2Dqv* m_pImagePara = nullptr;  // not owned
  // Index of the chosen size button: 0 image, 1 screen, 2 set.
  int m_nSizeMode = 0;
  int m_nWndWidth = 0, m_nWndHeight = 0;
  int m_nScreenWidth = 0, m_nScreenHeight = 0;
  int m_nSetWidth = 0, m_nSetHeight = 0;
  // Index of the chosen locus button: 0 fit center, 1 set locus.
  int m_nLocusMode = 0;
  int m_nWndLocusX = 0, m_nWndLocusY = 0;
  int m_nScreenLocusX = 0, m_nScreenLocusY = 0;
  // May be negative, as long as some part of the set size still reaches the screen.
  int m_nSetLocusX = 0, m_nSetLocusY = 0;
  CString m_strTitle;
  int m_bConstrainProportion = 0;
  // An int for DDX_Check; OnOK turns it into a bool for the picture.
  int m_bDrawHighQuality = 0;

 protected:
  void DoDataExchange(CDataExchange* pDX) override;
  BOOL OnInitDialog() override;
  // Writes only when the set size and locus leave the picture visible; closes with OK either way.
  void OnOK() override;
};
