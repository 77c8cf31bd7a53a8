// The trace display settings dialog.
#include "acquisition/me_acquisition_data_show/DlgAcqShowSetting.h"

#include <algorithm>
#include <cmath>

#include "acquisition/me_acquisition_data/MeAcqDataqv.h"
#include "acquisition/me_acquisition_data_show/AcqDraw09File.h"
#include "afx/MessageBox.h"
#include "ui/DlgPenSetup.h"

namespace {

using D = CDlgAcqShowSetting;
using afxui::Control;

// The mark-line kinds of the data set, in index order.
const char* const kMarkKinds[] = {"Trigger",     "UserMark",          "Segments",          "Classifier",
                                  "ThresholdMk", "PatternTemplateMk", "Select for Remove", "AI Marks"};

// One labelled edit with its spin, in a column of the two upper rows.
struct ZoomRow {
  // column runs 0 to 4 and row 0 to 1; showSettingTemplate turns them into a position, so two
  // entries with the same pair would lie on top of each other.
  int edit, spin;
  const char* label;
  int column, row;
};
// A further scale needs an entry here, its DDX line, a case in OnSpin, and map entries for both
// its edit and its spin.
const ZoomRow kZoomRows[] = {
    {D::kIdTimeScale, D::kIdSpinTimeScale, "Time (mm/ms)", 0, 0},
    {D::kIdMEGSensor, D::kIdSpinMEGSensor, "MEG Sensor (mm/fT)", 1, 0},
    {D::kIdEEGSensor, D::kIdSpinEEGSensor, "EEG Sensor (mm/uV)", 2, 0},
    {D::kIdTrigger, D::kIdSpinTrigger, "Trigger Scale", 3, 0},
    {D::kIdSampleIndex, D::kIdSpinSampleIndex, "Sample Index", 4, 0},
    {D::kIdMEGRef, D::kIdSpinMEGRef, "MEG Ref (mm/fT)", 1, 1},
    {D::kIdEEGRef, D::kIdSpinEEGRef, "EEG Ref (mm/uV)", 2, 1},
    {D::kIdOthers, D::kIdSpinOthers, "Other channel", 3, 1},
    {D::kIdAccelerometer, D::kIdSpinAccelerometer, "Accelerometer", 0, 1},
    {D::kIdAnalog, D::kIdSpinAnalog, "Analog", 4, 1},
};

// Builds the whole dialog in code: first the scale rows from kZoomRows, then the check box row,
// then the two lower rows at fixed positions. Coordinates are dialog units, and the layout has to
// fit the 514 by 108 area set here.
afxui::DialogTemplate showSettingTemplate() {
  afxui::DialogTemplate t{.id = D::IDD,
                          .caption = "Acq Display Settings",
                          .cx = 514,
                          .cy = 108,
                          .fontName = "MS Sans Serif",
                          .fontSize = 8,
                          .style = DS_MODALFRAME | DS_SETFONT | WS_POPUP | WS_CAPTION | WS_SYSMENU,
                          .controls = {}};
  // Takes the arguments in the order of the template's control record; style holds extra bits and
  // defaults to none.
  auto add = [&t](int id, Control kind, const char* text, int x, int y, int cx, int cy, DWORD style = 0) {
    t.controls.push_back({id, kind, text, x, y, cx, cy, style});
  };
  for (const ZoomRow& r : kZoomRows) {
    // Columns are 102 units apart and rows 18. EEG Ref at column 2, row 1 gets x = 209 and y = 25,
    // so its edit starts at 268 and its spin at 298.
    const int x = 5 + 102 * r.column, y = 7 + 18 * r.row;
    add(IDC_STATIC, Control::Text, r.label, x, y + 3, 58, 8);
    add(r.edit, Control::Edit, "", x + 59, y, 30, 14, ES_AUTOHSCROLL);
    // The spin starts where the edit ends (59 + 30 = 89). No buddy style is set, so the control
    // does not write the edit's number itself; OnSpin computes the new value.
    add(r.spin, Control::Spin, "", x + 89, y, 10, 14, UDS_ARROWKEYS);
  }
  add(IDC_STATIC, Control::Text, "->", 5, 42, 504, 8);
  static const struct {
    int id;
    const char* label;
  } checks[] = {{D::kIdGridX, "Grid Lines (X)"},  {D::kIdGridY, "Grid Lines (Y)"}, {D::kIdBaseLine, "Baseline"},
                {D::kIdChannelName, "Channel Name"}, {D::kIdDataValues, "Data Values"}, {D::kIdPeak, "Peak"},
                {D::kIdTrialInfo, "Trial Information"}, {D::kIdScaleNotes, "Scale Notes"}};
  // The bound 8 must match the number of entries in checks. The last box starts at 5 + 63 * 7 =
  // 446 and ends at 508, inside the width of 514.
  for (int i = 0; i < 8; ++i) add(checks[i].id, Control::CheckBox, checks[i].label, 5 + 63 * i, 54, 62, 10);
  add(D::kIdMarks, Control::CheckBox, "Trig/Mk/AI...", 5, 72, 58, 10);
  // For a drop-down list the height of 100 includes the opened list, not just the closed box.
  add(D::kIdMarkKind, Control::DropDownList, "", 64, 70, 80, 100, WS_VSCROLL | WS_TABSTOP);
  add(D::kIdSyncView, Control::CheckBox, "Sync View", 152, 72, 50, 10);
  add(D::kIdInvertHighlight, Control::CheckBox, "Invert Highlight", 206, 72, 66, 10);
  add(IDC_STATIC, Control::Text, "Sync Points", 278, 73, 40, 8);
  add(D::kIdSyncPoints, Control::Edit, "", 320, 70, 40, 14, ES_AUTOHSCROLL);
  add(IDC_STATIC, Control::Text, "Name Bar Size", 368, 73, 50, 8);
  add(D::kIdNameBarSize, Control::Edit, "", 420, 70, 40, 14, ES_AUTOHSCROLL);
  add(D::kIdTextFont, Control::PushButton, "Text Font", 5, 89, 50, 14);
  add(D::kIdWaves, Control::PushButton, "Waves", 60, 89, 50, 14);
  add(D::kIdSelectWave, Control::PushButton, "Select Wave", 115, 89, 50, 14);
  // Runs the same OnChange as the scale edits. Name Bar Size, Peak and Invert Highlight have no
  // map entry of their own, so their state reaches the targets with this button or with the next
  // change that applies everything.
  add(D::kIdApply, Control::PushButton, "Apply", 404, 89, 50, 14);
  // As the default button on IDOK, this is what Enter in an edit presses, not Apply.
  add(IDOK, Control::DefPushButton, "Exit", 459, 89, 50, 14);
  return t;
}

// Registers the template during static initialisation, under the IDD that the dialog's constructor
// passes to its base.
const afxui::DialogTemplateRegistration registerShowSetting(showSettingTemplate());

// A spin step: the upper arrow (-1) doubles a zoom, the lower one (+1) halves it.
template <class T>
void stepZoom(T& value, int delta) {
  // Only the sign of delta counts, so an accelerated step of -5 still doubles once. From 1.0 the
  // arrows give 2.0 or 0.5, a value of 0 stays 0, and a delta of 0 changes nothing.
  if (delta < 0) value *= 2;
  else if (delta > 0) value /= 2;
}

}  // namespace

