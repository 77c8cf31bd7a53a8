// The data importer and the measurement results window.
#include "app/DlgMEGDataImporter.h"

#include "afx/MessageBox.h"
#include "afxui/CommonDialogs.h"
#include "afxui/Controls.h"
#include "afxui/DataExchange.h"
#include "afxui/DialogTemplate.h"
#include "afxui/Document.h"
#include "afxui/RichEdit.h"
#include "app/MainFrm.h"
#include "app/SoravexApp.h"
#include "core/markers/MarkerManager.h"
#include "dataset/megdata/MEGDataqv.h"
#include "readers/ctf/MEGReaderFace.h"

#include <QSaveFile>
#include <QTemporaryDir>

#include <algorithm>
#include <new>
#include <vector>

namespace {

using afxui::Control;

// Runs two dialogs: one checks a recording and starts its import, the other collects measurement
// results as text. In the importer, onCheckFile reads a chosen file into a scratch dataset, and
// fillFromFile shows its figures and trigger classes. The import buttons then hand the checked
// path to the main frame, with the actions disabled while a read runs. The results window is a
// single modeless object held in g_measureResults; it is hidden rather than destroyed on Exit, and
// its text is kept in m_strResults.
enum : UINT {
  IDC_CHECK_FILE = 123,
  IDC_TRIALS = 238,
  IDC_CHANNELS = 239,
  IDC_SAMPLES = 240,
  IDC_TOTAL_TRIGGERS = 241,
  IDC_TRIGGER_NAMES = 242,
  IDC_IMPORT = 243,
  IDC_AVERAGE = 244,
  IDC_TRIAL_READ = 246,
  IDC_TRIGGER_TRIALS = 247,
  IDC_PRE_TRIGGER = 248,
  IDC_READ_TRIALS = 250,
  IDC_SELECT_READ = 252,
  IDC_SAMPLE_RATE = 254,
  IDC_START_ID = 256,
  IDC_END_ID = 258,
  IDC_NEW_READ = 261,
  IDC_SPLIT_TRIALS = 262,
  IDC_NEW_SIZE = 263,
  IDC_RESIDUE = 264,
  IDC_RESULTS = 253,
  IDC_OPEN = 124,
  IDC_SAVE = 126,
  IDC_RESET = 128,
};

// These edits only display values, yet DoDataExchange still reads them back along with the others
// on UpdateData(TRUE).
constexpr DWORD kReadOnly = ES_AUTOHSCROLL | ES_READONLY;

const afxui::DialogTemplateRegistration registerImporter({
    .id = CDlgMEGDataImporter::IDD,
    .caption = "MEG Data Importer",
    .cx = 260,
    .cy = 190,
    .style = DS_MODALFRAME | WS_POPUP | WS_CAPTION | WS_SYSMENU,
    .controls = {{IDC_CHECK_FILE, Control::PushButton, "Check File", 7, 7, 60, 14},
                 {IDC_STATIC, Control::Text, "Trials", 7, 28, 50, 8},
                 {IDC_TRIALS, Control::Edit, "", 60, 26, 50, 12, kReadOnly},
                 {IDC_STATIC, Control::Text, "Channels", 7, 43, 50, 8},
                 {IDC_CHANNELS, Control::Edit, "", 60, 41, 50, 12, kReadOnly},
                 {IDC_STATIC, Control::Text, "Samples", 7, 58, 50, 8},
                 {IDC_SAMPLES, Control::Edit, "", 60, 56, 50, 12, kReadOnly},
                 {IDC_STATIC, Control::Text, "Pre-trigger", 7, 73, 50, 8},
                 {IDC_PRE_TRIGGER, Control::Edit, "", 60, 71, 50, 12, kReadOnly},
                 {IDC_STATIC, Control::Text, "Sample Rate", 7, 88, 50, 8},
                 {IDC_SAMPLE_RATE, Control::Edit, "", 60, 86, 50, 12, kReadOnly},
                 {IDC_STATIC, Control::Text, "Total Triggers", 125, 28, 60, 8},
                 {IDC_TOTAL_TRIGGERS, Control::Edit, "", 190, 26, 60, 12, kReadOnly},
                 {IDC_STATIC, Control::Text, "Trigger Names", 125, 43, 60, 8},
                 {IDC_TRIGGER_NAMES, Control::DropDownList, "", 190, 41, 60, 80, WS_VSCROLL},
                 {IDC_STATIC, Control::Text, "Trigger Trials", 125, 58, 60, 8},
                 {IDC_TRIGGER_TRIALS, Control::Edit, "", 190, 56, 60, 12, kReadOnly},
                 {IDC_STATIC, Control::Text, "Read Trials", 125, 73, 60, 8},
                 {IDC_READ_TRIALS, Control::Edit, "", 190, 71, 60, 12, ES_AUTOHSCROLL},
                 {IDC_IMPORT, Control::PushButton, "Import", 125, 88, 40, 14},
                 {IDC_AVERAGE, Control::PushButton, "Average", 168, 88, 40, 14, WS_DISABLED},
                 {IDC_TRIAL_READ, Control::PushButton, "Trial Read", 211, 88, 40, 14, WS_DISABLED},
                 {IDC_STATIC, Control::Text, "Start ID", 7, 113, 40, 8},
                 {IDC_START_ID, Control::Edit, "", 50, 111, 50, 12, ES_AUTOHSCROLL},
                 {IDC_STATIC, Control::Text, "End ID", 110, 113, 30, 8},
                 {IDC_END_ID, Control::Edit, "", 140, 111, 50, 12, ES_AUTOHSCROLL},
                 {IDC_SELECT_READ, Control::PushButton, "Select Read", 200, 110, 50, 14},
                 {IDC_STATIC, Control::Text, "Split Trials", 7, 138, 40, 8},
                 {IDC_SPLIT_TRIALS, Control::Edit, "", 50, 136, 40, 12, ES_AUTOHSCROLL},
                 {IDC_STATIC, Control::Text, "New Size", 95, 138, 35, 8},
                 {IDC_NEW_SIZE, Control::Edit, "", 130, 136, 40, 12, ES_AUTOHSCROLL},
                 {IDC_STATIC, Control::Text, "Residue", 175, 138, 30, 8},
                 {IDC_RESIDUE, Control::Edit, "", 205, 136, 45, 12, kReadOnly},
                 {IDC_NEW_READ, Control::PushButton, "New Read...", 200, 154, 50, 14},
                 {IDCANCEL, Control::PushButton, "Close", 200, 172, 50, 14}},
});

// The results edit is not read-only, so the user can type in it; OnOK takes the edited text back
// into m_strResults.
const afxui::DialogTemplateRegistration registerMeasure({
    .id = CDlgMEGMeasureResults::IDD,
    .caption = "Measurement Results",
    .cx = 320,
    .cy = 200,
    .style = WS_POPUP | WS_CAPTION | WS_SYSMENU | WS_THICKFRAME,
    .controls = {{IDC_RESULTS, Control::RichEdit, "", 7, 7, 306, 166, ES_MULTILINE | ES_AUTOVSCROLL | WS_VSCROLL},
                 {IDC_OPEN, Control::PushButton, "Open", 7, 179, 50, 14},
                 {IDC_RESET, Control::PushButton, "Reset", 62, 179, 50, 14},
                 {IDC_SAVE, Control::PushButton, "Save", 117, 179, 50, 14},
                 {IDOK, Control::DefPushButton, "Exit", 263, 179, 50, 14}},
});

// Each entry is a description and its patterns, separated by a bar; patterns are separated by
// semicolons, and a double bar ends the list.
const char* const kCheckFilter =
    "MEG-EEG Files(*.meg;*.exg;*.meg4;*.res4;*.eeg;*.infods;*.fif; *.edf; *.bdf; *.avg; *.cnt;*e,*; *c,*; config; "
    "hs_file;  *.vhdr; *.vmrk)|*.meg;*.exg;*.meg4;*.res4;*.eeg;*.infods;*.fif; *.edf; *.bdf; *.avg; *.cnt;*e,*; *c,*; "
    "config; hs_file; *.vhdr; *.vmrk|CTF MEG File (*.meg4)|*.meg4|CTF Dataset (*.ds)|*.ds|CTF MEG Data "
    "(*.meg4)|*.meg4|Neuromag MEG Data (*.fif)|*.fif|BTI(4D) MEG(config;hs_file; *e,*; *c,*)|config; hs_file; *e,*; "
    "*c,*| Eeuropen Data Format(*.edf) | *.edf |MCG Data (*.asc;*.lvm)|*.asc;*.lvm| All Files(*.*) | *.* || ";

const char* const kHeader =
    "Dataset Name      Trial Number      Sample ID      Latency (ms)      Minimum (fT)      Mean(fT)      "
    "Maximum(fT) RMS (fT) \n\n";

// The program's icon, the measurement window's big icon.
constexpr UINT kProgramIcon = 226;

// Filter entries are counted from 1, so this starts at the combined MEG-EEG entry. The choice is
// kept at file scope and so outlasts any one importer dialog.
DWORD g_checkFilterIndex = 1;
// Null until showWindow() has first succeeded. This pointer owns the window, and showWindow() is
// the one place that replaces it.
CDlgMEGMeasureResults* g_measureResults = nullptr;

// A CTF dataset folder chosen in the dialog is read through its sample file.
CString sampleFileOf(const CString& path) {
  // Trailing separators are cut from a copy, so "/data/a.ds/" is seen as "/data/a.ds" and gives
  // "/data/a.ds/a.meg4". The loop stops at one character, which keeps a bare "/" from becoming
  // empty. Any path without the .ds ending, in either case, is returned just as it came.
  CString p = path;
  while (p.GetLength() > 1 && (p.Right(1) == u"/" || p.Right(1) == u"\\")) p = p.Left(p.GetLength() - 1);
  CString tail = p.Right(3);
  tail.MakeLower();
  if (tail != u".ds") return path;
  // ReverseFind gives -1 when a separator is absent, so the larger result is the last separator of
  // either kind. With neither present, cut + 1 is 0 and the whole path is the name.
  const int cut = std::max(p.ReverseFind(u'/'), p.ReverseFind(u'\\'));
  const CString name = p.Mid(cut + 1);
  return p + u"/" + name.Left(name.GetLength() - 3) + u".meg4";
}

}  // namespace

