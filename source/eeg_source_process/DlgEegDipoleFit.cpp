// The electric dipole fit dialog: its template, the data exchange, the preparation of a dataset,
// the sample window, the mouse on the views, and the fit of the chosen samples on its worker.
#include "source/eeg_source_process/DlgEegDipoleFit.h"

#include "source/eeg_source_process/DipoleFit.h"

#include "core/sensors/electric/EEGelectrode.h"
#include "dataset/channel/MDChannelqv.h"
#include "dataset/megdata/MEGDataqv.h"
#include "dataset/trial/MDTrialqv.h"

#include "afx/MessageBox.h"
#include "afxui/CommonDialogs.h"
#include "afxui/Cursor.h"
#include "afxui/Menu.h"
#include "afxui/MouseInput.h"

#include <algorithm>
#include <cmath>

namespace {

using afxui::Control;
using D = CDlgEegDipoleFit;

// Auto-scroll lets the user type a number wider than the box; the sphere centre and GOF fields use
// this style.
constexpr DWORD kCentred = ES_CENTER | ES_AUTOHSCROLL;

// WS_GROUP on radio button "1" opens the group and WS_GROUP on the "Sphere" check box closes it.
// DDX_Radio in DoDataExchange counts buttons inside that group, so the four shell buttons must
// stay consecutive between those two flags.
const afxui::DialogTemplateRegistration registerEegDipoleFit({
    .id = D::IDD,
    .caption = "Electric Dipole Fit",
    .cx = 400,
    .cy = 374,
    .fontName = "MS Sans Serif",
    .fontSize = 8,
    .style = DS_SETFONT | DS_MODALFRAME | WS_POPUP | WS_CAPTION | WS_SYSMENU | WS_MINIMIZEBOX,
    .controls = {
        {D::IDC_VIEW_TOP_LEFT, Control::Text, "", 8, 0, 192, 169},
        {D::IDC_VIEW_TOP_RIGHT, Control::Text, "", 200, 0, 192, 169},
        {D::IDC_VIEW_BOTTOM_LEFT, Control::Text, "", 8, 182, 192, 169},
        {D::IDC_SCROLL_TOP_LEFT, Control::ScrollBar, "", 43, 171, 118, 11},
        {IDC_STATIC, Control::Text, "Posterior", 11, 172, 30, 8},
        {IDC_STATIC, Control::Text, "Anterior", 164, 172, 30, 8},
        {D::IDC_SCROLL_TOP_RIGHT, Control::ScrollBar, "", 239, 171, 118, 11},
        {IDC_STATIC, Control::Text, "Left", 212, 173, 24, 8},
        {IDC_STATIC, Control::Text, "Right", 361, 173, 24, 8},
        {D::IDC_SCROLL_BOTTOM_LEFT, Control::ScrollBar, "", 44, 352, 118, 11},
        {IDC_STATIC, Control::Text, "Inferior", 10, 354, 30, 8},
        {IDC_STATIC, Control::Text, "Superior", 167, 354, 30, 8},
        {IDC_STATIC, Control::GroupBox, "", 204, 186, 188, 54},
        {D::IDC_SHOW_SENSOR, Control::CheckBox, "Sensor", 206, 201, 31, 10},
        {D::IDC_SHOW_ALL_SENSORS, Control::CheckBox, "Sensor All", 206, 218, 41, 10},
        {D::IDC_SHOW_DIPOLE, Control::CheckBox, "Dipole", 272, 202, 31, 10},
        {D::IDC_SHOW_ALL_DIPOLES, Control::CheckBox, "Dipole All", 272, 219, 43, 10},
        {D::IDC_SHOW_SEED, Control::CheckBox, "Seed", 334, 201, 47, 10},
        {D::IDC_SHOW_ALL_SEEDS, Control::CheckBox, "Seed All", 334, 218, 43, 10},
        {IDC_STATIC, Control::GroupBox, "Spherical Model", 204, 241, 125, 127},
        {D::IDC_SHELLS_1, Control::RadioButton, "1", 210, 256, 18, 10, WS_GROUP},
        {D::IDC_SHELLS_2, Control::RadioButton, "2", 231, 256, 18, 10},
        {D::IDC_SHELLS_3, Control::RadioButton, "3", 255, 256, 18, 10},
        {D::IDC_SHELLS_4, Control::RadioButton, "4", 279, 256, 18, 10},
        {D::IDC_SHOW_SPHERE, Control::CheckBox, "Sphere", 298, 256, 29, 10, WS_GROUP},
        {IDC_STATIC, Control::Text, "X", 220, 270, 8, 8},
        {IDC_STATIC, Control::Text, "Y", 262, 270, 8, 8},
        {IDC_STATIC, Control::Text, "Z", 306, 270, 8, 8},
        {D::IDC_CENTRE_X, Control::Edit, "", 206, 280, 36, 12, kCentred},
        {D::IDC_CENTRE_Y, Control::Edit, "", 248, 280, 36, 12, kCentred},
        {D::IDC_CENTRE_Z, Control::Edit, "", 292, 280, 34, 12, kCentred},
        {IDC_STATIC, Control::Text, "Conductivity", 234, 293, 42, 8},
        {IDC_STATIC, Control::Text, "Radius (mm)", 280, 293, 44, 8},
        {IDC_STATIC, Control::Text, "Brain", 208, 305, 24, 8},
        {D::IDC_BRAIN_CONDUCTIVITY, Control::Edit, "", 233, 303, 42, 12, ES_AUTOHSCROLL},
        {D::IDC_BRAIN_RADIUS, Control::Edit, "", 278, 303, 46, 12, ES_AUTOHSCROLL},
        {IDC_STATIC, Control::Text, "CSF", 208, 321, 24, 8},
        {D::IDC_CSF_CONDUCTIVITY, Control::Edit, "", 233, 319, 42, 12, ES_AUTOHSCROLL},
        {D::IDC_CSF_RADIUS, Control::Edit, "", 278, 319, 46, 12, ES_AUTOHSCROLL},
        {IDC_STATIC, Control::Text, "Skull", 208, 337, 24, 8},
        {D::IDC_SKULL_CONDUCTIVITY, Control::Edit, "", 233, 335, 42, 12, ES_AUTOHSCROLL},
        {D::IDC_SKULL_RADIUS, Control::Edit, "", 278, 335, 46, 12, ES_AUTOHSCROLL},
        {IDC_STATIC, Control::Text, "Scalp", 208, 353, 24, 8},
        {D::IDC_SCALP_CONDUCTIVITY, Control::Edit, "", 233, 351, 42, 12, ES_AUTOHSCROLL},
        {D::IDC_SCALP_RADIUS, Control::Edit, "", 278, 351, 46, 12, ES_AUTOHSCROLL},
        {IDC_STATIC, Control::GroupBox, "Dipole Fit", 331, 241, 61, 127},
        {IDC_STATIC, Control::Text, "Seed", 336, 255, 24, 8},
        {D::IDC_SEED_COUNT, Control::Edit, "", 363, 252, 29, 14, ES_CENTER | ES_READONLY | ES_NUMBER},
        {IDC_STATIC, Control::Text, "GOF", 336, 271, 24, 8},
        {D::IDC_GOF, Control::Edit, "", 363, 268, 29, 14, kCentred},
        {IDC_STATIC, Control::GroupBox, "", 333, 282, 59, 55},
        {IDC_STATIC, Control::Text, "Start", 336, 292, 24, 8},
        {D::IDC_START, Control::Edit, "", 363, 289, 29, 14, ES_AUTOHSCROLL},
        {IDC_STATIC, Control::Text, "End", 336, 307, 24, 8},
        {D::IDC_END, Control::Edit, "", 363, 304, 29, 14, ES_AUTOHSCROLL},
        {D::IDC_SELECT, Control::PushButton, "Select", 349, 319, 36, 14},
        {IDC_STATIC, Control::GroupBox, "", 333, 332, 59, 36},
        {IDC_STATIC, Control::Text, "Range", 336, 341, 24, 8},
        {D::IDC_RANGE, Control::Edit, "", 363, 338, 29, 14, ES_AUTOHSCROLL},
        {D::IDC_MARKS, Control::PushButton, "Marks", 349, 354, 36, 14},
    }});

// A matrix addressed from 1 in both indices through row pointers, as the fit takes them.
class Matrix1 {
 public:
  // One spare row and column are allocated so that index 0 exists but stays unused. A 2 x 3 matrix
  // takes 3 * 4 = 12 cells: row 1 starts at cell 4, row 2 at cell 8, and [2][3] is cell 11, the
  // last one. The row 0 pointer stays null.
  Matrix1(int rows, int columns)
      : m_columns(columns), m_store(static_cast<size_t>(rows + 1) * (columns + 1), 0.0), m_rows(rows + 1, nullptr) {
    // The row pointers refer into m_store, so the store must not be resized, and a memberwise copy
    // of the matrix would still point at the source's cells.
    for (int r = 1; r <= rows; ++r) m_rows[r] = &m_store[static_cast<size_t>(r) * (columns + 1)];
  }
  double** rows() { return m_rows.data(); }
  double* row(int r) { return m_rows[r]; }
  // Copies rows x columns values given row after row from 0 into the 1-based cells.
  void fill(const std::vector<double>& values) {
    // With 3 columns, value 4 goes to row 1 + 4 / 3 = 2, column 1 + 4 % 3 = 2. There is no bounds
    // check, so the caller must give at most rows x columns values; cells not reached keep their
    // zeros.
    for (size_t i = 0; i < values.size(); ++i)
      m_rows[1 + i / m_columns][1 + i % m_columns] = values[i];
  }

