// CBioAnaDataRnd2D06Special: the popup zoom window of the bio-image renderer, made on first
// use and owned by the renderer.
#pragma once

#include "display/bio_render/BioAnaDataRnd2D05FullScrn.h"

#include <memory>

class CDlgPopupZoom;
class CWnd;

class CBioAnaDataRnd2D06Special : public CBioAnaDataRnd2D05FullScrn {
 public:
  CBioAnaDataRnd2D06Special();
  ~CBioAnaDataRnd2D06Special();

  // Makes the popup on first use, gives it the window, its DC, the point (client coordinates
  // of the window) and the zoom, and shows it as 400 x 400 pixels with its corner 200 up and
  // left of the point on the screen; 0.
  int showPopupZoomWnd(CWnd* window, CDC* dc, CPoint point, float zoom);
  // Hides the popup when there is one and lets go of the viewer it was showing; 1.
  int hidePopupZoomWnd(CWnd* window);

  CDlgPopupZoom* popupZoomDlg() const { return m_popup.get(); }

 private:
  std::unique_ptr<CDlgPopupZoom> m_popup;  // owned; the only copy
};
