// The spectrogram 3D window: its template, data binding, fits and handlers.
#include "render3d/meg_spectrum_show_3d_d3d/DlgRnd3DSpctmOneChnl.h"

#include "afx/MessageBox.h"
#include "afxui/DataExchange.h"
#include "afxui/Keyboard.h"
#include "afxui/MouseInput.h"
#include "dataset/datasetlist/ArrayMEDataSet.h"
#include "dataset/megdata/MEGDataqv.h"
#include "dataset/spectrum/SpctmTrial.h"
#include "dataset/spectrum/SumChnlSpctmData.h"
#include "dataset/trial/MDTrialqv.h"
#include "render3d/d3d_11/M3Dqv.h"
#include "render3d/meg_spectrum_show_3d_d3d/DlgSpctmRnd3DStdSet.h"
#include "render3d/meg_spectrum_show_3d_d3d/MEGSpctm3DRnd.h"
#include "render3d/meg_spectrum_show_3d_d3d/MEGSpctmShow3DdxFace.h"
#include "render3d/meg_spectrum_show_3d_d3d/SpctmDlgCombo.h"
#include "render3d/meg_spectrum_show_3d_d3d/SpctmWndShared.h"

#include <iterator>

using afxui::Control;
using spctmdlg::comboOf;
using spctmdlg::comboSelection;
using spctmdlg::fillCombo;

namespace {

using D = CDlgRnd3DSpctmOneChnl;

// Builds the layout in code as a list of control rows, using template units. Positions are
// computed from the loop index, so adding an entry to a table shifts what follows it and may run
// into the fixed columns beside it.
afxui::DialogTemplate oneChannelTemplate() {
  std::vector<afxui::DialogControl> rows;
  const struct {
    int id;
    const char* text;
  } tools[] = {{D::IDC_SETTING, "setting"}, {D::IDC_FIT_SIZE, "Fit Size"}, {D::IDC_ROTATE, "Rotate"},
               {D::IDC_ZOOM, "ZOOM"},       {D::IDC_MOVE, "Move"},         {D::IDC_NORMAL, "Normal"},
               {D::IDC_3DREND, "3DRend"},   {D::IDC_MOVE_WAVE, "Move wave"}, {D::IDC_FIT_COLOR, "Fit Color"}};
  // The buttons are 32 wide on a pitch of 34. The ninth one (i = 8) starts at 5 + 8 * 34 = 277 and
  // ends at 309, just before the "Info..." box at 312.
  for (int i = 0; i < int(std::size(tools)); ++i)
    rows.push_back({tools[i].id, Control::PushButton, tools[i].text, 5 + i * 34, 4, 32, 14});
  rows.push_back({D::IDC_INFO, Control::CheckBox, "Info...", 312, 6, 34, 10, WS_TABSTOP});
  rows.push_back({D::IDC_BAR, Control::CheckBox, "Bar...", 348, 6, 34, 10, WS_TABSTOP});
  rows.push_back({D::IDC_WINDOW, Control::DropDownList, "", 5, 22, 56, 60});
  rows.push_back({D::IDC_PART, Control::DropDownList, "", 64, 22, 56, 60});
  rows.push_back({D::IDC_STATISTIC, Control::DropDownList, "", 123, 22, 72, 60});
  rows.push_back({D::IDC_CHANNEL, Control::DropDownList, "", 198, 22, 60, 90});
  const struct {
    int id;
    const char* label;
  } edits[] = {{D::IDC_LEFT_RIGHT, "Left-Right"},
               {D::IDC_ANT_POST, "Ant-Post"},
               {D::IDC_RATIO, "V Ratio"},
               {D::IDC_PEAK, "V Peak"}};
  // Each label and edit pair takes 70 units. For i = 2 the "V Ratio" label sits at 145 and its
  // edit at 176, ending at 212, before the next label at 215.
  for (int i = 0; i < int(std::size(edits)); ++i) {
    rows.push_back({IDC_STATIC, Control::Text, edits[i].label, 5 + i * 70, 40, 30, 8});
    rows.push_back({edits[i].id, Control::Edit, "", 36 + i * 70, 38, 36, 12, ES_AUTOHSCROLL});
  }
  const struct {
    int id;
    const char* text;
  } buttons[] = {{D::IDC_AUTOFIT, "Autofit"}, {D::IDC_FIT_PEAK, "Fit Peak"}, {D::IDC_APPLY, "Apply"},
                 {D::IDC_REFRESH, "Refresh"}, {D::IDC_UPDATE, "Update"},    {D::IDC_RESET, "Reset"}};
  // Three buttons to a row: i % 3 picks the column and i / 3 the row. "Update" (i = 4) therefore
  // lands at x = 302, y = 38, under "Fit Peak".
  for (int i = 0; i < int(std::size(buttons)); ++i)
    rows.push_back({buttons[i].id, Control::PushButton, buttons[i].text, 262 + (i % 3) * 40, 22 + (i / 3) * 16, 38,
                    14});
  // An empty static control reserves the area of the 3D view; DoDataExchange attaches m_view to
  // it.
  rows.push_back({D::IDC_VIEW, Control::Text, "", 5, 56, 372, 200, SS_NOTIFY});
  return {.id = IDD_DLG_RND3D_SPCTM_ONECHNL,
          .caption = "Single Spectral  Map 3D",
          .cx = 382,
          .cy = 262,
          .style = DS_MODALFRAME | WS_POPUP | WS_CAPTION | WS_SYSMENU | WS_THICKFRAME,
          .controls = rows};
}

// Runs during static initialisation, so the template is registered before main can open the
// dialog.
const afxui::DialogTemplateRegistration registerOneChannel(oneChannelTemplate());

}  // namespace