BEGIN_MESSAGE_MAP(CDlgMEGDataImporter, CDialog)
  ON_BN_CLICKED(IDC_CHECK_FILE, &CDlgMEGDataImporter::onCheckFile)
  ON_BN_CLICKED(IDC_IMPORT, &CDlgMEGDataImporter::onImport)
  ON_BN_CLICKED(IDC_SELECT_READ, &CDlgMEGDataImporter::onSelectRead)
  ON_BN_CLICKED(IDC_NEW_READ, &CDlgMEGDataImporter::onNewRead)
  ON_CBN_SELCHANGE(IDC_TRIGGER_NAMES, &CDlgMEGDataImporter::onTriggerChanged)
  ON_EN_CHANGE(IDC_SPLIT_TRIALS, &CDlgMEGDataImporter::onSplitChanged)
  ON_EN_CHANGE(IDC_RESIDUE, &CDlgMEGDataImporter::onSplitChanged)
  ON_EN_CHANGE(IDC_NEW_SIZE, &CDlgMEGDataImporter::onNewSizeChanged)
END_MESSAGE_MAP()

CDlgMEGDataImporter::CDlgMEGDataImporter() : CDialog(IDD) {}
// Defined in this file, where the headers above make the reader, dataset, document and temporary
// folder complete types that their owning pointers can delete.
CDlgMEGDataImporter::~CDlgMEGDataImporter() = default;

