// The 2D display settings window of the slice renderer and its grey-value graph.
#include "display/slice_renderer/DlgAnaDat2DSet.h"

#include "display/contourmap/MapPixels.h"
#include "display/slice_renderer/AtmDta2DRnd.h"
#include "display/slice_renderer/DlgRendererHooks.h"

#include "afxui/CommonDialogs.h"
#include "anatomy/analysis_data/AnaData9File.h"

#include <algorithm>

namespace {

using afxui::Control;
using namespace anadat2dset;


// Lets the user change how a slice renderer shows its volume and rewrite the volume's grey values.
// The renderer and the volume hold the state, and the controls are a view of it. Apply, the mode
// buttons and the scroll bars end with redrawViews and then loadFromRenderer, which puts back into
// the controls what the renderer really holds. Scroll bars change the volume directly, without
// reading the edits. Grey rewrites also note the shift and gain that belong to the undo copy, so
// that Undo can restore them together with the voxels.
const afxui::DialogTemplateRegistration registerSettings({
    .id = CDlgAnaDat2DSetqv::IDD,
    .caption = "2D Display Settings",
    .cx = 250,
    .cy = 287,
    .style = WS_POPUP | WS_CAPTION | WS_SYSMENU,
    .controls =
        {
            {IDC_GRAPH, Control::Text, "", 7, 7, 236, 60},
            {IDC_BRIGHTNESS_TEXT, Control::Text, "Brightness", 7, 72, 236, 8},
            {IDC_BRIGHTNESS_BAR, Control::ScrollBar, "", 7, 81, 236, 10, SBS_HORZ},
            {IDC_CONTRAST_TEXT, Control::Text, "Contrast", 7, 95, 236, 8},
            {IDC_CONTRAST_BAR, Control::ScrollBar, "", 7, 104, 236, 10, SBS_HORZ},
            {IDC_POINTER_TEXT, Control::Text, "View pointer", 7, 118, 236, 8},
            {IDC_POINTER_BAR, Control::ScrollBar, "", 7, 127, 236, 10, SBS_HORZ},
            {IDC_RANGE_TEXT, Control::Text, "View range", 7, 141, 236, 8},
            {IDC_RANGE_BAR, Control::ScrollBar, "", 7, 150, 236, 10, SBS_HORZ},
            // Template order gives the mode numbers: g256 0, c512 1, c768 2, c1024 3, gRaw 4.
            {IDC_G256, Control::RadioButton, "g256", 7, 166, 38, 10, WS_GROUP},
            {IDC_C512, Control::RadioButton, "c512", 47, 166, 38, 10},
            {IDC_C768, Control::RadioButton, "c768", 87, 166, 38, 10},
            {IDC_C1024, Control::RadioButton, "c1024", 127, 166, 42, 10},
            {IDC_GRAW, Control::RadioButton, "gRaw", 172, 166, 38, 10},
            {IDC_STATIC, Control::GroupBox, "Focus Scale", 7, 180, 236, 64, WS_GROUP},
            {IDC_STATIC, Control::Text, "Maximum", 12, 192, 30, 8},
            {IDC_MAXIMUM_BAR, Control::ScrollBar, "", 44, 191, 130, 10, SBS_HORZ},
            {IDC_MAXIMUM, Control::Edit, "", 178, 189, 40, 12, ES_AUTOHSCROLL},
            {IDC_STATIC, Control::Text, "Minimum", 12, 207, 30, 8},
            {IDC_MINIMUM_BAR, Control::ScrollBar, "", 44, 206, 130, 10, SBS_HORZ},
            {IDC_MINIMUM, Control::Edit, "", 178, 204, 40, 12, ES_AUTOHSCROLL},
            {IDC_STATIC, Control::Text, "Shift", 12, 224, 30, 8},
            {IDC_SHIFT, Control::Edit, "", 44, 222, 40, 12, ES_AUTOHSCROLL},
            {IDC_STATIC, Control::Text, "Zoom", 92, 224, 24, 8},
            {IDC_ZOOM, Control::Edit, "", 120, 222, 40, 12, ES_AUTOHSCROLL},
            {IDC_SMOOTH, Control::CheckBox, "Smooth", 7, 250, 50, 10},
            {IDC_SHOW_MARKS, Control::CheckBox, "Show Marks", 60, 250, 60, 10},
            {IDC_RESET, Control::PushButton, "Reset", 7, 266, 36, 14},
            {IDC_FILL_FULL, Control::PushButton, "Fill Full", 47, 266, 36, 14},
            {IDC_CUT, Control::PushButton, "Cut", 87, 266, 36, 14},
            {IDC_APPLY, Control::PushButton, "Apply", 127, 266, 36, 14},
            {IDC_UNDO, Control::PushButton, "Undo", 167, 266, 36, 14},
            {IDOK, Control::DefPushButton, "Exit", 207, 266, 36, 14},
        },
});

// The signed thumb position of a scroll message (its 16 bits carry negative positions too).
int thumbOf(UINT pos) { return static_cast<short>(pos & 0xFFFF); }

}  // namespace