 private:
  int m_columns;
  std::vector<double> m_store;
  std::vector<double*> m_rows;
};

// A vector addressed from 1.
std::vector<double> vector1(const double* values, int n) {
  // Element 0 is padding; four shell radii become a vector of five with the values in 1..4.
  std::vector<double> v(n + 1, 0.0);
  std::copy(values, values + n, v.begin() + 1);
  return v;
}

// The EEG electrode of a measuring channel, or null.
const CEEGelectrodeqv* measuringElectrode(const CMDChannelqv* channel) {
  // Callers use the null result as a filter, so a channel of another kind and an EEG channel
  // without an electrode are skipped alike.
  if (!channel || !channel->isEEGMeasureChannel()) return nullptr;
  return channel->getEegElectrode(1);
}

// The dataset's current trial with its channel count; null, with the data error shown in the
// given form, when the dataset has no samples, no channels or no current trial.
CMDTrialqv* currentTrial(CMEGDataqv* dataset, const char* errorFormat, int& channels) {
  // The channel count is handed back through the reference even when the result is null; the error
  // text uses it too.
  INT64 samples = 0;
  CMDTrialqv* trial = nullptr;
  channels = 0;
  const int trialIndex = dataset->getCurntTrialCSD(&channels, &samples, &trial);
  if (samples > 0 && channels > 0 && trial && trialIndex >= 0) return trial;
  CString text;
  // The format must take a 64-bit integer first and an int second, in that order, because the
  // arguments are passed without type checks.
  text.Format(errorFormat, samples, channels);
  AfxMessageBox(text, MB_OK);
  return nullptr;
}

}  // namespace

