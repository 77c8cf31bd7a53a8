// CDlgRandomPixel: the "Random pixel dialog" of the random-pixel kind, working on its item.
#pragma once

#include "afxui/afxui.h"

// Declares a dialog that holds a working copy of an item's settings in public members, exchanges
// them with its controls, and reaches the item through a pointer given at construction.
class CStimParaqvVisualqvRdmPixelqv;

inline constexpr UINT IDD_DLG_RANDOM_PIXEL = 19178;
inline constexpr UINT IDC_BUTTON_RP_SET_FIXPOINT = 19026;
inline constexpr UINT IDC_BUTTON_RP_BASIC_SETUP = 19027;
inline constexpr UINT IDC_CHECK_RP_BLUE = 19041;
inline constexpr UINT IDC_CHECK_RP_GREEN = 19053;
inline constexpr UINT IDC_CHECK_RP_RED = 19061;
inline constexpr UINT IDC_CHECK_RP_SHOW_FIXPOINT = 19068;
inline constexpr UINT IDC_CHECK_RP_GREY = 19083;
inline constexpr UINT IDC_EDIT_RP_INTERVAL = 19101;
inline constexpr UINT IDC_EDIT_RP_HEIGHT = 19120;
inline constexpr UINT IDC_EDIT_RP_Y = 19121;
inline constexpr UINT IDC_EDIT_RP_WIDTH = 19122;
inline constexpr UINT IDC_EDIT_RP_X = 19123;
inline constexpr UINT IDC_EDIT_RP_TRIAL = 19124;
// Control numbers need to be unique only within one dialog: 19125 is the trigger field here but
// the interval field in the random-dot dialog. Use the constants of the dialog at hand, never the
// other's.
inline constexpr UINT IDC_EDIT_RP_TRIGGER = 19125;
inline constexpr UINT IDC_CHECK_RP_CENTER = 19263;
inline constexpr UINT IDC_CHECK_RP_FULL_SCREEN = 19264;
inline constexpr UINT IDC_EDIT_RP_TIME = 19265;

class CDlgRandomPixel : public CDialog {
  DECLARE_DYNAMIC(CDlgRandomPixel)

 public:
  enum { IDD = IDD_DLG_RANDOM_PIXEL };
  explicit CDlgRandomPixel(CStimParaqvVisualqvRdmPixelqv* item, CWnd* parent = nullptr);
  ~CDlgRandomPixel() override;

  // Flags are ints rather than bool because DDX_Check exchanges an int check state.
  int m_bRed = 0, m_bGreen = 0, m_bBlue = 0, m_bGrey = 0;
  int m_nWidth = 400, m_nHeight = 400;
  int m_bFullScreen = 0, m_bCenter = 0;
  int m_nX = 0, m_nY = 0;
  int m_nTime = 300, m_nInterval = 300;
  int m_nTrial = 30, m_nTrigger = 1;
  int m_bShowFixPoint = 0;

 protected:
  void DoDataExchange(CDataExchange* pDX) override;
  BOOL OnInitDialog() override;
  void OnOK() override;
  void OnRed();
  void OnGreen();
  void OnBlue();
  void OnGrey();
  void OnSizeChange();
  void OnFullScreen();
  void OnCenter();
  void OnSetFixPoint();
  void OnBasicSetup();
  DECLARE_MESSAGE_MAP()

 private:
  void load();
  // Returns false, with the item untouched, when a field does not parse; it needs a non-null item,
  // which its callers check.
  bool apply();
  void centre();
  void show();
  // Not owned: the destructor leaves it alone, so the item must outlive the dialog. It may be
  // null, and handlers test it before use; load() and apply() do not.
  CStimParaqvVisualqvRdmPixelqv* m_pItem;
};
