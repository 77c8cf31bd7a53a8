// The AI mark-diagnosis dialog and the analyser's entry points that show and refresh it.
#include "analysis/ai_analysis/DlgAiMarkDiagnosis.h"

#include "analysis/ai_analysis/AiaMexOneWave.h"

#include "afx/MessageBox.h"
#include "afxui/CommonDialogs.h"
#include "afxui/DataExchange.h"
#include "afxui/RichEdit.h"
#include "core/markers/MarkerData.h"
#include "core/markers/MarkerManager.h"
#include "dataset/datasetlist/ArrayMEDataSet.h"
#include "dataset/megdata/MEGDataqv.h"
#include "dataset/trial/MDTrialqv.h"
#include "display/wave2d/DatasetSwitches.h"

#include <algorithm>
#include <new>

namespace {

using afxui::Control;
using D = CDlgAiMarkDiagnosis;

// The colour button and both lists are ordinary controls here; the first DoDataExchange attaches
// the member objects that paint and fill them. LBS_HASSTRINGS makes the owner-drawn class list
// keep its row texts itself. WS_THICKFRAME lets the user resize the window, which OnSize answers.
const afxui::DialogTemplateRegistration registerDialog({
    .id = D::IDD,
    .caption = "AI Mark Diagnosis",
    .cx = 420,
    .cy = 230,
    .style = WS_POPUP | WS_CAPTION | WS_SYSMENU | WS_THICKFRAME,
    .controls = {
        {IDC_STATIC, Control::Text, "Name", 7, 9, 22, 8},
        {D::IDC_NAME, Control::Edit, "", 32, 7, 90, 13, ES_AUTOHSCROLL | WS_BORDER},
        {D::IDC_COLOUR, Control::PushButton, "COLOR", 128, 7, 47, 13},
        {IDC_STATIC, Control::Text, "Pre-Mark", 7, 25, 32, 8},
        {D::IDC_PRE, Control::Edit, "", 42, 23, 40, 13, ES_AUTOHSCROLL | WS_BORDER},
        {IDC_STATIC, Control::Text, "Post-Mark", 88, 25, 34, 8},
        {D::IDC_POST, Control::Edit, "", 125, 23, 50, 13, ES_AUTOHSCROLL | WS_BORDER},
        {D::IDC_CLASS_ADD, Control::PushButton, "Add", 7, 40, 40, 14},
        {D::IDC_CLASS_APPLY, Control::PushButton, "Apply", 51, 40, 40, 14},
        {D::IDC_CLASS_DELETE, Control::PushButton, "Delete", 95, 40, 40, 14},
        {IDC_STATIC, Control::Text, "Threshold(Ab)", 7, 60, 48, 8},
        {D::IDC_THRESHOLD, Control::Edit, "", 57, 58, 50, 13, ES_AUTOHSCROLL | WS_BORDER},
        {D::IDC_REFRESH, Control::PushButton, "Refresh", 113, 58, 50, 14},
        {D::IDC_CLASSES, Control::ListBox, "", 7, 76, 168, 147,
         LBS_NOTIFY | LBS_OWNERDRAWFIXED | LBS_HASSTRINGS | WS_VSCROLL | WS_BORDER},
        {IDC_STATIC, Control::Text, "Trial", 185, 9, 20, 8},
        {D::IDC_TRIAL, Control::Edit, "", 207, 7, 30, 13, ES_AUTOHSCROLL | WS_BORDER},
        {IDC_STATIC, Control::Text, "Begin ID", 243, 9, 30, 8},
        {D::IDC_BEGIN, Control::Edit, "", 275, 7, 50, 13, ES_AUTOHSCROLL | WS_BORDER},
        {IDC_STATIC, Control::Text, "End ID", 331, 9, 24, 8},
        {D::IDC_END, Control::Edit, "", 357, 7, 56, 13, ES_AUTOHSCROLL | WS_BORDER},
        {D::IDC_GET, Control::PushButton, "Get...", 185, 25, 50, 14},
        {D::IDC_POINT_ADD, Control::PushButton, "Add", 239, 25, 50, 14},
        {D::IDC_POINT_APPLY, Control::PushButton, "Apply", 293, 25, 50, 14},
        {D::IDC_POINT_DELETE, Control::PushButton, "Delete", 347, 25, 50, 14},
        {D::IDC_POINTS, Control::ListBox, "", 185, 43, 228, 90, LBS_NOTIFY | WS_VSCROLL | WS_BORDER},
        {D::IDC_TEXT_CHOICE, Control::DropDownList, "", 185, 139, 90, 60},
        {D::IDC_TEXT, Control::RichEdit, "", 185, 157, 228, 66, ES_MULTILINE | ES_AUTOVSCROLL | WS_VSCROLL | WS_BORDER},
    }});

// The class's current point; null when it has none (a current index out of range names none,
// so nothing is edited or deleted in its place).
MarkTrigClass* currentPoint(const CMarkerDataqv* cls) {
  // With 3 points the indices 0 to 2 pass, while -1 and 3 give null. A class without points gives
  // null for any index.
  if (!cls || cls->m_nCurrentPt < 0 || cls->m_nCurrentPt >= cls->getTotalTrgMrkPts()) return nullptr;
  return cls->pointAt(static_cast<INT_PTR>(cls->m_nCurrentPt));
}

}  // namespace