IMPLEMENT_DYNAMIC(CStaticAnaSpctmWnd, CStatic)

BEGIN_MESSAGE_MAP(CStaticAnaSpctmWnd, CStatic)
  ON_WM_PAINT()
END_MESSAGE_MAP()

void CStaticAnaSpctmWnd::OnPaint() {
  // Constructed before the early return, because it validates the update region. Without it
  // Windows would go on sending WM_PAINT to a graph that has no renderer yet.
  CPaintDC dc(this);
  if (!renderer || !hooks) return;
  CRect rect;
  GetClientRect(&rect);
  hooks->drawSpctmWnd(&dc, rect);
}

IMPLEMENT_DYNAMIC(CDlgAnaDat2DSetqv, CDialog)

BEGIN_MESSAGE_MAP(CDlgAnaDat2DSetqv, CDialog)
  ON_WM_HSCROLL()
  ON_BN_CLICKED(IDC_G256, &CDlgAnaDat2DSetqv::onGreyMode)
  ON_BN_CLICKED(IDC_C512, &CDlgAnaDat2DSetqv::onGreyMode)
  ON_BN_CLICKED(IDC_C768, &CDlgAnaDat2DSetqv::onGreyMode)
  ON_BN_CLICKED(IDC_C1024, &CDlgAnaDat2DSetqv::onGreyMode)
  ON_BN_CLICKED(IDC_GRAW, &CDlgAnaDat2DSetqv::onGreyMode)
  ON_BN_CLICKED(IDC_APPLY, &CDlgAnaDat2DSetqv::onApply)
  ON_BN_CLICKED(IDC_RESET, &CDlgAnaDat2DSetqv::onReset)
  ON_BN_CLICKED(IDC_CUT, &CDlgAnaDat2DSetqv::onCut)
  ON_BN_CLICKED(IDC_UNDO, &CDlgAnaDat2DSetqv::onUndo)
  ON_BN_CLICKED(IDC_FILL_FULL, &CDlgAnaDat2DSetqv::onFillFull)
  ON_BN_CLICKED(IDC_SMOOTH, &CDlgAnaDat2DSetqv::onSmooth)
  ON_BN_CLICKED(IDC_SHOW_MARKS, &CDlgAnaDat2DSetqv::onShowMarks)
END_MESSAGE_MAP()

CDlgAnaDat2DSetqv::CDlgAnaDat2DSetqv() : CDialog(IDD, nullptr) {}

// The window goes here, while the scroll bar and graph members attached to its controls still
// exist; they are destroyed after this body.
CDlgAnaDat2DSetqv::~CDlgAnaDat2DSetqv() { DestroyWindow(); }

int CDlgAnaDat2DSetqv::showFor(CDlgAnaDat2DSetqv*& dialog, CAtmDta2DRndqv* renderer, CAtmDta2DRndDlgHooks* hooks,
                               CWnd* parent) {
  // The parent is registered on each call, also when the window already exists, so that
  // redrawViews reaches the viewer that opened the settings last.
  if (renderer && renderer->anaData && parent) renderer->anaData->viewerAnalyz2DAdd(parent);
  if (!dialog) {
    auto* made = new CDlgAnaDat2DSetqv;
    // Both pointers must be set before Create, which runs OnInitDialog, and that already passes
    // the hooks to the graph and loads the controls.
    made->renderer = renderer;
    made->hooks = hooks;
    if (!made->Create(IDD, parent)) {
      delete made;
      return 0;
    }
    // The caller's pointer is set only after Create succeeds, so a failure leaves it null and the
    // next call starts afresh.
    dialog = made;
  } else if (!::IsWindow(dialog->GetSafeHwnd())) {
    // Its window went with the viewer it was made for: it is made again under this one, as a
    // window that no longer exists cannot be shown.
    dialog->renderer = renderer;
    dialog->hooks = hooks;
    if (!dialog->Create(IDD, parent)) return 0;
  }
  // For a window that is still alive this is the step that moves it to another renderer;
  // loadFromRenderer below then replaces the values of the former one.
  dialog->renderer = renderer;
  dialog->hooks = hooks;
  dialog->ShowWindow(SW_SHOW);
  dialog->loadFromRenderer();
  dialog->SetForegroundWindow();
  return 1;
}