BEGIN_MESSAGE_MAP(CDlgRnd3DSpctmOneChnl, CDialogEx)
  SPCTM_SURFACE_WINDOW_MESSAGES()
  ON_CBN_SELCHANGE(CDlgRnd3DSpctmOneChnl::IDC_CHANNEL, &CDlgRnd3DSpctmOneChnl::OnSelChannel)
  ON_BN_CLICKED(CDlgRnd3DSpctmOneChnl::IDC_FIT_COLOR, &CDlgRnd3DSpctmOneChnl::OnFitColor)
  ON_BN_CLICKED(CDlgRnd3DSpctmOneChnl::IDC_FIT_SIZE, &CDlgRnd3DSpctmOneChnl::OnFitSize)
  ON_BN_CLICKED(CDlgRnd3DSpctmOneChnl::IDC_FIT_PEAK, &CDlgRnd3DSpctmOneChnl::OnFitPeak)
  ON_BN_CLICKED(CDlgRnd3DSpctmOneChnl::IDC_APPLY, &CDlgRnd3DSpctmOneChnl::OnApply)
  ON_COMMAND(CDlgRnd3DSpctmOneChnl::ID_LINK_CONTOUR_MAP, &CDlgRnd3DSpctmOneChnl::OnLinkContourMap)
END_MESSAGE_MAP()

CDlgRnd3DSpctmOneChnl::CDlgRnd3DSpctmOneChnl(CWnd* parent) : CDialogEx(IDD, parent) {}

CDlgRnd3DSpctmOneChnl::~CDlgRnd3DSpctmOneChnl() = default;

// The three scale edits are bound directly to members of m_view, not to the renderer. Reading the
// controls thus changes the view's scales at once, while the renderer keeps its own copies until a
// fit, Apply or Refresh writes them over.
void CDlgRnd3DSpctmOneChnl::DoDataExchange(CDataExchange* pDX) {
  CDialogEx::DoDataExchange(pDX);
  DDX_Control(pDX, IDC_VIEW, m_view);
  DDX_Check(pDX, IDC_INFO, m_bInfo);
  DDX_Check(pDX, IDC_BAR, m_bBar);
  DDX_Text(pDX, IDC_LEFT_RIGHT, m_view.m_dLeftRight);
  DDX_Text(pDX, IDC_ANT_POST, m_view.m_dAntPost);
  DDX_Text(pDX, IDC_RATIO, m_view.m_dHeightRatio);
  DDX_Text(pDX, IDC_PEAK, m_dPeakHeight);
}