IMPLEMENT_DYNAMIC(CDlgAiMarkDiagnosis, CDialogEx)

BEGIN_MESSAGE_MAP(CDlgAiMarkDiagnosis, CDialogEx)
  ON_BN_CLICKED(D::IDC_COLOUR, &CDlgAiMarkDiagnosis::OnColour)
  ON_BN_CLICKED(D::IDC_CLASS_ADD, &CDlgAiMarkDiagnosis::OnClassAdd)
  ON_BN_CLICKED(D::IDC_CLASS_APPLY, &CDlgAiMarkDiagnosis::OnClassApply)
  ON_BN_CLICKED(D::IDC_CLASS_DELETE, &CDlgAiMarkDiagnosis::OnClassDelete)
  ON_BN_CLICKED(D::IDC_GET, &CDlgAiMarkDiagnosis::OnGet)
  ON_BN_CLICKED(D::IDC_POINT_APPLY, &CDlgAiMarkDiagnosis::OnPointApply)
  ON_BN_CLICKED(D::IDC_POINT_ADD, &CDlgAiMarkDiagnosis::OnPointAdd)
  ON_BN_CLICKED(D::IDC_POINT_DELETE, &CDlgAiMarkDiagnosis::OnPointDelete)
  ON_BN_CLICKED(D::IDC_REFRESH, &CDlgAiMarkDiagnosis::OnRefresh)
  ON_LBN_SELCHANGE(D::IDC_CLASSES, &CDlgAiMarkDiagnosis::OnClassPicked)
  ON_LBN_SELCHANGE(D::IDC_POINTS, &CDlgAiMarkDiagnosis::OnPointPicked)
  ON_CBN_SELCHANGE(D::IDC_TEXT_CHOICE, &CDlgAiMarkDiagnosis::OnTextChoice)
  ON_WM_SIZE()
END_MESSAGE_MAP()

CDlgAiMarkDiagnosis::CDlgAiMarkDiagnosis(CWnd* parent) : CDialogEx(IDD, parent) { colourButton.colour = &markColor; }
CDlgAiMarkDiagnosis::~CDlgAiMarkDiagnosis() = default;

// The DDX_Control calls attach the lists, the button and the combo box on the first exchange;
// later exchanges only move values. UpdateData(TRUE) stops at a field it can't convert, which is
// why the editing commands return when it fails.
void CDlgAiMarkDiagnosis::DoDataExchange(CDataExchange* pDX) {
  CDialogEx::DoDataExchange(pDX);
  DDX_Control(pDX, IDC_CLASSES, classList);
  DDX_Control(pDX, IDC_POINTS, pointList);
  DDX_Control(pDX, IDC_COLOUR, colourButton);
  DDX_Control(pDX, IDC_TEXT_CHOICE, textChoiceBox);
  DDX_Text(pDX, IDC_NAME, markName);
  DDX_Text(pDX, IDC_PRE, preMark);
  DDX_Text(pDX, IDC_POST, postMark);
  DDX_Text(pDX, IDC_TRIAL, markTrial);
  DDX_Text(pDX, IDC_BEGIN, beginId);
  DDX_Text(pDX, IDC_END, endId);
  DDX_Text(pDX, IDC_TEXT, diagnosisText);
  DDX_CBIndex(pDX, IDC_TEXT_CHOICE, textChoice);
  DDX_Text(pDX, IDC_THRESHOLD, threshold);
}