// Runs in both directions. When reading, it stops at the first control with invalid text; the
// members exchanged before it have then changed, but the renderer has not, as callers return when
// UpdateData is false.
void CDlgAnaDat2DSetqv::DoDataExchange(CDataExchange* pDX) {
  CDialog::DoDataExchange(pDX);
  DDX_Control(pDX, IDC_GRAPH, graph);
  DDX_Control(pDX, IDC_BRIGHTNESS_BAR, brightnessBar);
  DDX_Control(pDX, IDC_CONTRAST_BAR, contrastBar);
  DDX_Control(pDX, IDC_POINTER_BAR, pointerBar);
  DDX_Control(pDX, IDC_RANGE_BAR, rangeBar);
  DDX_Control(pDX, IDC_MAXIMUM_BAR, maximumBar);
  DDX_Control(pDX, IDC_MINIMUM_BAR, minimumBar);
  DDX_Text(pDX, IDC_BRIGHTNESS_TEXT, brightnessText);
  DDX_Text(pDX, IDC_CONTRAST_TEXT, contrastText);
  DDX_Text(pDX, IDC_POINTER_TEXT, pointerText);
  DDX_Text(pDX, IDC_RANGE_TEXT, rangeText);
  // Gives the index of the checked button in its group, counted from IDC_G256 in template order,
  // or -1 when none is checked. The control identifiers follow another order: c768 has the higher
  // identifier but is mode 2, before c1024.
  DDX_Radio(pDX, IDC_G256, greyMode);
  DDX_Text(pDX, IDC_MAXIMUM, maximum);
  DDX_Text(pDX, IDC_MINIMUM, minimum);
  DDX_Check(pDX, IDC_SMOOTH, smoothing);
  DDX_Text(pDX, IDC_SHIFT, voxelShift);
  DDX_Text(pDX, IDC_ZOOM, voxelZoom);
  DDX_Check(pDX, IDC_SHOW_MARKS, showMarks);
}

BOOL CDlgAnaDat2DSetqv::OnInitDialog() {
  // Must come first: the base class runs the data exchange that attaches the scroll bar members,
  // and the range calls below need attached controls.
  CDialog::OnInitDialog();
  brightnessBar.SetScrollRange(-2047, 2047, FALSE);
  contrastBar.SetScrollRange(1, 400, FALSE);
  for (CScrollBar* bar : {&pointerBar, &rangeBar, &maximumBar, &minimumBar}) bar->SetScrollRange(0, 4094, FALSE);
  graph.hooks = hooks;
  loadFromRenderer();
  return TRUE;
}

bool CDlgAnaDat2DSetqv::hasVolume() const { return renderer && renderer->anaData; }

