// CRichEditCtrl: the multi-line rich-edit control of dialog templates (plain text only), with the
// edit messages (cut, copy, paste, background colour) that the system's code sends to it.
#pragma once

#include "afx/Geometry.h"
#include "afx/String.h"
#include "afxui/Wnd.h"

// Clipboard and edit messages a control answers.
inline constexpr UINT WM_CUT = 0x0300;
inline constexpr UINT WM_COPY = 0x0301;
inline constexpr UINT WM_PASTE = 0x0302;
inline constexpr UINT WM_CLEAR = 0x0303;
inline constexpr UINT WM_UNDO = 0x0304;
inline constexpr UINT EM_GETSEL = 0x00B0;
inline constexpr UINT EM_SETSEL = 0x00B1;
inline constexpr UINT EM_REPLACESEL = 0x00C2;
inline constexpr UINT EM_SETREADONLY = 0x00CF;
inline constexpr UINT EM_EXLIMITTEXT = 0x0435;
inline constexpr UINT EM_SETBKGNDCOLOR = 0x0443;
inline constexpr UINT EM_GETEVENTMASK = 0x043B;
inline constexpr UINT EM_SETEVENTMASK = 0x0445;
// The notice a rich edit sends to its dialog only when asked for: EN_CHANGE after a change.
inline constexpr DWORD ENM_CHANGE = 0x00000001;

typedef struct _charrange {
  long cpMin = 0;
  long cpMax = 0;
} CHARRANGE;

// Bound to a template row of kind afxui::Control::RichEdit (DDX_Control or SubclassDlgItem).
// Character positions count UTF-16 units of the text with "\r\n" line ends taken as one "\r",
// as Rich Edit 2.0 does. Until bound, calls do nothing and return 0.
// Loads the rich edit library of Windows: the control is always there; TRUE.
inline BOOL AfxInitRichEdit2() { return TRUE; }

class CRichEditCtrl : public CWnd {
  DECLARE_DYNAMIC(CRichEditCtrl)
 public:
  // Selection; SetSel(0, -1) selects all, a negative start removes the selection.
  void SetSel(long start, long end);
  void SetSel(CHARRANGE& range) { SetSel(range.cpMin, range.cpMax); }
  void GetSel(long& start, long& end) const;
  void GetSel(CHARRANGE& range) const { GetSel(range.cpMin, range.cpMax); }
  CString GetSelText() const;
  // Replaces the selection (inserts at the caret without one).
  void ReplaceSel(const CString& text, BOOL canUndo = FALSE);
  void Clear();   // deletes the selection
  void Cut();     // selection to the clipboard and deleted
  void Copy() const;  // selection to the clipboard
  void Paste();
  BOOL Undo();
  BOOL CanUndo() const;
  void EmptyUndoBuffer();
  BOOL SetReadOnly(BOOL readOnly = TRUE);
  // Characters in the control (line ends count one each).
  long GetTextLength() const;
  int GetLineCount() const;
  int GetFirstVisibleLine() const;
  // Scrolls by lines (and characters for horizontal scrolling).
  BOOL LineScroll(int lines, int chars = 0);
  // Puts the caret at the end of the text and scrolls it into view.
  void scrollToEnd();
  void LimitText(long maxChars = 0);
  // Background colour: the system's window colour when useSystemColor, else `color`. Returns
  // the previous colour.
  COLORREF SetBackgroundColor(BOOL useSystemColor, COLORREF color);
  COLORREF backgroundColor() const;
  // The notices sent to the dialog (ENM_CHANGE: EN_CHANGE after the user's changes; none at
  // first, as Rich Edit sends none until asked). Returns the previous mask.
  DWORD SetEventMask(DWORD mask);
  DWORD GetEventMask() const;

 protected:
  LRESULT DefWindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
};