IMPLEMENT_DYNAMIC(CDlgAcqShowSetting, CDialogEx)

BEGIN_MESSAGE_MAP(CDlgAcqShowSetting, CDialogEx)
  ON_BN_CLICKED(kIdApply, &CDlgAcqShowSetting::OnChange)
  ON_EN_CHANGE(kIdMEGSensor, &CDlgAcqShowSetting::OnChange)
  ON_EN_CHANGE(kIdTimeScale, &CDlgAcqShowSetting::OnChange)
  ON_EN_CHANGE(kIdTrigger, &CDlgAcqShowSetting::OnChange)
  ON_EN_CHANGE(kIdMEGRef, &CDlgAcqShowSetting::OnChange)
  ON_EN_CHANGE(kIdAccelerometer, &CDlgAcqShowSetting::OnChange)
  ON_EN_CHANGE(kIdSampleIndex, &CDlgAcqShowSetting::OnChange)
  ON_EN_CHANGE(kIdEEGSensor, &CDlgAcqShowSetting::OnChange)
  ON_EN_CHANGE(kIdEEGRef, &CDlgAcqShowSetting::OnChange)
  ON_EN_CHANGE(kIdAnalog, &CDlgAcqShowSetting::OnChange)
  ON_EN_CHANGE(kIdOthers, &CDlgAcqShowSetting::OnChange)
  ON_BN_CLICKED(kIdBaseLine, &CDlgAcqShowSetting::OnChange)
  ON_BN_CLICKED(kIdChannelName, &CDlgAcqShowSetting::OnChange)
  ON_BN_CLICKED(kIdDataValues, &CDlgAcqShowSetting::OnChange)
  ON_BN_CLICKED(kIdGridX, &CDlgAcqShowSetting::OnChange)
  ON_BN_CLICKED(kIdMarks, &CDlgAcqShowSetting::OnChange)
  ON_BN_CLICKED(kIdTrialInfo, &CDlgAcqShowSetting::OnChange)
  ON_BN_CLICKED(kIdScaleNotes, &CDlgAcqShowSetting::OnChange)
  ON_BN_CLICKED(kIdGridY, &CDlgAcqShowSetting::OnChange)
  ON_NOTIFY(UDN_DELTAPOS, kIdSpinTimeScale, &CDlgAcqShowSetting::OnSpin)
  ON_NOTIFY(UDN_DELTAPOS, kIdSpinMEGSensor, &CDlgAcqShowSetting::OnSpin)
  ON_NOTIFY(UDN_DELTAPOS, kIdSpinMEGRef, &CDlgAcqShowSetting::OnSpin)
  ON_NOTIFY(UDN_DELTAPOS, kIdSpinEEGSensor, &CDlgAcqShowSetting::OnSpin)
  ON_NOTIFY(UDN_DELTAPOS, kIdSpinEEGRef, &CDlgAcqShowSetting::OnSpin)
  ON_NOTIFY(UDN_DELTAPOS, kIdSpinOthers, &CDlgAcqShowSetting::OnSpin)
  ON_NOTIFY(UDN_DELTAPOS, kIdSpinTrigger, &CDlgAcqShowSetting::OnSpin)
  ON_NOTIFY(UDN_DELTAPOS, kIdSpinAccelerometer, &CDlgAcqShowSetting::OnSpin)
  ON_NOTIFY(UDN_DELTAPOS, kIdSpinAnalog, &CDlgAcqShowSetting::OnSpin)
  ON_NOTIFY(UDN_DELTAPOS, kIdSpinSampleIndex, &CDlgAcqShowSetting::OnSpin)
  ON_BN_CLICKED(kIdTextFont, &CDlgAcqShowSetting::OnTextFont)
  ON_CBN_SELCHANGE(kIdMarkKind, &CDlgAcqShowSetting::OnMarkKind)
  ON_BN_CLICKED(kIdSyncView, &CDlgAcqShowSetting::OnSyncView)
  ON_EN_CHANGE(kIdSyncPoints, &CDlgAcqShowSetting::OnSyncPoints)
  ON_BN_CLICKED(kIdWaves, &CDlgAcqShowSetting::OnWaves)
  ON_BN_CLICKED(kIdSelectWave, &CDlgAcqShowSetting::OnSelectWave)