BOOL CDlgAiMarkDiagnosis::OnInitDialog() {
  CDialogEx::OnInitDialog();
  textChoiceBox.ResetContent();
  textChoiceBox.AddString("Diagnoses");
  textChoiceBox.AddString("All Diseases");
  // The exchange in the base call found the combo box still empty, so it is repeated here to make
  // textChoice select a row.
  UpdateData(FALSE);
  return TRUE;
}

// Closing hides the dialog; the analyser keeps it.
void CDlgAiMarkDiagnosis::OnOK() { ShowWindow(SW_HIDE); }
void CDlgAiMarkDiagnosis::OnCancel() { ShowWindow(SW_HIDE); }

// The current ID is checked against the count before the session is asked for: with 3 datasets an
// ID of 3 or -1 gives null. Callers must expect null.
CMEGDataqv* CDlgAiMarkDiagnosis::currentDataset() const {
  if (!datasets || datasets->getTotalDataset() <= 0) return nullptr;
  const int id = datasets->getCurrentID();
  if (id < 0 || id >= datasets->getTotalDataset()) return nullptr;
  return datasets->getSessionData(-1);
}

// Looks the class up on every call instead of keeping a pointer, so a class deleted meanwhile
// isn't held here. It is null without a manager.
CMarkerDataqv* CDlgAiMarkDiagnosis::currentClass() const {
  return classList.manager ? classList.manager->getMarker(-1, false) : nullptr;
}

// Row 1 of the combo box selects m_strDiseaseInfo; any other value, including no selection,
// selects m_strDiseaseNames. The comments follow either text with no separator.
CString CDlgAiMarkDiagnosis::classText(const CMarkerDataqv& cls) const {
  return (textChoice == 1 ? cls.m_strDiseaseInfo : cls.m_strDiseaseNames) + cls.m_strComments;
}

// Fills members only. The caller must follow with UpdateData(FALSE) to show them, and with
// takeColour for the colour.
void CDlgAiMarkDiagnosis::takeClass(const CMarkerDataqv& cls) {
  // Name, threshold and current point come with the class on every load: fields left at another
  // class's values (or the defaults) would be written over this one's by the next Apply or Refresh.
  markName = cls.getName();
  preMark = cls.m_nPreRangeCentre;
  postMark = cls.m_nPostRangeCentre;
  threshold = cls.m_dAiThreshold;
  diagnosisText = cls.m_strDiseaseNames + cls.m_strComments;
  if (const MarkTrigClass* p = currentPoint(&cls)) {
    markTrial = p->trial;
    beginId = p->ptBegin;
    endId = p->ptEnd;
  }
}

// Counterpart of takeClass for the fields that Add and Apply store. The threshold isn't among
// them: OnRefresh writes it. The diagnosis text is only displayed and never goes back to the
// class.
void CDlgAiMarkDiagnosis::giveClass(CMarkerDataqv& cls) const {
  cls.m_strName = markName;
  // A COLORREF holds red in its lowest byte, so pure red is stored as 255 and pure blue as
  // 16711680; both fit an int.
  cls.m_nColour = static_cast<int>(markColor);
  cls.m_nPreRangeCentre = preMark;
  cls.m_nPostRangeCentre = postMark;
}

// colourButton reads markColor through the pointer bound in the constructor, so it only has to be
// invalidated to paint the new colour.
void CDlgAiMarkDiagnosis::takeColour(const CMarkerDataqv& cls) {
  markColor = static_cast<COLORREF>(cls.m_nColour);
  colourButton.Invalidate();
}

void CDlgAiMarkDiagnosis::showMarkState(CMEGDataqv* data) {
  if (!data) return;
  wave2d::setMarkLineType(data, kAiMarkKind);
  wave2d::setSyncView(data, 1);
}

