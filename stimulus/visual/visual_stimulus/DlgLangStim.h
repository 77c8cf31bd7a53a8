// CDlgLangStimOne ("Language Stimulation ") edits one language stimulus or makes many from a
// multi-line text; CDlgVLangMultiSettings ("Language Multiple Settings") holds settings applied
// to many language stimuli at once.
#pragma once

#include "stimulus/visual/visual_stimulus/FixPoint.h"

#include "afx/Collections.h"
#include "afxui/Gdi.h"
#include "afxui/RichEdit.h"
#include "afxui/afxui.h"

class CStimParaqvVisualqvLanguageqv;

inline constexpr UINT IDD_DLG_LANG_STIM_ONE = 19173;
inline constexpr UINT IDD_DLG_VLANG_MULTI_SETTINGS = 19174;
inline constexpr UINT IDI_LANG_STIM = 19184;  // the window icon of both dialogs
inline constexpr UINT IDC_BUTTON_LANG_BACKGROUND = 19006;
inline constexpr UINT IDC_BUTTON_LANG_TEXT_COLOR = 19005;
inline constexpr UINT IDC_BUTTON_LANG_FIXPOINT = 19014;
inline constexpr UINT IDC_BUTTON_LANG_INTERVAL_COLOR = 19019;  // "Background " in the settings
inline constexpr UINT IDC_BUTTON_LANG_PARSING = 19023;
inline constexpr UINT IDC_BUTTON_LANG_FONT = 19024;
inline constexpr UINT IDC_BUTTON_LANG_BASIC_SETUP = 19027;
inline constexpr UINT IDC_BUTTON_LANG_TEXT_BACKGROUND = 19028;
inline constexpr UINT IDC_CHECK_LANG_BACKGROUND = 19043;
inline constexpr UINT IDC_CHECK_LANG_TEXT_COLOR = 19044;
inline constexpr UINT IDC_CHECK_LANG_FIXPOINT = 19049;
inline constexpr UINT IDC_CHECK_LANG_FONT = 19050;
inline constexpr UINT IDC_CHECK_LANG_TRIM = 19051;
inline constexpr UINT IDC_CHECK_LANG_MULTIPLE = 19059;
inline constexpr UINT IDC_CHECK_LANG_INTERVAL = 19073;
inline constexpr UINT IDC_CHECK_LANG_TIME_CRITICAL = 19074;
inline constexpr UINT IDC_EDIT_LANG_INTERVAL = 19131;
inline constexpr UINT IDC_RICHEDIT_LANG_TEXT = 19147;
inline constexpr UINT IDC_EDIT_LANG_SHOW_TIME = 19150;
inline constexpr UINT IDC_EDIT_LANG_TRIALS = 19151;
inline constexpr UINT IDC_EDIT_LANG_TRIGGER = 19152;
inline constexpr UINT IDC_EDIT_LANG_NAME = 19167;
inline constexpr UINT IDC_EDIT_LANG_TRIM = 19262;

class CDlgLangStimOne : public CDialog {
  DECLARE_DYNAMIC(CDlgLangStimOne)

 public:
  enum { IDD = IDD_DLG_LANG_STIM_ONE };
  explicit CDlgLangStimOne(CWnd* parent = nullptr);
  ~CDlgLangStimOne() override;

  // The dialog's values into the item: 1; 0 without item.
  int applySettings2Stim();
  // The item's values into the dialog and its controls: 1; 0 without item.
  int showSettings();
  // The text's non-empty lines, split at CR LF, LF or CR, into the line array.
  void parseLines();

  CString m_strText = CString("Text Stim");
  float m_fShowTime = 300.0f;
  int m_nTrials = 30;
  float m_fInterval = 300.0f;
  int m_nTrigger = 1;
  int m_bFixPoint = 0;
  CString m_strName = CString("VisualLang");
  COLORREF m_crIntvl = 0;
  COLORREF m_crStimBkgrnd = 0;
  COLORREF m_crTextBkgrnd = 0;
  COLORREF m_crText = 0x00FFFFFF;
  LOGFONTW m_logFont;
  int m_bInterval = 1;
  CStimParaqvVisualqvLanguageqv* m_pStimPara = nullptr;  // not owned
  CFixPointqv m_fixPoint;
  CStringArray m_arrLines;
  int m_bMultiple = 0;
  int m_bTimeCritical = 0;
  bool m_bAllowMultiple = false;
  CRichEditCtrl m_ctlText;

 protected:
  void DoDataExchange(CDataExchange* pDX) override;
  BOOL OnInitDialog() override;
  void OnOK() override;
  void OnFixPointSetup();
  void OnFont();
  void OnFixPointCheck();
  void OnIntervalColor();
  void OnBackground();
  void OnTextBackground();
  void OnParsing();
  void OnTextChange();
  void OnBasicSetup();
  DECLARE_MESSAGE_MAP()

 private:
  bool m_bFilling = false;  // the controls are being filled: their change notices are not the user's
  void fillControls();
};

class CDlgVLangMultiSettings : public CDialog {
  DECLARE_DYNAMIC(CDlgVLangMultiSettings)

 public:
  enum { IDD = IDD_DLG_VLANG_MULTI_SETTINGS };
  explicit CDlgVLangMultiSettings(CWnd* parent = nullptr);
  ~CDlgVLangMultiSettings() override;

  int m_bApplyTrim = 0;
  int m_bApplyFixPoint = 0;
  int m_bApplyFont = 1;
  int m_bApplyTextColor = 1;
  int m_bApplyBkgrndColor = 1;
  CString m_strTrim;
  CFixPointqv m_fixPoint;
  COLORREF m_crText = 0x00FFFFFF;
  COLORREF m_crBkgrnd = 0;
  int m_nPointSize = 660;
  LOGFONTW m_logFont;

 protected:
  void DoDataExchange(CDataExchange* pDX) override;
  BOOL OnInitDialog() override;
  void OnFixPointSetup();
  void OnFont();
  void OnTextColor();
  void OnBackground();
  DECLARE_MESSAGE_MAP()
};

// The given height, face "Arial", weight, character set, precisions, quality and pitch 0 and
// every other member as a fresh record holds it.
LOGFONTW arialLogFont(LONG height);
// Height 66, face "Arial", every other member 0: the language stimuli's font.
LOGFONTW defaultLanguageLogFont();
