// The waveform display settings dialog.
#include "display/wave2d/DlgMegShowParameters.h"

#include "afx/MessageBox.h"
#include "dataset/datasetlist/ArrayMEDataSet.h"
#include "dataset/megdata/MEGDataqv.h"
#include "display/wave2d/DatasetSwitches.h"
#include "display/wave2d/MEGDraw9File.h"
#include "ui/DlgPenSetup.h"

namespace {

// Edits the waveform drawer's and the current dataset's display settings through a set of member
// values. loadSettings copies the settings into the members and shows them; a change by the user
// arrives in OnCommand, or in OnNotify for the arrows, and goes through applySettings to the
// drawer and dataset, then requestRedraw. The mark type and sync controls have handlers of their
// own that write straight to the dataset. The flag m_showing is up while the dialog writes its own
// boxes, so that the resulting notifications are not handled as typing.
enum : int {
  IDC_TIME = 3045,
  IDC_TIME_SPIN = 3067,
  IDC_MEG = 3044,
  IDC_MEG_SPIN = 3063,
  IDC_EEG = 3051,
  IDC_EEG_SPIN = 3066,
  IDC_TRIGGER = 3046,
  IDC_TRIGGER_SPIN = 3068,
  IDC_SAMPLE = 3050,
  IDC_SAMPLE_SPIN = 3069,
  IDC_MEG_REF = 3048,
  IDC_MEG_REF_SPIN = 3064,
  IDC_EEG_REF = 3052,
  IDC_EEG_REF_SPIN = 3070,
  IDC_OTHER = 3054,
  IDC_OTHER_SPIN = 3072,
  IDC_NAME_BAR = 3108,
  IDC_MEG_VIRTUAL = 3049,
  IDC_MEG_VIRTUAL_SPIN = 3065,
  IDC_EEG_VIRTUAL = 3053,
  IDC_EEG_VIRTUAL_SPIN = 3071,
  IDC_SOURCE = 3055,
  IDC_SOURCE_SPIN = 3073,
  IDC_ACCELEROMETER = 3056,
  IDC_ACCELEROMETER_SPIN = 3074,
  IDC_ANALOG = 3058,
  IDC_ANALOG_SPIN = 3075,
  IDC_GRID_X = 3030,
  IDC_GRID_Y = 3038,
  IDC_BASELINE = 3027,
  IDC_NAMES = 3028,
  IDC_VALUES = 3029,
  IDC_PEAK = 3031,
  IDC_TRIAL_INFO = 3034,
  IDC_SCALE_NOTES = 3036,
  IDC_MARKS = 3032,
  IDC_MARK_TYPE = 3141,
  IDC_SYNC_VIEW = 3040,
  IDC_SYNC_POINTS = 3057,
  IDC_INVERT = 3041,
  IDC_TEXT_FONT = 3107,
  IDC_WAVES = 3076,
  IDC_SELECT_WAVE = 3077,
  IDC_APPLY = 3008,
};

using afxui::Control;

// A label, an edit and (spin > 0) its arrows, in a column 108 units wide.
void field(std::vector<afxui::DialogControl>& c, const char* label, int edit, int spin, int x, int y,
           DWORD spinStyle = 0) {
  // The label sits 2 units lower than the edit so that their texts line up. With x = 127 the edit
  // covers 189 to 223 and the arrows start at 223, touching it.
  c.push_back({IDC_STATIC, Control::Text, label, x, y + 2, 60, 8});
  c.push_back({edit, Control::Edit, "", x + 62, y, 34, 12, ES_AUTOHSCROLL | WS_TABSTOP});
  // Arrows that lie side by side (UDS_HORZ) get 16 units of width, stacked ones 8. A spin id of 0
  // means a field without arrows, as for the name bar size.
  if (spin) c.push_back({spin, Control::Spin, "", x + 96, y, spinStyle & UDS_HORZ ? 16 : 8, 12, spinStyle});
}

// Builds the control list in code, so that the repeated label, edit and arrow groups share one
// layout rule. The order of the list is also the tab order.
afxui::DialogTemplate settingsTemplate() {
  std::vector<afxui::DialogControl> c;
  field(c, "Time (mm/ms)", IDC_TIME, IDC_TIME_SPIN, 7, 7, UDS_HORZ);
  field(c, "MEG Sensor (mm/fT)", IDC_MEG, IDC_MEG_SPIN, 7, 23);
  field(c, "EEG Sensor (mm/uV)", IDC_EEG, IDC_EEG_SPIN, 7, 39);
  field(c, "Trigger Scale", IDC_TRIGGER, IDC_TRIGGER_SPIN, 7, 55);
  field(c, "Sample Index", IDC_SAMPLE, IDC_SAMPLE_SPIN, 7, 71, UDS_HORZ);
  field(c, "MEG Ref (mm/fT)", IDC_MEG_REF, IDC_MEG_REF_SPIN, 127, 7);
  field(c, "EEG Ref (mm/uV)", IDC_EEG_REF, IDC_EEG_REF_SPIN, 127, 23);
  field(c, "Other channel", IDC_OTHER, IDC_OTHER_SPIN, 127, 39);
  field(c, "Name Bar Size", IDC_NAME_BAR, 0, 127, 55);
  field(c, "MEG Virtual (mm/fT)", IDC_MEG_VIRTUAL, IDC_MEG_VIRTUAL_SPIN, 247, 7);
  field(c, "EEG Virtual (mm/uV)", IDC_EEG_VIRTUAL, IDC_EEG_VIRTUAL_SPIN, 247, 23);
  field(c, "Source Wave (mm/Am)", IDC_SOURCE, IDC_SOURCE_SPIN, 247, 39);
  field(c, "Accelerometer", IDC_ACCELEROMETER, IDC_ACCELEROMETER_SPIN, 247, 55);
  field(c, "Analog", IDC_ANALOG, IDC_ANALOG_SPIN, 247, 71);
  const struct {
    int id;
    const char* text;
  } checks[] = {{IDC_GRID_X, "Grid Lines (X)"}, {IDC_GRID_Y, "Grid Lines (Y)"}, {IDC_BASELINE, "Baseline"},
                {IDC_NAMES, "Channel Name"},    {IDC_VALUES, "Data Values"},    {IDC_PEAK, "Peak"},
                {IDC_TRIAL_INFO, "Trial Information"}, {IDC_SCALE_NOTES, "Scale Notes"},
                {IDC_MARKS, "Trig/Mk/AI..."}};
  // Nine boxes fill two columns of five rows, 70 units apart across and 14 down. Box 8 lands at x
  // = 367 + 70 = 437 and y = 7 + 3 * 14 = 49. The tenth place, at y = 63, is taken by the mark
  // type list added next, so another check box needs a new position.
  for (int i = 0; i < 9; ++i)
    c.push_back({checks[i].id, Control::CheckBox, checks[i].text, 367 + (i / 5) * 70, 7 + (i % 5) * 14, 68, 10,
                 WS_TABSTOP});
  c.push_back({IDC_MARK_TYPE, Control::DropDown, "", 437, 63, 70, 100, WS_VSCROLL | WS_TABSTOP});
  c.push_back({IDC_SYNC_VIEW, Control::CheckBox, "Sync View", 367, 81, 50, 10, WS_TABSTOP});
  c.push_back({IDC_STATIC, Control::Text, "Sync Points", 420, 83, 40, 8});
  c.push_back({IDC_SYNC_POINTS, Control::Edit, "", 462, 81, 45, 12, ES_AUTOHSCROLL | WS_TABSTOP});
  c.push_back({IDC_INVERT, Control::CheckBox, "Invert Highlight", 367, 97, 70, 10, WS_TABSTOP});
  c.push_back({IDC_TEXT_FONT, Control::PushButton, "Text Font", 7, 114, 60, 14, WS_TABSTOP});
  c.push_back({IDC_WAVES, Control::PushButton, "Waves", 72, 114, 60, 14, WS_TABSTOP});
  c.push_back({IDC_SELECT_WAVE, Control::PushButton, "Select Wave", 137, 114, 60, 14, WS_TABSTOP});
  c.push_back({IDC_APPLY, Control::PushButton, "Apply", 392, 114, 55, 14, WS_TABSTOP});
  // The button captioned "Exit" has the id IDOK, so its click goes to the base dialog's OK
  // handling.
  c.push_back({IDOK, Control::DefPushButton, "Exit", 452, 114, 55, 14, WS_TABSTOP});
  return {.id = CDlgMegShowParameters::IDD,
          .caption = "Waveform Display Settings",
          .cx = 514,
          .cy = 135,
          .fontName = "MS Sans Serif",
          .fontSize = 8,
          .style = DS_MODALFRAME | WS_POPUP | WS_CAPTION | WS_SYSMENU,
          .controls = std::move(c)};
}

// The template is built and registered during static initialisation, before a dialog of this class
// is created from its IDD.
const afxui::DialogTemplateRegistration registerSettings(settingsTemplate());

// The position of a name is the number stored as the dataset's mark line type, so reordering the
// entries would change the meaning of stored values. The filling loop counts to a fixed 8.
const char* const kMarkLineTypes[8] = {"Trigger",     "UserMark",          "Segments",          "Classifier",
                                       "ThresholdMk", "PatternTemplateMk", "Select for Remove", "AI Marks"};

// Edits and check boxes whose change is applied at once.
bool appliesAtOnce(int id) {
  // Controls missing from this list are still read by the next applySettings, since that reads the
  // whole dialog. The name bar size, Peak and Invert Highlight therefore take effect with Apply or
  // with the next change of a listed control.
  switch (id) {
    case IDC_TIME: case IDC_MEG: case IDC_EEG: case IDC_TRIGGER: case IDC_SAMPLE: case IDC_MEG_REF:
    case IDC_EEG_REF: case IDC_OTHER: case IDC_MEG_VIRTUAL: case IDC_EEG_VIRTUAL: case IDC_SOURCE:
    case IDC_GRID_X: case IDC_GRID_Y: case IDC_BASELINE: case IDC_NAMES: case IDC_VALUES:
    case IDC_TRIAL_INFO: case IDC_SCALE_NOTES: case IDC_MARKS:
      return true;
    default: return false;
  }
}

// A negative step doubles and any other halves: 1.0 becomes 2.0 with delta -1 and 0.5 with delta
// 1. Repeated halving stays above zero over the usual range, so a positive zoom does not change
// sign.
float scaled(float v, int delta) { return static_cast<float>(static_cast<double>(v) * (delta < 0 ? 2.0 : 0.5)); }

}  // namespace