// Reloads the whole dialog from the current dataset, and the commands that change classes or
// points end with it. Edits not yet stored are therefore replaced by the stored values. Without a
// dataset, or with another markerKind, both lists are given null and the result is 0.
int CDlgAiMarkDiagnosis::updateDlg() {
  SetWindowText(windowTitle);
  CMEGDataqv* data = currentDataset();
  if (data && markerKind == kAiMarkKind) {
    CMarkerManagerqv* markers = data->getAiMarkWave2Disease();
    classList.fillMarkers(markers, true);
    CMarkerDataqv* cls = markers->getMarker(-1, false);
    pointList.fillMarkPts(cls);
    if (cls) {
      takeClass(*cls);
      takeColour(*cls);
    }
    // Comes after takeClass, since it writes the members to the controls; earlier it would show
    // the previous class.
    UpdateData(FALSE);
    return 1;
  }
  classList.fillMarkers(nullptr, true);
  pointList.fillMarkPts(nullptr);
  UpdateData(FALSE);
  return 0;
}

// Changes the dialog's colour only. A class receives it through giveClass on Add or Apply, and
// picking a class or reloading before that brings the stored colour back. Cancelling the colour
// dialog leaves markColor alone.
void CDlgAiMarkDiagnosis::OnColour() {
  CColorDialog dialog(markColor);
  if (dialog.DoModal() != IDOK) return;
  markColor = dialog.GetColor();
  colourButton.Invalidate();
  Invalidate();
}

void CDlgAiMarkDiagnosis::OnClassAdd() {
  if (!UpdateData(TRUE)) return;
  // Without a manager there is nowhere to put a new class, so this is tested before one is
  // allocated.
  if (!classList.manager) {
    AfxMessageBox("Please initialize classification manager!");
    return;
  }
  auto* cls = new (std::nothrow) CMarkerDataqv;
  if (!cls) return;
  giveClass(*cls);
  // The manager receives the pointer and this dialog does not delete it. updateDlg then shows
  // whichever class the manager reports as current.
  classList.manager->addMarker(cls);
  updateDlg();
}

void CDlgAiMarkDiagnosis::OnClassApply() {
  if (!UpdateData(TRUE)) return;
  if (CMarkerDataqv* cls = currentClass()) giveClass(*cls);
  updateDlg();
}

void CDlgAiMarkDiagnosis::OnClassDelete() {
  if (!UpdateData(TRUE)) return;
  // Deleting "the current class" when none is current would remove the first one instead.
  if (currentClass()) classList.manager->deleteMegMarkerqv(-1);
  // The list is detached from the manager before updateDlg refills it. Until that refill
  // pointList.markerClass may still name the deleted class, so nothing should use it between the
  // deletion and updateDlg.
  classList.fillMarkers(nullptr, false);
  updateDlg();
}

// Reads nothing from the controls first, so it discards typed values and shows the stored ones.
void CDlgAiMarkDiagnosis::OnGet() { updateDlg(); }

// Moves the current point to the trial and samples typed in. The channel of the point stays as it
// was.
void CDlgAiMarkDiagnosis::OnPointApply() {
  if (!UpdateData(TRUE)) return;
  CMarkerDataqv* cls = pointList.markerClass;
  if (MarkTrigClass* p = currentPoint(cls)) {
    p->trial = markTrial;
    p->ptBegin = beginId;
    p->ptEnd = endId;
    // Times left as they were would place the point by its old latency where a view goes by
    // time (a re-sampled dataset), though its samples say the new place.
    CMEGDataqv* data = currentDataset();
    // The rate is the dataset's, else the class's own, else 1, so the division below never meets
    // zero. The test is written as !(rate > 0) so that it catches a NaN too. cls can't be null
    // here, because currentPoint found a point in it.
    double rate = data ? data->getSampleRate() : 0.0;
    if (!(rate > 0)) rate = cls->m_dSampleRate > 0 ? cls->m_dSampleRate : 1.0;
    const double preTrigger = data ? data->getPreTrigMsc() : 0.0;
    // Milliseconds from the trigger: sample 2000 at 1000 Hz with 500 ms before the trigger gives
    // 2000 * 1000 / 1000 - 500 = 1500. The cast comes first so that the product is formed in
    // floating point.
    p->timeBegin = static_cast<double>(beginId) * 1000.0 / rate - preTrigger;
    p->timeEnd = static_cast<double>(endId) * 1000.0 / rate - preTrigger;
  }
  updateDlg();
}

