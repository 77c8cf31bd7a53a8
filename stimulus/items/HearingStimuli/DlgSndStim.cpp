// The templates and handlers of the auditory item's three dialogs.
#include "stimulus/items/HearingStimuli/DlgSndStim.h"

#include "afx/MessageBox.h"
#include "stimulus/items/HearingStimuli/StimParaAuditory.h"

namespace {

using afxui::Control;
// Display-only fields leave out WS_TABSTOP, so the Tab key passes over them and stops only at
// controls the user can change.
constexpr DWORD kReadOnly = ES_AUTOHSCROLL | ES_READONLY;
constexpr DWORD kEdit = ES_AUTOHSCROLL | WS_TABSTOP;
// Shown by the 3D dialog in three places: setting up 3D without a source or buffer, playing
// without a source, and pressing OK without a source.
constexpr const char* kNoSound = "Please make a sound or load a sound file!";

// A namespace-scope object, so the template is registered during static initialization, under the
// same ID that CDlgSndStimDSnd passes to its CDialog base. The right edge is shared by hand: the
// name field ends at 72 + 250 = 322 and Cancel at 272 + 50 = 322, which leaves 8 of the 330 units
// as margin. The three ear buttons form one radio group: WS_GROUP on "Two ears" opens it and
// WS_GROUP on the Trials field closes it, so a control put between them would join the group.
const afxui::DialogTemplateRegistration registerDSnd({
    .id = IDD_DLG_SND_STIM_DSND,
    .caption = "Direct sound stimulation",
    .cx = 330,
    .cy = 236,
    .fontName = "MS Shell Dlg",
    .fontSize = 8,
    .style = WS_POPUP | WS_CAPTION | WS_SYSMENU,
    .controls = {
        {IDC_SND_FILE, Control::PushButton, "Sound file...", 7, 7, 60, 14, WS_TABSTOP},
        {IDC_SND_FILE_NAME, Control::Edit, "", 72, 7, 250, 14, kEdit},
        {IDC_SND_SINE, Control::PushButton, "Sine tone", 7, 26, 60, 14, WS_TABSTOP},
        {IDC_SND_SQUARE, Control::PushButton, "square tone", 72, 26, 60, 14, WS_TABSTOP},
        {IDC_SND_NOISE, Control::PushButton, "White noise", 137, 26, 60, 14, WS_TABSTOP},
        {0, Control::Text, "Channels", 7, 48, 50, 8},
        {IDC_SND_CHANNELS, Control::Edit, "", 60, 46, 40, 14, kReadOnly},
        {0, Control::Text, "Sampling rate", 110, 48, 50, 8},
        {IDC_SND_RATE, Control::Edit, "", 163, 46, 50, 14, kReadOnly},
        {0, Control::Text, "Sample bits", 220, 48, 45, 8},
        {IDC_SND_BITS, Control::Edit, "", 268, 46, 54, 14, kReadOnly},
        {0, Control::Text, "Data size", 7, 68, 50, 8},
        {IDC_SND_DATA_SIZE, Control::Edit, "", 60, 66, 80, 14, kReadOnly},
        {0, Control::Text, "Sound time (ms)", 150, 68, 60, 8},
        {IDC_SND_SOUND_TIME, Control::Edit, "", 213, 66, 60, 14, kReadOnly},
        {IDC_SND_ENGINE_ACTIVE, Control::CheckBox, "Sound engine active", 7, 88, 90, 10, WS_TABSTOP},
        {IDC_SND_TIME_CRITICAL, Control::CheckBox, "Time critical", 100, 88, 70, 10, WS_TABSTOP},
        {IDC_SND_BLOCK_BUFFER, Control::CheckBox, "Block buffer", 175, 88, 70, 10, WS_TABSTOP},
        {IDC_SND_STREAM_BUFFER, Control::CheckBox, "Stream buffer", 250, 88, 70, 10, WS_TABSTOP},
        {IDC_SND_SAME_FORMAT, Control::CheckBox, "Same format", 7, 102, 70, 10, WS_TABSTOP},
        {IDC_SND_ONE_BUFFER, Control::CheckBox, "One buffer", 100, 102, 70, 10, WS_TABSTOP},
        {IDC_SND_OPTIMIZE, Control::CheckBox, "Optimize", 175, 102, 70, 10, WS_TABSTOP},
        {IDC_SND_TWO_EARS, Control::RadioButton, "Two ears", 7, 120, 60, 10, WS_GROUP | WS_TABSTOP},
        {IDC_SND_LEFT_EAR, Control::RadioButton, "Left ear", 72, 120, 60, 10},
        {IDC_SND_RIGHT_EAR, Control::RadioButton, "Right ear", 137, 120, 60, 10},
        {0, Control::Text, "Trials", 7, 140, 50, 8},
        {IDC_SND_TRIALS, Control::Edit, "", 60, 138, 50, 14, kEdit | WS_GROUP},
        {0, Control::Text, "Duration (ms)", 120, 140, 55, 8},
        {IDC_SND_DURATION, Control::Edit, "", 178, 138, 60, 14, kEdit},
        {0, Control::Text, "Trigger", 7, 160, 50, 8},
        {IDC_SND_TRIGGER, Control::Edit, "", 60, 158, 50, 14, kEdit},
        {0, Control::Text, "Interval (ms)", 120, 160, 55, 8},
        {IDC_SND_INTERVAL, Control::Edit, "", 178, 158, 60, 14, kEdit},
        {IDC_SND_PLAY, Control::PushButton, "Play", 7, 212, 50, 14, WS_TABSTOP},
        {IDC_SND_STOP, Control::PushButton, "Stop", 62, 212, 50, 14, WS_TABSTOP},
        {IDC_SND_BASIC_SETUP, Control::PushButton, "Basic Setup", 117, 212, 60, 14, WS_TABSTOP},
        {IDOK, Control::DefPushButton, "OK", 212, 212, 50, 14, WS_TABSTOP},
        {IDCANCEL, Control::PushButton, "Cancel", 272, 212, 50, 14, WS_TABSTOP},
    }});

// The interval field and the Basic Setup button reuse the IDs of the direct-sound dialog. Control
// IDs have to be unique only within one dialog, but changing either constant affects both dialogs.
// The file name field and Cancel both end at 292 of 300 units.
const afxui::DialogTemplateRegistration register3DSnd({
    .id = IDD_DLG_SND_STIM_3DSND,
    .caption = "3D Sound Settings",
    .cx = 300,
    .cy = 150,
    .fontName = "MS Shell Dlg",
    .fontSize = 8,
    .style = WS_POPUP | WS_CAPTION | WS_SYSMENU,
    .controls = {
        {IDC_SND_3D_LOAD, Control::PushButton, "Load file", 7, 7, 60, 14, WS_TABSTOP},
        {IDC_SND_3D_FILE_NAME, Control::Edit, "", 72, 7, 220, 14, kEdit},
        {IDC_SND_3D_SQUARE, Control::PushButton, "Square sound", 7, 26, 60, 14, WS_TABSTOP},
        {IDC_SND_3D_SINE, Control::PushButton, "Sine sound", 72, 26, 60, 14, WS_TABSTOP},
        {IDC_SND_3D_NOISE, Control::PushButton, "Noisy sound", 137, 26, 60, 14, WS_TABSTOP},
        {0, Control::Text, "Trials", 7, 50, 40, 8},
        {IDC_SND_3D_TRIALS, Control::Edit, "", 50, 48, 50, 14, kEdit},
        {0, Control::Text, "Interval", 110, 50, 40, 8},
        {IDC_SND_INTERVAL, Control::Edit, "", 153, 48, 50, 14, kEdit},
        {0, Control::Text, "Time", 7, 70, 40, 8},
        {IDC_SND_3D_TIME, Control::Edit, "", 50, 68, 50, 14, kReadOnly},
        {0, Control::Text, "Trigger", 110, 70, 40, 8},
        {IDC_SND_3D_TRIGGER, Control::Edit, "", 153, 68, 50, 14, kEdit},
        {IDC_SND_3D_OPTIMIZE, Control::CheckBox, "Optimize", 7, 90, 60, 10, WS_TABSTOP},
        {IDC_SND_3D_SET, Control::PushButton, "Set 3D sound ", 7, 106, 60, 14, WS_TABSTOP},
        {IDC_SND_3D_PLAY, Control::PushButton, "Play ", 72, 106, 50, 14, WS_TABSTOP},
        {IDC_SND_3D_STOP, Control::PushButton, "Stop", 127, 106, 50, 14, WS_TABSTOP},
        {IDC_SND_BASIC_SETUP, Control::PushButton, "Basic Setup", 182, 106, 60, 14, WS_TABSTOP},
        {IDOK, Control::DefPushButton, "OK", 182, 128, 50, 14, WS_TABSTOP},
        {IDCANCEL, Control::PushButton, "Cancel", 242, 128, 50, 14, WS_TABSTOP},
    }});

// IDC_SND_DURATION serves here as "Show Time", the editable time, while "Notice Time" is read-only
// because it displays the length of the sound. As in the direct-sound template, WS_GROUP on the
// first edit field after the ear buttons ends their radio group.
const afxui::DialogTemplateRegistration registerNote({
    .id = IDD_DLG_SND_NOTE,
    .caption = "Sound Note",
    .cx = 260,
    .cy = 120,
    .fontName = "MS Shell Dlg",
    .fontSize = 8,
    .style = WS_POPUP | WS_CAPTION | WS_SYSMENU,
    .controls = {
        {IDC_SND_FILE, Control::PushButton, "Sound file...", 7, 7, 60, 14, WS_TABSTOP},
        {IDC_SND_FILE_NAME, Control::Edit, "", 72, 7, 180, 14, kEdit},
        {IDC_SND_RECORD_NOTE, Control::PushButton, "Record Note", 7, 26, 60, 14, WS_TABSTOP},
        {IDC_SND_TWO_EARS, Control::RadioButton, "Two ears", 7, 46, 60, 10, WS_GROUP | WS_TABSTOP},
        {IDC_SND_LEFT_EAR, Control::RadioButton, "Left ear", 72, 46, 60, 10},
        {IDC_SND_RIGHT_EAR, Control::RadioButton, "Right ear", 137, 46, 60, 10},
        {0, Control::Text, "Show Time", 7, 66, 45, 8},
        {IDC_SND_DURATION, Control::Edit, "", 55, 64, 60, 14, kEdit | WS_GROUP},
        {0, Control::Text, "Notice Time", 125, 66, 45, 8},
        {IDC_SND_NOTICE_TIME, Control::Edit, "", 173, 64, 60, 14, kReadOnly},
        {IDC_SND_PLAY, Control::PushButton, "Play", 7, 98, 50, 14, WS_TABSTOP},
        {IDC_SND_STOP, Control::PushButton, "Stop", 62, 98, 50, 14, WS_TABSTOP},
        {IDOK, Control::DefPushButton, "OK", 142, 98, 50, 14, WS_TABSTOP},
        {IDCANCEL, Control::PushButton, "Cancel", 202, 98, 50, 14, WS_TABSTOP},
    }});

}  // namespace