IMPLEMENT_DYNAMIC(CDlgMegShowParameters, CDialog)

BEGIN_MESSAGE_MAP(CDlgMegShowParameters, CDialog)
  ON_BN_CLICKED(IDC_APPLY, &CDlgMegShowParameters::OnApply)
  ON_BN_CLICKED(IDC_TEXT_FONT, &CDlgMegShowParameters::OnTextFont)
  ON_BN_CLICKED(IDC_WAVES, &CDlgMegShowParameters::OnWavePen)
  ON_BN_CLICKED(IDC_SELECT_WAVE, &CDlgMegShowParameters::OnSelectWavePen)
  ON_CBN_SELCHANGE(IDC_MARK_TYPE, &CDlgMegShowParameters::OnMarkLineType)
  ON_BN_CLICKED(IDC_SYNC_VIEW, &CDlgMegShowParameters::OnSyncView)
  ON_EN_CHANGE(IDC_SYNC_POINTS, &CDlgMegShowParameters::OnSyncPoints)
END_MESSAGE_MAP()

CDlgMegShowParameters::CDlgMegShowParameters(CWnd* parent) : CDialog(IDD, parent) {}

// One routine serves both directions: UpdateData(TRUE) moves boxes to members and
// UpdateData(FALSE) members to boxes. Reading overwrites every value member listed here, so code
// that changes a member must show it before the next read or lose the change.
void CDlgMegShowParameters::DoDataExchange(CDataExchange* pDX) {
  CDialog::DoDataExchange(pDX);
  DDX_Control(pDX, IDC_MARK_TYPE, markLineCombo);
  DDX_Text(pDX, IDC_TIME, timeScale);
  DDX_Text(pDX, IDC_MEG, megZoom);
  DDX_Text(pDX, IDC_EEG, eegZoom);
  DDX_Text(pDX, IDC_TRIGGER, triggerZoom);
  DDX_Text(pDX, IDC_SAMPLE, sampleIndex);
  DDX_Text(pDX, IDC_MEG_REF, megRefZoom);
  DDX_Text(pDX, IDC_EEG_REF, eegRefZoom);
  DDX_Text(pDX, IDC_OTHER, otherZoom);
  DDX_Text(pDX, IDC_NAME_BAR, nameBarSize);
  DDX_Text(pDX, IDC_MEG_VIRTUAL, megVirtualZoom);
  DDX_Text(pDX, IDC_EEG_VIRTUAL, eegVirtualZoom);
  DDX_Text(pDX, IDC_SOURCE, sourceWaveZoom);
  DDX_Text(pDX, IDC_ACCELEROMETER, accelerometerZoom);
  DDX_Text(pDX, IDC_ANALOG, analogZoom);
  DDX_Check(pDX, IDC_GRID_X, gridX);
  DDX_Check(pDX, IDC_GRID_Y, gridY);
  DDX_Check(pDX, IDC_BASELINE, showBaseline);
  DDX_Check(pDX, IDC_NAMES, showChannelName);
  DDX_Check(pDX, IDC_VALUES, showDataValues);
  DDX_Check(pDX, IDC_PEAK, showPeak);
  DDX_Check(pDX, IDC_TRIAL_INFO, showTrialInfo);
  DDX_Check(pDX, IDC_SCALE_NOTES, showScaleNote);
  DDX_Check(pDX, IDC_MARKS, showMarks);
  DDX_Check(pDX, IDC_SYNC_VIEW, syncView);
  DDX_Text(pDX, IDC_SYNC_POINTS, syncPoints);
  DDX_Check(pDX, IDC_INVERT, invertHighlight);
}