void CDlgAiMarkDiagnosis::OnPointAdd() {
  if (!UpdateData(TRUE)) return;
  CMEGDataqv* data = currentDataset();
  CMDTrialqv* trial = data ? data->getCurrentTrialPt() : nullptr;
  // A non-null trial implies a non-null data, so data is used without its own test. The channel
  // comes from the dataset's current trial, while the trial number comes from the field.
  if (pointList.markerClass && trial)
    pointList.markerClass->addClassifyTrial(markTrial, trial->getCurntChnlIndx(), beginId, endId, data->getSampleRate(),
                                            data->getPreTrigMsc());
  updateDlg();
}

void CDlgAiMarkDiagnosis::OnPointDelete() {
  if (!UpdateData(TRUE)) return;
  // The same guard as for classes: -1 is passed only when the class really has a current point.
  if (currentPoint(pointList.markerClass)) pointList.markerClass->deleteMarker(-1);
  updateDlg();
}

// Also called by OnRefresh, so it must work without a fresh click. An empty list is ignored
// silently; a filled list with no row selected gives the message.
void CDlgAiMarkDiagnosis::OnClassPicked() {
  if (classList.GetCount() <= 0) return;
  const int row = classList.GetCurSel();
  if (row < 0) {
    AfxMessageBox("Wrong selection");
    return;
  }
  CMarkerManagerqv* markers = classList.manager;
  CMarkerDataqv* cls = nullptr;
  // A row is matched by m_nAuxIndex, not by the position in the manager: row 1 may belong to the
  // class at index 3. The classes are looked at with false, and only the match is fetched with
  // true. The search ends at the first match.
  for (int i = 0; markers && i < markers->getTotalMarkqv() && !cls; ++i) {
    CMarkerDataqv* c = markers->getMarker(i, false);
    if (c && c->m_nAuxIndex == row) cls = markers->getMarker(i, true);
  }
  if (!cls) return;
  takeClass(*cls);
  pointList.fillMarkPts(cls);
  takeColour(*cls);
  UpdateData(FALSE);
  CMEGDataqv* data = currentDataset();
  showMarkState(data);
  const MarkTrigClass* p = currentPoint(cls);
  // The view can only be moved when a callback is set and the class has a current point. The
  // fields are already shown by then, so the dialog is up to date when the callback runs.
  if (jumpCallback && p) {
    if (data) wave2d::requestMainRedraw(data);
    jumpCallback(-1, p->trial, p->ptBegin, true);
  }
}

void CDlgAiMarkDiagnosis::OnPointPicked() {
  CMarkerDataqv* cls = pointList.markerClass;
  if (!cls || pointList.GetCount() <= 0) return;
  const int row = pointList.GetCurSel();
  if (row < 0) {
    AfxMessageBox("Wrong selection");
    return;
  }
  // The row is translated to a point by the class itself. The result is a pointer, while
  // setCurrentTrig wants an index, so the loop below finds the position by comparing addresses.
  MarkTrigClass* p = cls->findMarkPt4PtListID(row);
  if (!p) return;
  // The chosen point becomes the class's current one, which the point commands edit.
  for (INT64 i = 0; i < cls->getTotalTrgMrkPts(); ++i)
    if (cls->pointAt(static_cast<INT_PTR>(i)) == p) cls->setCurrentTrig(static_cast<int>(i));
  markTrial = p->trial;
  beginId = p->ptBegin;
  endId = p->ptEnd;
  if (CMEGDataqv* data = currentDataset()) {
    showMarkState(data);
    // The dataset's current channel is set to the point's before the jump, so the callback already
    // finds it in place.
    data->setCurrentChannel(p->trial, p->channel);
  }
  if (jumpCallback) jumpCallback(-1, p->trial, p->ptBegin, true);
  UpdateData(FALSE);
}

