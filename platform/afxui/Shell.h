// ShellExecute: the desktop opens a web address, a mailto: link or a file with the program the
// user chose for it. It goes through a replaceable handler: the desktop's opener in the
// program, a recorder in tests.
#pragma once

#include "afx/String.h"
#include "afxui/Wnd.h"

#include <functional>

// What ShellExecute returns: above 32 when the request was handed on.
inline constexpr INT_PTR SE_ERR_NOASSOC = 31;
inline constexpr INT_PTR SE_ERR_FNF = 2;

// The operation ("open", or null for the default one), what to open, its parameters and the
// folder to start in; the show state is not used. Nonzero above 32 on success; SE_ERR_FNF for
// nothing to open, SE_ERR_NOASSOC when the desktop could not open it.
HINSTANCE ShellExecute(HWND window, LPCTSTR operation, LPCTSTR file, LPCTSTR parameters, LPCTSTR directory,
                       int showCommand);

namespace afxui {
struct ShellRequest {
  CString operation;  // "open" when none was given
  CString file;
  CString parameters;
  CString directory;
};
// true when the request was handed on.
using ShellHandler = std::function<bool(const ShellRequest& request)>;
// The previous handler; an empty one restores the desktop's opener.
ShellHandler setShellHandler(ShellHandler handler);
}  // namespace afxui
