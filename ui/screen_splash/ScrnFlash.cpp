// The splash screen object: pictures from resources into its window.
#include "ui/screen_splash/ScrnFlash.h"

#include "afxui/BitmapResource.h"

CScrnFlash::CScrnFlash() = default;

CScrnFlash::~CScrnFlash() = default;

int CScrnFlash::setShowBmS(CString resourceName, DWORD showTime) {
  auto* picture = new CBitmap;
  // Until setShowBm takes the picture over, this function owns it and must delete it on failure;
  // any splash already set stays untouched.
  if (!afxui::loadBitmapResource(*picture, resourceName)) {
    delete picture;
    return 0;
  }
  return setShowBm(picture, showTime);
}

int CScrnFlash::setShowBmU(UINT resourceId, DWORD showTime) {
  auto* picture = new CBitmap;
  // Only the low word counts: 0x10065 loads resource 0x65.
  if (!afxui::loadBitmapResource(*picture, resourceId & 0xFFFF)) {
    delete picture;
    return 0;
  }
  return setShowBm(picture, showTime);
}

// Ownership passes on to the window here, so callers must not delete the picture afterwards.
int CScrnFlash::setShowBm(CBitmap* picture, DWORD showTime) { return m_wndSplash.setShowBm(picture, showTime); }

int CScrnFlash::setShowBmName(CBitmap* picture, DWORD showTime, CString) { return setShowBm(picture, showTime); }

DWORD CScrnFlash::getShowTime() const { return m_wndSplash.getShowTime(); }

int CScrnFlash::setForeground() { return m_wndSplash.setForeground(); }
