// The language dialogs: their templates, the values they exchange with an item, and the parsing
// of a multi-line text into one line per stimulus.
#include "stimulus/visual/visual_stimulus/DlgLangStim.h"

#include "stimulus/visual/visual_stimulus/Language.h"

#include "afx/MessageBox.h"
#include "afxui/CommonDialogs.h"

#include <cstring>

namespace {

using afxui::Control;

// Edits language stimuli through two dialogs. The first copies an item into its fields with
// showSettings and back with applySettings2Stim, and on OK also leaves the text in m_arrLines,
// either whole or split by parseLines. Writing to its controls can raise the text's change event,
// so m_bFilling is set around such writes to keep OnTextChange from running in between. The second
// dialog has no item: it collects a trim string, a fix point, a font and colours, with checks
// beside them, and its results stay in its fields.
const afxui::DialogTemplateRegistration registerLangStimOne({
    .id = IDD_DLG_LANG_STIM_ONE,
    .caption = "Language Stimulation ",
    .cx = 330,
    .cy = 200,
    .controls = {
        {IDC_RICHEDIT_LANG_TEXT, Control::RichEdit, "", 7, 7, 316, 70,
         ES_MULTILINE | ES_AUTOVSCROLL | ES_WANTRETURN | WS_VSCROLL | WS_TABSTOP},
        {0, Control::Text, "Name", 7, 86, 40, 8},
        {IDC_EDIT_LANG_NAME, Control::Edit, "", 50, 84, 100, 14, ES_AUTOHSCROLL | WS_TABSTOP},
        {0, Control::Text, "Show time (ms)", 7, 104, 60, 8},
        {IDC_EDIT_LANG_SHOW_TIME, Control::Edit, "", 70, 102, 50, 14, ES_AUTOHSCROLL | WS_TABSTOP},
        {0, Control::Text, "Interval (ms)", 130, 104, 50, 8},
        {IDC_EDIT_LANG_INTERVAL, Control::Edit, "", 185, 102, 50, 14, ES_AUTOHSCROLL | WS_TABSTOP},
        {0, Control::Text, "Trials", 7, 122, 40, 8},
        {IDC_EDIT_LANG_TRIALS, Control::Edit, "", 70, 120, 50, 14, ES_AUTOHSCROLL | WS_TABSTOP},
        {0, Control::Text, "Trigger", 130, 122, 40, 8},
        {IDC_EDIT_LANG_TRIGGER, Control::Edit, "", 185, 120, 50, 14, ES_AUTOHSCROLL | WS_TABSTOP},
        {IDC_CHECK_LANG_FIXPOINT, Control::CheckBox, "Fix point", 245, 86, 70, 10, WS_TABSTOP},
        {IDC_CHECK_LANG_INTERVAL, Control::CheckBox, "Interval", 245, 102, 70, 10, WS_TABSTOP},
        {IDC_CHECK_LANG_MULTIPLE, Control::CheckBox, "Multiple Stimuli", 245, 118, 78, 10, WS_TABSTOP},
        {IDC_CHECK_LANG_TIME_CRITICAL, Control::CheckBox, "Time Critical", 245, 134, 78, 10, WS_TABSTOP},
        {IDC_BUTTON_LANG_FIXPOINT, Control::PushButton, "Fix point", 7, 144, 55, 14, WS_TABSTOP},
        {IDC_BUTTON_LANG_FONT, Control::PushButton, "Font", 66, 144, 55, 14, WS_TABSTOP},
        {IDC_BUTTON_LANG_INTERVAL_COLOR, Control::PushButton, "Interval Color", 125, 144, 60, 14, WS_TABSTOP},
        {IDC_BUTTON_LANG_BACKGROUND, Control::PushButton, "Background", 189, 144, 55, 14, WS_TABSTOP},
        {IDC_BUTTON_LANG_TEXT_BACKGROUND, Control::PushButton, "Text Background", 248, 144, 75, 14, WS_TABSTOP},
        {IDC_BUTTON_LANG_PARSING, Control::PushButton, "Parsing", 7, 176, 55, 14, WS_TABSTOP},
        {IDC_BUTTON_LANG_BASIC_SETUP, Control::PushButton, "Basic Setup", 66, 176, 55, 14, WS_TABSTOP},
        {IDOK, Control::DefPushButton, "OK", 212, 176, 50, 14, WS_TABSTOP},
        {IDCANCEL, Control::PushButton, "Cancel", 273, 176, 50, 14, WS_TABSTOP},
    }});

// Reuses control numbers of the first dialog, which works because a number is looked up within its
// own window. The button labelled "Background " carries the interval colour number and is routed
// to OnBackground in this dialog's message map.
const afxui::DialogTemplateRegistration registerVLangMultiSettings({
    .id = IDD_DLG_VLANG_MULTI_SETTINGS,
    .caption = "Language Multiple Settings",
    .cx = 220,
    .cy = 120,
    .controls = {
        {IDC_CHECK_LANG_TRIM, Control::CheckBox, "Trim String", 7, 9, 60, 10, WS_TABSTOP},
        {IDC_EDIT_LANG_TRIM, Control::Edit, "", 70, 7, 60, 14, ES_AUTOHSCROLL | WS_TABSTOP},
        {IDC_CHECK_LANG_FIXPOINT, Control::CheckBox, "Fix point", 7, 29, 60, 10, WS_TABSTOP},
        {IDC_BUTTON_LANG_FIXPOINT, Control::PushButton, "Fix point", 70, 27, 60, 14, WS_TABSTOP},
        {IDC_CHECK_LANG_FONT, Control::CheckBox, "Font", 7, 49, 60, 10, WS_TABSTOP},
        {IDC_BUTTON_LANG_FONT, Control::PushButton, "Font", 70, 47, 60, 14, WS_TABSTOP},
        {IDC_CHECK_LANG_TEXT_COLOR, Control::CheckBox, "Text Color", 7, 69, 60, 10, WS_TABSTOP},
        {IDC_BUTTON_LANG_TEXT_COLOR, Control::PushButton, "Text color", 70, 67, 60, 14, WS_TABSTOP},
        {IDC_CHECK_LANG_BACKGROUND, Control::CheckBox, "Background Color", 7, 89, 62, 10, WS_TABSTOP},
        {IDC_BUTTON_LANG_INTERVAL_COLOR, Control::PushButton, "Background ", 70, 87, 60, 14, WS_TABSTOP},
        {IDOK, Control::DefPushButton, "OK", 160, 7, 50, 14, WS_TABSTOP},
        {IDCANCEL, Control::PushButton, "Cancel", 160, 25, 50, 14, WS_TABSTOP},
    }});

// Cuts to at most n characters and returns shorter text unchanged.
CString firstChars(const CString& s, int n) { return s.GetLength() > n ? s.Left(n) : s; }

}  // namespace

