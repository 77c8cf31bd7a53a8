// Files and folders dropped on a window. A window that called DragAcceptFiles(TRUE) gets
// WM_DROPFILES with a drop handle (wParam) listing the dropped paths in the order they were
// dragged; DragQueryFile reads them and DragFinish frees the handle.
//
//   void CMainFrame::OnDropFiles(HDROP drop) {
//     const UINT count = DragQueryFile(drop, 0xFFFFFFFF, nullptr, 0);
//     for (UINT i = 0; i < count; ++i) {
//       TCHAR path[MAX_PATH];
//       DragQueryFile(drop, i, path, MAX_PATH);
//       ...
//     }
//     DragFinish(drop);
//   }
#pragma once

#include "afx/Geometry.h"
#include "afx/String.h"
#include "afxui/MessageMap.h"

#include <vector>

inline constexpr int MAX_PATH = 260;

// index 0xFFFFFFFF: the number of paths. Otherwise the path's length in characters (without
// the terminator); with a buffer it is copied, cut to size - 1 characters and terminated.
UINT DragQueryFile(HDROP drop, UINT index, LPTSTR buffer, UINT size);
// Where the drop happened, in the window's client pixels; FALSE when it was outside it.
BOOL DragQueryPoint(HDROP drop, POINT* point);
void DragFinish(HDROP drop);

namespace afxui {
// A drop handle of paths (what a drop delivers; also for tests and for handing files on).
HDROP makeDrop(const std::vector<CString>& paths, CPoint point = CPoint(0, 0));
}  // namespace afxui