// One list serves both directions: UpdateData(TRUE) reads the controls into the members,
// UpdateData(FALSE) writes them back. A number that cannot be parsed makes UpdateData(TRUE) return
// false, and the handlers that test it stop there.
void CDlgMEGDataImporter::DoDataExchange(CDataExchange* pDX) {
  CDialog::DoDataExchange(pDX);
  DDX_Text(pDX, IDC_TRIALS, m_nTrials);
  DDX_Text(pDX, IDC_CHANNELS, m_nChannels);
  DDX_Text(pDX, IDC_SAMPLES, m_nSamples);
  DDX_Text(pDX, IDC_PRE_TRIGGER, m_nPreTrigger);
  DDX_Text(pDX, IDC_SAMPLE_RATE, m_dSampleRate);
  DDX_Text(pDX, IDC_TOTAL_TRIGGERS, m_nTotalTriggers);
  DDX_Text(pDX, IDC_TRIGGER_TRIALS, m_nTriggerTrials);
  DDX_Text(pDX, IDC_READ_TRIALS, m_nReadTrials);
  DDX_Text(pDX, IDC_START_ID, m_nStartID);
  DDX_Text(pDX, IDC_END_ID, m_nEndID);
  DDX_Text(pDX, IDC_SPLIT_TRIALS, m_nSplitTrials);
  DDX_Text(pDX, IDC_NEW_SIZE, m_nNewSize);
  DDX_Text(pDX, IDC_RESIDUE, m_nResidue);
}