void CDlgAnaDat2DSetqv::loadFromRenderer() {
  // A renderer without a volume leaves the controls as they are, and without a window there is
  // nothing for UpdateData to fill.
  if (!hasVolume() || !GetSafeHwnd()) return;
  const CAnaDataqv& v = *renderer->anaData;
  greyMode = static_cast<int>(renderer->focusScale);
  smoothing = renderer->highQualityScaling ? 1 : 0;
  showMarks = renderer->showColorCodeMarks;
  voxelShift = renderer->voxelShift;
  voxelZoom = renderer->voxelGain;
  const int low = static_cast<int>(v.grayMin), high = static_cast<int>(v.grayMax);
  // The grey window is stored as two ends but shown as centre and width: 100 to 300 gives a centre
  // of 200 and a range of 200.
  const int pointer = static_cast<int>((v.showMin2D + v.showMax2D) * 0.5);
  pointerBar.SetScrollPos(pointer);
  pointerText.Format("View Center Point:%d (%d - %d)", pointer, low, high);
  const int range = static_cast<int>(v.showMax2D - v.showMin2D);
  rangeBar.SetScrollPos(range);
  rangeText.Format("View Range:%d (%d - %d)", range, low, high);
  const int brightness = static_cast<int>(v.brightness2D);
  brightnessBar.SetScrollPos(brightness);
  brightnessText.Format("Brightness:%d (%d - %d)", brightness, -2047, 2047);
  // The contrast bar has 80 steps to a unit: a contrast of 1.5 stands at position 120, and the
  // bar's end of 400 is a contrast of 5. OnHScroll divides by the same 80, so the two must change
  // together.
  const int contrast = contourmap::truncInt(v.contrast2D * 80);
  contrastBar.SetScrollPos(contrast);
  contrastText.Format("Contrast%0.2f:%d(%d - %d)", v.contrast2D, contrast, 1, 400);
  minimum = static_cast<int>(v.showMin2D);
  maximum = static_cast<int>(v.showMax2D);
  maximumBar.SetScrollPos(maximum);
  minimumBar.SetScrollPos(minimum);
  graph.renderer = renderer;
  graph.hooks = hooks;
  Invalidate(FALSE);
  // Last, because it copies the members set above into the controls. Text typed but not yet
  // applied is overwritten here.
  UpdateData(FALSE);
}

// Needs a volume; callers check hasVolume first.
void CDlgAnaDat2DSetqv::setGreyWindow(long long low, long long high) {
  CAnaDataqv& v = *renderer->anaData;
  // The top is never below the bottom, which std::clamp requires of its bounds.
  const long long bottom = v.grayMin, top = std::max<long long>(v.grayMin, v.grayMax);
  v.showMin2D = std::clamp(low, bottom, top);
  // Uses the minimum just stored as its lower bound, so the order of these two lines keeps the
  // window from turning over. With data from 0 to 1000, -50 and 1200 become 0 and 1000, while 600
  // and 400 become 600 and 600.
  v.showMax2D = std::clamp(high, static_cast<long long>(v.showMin2D), top);
}

void CDlgAnaDat2DSetqv::keepUndoCopy() {
  // When no copy was kept, the earlier note stays, as it still describes the earlier copy.
  if (!renderer->anaData->_11keepUdAnaData()) return;
  m_undoVolume = renderer->anaData;
  m_undoShift = renderer->voxelShift;
  m_undoGain = renderer->voxelGain;
}

// A change of shift or gain is the sign that the rewrite took place; if both are as before, the
// note is left alone. The values noted are those from before the call. Going from shift 0 to 100
// notes 0; a zoom from gain 1 to 2 right after it notes shift 100 and gain 1.
template <class Rewrite>
void CDlgAnaDat2DSetqv::rewriteGrey(Rewrite rewrite) {
  const int shift = renderer->voxelShift;
  const double gain = renderer->voxelGain;
  rewrite();
  // A rewrite keeps its own undo copy just before it changes the voxels.
  if (renderer->voxelShift != shift || renderer->voxelGain != gain) {
    m_undoVolume = renderer->anaData;
    m_undoShift = shift;
    m_undoGain = gain;
  }
}

bool CDlgAnaDat2DSetqv::applyDialogValues() {
  if (!UpdateData(TRUE)) return false;
  if (!hasVolume()) return true;
  // -1 (no mode chosen) reaches the renderer as a code it does not know and changes nothing.
  renderer->setShowFocusScale(static_cast<unsigned>(greyMode));
  renderer->highQualityScaling = smoothing ? 1 : 0;
  rewriteGrey([this] { renderer->imageVoxelShift(voxelShift); });
  rewriteGrey([this] { renderer->imageVoxelZoom(voxelZoom); });
  // Set after the rewrites, so it is clamped to the data range as they leave it. Taking the
  // smaller of the two edits as the low end means a minimum of 500 with a maximum of 300 gives 300
  // to 300.
  setGreyWindow(std::min(maximum, minimum), maximum);
  return true;
}

void CDlgAnaDat2DSetqv::redrawViews() {
  if (!hasVolume()) return;
  // The hooks prepare the displays before the viewers below are invalidated, so that the repaint
  // finds them up to date.
  if (hooks) {
    hooks->updateVisiblePlaneDisplay();
    hooks->updateVisibleFullScreenDisplay();
  }
  renderer->anaData->viewerAnalyz2DInvalidate(1, nullptr, true);
  renderer->anaData->viewerSgmnt2DInvalidate(1, nullptr, true);
}

