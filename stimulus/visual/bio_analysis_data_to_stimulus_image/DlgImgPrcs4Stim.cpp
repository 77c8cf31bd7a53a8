// The "Image process" dialog's template and its operations on the stimulus picture.
#include "stimulus/visual/bio_analysis_data_to_stimulus_image/DlgImgPrcs4Stim.h"

#include "afxui/CommonDialogs.h"
#include "anatomy/bio_analysis_data_process/BioAnaDataBmPrcoess.h"
#include "anatomy/bio_analysis_data_process/BioAnaDataProcess.h"

namespace {

// The object is constructed during static initialisation, so the template is known before a dialog
// asks for it by the same id. Positions and sizes are in dialog units. The blank at the end of
// "270 degree " belongs to the text and the dialog test compares it.
const afxui::DialogTemplateRegistration registerImgPrcs4Stim({
    .id = IDD_DLG_IMG_PRCS_4_STIM,
    .caption = "Image process",
    .cx = 232,
    .cy = 118,
    .fontName = "MS Sans Serif",
    .fontSize = 8,
    .style = WS_POPUP | WS_CAPTION | WS_SYSMENU,
    .controls = {
        {IDC_BTN_IMG_ROTATE_90, afxui::Control::PushButton, "90 degree", 7, 7, 50, 14, WS_TABSTOP},
        {IDC_BTN_IMG_ROTATE_180, afxui::Control::PushButton, "180 degree", 63, 7, 50, 14, WS_TABSTOP},
        {IDC_BTN_IMG_ROTATE_270, afxui::Control::PushButton, "270 degree ", 119, 7, 50, 14, WS_TABSTOP},
        {IDC_BTN_IMG_VERTICAL, afxui::Control::PushButton, "Vertical", 7, 27, 50, 14, WS_TABSTOP},
        {IDC_BTN_IMG_HORIZONTAL, afxui::Control::PushButton, "Horizontal", 63, 27, 50, 14, WS_TABSTOP},
        {IDC_BTN_IMG_GRAY, afxui::Control::PushButton, "Gray", 7, 47, 50, 14, WS_TABSTOP},
        {IDC_BTN_IMG_COLOR, afxui::Control::PushButton, "Color", 63, 47, 50, 14, WS_TABSTOP},
        {IDC_BTN_IMG_REVERSE, afxui::Control::PushButton, "Reverse", 119, 47, 50, 14, WS_TABSTOP},
        {IDC_BTN_IMG_EDGE, afxui::Control::PushButton, "Edge enhance", 7, 67, 50, 14, WS_TABSTOP},
        {IDC_BTN_IMG_MEDIAN, afxui::Control::PushButton, "Median filter", 63, 67, 50, 14, WS_TABSTOP},
        {IDC_BTN_IMG_SCRAMBLE, afxui::Control::PushButton, "Scramble", 119, 67, 50, 14, WS_TABSTOP},
        {IDC_CHECK_IMG_HIGH_QUALITY, afxui::Control::CheckBox, "High Quality Drawing", 7, 93, 90, 10, WS_TABSTOP},
        {IDOK, afxui::Control::DefPushButton, "OK", 175, 97, 50, 14, WS_TABSTOP},
    }});

}  // namespace

IMPLEMENT_DYNAMIC(CDlgImgPrcs4Stim, CDialog)

BEGIN_MESSAGE_MAP(CDlgImgPrcs4Stim, CDialog)
  ON_BN_CLICKED(IDC_BTN_IMG_ROTATE_90, &CDlgImgPrcs4Stim::OnRotate90)
  ON_BN_CLICKED(IDC_BTN_IMG_ROTATE_180, &CDlgImgPrcs4Stim::OnRotate180)
  ON_BN_CLICKED(IDC_BTN_IMG_ROTATE_270, &CDlgImgPrcs4Stim::OnRotate270)
  ON_BN_CLICKED(IDC_BTN_IMG_VERTICAL, &CDlgImgPrcs4Stim::OnVertical)
  ON_BN_CLICKED(IDC_BTN_IMG_HORIZONTAL, &CDlgImgPrcs4Stim::OnHorizontal)
  ON_BN_CLICKED(IDC_BTN_IMG_GRAY, &CDlgImgPrcs4Stim::OnGray)
  ON_BN_CLICKED(IDC_BTN_IMG_COLOR, &CDlgImgPrcs4Stim::OnColor)
  ON_BN_CLICKED(IDC_BTN_IMG_REVERSE, &CDlgImgPrcs4Stim::OnReverse)
  ON_BN_CLICKED(IDC_BTN_IMG_EDGE, &CDlgImgPrcs4Stim::OnEdge)
  ON_BN_CLICKED(IDC_BTN_IMG_MEDIAN, &CDlgImgPrcs4Stim::OnMedian)
  ON_BN_CLICKED(IDC_BTN_IMG_SCRAMBLE, &CDlgImgPrcs4Stim::OnScramble)
  ON_BN_CLICKED(IDC_CHECK_IMG_HIGH_QUALITY, &CDlgImgPrcs4Stim::OnHighQuality)
