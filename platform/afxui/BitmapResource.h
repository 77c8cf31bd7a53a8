// Bitmap resources by name or number. The program (or a test) registers the picture each
// resource stands for; loading an unregistered
// name fails as loading a missing resource does.
#pragma once

#include "afx/String.h"
#include "afxui/Gdi.h"

#include <functional>

class CButton;
class CDC;
class CWnd;
struct HICON__;

namespace afxui {
// A copy of the picture becomes the resource (names are compared ignoring case).
void registerBitmapResource(const CString& name, const CBitmap& picture);
void registerBitmapResource(UINT id, const CBitmap& picture);
// The resource's picture into bitmap (replacing what it held); FALSE when there is none.
BOOL loadBitmapResource(CBitmap& bitmap, const CString& name);
BOOL loadBitmapResource(CBitmap& bitmap, UINT id);
// The picture a BS_BITMAP button shows instead of its text (MFC's CButton::SetBitmap): a copy of
// `picture`. FALSE when the button has no control or the picture no pixels.
BOOL setButtonBitmap(CButton& button, const CBitmap& picture);
// The size of the picture a button shows; (0, 0) without one.
CSize buttonBitmapSize(const CButton& button);
// The picture a static control shows in place of its text (an SS_BITMAP static given its
// bitmap): a copy of `picture`. FALSE when the control is no static or the picture has no pixels.
BOOL setStaticBitmap(CWnd& control, const CBitmap& picture);
// The size of the picture a static control shows; (0, 0) without one.
CSize staticBitmapSize(const CWnd& control);

// The picture of an icon resource: `draw` paints it into a 32 x 32 DC filled white, when the
// icon is first shown. An icon without one is shown as a placeholder marked with its number.
// False when the id has a picture already (the first stays).
bool registerIconPicture(UINT id, std::function<void(CDC& dc)> draw);
class IconPictureRegistration {
 public:
  IconPictureRegistration(UINT id, std::function<void(CDC& dc)> draw) { registerIconPicture(id, std::move(draw)); }
};
// The 32 x 32 picture an icon shows into bitmap; FALSE for a null icon or without a screen.
BOOL iconBitmap(HICON__* icon, CBitmap& bitmap);
}  // namespace afxui