LOGFONTW arialLogFont(LONG height) {
  LOGFONTW f;
  f.lfHeight = height;
  f.lfWeight = 0;
  f.lfCharSet = 0;
  f.lfOutPrecision = 0;
  f.lfClipPrecision = 0;
  f.lfQuality = 0;
  f.lfPitchAndFamily = 0;
  const char16_t face[] = u"Arial";
  // The size is in bytes and includes the terminating zero: 6 characters of 2 bytes make 12, well
  // within the 32 characters of lfFaceName.
  std::memcpy(f.lfFaceName, face, sizeof(face));
  return f;
}

// Both dialogs start from this font. A positive height is taken by Windows as the height of the
// character cell.
LOGFONTW defaultLanguageLogFont() { return arialLogFont(66); }

// ---- CDlgLangStimOne ----

IMPLEMENT_DYNAMIC(CDlgLangStimOne, CDialog)

BEGIN_MESSAGE_MAP(CDlgLangStimOne, CDialog)
  ON_BN_CLICKED(IDC_BUTTON_LANG_FIXPOINT, &CDlgLangStimOne::OnFixPointSetup)
  ON_BN_CLICKED(IDC_BUTTON_LANG_FONT, &CDlgLangStimOne::OnFont)
  ON_BN_CLICKED(IDC_CHECK_LANG_FIXPOINT, &CDlgLangStimOne::OnFixPointCheck)
  ON_BN_CLICKED(IDC_BUTTON_LANG_INTERVAL_COLOR, &CDlgLangStimOne::OnIntervalColor)
  ON_BN_CLICKED(IDC_BUTTON_LANG_BACKGROUND, &CDlgLangStimOne::OnBackground)
  ON_BN_CLICKED(IDC_BUTTON_LANG_TEXT_BACKGROUND, &CDlgLangStimOne::OnTextBackground)
  ON_BN_CLICKED(IDC_BUTTON_LANG_PARSING, &CDlgLangStimOne::OnParsing)
  ON_EN_CHANGE(IDC_RICHEDIT_LANG_TEXT, &CDlgLangStimOne::OnTextChange)
  ON_BN_CLICKED(IDC_BUTTON_LANG_BASIC_SETUP, &CDlgLangStimOne::OnBasicSetup)