END_MESSAGE_MAP()

CDlgImgPrcs4Stim::CDlgImgPrcs4Stim(CWnd* parent) : CDialog(IDD, parent) {}

CDlgImgPrcs4Stim::~CDlgImgPrcs4Stim() = default;

// Each pointer may be null, so the dialog also works without a preview or a processor. The
// processors come first because the repaint has to find their rebuilt data. The window handle is
// tested before its visibility is asked.
void CDlgImgPrcs4Stim::refresh() {
  if (m_pColourPrcs) m_pColourPrcs->updateAnaData2DShow(1);
  if (m_pDataPrcs) m_pDataPrcs->updateAnaData2DShow(1);
  if (m_pPreview && m_pPreview->GetSafeHwnd() && m_pPreview->IsWindowVisible()) m_pPreview->Invalidate(TRUE);
}

// The three turns are turns: the processor's rotate90 alone is a transpose and reverseX alone a
// mirror, so each turn is made of an exchange of X and Y and the mirror that completes it.
// "270 degree" (flipX2Y, then reverseY) turns the picture clockwise on the screen, "90 degree"
// the other way; 90 twice is 180.
void CDlgImgPrcs4Stim::OnRotate90() {
  if (m_pDataPrcs) {
    // The exchange swaps the sizes, so a 3 x 2 picture is 2 x 3 when reverseX runs over the new
    // width. Mirroring in X first and exchanging afterwards would give the opposite quarter turn.
    m_pDataPrcs->flipX2Y();
    m_pDataPrcs->reverseX();
  }
  refresh();
}

// Two mirrors make the half turn: in a 3 x 2 picture the pixel (x, y) comes from (2 - x, 1 - y).
// Their order does not matter and the sizes stay.
void CDlgImgPrcs4Stim::OnRotate180() {
  if (m_pDataPrcs) {
    m_pDataPrcs->reverseX();
    m_pDataPrcs->reverseY();
  }
  refresh();
}

void CDlgImgPrcs4Stim::OnRotate270() {
  if (m_pDataPrcs) {
    // Differs from the 90 degree turn only in the axis mirrored after the exchange, which makes
    // each the inverse of the other.
    m_pDataPrcs->flipX2Y();
    m_pDataPrcs->reverseY();
  }
  refresh();
}

// Exchanges top and bottom; a second click restores the picture.
void CDlgImgPrcs4Stim::OnVertical() {
  if (m_pDataPrcs) m_pDataPrcs->reverseY();
  refresh();
}

// Exchanges left and right. Unlike the half turn it leaves each row at its height.
void CDlgImgPrcs4Stim::OnHorizontal() {
  if (m_pDataPrcs) m_pDataPrcs->reverseX();
  refresh();
}

void CDlgImgPrcs4Stim::OnGray() {
  if (m_pColourPrcs) m_pColourPrcs->toGray();
  refresh();
}

void CDlgImgPrcs4Stim::OnColor() {
  CColorDialog colour(RGB(0, 0, 0), 0, this);
  // Cancelling leaves before the refresh, so neither the picture nor the preview is touched.
  if (colour.DoModal() != IDOK) return;
  // Made only after the colour dialog has closed. The wait cursor lasts until the function ends
  // and so covers the refresh too.
  CWaitCursor wait;
  if (m_pColourPrcs) m_pColourPrcs->colorize(-1, -1, -1, -1, colour.GetColor());
  refresh();
}

void CDlgImgPrcs4Stim::OnReverse() {
  CWaitCursor wait;
  if (m_pColourPrcs) m_pColourPrcs->reverse(-1, -1, -1, -1);
  refresh();
}

void CDlgImgPrcs4Stim::OnEdge() {
  if (m_pColourPrcs) m_pColourPrcs->edgeEnhence();
  refresh();
}

void CDlgImgPrcs4Stim::OnMedian() {
  if (m_pColourPrcs) m_pColourPrcs->medianFilter();
  refresh();
}

// The offsets are random, so a second click scrambles further and does not restore the picture.
void CDlgImgPrcs4Stim::OnScramble() {
  if (m_pColourPrcs) m_pColourPrcs->scramble();
  refresh();
}

void CDlgImgPrcs4Stim::OnHighQuality() {
  UpdateData(TRUE);
  refresh();
}