// ---- CDlgSndStimDSnd ----

IMPLEMENT_DYNAMIC(CDlgSndStimDSnd, CDialog)

BEGIN_MESSAGE_MAP(CDlgSndStimDSnd, CDialog)
  ON_BN_CLICKED(IDC_SND_FILE, &CDlgSndStimDSnd::OnSoundFile)
  ON_BN_CLICKED(IDC_SND_SINE, &CDlgSndStimDSnd::OnSine)
  ON_BN_CLICKED(IDC_SND_SQUARE, &CDlgSndStimDSnd::OnSquare)
  ON_BN_CLICKED(IDC_SND_NOISE, &CDlgSndStimDSnd::OnNoise)
  ON_BN_CLICKED(IDC_SND_PLAY, &CDlgSndStimDSnd::OnPlay)
  ON_BN_CLICKED(IDC_SND_STOP, &CDlgSndStimDSnd::OnStop)
  ON_BN_CLICKED(IDC_SND_TWO_EARS, &CDlgSndStimDSnd::OnTwoEars)
  ON_BN_CLICKED(IDC_SND_LEFT_EAR, &CDlgSndStimDSnd::OnLeftEar)
  ON_BN_CLICKED(IDC_SND_RIGHT_EAR, &CDlgSndStimDSnd::OnRightEar)
  ON_BN_CLICKED(IDC_SND_BASIC_SETUP, &CDlgSndStimDSnd::OnBasicSetup)