BOOL CDlgRnd3DSpctmOneChnl::OnInitDialog() {
  // The base call comes first because its data exchange attaches m_view and the other controls to
  // their windows.
  CDialogEx::OnInitDialog();
  SetIcon(afxui::loadIcon(kIcon), TRUE);
  spctmdlg::setButtonIcons(*this, {{IDC_SETTING, 3984}, {IDC_FIT_SIZE, 3982}, {IDC_ROTATE, 4014}, {IDC_ZOOM, 3998},
                                   {IDC_MOVE, 3971}, {IDC_NORMAL, 3976}, {IDC_3DREND, 4022}, {IDC_MOVE_WAVE, 4020},
                                   {IDC_FIT_COLOR, 4021}});
  if (m_view.m_pRenderer) m_bBar = m_view.m_bBarShown;
  fillCombo(*this, IDC_STATISTIC,
            {"MEG Sensor", "Group Mean", "Group Min", "Group Max", "Average Positive", "Average Negative",
             "Root-Mean-Square"},
            m_nStatistic);
  // The order of the entries is the meaning of the index: the selected row is stored unchanged as
  // m_nTimeWindow, and setTitle switches on the same 0, 1 and 2. Reordering the texts would change
  // which window is shown.
  fillCombo(*this, IDC_WINDOW, {"Active", "Control", "Act-Ctl"}, m_nTimeWindow);
  fillCombo(*this, IDC_PART, {"Real Data", "Imag Data", "Power/Phase"}, m_nDataPart);
  showValues();
  return TRUE;
}

// Succeeds when there is no window yet, so the fits can run on the member values alone. With a
// window it returns false if the exchange fails, and the callers then stop before using the
// values.
bool CDlgRnd3DSpctmOneChnl::readControls() { return !GetSafeHwnd() || UpdateData(TRUE); }

void CDlgRnd3DSpctmOneChnl::showValues() {
  if (GetSafeHwnd()) UpdateData(FALSE);
}

void CDlgRnd3DSpctmOneChnl::redraw() {
  if (m_view.GetSafeHwnd()) m_view.Invalidate(FALSE);
}

// Looks up the current data and trial anew from m_pList. Callers use m_pTrial and m_pData only
// after a nonzero result, so call this before touching either pointer.
int CDlgRnd3DSpctmOneChnl::refreshData() {
  return spctmwnd::currentTrial(m_pList, m_pData, m_pTrial);
}

void CDlgRnd3DSpctmOneChnl::setTitle() {
  switch (m_nTimeWindow) {
    case 0: m_strTitle = "Spectrogram 3D: Active  time window"; break;
    case 1: m_strTitle = "Spectrogram 3D: Control time window"; break;
    case 2: m_strTitle = "Spectrogram 3D:Results from Active/Control time windows"; break;
    default: m_strTitle = "Spectrogram 3D: Unknown spectral class"; break;
  }
  if (GetSafeHwnd()) SetWindowText(m_strTitle);
}

// Binds the window to its view's renderer and time window, and has to run before the fits, which
// do nothing while m_pRenderer is null. The selections set here by SetCurSel send no change
// notification, so no handler runs for them.
int CDlgRnd3DSpctmOneChnl::initTimeWindow() {
  m_pRenderer = m_view.m_pRenderer;
  if (m_pRenderer) {
    m_bInfo = m_pRenderer->m_bInfoShown;
    m_bBar = m_view.m_bBarShown;
    m_view.m_dLeftRight = m_pRenderer->m_dTimeScale;
    m_view.m_dAntPost = m_pRenderer->m_dFreqScale;
    m_view.m_dHeightRatio = m_pRenderer->m_dHeightScale;
  }
  // The control reads the same list as the window.
  if (m_pList && !m_view.m_pArrayMEData) m_view.setCbfGetMEGData(m_pList);
  m_view.m_nTimeWindow = m_nTimeWindow;
  m_view.m_nDataPart = m_nDataPart;
  setTitle();
  if (GetSafeHwnd()) {
    comboOf(*this, IDC_WINDOW)->SetCurSel(m_nTimeWindow);
    comboOf(*this, IDC_PART)->SetCurSel(m_nDataPart);
    comboOf(*this, IDC_STATISTIC)->SetCurSel(m_nStatistic);
  }
  fillChannelList();
  // The automatic fit happens on the first call only; later calls keep the scales and colour
  // limits taken from the renderer.
  if (m_bFirstShow) {
    autofit();
    m_bFirstShow = 0;
  }
  showValues();
  return 1;
}

