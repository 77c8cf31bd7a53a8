// Link controls (SysLink): text in which <a href="...">parts</a> (or <a>parts</a>) are links.
// A click on a link sends NM_CLICK to the parent with an NMLINK naming the link's index, id and
// address; the program decides what to open (ShellExecute, Shell.h). The window text is the
// text with its markup, as SetWindowText gave it.
#pragma once

#include "afxui/Wnd.h"

inline constexpr int MAX_LINKID_TEXT = 48;
inline constexpr int L_MAX_URL_LENGTH = 2084;

struct LITEM {
  UINT mask = 0;
  int iLink = 0;
  UINT state = 0;
  UINT stateMask = 0;
  TCHAR szID[MAX_LINKID_TEXT] = {};
  TCHAR szUrl[L_MAX_URL_LENGTH] = {};
};

struct NMLINK {
  NMHDR hdr;
  LITEM item;
};
typedef NMLINK* PNMLINK;

class CLinkCtrl : public CWnd {
  DECLARE_DYNAMIC(CLinkCtrl)
 public:
  BOOL Create(LPCTSTR text, DWORD style, const RECT& rect, CWnd* parent, UINT id);
};

namespace afxui::input {
// Clicks the link of that index in a link control; false without such a link.
bool clickLink(CWnd& window, int id, int linkIndex = 0);
}  // namespace afxui::input