BOOL CDlgMEGDataImporter::OnInitDialog() {
  CDialog::OnInitDialog();
  return TRUE;
}

void CDlgMEGDataImporter::enableActions(int enable) {
  // "Average" and "Trial Read" stay off: their reads do nothing and send no message, so once
  // pressed every action would stay disabled for good.
  for (UINT id : {IDC_CHECK_FILE, IDC_IMPORT, IDC_SELECT_READ, IDC_NEW_READ})
    if (CWnd* button = GetDlgItem(id)) button->EnableWindow(enable ? TRUE : FALSE);
}

// Allocates into the caller's pointers, not into the members, so a failure here leaves the file
// checked before in place. The nothrow form of new gives null when memory runs out, which is what
// the test below relies on.
BOOL CDlgMEGDataImporter::prepare(std::unique_ptr<CMEGReaderFaceqv>& reader, std::unique_ptr<CMEGDataqv>& scratch) {
  reader.reset(new (std::nothrow) CMEGReaderFaceqv);
  scratch.reset(new (std::nothrow) CMEGDataqv);
  if (!reader || !scratch) {
    AfxMessageBox(u"Initialize importer error!", MB_OK);
    return FALSE;
  }
  return TRUE;
}

// Needs m_pScratch to be set, since it is used without a test; onCheckFile assigns it just before
// the call. Every field that describes the file is overwritten, and the list of trigger classes is
// rebuilt from the start.
void CDlgMEGDataImporter::fillFromFile() {
  CMEGRecordInfoqvProqv* info = m_pScratch->getMEGRecordInfoqv();
  m_nTrials = info->trials;
  m_nChannels = info->channels;
  m_nSamples = static_cast<int>(info->samplesPerTrial);
  m_nPreTrigger = static_cast<int>(info->preTrigPts);
  m_dSampleRate = info->sampleRate;
  m_nStartID = 0;
  // The proposed range covers a quarter of the trial's samples, from 0 up to and including this
  // value: 1200 samples give 0 to 299.
  m_nEndID = static_cast<int>(m_nSamples * 0.25 - 1);
  CMarkerManagerqv* triggers = m_pScratch->getTrigManager();
  m_nTotalTriggers = m_pScratch->getTotalTrigs();
  m_nTriggerTrials = 0;
  if (auto* names = static_cast<CComboBox*>(GetDlgItem(IDC_TRIGGER_NAMES))) {
    names->ResetContent();
    for (int i = 0; i < m_nTotalTriggers; ++i)
      if (CMarkerDataqv* m = triggers->getMarker(i, false)) names->AddString(m->getName());
    if (m_nTotalTriggers > 0) {
      // The first class is selected and its count set here as well, so that the list and the
      // Trigger Trials field agree without waiting for the user to pick a class.
      names->SetCurSel(0);
      if (CMarkerDataqv* first = triggers->getMarker(0, false))
        m_nTriggerTrials = static_cast<int>(first->getTotalTrgMrkPts());
    }
  }
  UpdateData(FALSE);
}