int CDlgRnd3DSpctmOneChnl::fillChannelList() {
  CComboBox* box = GetSafeHwnd() ? comboOf(*this, IDC_CHANNEL) : nullptr;
  if (box) box->ResetContent();
  // The trial is refreshed before the box is tested, so m_pTrial is brought up to date even when
  // the dialog has no window.
  if (!refreshData() || !box) return 1;
  const int current = m_pTrial->getCurntChnlIndx();
  int select = 0;
  for (int i = 0; i < m_pTrial->getTotalChannel(); ++i) {
    if (!m_pTrial->hasSpctmData4Chnl(m_nTimeWindow, 0, i)) continue;
    const int at = box->AddString(m_pTrial->getChannelName(i));
    // Channels without a spectrum are skipped, so a row number is not a channel number. If only
    // channels 0, 2 and 5 have data, row 1 stands for channel 2; OnSelChannel reads the channel
    // back from this item data.
    box->SetItemData(at, DWORD_PTR(i));
    if (i == current) select = at;
  }
  if (box->GetCount() > 0) box->SetCurSel(select);
  return 1;
}

// Gets the value range for the chosen statistic, time window and data part. On false, low and high
// are left untouched. On true, high may still be 0, so callers test it before dividing by it.
bool CDlgRnd3DSpctmOneChnl::shownRange(double& low, double& high) {
  if (!m_pRenderer || !refreshData()) return false;
  double other = 0;
  low = high = 0;
  m_pTrial->getSpctmRange4OneChnlShowAbs(m_nStatistic, -1, &low, &high, &other, true, m_nTimeWindow, m_nDataPart);
  return true;
}

// Shrinks the time and frequency scales until the spectrum fits the client area, limits the
// height, then copies all three scales to the renderer. Returns 0 without changing any scale when
// there is no spectrum to measure.
int CDlgRnd3DSpctmOneChnl::fitSize(double high) {
  if (!m_pRenderer || !refreshData()) return 0;
  CSpctmTrialqv* spectrum = m_pTrial->getSpctmTrial(false, m_nTimeWindow);
  CSumChnlSpctmDataqv* sum = spectrum ? spectrum->getSumChnlSpctmData(m_nDataPart) : nullptr;
  if (!sum) return 0;
  const INT64 T = sum->m_timePt, F = sum->m_freqPt;
  CRect client(0, 0, 0, 0);
  if (m_view.GetSafeHwnd()) m_view.GetClientRect(&client);
  const int w = client.Width(), h = client.Height();
  // A scale changes only when there are more points than pixels: 1000 time points in a 500 pixel
  // wide view give 0.5. With room to spare, the current scale stays.
  if (T > 0 && w < T) m_view.m_dLeftRight = double(w) / double(T);
  if (F > 0 && h < F) m_view.m_dAntPost = double(h) / double(F);
  // The camera's z position is the limit for the height; 512 stands in when there is no 3D object
  // or z is not positive.
  double L = m_view.m_pM3D ? double(m_view.m_pM3D->camera().eye().z) : 0.0;
  if (L <= 0) L = 512.0;
  // A peak above the limit is scaled to a height of 512: for high = 2048 the ratio is 1024 / 2048
  // * 0.5 = 0.25, and 2048 * 0.25 = 512.
  if (high > L) m_view.m_dHeightRatio = 1024.0 / high * 0.5;
  m_pRenderer->m_dTimeScale = m_view.m_dLeftRight;
  m_pRenderer->m_dFreqScale = m_view.m_dAntPost;
  m_pRenderer->m_dHeightScale = m_view.m_dHeightRatio;
  return 1;
}