BOOL CDlgMegShowParameters::OnInitDialog() {
  // The base call attaches the combo and writes the edits for the first time, which sends change
  // notifications. The flag keeps them from applying half-filled boxes.
  m_showing = true;
  CDialog::OnInitDialog();
  m_showing = false;
  markLineCombo.ResetContent();
  for (int i = 0; i < 8; ++i) markLineCombo.InsertString(i, CString(kMarkLineTypes[i]));
  // Without a dataset the list shows entry 1, "UserMark".
  markLineCombo.SetCurSel(megData ? wave2d::markLineType(megData) : 1);
  return TRUE;
}

void CDlgMegShowParameters::showValues() {
  // Writing a box sends its change notification; the dialog's own writing is not a change the
  // user made, and taking it for one would read boxes not yet written back into the settings.
  m_showing = true;
  UpdateData(FALSE);
  m_showing = false;
}

// With a list bound, megData follows the list's current dataset and becomes null when there is
// none. Without a list, the dataset bound by the caller stays.
int CDlgMegShowParameters::refreshDataset() {
  if (dataSets) megData = dataSets->getSessionData(-1);
  return megData ? 1 : 0;
}

// The drawer and the dataset are read independently: if one is absent, its members keep the values
// they had, and the rest are still loaded and shown.
int CDlgMegShowParameters::loadSettings() {
  if (drawer) {
    gridX = drawer->gridX;
    gridY = drawer->gridY;
    showBaseline = drawer->showBaseline;
    showChannelName = drawer->showChannelName;
    showDataValues = drawer->showDataValues;
    showPeak = drawer->showPeak;
    showMarks = drawer->showMarks;
    showTrialInfo = drawer->showTrialInfo;
    timeScale = static_cast<float>(drawer->timeScale);
    nameBarSize = static_cast<int>(drawer->nameBarWidth);
    sampleIndex = drawer->getDrawBeginSampleIDX();
    showScaleNote = drawer->showScaleNote;
  }
  if (refreshDataset()) {
    megZoom = static_cast<float>(megData->getShowZoomMEGSensor());
    megRefZoom = static_cast<float>(megData->getShowZoomMEGRef());
    eegZoom = static_cast<float>(megData->getShowZoomEEGSensor());
    eegRefZoom = static_cast<float>(megData->getShowZoomEEGRef());
    otherZoom = static_cast<float>(megData->getShowZoomOthers());
    triggerZoom = static_cast<float>(megData->getShowZoomTrig());
    accelerometerZoom = megData->getShowZoomKind(CMEGData::zoomSourceSns);
    analogZoom = megData->getShowZoomKind(CMEGData::zoomType420);
    // The combo has no window until the first data exchange, so the selection is set only once it
    // is attached. OnInitDialog selects the same entry when the dialog opens later.
    if (markLineCombo.GetSafeHwnd()) markLineCombo.SetCurSel(wave2d::markLineType(megData));
    syncView = wave2d::syncView(megData);
    syncPoints = wave2d::syncOffset(megData);
    invertHighlight = wave2d::invertHighlight(megData);
  }
  showValues();
  return 1;
}