// Each "show" box and its "All" partner share one handler, which rereads both switches, so it
// needs no knowledge of which of the two was clicked. WM_FIT_DONE is the message startFit gives
// the worker to report its end to this window.
BEGIN_MESSAGE_MAP(CDlgEegDipoleFit, CDialog)
  ON_BN_CLICKED(D::IDC_SELECT, &D::OnSelect)
  ON_EN_CHANGE(D::IDC_START, &D::OnChangeStart)
  ON_EN_CHANGE(D::IDC_END, &D::OnChangeEnd)
  ON_EN_CHANGE(D::IDC_BRAIN_RADIUS, &D::OnChangeGeometry)
  ON_EN_CHANGE(D::IDC_CSF_RADIUS, &D::OnChangeGeometry)
  ON_EN_CHANGE(D::IDC_SKULL_RADIUS, &D::OnChangeGeometry)
  ON_EN_CHANGE(D::IDC_SCALP_RADIUS, &D::OnChangeGeometry)
  ON_EN_CHANGE(D::IDC_CENTRE_X, &D::OnChangeGeometry)
  ON_EN_CHANGE(D::IDC_CENTRE_Y, &D::OnChangeGeometry)
  ON_EN_CHANGE(D::IDC_CENTRE_Z, &D::OnChangeGeometry)
  ON_BN_CLICKED(D::IDC_SHOW_SPHERE, &D::OnShowSphere)
  ON_BN_CLICKED(D::IDC_SHOW_SENSOR, &D::OnShowSensor)
  ON_BN_CLICKED(D::IDC_SHOW_ALL_SENSORS, &D::OnShowSensor)
  ON_BN_CLICKED(D::IDC_SHOW_DIPOLE, &D::OnShowDipole)
  ON_BN_CLICKED(D::IDC_SHOW_ALL_DIPOLES, &D::OnShowDipole)
  ON_BN_CLICKED(D::IDC_SHOW_SEED, &D::OnShowSeed)
  ON_BN_CLICKED(D::IDC_SHOW_ALL_SEEDS, &D::OnShowSeed)
  ON_WM_LBUTTONDOWN()
  ON_WM_LBUTTONUP()
  ON_WM_MOUSEMOVE()
  ON_WM_SETCURSOR()
  ON_WM_CONTEXTMENU()
  ON_MESSAGE(D::WM_FIT_DONE, &D::OnFitDone)
END_MESSAGE_MAP()

CDlgEegDipoleFit::CDlgEegDipoleFit(CWnd* parent) : CDialog(IDD, parent) {}

// The fit is stopped first, while the window that its completion message is addressed to still
// exists. The sensor table is owned here; the views only borrow it.
CDlgEegDipoleFit::~CDlgEegDipoleFit() {
  stopFit();
  delete[] m_pSensorTable;
  m_pSensorTable = nullptr;
  DestroyWindow();
}

BOOL CDlgEegDipoleFit::Create(UINT templateId, CWnd* parent) { return CDialog::Create(templateId, parent); }

// Runs in both directions: UpdateData(TRUE) reads the controls into the members, UpdateData(FALSE)
// writes them back. A field that can't be parsed ends the exchange, so fields listed before it are
// already updated while later ones keep their old values; callers that need a consistent set must
// test the result.
void CDlgEegDipoleFit::DoDataExchange(CDataExchange* pDX) {
  CDialog::DoDataExchange(pDX);
  DDX_Control(pDX, IDC_SELECT, m_btnSelect);
  DDX_Control(pDX, IDC_MARKS, m_btnMarks);
  DDX_Control(pDX, IDC_SCROLL_TOP_RIGHT, m_scrollTopRight);
  DDX_Control(pDX, IDC_SCROLL_TOP_LEFT, m_scrollTopLeft);
  DDX_Control(pDX, IDC_SCROLL_BOTTOM_LEFT, m_scrollBottomLeft);
  DDX_Control(pDX, IDC_VIEW_TOP_RIGHT, m_viewTopRight);
  DDX_Control(pDX, IDC_VIEW_TOP_LEFT, m_viewTopLeft);
  DDX_Control(pDX, IDC_VIEW_BOTTOM_LEFT, m_viewBottomLeft);
  DDX_Text(pDX, IDC_BRAIN_CONDUCTIVITY, m_brainConductivity);
  DDX_Text(pDX, IDC_CSF_CONDUCTIVITY, m_csfConductivity);
  DDX_Text(pDX, IDC_SKULL_CONDUCTIVITY, m_skullConductivity);
  DDX_Text(pDX, IDC_SCALP_CONDUCTIVITY, m_scalpConductivity);
  DDX_Text(pDX, IDC_GOF, m_gofThreshold);
  DDX_Text(pDX, IDC_BRAIN_RADIUS, m_brainRadius);
  DDX_Text(pDX, IDC_CSF_RADIUS, m_csfRadius);
  DDX_Text(pDX, IDC_SCALP_RADIUS, m_scalpRadius);
  DDX_Text(pDX, IDC_SKULL_RADIUS, m_skullRadius);
  DDX_Text(pDX, IDC_CENTRE_X, m_centre[0]);
  DDX_Text(pDX, IDC_CENTRE_Y, m_centre[1]);
  DDX_Text(pDX, IDC_CENTRE_Z, m_centre[2]);
  // The stored value is the index in the radio group, counted from 0, so button "3" gives 2;
  // makeFitJob adds 1 to get the number of shells.
  DDX_Radio(pDX, IDC_SHELLS_1, m_shellChoice);
  DDX_Text(pDX, IDC_START, m_startSample);
  DDX_Text(pDX, IDC_END, m_endSample);
  DDX_Text(pDX, IDC_RANGE, m_sampleRange);
  // The box is read-only for the user, yet UpdateData(TRUE) still reads it back. After code
  // changes m_seedCount the new value must be written out, for instance by refreshControls, or the
  // next read restores the old count.
  DDX_Text(pDX, IDC_SEED_COUNT, m_seedCount);
  DDX_Check(pDX, IDC_SHOW_SPHERE, m_showSphere);
  DDX_Check(pDX, IDC_SHOW_SENSOR, m_showSensor);
  DDX_Check(pDX, IDC_SHOW_ALL_SENSORS, m_showAllSensors);
  DDX_Check(pDX, IDC_SHOW_DIPOLE, m_showDipole);
  DDX_Check(pDX, IDC_SHOW_ALL_DIPOLES, m_showAllDipoles);
  DDX_Check(pDX, IDC_SHOW_SEED, m_showSeed);
  DDX_Check(pDX, IDC_SHOW_ALL_SEEDS, m_showAllSeeds);
}

