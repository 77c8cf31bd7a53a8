// CDlgPatternReversal: the "Block Board Settings" dialog of the pattern-reversal kind.
#pragma once

#include "afxui/afxui.h"

#include <memory>

// Declares the modal dialog for the board settings of a pattern-reversal item, and the control ids
// used by its template and handlers. The public members hold the values between the controls and
// the item: loadFromItem and applyToItem move them, each going through the data exchange. Settings
// are kept the same on the item's two boards. The dialog works on the caller's item or, when given
// none, on one it owns.
class CStimParaqvVisualqvPatternReversalqv;

inline constexpr UINT IDD_DLG_PATTERN_REVERSAL = 19176;
inline constexpr UINT IDC_BUTTON_PR_BACKGROUND = 19008;
inline constexpr UINT IDC_BUTTON_PR_FOREGROUND = 19010;
inline constexpr UINT IDC_BUTTON_PR_FIXPOINT = 19012;
inline constexpr UINT IDC_BUTTON_PR_BASIC_SETUP = 19027;
// The language dialogs use 19051 for another check box. The two do not clash because an id is
// looked up within its own dialog.
inline constexpr UINT IDC_CHECK_PR_FULL_BLOCK = 19051;
inline constexpr UINT IDC_CHECK_PR_FULL_SCREEN = 19052;
inline constexpr UINT IDC_CHECK_PR_CIRCLE = 19067;
inline constexpr UINT IDC_CHECK_PR_SIDE_EQUAL = 19070;
inline constexpr UINT IDC_EDIT_PR_BLOCK_HEIGHT = 19085;
inline constexpr UINT IDC_EDIT_PR_BLOCK_WIDTH = 19086;
inline constexpr UINT IDC_EDIT_PR_BOARD_HEIGHT = 19087;
inline constexpr UINT IDC_EDIT_PR_BOARD_WIDTH = 19088;
inline constexpr UINT IDC_EDIT_PR_INTERVAL = 19101;
inline constexpr UINT IDC_EDIT_PR_PRESENT_TIME = 19104;
inline constexpr UINT IDC_EDIT_PR_NAME = 19105;
inline constexpr UINT IDC_EDIT_PR_TRIAL = 19121;
inline constexpr UINT IDC_EDIT_PR_TRIGGER = 19122;
// These ids do not follow the order of the field numbers; m_nField counts the radios as the
// template lists them.
inline constexpr UINT IDC_RADIO_PR_FULL_FIELD = 19140;
inline constexpr UINT IDC_RADIO_PR_LEFT_DOWN = 19141;
inline constexpr UINT IDC_RADIO_PR_LEFT_HALF = 19142;
inline constexpr UINT IDC_RADIO_PR_LEFT_UP = 19143;
inline constexpr UINT IDC_RADIO_PR_RIGHT_DOWN = 19144;
inline constexpr UINT IDC_RADIO_PR_RIGHT_HALF = 19145;
inline constexpr UINT IDC_RADIO_PR_RIGHT_UP = 19146;

class CDlgPatternReversal : public CDialog {
  DECLARE_DYNAMIC(CDlgPatternReversal)

 public:
  enum { IDD = IDD_DLG_PATTERN_REVERSAL };
  // Edits the item; without one it edits an item of its own.
  explicit CDlgPatternReversal(CStimParaqvVisualqvPatternReversalqv* item = nullptr, CWnd* parent = nullptr);
  ~CDlgPatternReversal() override;

  // Never null after construction. When the dialog made the item itself, the pointer is good only
  // for the dialog's lifetime.
  CStimParaqvVisualqvPatternReversalqv* getItem() const { return m_pItem; }

  int m_nBoardWidth = 600;
  int m_nBoardHeight = 600;
  int m_nBlockWidth = 60;
  int m_nBlockHeight = 60;
  // The check box members are int because that is the type DDX_Check exchanges.
  int m_bFullScreen = 0;
  int m_bFullBlock = 0;
  int m_bCircle = 0;
  int m_bSideEqual = 0;
  // 0 full field, 1 right half, 2 left half, 3 right up, 4 right down, 5 left up, 6 left down. The
  // value is stored in the boards as it stands, so reordering the radios would change what saved
  // numbers mean.
  int m_nField = 0;
  CString m_strName;
  int m_nPresentTime = 300;
  // A float, as in the item, so the interval keeps its fraction.
  float m_fInterval = 0.0f;
  int m_nTrial = 30;
  int m_nTrigger = 1;

 protected:
  void DoDataExchange(CDataExchange* pDX) override;
  BOOL OnInitDialog() override;
  void OnOK() override;
  void OnFullScreen();
  void OnFullBlock();
  void OnCircle();
  void OnSideEqual();
  void OnFullField();
  void OnFixPoint();
  void OnBackground();
  void OnForeground();
  void OnBasicSetup();
  DECLARE_MESSAGE_MAP()

 private:
  void loadFromItem();  // the item's values into the members and the controls
  bool applyToItem();   // the controls into the item; false when a field does not parse
  // Sets the foreground colour when true and the background when false, on both boards.
  void chooseColour(bool foreground);
  // Holds an item only when the constructor was given none.
  std::unique_ptr<CStimParaqvVisualqvPatternReversalqv> m_pOwned;
  // The item being edited: the caller's, or the one in m_pOwned.
  CStimParaqvVisualqvPatternReversalqv* m_pItem;
};
