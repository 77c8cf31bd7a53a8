// The shell's folder-picking dialog as a replaceable service: the program installs one that
// shows its folder dialog, tests a scripted one. Without a handler no folder is picked.
#pragma once

#include <functional>

#include "afx/String.h"

// The outcome of one folder pick.
enum class AcqFolderPickResult { Cancelled, Picked, NameFailed };

// Shows the dialog; on Picked fills folder with the chosen folder's full path.
using AcqFolderPickHandler = std::function<AcqFolderPickResult(CString& folder)>;

// Returns the previous handler; an empty handler removes it.
AcqFolderPickHandler setAcqFolderPickHandler(AcqFolderPickHandler handler);
// Runs the installed handler; Cancelled without one.
AcqFolderPickResult runAcqFolderPick(CString& folder);
