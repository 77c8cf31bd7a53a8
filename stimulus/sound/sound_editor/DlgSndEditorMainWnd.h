// CDlgSndEditorMainWnd and CDlgSndEditorMainWndqv: the modeless "Sound Editor" window on one
// sound of its caller: the waveform control, its scroll bar, the edit and play commands and
// the mouse modes (select, move the selection, move the channel base lines).
#pragma once

#include "stimulus/sound/sound_editor/SndDataClip.h"
#include "stimulus/sound/sound_editor/StaticSndView.h"

#include "afxui/afxui.h"

inline constexpr UINT IDD_DLG_SND_EDITOR_MAIN_WND = 10006;
inline constexpr UINT IDI_SND_EDITOR = 10014;
inline constexpr UINT IDR_MENU_SND_EDITOR = 9001;
inline constexpr UINT IDC_STATIC_SND_VIEW = 9000;
inline constexpr UINT IDC_BUTTON_Y_ZOOM_IN = 9002;
inline constexpr UINT IDC_BUTTON_Y_ZOOM_OUT = 9003;
inline constexpr UINT IDC_BUTTON_X_ZOOM_IN = 9004;
inline constexpr UINT IDC_BUTTON_X_ZOOM_OUT = 9005;
inline constexpr UINT IDC_BUTTON_AUTOFIT_Y = 9006;
inline constexpr UINT IDC_BUTTON_AUTOFIT_X = 9007;
inline constexpr UINT ID_EDIT_PASTE_AS_FILE = 9009;
inline constexpr UINT IDC_BUTTON_CUT = 9010;
inline constexpr UINT IDC_BUTTON_PASTE = 9011;
inline constexpr UINT IDC_BUTTON_COPY = 9012;
inline constexpr UINT IDC_BUTTON_CROP = 9013;
inline constexpr UINT IDC_BUTTON_PLAY = 9014;
inline constexpr UINT IDC_BUTTON_STOP = 9015;
// The window's horizontal scroll bar, a bar along the bottom of the client area.
inline constexpr UINT IDC_SCROLLBAR_SND_VIEW = 9016;
inline constexpr UINT ID_EDIT_PASTE_AS_STIMULUS = 10013;
inline constexpr UINT ID_FILE_EXIT = 32771;
inline constexpr UINT ID_VIEW_SETUP_PARAMETERS = 32772;
// Menu items without behaviour of their own in this window.
inline constexpr UINT ID_EDIT_UNDO_SND = 32773;
inline constexpr UINT ID_EDIT_SELECT_ALL_SND = 32774;
inline constexpr UINT ID_EDIT_ADD_NOISE = 32775;
inline constexpr UINT ID_EDIT_ADD_TONE = 32776;
inline constexpr UINT ID_EDIT_ADD_SOUND = 32777;
inline constexpr UINT ID_EDIT_DATA_INFO = 32778;

// The one sound clipboard of every editor window of the process.
CSndDataClipqvx& sndEditorClipboard();

class CDlgSndEditorMainWnd : public CDialog {
  DECLARE_DYNAMIC(CDlgSndEditorMainWnd)
 public:
  enum { IDD = IDD_DLG_SND_EDITOR_MAIN_WND };
  using Callback = int (*)(int code, void* object);

  explicit CDlgSndEditorMainWnd(CWnd* parent = nullptr);
  ~CDlgSndEditorMainWnd() override;

  CSoundBankx* getSndData() const { return m_staticSndView.m_pSoundBank; }
  void setSndData(CSoundBankx* sound) { m_staticSndView.m_pSoundBank = sound; }
  // Range 0 to max(sound width, 100), page the waveform width, position the selection
  // begin's; disabled (not hidden) when everything is in view.
  void updateScrollBar();
  // The waveform control's rectangle in the window's client coordinates.
  CRect getViewRect() const;

  CStaticSndViewqv m_staticSndView;
  CScrollBar m_scrollBar;
  Callback m_pCallback = nullptr;

 protected:
  void DoDataExchange(CDataExchange* pDX) override;
  BOOL OnInitDialog() override;
  DECLARE_MESSAGE_MAP()
};

class CDlgSndEditorMainWndqv : public CDlgSndEditorMainWnd {
  DECLARE_DYNAMIC(CDlgSndEditorMainWndqv)
 public:
  explicit CDlgSndEditorMainWndqv(CWnd* parent = nullptr);
  ~CDlgSndEditorMainWndqv() override;

  int getMode() const { return m_staticSndView.m_nMode; }

 protected:
  void OnOK() override;
  void OnCancel() override;
  afx_msg void OnYZoomIn();
  afx_msg void OnYZoomOut();
  afx_msg void OnXZoomIn();
  afx_msg void OnXZoomOut();
  afx_msg void OnAutofitY();
  afx_msg void OnAutofitX();
  afx_msg void OnCopy();
  afx_msg void OnCut();
  afx_msg void OnCrop();
  afx_msg void OnPaste();
  afx_msg void OnPlay();
  afx_msg void OnStop();
  afx_msg void OnPasteAsStimulus();
  afx_msg void OnPasteAsFile();
  afx_msg void OnSetupParameters();
  afx_msg void OnExit();
  afx_msg void OnUpdateSelectionCommand(CCmdUI* ui);
  afx_msg void OnUpdateClipCommand(CCmdUI* ui);
  afx_msg void OnInitMenuPopup(CMenu* popup, UINT index, BOOL sysMenu);
  afx_msg void OnLButtonDown(UINT flags, CPoint point);
  afx_msg void OnMouseMove(UINT flags, CPoint point);
  afx_msg void OnLButtonUp(UINT flags, CPoint point);
  afx_msg void OnHScroll(UINT code, UINT pos, CScrollBar* bar);
  afx_msg void OnSize(UINT type, int cx, int cy);
  DECLARE_MESSAGE_MAP()

 private:
  void redraw(bool erase = true);
  // The view's point of a window client point.
  CPoint toView(CPoint point) const;
  bool captured() const;
};