END_MESSAGE_MAP()

CDlgSndStimDSnd::CDlgSndStimDSnd(CStimParaqvAuditoryqv* item, CWnd* parent) : CDialog(IDD, parent), m_item(item) {}

// Runs in both directions: UpdateData(FALSE) copies the members to the controls, UpdateData(TRUE)
// parses the controls into the members. The read-only format fields take part too, but
// applyStimSettings does not hand them to the item.
void CDlgSndStimDSnd::DoDataExchange(CDataExchange* pDX) {
  CDialog::DoDataExchange(pDX);
  DDX_Text(pDX, IDC_SND_FILE_NAME, m_name);
  DDX_Text(pDX, IDC_SND_CHANNELS, m_channels);
  DDX_Text(pDX, IDC_SND_RATE, m_rate);
  DDX_Text(pDX, IDC_SND_BITS, m_bits);
  DDX_Text(pDX, IDC_SND_DATA_SIZE, m_dataSize);
  DDX_Text(pDX, IDC_SND_SOUND_TIME, m_soundTime);
  DDX_Check(pDX, IDC_SND_ENGINE_ACTIVE, m_engineActive);
  DDX_Check(pDX, IDC_SND_TIME_CRITICAL, m_timeCritical);
  DDX_Check(pDX, IDC_SND_BLOCK_BUFFER, m_blockBuffer);
  DDX_Check(pDX, IDC_SND_STREAM_BUFFER, m_streamBuffer);
  DDX_Check(pDX, IDC_SND_SAME_FORMAT, m_sameFormat);
  DDX_Check(pDX, IDC_SND_ONE_BUFFER, m_oneBuffer);
  DDX_Check(pDX, IDC_SND_OPTIMIZE, m_optimize);
  // Stores the position of the checked button within its group, counted in template order: 0 for
  // two ears, 1 for left, 2 for right. applyStimSettings passes this number straight to setEar, so
  // reordering the buttons in the template would change which ear is stored.
  DDX_Radio(pDX, IDC_SND_TWO_EARS, m_ear);
  DDX_Text(pDX, IDC_SND_TRIALS, m_trials);
  DDX_Text(pDX, IDC_SND_DURATION, m_stimTime);
  DDX_Text(pDX, IDC_SND_TRIGGER, m_trigger);
  DDX_Text(pDX, IDC_SND_INTERVAL, m_interval);
}