END_MESSAGE_MAP()

void CDlgAcqShowSetting::DoDataExchange(CDataExchange* pDX) {
  // One list serves both directions: UpdateData(TRUE) fills the members from the controls and
  // UpdateData(FALSE) does the reverse. A control missing here is neither shown nor applied.
  CDialogEx::DoDataExchange(pDX);
  DDX_Text(pDX, kIdTimeScale, timeScale);
  DDX_Text(pDX, kIdSampleIndex, sampleIndex);
  DDX_Text(pDX, kIdMEGSensor, zoomMEGSensor);
  DDX_Text(pDX, kIdMEGRef, zoomMEGRef);
  DDX_Text(pDX, kIdEEGSensor, zoomEEGSensor);
  DDX_Text(pDX, kIdEEGRef, zoomEEGRef);
  DDX_Text(pDX, kIdOthers, zoomOthers);
  DDX_Text(pDX, kIdTrigger, zoomTrig);
  DDX_Text(pDX, kIdAccelerometer, zoomAccelerometer);
  DDX_Text(pDX, kIdAnalog, zoomAnalog);
  DDX_Check(pDX, kIdGridX, gridLinesX);
  DDX_Check(pDX, kIdGridY, gridLinesY);
  DDX_Check(pDX, kIdScaleNotes, scaleNotes);
  DDX_Check(pDX, kIdBaseLine, baseLine);
  DDX_Text(pDX, kIdNameBarSize, nameBarSize);
  DDX_Check(pDX, kIdChannelName, channelName);
  DDX_Check(pDX, kIdDataValues, dataValues);
  DDX_Check(pDX, kIdMarks, marks);
  DDX_Check(pDX, kIdTrialInfo, trialInfo);
  // Attaches the combo box to its member but does not carry the selection, which is why
  // OnInitDialog, refreshFromTargets and OnMarkKind handle it through SetCurSel and GetCurSel.
  DDX_Control(pDX, kIdMarkKind, markKind);
  DDX_Check(pDX, kIdSyncView, syncView);
  DDX_Text(pDX, kIdSyncPoints, syncPoints);
  DDX_Check(pDX, kIdInvertHighlight, invertHighlight);
  DDX_Check(pDX, kIdPeak, peak);
}

