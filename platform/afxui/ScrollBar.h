// Scroll bar controls (CScrollBar, a SCROLLBAR row of a dialog template or made in code) with
// their range, page and position (SCROLLINFO), and the WM_HSCROLL / WM_VSCROLL messages they
// send to their parent. As in Win32 the bar itself never moves its thumb for good: an arrow or
// page click only sends SB_LINE... / SB_PAGE... and SB_ENDSCROLL, dragging the thumb sends
// SB_THUMBTRACK with the tracked position and, when released, SB_THUMBPOSITION; the thumb
// stays where the program puts it (SetScrollPos, SetScrollInfo) and goes back to that place
// after a drag the program did not follow.
#pragma once

#include "afxui/Controls.h"
#include "afxui/Wnd.h"

#include <vector>

inline constexpr UINT WM_HSCROLL = 0x0114;
inline constexpr UINT WM_VSCROLL = 0x0115;

// Scroll codes (low word of wParam); the high word holds the position for the two thumb codes.
inline constexpr UINT SB_LINEUP = 0, SB_LINELEFT = 0, SB_LINEDOWN = 1, SB_LINERIGHT = 1, SB_PAGEUP = 2,
                      SB_PAGELEFT = 2, SB_PAGEDOWN = 3, SB_PAGERIGHT = 3, SB_THUMBPOSITION = 4, SB_THUMBTRACK = 5,
                      SB_TOP = 6, SB_LEFT = 6, SB_BOTTOM = 7, SB_RIGHT = 7, SB_ENDSCROLL = 8;

inline constexpr UINT SIF_RANGE = 0x0001;
inline constexpr UINT SIF_PAGE = 0x0002;
inline constexpr UINT SIF_POS = 0x0004;
inline constexpr UINT SIF_DISABLENOSCROLL = 0x0008;
inline constexpr UINT SIF_TRACKPOS = 0x0010;
inline constexpr UINT SIF_ALL = SIF_RANGE | SIF_PAGE | SIF_POS | SIF_TRACKPOS;

struct SCROLLINFO {
  UINT cbSize = sizeof(SCROLLINFO);
  UINT fMask = 0;
  int nMin = 0;
  int nMax = 0;
  UINT nPage = 0;
  int nPos = 0;
  int nTrackPos = 0;
};
typedef SCROLLINFO* LPSCROLLINFO;

class CScrollBar : public CWnd {
  DECLARE_DYNAMIC(CScrollBar)
 public:
  // SBS_VERT (DialogTemplate.h) for an upright bar.
  BOOL Create(DWORD style, const RECT& rect, CWnd* parent, UINT id);

  // The position always lies within nMin ... nMax - (nPage - 1) (nMax when the page is 0); a
  // page is at most the whole range. SetScrollPos returns the previous position.
  int GetScrollPos() const;
  int SetScrollPos(int pos, BOOL redraw = TRUE);
  void GetScrollRange(LPINT minPos, LPINT maxPos) const;
  void SetScrollRange(int minPos, int maxPos, BOOL redraw = TRUE);
  // The fields of fMask; the track position is the thumb's while it is dragged, else the
  // position. Setting the track position is ignored, as in Win32.
  BOOL GetScrollInfo(LPSCROLLINFO info, UINT mask = SIF_ALL) const;
  BOOL SetScrollInfo(LPSCROLLINFO info, BOOL redraw = TRUE);
  // The greatest position the range and page allow.
  int GetScrollLimit() const;
  void ShowScrollBar(BOOL show = TRUE) { ShowWindow(show ? SW_SHOW : SW_HIDE); }
};

// ON_WM_HSCROLL(), ON_WM_VSCROLL(): afx_msg void OnHScroll(UINT code, UINT pos, CScrollBar*
// bar); pos is the 16-bit thumb position of SB_THUMBTRACK and SB_THUMBPOSITION (GetScrollInfo
// gives the full one). CWnd's do nothing.
namespace afxui::mm {
template <class T, class C>
MessageMapEntry scroll(UINT msg, void (C::*fn)(UINT, UINT, CScrollBar*)) {
  return {msg, 0, 0, 0, [fn](CCmdTarget* t, WPARAM w, LPARAM l) -> LRESULT {
            // The sender may be a slider or another control, handed on as the bar pointer as
            // the handlers expect; it is not a downcast, so no type is claimed for it.
            (static_cast<T*>(t)->*fn)(LOWORD(w), HIWORD(w),
                                      reinterpret_cast<CScrollBar*>(CWnd::FromHandle(reinterpret_cast<HWND>(l))));
            return 0;
          }};
}
}  // namespace afxui::mm
#define ON_WM_HSCROLL() ::afxui::mm::scroll<ThisClass>(WM_HSCROLL, &ThisClass::OnHScroll),
#define ON_WM_VSCROLL() ::afxui::mm::scroll<ThisClass>(WM_VSCROLL, &ThisClass::OnVScroll),

namespace afxui::input {
// What the user does to a scroll bar of a window: clicks an arrow or the track beside the
// thumb (SB_LINE... or SB_PAGE... codes) or goes to an end (SB_TOP / SB_BOTTOM, the Home and
// End keys), or drags the thumb through the positions given and lets it go. False when the
// control is not a usable scroll bar.
bool scrollClick(CWnd& window, int id, UINT code);
bool scrollDrag(CWnd& window, int id, const std::vector<int>& positions);
// One action by its scroll code: the clicks and ends as scrollClick; SB_THUMBTRACK or
// SB_THUMBPOSITION drag the thumb to `pos` and let it go there (SB_THUMBTRACK when it moves,
// SB_THUMBPOSITION, SB_ENDSCROLL).
bool scroll(CWnd& window, int id, UINT code, int pos = 0);
// The position the thumb is shown at.
int scrollThumb(CWnd& window, int id);
}  // namespace afxui::input