bool CDlgAnaDat2DSetqv::applySettings() {
  if (!hasVolume()) return true;
  CWaitCursor wait;
  // The controls are read before the undo copy is kept, so that text that cannot be read does
  // not replace the copy of an earlier change.
  if (!UpdateData(TRUE)) return false;
  // Kept before the window, shift and zoom are applied, so the copy holds the grey values as they
  // were. A rewrite below then notes its own shift and gain over this one.
  keepUndoCopy();
  renderer->highQualityScaling = smoothing ? 1 : 0;
  setGreyWindow(std::min(maximum, minimum), maximum);
  rewriteGrey([this] { renderer->imageVoxelShift(voxelShift); });
  rewriteGrey([this] { renderer->imageVoxelZoom(voxelZoom); });
  redrawViews();
  loadFromRenderer();
  return true;
}

// Shared by the five mode buttons. A click applies all the edits, not just the mode, so a pending
// shift or zoom takes effect too.
void CDlgAnaDat2DSetqv::onGreyMode() {
  if (!hasVolume()) return;
  CWaitCursor wait;
  if (!applyDialogValues()) return;
  redrawViews();
  loadFromRenderer();
}

void CDlgAnaDat2DSetqv::onApply() { applySettings(); }

void CDlgAnaDat2DSetqv::OnOK() {
  // A control that cannot be read keeps the window open with the user's text in it.
  if (!applySettings()) return;
  EndDialog(IDOK);
}

void CDlgAnaDat2DSetqv::onReset() {
  if (!hasVolume()) return;
  CWaitCursor wait;
  if (!applyDialogValues()) return;
  // Runs after the edits are applied, so it sees the volume with any new shift and zoom in it.
  renderer->checkDataRange();
  renderer->anaData->brightness2D = 0;
  redrawViews();
  loadFromRenderer();
}

void CDlgAnaDat2DSetqv::onCut() {
  if (!hasVolume()) return;
  if (AfxMessageBox("This  may affect pixel analysis results! Would you like to continue?", MB_YESNO) != IDYES)
    return;
  CWaitCursor wait;
  // Comes after the question, so that answering No leaves the earlier undo copy in place, and
  // before the cut, so that the copy holds the uncut state.
  keepUndoCopy();
  if (hooks) hooks->cutDisplayLimits();
  redrawViews();
  loadFromRenderer();
}

void CDlgAnaDat2DSetqv::onUndo() {
  if (!hasVolume()) return;
  // The volume is compared because the window can be pointed at another renderer after the note
  // was made; a shift and gain noted for one volume must not be given to another.
  if (renderer->anaData->_11getUdAnaDataLast() && m_undoVolume == renderer->anaData) {
    // The grey values are back as they were when the copy was kept, and so are the shift and
    // gain they carry; otherwise the next shift or zoom would be taken from the undone values.
    renderer->voxelShift = m_undoShift;
    renderer->voxelGain = m_undoGain;
  }
  // Runs whether or not a copy was restored.
  renderer->autoFocusView();
  redrawViews();
  loadFromRenderer();
}

void CDlgAnaDat2DSetqv::onFillFull() {
  if (!hasVolume()) return;
  CWaitCursor wait;
  // Unreadable text stops the fill before the undo copy is replaced.
  if (!UpdateData(TRUE)) return;
  keepUndoCopy();
  rewriteGrey([this] { renderer->imageVoxelFillFull(); });
  redrawViews();
  loadFromRenderer();
}

void CDlgAnaDat2DSetqv::onSmooth() {
  if (!UpdateData(TRUE) || !renderer) return;
  // Only the smoothing is passed on, and the controls are not loaded again, so numbers typed but
  // not applied stay in their boxes.
  renderer->highQualityScaling = smoothing ? 1 : 0;
  redrawViews();
}

void CDlgAnaDat2DSetqv::onShowMarks() {
  if (!UpdateData(TRUE) || !renderer) return;
  renderer->_clean3PlaneColor();
  renderer->setShowColorCodeMarks(showMarks);
  // Asked only when marks are being switched on in a mode other than 0; answering No keeps the
  // mode and still shows the marks.
  if (showMarks && renderer->focusScale != 0 &&
      AfxMessageBox("Marks of data points are shown in 256-gray-scale display! Would you like to set?", MB_YESNO) ==
          IDYES) {
    renderer->focusScale = 0;
    // The radio buttons follow, so that the next apply does not bring the old mode back.
    greyMode = 0;
    // Sets the buttons alone and leaves the edits untouched. The range covers all five modes
    // because their identifiers run without a gap from IDC_G256 to IDC_GRAW.
    CheckRadioButton(IDC_G256, IDC_GRAW, IDC_G256);
  }
  redrawViews();
}

