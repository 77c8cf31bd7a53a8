// CDlgFixPointSetup: the "Fixing point setup dialog" on a copy of a fixation mark's values.
#pragma once

#include "stimulus/visual/visual_stimulus/FixPoint.h"

#include "afxui/afxui.h"

// Defines the control ids and the class of a dialog that edits a fixation mark held by value, so
// the caller's own mark changes only when the caller copies the result back.
inline constexpr UINT IDD_DLG_FIXPOINT_SETUP = 19170;
inline constexpr UINT IDC_BUTTON_FIXPOINT_COLOR = 19007;
inline constexpr UINT IDC_EDIT_FIXPOINT_HEIGHT = 19092;
inline constexpr UINT IDC_EDIT_FIXPOINT_WIDTH = 19093;
inline constexpr UINT IDC_EDIT_FIXPOINT_X = 19094;
inline constexpr UINT IDC_EDIT_FIXPOINT_Y = 19095;
// The two shape ids must stay adjacent and in this order, because CheckRadioButton clears and sets
// buttons by id range.
inline constexpr UINT IDC_RADIO_FIXPOINT_CIRCLE = 19135;
inline constexpr UINT IDC_RADIO_FIXPOINT_RECT = 19136;
// DDX_Radio is given this id, so its button must remain the first of the placement group in the
// template.
inline constexpr UINT IDC_RADIO_FIXPOINT_USER_DEFINE = 19269;
inline constexpr UINT IDC_RADIO_FIXPOINT_IMAGE_CENTER = 19270;
inline constexpr UINT IDC_RADIO_FIXPOINT_SCREEN_CENTER = 19271;

class CDlgFixPointSetup : public CDialog {
  DECLARE_DYNAMIC(CDlgFixPointSetup)

 public:
  enum { IDD = IDD_DLG_FIXPOINT_SETUP };
  explicit CDlgFixPointSetup(CWnd* parent = nullptr);
  ~CDlgFixPointSetup() override;

  CFixPoint m_fixPoint;  // the values edited; the caller copies them in and out

 protected:
  void DoDataExchange(CDataExchange* pDX) override;
  BOOL OnInitDialog() override;
  void OnOK() override;
  void OnCircle();
  void OnRect();
  void OnColor();
  void OnScreenCenter();
  void OnSizeChange();
  DECLARE_MESSAGE_MAP()

 private:
  void centre();
};