// The base call comes first, and the item's values are then read over the members' zero defaults.
// The item pointer is used here without a check, so it has to be valid before the dialog opens.
// Returning TRUE leaves the initial focus to the system.
BOOL CDlgSndStimDSnd::OnInitDialog() {
  CDialog::OnInitDialog();
  SetIcon(afxui::loadIcon(IDI_SND_STIM), TRUE);
  showStimSettings();
  return TRUE;
}

// Refreshes every field from the item and then the controls from the members, so text typed but
// not yet applied is replaced. A caller that has to keep such text applies it first, as
// OnBasicSetup does.
int CDlgSndStimDSnd::showStimSettings() {
  const WAVEFORMATEX wfx = m_item->getWfx();
  m_channels = wfx.nChannels;
  m_rate = static_cast<int>(wfx.nSamplesPerSec);
  m_bits = wfx.wBitsPerSample;
  m_dataSize = static_cast<int>(m_item->getSndDataSize());
  // The item keeps its times as floats and the casts cut toward zero, so a play time of 499.9
  // appears as 499.
  m_soundTime = static_cast<int>(m_item->getPlayTime());
  m_interval = static_cast<int>(m_item->getIntvlTime());
  m_trials = m_item->getTrial();
  m_name = m_item->getStimName();
  m_ear = m_item->getEar();
  m_stimTime = m_item->getStimTime();
  m_item->showTrigger(m_trigger);
  // Has to follow the assignments above, since it is the step that puts the members on screen.
  UpdateData(FALSE);
  return 1;
}

// The reverse of showStimSettings. If a field cannot be parsed, UpdateData refuses and the method
// returns 0 before the item has been touched. Otherwise the result is whatever setStimTime
// reports, so it speaks for the duration alone and not for the earlier setters.
int CDlgSndStimDSnd::applyStimSettings() {
  if (!UpdateData(TRUE)) return 0;
  m_item->setTrial(m_trials);
  // The dialog has a single trigger field, and its value fills all three value arguments.
  m_item->setTrgValue2TrgPkg(m_trigger, m_trigger, m_trigger, 0);
  m_item->setStimName(m_name);
  m_item->setEar(m_ear);
  m_item->setIntvlTime(static_cast<float>(m_interval));
  return m_item->setStimTime(m_stimTime);
}