void CDlgMEGDataImporter::onCheckFile() {
  // The new reader and dataset replace those of the file checked before only when the check
  // passes: else Import would read the file checked before by a trigger class of another file.
  std::unique_ptr<CMEGReaderFaceqv> reader;
  std::unique_ptr<CMEGDataqv> scratch;
  if (!prepare(reader, scratch)) return;
  CFileDialog dialog(TRUE, CString(), CString(), OFN_FILEMUSTEXIST, CString(kCheckFilter), this);
  dialog.m_ofn.nFilterIndex = g_checkFilterIndex;
  if (dialog.DoModal() != IDOK) return;
  g_checkFilterIndex = dialog.m_ofn.nFilterIndex;
  // The folder and document are made at the first check that gets past the file dialog and are
  // reused by later ones. They are members because the scratch dataset is kept after this handler
  // returns and stays attached to the document. QTemporaryDir removes the folder when it is
  // destroyed.
  if (!m_pScratchFolder) {
    m_pScratchFolder = std::make_unique<QTemporaryDir>();
    m_pScratchDocument = std::make_unique<CDocument>();
    const QString where = m_pScratchFolder->filePath(QStringLiteral("check.meg"));
    m_pScratchDocument->SetPathName(CString(where.toUtf8().constData()), false);
  }
  scratch->setDocument(m_pScratchDocument.get(), true);
  const CString path = sampleFileOf(dialog.GetPathName());
  // A failed check returns here and drops the new reader and dataset. The members, the fields on
  // screen and m_strPath still describe the file checked before.
  if (!reader->checkCTFMEGData(path, scratch.get())) return;
  m_pReader = std::move(reader);
  m_pScratch = std::move(scratch);
  // All three import handlers pass this path to the frame. It is set only after a check has
  // passed, so it names the same file as m_pScratch.
  m_strPath = path;
  fillFromFile();
  // Must follow fillFromFile, which works out m_nTriggerTrials. The second UpdateData(FALSE) is
  // needed to show the value, as the one inside fillFromFile ran before it was set.
  m_nReadTrials = m_nTriggerTrials;
  UpdateData(FALSE);
}

void CDlgMEGDataImporter::started(int ok) {
  // The actions come back when the frame's read has ended, or at once when none started.
  enableActions(ok ? 0 : 1);
}

// Imports by the trigger class selected in the list, whose row number serves as the marker index.
// No selection gives -1, and the handler then returns before anything is disabled. The marker
// belongs to the scratch dataset, so m_pScratch must not be replaced while the frame still uses
// it; disabling Check File along with the other actions keeps that from happening.
void CDlgMEGDataImporter::onImport() {
  if (!UpdateData(TRUE) || !m_pScratch || !m_pFrame) return;
  auto* names = static_cast<CComboBox*>(GetDlgItem(IDC_TRIGGER_NAMES));
  const int index = names ? names->GetCurSel() : -1;
  CMarkerDataqv* marker = index >= 0 ? m_pScratch->getTrigManager()->getMarker(index, true) : nullptr;
  if (!marker) return;
  // The frame gets its pointer to this dialog before the read starts, so that it can reach the
  // dialog from the start of the read. The buttons are disabled first for the same reason;
  // started() then enables them again if the frame reports that nothing began.
  m_pFrame->m_pDlgImporter = this;
  enableActions(0);
  started(m_pFrame->startImportWithMarkers(m_strPath, marker));
}

// Needs only the path and the two sample limits, which go to the frame as typed. An empty path
// means that no file has passed the check yet.
void CDlgMEGDataImporter::onSelectRead() {
  if (!UpdateData(TRUE) || !m_pFrame || m_strPath.IsEmpty()) return;
  m_pFrame->m_pDlgImporter = this;
  enableActions(0);
  started(m_pFrame->startImportSelectSample(m_strPath, m_nStartID, m_nEndID));
}

// Only the new trial size is passed on. The split count and the residue serve the dialog alone,
// where onSplitChanged and onNewSizeChanged keep them in step with the size.
void CDlgMEGDataImporter::onNewRead() {
  if (!UpdateData(TRUE) || !m_pFrame || m_strPath.IsEmpty()) return;
  m_pFrame->m_pDlgImporter = this;
  enableActions(0);
  started(m_pFrame->startImportTrialSplit(m_strPath, m_nNewSize));
}