int CDlgRnd3DSpctmOneChnl::autofit() {
  if (!readControls() || !refreshData()) return 0;
  if (!m_view.m_pM3D && m_view.GetSafeHwnd()) m_view.snsSrc3Dinit(this);
  double low = 0, high = 0;
  if (shownRange(low, high)) {
    m_pRenderer->m_dColorHigh = high;
    m_pRenderer->m_dColorLow = low;
    // This must precede fitSize, which replaces the ratio when the peak exceeds the camera limit.
    // Otherwise the ratio that brings the peak to m_dPeakHeight remains.
    if (high > 0) m_view.m_dHeightRatio = m_pRenderer->m_dHeightScale = m_dPeakHeight / high;
    fitSize(high);
  }
  showValues();
  redraw();
  return 1;
}

int CDlgRnd3DSpctmOneChnl::fitColor() {
  double low = 0, high = 0;
  if (!shownRange(low, high)) return 0;
  m_pRenderer->m_dColorLow = low;
  m_pRenderer->m_dColorHigh = high;
  m_view.rebuildSurface();
  redraw();
  return 1;
}

// Scales the surface so that its highest value reaches the height typed in "V Peak". The controls
// are read first so that the latest entry counts. A peak height of 200 with a maximum of 50 gives
// a ratio of 4.
int CDlgRnd3DSpctmOneChnl::fitPeak() {
  if (!readControls()) return 0;
  double low = 0, high = 0;
  if (!shownRange(low, high)) return 0;
  m_pRenderer->m_dColorLow = low;
  m_pRenderer->m_dColorHigh = high;
  // Avoids a division by zero and a negative ratio; the previous ratio is kept in that case.
  if (high > 0) {
    m_view.m_dHeightRatio = m_pRenderer->m_dHeightScale = m_dPeakHeight / high;
    m_view.rebuildSurface();
  }
  showValues();
  redraw();
  return 1;
}

int CDlgRnd3DSpctmOneChnl::applyScales() {
  if (!readControls()) return 0;
  if (m_pRenderer) {
    m_pRenderer->m_dTimeScale = m_view.m_dLeftRight;
    m_pRenderer->m_dFreqScale = m_view.m_dAntPost;
    m_pRenderer->m_dHeightScale = m_view.m_dHeightRatio;
  }
  m_view.rebuildSurface();
  redraw();
  return 1;
}

// Hands the spectrum's selected point to the renderer as the start of the contour maps' window,
// then redraws the windows of the parameter dialog if one is held. A selection at time 50 and
// frequency 30 is stored as 40 and 20.
int CDlgRnd3DSpctmOneChnl::linkContourMap() {
  if (!m_pRenderer || !refreshData()) return 0;
  CSpctmTrialqv* spectrum = m_pTrial->getSpctmTrial(false, m_nTimeWindow);
  if (!spectrum) return 0;
  INT64 time = 0, freq = 0;
  spectrum->getTrialSpctmSelectTimeFreqBB(time, freq);
  // The contour maps' window starts ten points before the spectrum's selection.
  m_pRenderer->m_nSelectTime = time - 10;
  m_pRenderer->m_nSelectFreq = freq - 10;
  if (m_pDlgSet) m_pDlgSet->redrawControlledWindows();
  return 1;
}

BOOL CDlgRnd3DSpctmOneChnl::PreTranslateMessage(MSG* msg) {
  // The view gets each key first; only keys it does not take go on to the normal dialog handling.
  if (spctmwnd::surfaceKey(m_view, msg)) return TRUE;
  return CDialogEx::PreTranslateMessage(msg);
}

void CDlgRnd3DSpctmOneChnl::OnSize(UINT type, int cx, int cy) {
  CDialogEx::OnSize(type, cx, cy);
  // Size messages can arrive before m_view is attached. The limit of 10 keeps the width and height
  // passed to MoveWindow positive.
  if (!m_view.GetSafeHwnd() || cx <= 10 || cy <= 10) return;
  CRect at;
  m_view.GetWindowRect(&at);
  ScreenToClient(&at);
  m_view.MoveWindow(at.left, at.top, cx - 10, cy - 10, FALSE);
  redraw();
}

namespace {
// Tests whether a point in dialog coordinates lies on the view and converts it to view
// coordinates. inView is written only when the result is true.
bool over(CWnd& view, CWnd& dlg, CPoint point, CPoint& inView) {
  if (!view.GetSafeHwnd()) return false;
  CRect at;
  view.GetWindowRect(&at);
  dlg.ScreenToClient(&at);
  if (!at.PtInRect(point)) return false;
  inView = CPoint(point.x - at.left, point.y - at.top);
  return true;
}
}  // namespace