void CDlgAnaDat2DSetqv::OnHScroll(UINT code, UINT pos, CScrollBar* bar) {
  // A message without a bar gets 0, which matches no case, and goes straight to the base class.
  const int id = bar ? bar->GetDlgCtrlID() : 0;
  const int thumb = thumbOf(pos);
  // Turns a scroll code into a new value without storing it; `moved` tells the caller whether
  // there is one. With brightness 40, a page right gives 50. The release code SB_THUMBPOSITION
  // counts only for bars that pass true; for the others the tracking messages have already set the
  // value.
  auto step = [code, thumb](int current, int line, int page, bool thumbPosition, bool& moved) {
    moved = true;
    switch (code) {
      case SB_LINELEFT: return current - line;
      case SB_LINERIGHT: return current + line;
      case SB_PAGELEFT: return current - page;
      case SB_PAGERIGHT: return current + page;
      case SB_THUMBTRACK: return thumb;
      case SB_THUMBPOSITION:
        if (thumbPosition) return thumb;
        break;
      default: break;
    }
    moved = false;
    return current;
  };
  if (hasVolume()) {
    CAnaDataqv& v = *renderer->anaData;
    bool moved = false;
    switch (id) {
      case IDC_BRIGHTNESS_BAR: {
        const int b = step(static_cast<int>(v.brightness2D), 1, 10, true, moved);
        if (moved) v.brightness2D = std::clamp(b, -2046, 2046);
        break;
      }
      case IDC_CONTRAST_BAR: {
        // Steps from the bar's position, not from the contrast itself, so the arithmetic stays in
        // whole steps of 1/80: from 120 a line right gives 121, a contrast of 1.5125.
        const int p = step(contrastBar.GetScrollPos(), 1, 2, false, moved);
        if (moved) v.contrast2D = std::clamp(p, 1, 400) / 80.0;
        break;
      }
      case IDC_POINTER_BAR: {
        const int p = step(static_cast<int>((v.showMin2D + v.showMax2D) * 0.5), 1, 10, false, moved);
        if (moved) renderer->setNewDisplayPointer(p);
        break;
      }
      case IDC_RANGE_BAR: {
        const int width = static_cast<int>(v.showMax2D - v.showMin2D);
        int w = step(width, 2, 10, true, moved);
        // Tested on the raw thumb before the limits below are applied. Otherwise a thumb resting
        // on a width of 0 would be raised to 2 and count as a change.
        if (moved && (code == SB_THUMBTRACK || code == SB_THUMBPOSITION) && thumb == width) moved = false;
        // Keeps the width within the data range but at least 2, the lower limit winning. With data
        // from 0 to 1000 and a width of 996, a page right asks for 1006 and gets 1000.
        w = std::max(2, std::min<int>(w, static_cast<int>(v.grayMax - v.grayMin)));
        if (moved && w != width) renderer->setNewDisplayRange(w);
        else moved = false;
        break;
      }
      case IDC_MAXIMUM_BAR: {
        const int high = step(static_cast<int>(v.showMax2D), 1, 10, false, moved);
        // The low end gives way when the maximum is pulled below it: with a window of 300 to 800,
        // a thumb at 200 gives 200 to 200.
        if (moved) setGreyWindow(std::min<long long>(v.showMin2D, high), high);
        break;
      }
      case IDC_MINIMUM_BAR: {
        const int low = step(static_cast<int>(v.showMin2D), 1, 10, false, moved);
        // Here the maximum stays fixed and stops the minimum: with a window of 300 to 800, a thumb
        // at 900 gives 800 to 800.
        if (moved) setGreyWindow(std::min<long long>(v.showMax2D, low), v.showMax2D);
        break;
      }
      default: break;
    }
    // The end of a gesture and codes a bar does not follow change nothing and redraw nothing.
    if (moved) {
      redrawViews();
      // Also moves the thumb, since a scroll bar control does not keep a new position by itself,
      // and shows the value after clamping.
      loadFromRenderer();
    }
  }
  CDialog::OnHScroll(code, pos, bar);
}