void CDlgMEGDataImporter::onTriggerChanged() {
  auto* names = static_cast<CComboBox*>(GetDlgItem(IDC_TRIGGER_NAMES));
  const int index = names ? names->GetCurSel() : -1;
  CMarkerDataqv* marker = m_pScratch && index >= 0 ? m_pScratch->getTrigManager()->getMarker(index, false) : nullptr;
  if (!marker) return;
  // Reads the controls first, so that numbers typed into other fields survive the
  // UpdateData(FALSE) below. Done after the assignment, it would overwrite the new counts with the
  // old ones on screen.
  UpdateData(TRUE);
  m_nTriggerTrials = m_nReadTrials = static_cast<int>(marker->getTotalTrgMrkPts());
  UpdateData(FALSE);
}

// Derives the size from the count: 1000 samples split in 3 give a new size of 333 and a residue of
// 1. A count of zero or less would divide by zero or make no sense, so size and residue then keep
// their last values.
void CDlgMEGDataImporter::onSplitChanged() {
  if (!UpdateData(TRUE)) return;
  if (m_nSplitTrials > 0) {
    m_nNewSize = m_nSamples / m_nSplitTrials;
    m_nResidue = m_nSamples - m_nSplitTrials * m_nNewSize;
  }
  UpdateData(FALSE);
}

// The reverse of onSplitChanged: 1000 samples at a new size of 300 give 3 trials and a residue of
// 100. The test for a positive size guards the division while the field is empty or being typed.
void CDlgMEGDataImporter::onNewSizeChanged() {
  if (!UpdateData(TRUE)) return;
  if (m_nNewSize > 0) {
    m_nSplitTrials = m_nSamples / m_nNewSize;
    m_nResidue = m_nSamples - m_nSplitTrials * m_nNewSize;
  }
  UpdateData(FALSE);
}

BEGIN_MESSAGE_MAP(CDlgMEGMeasureResults, CDialog)
  ON_BN_CLICKED(IDC_RESET, &CDlgMEGMeasureResults::onReset)
  ON_BN_CLICKED(IDC_SAVE, &CDlgMEGMeasureResults::onSave)
  ON_WM_SIZE()
END_MESSAGE_MAP()

CDlgMEGMeasureResults::CDlgMEGMeasureResults() : CDialog(IDD), m_strResults(kHeader) {}

// May be null: it never creates the window, so callers must test the result or use showWindow()
// instead.
CDlgMEGMeasureResults* CDlgMEGMeasureResults::instance() { return g_measureResults; }

// Creates the window on first use and afterwards shows the same one again with its text. Returns
// null, after a message, when it cannot be made; g_measureResults is set only once Create has
// succeeded, so a later call tries again.
CDlgMEGMeasureResults* CDlgMEGMeasureResults::showWindow() {
  // A window that went with the main window it belonged to (a program started again in the same
  // process) is made again.
  if (g_measureResults && !g_measureResults->GetSafeHwnd()) {
    delete g_measureResults;
    g_measureResults = nullptr;
  }
  if (!g_measureResults) {
    auto* window = new (std::nothrow) CDlgMEGMeasureResults;
    if (!window || !window->Create(IDD, nullptr)) {
      delete window;
      AfxMessageBox(u"Initialize measurement dialog error!", MB_OK);
      return nullptr;
    }
    // The window lives as long as the program.
    g_measureResults = window;
  }
  g_measureResults->ShowWindow(SW_SHOW);
  g_measureResults->SetFocus();
  return g_measureResults;
}

// The controls exist once the base call has returned, so the text held since construction, at
// first just the column header, can now be put into the edit.
BOOL CDlgMEGMeasureResults::OnInitDialog() {
  CDialog::OnInitDialog();
  SetIcon(afxui::loadIcon(kProgramIcon), TRUE);
  showResults();
  return TRUE;
}