void CDlgRnd3DSpctmOneChnl::OnLButtonDown(UINT flags, CPoint point) {
  m_ptMouseLast = point;
  CPoint inView;
  if (over(m_view, *this, point, inView)) {
    m_view.SetFocus();
    // Capture keeps the drag coming to this dialog when the pointer leaves the view, and it is
    // also the sign by which OnMouseMove recognises a drag that began on the view.
    SetCapture();
    m_view.m_ptMouseLast = inView;
    m_view.m_ptAnchor = inView;
  }
  CDialogEx::OnLButtonDown(flags, point);
}

void CDlgRnd3DSpctmOneChnl::OnMouseMove(UINT flags, CPoint point) {
  if (CWnd::GetCapture() == this) {
    CPoint inView;
    CRect at;
    m_view.GetWindowRect(&at);
    ScreenToClient(&at);
    // Converted without a bounds test, since a captured drag may leave the view; the coordinates
    // can then be negative or exceed its size.
    inView = CPoint(point.x - at.left, point.y - at.top);
    if (m_view.m_iMouseMode == 901) {
      const int dy = point.y - m_ptMouseLast.y;
      // Steps of a single pixel are ignored as jitter. Moving up by 2 or more multiplies the ratio
      // by 1.5 and moving down divides it by 1.5, once per message whatever the distance, so 1.0
      // becomes 1.5 and then returns to 1.0.
      if (dy < -1 || dy > 1) {
        m_view.m_dHeightRatio = dy < 0 ? m_view.m_dHeightRatio * 1.5 : m_view.m_dHeightRatio / 1.5;
        if (m_pRenderer) m_pRenderer->m_dHeightScale = m_view.m_dHeightRatio;
        m_view.rebuildSurface();
        showValues();
        redraw();
      }
    } else {
      m_view.mouseMoveSns(inView);
    }
    m_ptMouseLast = point;
  }
  CDialogEx::OnMouseMove(flags, point);
}

void CDlgRnd3DSpctmOneChnl::OnLButtonUp(UINT flags, CPoint point) {
  if (CWnd::GetCapture() == this) ReleaseCapture();
  CDialogEx::OnLButtonUp(flags, point);
}

// The control's cursor of its mouse mode.
BOOL CDlgRnd3DSpctmOneChnl::OnSetCursor(CWnd* wnd, UINT hitTest, UINT message) {
  return spctmWindowCursor(m_view, wnd, hitTest, message) || CDialogEx::OnSetCursor(wnd, hitTest, message);
}

void CDlgRnd3DSpctmOneChnl::OnSelWindow() {
  const int at = comboSelection(*this, IDC_WINDOW);
  if (at < 0) return;
  m_nTimeWindow = m_view.m_nTimeWindow = at;
  redraw();
}

void CDlgRnd3DSpctmOneChnl::OnSelPart() {
  const int at = comboSelection(*this, IDC_PART);
  // An index outside 0 to 2, including a negative one for no selection, leaves the current data
  // part in place and shows the message.
  if (at >= 0 && at <= 2) {
    m_nDataPart = m_view.m_nDataPart = at;
    m_view.rebuildSurface();
  } else {
    AfxMessageBox("Wrong spectral data type!");
  }
  redraw();
}

void CDlgRnd3DSpctmOneChnl::OnSelStatistic() {
  const int at = comboSelection(*this, IDC_STATISTIC);
  if (at < 0) return;
  m_nStatistic = at;
  if (m_pRenderer) {
    m_pRenderer->m_nStatistic = at;
    redraw();
  }
}

void CDlgRnd3DSpctmOneChnl::OnSelChannel() {
  CComboBox* box = comboOf(*this, IDC_CHANNEL);
  if (!box || box->GetCurSel() < 0 || !refreshData()) return;
  // The choice is stored in the trial itself, not in this window, so it must be set before the
  // surface is rebuilt.
  m_pTrial->setCurrentChannel(int(box->GetItemData(box->GetCurSel())));
  m_view.rebuildSurface();
  redraw();
}