// Reads the boxes first, then hands the values over. It works on megData as it is held and does
// not look up the current dataset; requestRedraw, called after it by applyAndRedraw, does that.
int CDlgMegShowParameters::applySettings() {
  // A box that does not read as a number has been reported; the values held stand for it.
  UpdateData(TRUE);
  if (drawer) {
    drawer->gridX = gridX;
    drawer->gridY = gridY;
    drawer->showBaseline = showBaseline;
    drawer->showChannelName = showChannelName;
    drawer->showDataValues = showDataValues;
    drawer->showPeak = showPeak;
    drawer->showMarks = showMarks;
    drawer->showTrialInfo = showTrialInfo;
    drawer->timeScale = timeScale;
    // The width goes through heldPixels and not straight into the drawer, while the box keeps the
    // number typed.
    drawer->nameBarWidth = CMEGDraw::heldPixels(nameBarSize);
    const int asked = sampleIndex;
    // The drawer returns the first sample it accepted, which may differ from the one asked for. If
    // an arrow click took 0 to -10 and the drawer answered 0, the member and the box would go back
    // to 0. The box is rewritten only on a difference, so an accepted number is left alone while
    // the user types.
    sampleIndex = drawer->setDrawBeginSampleIDX(sampleIndex);
    if (sampleIndex != asked && GetSafeHwnd()) {
      // The box shows the first sample the drawer took.
      m_showing = true;
      SetDlgItemInt(IDC_SAMPLE, static_cast<UINT>(sampleIndex), TRUE);
      m_showing = false;
    }
    drawer->showScaleNote = showScaleNote;
  }
  if (megData) {
    megData->getTrialqv(-1);
    megData->setShowZoomMEGSensor(megZoom);
    megData->setShowZoomMEGRef(megRefZoom);
    megData->setShowZoomEEGSensor(eegZoom);
    megData->setShowZoomEEGRef(eegRefZoom);
    megData->setShowZoomOthers(otherZoom);
    megData->setShowZoomTrig(triggerZoom);
    // A zoom that is not a positive number (a box left empty) keeps the dataset's own.
    megData->setShowZoomKind(CMEGData::zoomSourceSns, accelerometerZoom);
    megData->setShowZoomKind(CMEGData::zoomType420, analogZoom);
    wave2d::setSyncView(megData, syncView);
    wave2d::setSyncOffset(megData, syncPoints);
    wave2d::setInvertHighlight(megData, invertHighlight);
  }
  return 1;
}