BOOL CDlgAcqShowSetting::OnInitDialog() {
  // The base call has to come first: its data exchange attaches markKind, and AddString needs that
  // window.
  const BOOL r = CDialogEx::OnInitDialog();
  for (const char* kind : kMarkKinds) markKind.AddString(kind);
  // The item index is used directly as the mark kind, so the order of kMarkKinds matters. Without
  // a data set, index 1 (UserMark) is selected.
  markKind.SetCurSel(acqData ? acqData->markLineKind : 1);
  return r;
}

void CDlgAcqShowSetting::showMembers() {
  // Each edit whose text changes sends its change notification at once, while the edits after
  // it still show the old values: applying then would write those back over the new ones.
  UpdateData(FALSE);
}

void CDlgAcqShowSetting::refreshFromTargets() {
  if (acqDraw) {
    gridLinesX = acqDraw->gridLinesX;
    gridLinesY = acqDraw->gridLinesY;
    baseLine = acqDraw->showBaseLine;
    channelName = acqDraw->showChannelName;
    dataValues = acqDraw->showDataValues;
    peak = acqDraw->showPeak;
    marks = acqDraw->showMarkLines;
    trialInfo = acqDraw->showTrialInfo;
    scaleNotes = acqDraw->showScaleNote;
    timeScale = static_cast<float>(acqDraw->pixelsPerSample);
    // The display's width is 64-bit and the member 32-bit, so it is clamped, not wrapped:
    // 5000000000 shows as 2147483647. applySettings refuses that number, so the display's own
    // width survives an apply.
    nameBarSize = static_cast<INT32>(std::clamp<INT64>(acqDraw->nameBarWidth, INT32_MIN, INT32_MAX));
    sampleIndex = acqDraw->getDrawBeginSampleIDX();
  }
  if (acqData) {
    zoomMEGSensor = static_cast<float>(acqData->getShowZoomMEGSensor());
    zoomMEGRef = static_cast<float>(acqData->getShowZoomMEGRef());
    zoomEEGSensor = static_cast<float>(acqData->getShowZoomEEGSensor());
    zoomEEGRef = static_cast<float>(acqData->getShowZoomEEGRef());
    zoomOthers = static_cast<float>(acqData->getShowZoomOthers());
    zoomTrig = static_cast<float>(acqData->getShowZoomTrig());
    zoomAccelerometer = acqData->zoomAccelerometer;
    zoomAnalog = acqData->zoomKind420;
    // Before the dialog is initialised the combo box has no window to select in; OnInitDialog then
    // makes the selection itself.
    if (markKind.GetSafeHwnd()) markKind.SetCurSel(acqData->markLineKind);
    syncView = acqData->syncView;
    syncPoints = acqData->syncPointCount;
    invertHighlight = acqData->invertHighlight;
  }
  // Shown once, after both blocks have filled the members, so the controls never display a mixture
  // of old and new targets. With both targets null the members are shown as they stand.
  showMembers();
}