// The base call comes first because its data exchange attaches the view members to their controls.
// The views are then given addresses of dialog members instead of copies, so a changed member only
// needs a repaint to show in all three.
BOOL CDlgEegDipoleFit::OnInitDialog() {
  CDialog::OnInitDialog();
  // The views show the three planes their scroll bars are labelled with: sagittal (posterior to
  // anterior), coronal (left to right) and axial.
  m_viewTopLeft.planeCode = 11;
  m_viewTopRight.planeCode = 10;
  m_viewBottomLeft.planeCode = 12;
  for (int i = 0; i < 3; ++i) {
    CStateDipoleFit* v = view(i);
    v->selectedSeed = &m_selectedSeed;
    v->seedCount = &m_seedCount;
    // Nine is the size of the seed array; the 0..8 tests in OnMouseMove and the 1..9 clamp in
    // makeFitJob depend on the same limit.
    for (int s = 0; s < 9; ++s) v->seeds[s] = &m_seeds[s];
    for (int a = 0; a < 3; ++a) v->sphereCentre[a] = &m_centre[a];
    // The views get the scalp radius whichever number of shells is chosen.
    v->sphereRadius = &m_scalpRadius;
    v->sensorRows = &m_sensorRows;
    v->currentSensor = &m_peakSensor;
    // The address of the vector itself is passed, not of its elements, so it stays valid when
    // OnFitDone appends dipoles and the vector reallocates.
    v->fittedDipoles = &m_fittedDipoles;
    v->showSphere = &m_showSphere;
    v->showSensor = &m_showSensor;
    v->showAllSensors = &m_showAllSensors;
    v->showDipole = &m_showDipole;
    v->showAllDipoles = &m_showAllDipoles;
    v->showSeed = &m_showSeed;
    v->showAllSeeds = &m_showAllSeeds;
  }
  afxui::routeMouseMessages(this, false);
  return TRUE;
}

// Makes the given dataset current, rebuilds the sensor table and, unless several seeds exist,
// places the first seed. Returns 0 for a null dataset or one without a usable trial, else 1. The
// controls aren't updated here; refreshControls does that.
int CDlgEegDipoleFit::prepareDipoleFit(CMEGDataqv* dataset) {
  if (!dataset) return 0;
  m_pDataset = dataset;
  int channels = 0;
  CMDTrialqv* trial = currentTrial(dataset, "Data error: sample:%I64d channel:%d!", channels);
  if (!trial) return 0;
  m_pTrial = trial;
  // The table holds the EEG electrodes of the measuring channels, in millimetres.
  const int total = trial->getTotalChannel();
  // A first pass counts the electrodes so that the table can be allocated in one piece; the second
  // pass must apply the same test to fill exactly these rows.
  int rows = 0;
  for (int c = 0; c < total; ++c)
    if (measuringElectrode(trial->getChannel(c))) ++rows;
  delete[] m_pSensorTable;
  // At least one zeroed row is allocated, so the views get a non-null table even without
  // electrodes; m_sensorRows then says 0.
  m_pSensorTable = new float[static_cast<size_t>(std::max(rows, 1)) * 3]();
  int filled = 0;
  // Starting below zero lets a channel whose value is exactly 0 still become the peak.
  double peak = -1.0;
  // The sphere centre is the fallback: if no channel has samples, the midpoint taken below is the
  // centre itself.
  double kept[3] = {m_centre[0], m_centre[1], m_centre[2]};
  // -1 stands for no peak sensor; otherwise this is a row of the sensor table, not a channel
  // number.
  m_peakSensor = -1;
  for (int c = 0; c < total && filled < rows; ++c) {
    const CMDChannelqv* channel = trial->getChannel(c);
    const CEEGelectrodeqv* electrode = measuringElectrode(channel);
    if (!electrode) continue;
    float* row = m_pSensorTable + 3 * filled;
    for (int a = 0; a < 3; ++a) row[a] = static_cast<float>(electrode->position[a]);
    // A start sample past this channel's samples reads its last one.
    const INT64 n = channel->getTotalSample();
    const double* wave = channel->getDataWave();
    // The sample count must be positive before the clamp, whose upper bound n - 1 would otherwise
    // fall below its lower bound.
    if (wave && n > 0) {
      const double value = std::fabs(wave[std::clamp<INT64>(m_startSample, 0, n - 1)]);
      // The strict comparison keeps the first electrode when several share the largest absolute
      // value.
      if (value > peak) {
        peak = value;
        m_peakSensor = filled;
        for (int a = 0; a < 3; ++a) kept[a] = electrode->position[a];
      }
    }
    // The row counts even if the channel has no samples, because its position has been stored.
    ++filled;
  }
  m_channelCount = channels;
  m_sensorRows = filled;
  // The views hold the raw pointer and the previous table was deleted above, so each of them must
  // receive the new one.
  for (int i = 0; i < 3; ++i) view(i)->sensorTable = m_pSensorTable;
  // Two or more seeds are kept as they are when a dataset is prepared again; with none or one, the
  // first seed is placed anew.
  if (m_seedCount >= 2) return 1;
  // The seed goes halfway between the sphere centre and the peak electrode: with the centre at x =
  // 0 and the electrode at x = 80 mm it lands at x = 40 mm.
  for (int a = 0; a < 3; ++a) m_seeds[0].position[a] = (m_centre[a] + kept[a]) / 2.0;
  m_seedCount = 1;
  m_selectedSeed = 0;
  return 1;
}