void CDlgRnd3DSpctmOneChnl::OnInfo() {
  if (!readControls() || !m_pRenderer) return;
  m_pRenderer->m_bInfoShown = static_cast<unsigned char>(m_bInfo);
  redraw();
}

void CDlgRnd3DSpctmOneChnl::OnBar() {
  if (!readControls() || !m_pRenderer) return;
  m_view.m_bBarShown = static_cast<unsigned char>(m_bBar);
  redraw();
}

// The facade opens its parameter dialog for this window (with the window's list, loaded and in
// front); the dialog then rebuilds this control's surface after its changes.
void CDlgRnd3DSpctmOneChnl::OnSetting() {
  if (!m_pFacade) return;
  // A dialog already held is pointed at this view before the facade shows it; the assignment after
  // the call covers a dialog returned for the first time.
  if (m_pDlgSet) m_pDlgSet->m_pOwnerView = &m_view;
  auto* dialog = static_cast<CDlgSpctmRnd3DStdSet*>(m_pFacade->showSpctmStdSetDlg(m_pList, &m_view));
  if (!dialog) return;
  m_pDlgSet = dialog;
  m_pDlgSet->m_pOwnerView = &m_view;
}

// The mode buttons only store a number. The next drag acts on it: OnMouseMove handles 901 itself
// and passes 301, 302 and 303 to m_view.mouseMoveSns.
void CDlgRnd3DSpctmOneChnl::OnZoom() { m_view.m_iMouseMode = 302; }
void CDlgRnd3DSpctmOneChnl::OnRotate() { m_view.m_iMouseMode = 301; }
void CDlgRnd3DSpctmOneChnl::OnMove() { m_view.m_iMouseMode = 303; }

void CDlgRnd3DSpctmOneChnl::On3DRend() {
  if (m_view.m_pM3D) m_view.m_pM3D->showDlgM3DRendStates(&m_view);
}

void CDlgRnd3DSpctmOneChnl::OnFitColor() {
  if (readControls()) fitColor();
}

void CDlgRnd3DSpctmOneChnl::OnAutofit() { autofit(); }

void CDlgRnd3DSpctmOneChnl::OnFitSize() {
  double low = 0, high = 0;
  // Reading the edits first matters because fitSize keeps any scale it need not shrink, and that
  // should be the value now typed in.
  if (!readControls() || !shownRange(low, high)) return;
  fitSize(high);
  showValues();
  redraw();
}

void CDlgRnd3DSpctmOneChnl::OnFitPeak() { fitPeak(); }
void CDlgRnd3DSpctmOneChnl::OnApply() { applyScales(); }

// Copies the check boxes and scales to the view and renderer and renews the title, but unlike
// applyScales it does not rebuild the surface.
void CDlgRnd3DSpctmOneChnl::OnRefresh() {
  if (!readControls()) return;
  if (m_pRenderer) {
    m_pRenderer->m_bInfoShown = static_cast<unsigned char>(m_bInfo);
    m_view.m_bBarShown = static_cast<unsigned char>(m_bBar);
    m_pRenderer->m_dTimeScale = m_view.m_dLeftRight;
    m_pRenderer->m_dFreqScale = m_view.m_dAntPost;
    m_pRenderer->m_dHeightScale = m_view.m_dHeightRatio;
  }
  setTitle();
  redraw();
}

void CDlgRnd3DSpctmOneChnl::OnUpdate() {
  if (!refreshData()) return;
  // m_pData may be used here because refreshData has just succeeded.
  m_pData->computTrialSpctmAllPro(nullptr, true);
  redraw();
}

void CDlgRnd3DSpctmOneChnl::OnReset() {
  m_view.resetSurface();
  redraw();
}

void CDlgRnd3DSpctmOneChnl::OnEditChange() {
  // Edits can report changes while the dialog is still being built, before m_view has a window.
  // After that, typed scales reach the view at once but the renderer only through Apply, Refresh
  // or a fit.
  if (!m_view.GetSafeHwnd()) return;
  if (readControls()) redraw();
}

void CDlgRnd3DSpctmOneChnl::OnLinkContourMap() { linkContourMap(); }
