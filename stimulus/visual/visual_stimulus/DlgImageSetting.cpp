// The "Image Stimulus-Advanced Settings" dialog: template, the values shown and the checks of OK.
#include "stimulus/visual/visual_stimulus/DlgImageSetting.h"

#include "afx/MessageBox.h"
#include "stimulus/visual/bio_analysis_data_to_stimulus_image/BioAnaData2StimImagFace.h"
#include "stimulus/visual/visual_stimulus/Image2D.h"

namespace {

using afxui::Control;

// Edits the size and place at which an image stimulus is presented, working on copies of the
// parameters. OnInitDialog copies them into the fields before the base class fills the controls,
// and OnOK reads the controls, tests the set size and locus, and writes the editable values back.
// The window and screen numbers are for information and never go back to the parameters. The
// drawing quality is the exception among the values: it is kept by the picture, so it is read and
// written through getImageqvx.
constexpr DWORD kShown = ES_AUTOHSCROLL | ES_READONLY;
// Boxes with this style can be typed in and reached with Tab; those with kShown lack both.
constexpr DWORD kEdit = ES_AUTOHSCROLL | WS_TABSTOP;

// The order of the radio buttons matters, because DDX_Radio numbers them from the first one in the
// group. WS_GROUP on the first button opens a group and WS_GROUP on the following "Window" text
// ends it; without these marks the size and locus choices would run together.
const afxui::DialogTemplateRegistration registerImageSetting({
    .id = IDD_DLG_IMAGE_SETTING,
    .caption = "Image Stimulus-Advanced Settings",
    .cx = 300,
    .cy = 190,
    .controls = {
        {0, Control::GroupBox, "Size", 7, 7, 140, 120},
        {IDC_RADIO_IMGSET_IMAGE_SIZE, Control::RadioButton, "Image Size", 14, 20, 60, 10, WS_GROUP | WS_TABSTOP},
        {IDC_RADIO_IMGSET_SCREEN_SIZE, Control::RadioButton, "Screen Size", 14, 34, 60, 10, 0},
        {IDC_RADIO_IMGSET_SET_SIZE, Control::RadioButton, "Set Size", 14, 48, 60, 10, 0},
        {0, Control::Text, "Window", 14, 66, 35, 8, WS_GROUP},
        {IDC_EDIT_IMGSET_WND_WIDTH, Control::Edit, "", 52, 64, 40, 14, kShown},
        {IDC_EDIT_IMGSET_WND_HEIGHT, Control::Edit, "", 96, 64, 40, 14, kShown},
        {0, Control::Text, "Screen", 14, 84, 35, 8},
        {IDC_EDIT_IMGSET_SCREEN_WIDTH, Control::Edit, "", 52, 82, 40, 14, kShown},
        {IDC_EDIT_IMGSET_SCREEN_HEIGHT, Control::Edit, "", 96, 82, 40, 14, kShown},
        {0, Control::Text, "Set", 14, 102, 35, 8},
        {IDC_EDIT_IMGSET_SET_WIDTH, Control::Edit, "", 52, 100, 40, 14, kEdit},
        {IDC_EDIT_IMGSET_SET_HEIGHT, Control::Edit, "", 96, 100, 40, 14, kEdit},
        {0, Control::GroupBox, "Locus", 153, 7, 140, 120},
        {IDC_RADIO_IMGSET_FIT_CENTER, Control::RadioButton, "Fit Center", 160, 20, 60, 10, WS_GROUP | WS_TABSTOP},
        {IDC_RADIO_IMGSET_SET_LOCUS, Control::RadioButton, "Set Locus", 160, 34, 60, 10, 0},
        {0, Control::Text, "Window", 160, 66, 35, 8, WS_GROUP},
        {IDC_EDIT_IMGSET_WND_LOCUS_X, Control::Edit, "", 198, 64, 40, 14, kShown},
        {IDC_EDIT_IMGSET_WND_LOCUS_Y, Control::Edit, "", 242, 64, 40, 14, kShown},
        {0, Control::Text, "Screen", 160, 84, 35, 8},
        {IDC_EDIT_IMGSET_SCREEN_LOCUS_X, Control::Edit, "", 198, 82, 40, 14, kShown},
        {IDC_EDIT_IMGSET_SCREEN_LOCUS_Y, Control::Edit, "", 242, 82, 40, 14, kShown},
        {0, Control::Text, "Set", 160, 102, 35, 8},
        {IDC_EDIT_IMGSET_SET_LOCUS_X, Control::Edit, "", 198, 100, 40, 14, kEdit},
        {IDC_EDIT_IMGSET_SET_LOCUS_Y, Control::Edit, "", 242, 100, 40, 14, kEdit},
        {IDC_CHECK_IMGSET_CONSTRAIN, Control::CheckBox, "Constrain Proportion", 7, 136, 90, 10, WS_TABSTOP},
        {IDC_CHECK_IMGSET_HIGH_QUALITY, Control::CheckBox, "Draw High Quality", 110, 136, 90, 10, WS_TABSTOP},
        {IDOK, Control::DefPushButton, "OK", 182, 168, 50, 14, WS_TABSTOP},
        {IDCANCEL, Control::PushButton, "Cancel", 243, 168, 50, 14, WS_TABSTOP},
    }});

}  // namespace

