// The colour scale bar window and the legend window of the image facade.
#include "source/volume_source_image/DlgSrcImagColorScaleBar.h"

#include "source/volume_source_image/FaceVolumSourceImage.h"
#include "source/volume_source_image/VolumSourcImag.h"

#include "afxui/MouseInput.h"

#include <algorithm>

namespace {

// Two resizable windows that paint colours for the images of a facade they do not own. The first
// draws the current image's colour scale, the second lets the facade draw its legend for several
// images. Both take their area from barRect, and both invalidate the whole client on resize and
// double click, so OnPaint does all the drawing. m_pFaceVolSrcImg must be set before there is more
// than a black window to see.
constexpr UINT kIconColorBar = 18114;

// The thick frame lets the user reshape the window, and the shape decides the bar's direction.
afxui::DialogTemplate colorBarTemplate(UINT id) {
  return {.id = id,
          .caption = "CB",
          .cx = 80,
          .cy = 182,
          .fontName = "MS Shell Dlg",
          .fontSize = 8,
          .style = WS_POPUP | WS_CAPTION | WS_SYSMENU | WS_THICKFRAME,
          .controls = {}};
}

// Constructed during static initialisation, under the same IDD that the dialog constructor passes
// to CDialogEx.
const afxui::DialogTemplateRegistration registerColorBar(colorBarTemplate(CDlgSrcImagColorScaleBar::IDD));
const afxui::DialogTemplateRegistration registerColorBarMltVlm(colorBarTemplate(CDlgSrcImagColorScaleBarMltVlm::IDD));

}  // namespace

IMPLEMENT_DYNAMIC(CDlgSrcImagColorScaleBar, CDialogEx)

BEGIN_MESSAGE_MAP(CDlgSrcImagColorScaleBar, CDialogEx)
  ON_WM_PAINT()
  ON_WM_SIZE()
  ON_MESSAGE(WM_LBUTTONDBLCLK, &CDlgSrcImagColorScaleBar::OnLButtonDblClk)
END_MESSAGE_MAP()

CDlgSrcImagColorScaleBar::CDlgSrcImagColorScaleBar(CWnd* parent) : CDialogEx(IDD, parent) {}

// Integer division keeps the result within the client. A client of 80 by 200 gives x 20 to 40 over
// the full height; 200 by 80 gives y 20 to 40 over the full width. A square counts as horizontal.
CRect CDlgSrcImagColorScaleBar::barRect(const CRect& c) {
  const int w = c.Width(), h = c.Height();
  if (w < h) return CRect(c.left + w / 4, c.top, c.left + 2 * w / 4, c.bottom);
  return CRect(c.left, c.top + h / 4, c.right, c.top + 2 * h / 4);
}

BOOL CDlgSrcImagColorScaleBar::OnInitDialog() {
  CDialogEx::OnInitDialog();
  SetIcon(afxui::loadIcon(kIconColorBar), TRUE);
  return TRUE;
}

// CPaintDC must be built even when nothing is drawn, as it validates the update region; without it
// WM_PAINT would keep coming.
void CDlgSrcImagColorScaleBar::OnPaint() {
  CPaintDC dc(this);
  CRect client;
  GetClientRect(&client);
  if (!m_pFaceVolSrcImg) {
    dc.FillSolidRect(&client, RGB(0, 0, 0));
    return;
  }
  CVolumSourcImagqv* image = m_pFaceVolSrcImg->getCurrentSam3Dqv();
  // The count test also keeps the clamp's upper bound at 0 or more. With 3 images and index 7, the
  // index becomes 2.
  if (m_pFaceVolSrcImg->getTotalSamFiles() > 0) {
    // The current index is brought into range (and kept) before the image is asked.
    m_pFaceVolSrcImg->crntSamFileID =
        std::clamp(m_pFaceVolSrcImg->crntSamFileID, 0,
                   std::min(m_pFaceVolSrcImg->getTotalSamFiles(), CFaceVolumSourceImageqv::kMaxImages) - 1);
    image = m_pFaceVolSrcImg->samFiles[m_pFaceVolSrcImg->crntSamFileID];
  }
  if (!image) return;
  const CRect bar = barRect(client);
  // Must be the same test as in barRect, or the scale would run across its rectangle.
  if (client.Width() < client.Height())
    image->drawSamColorScaleV(&dc, bar, 20);
  else
    image->drawSamColorScaleH(&dc, bar, 20);
}

void CDlgSrcImagColorScaleBar::OnSize(UINT type, int cx, int cy) {
  CDialogEx::OnSize(type, cx, cy);
  // The bar scales with the client, so the old pixels are stale too, not just the newly exposed
  // strip.
  Invalidate(TRUE);
}

LRESULT CDlgSrcImagColorScaleBar::OnLButtonDblClk(WPARAM flags, LPARAM point) {
  const LRESULT result = DefWindowProc(WM_LBUTTONDBLCLK, flags, point);
  Invalidate(TRUE);
  return result;
}

IMPLEMENT_DYNAMIC(CDlgSrcImagColorScaleBarMltVlm, CDialogEx)

BEGIN_MESSAGE_MAP(CDlgSrcImagColorScaleBarMltVlm, CDialogEx)
  ON_WM_PAINT()
  ON_WM_SIZE()
  ON_MESSAGE(WM_LBUTTONDBLCLK, &CDlgSrcImagColorScaleBarMltVlm::OnLButtonDblClk)
END_MESSAGE_MAP()

CDlgSrcImagColorScaleBarMltVlm::CDlgSrcImagColorScaleBarMltVlm(CWnd* parent) : CDialogEx(IDD, parent) {}

void CDlgSrcImagColorScaleBarMltVlm::OnPaint() {
  CPaintDC dc(this);
  CRect client;
  GetClientRect(&client);
  dc.FillSolidRect(&client, RGB(255, 255, 255));
  const CRect bar = CDlgSrcImagColorScaleBar::barRect(client);
  // Black replaces the white background when no facade is set, as in the other window.
  if (!m_pFaceVolSrcImg) {
    dc.FillSolidRect(&client, RGB(0, 0, 0));
    return;
  }
  m_pFaceVolSrcImg->showSamColorScaleMltVlm(&dc, bar);
}

void CDlgSrcImagColorScaleBarMltVlm::OnSize(UINT type, int cx, int cy) {
  CDialogEx::OnSize(type, cx, cy);
  Invalidate(TRUE);
}

LRESULT CDlgSrcImagColorScaleBarMltVlm::OnLButtonDblClk(WPARAM flags, LPARAM point) {
  Invalidate(TRUE);
  return DefWindowProc(WM_LBUTTONDBLCLK, flags, point);
}