// The dataset's main layer is marked for redrawing even when there is no view window; the return
// value tells only whether a view was invalidated.
int CDlgMegShowParameters::requestRedraw() {
  if (refreshDataset()) wave2d::requestMainRedraw(megData);
  if (!view || !view->GetSafeHwnd()) return 0;
  view->Invalidate(FALSE);
  return 1;
}

void CDlgMegShowParameters::applyAndRedraw() {
  // The settings must be in the drawer and dataset before the redraw is asked for, or the view
  // could be painted with the old ones.
  applySettings();
  requestRedraw();
}

// Sees the notifications before the message map does. Returning TRUE ends their handling here,
// while what is passed to the base class reaches handlers such as OnApply and OnSyncPoints.
BOOL CDlgMegShowParameters::OnCommand(WPARAM wParam, LPARAM lParam) {
  const int id = LOWORD(wParam);
  const UINT code = HIWORD(wParam);
  if (!m_showing && GetSafeHwnd()) {
    // Typing in these two boxes only updates the members. The dataset gets the numbers with the
    // next applySettings, for example from Apply or an arrow click.
    if (code == EN_CHANGE && (id == IDC_ACCELEROMETER || id == IDC_ANALOG)) {
      UpdateData(TRUE);
      return TRUE;
    }
    // An edit reports EN_CHANGE for every keystroke, so a number is applied digit by digit as it
    // is typed.
    if (appliesAtOnce(id) && (code == EN_CHANGE || code == BN_CLICKED)) {
      applyAndRedraw();
      return TRUE;
    }
  }
  // Change notices caused by the dialog's own writing end here, before the message map.
  if (m_showing && code == EN_CHANGE) return TRUE;
  return CDialog::OnCommand(wParam, lParam);
}