// Common end of the four sound-source buttons. A zero from a generator skips the transfer to the
// sound buffer, but the fields are still refreshed so that they show what the item holds now.
void CDlgSndStimDSnd::afterNewSound(int made) {
  if (made) m_item->sndData2DSBuf2nd();
  showStimSettings();
}

void CDlgSndStimDSnd::OnSoundFile() {
  // A zero from loadSndFile skips afterNewSound altogether, so the buffer and any typed values
  // stay as they were. The generator buttons below differ: they go through afterNewSound whatever
  // their result.
  if (m_item->loadSndFile()) afterNewSound(1);
}
void CDlgSndStimDSnd::OnSine() { afterNewSound(m_item->makeSineSnd()); }
void CDlgSndStimDSnd::OnSquare() { afterNewSound(m_item->makeSqureSnd()); }
void CDlgSndStimDSnd::OnNoise() { afterNewSound(m_item->makeWhiteNoise()); }

void CDlgSndStimDSnd::OnPlay() {
  // Play takes no arguments from the dialog, so the typed trials, ear, times and trigger must
  // reach the item before it is told to send.
  applyStimSettings();
  m_item->sendSndStimDS();
}

void CDlgSndStimDSnd::OnStop() { m_item->stopSndStimDS(); }

// Applies an ear choice at once, without waiting for OK. The exchange runs first so that the
// members match the screen. Outside 2D mode the method then stops, and neither the stored ear nor
// the panning changes.
void CDlgSndStimDSnd::earClicked(int ear) {
  UpdateData(TRUE);
  if (m_item->getSoundMode() != CStimParaqvAuditory::kMode2D) return;
  m_item->setEar(ear);
  // One ear is selected by silencing the other: the left ear mutes the right side, and the final
  // branch, reached with kEarRight, mutes the left. Both ears go back to the centre, which also
  // undoes an earlier mute.
  if (ear == CStimParaqvAuditory2DS::kEarBoth) m_item->panCenter();
  else if (ear == CStimParaqvAuditory2DS::kEarLeft) m_item->panMuteRight();
  else m_item->panMuteLeft();
}

void CDlgSndStimDSnd::OnTwoEars() { earClicked(CStimParaqvAuditory2DS::kEarBoth); }
void CDlgSndStimDSnd::OnLeftEar() { earClicked(CStimParaqvAuditory2DS::kEarLeft); }
void CDlgSndStimDSnd::OnRightEar() { earClicked(CStimParaqvAuditory2DS::kEarRight); }

void CDlgSndStimDSnd::OnBasicSetup() {
  // Saves the typed values before the other setup opens, because the refresh after it reloads
  // every field from the item. With trials changed from 10 to 20, leaving this out would bring the
  // 10 back.
  applyStimSettings();
  m_item->showBasicStimSetup(false);
  showStimSettings();
}

// Ends the dialog directly instead of going through CDialog::OnOK, so the data exchange happens in
// applyStimSettings.
void CDlgSndStimDSnd::OnOK() {
  applyStimSettings();
  EndDialog(IDOK);
}

// ---- CDlgSndStim3DSnd ----

IMPLEMENT_DYNAMIC(CDlgSndStim3DSnd, CDialog)

BEGIN_MESSAGE_MAP(CDlgSndStim3DSnd, CDialog)
  ON_BN_CLICKED(IDC_SND_3D_LOAD, &CDlgSndStim3DSnd::OnLoadFile)
  ON_BN_CLICKED(IDC_SND_3D_SQUARE, &CDlgSndStim3DSnd::OnSquare)
  ON_BN_CLICKED(IDC_SND_3D_SINE, &CDlgSndStim3DSnd::OnSine)
  ON_BN_CLICKED(IDC_SND_3D_NOISE, &CDlgSndStim3DSnd::OnNoise)
  ON_BN_CLICKED(IDC_SND_3D_SET, &CDlgSndStim3DSnd::OnSet3D)
  ON_BN_CLICKED(IDC_SND_3D_PLAY, &CDlgSndStim3DSnd::OnPlay)
  ON_BN_CLICKED(IDC_SND_3D_STOP, &CDlgSndStim3DSnd::OnStop)
  ON_BN_CLICKED(IDC_SND_BASIC_SETUP, &CDlgSndStim3DSnd::OnBasicSetup)