IMPLEMENT_DYNAMIC(CDlgImageSetting, CDialogEx)

CDlgImageSetting::CDlgImageSetting(CStimParaqvVisualqvImage2Dqv* para, CWnd* parent)
    : CDialogEx(IDD, parent), m_pImagePara(para) {}

CDlgImageSetting::~CDlgImageSetting() = default;

void CDlgImageSetting::DoDataExchange(CDataExchange* pDX) {
  CDialogEx::DoDataExchange(pDX);
  // Names the first button of the group and exchanges an index: 0 for "Image Size", 1 for "Screen
  // Size", 2 for "Set Size".
  DDX_Radio(pDX, IDC_RADIO_IMGSET_IMAGE_SIZE, m_nSizeMode);
  DDX_Text(pDX, IDC_EDIT_IMGSET_WND_WIDTH, m_nWndWidth);
  DDX_Text(pDX, IDC_EDIT_IMGSET_WND_HEIGHT, m_nWndHeight);
  // Read-only boxes are read back as well, so OnOK tests the locus against the screen size shown
  // here.
  DDX_Text(pDX, IDC_EDIT_IMGSET_SCREEN_WIDTH, m_nScreenWidth);
  DDX_Text(pDX, IDC_EDIT_IMGSET_SCREEN_HEIGHT, m_nScreenHeight);
  DDX_Text(pDX, IDC_EDIT_IMGSET_SET_WIDTH, m_nSetWidth);
  DDX_Text(pDX, IDC_EDIT_IMGSET_SET_HEIGHT, m_nSetHeight);
  // Index 0 is "Fit Center" and 1 is "Set Locus".
  DDX_Radio(pDX, IDC_RADIO_IMGSET_FIT_CENTER, m_nLocusMode);
  DDX_Text(pDX, IDC_EDIT_IMGSET_WND_LOCUS_X, m_nWndLocusX);
  DDX_Text(pDX, IDC_EDIT_IMGSET_WND_LOCUS_Y, m_nWndLocusY);
  DDX_Text(pDX, IDC_EDIT_IMGSET_SCREEN_LOCUS_X, m_nScreenLocusX);
  DDX_Text(pDX, IDC_EDIT_IMGSET_SCREEN_LOCUS_Y, m_nScreenLocusY);
  DDX_Text(pDX, IDC_EDIT_IMGSET_SET_LOCUS_X, m_nSetLocusX);
  DDX_Text(pDX, IDC_EDIT_IMGSET_SET_LOCUS_Y, m_nSetLocusY);
  DDX_Check(pDX, IDC_CHECK_IMGSET_CONSTRAIN, m_bConstrainProportion);
  DDX_Check(pDX, IDC_CHECK_IMGSET_HIGH_QUALITY, m_bDrawHighQuality);
}

