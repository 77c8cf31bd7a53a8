// The speaker dialog: its template, the exclusive configuration and geometry boxes, and the
// configuration they stand for.
#include "stimulus/sound/SoundDeck/DlgSpeakerConfig.h"

#include "dsound/DSound.h"

namespace {

using afxui::Control;

// Turns a packed DirectSound speaker value into check boxes and back. OnInitDialog unpacks
// m_dwSpeakerConfig into at most one configuration box and, for stereo, one geometry box; a click
// on one of the boxes then runs updateBoxes, which works out from the check marks which boxes stay
// enabled. The choice lives only in the boxes until OnOK packs it, so a caller sets the member
// before the dialog opens and reads it after OK. Cancelling leaves it as it was.
const afxui::DialogTemplateRegistration registerSpeakers({
    .id = IDD_DLG_SPEAKER_CONFIG,
    .caption = "Setup the speaker configuration",
    .cx = 200,
    .cy = 130,
    .fontName = "MS Sans Serif",
    .fontSize = 8,
    .style = DS_MODALFRAME | WS_POPUP | WS_CAPTION | WS_SYSMENU,
    .controls = {
        {IDC_CHECK_SPEAKER_STEREO, Control::CheckBox, "Stereo", 14, 10, 70, 10, WS_TABSTOP},
        {IDC_CHECK_SPEAKER_MONO, Control::CheckBox, "Mono", 14, 26, 70, 10, WS_TABSTOP},
        {IDC_CHECK_SPEAKER_HEADPHONE, Control::CheckBox, "Head phone", 14, 42, 70, 10, WS_TABSTOP},
        {IDC_CHECK_SPEAKER_QUAD, Control::CheckBox, "quadraphone", 14, 58, 70, 10, WS_TABSTOP},
        {IDC_CHECK_SPEAKER_SURROUND, Control::CheckBox, "surround speakers", 14, 74, 80, 10, WS_TABSTOP},
        {IDC_CHECK_SPEAKER_WIDE, Control::CheckBox, "Wide", 110, 10, 70, 10, WS_TABSTOP},
        {IDC_CHECK_SPEAKER_NARROW, Control::CheckBox, "Narrow", 110, 26, 70, 10, WS_TABSTOP},
        {IDC_CHECK_SPEAKER_MIN_WIDE, Control::CheckBox, "Minimum wide", 110, 42, 70, 10, WS_TABSTOP},
        {IDC_CHECK_SPEAKER_MAX_WIDE, Control::CheckBox, "Maximum wide", 110, 58, 70, 10, WS_TABSTOP},
        {IDOK, Control::DefPushButton, "OK", 40, 106, 50, 14, WS_TABSTOP},
        {IDCANCEL, Control::PushButton, "Cancel", 110, 106, 50, 14, WS_TABSTOP},
    }});

// OnInitDialog and updateBoxes walk these lists. A new box also needs a template control, a
// message map entry, a case in OnInitDialog and a branch in OnOK.
const int kConfigs[] = {IDC_CHECK_SPEAKER_STEREO, IDC_CHECK_SPEAKER_MONO, IDC_CHECK_SPEAKER_HEADPHONE,
                        IDC_CHECK_SPEAKER_QUAD, IDC_CHECK_SPEAKER_SURROUND};
const int kGeometries[] = {IDC_CHECK_SPEAKER_WIDE, IDC_CHECK_SPEAKER_NARROW, IDC_CHECK_SPEAKER_MIN_WIDE,
                           IDC_CHECK_SPEAKER_MAX_WIDE};

}  // namespace

IMPLEMENT_DYNAMIC(CDlgSpeakerConfig, CDialog)

BEGIN_MESSAGE_MAP(CDlgSpeakerConfig, CDialog)
  ON_BN_CLICKED(IDC_CHECK_SPEAKER_STEREO, &CDlgSpeakerConfig::OnBox)
  ON_BN_CLICKED(IDC_CHECK_SPEAKER_MONO, &CDlgSpeakerConfig::OnBox)
  ON_BN_CLICKED(IDC_CHECK_SPEAKER_HEADPHONE, &CDlgSpeakerConfig::OnBox)
  ON_BN_CLICKED(IDC_CHECK_SPEAKER_QUAD, &CDlgSpeakerConfig::OnBox)
  ON_BN_CLICKED(IDC_CHECK_SPEAKER_SURROUND, &CDlgSpeakerConfig::OnBox)
  ON_BN_CLICKED(IDC_CHECK_SPEAKER_WIDE, &CDlgSpeakerConfig::OnBox)
  ON_BN_CLICKED(IDC_CHECK_SPEAKER_NARROW, &CDlgSpeakerConfig::OnBox)
  ON_BN_CLICKED(IDC_CHECK_SPEAKER_MIN_WIDE, &CDlgSpeakerConfig::OnBox)
  ON_BN_CLICKED(IDC_CHECK_SPEAKER_MAX_WIDE, &CDlgSpeakerConfig::OnBox)
END_MESSAGE_MAP()

CDlgSpeakerConfig::CDlgSpeakerConfig(CWnd* parent) : CDialog(IDD, parent) {}

