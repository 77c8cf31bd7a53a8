// The MEG sensor setup dialog: its template, data exchange, loading and applying the current
// channel's sensor, and the coil choice.
#include "dataset/dialogs/DlgMEGSensorSetup.h"

#include "core/sensors/magnetic/MEGSensor.h"
#include "dataset/channel/MDChannelqv.h"
#include "dataset/megdata/MEGDataqv.h"
#include "dataset/trial/MDTrialqv.h"

namespace {

using D = CDlgMEGSensorSetup;
using afxui::Control;

// Shows and edits the MEG sensor of the current channel in the dataset's current trial. The
// template is put together at start-up from a fixed set of fields and two coil groups built by one
// helper. Loading and applying both fetch trial and channel anew and address the coil chosen in
// the coil box, whose index they share. Loading runs when the dialog opens and on each coil
// change; applying runs from OK once the fields have parsed.
constexpr int kCoilSlots = 8;

// Control ids of one coil group. The initialisers in withCoilGroups are positional and all plain
// integers, so swapping two compiles without complaint and ties a field to the wrong value.
struct CoilGroupIds {
  int turns, area, posX, posY, posZ, dirX, dirY, dirZ;
};

// The controls of one coil's group box at `top`: turns and area (the area's label at
// `areaTop`), the X/Y/Z heads, then the position and direction rows.
std::vector<afxui::DialogControl> coilGroup(const char* caption, int top, int areaTop, const CoilGroupIds& id) {
  // Nearly all rows are offsets from the top of the box, so a group moves as a whole. With top 39
  // the turns label is at 51 and its field at 61, the position fields at 95 and the direction
  // fields at 116, and the box ends at 139. The area column has its own start: 50 for the work
  // coil, one unit above its turns label, and 152 for the head coil, level with it.
  return {
      {IDC_STATIC, Control::GroupBox, caption, 174, top, 160, 100},
      {IDC_STATIC, Control::Text, "Total Turns", 181, top + 12, 68, 8},
      {id.turns, Control::Edit, "", 181, top + 22, 68, 14, ES_AUTOHSCROLL | ES_READONLY},
      {IDC_STATIC, Control::Text, "Area", 258, areaTop, 68, 8},
      {id.area, Control::Edit, "", 258, areaTop + 10, 68, 14, ES_AUTOHSCROLL | ES_READONLY},
      {IDC_STATIC, Control::CenteredText, "X", 217, top + 45, 31, 8},
      {IDC_STATIC, Control::CenteredText, "Y", 255, top + 45, 31, 8},
      {IDC_STATIC, Control::CenteredText, "Z", 293, top + 45, 31, 8},
      {IDC_STATIC, Control::Text, "Position", 181, top + 59, 32, 8},
      {id.posX, Control::Edit, "", 217, top + 56, 31, 14, ES_AUTOHSCROLL},
      {id.posY, Control::Edit, "", 255, top + 56, 31, 14, ES_AUTOHSCROLL},
      {id.posZ, Control::Edit, "", 293, top + 56, 31, 14, ES_AUTOHSCROLL},
      {IDC_STATIC, Control::Text, "Direction", 181, top + 80, 32, 8},
      {id.dirX, Control::Edit, "", 217, top + 77, 31, 14, ES_AUTOHSCROLL},
      {id.dirY, Control::Edit, "", 255, top + 77, 31, 14, ES_AUTOHSCROLL},
      {id.dirZ, Control::Edit, "", 293, top + 77, 31, 14, ES_AUTOHSCROLL},
  };
}

// The fixed controls, then the work coil's and the head coil's groups, OK and Cancel.
std::vector<afxui::DialogControl> withCoilGroups(std::vector<afxui::DialogControl> controls) {
  // Starts at 39 and, being 100 high, ends at 139, one unit above the head coil's box at 140. A
  // taller group would need the second one moved down.
  const std::vector<afxui::DialogControl> work =
      coilGroup("Work Coil", 39, 50,
                {D::IDC_WORK_TURNS, D::IDC_WORK_AREA, D::IDC_WORK_POS_X, D::IDC_WORK_POS_Y, D::IDC_WORK_POS_Z,
                 D::IDC_WORK_DIR_X, D::IDC_WORK_DIR_Y, D::IDC_WORK_DIR_Z});
  const std::vector<afxui::DialogControl> head =
      coilGroup("Head Coil (Original Head Localization Value)", 140, 152,
                {D::IDC_HEAD_TURNS, D::IDC_HEAD_AREA, D::IDC_HEAD_POS_X, D::IDC_HEAD_POS_Y, D::IDC_HEAD_POS_Z,
                 D::IDC_HEAD_DIR_X, D::IDC_HEAD_DIR_Y, D::IDC_HEAD_DIR_Z});
  // The order of the controls is also the dialog's tab order: the fixed fields, the work coil, the
  // head coil, then OK and Cancel. Each group's frame comes before the fields inside it.
  controls.insert(controls.end(), work.begin(), work.end());
  controls.insert(controls.end(), head.begin(), head.end());
  controls.insert(controls.end(), {
      {IDOK, Control::DefPushButton, "OK", 28, 233, 50, 14},
      {IDCANCEL, Control::PushButton, "Cancel", 92, 233, 50, 14},
  });
  // The vector came in by value, so it is extended in place and moved out without another copy.
  return controls;
}

// Built during static initialisation, so the template is registered before the dialog can be
// opened. The control ids here must be the ones DoDataExchange names, or the exchange finds no
// control for a member.
const afxui::DialogTemplateRegistration registerMegSensorSetup({
    .id = D::IDD,
    .caption = "MEG Sensor Setup",
    .cx = 341,
    .cy = 254,
    .fontName = "MS Sans Serif",
    .fontSize = 8,
    .style = DS_MODALFRAME | WS_POPUP | WS_CAPTION | WS_SYSMENU,
    .controls = withCoilGroups({
        {IDC_STATIC, Control::Text, "Sensor Type", 15, 16, 53, 8},
        {D::IDC_SENSOR_TYPE, Control::Edit, "", 15, 26, 53, 14, ES_AUTOHSCROLL | ES_READONLY},
        {IDC_STATIC, Control::Text, "Run Number", 87, 16, 53, 8},
        {D::IDC_RUN_NUMBER, Control::Edit, "", 87, 26, 53, 14, ES_AUTOHSCROLL},
        {IDC_STATIC, Control::Text, "Raw Name", 15, 48, 53, 8},
        {D::IDC_RAW_NAME, Control::Edit, "", 15, 58, 53, 14, ES_AUTOHSCROLL},
        {IDC_STATIC, Control::Text, "Show Name", 87, 48, 53, 8},
        {D::IDC_SHOW_NAME, Control::Edit, "", 87, 58, 53, 14, ES_AUTOHSCROLL},
        {IDC_STATIC, Control::Text, "Proper Gain", 15, 80, 52, 8},
        {D::IDC_PROPER_GAIN, Control::Edit, "", 15, 90, 52, 14, ES_AUTOHSCROLL},
        {IDC_STATIC, Control::Text, "Q Gain", 87, 80, 52, 8},
        {D::IDC_Q_GAIN, Control::Edit, "", 87, 90, 52, 14, ES_AUTOHSCROLL},
        {IDC_STATIC, Control::Text, "IO Gain", 15, 112, 52, 8},
        {D::IDC_IO_GAIN, Control::Edit, "", 15, 122, 52, 14, ES_AUTOHSCROLL},
        {IDC_STATIC, Control::Text, "IO Offset", 87, 112, 52, 8},
        {D::IDC_IO_OFFSET, Control::Edit, "", 87, 122, 52, 14, ES_AUTOHSCROLL},
        {IDC_STATIC, Control::Text, "Total Coils", 15, 144, 52, 8},
        {D::IDC_TOTAL_COILS, Control::Edit, "", 15, 154, 52, 14, ES_AUTOHSCROLL},
        {IDC_STATIC, Control::Text, "Grad Number", 87, 144, 52, 8},
        {D::IDC_GRAD_NUMBER, Control::Edit, "", 87, 154, 52, 14, ES_AUTOHSCROLL},
        {IDC_STATIC, Control::Text, "Stim Polarity", 15, 176, 52, 8},
        {D::IDC_STIM_POLARITY, Control::Edit, "", 15, 186, 52, 14, ES_AUTOHSCROLL},
        {IDC_STATIC, Control::Text, "Impedance", 87, 176, 50, 8},
        {D::IDC_IMPEDANCE, Control::Edit, "", 87, 186, 50, 14, ES_AUTOHSCROLL},
        {IDC_STATIC, Control::Text, "Coil Type", 179, 15, 68, 8},
        {D::IDC_COIL_TYPE, Control::Edit, "", 179, 25, 68, 14, ES_AUTOHSCROLL | ES_READONLY},
        {IDC_STATIC, Control::Text, "Coil", 255, 15, 69, 8},
        {D::IDC_COIL, Control::DropDown, "", 255, 25, 69, 111, CBS_SORT | WS_VSCROLL},
    })});

}  // namespace

