// The sensor settings dialog of the coherence window.
#include "render3d/meg_data_show_coherence_3d_open_gl/DlgCohShowSnsrSettings.h"

#include "afxui/DataExchange.h"
#include "render3d/meg_data_show_coherence_3d_open_gl/CoherenceMapResources.h"
#include "render3d/meg_data_show_coherence_3d_open_gl/ShowCoh3DMap.h"

using namespace cohmap;

namespace {

using afxui::Control;

// Lays out a small dialog and moves eight sensor settings between its controls and a map it does
// not own. The map holds the values in force: loadFromMap copies them to the members and then to
// the controls, and OnApply takes the way back, from controls to members to map. The two check
// buttons let the map run its own check first and then reload from it. The opener has to set map
// before the buttons have any effect.
const afxui::DialogTemplateRegistration registerSensorSettings({
    .id = CDlgCohShowSnsrSettings::IDD,
    .caption = "Sensor Settings",
    .cx = 170,
    .cy = 150,
    .controls =
        {
            {kSensors, Control::CheckBox, "Sensors", 7, 7, 70, 10},
            {kSensorColor, Control::CheckBox, "Sensor Color", 7, 19, 70, 10},
            {kContourmap, Control::CheckBox, "Contourmap", 7, 31, 70, 10},
            {kContourmapColor, Control::CheckBox, "Contourmap Color", 7, 43, 75, 10},
            {kMinimum, Control::Edit, "", 7, 58, 50, 12},
            {IDC_STATIC, Control::Text, "Minimum", 60, 60, 40, 8},
            {kMaximum, Control::Edit, "", 7, 72, 50, 12},
            {IDC_STATIC, Control::Text, "Maximum", 60, 74, 40, 8},
            {kNegative, Control::Edit, "", 7, 86, 50, 12},
            {IDC_STATIC, Control::Text, "Negative", 60, 88, 40, 8},
            {kPositive, Control::Edit, "", 7, 100, 50, 12},
            {IDC_STATIC, Control::Text, "Positive", 60, 102, 40, 8},
            {kCheckDataRange, Control::PushButton, "Check Data Range", 100, 7, 63, 14},
            {kCheckSensorPosition, Control::PushButton, "Check Sensor Position", 100, 25, 63, 14},
            {kSensorApply, Control::PushButton, "Apply", 100, 43, 63, 14},
            {IDOK, Control::DefPushButton, "OK", 7, 129, 50, 14},
            {IDCANCEL, Control::PushButton, "Cancel", 113, 129, 50, 14},
        },
});


}  // namespace

// The check boxes and edit fields have no entries here, so a change in them does not reach the map
// until Apply is pressed.
IMPLEMENT_DYNAMIC(CDlgCohShowSnsrSettings, CDialog)

BEGIN_MESSAGE_MAP(CDlgCohShowSnsrSettings, CDialog)
  ON_BN_CLICKED(kCheckDataRange, &CDlgCohShowSnsrSettings::OnCheckDataRange)
  ON_BN_CLICKED(kCheckSensorPosition, &CDlgCohShowSnsrSettings::OnCheckSensorPosition)
  ON_BN_CLICKED(kSensorApply, &CDlgCohShowSnsrSettings::OnApply)
END_MESSAGE_MAP()

CDlgCohShowSnsrSettings::CDlgCohShowSnsrSettings() : CDialog(IDD) {}

void CDlgCohShowSnsrSettings::DoDataExchange(CDataExchange* pDX) {
  CDialog::DoDataExchange(pDX);
  DDX_Check(pDX, kSensors, sensors);
  DDX_Check(pDX, kSensorColor, sensorColor);
  DDX_Check(pDX, kContourmap, contourmap);
  DDX_Check(pDX, kContourmapColor, contourmapColor);
  DDX_Text(pDX, kMinimum, minimum);
  DDX_Text(pDX, kMaximum, maximum);
  DDX_Text(pDX, kNegative, negative);
  DDX_Text(pDX, kPositive, positive);
}

// Returns 0 when no map is set and leaves members and controls alone. Some names differ between
// the two sides: contourmap is the map's drawFans, and negative and positive are its two step
// values.
int CDlgCohShowSnsrSettings::loadFromMap() {
  if (!map) return 0;
  sensors = map->drawSensors;
  sensorColor = map->sensorColor;
  contourmap = map->drawFans;
  contourmapColor = map->fanColor;
  minimum = map->sensorThresholdN;
  maximum = map->sensorThresholdP;
  negative = map->sensorStepN;
  positive = map->sensorStepP;
  // Has to come last, as it writes the members just filled into the controls.
  UpdateData(FALSE);
  return 1;
}

void CDlgCohShowSnsrSettings::OnCheckDataRange() {
  if (!map) return;
  map->checkSensorDataRange();
  // Shows what the check left in the map; edits not yet applied are replaced by the map's values.
  loadFromMap();
}

void CDlgCohShowSnsrSettings::OnCheckSensorPosition() {
  if (!map) return;
  map->checkSensorPosition();
  loadFromMap();
}

void CDlgCohShowSnsrSettings::OnApply() {
  if (!map) return;
  if (!UpdateData(TRUE)) return;  // a field that is not a number changes nothing
  map->drawSensors = sensors;
  map->sensorColor = sensorColor;
  map->drawFans = contourmap;
  map->fanColor = contourmapColor;
  map->sensorThresholdN = minimum;
  map->sensorThresholdP = maximum;
  map->sensorStepN = negative;
  map->sensorStepP = positive;
  // viewWindow may be null, and the settings are then stored without a redraw.
  if (viewWindow) viewWindow->Invalidate(TRUE);
}