// The exchange brings the new row into textChoice, on which classText depends. The two fixed
// headings remain only when there is no current class. Whatever was typed in the text field is
// replaced.
void CDlgAiMarkDiagnosis::OnTextChoice() {
  if (!UpdateData(TRUE)) return;
  if (textChoiceBox.GetCount() > 1) {
    diagnosisText = textChoice == 1 ? CString("All Diseases") : CString("Diagnoses");
    if (const CMarkerDataqv* cls = currentClass()) diagnosisText = classText(*cls);
  }
  UpdateData(FALSE);
}

void CDlgAiMarkDiagnosis::OnRefresh() {
  if (!UpdateData(TRUE)) return;
  // Must precede OnClassPicked, which reloads the fields through takeClass: stored afterwards, the
  // typed threshold would already have been overwritten by the old one.
  if (CMarkerDataqv* cls = currentClass()) cls->m_dAiThreshold = threshold;
  OnClassPicked();
  if (parentWnd && parentWnd->GetSafeHwnd()) parentWnd->Invalidate();
}

void CDlgAiMarkDiagnosis::OnSize(UINT type, int cx, int cy) {
  CDialogEx::OnSize(type, cx, cy);
  // Size messages also arrive while the window is being created, before the first exchange has
  // attached classList.
  if (!classList.GetSafeHwnd()) return;
  CRect r;
  classList.GetWindowRect(&r);
  // GetWindowRect gives screen coordinates but MoveWindow expects those of the parent's client
  // area.
  ScreenToClient(&r);
  // Only the height follows the window, with 10 pixels left below: for cy 400 and top 100 it is
  // 290. For cy 100 and top 124 the result would be -34, so it is held at 0.
  classList.MoveWindow(r.left, r.top, r.Width(), std::max(0, cy - 10 - r.top));
  CWnd* text = GetDlgItem(IDC_TEXT);
  if (!text) return;
  text->GetWindowRect(&r);
  ScreenToClient(&r);
  // The text field grows to the right as well: with cx 700 and left 300 its width becomes 390.
  text->MoveWindow(r.left, r.top, std::max(0, cx - 10 - r.left), std::max(0, cy - 10 - r.top));
}

// Shows the single diagnosis dialog, making it on the first call. Null arguments keep the list and
// parent already known.
int CAiaMexOneWaveqv::showDlgAiMarkDiagnosis(CArrayMEDataSetqv* list, CWnd* parentWindow) {
  if (list) {
    datasets = list;
    updateMEGData();
  }
  if (parentWindow) parent = parentWindow;
  if (!dlgDiagnosis) {
    auto* dlg = new (std::nothrow) CDlgAiMarkDiagnosis(parent);
    if (!dlg) return 0;
    // The pointer goes into dlgDiagnosis only after Create succeeds, so a failed attempt leaves it
    // null and the next call starts afresh.
    if (!dlg->Create(CDlgAiMarkDiagnosis::IDD, nullptr)) {
      delete dlg;
      return 0;
    }
    dlgDiagnosis = dlg;
  }
  // OnInitDialog doesn't load any marks, so datasets must be set here before updateDlg reads it.
  dlgDiagnosis->datasets = datasets;
  dlgDiagnosis->parentWnd = parent;
  dlgDiagnosis->ShowWindow(SW_SHOW);
  dlgDiagnosis->updateDlg();
  dlgDiagnosis->SetForegroundWindow();
  return 1;
}

// The callback is stored in the dialog itself, so this takes effect only after
// showDlgAiMarkDiagnosis has made one; the result is 1 either way. Passing null switches the jumps
// off.
int CAiaMexOneWaveqv::setCbfDatasetTrialSample(int (*callback)(int, int, INT64, bool)) {
  if (dlgDiagnosis) dlgDiagnosis->jumpCallback = callback;
  return 1;
}

int CAiaMexOneWaveqv::updateDlgs(CWnd* parentWindow, CMEGDataqv*, UINT) {
  if (!dlgDiagnosis || !dlgDiagnosis->GetSafeHwnd() || dlgDiagnosis->IsWindowVisible()) return 1;
  // OnRefresh repaints this window after a new threshold; a null argument keeps the earlier one.
  if (parentWindow) dlgDiagnosis->parentWnd = parentWindow;
  dlgDiagnosis->updateDlg();
  return 1;
}