// Handles the arrows: the step is made on the held member, shown, and then applied through the
// same path as typing.
BOOL CDlgMegShowParameters::OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* result) {
  const auto* header = reinterpret_cast<const NMHDR*>(lParam);
  if (!header || header->code != UDN_DELTAPOS) return CDialog::OnNotify(wParam, lParam, result);
  const int delta = reinterpret_cast<const NMUPDOWN*>(header)->iDelta;
  // Only single steps count. A spin control held down can speed up and send larger deltas, and
  // those are swallowed without a change.
  if (delta != 1 && delta != -1) return TRUE;
  switch (static_cast<int>(header->idFrom)) {
    case IDC_TIME_SPIN: timeScale = scaled(timeScale, delta); break;
    case IDC_MEG_SPIN: megZoom = scaled(megZoom, delta); break;
    case IDC_EEG_SPIN: eegZoom = scaled(eegZoom, delta); break;
    case IDC_TRIGGER_SPIN: triggerZoom *= delta < 0 ? 2.0f : 0.5f; break;
    // Moves the first sample by ten: from 200 a delta of 1 gives 210 and a delta of -1 gives 190.
    // The range is not checked here; setDrawBeginSampleIDX decides in applySettings.
    case IDC_SAMPLE_SPIN: sampleIndex += delta < 0 ? -10 : 10; break;
    case IDC_MEG_REF_SPIN: megRefZoom = scaled(megRefZoom, delta); break;
    case IDC_EEG_REF_SPIN: eegRefZoom = scaled(eegRefZoom, delta); break;
    case IDC_OTHER_SPIN: otherZoom = scaled(otherZoom, delta); break;
    case IDC_MEG_VIRTUAL_SPIN: megVirtualZoom = scaled(megVirtualZoom, delta); break;
    case IDC_EEG_VIRTUAL_SPIN: eegVirtualZoom = scaled(eegVirtualZoom, delta); break;
    case IDC_SOURCE_SPIN: sourceWaveZoom = scaled(sourceWaveZoom, delta); break;
    case IDC_ACCELEROMETER_SPIN: accelerometerZoom *= delta < 0 ? 2.0 : 0.5; break;
    case IDC_ANALOG_SPIN: analogZoom *= delta < 0 ? 2.0 : 0.5; break;
    // Arrows with other ids are left to the base class, with nothing shown or applied.
    default: return CDialog::OnNotify(wParam, lParam, result);
  }
  // The new value has to be in its box before applyAndRedraw, which starts by reading the boxes;
  // in the other order the old text would undo the step.
  showValues();
  applyAndRedraw();
  if (result) *result = 0;
  return TRUE;
}

void CDlgMegShowParameters::OnApply() { applyAndRedraw(); }

void CDlgMegShowParameters::OnTextFont() {
  // A redraw is asked for only when setupFont reports a result other than zero.
  if (drawer && drawer->setupFont()) requestRedraw();
}

// Lets the user edit one of the drawer's pens in place, chosen by its index in the pens array. The
// redraw request goes to the dataset's main layer, and only when setupPen returns nonzero and a
// dataset is bound.
void CDlgMegShowParameters::penDialog(int pen) {
  if (!drawer) {
    AfxMessageBox("No meg data", MB_OK);
    return;
  }
  CPenSetupqv setup;
  if (setup.setupPen(&drawer->pens[pen], view) && megData) wave2d::requestMainRedraw(megData);
}

void CDlgMegShowParameters::OnWavePen() { penDialog(CMEGDraw::wavePen); }

void CDlgMegShowParameters::OnSelectWavePen() { penDialog(CMEGDraw::currentWavePen); }

void CDlgMegShowParameters::OnMarkLineType() {
  UpdateData(TRUE);
  const int index = markLineCombo.GetCurSel();
  // An index of -1, with nothing selected, must not be stored as a type.
  if (refreshDataset() && index >= 0) wave2d::setMarkLineType(megData, index);
}

void CDlgMegShowParameters::OnSyncView() {
  UpdateData(TRUE);
  // The current dataset is looked up before the write, so the switch goes to the dataset that is
  // current now, not to the one loaded earlier.
  if (refreshDataset()) wave2d::setSyncView(megData, syncView);
}

void CDlgMegShowParameters::OnSyncPoints() {
  if (m_showing) return;
  UpdateData(TRUE);
  if (refreshDataset()) wave2d::setSyncOffset(megData, syncPoints);
}