// Writes the members to the controls. Returns 0 when no dataset has been prepared, else the result
// of the exchange.
int CDlgEegDipoleFit::refreshControls() {
  if (!m_pDataset) return 0;
  const BOOL result = UpdateData(FALSE);
  return result;
}

// Takes a point in the dialog's client coordinates. GetWindowRect answers in screen coordinates,
// hence the conversion before the test; controls without a window are passed over.
CWnd* CDlgEegDipoleFit::viewAtPoint(CPoint point) {
  for (int i = 0; i < 3; ++i) {
    CStateDipoleFit* v = view(i);
    if (!v->GetSafeHwnd()) continue;
    CRect rect;
    v->GetWindowRect(&rect);
    ScreenToClient(&rect);
    if (rect.PtInRect(point)) return v;
  }
  return nullptr;
}

// Goes through screen coordinates, the system that the dialog and the view have in common.
CPoint CDlgEegDipoleFit::toView(CWnd* v, CPoint dialogPoint) const {
  CPoint p = dialogPoint;
  ClientToScreen(&p);
  v->ScreenToClient(&p);
  return p;
}

int CDlgEegDipoleFit::clearViewSelection() {
  for (int i = 0; i < 3; ++i) view(i)->active = false;
  return 1;
}

int CDlgEegDipoleFit::invalidateViews() {
  // FALSE leaves the background unerased, which avoids flicker.
  m_viewBottomLeft.Invalidate(FALSE);
  m_viewTopLeft.Invalidate(FALSE);
  m_viewTopRight.Invalidate(FALSE);
  return 1;
}

void CDlgEegDipoleFit::OnChangeGeometry() {
  // Rereading is enough to move the drawn sphere, since the views point at the centre and the
  // scalp radius.
  UpdateData(TRUE);
  invalidateViews();
}

// The address of the first switch, not its value, tells which group changed. The sphere has no
// "All" switch and passes null, which its branch doesn't use.
void CDlgEegDipoleFit::showSwitchesChanged(INT32* shown, INT32* shownAll) {
  UpdateData(TRUE);
  for (int i = 0; i < 3; ++i) {
    CStateDipoleFit* v = view(i);
    if (shown == &m_showSphere) v->showSphere = shown;
    // The comma keeps both assignments under the one condition; a semicolon in its place would
    // make the second unconditional.
    if (shown == &m_showSensor) v->showSensor = shown, v->showAllSensors = shownAll;
    if (shown == &m_showDipole) v->showDipole = shown, v->showAllDipoles = shownAll;
    if (shown == &m_showSeed) v->showSeed = shown, v->showAllSeeds = shownAll;
  }
  invalidateViews();
}

void CDlgEegDipoleFit::OnShowSphere() { showSwitchesChanged(&m_showSphere, nullptr); }
void CDlgEegDipoleFit::OnShowSensor() { showSwitchesChanged(&m_showSensor, &m_showAllSensors); }
void CDlgEegDipoleFit::OnShowDipole() { showSwitchesChanged(&m_showDipole, &m_showAllDipoles); }
void CDlgEegDipoleFit::OnShowSeed() { showSwitchesChanged(&m_showSeed, &m_showAllSeeds); }

void CDlgEegDipoleFit::OnChangeStart() { sampleWindowChanged(false); }
void CDlgEegDipoleFit::OnChangeEnd() { sampleWindowChanged(true); }

// Limits both bounds to the last sample of channel 0 and then puts them in order by moving the
// bound just edited. With start 200, typing end 150 gives end 200; with end 250, typing start 300
// gives start 250. Only an edit of the end is passed on to the dataset as its selection.
void CDlgEegDipoleFit::sampleWindowChanged(bool endChanged) {
  if (!UpdateData(TRUE) || !m_pDataset) return;
  int channels = 0;
  CMDTrialqv* trial = currentTrial(m_pDataset, "Data error: sample%I64d channel:%d!", channels);
  if (!trial) return;
  m_pTrial = trial;
  const CMDChannelqv* first = trial->getChannel(0);
  // Without a first channel or samples this is -1, and both bounds follow it down. Negative bounds
  // aren't corrected here; makeFitJob clamps them when it reads the window.
  const INT64 last = (first ? first->getTotalSample() : 0) - 1;
  m_startSample = std::min(m_startSample, last);
  m_endSample = std::min(m_endSample, last);
  if (endChanged) {
    if (m_endSample < m_startSample) m_endSample = m_startSample;
    m_pDataset->setSelect(m_startSample, m_endSample);
    if (m_pHostView) m_pHostView->Invalidate(FALSE);
  } else if (m_endSample < m_startSample) {
    m_startSample = m_endSample;
  }
  UpdateData(FALSE);
}