IMPLEMENT_DYNAMIC(CDlgMEGSensorSetup, CDialog)

BEGIN_MESSAGE_MAP(CDlgMEGSensorSetup, CDialog)
  ON_CBN_SELCHANGE(CDlgMEGSensorSetup::IDC_COIL, &CDlgMEGSensorSetup::OnSelchangeCoil)
  ON_EN_CHANGE(CDlgMEGSensorSetup::IDC_HEAD_POS_X, &CDlgMEGSensorSetup::OnChangeHeadPosX)
END_MESSAGE_MAP()

CDlgMEGSensorSetup::CDlgMEGSensorSetup(CWnd* parent) : CDialog(IDD, parent) {}

// Copies in both directions: UpdateData(TRUE) reads the controls into the members and
// UpdateData(FALSE) shows the members. A number that does not parse stops it midway, which is why
// OnOK and applySensorEdits check the result before they write.
void CDlgMEGSensorSetup::DoDataExchange(CDataExchange* pDX) {
  CDialog::DoDataExchange(pDX);
  DDX_Text(pDX, IDC_RUN_NUMBER, m_nRunNumber);
  // Only the box is bound here. The chosen coil is kept in m_nCoilIndex, which OnSelchangeCoil
  // sets.
  DDX_Control(pDX, IDC_COIL, m_comboCoil);
  DDX_Text(pDX, IDC_RAW_NAME, m_strRawName);
  DDX_Text(pDX, IDC_SHOW_NAME, m_strShowName);
  DDX_Text(pDX, IDC_PROPER_GAIN, m_dProperGain);
  DDX_Text(pDX, IDC_Q_GAIN, m_dQGain);
  DDX_Text(pDX, IDC_IO_GAIN, m_dIOGain);
  DDX_Text(pDX, IDC_IO_OFFSET, m_dIOOffset);
  DDX_Text(pDX, IDC_TOTAL_COILS, m_nTotalCoils);
  DDX_Text(pDX, IDC_GRAD_NUMBER, m_nGradNumber);
  DDX_Text(pDX, IDC_STIM_POLARITY, m_nStimPolarity);
  DDX_Text(pDX, IDC_IMPEDANCE, m_dImpedance);
  DDX_Text(pDX, IDC_WORK_TURNS, m_nWorkTurns);
  DDX_Text(pDX, IDC_WORK_AREA, m_dWorkArea);
  DDX_Text(pDX, IDC_WORK_POS_X, m_dWorkPosX);
  DDX_Text(pDX, IDC_WORK_POS_Y, m_dWorkPosY);
  DDX_Text(pDX, IDC_WORK_POS_Z, m_dWorkPosZ);
  DDX_Text(pDX, IDC_WORK_DIR_X, m_dWorkDirX);
  DDX_Text(pDX, IDC_WORK_DIR_Y, m_dWorkDirY);
  DDX_Text(pDX, IDC_WORK_DIR_Z, m_dWorkDirZ);
  DDX_Text(pDX, IDC_HEAD_TURNS, m_nHeadTurns);
  DDX_Text(pDX, IDC_HEAD_AREA, m_dHeadArea);
  DDX_Text(pDX, IDC_HEAD_POS_X, m_dHeadPosX);
  DDX_Text(pDX, IDC_HEAD_POS_Y, m_dHeadPosY);
  DDX_Text(pDX, IDC_HEAD_POS_Z, m_dHeadPosZ);
  DDX_Text(pDX, IDC_HEAD_DIR_X, m_dHeadDirX);
  DDX_Text(pDX, IDC_HEAD_DIR_Y, m_dHeadDirY);
  DDX_Text(pDX, IDC_HEAD_DIR_Z, m_dHeadDirZ);
  DDX_Text(pDX, IDC_SENSOR_TYPE, m_strSensorType);
  DDX_Text(pDX, IDC_COIL_TYPE, m_strCoilType);
}