int CDlgAcqShowSetting::applySettings() {
  // Reads every field before either target is touched, so one unreadable edit holds back the
  // settings of both.
  if (!UpdateData(TRUE)) return 0;
  if (acqDraw) {
    acqDraw->gridLinesX = gridLinesX;
    acqDraw->gridLinesY = gridLinesY;
    acqDraw->showBaseLine = baseLine;
    acqDraw->showChannelName = channelName;
    acqDraw->showDataValues = dataValues;
    acqDraw->showPeak = peak;
    acqDraw->showMarkLines = marks;
    acqDraw->showTrialInfo = trialInfo;
    // A scale or width the display cannot draw with (and its settings block would refuse on
    // reading back) leaves the display's value as it is.
    if (std::isfinite(timeScale) && timeScale > 0) acqDraw->pixelsPerSample = timeScale;
    // Accepts 0 to 1048576 inclusive. A refused width stays in the member and the edit, while the
    // display keeps its own.
    if (nameBarSize >= 0 && nameBarSize <= (1 << 20)) acqDraw->nameBarWidth = nameBarSize;
    // The member takes the index the display returns, which need not be the one typed.
    sampleIndex = acqDraw->setDrawBeginSampleIDX(sampleIndex);
    acqDraw->showScaleNote = scaleNotes;
  }
  // The mark kind is not among these settings; OnMarkKind stores it.
  if (acqData) {
    acqData->setShowZoomMEGSensor(zoomMEGSensor);
    acqData->setShowZoomMEGRef(zoomMEGRef);
    acqData->setShowZoomEEGSensor(zoomEEGSensor);
    acqData->setShowZoomEEGRef(zoomEEGRef);
    acqData->setShowZoomOthers(zoomOthers);
    acqData->setShowZoomTrig(zoomTrig);
    acqData->zoomAccelerometer = zoomAccelerometer;
    acqData->zoomKind420 = zoomAnalog;
    acqData->syncView = syncView;
    acqData->syncPointCount = syncPoints;
    acqData->invertHighlight = invertHighlight;
  }
  return 1;
}

void CDlgAcqShowSetting::markDisplayChanged() {
  if (acqData) acqData->displayChanged = 1;
}

void CDlgAcqShowSetting::applyAndRepaint() {
  // A failed read leaves the targets unchanged, so neither the flag nor a repaint is needed.
  if (!applySettings()) return;
  markDisplayChanged();
  // FALSE leaves the background unerased. The request comes after the settings are stored, so the
  // paint it causes finds the new values.
  if (ownerWnd) ownerWnd->Invalidate(FALSE);
}