// In mode 1 the mouse is looking for a seed, in mode 2 it is on one. A press in mode 2 takes the
// capture, and holding the capture is what distinguishes a drag from hovering in OnMouseMove.
void CDlgEegDipoleFit::OnLButtonDown(UINT flags, CPoint point) {
  m_lastPoint = point;
  if (m_mouseMode == 2) SetCapture();
  if (m_mouseMode == 1 || m_mouseMode == 2) {
    CWnd* under = viewAtPoint(point);
    // All flags are cleared before one is set, so at most one view is active.
    clearViewSelection();
    if (under) {
      // The cast is valid because viewAtPoint returns only the dialog's three views or null.
      auto* v = static_cast<CStateDipoleFit*>(under);
      v->active = true;
      v->clickPoint = toView(v, point);
      invalidateViews();
    }
  }
  CDialog::OnLButtonDown(flags, point);
}

void CDlgEegDipoleFit::OnLButtonUp(UINT flags, CPoint point) {
  m_lastPoint = point;
  // Only the dialog's own capture is released; this ends the drag but leaves mode 2, so the seed
  // under the mouse can be grabbed again.
  if (m_mouseMode == 2 && GetCapture() == this) ReleaseCapture();
  CDialog::OnLButtonUp(flags, point);
}

// Moves between the modes: reaching a seed selects it and enters mode 2, leaving it without the
// button held returns to mode 1, and moving with the capture drags the selected seed. Outside the
// views nothing changes, so a drag pauses there.
void CDlgEegDipoleFit::OnMouseMove(UINT flags, CPoint point) {
  CWaitCursor wait;
  m_lastPoint = point;
  if (auto* v = static_cast<CStateDipoleFit*>(viewAtPoint(point))) {
    v->clickPoint = toView(v, point);
    if (m_mouseMode == 1) {
      const int seed = v->seedAtPoint(v->clickPoint);
      if (seed >= 0 && seed <= 8) {
        m_selectedSeed = seed;
        m_mouseMode = 2;
      }
    } else if (m_mouseMode == 2 && GetCapture() == this) {
      v->moveSeed(m_selectedSeed, v->clickPoint);
      // All three views are repainted, not just the one under the mouse, because they share the
      // seeds.
      invalidateViews();
    } else if (m_mouseMode == 2) {
      const int seed = v->seedAtPoint(v->clickPoint);
      if (seed < 0 || seed > 8) m_mouseMode = 1;
    }
  }
  CDialog::OnMouseMove(flags, point);
}

BOOL CDlgEegDipoleFit::OnSetCursor(CWnd* window, UINT hitTest, UINT message) {
  if (m_mouseMode == 2) {
    ::SetCursor(::LoadCursor(nullptr, IDC_CROSS));
    // TRUE ends the handling of the message, so the default cursor doesn't replace the cross.
    return TRUE;
  }
  return CDialog::OnSetCursor(window, hitTest, message);
}

void CDlgEegDipoleFit::OnContextMenu(CWnd*, CPoint point) {
  // The message's point is in screen coordinates, and is (-1, -1) when the menu is opened from the
  // keyboard, so the view is found from the last mouse position in client coordinates.
  CWnd* under = viewAtPoint(m_lastPoint);
  CStateDipoleFit* const order[3] = {&m_viewTopLeft, &m_viewBottomLeft, &m_viewTopRight};
  for (CStateDipoleFit* v : order) {
    if (under != v) continue;
    v->showContextMenu(point, toView(v, m_lastPoint));
    return;
  }
}

// Copies everything the fit needs into a job, converted to metres about the sphere centre, so that
// the worker reads neither the dialog nor the dataset. Needs a dataset, which OnSelect checks.
// Returns null after telling the user when there is no usable trial or there are too few
// electrodes.
std::unique_ptr<D::FitJob> CDlgEegDipoleFit::makeFitJob() {
  int channels = 0;
  CMDTrialqv* trial = currentTrial(m_pDataset, "Data error: sample:%I64d channel:%d!", channels);
  if (!trial) return nullptr;
  auto job = std::make_unique<FitJob>();
  // At least one dipole is fitted, and no more than the seed array can supply.
  job->k = static_cast<int>(std::clamp<UINT32>(m_seedCount, 1, 9));
  job->shellModel = m_shellChoice + 1;
  const double radii[4] = {m_brainRadius, m_csfRadius, m_skullRadius, m_scalpRadius};
  const double conductivities[4] = {m_brainConductivity, m_csfConductivity, m_skullConductivity, m_scalpConductivity};
  for (int i = 0; i < 4; ++i) {
    job->radii[i] = radii[i] / 1000.0;
    job->conductivities[i] = conductivities[i];
  }
  job->threshold = m_gofThreshold;
  std::copy(m_centre, m_centre + 3, job->centre);
  job->sampleRate = m_pDataset->getSampleRate();

  // The electrodes of the measuring EEG channels that have samples, in metres about the centre.
  std::vector<const CMDChannelqv*> used;
  // -1 means that no channel has been taken yet.
  INT64 shortest = -1;
  for (int c = 0; c < trial->getTotalChannel(); ++c) {
    const CMDChannelqv* channel = trial->getChannel(c);
    const CEEGelectrodeqv* electrode = measuringElectrode(channel);
    // Stricter than the sensor table, which also lists electrodes of channels without samples, so
    // n can be smaller than m_sensorRows.
    if (!electrode || !channel->getDataWave() || channel->getTotalSample() <= 0) continue;
    used.push_back(channel);
    // Subtracting the centre puts the sphere at the origin: centre x = 5 mm and electrode x = 85
    // mm give 0.08 m.
    for (int a = 0; a < 3; ++a) job->electrodes.push_back((electrode->position[a] - m_centre[a]) / 1000.0);
    shortest = shortest < 0 ? channel->getTotalSample() : std::min(shortest, channel->getTotalSample());
  }
  job->n = static_cast<int>(used.size());
  // An average-referenced potential of n electrodes has n - 1 free values; each dipole takes 3.
  const int needed = 3 * job->k + 1;
  // Two dipoles need 3 * 2 + 1 = 7 electrodes. Returning here also ensures that at least one
  // channel was used, so shortest is 1 or more and the clamps below have valid bounds.
  if (job->n < needed) {
    CString text;
    text.Format("Too few EEG electrodes for the dipole fit: %d found, %d needed!", job->n, needed);
    AfxMessageBox(text, MB_OK);
    return nullptr;
  }
  const INT64 first = std::clamp<INT64>(m_startSample, 0, shortest - 1);
  // Clamping from first upwards keeps T at 1 or more. With 1000 samples in the shortest channel,
  // start 200 and end 5000 give samples 200..999, T = 800.
  const INT64 last = std::clamp<INT64>(m_endSample, first, shortest - 1);
  job->firstSample = first;
  job->T = static_cast<int>(last - first + 1);
  job->data.reserve(static_cast<size_t>(job->T) * job->n);
  // Stored sample by sample, with the channels in the same order as the electrodes, which is the
  // row layout Matrix1::fill expects.
  for (INT64 s = first; s <= last; ++s)
    for (const CMDChannelqv* channel : used) job->data.push_back(channel->getDataWave()[s]);
  for (int j = 0; j < job->k; ++j)
    for (int a = 0; a < 3; ++a) job->startPositions.push_back((m_seeds[j].position[a] - m_centre[a]) / 1000.0);
  return job;
}

