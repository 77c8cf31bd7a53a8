// The whole MFC window layer in one include.
#pragma once

#include "afxui/CommonDialogs.h"
#include "afxui/Controls.h"
#include "afxui/Cursor.h"
#include "afxui/DC.h"
#include "afxui/DataExchange.h"
#include "afxui/Dialog.h"
#include "afxui/Document.h"
#include "afxui/DialogTemplate.h"
#include "afxui/Gdi.h"
#include "afxui/Menu.h"
#include "afxui/MessageMap.h"
#include "afxui/RichEdit.h"
#include "afxui/Thread.h"
#include "afxui/Ui.h"
#include "afxui/Wnd.h"