CDlgSpeakerConfig::~CDlgSpeakerConfig() = default;

BOOL CDlgSpeakerConfig::OnInitDialog() {
  CDialog::OnInitDialog();
  for (int id : kConfigs) GetDlgItem(id)->EnableWindow(FALSE);
  for (int id : kGeometries) GetDlgItem(id)->EnableWindow(FALSE);
  // The low byte holds the configuration and bits 16 to 23 the geometry: 0x00140004 splits into 4,
  // stereo, and 0x14 = 20, wide, so Stereo and Wide end up checked.
  const DWORD config = DSSPEAKER_CONFIG(m_dwSpeakerConfig);
  int box = 0, geometry = 0;
  switch (config) {
    case DSSPEAKER_HEADPHONE: box = IDC_CHECK_SPEAKER_HEADPHONE; break;
    case DSSPEAKER_MONO: box = IDC_CHECK_SPEAKER_MONO; break;
    case DSSPEAKER_QUAD: box = IDC_CHECK_SPEAKER_QUAD; break;
    case DSSPEAKER_SURROUND: box = IDC_CHECK_SPEAKER_SURROUND; break;
    case DSSPEAKER_STEREO:
      box = IDC_CHECK_SPEAKER_STEREO;
      switch (DSSPEAKER_GEOMETRY(m_dwSpeakerConfig)) {
        case DSSPEAKER_GEOMETRY_MIN: geometry = IDC_CHECK_SPEAKER_MIN_WIDE; break;
        case DSSPEAKER_GEOMETRY_NARROW: geometry = IDC_CHECK_SPEAKER_NARROW; break;
        case DSSPEAKER_GEOMETRY_WIDE: geometry = IDC_CHECK_SPEAKER_WIDE; break;
        case DSSPEAKER_GEOMETRY_MAX: geometry = IDC_CHECK_SPEAKER_MAX_WIDE; break;
        default: break;
      }
      break;
    default: break;
  }
  for (int id : {box, geometry}) {
    // 0 means that no box was chosen, as for the geometry of a mono value; the template has no
    // control with that id to look up.
    if (!id) continue;
    GetDlgItem(id)->EnableWindow(TRUE);
    CheckDlgButton(id, BST_CHECKED);
  }
  return TRUE;
}

void CDlgSpeakerConfig::updateBoxes() {
  int config = 0, geometry = 0;
  for (int id : kConfigs)
    if (!config && IsDlgButtonChecked(id)) config = id;
  for (int id : kGeometries)
    if (!geometry && IsDlgButtonChecked(id)) geometry = id;
  // With no configuration checked all five are enabled; otherwise only the checked one is, so the
  // user clears it before picking another. This keeps plain check boxes exclusive.
  for (int id : kConfigs) GetDlgItem(id)->EnableWindow(!config || id == config ? TRUE : FALSE);
  const bool stereo = config == IDC_CHECK_SPEAKER_STEREO;
  // Clearing Stereo while Wide is checked disables all four but leaves the mark on Wide, which
  // counts again once Stereo is back. OnOK reads the geometry only under stereo, so a leftover
  // mark does not change a mono choice.
  for (int id : kGeometries) GetDlgItem(id)->EnableWindow(stereo && (!geometry || id == geometry) ? TRUE : FALSE);
}

void CDlgSpeakerConfig::OnBox() { updateBoxes(); }

void CDlgSpeakerConfig::OnOK() {
  if (IsDlgButtonChecked(IDC_CHECK_SPEAKER_HEADPHONE)) m_dwSpeakerConfig = DSSPEAKER_HEADPHONE;
  else if (IsDlgButtonChecked(IDC_CHECK_SPEAKER_MONO)) m_dwSpeakerConfig = DSSPEAKER_MONO;
  else if (IsDlgButtonChecked(IDC_CHECK_SPEAKER_QUAD)) m_dwSpeakerConfig = DSSPEAKER_QUAD;
  else if (IsDlgButtonChecked(IDC_CHECK_SPEAKER_SURROUND)) m_dwSpeakerConfig = DSSPEAKER_SURROUND;
  else if (IsDlgButtonChecked(IDC_CHECK_SPEAKER_STEREO)) {
    // Each value is the geometry shifted left by 16 plus 4 for stereo: 20 wide, 10 narrow, 5
    // minimum, 180 (0xB4) maximum. OnInitDialog must recognise the same geometries, or a saved
    // choice would not show again.
    if (IsDlgButtonChecked(IDC_CHECK_SPEAKER_WIDE)) m_dwSpeakerConfig = 0x00140004;
    else if (IsDlgButtonChecked(IDC_CHECK_SPEAKER_NARROW)) m_dwSpeakerConfig = 0x000A0004;
    else if (IsDlgButtonChecked(IDC_CHECK_SPEAKER_MIN_WIDE)) m_dwSpeakerConfig = 0x00050004;
    else if (IsDlgButtonChecked(IDC_CHECK_SPEAKER_MAX_WIDE)) m_dwSpeakerConfig = 0x00B40004;
  }
  CDialog::OnOK();
}