BOOL CDlgImageSetting::OnInitDialog() {
  // The fields must be loaded before the base call below, which copies them into the controls;
  // loaded later, the boxes would show the zeros of the header. Without parameters those zeros are
  // what appears.
  if (CStimParaqvVisualqvImage2Dqv* p = m_pImagePara) {
    m_nSizeMode = p->m_nSizeMode;
    m_nWndWidth = p->m_nWndWidth;
    m_nWndHeight = p->m_nWndHeight;
    m_nScreenWidth = p->m_nScreenWidth;
    m_nScreenHeight = p->m_nScreenHeight;
    m_nSetWidth = p->m_nSetWidth;
    m_nSetHeight = p->m_nSetHeight;
    m_nLocusMode = p->m_nLocusMode;
    m_nWndLocusX = p->m_nWndLocusX;
    m_nWndLocusY = p->m_nWndLocusY;
    m_nScreenLocusX = p->m_nScreenLocusX;
    m_nScreenLocusY = p->m_nScreenLocusY;
    m_nSetLocusX = p->m_nSetLocusX;
    m_nSetLocusY = p->m_nSetLocusY;
    m_bConstrainProportion = p->m_bConstrainProportion;
    // Without a picture there is nothing to ask, and the box starts unchecked.
    m_bDrawHighQuality = p->getImageqvx() ? p->getImageqvx()->getDrawHighQuality() : 0;
    m_strTitle.Format("Image Stimulus: Locus(%d,%d), Present Size(%d,%d), Surface Size(%d,%d)", p->m_nLocusX,
                      p->m_nLocusY, p->m_nPresentWidth, p->m_nPresentHeight, p->m_nSurfaceWidth, p->m_nSurfaceHeight);
  }
  CDialogEx::OnInitDialog();
  // The same icon number as IDI_IMAGE_STIM in DlgImage.h, so a change there has to be repeated
  // here.
  SetIcon(afxui::loadIcon(19183), TRUE);
  // Without parameters no title has been formatted, and the caption of the template stays.
  if (m_pImagePara) SetWindowText(m_strTitle);
  return TRUE;
}

void CDlgImageSetting::OnOK() {
  // Text that is not a number fails the exchange, and the dialog stays open for correction.
  if (!UpdateData(TRUE)) return;
  const char* refusal = nullptr;
  // The tests run whatever size and locus modes are chosen, and the first that fails picks the
  // message. On a 1920 wide screen a locus X of 1920 is refused, while 1919 leaves one column
  // visible. On the other side a width of 100 at locus -100 adds up to 0 and is refused, while -99
  // gives 1 and passes.
  if (m_nSetWidth < 1 || m_nSetHeight < 1) refusal = "Set size must large or equal to 1x1!?";
  else if (m_nSetLocusX >= m_nScreenWidth || m_nSetLocusY >= m_nScreenHeight)
    refusal = "Image is not visible, bottom-right!?";
  else if (m_nSetWidth + m_nSetLocusX < 1 || m_nSetHeight + m_nSetLocusY < 1)
    refusal = "Image is not visible, up-left corner!?";
  // A refusal skips the whole write, so the parameters are never left with a new size and an old
  // locus.
  if (refusal) {
    AfxMessageBox(refusal);
  } else if (CStimParaqvVisualqvImage2Dqv* p = m_pImagePara) {
    p->m_nSizeMode = m_nSizeMode;
    p->m_nSetWidth = m_nSetWidth;
    p->m_nSetHeight = m_nSetHeight;
    p->m_nLocusMode = m_nLocusMode;
    p->m_nSetLocusX = m_nSetLocusX;
    p->m_nSetLocusY = m_nSetLocusY;
    p->m_bConstrainProportion = m_bConstrainProportion;
    // The parameters may have no picture; the quality choice is then dropped while the other
    // values are kept.
    if (p->getImageqvx()) p->getImageqvx()->setDrawHighQuality(m_bDrawHighQuality != 0);
  }
  CDialogEx::OnOK();
}