END_MESSAGE_MAP()

CDlgLangStimOne::CDlgLangStimOne(CWnd* parent) : CDialog(IDD, parent), m_logFont(defaultLanguageLogFont()) {
  // Has to happen before the dialog window is created, because the rich edit window class must
  // exist by the time the template asks for it. A failure is reported, but construction goes on.
  if (!AfxInitRichEdit2()) AfxMessageBox(CString("Initializing RichEdit error!"));
}

CDlgLangStimOne::~CDlgLangStimOne() = default;

void CDlgLangStimOne::DoDataExchange(CDataExchange* pDX) {
  CDialog::DoDataExchange(pDX);
  // Attaches m_ctlText on the first exchange; OnInitDialog relies on that when it sets the event
  // mask.
  DDX_Control(pDX, IDC_RICHEDIT_LANG_TEXT, m_ctlText);
  DDX_Text(pDX, IDC_RICHEDIT_LANG_TEXT, m_strText);
  DDX_Text(pDX, IDC_EDIT_LANG_SHOW_TIME, m_fShowTime);
  DDX_Text(pDX, IDC_EDIT_LANG_TRIALS, m_nTrials);
  DDX_Text(pDX, IDC_EDIT_LANG_INTERVAL, m_fInterval);
  DDX_Text(pDX, IDC_EDIT_LANG_TRIGGER, m_nTrigger);
  DDX_Check(pDX, IDC_CHECK_LANG_FIXPOINT, m_bFixPoint);
  DDX_Text(pDX, IDC_EDIT_LANG_NAME, m_strName);
  DDX_Check(pDX, IDC_CHECK_LANG_INTERVAL, m_bInterval);
  DDX_Check(pDX, IDC_CHECK_LANG_MULTIPLE, m_bMultiple);
  DDX_Check(pDX, IDC_CHECK_LANG_TIME_CRITICAL, m_bTimeCritical);
}

// Writes the fields to the controls with the flag raised. Otherwise a change event from the text
// box would make OnTextChange read back controls that are partly filled and overwrite fields still
// waiting to be shown.
void CDlgLangStimOne::fillControls() {
  m_bFilling = true;
  UpdateData(FALSE);
  m_bFilling = false;
}