END_MESSAGE_MAP()

CDlgSndStim3DSnd::CDlgSndStim3DSnd(CStimParaqvAuditoryqv* item, CWnd* parent) : CDialog(IDD, parent), m_item(item) {}

void CDlgSndStim3DSnd::DoDataExchange(CDataExchange* pDX) {
  CDialog::DoDataExchange(pDX);
  DDX_Text(pDX, IDC_SND_3D_FILE_NAME, m_name);
  DDX_Text(pDX, IDC_SND_3D_TRIALS, m_trials);
  DDX_Text(pDX, IDC_SND_INTERVAL, m_interval);
  // Uses the read-only time field, so the value read back is the one showStimSettings last placed
  // there.
  DDX_Text(pDX, IDC_SND_3D_TIME, m_time);
  DDX_Text(pDX, IDC_SND_3D_TRIGGER, m_trigger);
  DDX_Check(pDX, IDC_SND_3D_OPTIMIZE, m_optimize);
}

BOOL CDlgSndStim3DSnd::OnInitDialog() {
  CDialog::OnInitDialog();
  SetIcon(afxui::loadIcon(IDI_SND_STIM), TRUE);
  showStimSettings();
  return TRUE;
}

// Works like its namesake in CDlgSndStimDSnd, but the time shown is the item's stimulus time, not
// the play time of the sound. Both times are cut to whole numbers for their integer fields.
int CDlgSndStim3DSnd::showStimSettings() {
  m_name = m_item->getStimName();
  m_trials = m_item->getTrial();
  m_interval = static_cast<int>(m_item->getIntvlTime());
  m_time = static_cast<int>(m_item->getStimTime());
  m_item->showTrigger(m_trigger);
  UpdateData(FALSE);
  return 1;
}

int CDlgSndStim3DSnd::applyStimSettings() {
  if (!UpdateData(TRUE)) return 0;
  m_item->setStimName(m_name);
  m_item->setTrial(m_trials);
  // The two times go straight into the item's fields rather than through setIntvlTime and
  // setStimTime, which the direct-sound dialog uses. No setter result is left to pass on, so
  // success here means that the controls could be parsed.
  m_item->m_fIntvlTime = static_cast<float>(m_interval);
  m_item->m_fStimTime = static_cast<float>(m_time);
  m_item->setTrgValue2TrgPkg(m_trigger, m_trigger, m_trigger, 0);
  return 1;
}

// Prepares a new sound for 3D output. DirectSound positions single-channel data, so the stereo
// sound has to be reduced to mono before it is sent to the 3D buffer; swapping the two calls would
// hand over the stereo data.
void CDlgSndStim3DSnd::afterNewSound() {
  m_item->changeStereo2Mono();
  m_item->sndData2DirectSnd3D();
  showStimSettings();
}

void CDlgSndStim3DSnd::OnLoadFile() {
  if (m_item->loadSndFile()) afterNewSound();
}
void CDlgSndStim3DSnd::OnSine() {
  m_item->makeSineSnd();
  afterNewSound();
}
void CDlgSndStim3DSnd::OnSquare() {
  m_item->makeSqureSnd();
  afterNewSound();
}
void CDlgSndStim3DSnd::OnNoise() {
  m_item->makeWhiteNoise();
  afterNewSound();
}

void CDlgSndStim3DSnd::OnSet3D() {
  // Two conditions are needed: a sound source and a 3D buffer for the settings to act on. If
  // either is absent, the same message asks for a sound.
  if (m_item->hasSoundSource() && m_item->get3DBuffer()) {
    m_item->setupD3DSnd();
    showStimSettings();
  } else {
    AfxMessageBox(kNoSound);
  }
}

void CDlgSndStim3DSnd::OnPlay() {
  // The check stands before the send, so without a source the item is not asked to play and the
  // fields are not refreshed.
  if (!m_item->hasSoundSource()) {
    AfxMessageBox(kNoSound);
    return;
  }
  m_item->sendSndStimDS3D();
  showStimSettings();
}

void CDlgSndStim3DSnd::OnStop() {
  m_item->stopSndStimDS3D();
  showStimSettings();
}