// The base call attaches m_comboCoil, so it must come before the entries are added.
BOOL CDlgMEGSensorSetup::OnInitDialog() {
  CDialog::OnInitDialog();
  // The box sorts its entries as text, and a coil's index is its position in the box. "Coil 1" to
  // "Coil 8" sort in number order, so "Coil 3" is index 2. With ten or more entries "Coil 10"
  // would land before "Coil 2" and the positions would no longer match.
  for (int i = 1; i <= kCoilSlots; ++i) {
    CString entry;
    entry.Format("Coil %d", i);
    m_comboCoil.AddString(entry);
  }
  // Setting the selection from code sends no CBN_SELCHANGE, so the load is called directly on the
  // next line.
  m_comboCoil.SetCurSel(0);
  loadCurrentSensor();
  return TRUE;
}

// Returns 0 before it touches a member when dataset, trial or current channel is missing;
// otherwise the result is that of the final exchange.
int CDlgMEGSensorSetup::loadCurrentSensor() {
  if (!m_pMEGData) return 0;
  m_pTrial = m_pMEGData->getCurrentTrialPt();
  if (!m_pTrial) return 0;
  // Index -1 stands for the trial's current channel.
  CMDChannelqv* channel = m_pTrial->getChannel(-1);
  if (!channel) return 0;
  if (CMEGSensorqv* sensor = channel->getMEGSensorqv()) {
    m_strSensorType = sensor->getSensorTypeName();
    m_strCoilType = sensor->getSensorCoilTypeName();
    m_nTotalCoils = sensor->getTotalCoils();
    m_strRawName = sensor->rawName;
    // The two names have different homes: the raw name belongs to the sensor, the shown name to
    // the channel. applySensorEdits writes each back to the same place.
    m_strShowName = channel->getSensorTypeName();
    // Position and direction are those of the chosen coil, with "Coil 1" as index 0. Both calls
    // fill the members passed to them, and applySensorEdits must use the same index to write them
    // back.
    sensor->getSnsPos(CMEGSensor::hwNone, m_nCoilIndex, m_dWorkPosX, m_dWorkPosY, m_dWorkPosZ);
    sensor->getSnsOrn(CMEGSensor::hwNone, m_nCoilIndex, m_dWorkDirX, m_dWorkDirY, m_dWorkDirZ);
  }
  // Runs without a sensor too; the fields then show what the members already held.
  return UpdateData(FALSE);
}

