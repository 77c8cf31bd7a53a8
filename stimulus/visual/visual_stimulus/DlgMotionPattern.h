// CDlgMotionPattern: the "Motion pattern dialog" of the motion kind.
#pragma once

#include "afxui/afxui.h"

#include <memory>

// Declares the modal dialog that edits one motion stimulus item, together with the control ids
// that its template, message map and data exchange share. The public members mirror the controls:
// they are filled from the item when the dialog opens and written back to it on OK. The item is
// the caller's or one the dialog makes for itself, and getItem reaches it in both cases.
class CStimParaqvVisualqvMotionqv;

inline constexpr UINT IDD_DLG_MOTION_PATTERN = 19175;
inline constexpr UINT IDC_BUTTON_MO_BACKGROUND = 19009;
inline constexpr UINT IDC_BUTTON_MO_FOREGROUND = 19011;
inline constexpr UINT IDC_BUTTON_MO_FIXPOINT = 19014;
inline constexpr UINT IDC_BUTTON_MO_LOAD_IMAGE = 19015;
inline constexpr UINT IDC_BUTTON_MO_INTERVAL_COLOR = 19018;
// Control ids need to be unique only within one dialog; the Basic Setup buttons of the language
// and pattern-reversal dialogs use 19027 too.
inline constexpr UINT IDC_BUTTON_MO_BASIC_SETUP = 19027;
inline constexpr UINT IDC_CHECK_MO_SHOW_FIXPOINT = 19068;
inline constexpr UINT IDC_CHECK_MO_SHOW_INTERVAL = 19069;
inline constexpr UINT IDC_EDIT_MO_END_X = 19090;
inline constexpr UINT IDC_EDIT_MO_END_Y = 19091;
inline constexpr UINT IDC_EDIT_MO_HEIGHT = 19096;
inline constexpr UINT IDC_EDIT_MO_NAME = 19100;
inline constexpr UINT IDC_EDIT_MO_INTERVAL = 19101;
inline constexpr UINT IDC_EDIT_MO_SPEED = 19112;
inline constexpr UINT IDC_EDIT_MO_START_X = 19113;
inline constexpr UINT IDC_EDIT_MO_START_Y = 19114;
inline constexpr UINT IDC_EDIT_MO_STEPS = 19115;
inline constexpr UINT IDC_EDIT_MO_TRIAL = 19124;
inline constexpr UINT IDC_EDIT_MO_TRIGGER = 19125;
inline constexpr UINT IDC_EDIT_MO_WIDTH = 19127;
// The numeric order of these three ids is not the radio order: m_nShapeRadio follows the order of
// the buttons in the template.
inline constexpr UINT IDC_RADIO_MO_ELLIPSE = 19137;
inline constexpr UINT IDC_RADIO_MO_IMAGE = 19138;
inline constexpr UINT IDC_RADIO_MO_RECTANGLE = 19139;

class CDlgMotionPattern : public CDialog {
  DECLARE_DYNAMIC(CDlgMotionPattern)

 public:
  enum { IDD = IDD_DLG_MOTION_PATTERN };
  // Edits the item; without one it edits an item of its own.
  explicit CDlgMotionPattern(CStimParaqvVisualqvMotionqv* item = nullptr, CWnd* parent = nullptr);
  ~CDlgMotionPattern() override;

  // Not null once the dialog is constructed. An item the dialog made itself is destroyed with it,
  // so it must not be used after that.
  CStimParaqvVisualqvMotionqv* getItem() const { return m_pItem; }

  int m_nShapeRadio = 1;  // 0 image, 1 rectangle, 2 ellipse (the radios' order)
  // The initial sizes, points and counts give way to the item's values in OnInitDialog.
  int m_nWidth = 30;
  int m_nHeight = 30;
  CString m_strName;
  int m_nStartX = 10;
  int m_nStartY = 10;
  int m_nEndX = 600;
  int m_nEndY = 600;
  int m_nSteps = 10;
  int m_nSpeed = 300;
  int m_nTrial = 10;
  int m_nInterval = 300;
  int m_nTrigger = 1;
  // An int and not a bool because DDX_Check exchanges an int.
  int m_bShowFixPoint = 0;
  int m_bShowInterval = 0;

 protected:
  void DoDataExchange(CDataExchange* pDX) override;
  BOOL OnInitDialog() override;
  void OnOK() override;
  void OnShape();
  void OnShowFixPoint();
  void OnShowInterval();
  void OnFixPoint();
  void OnIntervalColor();
  void OnBackground();
  void OnForeground();
  void OnLoadImage();
  void OnBasicSetup();
  DECLARE_MESSAGE_MAP()

 private:
  void loadFromItem();
  bool applyToItem();
  void enableControls();
  // Empty when the caller passed an item; otherwise it owns what m_pItem points to.
  std::unique_ptr<CStimParaqvVisualqvMotionqv> m_pOwned;
  CStimParaqvVisualqvMotionqv* m_pItem;
};
