// The colour editor: its template, the positions from and to the targets, live on every move.
#include "render3d/d3d_11/DlgColorSet256.h"

namespace {

// Red, green, blue, alpha, the order of m_slider. The ids are looked up here because they are not
// consecutive: 109 is followed by 111.
constexpr int kSliderIds[4] = {IDC_COLOR256_RED, IDC_COLOR256_GREEN, IDC_COLOR256_BLUE, IDC_COLOR256_ALPHA};

const afxui::DialogTemplateRegistration registerColorSet256({
    .id = IDD_DLG_COLOR_SET256,
    .caption = "Color settting",
    .cx = 186,
    .cy = 141,
    .controls = {
        {IDC_STATIC, afxui::Control::Text, "Red", 7, 12, 26, 8},
        {IDC_COLOR256_RED, afxui::Control::Slider, "", 35, 8, 144, 16, TBS_HORZ | WS_TABSTOP},
        {IDC_STATIC, afxui::Control::Text, "Green", 7, 34, 26, 8},
        {IDC_COLOR256_GREEN, afxui::Control::Slider, "", 35, 30, 144, 16, TBS_HORZ | WS_TABSTOP},
        {IDC_STATIC, afxui::Control::Text, "Blue", 7, 56, 26, 8},
        {IDC_COLOR256_BLUE, afxui::Control::Slider, "", 35, 52, 144, 16, TBS_HORZ | WS_TABSTOP},
        {IDC_STATIC, afxui::Control::Text, "Alpha", 7, 78, 26, 8},
        {IDC_COLOR256_ALPHA, afxui::Control::Slider, "", 35, 74, 144, 16, TBS_HORZ | WS_TABSTOP},
        {IDC_COLOR256_TURN_ON, afxui::Control::CheckBox, "Turn On", 7, 100, 60, 10, WS_TABSTOP},
        {IDC_COLOR256_UPDATE, afxui::Control::PushButton, "Update", 7, 120, 50, 14, WS_TABSTOP},
        {IDOK, afxui::Control::DefPushButton, "OK", 72, 120, 50, 14, WS_TABSTOP},
        {IDCANCEL, afxui::Control::PushButton, "Cancel", 129, 120, 50, 14, WS_TABSTOP},
    }});

}  // namespace

// Written as a negated comparison because every comparison with NaN is false: NaN ends here and
// never reaches the integer conversion, which is undefined for it.
int colorComponent255(float component) {
  if (!(component > 0.0f)) return 0;
  if (component >= 1.0f) return 255;
  // The cast drops the fraction: 0.5 gives 127.5 and so 127.
  return static_cast<int>(component * 255.0f);
}

// The sliders have no entries of their own, since a horizontal slider reports its moves to the
// parent as WM_HSCROLL.
IMPLEMENT_DYNAMIC(CDlgColorSet256, CDialog)

BEGIN_MESSAGE_MAP(CDlgColorSet256, CDialog)
  ON_WM_HSCROLL()
  ON_BN_CLICKED(IDC_COLOR256_TURN_ON, &CDlgColorSet256::OnTurnOn)
  ON_BN_CLICKED(IDC_COLOR256_UPDATE, &CDlgColorSet256::OnUpdate)
END_MESSAGE_MAP()

CDlgColorSet256::CDlgColorSet256(CWnd* parent)
    : CDialog(IDD, parent), m_strTitle("Red, green, blue and alpha in 0-255") {}

CDlgColorSet256::~CDlgColorSet256() = default;

void CDlgColorSet256::DoDataExchange(CDataExchange* pDX) {
  CDialog::DoDataExchange(pDX);
  for (int i = 0; i < 4; ++i) DDX_Control(pDX, kSliderIds[i], m_slider[i]);
  DDX_Slider(pDX, IDC_COLOR256_RED, m_nRed);
  DDX_Slider(pDX, IDC_COLOR256_GREEN, m_nGreen);
  DDX_Slider(pDX, IDC_COLOR256_BLUE, m_nBlue);
  DDX_Slider(pDX, IDC_COLOR256_ALPHA, m_nAlpha);
  DDX_Check(pDX, IDC_COLOR256_TURN_ON, m_bTurnOn);
}

// The base call comes first because its data exchange attaches m_slider to the controls. The range
// is set before the positions are loaded, so that values up to 255 fit.
BOOL CDlgColorSet256::OnInitDialog() {
  CDialog::OnInitDialog();
  for (CSliderCtrl& s : m_slider) s.SetRange(0, 255);
  resetControls();
  SetWindowText(m_strTitle);
  UpdateData(FALSE);
  return TRUE;
}

// Reads the targets as they are now. As every move has already written them, "Update" does not
// bring back the colour the dialog was opened with.
void CDlgColorSet256::resetControls() {
  const auto fromFloats = [this](const float* c) {
    m_nRed = colorComponent255(c[0]);
    m_nGreen = colorComponent255(c[1]);
    m_nBlue = colorComponent255(c[2]);
    m_nAlpha = colorComponent255(c[3]);
  };
  if (m_pfColor) {
    fromFloats(m_pfColor);
  } else if (m_pD3DColor) {
    // For example 0x80FF4000 gives alpha 128, red 255, green 64 and blue 0.
    const DWORD c = *m_pD3DColor;
    m_nRed = static_cast<int>((c >> 16) & 0xFF);
    m_nGreen = static_cast<int>((c >> 8) & 0xFF);
    m_nBlue = static_cast<int>(c & 0xFF);
    m_nAlpha = static_cast<int>((c >> 24) & 0xFF);
  } else if (m_pfColor2) {
    fromFloats(m_pfColor2);
  } else {
    m_nRed = m_nGreen = m_nBlue = m_nAlpha = 0;
  }
  if (m_pnOnOff) m_bTurnOn = *m_pnOnOff;
  UpdateData(FALSE);
}

// Writes all targets that are set, including those resetControls passed over when it chose its
// source, so they agree after the first change.
void CDlgColorSet256::applyControls() {
  if (!UpdateData(TRUE)) return;
  const float colour[4] = {m_nRed / 255.0f, m_nGreen / 255.0f, m_nBlue / 255.0f, m_nAlpha / 255.0f};
  // Each target must have room for four consecutive floats; position 51 is stored as 0.2.
  for (float* target : {m_pfColor, m_pfColor2}) {
    if (!target) continue;
    for (int i = 0; i < 4; ++i) target[i] = colour[i];
  }
  // Unsigned: an alpha of 128 or more does not fit a signed shift.
  if (m_pD3DColor) {
    *m_pD3DColor = (static_cast<DWORD>(m_nAlpha & 0xFF) << 24) | (static_cast<DWORD>(m_nRed & 0xFF) << 16) |
                   (static_cast<DWORD>(m_nGreen & 0xFF) << 8) | static_cast<DWORD>(m_nBlue & 0xFF);
  }
  if (m_pnOnOff) *m_pnOnOff = m_bTurnOn;
  if (m_pWndRedraw) m_pWndRedraw->InvalidateRect(nullptr, FALSE);
}

// Cancel has no counterpart here: the targets were written during the edit, so an opener that
// wants to undo must keep its own copy and test the result of DoModal.
void CDlgColorSet256::OnOK() {
  applyControls();
  CDialog::OnOK();
}

// The arguments are not needed: applyControls reads all four sliders, whichever of them moved.
void CDlgColorSet256::OnHScroll(UINT, UINT, CScrollBar*) { applyControls(); }

void CDlgColorSet256::OnTurnOn() { applyControls(); }

void CDlgColorSet256::OnUpdate() { resetControls(); }