UINT CDlgEegDipoleFit::fitWorker(LPVOID argument) {
  if (!argument) return 1;
  FitJob& job = *static_cast<FitJob*>(argument);
  const int k3 = 3 * job.k;
  Matrix1 positions(job.T, k3), moments(job.T, k3), electrodes(job.n, 3), data(job.T, job.n);
  electrodes.fill(job.electrodes);
  data.fill(job.data);
  for (int i = 0; i < k3; ++i) positions.row(1)[1 + i] = job.startPositions[i];
  const std::vector<double> radii = vector1(job.radii, 4);
  const std::vector<double> conductivities = vector1(job.conductivities, 4);

  // The start moments are those that explain the mean of the window best at the seeds, so that
  // the goodness threshold judges the seeds themselves.
  std::vector<double> reference(job.n + 1, 0.0);
  // Dividing each value by T while adding builds the mean of the window for each electrode.
  for (int t = 1; t <= job.T; ++t)
    for (int i = 1; i <= job.n; ++i) reference[i] += data.row(t)[i] / job.T;
  CDipoleFitqv fit;
  if (fit.fitMoments(positions.row(1), moments.row(1), radii.data(), conductivities.data(), electrodes.rows(),
                     reference.data(), job.shellModel, job.n, job.k) != 0)
    std::fill(moments.row(1) + 1, moments.row(1) + 1 + k3, 0.0);

  // Null weights give every electrode the same influence on the residual.
  job.result = fit.fitDipoles(positions.rows(), moments.rows(), radii.data(), conductivities.data(), electrodes.rows(),
                              nullptr, data.rows(), job.shellModel, job.n, job.T, job.k, job.threshold, &job.message);
  // The job's positions and moments stay unfilled then, so readers must check result first.
  if (job.result != 1) return 0;
  // One row is enough, as the fitted positions are common to all samples.
  job.positions.assign(positions.row(1) + 1, positions.row(1) + 1 + k3);
  job.moments.clear();
  // The goodness of fit over the whole window: data and model both average-referenced.
  const size_t all = static_cast<size_t>(job.T) * job.n;
  std::vector<double> referenced(all + 1, 0.0), modelled(all + 1, 0.0), model(job.n + 1, 0.0);
  for (int t = 1; t <= job.T; ++t) {
    // Moments are packed as T rows of 3k values; OnFitDone indexes them by the same layout.
    job.moments.insert(job.moments.end(), moments.row(t) + 1, moments.row(t) + 1 + k3);
    if (!fit.modelPotentials(positions.row(t), moments.row(t), radii.data(), conductivities.data(), electrodes.rows(),
                             model.data(), job.shellModel, job.n, job.k)) {
      job.result = 0;
      job.message = CString("The fitted dipole lies outside the innermost sphere!");
      return 0;
    }
    // The model potentials are average-referenced, so the data must be too, or an offset common to
    // all electrodes would count as misfit. Values 3, 5, 10 have mean 6 and become -3, -1, 4.
    double mean = 0.0;
    for (int i = 1; i <= job.n; ++i) mean += data.row(t)[i] / job.n;
    // The samples are laid end to end in one vector addressed from 1: with 32 electrodes, sample 2
    // has base 32 and fills 33..64.
    const size_t base = static_cast<size_t>(t - 1) * job.n;
    for (int i = 1; i <= job.n; ++i) {
      referenced[base + i] = data.row(t)[i] - mean;
      modelled[base + i] = model[i];
    }
  }
  // A negative goodness is raised to 0, which keeps the error shown for a dipole at 100 percent or
  // less.
  job.goodness = std::max(0.0, fit.goodnessOfFit(referenced.data(), modelled.data(), nullptr, static_cast<int>(all)));
  return 0;
}