// Unlike the image dialog's method of the same name, this one does not read the controls, so
// callers run UpdateData(TRUE) first. Without an item it returns 0 and changes nothing.
int CDlgLangStimOne::applySettings2Stim() {
  CStimParaqvVisualqvLanguageqv* item = m_pStimPara;
  if (!item) return 0;
  item->setTrgValue2TrgPkg(m_nTrigger, m_nTrigger, m_nTrigger, 0);
  item->m_bFlag2 = m_bFixPoint != 0;
  item->m_bShowIntvl = m_bInterval != 0;
  item->setIntvlTime(m_fInterval);
  item->setStimTime(m_fShowTime);
  item->setTrial(m_nTrials);
  item->m_strText = m_strText;
  // A fix point is created when the check asks for one. If that fails the user is told, and the
  // remaining settings are still applied.
  if (m_bFixPoint && !item->getFixPointCreate()) AfxMessageBox("Not enough memory!");
  // Runs for an existing fix point even when the check is off, so its settings are kept for later.
  // The cast selects the assignment of CFixPoint, which leaves alone whatever CFixPointqv adds.
  if (CFixPointqv* fix = item->getFixPoint()) static_cast<CFixPoint&>(*fix) = m_fixPoint;
  item->m_crStimBkgrnd = m_crStimBkgrnd;
  item->m_crIntvlBkgrnd = m_crIntvl;
  item->m_crTextBkgrnd = m_crTextBkgrnd;
  item->m_crText = m_crText;
  item->setLogFont(m_logFont);
  item->setStimName(m_strName);
  // The item keeps the time critical check in m_nReserved1; showSettings reads it from the same
  // place.
  item->m_nReserved1 = m_bTimeCritical;
  return 1;
}

int CDlgLangStimOne::showSettings() {
  CStimParaqvVisualqvLanguageqv* item = m_pStimPara;
  if (!item) return 0;
  item->showTrigger(m_nTrigger);
  m_bFixPoint = item->m_bFlag2 ? 1 : 0;
  m_bInterval = item->m_bShowIntvl ? 1 : 0;
  m_fInterval = item->m_fIntvlTime;
  m_fShowTime = item->m_fStimTime;
  m_nTrials = item->m_nTrial;
  m_strText = item->m_strText;
  // An item without a fix point leaves the dialog's own m_fixPoint as it was.
  if (CFixPointqv* fix = item->getFixPoint()) m_fixPoint = *fix;
  m_crIntvl = item->m_crIntvlBkgrnd;
  m_crStimBkgrnd = item->m_crStimBkgrnd;
  m_crTextBkgrnd = item->m_crTextBkgrnd;
  m_crText = item->m_crText;
  m_logFont = item->getLogFont();
  m_strName = item->m_strStimName;
  m_bTimeCritical = item->m_nReserved1;
  // Without a window the fields are still loaded, and the first exchange in OnInitDialog can show
  // them.
  if (GetSafeHwnd()) fillControls();
  return 1;
}

void CDlgLangStimOne::parseLines() {
  // Without a window the text already in m_strText is split, so a caller can set it and parse
  // without showing the dialog.
  if (GetSafeHwnd()) UpdateData(TRUE);
  m_arrLines.RemoveAll();
  // Every line ending counts: CR LF, LF and a lone CR, so no line keeps a CR.
  const int n = m_strText.GetLength();
  int start = 0;
  // Runs one step past the last character so that a last line without an ending is closed too. For
  // "ab", CR LF, CR LF, "cd" the length is 8: "ab" is added at i = 2, the empty line at i = 4 is
  // passed over, and "cd" is added at i = 8.
  for (int i = 0; i <= n; ++i) {
    const bool end = i == n || m_strText[i] == u'\n' || m_strText[i] == u'\r';
    if (!end) continue;
    // Empty lines are dropped, so a text made up of line endings alone leaves the list empty.
    if (i > start) m_arrLines.Add(m_strText.Mid(start, i - start));
    // Steps over the LF of a CR LF pair, so that the pair counts as one ending and start lands on
    // the next line's first character.
    if (i < n && m_strText[i] == u'\r' && i + 1 < n && m_strText[i + 1] == u'\n') ++i;
    start = i + 1;
  }
}

BOOL CDlgLangStimOne::OnInitDialog() {
  // The base call fills the controls itself, outside fillControls, and needs the same protection
  // from OnTextChange.
  m_bFilling = true;
  CDialog::OnInitDialog();
  m_bFilling = false;
  SetIcon(afxui::loadIcon(IDI_LANG_STIM), TRUE);
  // Without an item the controls keep the field values that the base call has just shown.
  if (m_pStimPara) showSettings();
  // Multiple stimuli and parsing are offered when m_bAllowMultiple is set, which must be done
  // before the dialog opens.
  if (CWnd* w = GetDlgItem(IDC_CHECK_LANG_MULTIPLE)) w->EnableWindow(m_bAllowMultiple);
  if (CWnd* w = GetDlgItem(IDC_BUTTON_LANG_PARSING)) w->EnableWindow(m_bAllowMultiple);
  // A rich edit control sends no change notification until ENM_CHANGE is in its mask; the OR keeps
  // the events already asked for.
  m_ctlText.SetEventMask(m_ctlText.GetEventMask() | ENM_CHANGE);
  return TRUE;
}