// Looks for the dataset and trial before taking the fields in, so the user gets no message about a
// bad number when there is nothing to write to.
int CDlgMEGSensorSetup::applySensorEdits() {
  if (!m_pMEGData) return 0;
  m_pTrial = m_pMEGData->getCurrentTrialPt();
  if (!m_pTrial) return 0;
  // A field that does not parse has been reported; half-taken fields are not written.
  if (!UpdateData(TRUE)) return 0;
  CMDChannelqv* channel = m_pTrial->getChannel(-1);
  if (!channel) return 0;
  // A channel without an MEG sensor is left unchanged, its name included.
  if (CMEGSensorqv* sensor = channel->getMEGSensorqv()) {
    sensor->rawName = m_strRawName;
    channel->setChannelName(m_strShowName, false);
    // Writes only the coil selected now; the sensor's other coils are not touched by these two
    // calls.
    sensor->setSnsPos(CMEGSensor::hwNone, m_nCoilIndex, m_dWorkPosX, m_dWorkPosY, m_dWorkPosZ);
    sensor->setSnsOrn(CMEGSensor::hwNone, m_nCoilIndex, m_dWorkDirX, m_dWorkDirY, m_dWorkDirZ);
  }
  // Shows the values again as they were parsed.
  return UpdateData(FALSE);
}

void CDlgMEGSensorSetup::OnOK() {
  // A field that does not parse keeps the dialog open for correction. applySensorEdits then
  // repeats the exchange, because it makes its own check.
  if (!UpdateData(TRUE)) return;
  applySensorEdits();
  // Closes directly; CDialog::OnOK would run the data exchange once more before closing.
  EndDialog(IDOK);
}

// Sets the index first, because the load reads position and direction with it. Nothing is written
// to the sensor on a coil change. Without a selection the earlier coil stays and is loaded again.
void CDlgMEGSensorSetup::OnSelchangeCoil() {
  const int selected = m_comboCoil.GetCurSel();
  if (selected >= 0) m_nCoilIndex = selected;
  loadCurrentSensor();
}

// EN_CHANGE also comes when UpdateData(FALSE) puts a different text into the field, so code placed
// here would run during loads as well as on typing.
void CDlgMEGSensorSetup::OnChangeHeadPosX() {}