void CDlgEegDipoleFit::OnSelect() {
  CWaitCursor wait;
  // A refused field stops the click: fitting the values left before it would be a wrong fit.
  if (m_fitting || !UpdateData(TRUE)) return;
  if (m_pDataset) startFit();
  // "Select" and "Marks" serve once: they stay disabled for the rest of the dialog's life.
  m_btnMarks.EnableWindow(FALSE);
  m_btnSelect.EnableWindow(FALSE);
}

// Builds the job and hands it to the worker. When either step fails, m_fitting stays false and no
// job remains in m_running.
void CDlgEegDipoleFit::startFit() {
  std::unique_ptr<FitJob> job = makeFitJob();
  if (!job) return;
  m_running = std::shared_ptr<FitJob>(std::move(job));
  // Cleared before the worker starts, since OnFitDone discards the result if the flag is set.
  m_stop->store(false);
  // The lambda holds its own share of the job, so the job lives until the worker is finished with
  // it, even if the dialog drops m_running.
  std::shared_ptr<FitJob> running = m_running;
  if (!m_worker.start(GetSafeHwnd(), WM_FIT_DONE, [running] { fitWorker(running.get()); })) {
    m_running.reset();
    return;
  }
  m_fitting = true;
}

// Waits for the worker before dropping the job. The flag is tested by OnFitDone, not by fitWorker,
// and clearing m_fitting makes a completion message that arrives later do nothing.
void CDlgEegDipoleFit::stopFit() {
  if (!m_fitting) return;
  m_stop->store(true);
  m_worker.wait();
  m_fitting = false;
  m_running.reset();
}

LRESULT CDlgEegDipoleFit::OnFitDone(WPARAM, LPARAM) {
  if (!m_fitting) return 0;
  m_fitting = false;
  // Moving the job out leaves m_running empty for another start.
  std::shared_ptr<FitJob> job = std::move(m_running);
  if (!job || m_stop->load()) return 0;
  // A failed job is kept as well, because announceFitFinished takes its message from here.
  m_lastFit = job;
  if (job->result == 1) {
    // One dipole per fitted position, at the sample of its largest moment.
    const int k3 = 3 * job->k;
    for (int j = 0; j < job->k; ++j) {
      int best = 0;
      // Starting below zero means that the first sample is taken even when its moment is zero;
      // equal sizes keep the earliest sample.
      double largest = -1.0;
      for (int t = 0; t < job->T; ++t) {
        // With two dipoles k3 is 6, so the second dipole (j = 1) at t = 1 has its moment in values
        // 9..11.
        const double* m = &job->moments[static_cast<size_t>(t) * k3 + 3 * j];
        const double size = std::sqrt(m[0] * m[0] + m[1] * m[1] + m[2] * m[2]);
        if (size > largest) largest = size, best = t;
      }
      CDipolesqv dipole;
      const double* m = &job->moments[static_cast<size_t>(best) * k3 + 3 * j];
      for (int a = 0; a < 3; ++a) {
        // Undoes the conversion of makeFitJob: 0.04 m with the centre at 5 mm gives 45 mm.
        dipole.position[a] = job->centre[a] + 1000.0 * job->positions[3 * j + a];
        // Dividing by the size gives a unit vector; a zero moment gets a zero orientation instead
        // of a division by zero.
        dipole.orientation[a] = largest > 0 ? m[a] / largest : 0.0;
      }
      // Microvolts over a lead field in volts per ampere-metre give microampere-metres.
      dipole.moment = largest * 1000.0;
      // best counts from the start of the fitted window, so the window's first sample is added to
      // get the trial's sample number.
      const double sample = static_cast<double>(job->firstSample + best);
      // In milliseconds: sample 300 at 600 samples per second is 500 ms. Without a valid rate the
      // sample number itself is stored.
      dipole.latency = job->sampleRate > 0 ? sample / job->sampleRate * 1000.0 : sample;
      // A goodness of 0.93 is an error of 7 percent. It describes the whole window and all dipoles
      // together, so each dipole of one fit gets the same value.
      dipole.fitError = 100.0 * (1.0 - job->goodness);
      // Taken before the append, so the numbers start at 0 and equal the index in m_fittedDipoles.
      dipole.number = static_cast<int>(m_fittedDipoles.size());
      dipole.id = dipole.number;
      m_fittedDipoles.push_back(dipole);
    }
  }
  announceFitFinished();
  invalidateViews();
  return 0;
}

// Shows the outcome of the last fit: the job's message or a general text on failure, one line per
// new dipole on success. Returns 0 without a box when there is no dataset.
int CDlgEegDipoleFit::announceFitFinished() {
  if (!m_pDataset) return 0;
  CString text("Selected dipole fitting finished!");
  if (m_lastFit && m_lastFit->result != 1) {
    text = m_lastFit->message.IsEmpty() ? CString("Selected dipole fitting failed!") : m_lastFit->message;
  } else if (m_lastFit) {
    const size_t k = static_cast<size_t>(m_lastFit->k);
    // The newest k entries are those OnFitDone has just appended: with 5 dipoles and k = 2,
    // entries 3 and 4. The minimum keeps the unsigned subtraction from wrapping round.
    for (size_t j = m_fittedDipoles.size() - std::min(k, m_fittedDipoles.size()); j < m_fittedDipoles.size(); ++j) {
      const CDipolesqv& d = m_fittedDipoles[j];
      CString line;
      line.Format("\nDipole at (%.1f, %.1f, %.1f) mm, moment %.2f nAm at %.1f ms, GOF %.2f%%", d.position[0],
                  d.position[1], d.position[2], d.moment, d.latency, 100.0 * m_lastFit->goodness);
      text += line;
    }
  }
  AfxMessageBox(text, MB_OK);
  return 1;
}