// Replaces the edit's whole text with m_strResults, which is the master copy. Without the control
// it does nothing, and the text waits in the member.
void CDlgMEGMeasureResults::showResults() {
  CWnd* edit = GetDlgItem(IDC_RESULTS);
  if (!edit) return;
  edit->SetWindowText(m_strResults);
  // Results are appended: the newest stand at the end, in view.
  if (auto* rich = dynamic_cast<CRichEditCtrl*>(edit)) rich->scrollToEnd();
}

int CDlgMEGMeasureResults::appendText(const CString& text) {
  m_strResults += text;
  showResults();
  return 1;
}

// Empties everything, the column header included; text appended later starts on a blank page.
void CDlgMEGMeasureResults::onReset() {
  m_strResults.Empty();
  showResults();
}

// Writes a count of 8 bytes, lowest first, then the text as UTF-16 with the low byte first, then a
// zero unit. The count includes that zero: "AB" gives 3, then 41 00 42 00 00 00, 14 bytes in all.
// A path with neither extension gets .doc, so "run1" is saved as "run1.doc".
bool CDlgMEGMeasureResults::writeResults(CString path, const CString& text) {
  if (path.Find(u".doc") < 0 && path.Find(u".txt") < 0) path += u".doc";
  QSaveFile file(QString::fromUtf16(path.GetString(), path.GetLength()));
  if (!file.open(QIODevice::WriteOnly)) return false;
  const long long units = text.GetLength() + 1;
  std::vector<unsigned char> bytes;
  for (int i = 0; i < 8; ++i) bytes.push_back(static_cast<unsigned char>(units >> (8 * i)));
  for (int i = 0; i < text.GetLength(); ++i) {
    const char16_t u = text[i];
    bytes.push_back(static_cast<unsigned char>(u & 0xFF));
    bytes.push_back(static_cast<unsigned char>(u >> 8));
  }
  bytes.push_back(0);
  bytes.push_back(0);
  // QSaveFile writes to a temporary file and replaces the target only in commit(). Returning early
  // on a short write therefore leaves an existing file of that name as it was.
  if (file.write(reinterpret_cast<const char*>(bytes.data()), static_cast<qint64>(bytes.size())) !=
      static_cast<qint64>(bytes.size()))
    return false;
  return file.commit();
}

void CDlgMEGMeasureResults::onSave() {
  CFileDialog dialog(FALSE, CString(), CString(), OFN_HIDEREADONLY | OFN_OVERWRITEPROMPT,
                     CString(u"Text file (*.doc)|*.doc|All Files(*.*)|*.*||"), this);
  if (dialog.DoModal() != IDOK) return;
  // Said, not passed over: a silent failure would leave the user believing the results saved.
  if (!writeResults(dialog.GetPathName(), m_strResults))
    AfxMessageBox(u"The results could not be written!", MB_OK | MB_ICONEXCLAMATION);
}

// Does not call the base, which would end the dialog: the window has to survive for the next
// showWindow(). The edit's text is taken over first, so what the user typed is still there when
// showResults() next rewrites the control.
void CDlgMEGMeasureResults::OnOK() {
  if (CWnd* edit = GetDlgItem(IDC_RESULTS)) edit->GetWindowText(m_strResults);
  ShowWindow(SW_HIDE);
}

// Keeps the edit's top left corner and stretches it to 10 pixels from the right and bottom edges.
// With a client area of 600 by 400 and the edit at 12, 12 it becomes 578 by 378. A size message
// can arrive before the controls exist, hence the test for null.
void CDlgMEGMeasureResults::OnSize(UINT type, int cx, int cy) {
  CDialog::OnSize(type, cx, cy);
  if (CWnd* edit = GetDlgItem(IDC_RESULTS)) {
    CRect r;
    edit->GetWindowRect(&r);
    // GetWindowRect gives screen coordinates, while cx, cy and MoveWindow on a child use those of
    // the dialog's client area.
    ScreenToClient(&r);
    // A window too small to leave any width or height keeps the edit at its last size, so
    // MoveWindow never gets a zero or negative extent.
    if (cx - 10 > r.left && cy - 10 > r.top) edit->MoveWindow(r.left, r.top, cx - 10 - r.left, cy - 10 - r.top);
  }
}