void CDlgLangStimOne::OnOK() {
  if (!UpdateData(TRUE)) return;
  // The result is not needed: without an item the values stay in the fields and m_arrLines is
  // still built for the caller.
  applySettings2Stim();
  if (m_bMultiple) {
    parseLines();
  } else {
    // A single stimulus yields exactly one entry, line endings included and even when the text is
    // empty, whereas parseLines can yield none.
    m_arrLines.RemoveAll();
    m_arrLines.Add(m_strText);
  }
  EndDialog(IDOK);
}

// Changes the dialog's copy; the item gets it with the next applySettings2Stim.
void CDlgLangStimOne::OnFixPointSetup() { m_fixPoint.setupFixPoint(); }

void CDlgLangStimOne::OnFont() {
  // The font dialog works on a copy, so cancelling leaves m_logFont and the text colour unchanged.
  LOGFONTW chosen = m_logFont;
  CFontDialog dlg(&chosen, CF_EFFECTS | CF_SCREENFONTS);
  // CF_EFFECTS puts a colour choice into the font dialog; this preselects the present text colour
  // there.
  dlg.m_cf.rgbColors = m_crText;
  if (dlg.DoModal() != IDOK) return;
  dlg.GetCurrentFont(&m_logFont);
  m_crText = dlg.GetColor();
}

void CDlgLangStimOne::OnFixPointCheck() {
  if (!UpdateData(TRUE)) return;
  // Applies all the fields to the item at once, which also creates the fix point when it is first
  // checked. Cancelling the dialog later does not take this back.
  applySettings2Stim();
}

void CDlgLangStimOne::OnIntervalColor() {
  const COLORREF start = m_pStimPara ? m_pStimPara->m_crIntvlBkgrnd : m_crIntvl;
  CColorDialog dlg(start, CC_FULLOPEN | CC_RGBINIT);
  m_crIntvl = dlg.DoModal() == IDOK ? dlg.GetColor() : start;
}

void CDlgLangStimOne::OnBackground() {
  // CC_RGBINIT makes the colour dialog open on the colour passed in.
  CColorDialog dlg(m_crStimBkgrnd, CC_FULLOPEN | CC_RGBINIT);
  if (dlg.DoModal() == IDOK) m_crStimBkgrnd = dlg.GetColor();
}

void CDlgLangStimOne::OnTextBackground() {
  CColorDialog dlg(m_crTextBkgrnd, CC_FULLOPEN | CC_RGBINIT);
  if (dlg.DoModal() == IDOK) m_crTextBkgrnd = dlg.GetColor();
}

void CDlgLangStimOne::OnParsing() { parseLines(); }

void CDlgLangStimOne::OnTextChange() {
  // Changes made by the dialog itself are ignored; the rest of the method is for the user's
  // typing.
  if (m_bFilling) return;
  UpdateData(TRUE);
  // One line ending anywhere switches to multiple stimuli. Removing it does not switch back; the
  // user clears the check.
  if (m_strText.Find(u'\n') >= 0 || m_strText.Find(u'\r') >= 0) {
    m_bMultiple = 1;
  } else if (!m_bMultiple && m_strText.GetLength() > 3) {
    // A single text longer than three characters also names the stimulus: "Hello world" gives
    // "Hello wor". Shorter text leaves the name alone, and longer text replaces a name typed by
    // hand.
    m_strName = firstChars(m_strText, 9);
  }
  // The new check or name has to be shown, but that exchange writes the text box too and could
  // call this method again without the flag.
  m_bFilling = true;
  UpdateData(FALSE);
  m_bFilling = false;
}

