// The buffer configuration dialog: its template, the characteristic boxes with the exclusive
// hardware and software locations, the format lists and the size.
#include "stimulus/sound/SoundDeck/DlgDSndCreate2ndBuffer.h"

#include "stimulus/sound/SoundDeck/DlgDSndPrimaryWfx.h"

namespace {

using afxui::Control;

// Collects what is needed to describe a sound buffer: DSBCAPS flags, a wave format and a size in
// bytes. The size goes through DoDataExchange, the flags are gathered from the check boxes through
// the kFlags table, and the format lists are filled and read by the static helpers of
// CDlgDSndPrimaryWfx. Those helpers find the lists by id, so this template has to use the same
// three combo ids as the primary-format dialog. The flags and the format are written to the
// members when OK succeeds.
const afxui::DialogTemplateRegistration registerCreate2nd({
    .id = IDD_DLG_DSND_CREATE_2ND_BUFFER,
    .caption = "Sound Buffer Config",
    .cx = 330,
    .cy = 200,
    .fontName = "MS Sans Serif",
    .fontSize = 8,
    .style = DS_MODALFRAME | WS_POPUP | WS_CAPTION | WS_SYSMENU,
    .controls = {
        {0, Control::GroupBox, "Characteristics of direct sound second buffer", 7, 4, 200, 166},
        {IDC_CHECK_DSB_STICKY_FOCUS, Control::CheckBox, "Sticky focus", 14, 18, 90, 10, WS_TABSTOP},
        {IDC_CHECK_DSB_GLOBAL_FOCUS, Control::CheckBox, "Global focus", 14, 32, 90, 10, WS_TABSTOP},
        {IDC_CHECK_DSB_STATIC, Control::CheckBox, "Static", 14, 46, 90, 10, WS_TABSTOP},
        {IDC_CHECK_DSB_LOC_HARDWARE, Control::CheckBox, "Local hardware", 14, 60, 90, 10, WS_TABSTOP},
        {IDC_CHECK_DSB_LOC_SOFTWARE, Control::CheckBox, "Local software", 14, 74, 90, 10, WS_TABSTOP},
        {IDC_CHECK_DSB_LOC_DEFER, Control::CheckBox, "Local Defer", 14, 88, 90, 10, WS_TABSTOP},
        {IDC_CHECK_DSB_MUTE_3D_MAX, Control::CheckBox, "Mute 3D at maximum distance", 14, 102, 120, 10, WS_TABSTOP},
        {IDC_CHECK_DSB_VOLUME, Control::CheckBox, "Volume", 110, 18, 90, 10, WS_TABSTOP},
        {IDC_CHECK_DSB_PAN, Control::CheckBox, "Pan", 110, 32, 90, 10, WS_TABSTOP},
        {IDC_CHECK_DSB_FREQUENCY, Control::CheckBox, "Frequency", 110, 46, 90, 10, WS_TABSTOP},
        {IDC_CHECK_DSB_POSITION_NOTIFY, Control::CheckBox, "Position notify", 110, 60, 90, 10, WS_TABSTOP},
        {IDC_CHECK_DSB_CURRENT_POSITION, Control::CheckBox, "Current position", 110, 74, 90, 10, WS_TABSTOP},
        {IDC_CHECK_DSB_3D, Control::CheckBox, "3D", 110, 88, 90, 10, WS_TABSTOP},
        {0, Control::GroupBox, "Wave format", 214, 4, 110, 76},
        {0, Control::Text, "Channel", 220, 18, 44, 8},
        {IDC_COMBO_DSND_CHANNELS, Control::DropDown, "", 268, 16, 50, 60, WS_VSCROLL | WS_TABSTOP},
        {0, Control::Text, "Sampling rate", 220, 36, 44, 8},
        {IDC_COMBO_DSND_SAMPLE_RATE, Control::DropDown, "", 268, 34, 50, 60, WS_VSCROLL | WS_TABSTOP},
        {0, Control::Text, "Bits per sample", 220, 54, 44, 8},
        {IDC_COMBO_DSND_BITS, Control::DropDown, "", 268, 52, 50, 60, WS_VSCROLL | WS_TABSTOP},
        {0, Control::GroupBox, "Buffer information", 214, 86, 110, 60},
        {0, Control::Text, "Buffer size", 220, 100, 44, 8},
        {IDC_EDIT_DSB_BUFFER_SIZE, Control::Edit, "", 268, 98, 50, 12, ES_AUTOHSCROLL | WS_TABSTOP},
        {IDC_BUTTON_DSB_DEFAULT, Control::PushButton, "Default", 268, 120, 50, 14, WS_TABSTOP},
        {IDOK, Control::DefPushButton, "OK", 100, 178, 50, 14, WS_TABSTOP},
        {IDCANCEL, Control::PushButton, "Cancel", 180, 178, 50, 14, WS_TABSTOP},
    }});

// Links each characteristic box to its DSBCAPS bit. OnOK walks this table, so a new box in the
// template has no effect on m_dwFlags until it has a row here.
const struct {
  int id;
  DWORD flag;
} kFlags[] = {
    {IDC_CHECK_DSB_STICKY_FOCUS, DSBCAPS_STICKYFOCUS},
    {IDC_CHECK_DSB_GLOBAL_FOCUS, DSBCAPS_GLOBALFOCUS},
    {IDC_CHECK_DSB_STATIC, DSBCAPS_STATIC},
    {IDC_CHECK_DSB_LOC_HARDWARE, DSBCAPS_LOCHARDWARE},
    {IDC_CHECK_DSB_LOC_SOFTWARE, DSBCAPS_LOCSOFTWARE},
    {IDC_CHECK_DSB_LOC_DEFER, DSBCAPS_LOCDEFER},
    {IDC_CHECK_DSB_MUTE_3D_MAX, DSBCAPS_MUTE3DATMAXDISTANCE},
    {IDC_CHECK_DSB_VOLUME, DSBCAPS_CTRLVOLUME},
    {IDC_CHECK_DSB_PAN, DSBCAPS_CTRLPAN},
    {IDC_CHECK_DSB_FREQUENCY, DSBCAPS_CTRLFREQUENCY},
    {IDC_CHECK_DSB_POSITION_NOTIFY, DSBCAPS_CTRLPOSITIONNOTIFY},
    {IDC_CHECK_DSB_CURRENT_POSITION, DSBCAPS_GETCURRENTPOSITION2},
    {IDC_CHECK_DSB_3D, DSBCAPS_CTRL3D},
};

}  // namespace