// Shared by Apply, the scale edits and several check boxes. Edits notify on each keystroke, so a
// half-typed number that does not parse simply applies nothing until the text is readable again.
void CDlgAcqShowSetting::OnChange() {
  applyAndRepaint();
}

void CDlgAcqShowSetting::OnSpin(NMHDR* header, LRESULT* result) {
  *result = 0;
  // The arrow is known by the sign of iDelta, and the spin by idFrom, since one handler serves all
  // ten.
  const int delta = reinterpret_cast<NMUPDOWN*>(header)->iDelta;
  switch (static_cast<int>(header->idFrom)) {
    case kIdSpinTimeScale: stepZoom(timeScale, delta); break;
    case kIdSpinMEGSensor: stepZoom(zoomMEGSensor, delta); break;
    case kIdSpinMEGRef: stepZoom(zoomMEGRef, delta); break;
    case kIdSpinEEGSensor: stepZoom(zoomEEGSensor, delta); break;
    case kIdSpinEEGRef: stepZoom(zoomEEGRef, delta); break;
    case kIdSpinOthers: stepZoom(zoomOthers, delta); break;
    case kIdSpinTrigger: stepZoom(zoomTrig, delta); break;
    case kIdSpinAccelerometer: stepZoom(zoomAccelerometer, delta); break;
    case kIdSpinAnalog: stepZoom(zoomAnalog, delta); break;
    case kIdSpinSampleIndex: {
      // Here the upper arrow goes back ten samples and the lower one forward: 25 becomes 15 or 35.
      // The sum is formed in 64 bits and clamped, so a step at the end of the 32-bit range cannot
      // overflow.
      const INT64 step = delta < 0 ? -10 : delta > 0 ? 10 : 0;
      sampleIndex = static_cast<INT32>(std::clamp<INT64>(INT64(sampleIndex) + step, INT32_MIN, INT32_MAX));
      break;
    }
    default: return;
  }
  // Must precede the apply, which begins by reading the controls: with the old text still in the
  // edit, the stepped value would be overwritten and lost.
  showMembers();
  applyAndRepaint();
}

void CDlgAcqShowSetting::OnTextFont() {
  // A zero result from setupFont ends here with no flag and no repaint. The dialog's own fields
  // play no part, so applySettings is not run.
  if (!acqDraw || !acqDraw->setupFont()) return;
  markDisplayChanged();
  if (ownerWnd) ownerWnd->Invalidate(FALSE);
}

void CDlgAcqShowSetting::OnMarkKind() {
  if (!UpdateData(TRUE)) return;
  const int selected = markKind.GetCurSel();
  // GetCurSel gives -1 when nothing is selected, and that must not be stored as a kind.
  if (selected >= 0 && acqData) acqData->markLineKind = selected;
}

void CDlgAcqShowSetting::OnSyncView() {
  // All members are refreshed from the controls, but only this one goes to the data set; the
  // others wait for the next full apply.
  if (!UpdateData(TRUE)) return;
  if (acqData) acqData->syncView = syncView;
}

void CDlgAcqShowSetting::OnSyncPoints() {
  // Runs on each keystroke; while any edit is unreadable, the data set keeps its previous count.
  if (!UpdateData(TRUE)) return;
  if (acqData) acqData->syncPointCount = syncPoints;
}

void CDlgAcqShowSetting::setupPen(bool currentChannel) {
  // Both pens are members of the display, so their addresses can be taken only when one is
  // attached.
  if (!acqDraw) {
    AfxMessageBox("No meg data");
    return;
  }
  CPenSetupqv setup;
  // Hands over the address of the display's own pen, so no member of this dialog holds a copy.
  // Only a nonzero result raises the display-changed flag.
  if (setup.setupPen(currentChannel ? &acqDraw->penCurrentChnl : &acqDraw->penGoodChnl, ownerWnd)) markDisplayChanged();
}