void CDlgLangStimOne::OnBasicSetup() {
  if (!m_pStimPara) return;
  if (!UpdateData(TRUE)) return;
  // The typed values must reach the item before the basic setup opens on it, because showSettings
  // afterwards reloads every field it handles from the item.
  applySettings2Stim();
  m_pStimPara->showBasicStimSetup(false);
  showSettings();
}

// ---- CDlgVLangMultiSettings ----

IMPLEMENT_DYNAMIC(CDlgVLangMultiSettings, CDialog)

BEGIN_MESSAGE_MAP(CDlgVLangMultiSettings, CDialog)
  ON_BN_CLICKED(IDC_BUTTON_LANG_FIXPOINT, &CDlgVLangMultiSettings::OnFixPointSetup)
  ON_BN_CLICKED(IDC_BUTTON_LANG_FONT, &CDlgVLangMultiSettings::OnFont)
  ON_BN_CLICKED(IDC_BUTTON_LANG_TEXT_COLOR, &CDlgVLangMultiSettings::OnTextColor)
  ON_BN_CLICKED(IDC_BUTTON_LANG_INTERVAL_COLOR, &CDlgVLangMultiSettings::OnBackground)
END_MESSAGE_MAP()

CDlgVLangMultiSettings::CDlgVLangMultiSettings(CWnd* parent)
    : CDialog(IDD, parent), m_logFont(defaultLanguageLogFont()) {}

CDlgVLangMultiSettings::~CDlgVLangMultiSettings() = default;

// Covers the checks and the trim string; font, colours and fix point are changed by the button
// handlers directly in the fields.
void CDlgVLangMultiSettings::DoDataExchange(CDataExchange* pDX) {
  CDialog::DoDataExchange(pDX);
  DDX_Check(pDX, IDC_CHECK_LANG_TRIM, m_bApplyTrim);
  DDX_Check(pDX, IDC_CHECK_LANG_FIXPOINT, m_bApplyFixPoint);
  DDX_Check(pDX, IDC_CHECK_LANG_FONT, m_bApplyFont);
  DDX_Check(pDX, IDC_CHECK_LANG_TEXT_COLOR, m_bApplyTextColor);
  DDX_Check(pDX, IDC_CHECK_LANG_BACKGROUND, m_bApplyBkgrndColor);
  DDX_Text(pDX, IDC_EDIT_LANG_TRIM, m_strTrim);
}

BOOL CDlgVLangMultiSettings::OnInitDialog() {
  CDialog::OnInitDialog();
  SetIcon(afxui::loadIcon(IDI_LANG_STIM), TRUE);
  return TRUE;
}

// Works on this dialog's own fix point, so no stimulus is touched here.
void CDlgVLangMultiSettings::OnFixPointSetup() { m_fixPoint.setupFixPoint(); }

void CDlgVLangMultiSettings::OnFont() {
  LOGFONTW chosen = m_logFont;
  CFontDialog dlg(&chosen, CF_EFFECTS | CF_SCREENFONTS);
  dlg.m_cf.rgbColors = m_crText;
  if (dlg.DoModal() != IDOK) return;
  dlg.GetCurrentFont(&m_logFont);
  // GetSize counts in tenths of a point, so a 12 point font is stored as 120. It is read after the
  // cancel test, which keeps size, font and colour in step.
  m_nPointSize = dlg.GetSize();
  m_crText = dlg.GetColor();
}

void CDlgVLangMultiSettings::OnTextColor() {
  CColorDialog dlg(m_crText, CC_FULLOPEN | CC_RGBINIT);
  if (dlg.DoModal() == IDOK) m_crText = dlg.GetColor();
}

void CDlgVLangMultiSettings::OnBackground() {
  CColorDialog dlg(m_crBkgrnd, CC_FULLOPEN | CC_RGBINIT);
  // Cancelling keeps the earlier colour; pressing the button does not set the check beside it.
  if (dlg.DoModal() == IDOK) m_crBkgrnd = dlg.GetColor();
}