void CDlgSndStim3DSnd::OnBasicSetup() {
  applyStimSettings();
  m_item->showBasicStimSetup(false);
  showStimSettings();
}

// The settings are applied before the source is checked, so they reach the item in both branches.
// Without a source the dialog still closes, but the caller of DoModal receives IDCANCEL and can
// tell that there is no sound to use.
void CDlgSndStim3DSnd::OnOK() {
  applyStimSettings();
  if (m_item->hasSoundSource()) {
    EndDialog(IDOK);
  } else {
    AfxMessageBox(kNoSound);
    EndDialog(IDCANCEL);
  }
}

// ---- CDlgSndNote ----

IMPLEMENT_DYNAMIC(CDlgSndNote, CDialog)

BEGIN_MESSAGE_MAP(CDlgSndNote, CDialog)
  ON_BN_CLICKED(IDC_SND_FILE, &CDlgSndNote::OnSoundFile)
  ON_BN_CLICKED(IDC_SND_RECORD_NOTE, &CDlgSndNote::OnRecordNote)
  ON_BN_CLICKED(IDC_SND_PLAY, &CDlgSndNote::OnPlay)
  ON_BN_CLICKED(IDC_SND_STOP, &CDlgSndNote::OnStop)
END_MESSAGE_MAP()

CDlgSndNote::CDlgSndNote(CStimParaqvAuditoryqv* item, CWnd* parent) : CDialog(IDD, parent), m_item(item) {}

// m_showTime and m_noticeTime are floats, so these fields carry fractions that the integer time
// fields of the 3D dialog cut off.
void CDlgSndNote::DoDataExchange(CDataExchange* pDX) {
  CDialog::DoDataExchange(pDX);
  DDX_Text(pDX, IDC_SND_FILE_NAME, m_name);
  DDX_Radio(pDX, IDC_SND_TWO_EARS, m_ear);
  DDX_Text(pDX, IDC_SND_DURATION, m_showTime);
  DDX_Text(pDX, IDC_SND_NOTICE_TIME, m_noticeTime);
}

BOOL CDlgSndNote::OnInitDialog() {
  CDialog::OnInitDialog();
  SetIcon(afxui::loadIcon(IDI_SND_STIM), TRUE);
  showSettings();
  return TRUE;
}

// Shows two different times: the notice time is how long the sound plays, the show time is the
// item's stimulus time, which the user may edit.
int CDlgSndNote::showSettings() {
  m_noticeTime = m_item->getPlayTime();
  m_name = m_item->getStimName();
  m_ear = m_item->getEar();
  m_showTime = m_item->getStimTime();
  UpdateData(FALSE);
  return 1;
}

// Writes back name, ear and show time; the notice time follows from the sound and is not written.
// Returns 0 with the item unchanged if the controls cannot be parsed, otherwise the result of
// setStimTime.
int CDlgSndNote::applySettings() {
  if (!UpdateData(TRUE)) return 0;
  m_item->setStimName(m_name);
  m_item->setEar(m_ear);
  return m_item->setStimTime(m_showTime);
}

// Keeps the show time from ending before a newly chosen sound does, then fills the sound buffer
// and refreshes the fields.
void CDlgSndNote::afterNewSound() {
  const float playTime = m_item->getPlayTime();
  // With a play time of 800 and a show time of 500, the show time becomes 801. A show time of 800
  // or more is left alone, so a longer time set by the user survives a new sound.
  if (m_item->getStimTime() < playTime) m_item->setStimTime(playTime + 1.0f);
  m_item->sndData2DSBuf2nd();
  showSettings();
}

void CDlgSndNote::OnSoundFile() {
  if (m_item->loadSndFile()) afterNewSound();
}

void CDlgSndNote::OnRecordNote() {
  // A zero from the sound deck means there is nothing to take over: the show time, the buffer and
  // the fields keep their state.
  if (m_item->showSoundDeck(true)) afterNewSound();
}

void CDlgSndNote::OnPlay() {
  // Applied first so that the notice is delivered with the ear and show time now on screen.
  applySettings();
  m_item->deliveryNoticeSound();
}

void CDlgSndNote::OnStop() { m_item->stopSndStimDS(); }

void CDlgSndNote::OnOK() {
  applySettings();
  EndDialog(IDOK);
}