IMPLEMENT_DYNAMIC(CDlgDSndCreate2ndBuffer, CDialog)

BEGIN_MESSAGE_MAP(CDlgDSndCreate2ndBuffer, CDialog)
  ON_BN_CLICKED(IDC_CHECK_DSB_LOC_HARDWARE, &CDlgDSndCreate2ndBuffer::OnLocation)
  ON_BN_CLICKED(IDC_CHECK_DSB_LOC_SOFTWARE, &CDlgDSndCreate2ndBuffer::OnLocation)
END_MESSAGE_MAP()

CDlgDSndCreate2ndBuffer::CDlgDSndCreate2ndBuffer(CWnd* parent) : CDialog(IDD, parent) {}

CDlgDSndCreate2ndBuffer::~CDlgDSndCreate2ndBuffer() = default;

void CDlgDSndCreate2ndBuffer::DoDataExchange(CDataExchange* pDX) {
  CDialog::DoDataExchange(pDX);
  // DDX_Text works on a UINT reference, and DWORD is a distinct type on Windows, so the size
  // passes through a local. Copying it back is harmless when the dialog is being filled and stores
  // the typed number when it is being read.
  UINT bytes = m_dwBufferBytes;
  DDX_Text(pDX, IDC_EDIT_DSB_BUFFER_SIZE, bytes);
  m_dwBufferBytes = bytes;
}

BOOL CDlgDSndCreate2ndBuffer::OnInitDialog() {
  CDialog::OnInitDialog();
  // The lists start from the caller's format; a value that they do not offer is replaced by one of
  // their entries.
  CDlgDSndPrimaryWfx::presetFormatLists(*this, m_wfx);
  // These four boxes start checked whatever m_dwFlags holds, since that member is output only.
  // Pressing OK without a change gives 0x40 | 0x80 | 0x20 | 0x10000 = 0x100E0.
  for (int id : {IDC_CHECK_DSB_PAN, IDC_CHECK_DSB_VOLUME, IDC_CHECK_DSB_FREQUENCY, IDC_CHECK_DSB_CURRENT_POSITION})
    CheckDlgButton(id, BST_CHECKED);
  return TRUE;
}

// A buffer lives in hardware or in software, not both.
void CDlgDSndCreate2ndBuffer::OnLocation() {
  // Both boxes share this handler, which looks at the state of the two rather than at which was
  // clicked. Checking hardware greys out software, and clearing it enables software again. Both
  // start clear and enabled, so OnInitDialog does not need to call it.
  const bool hardware = IsDlgButtonChecked(IDC_CHECK_DSB_LOC_HARDWARE) != 0;
  const bool software = IsDlgButtonChecked(IDC_CHECK_DSB_LOC_SOFTWARE) != 0;
  GetDlgItem(IDC_CHECK_DSB_LOC_SOFTWARE)->EnableWindow(hardware ? FALSE : TRUE);
  GetDlgItem(IDC_CHECK_DSB_LOC_HARDWARE)->EnableWindow(software ? FALSE : TRUE);
}

void CDlgDSndCreate2ndBuffer::OnOK() {
  // Comes first so that a size that is not a number leaves the dialog open with the flags and
  // format members untouched.
  if (!UpdateData(TRUE)) return;
  // The loop only adds bits, so without this reset the flags of an earlier run of the same object
  // would stay set. With just Static and Volume checked the result is 0x2 | 0x80 = 0x82.
  m_dwFlags = 0;
  for (const auto& f : kFlags)
    if (IsDlgButtonChecked(f.id)) m_dwFlags |= f.flag;
  m_wfx = CDlgDSndPrimaryWfx::formatFromLists(*this);
  EndDialog(IDOK);
}
