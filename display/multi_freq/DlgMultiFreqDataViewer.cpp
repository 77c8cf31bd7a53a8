// The multi-frequency viewer and its drawing control: the drawer's entries, the value kind, the
// frequency-data maker and the drawing file.
#include "display/multi_freq/DlgMultiFreqDataViewer.h"

#include "afx/MessageBox.h"
#include "afxui/CommonDialogs.h"
#include "display/multi_freq/DlgMultiFreqDataMaker.h"
#include "display/multi_wave/MultiLineViewerImpl.h"
#include "dsp/math/frequency_data/FreqDataChnl.h"

// Explicit instantiation puts the template members, whose bodies come from MultiLineViewerImpl.h,
// into this object file, where code that sees just the declarations can link to them.
template class CMultiLineDisplay<CDrawFreqMC>;
template class CMultiLineViewer<CStatMultiFreqqv>;

using V = CDlgMultiFreqDataViewer;

namespace {

const afxui::DialogTemplateRegistration registerViewer(multi_line_viewer::dialogTemplate(
    {.id = V::IDD, .caption = "Multi-Frequency Data Viewer", .okText = "OK", .addText = "Add Freq", .displayTop = 61,
     .displayHeight = 191}));

// The six move and add ids are passed by position and all have the same type, so swapping two of
// them still compiles but attaches the commands to the wrong menu items.
const afxui::MenuTemplateRegistration registerViewerMenu(multi_line_viewer::menuTemplate(
    V::ID_MOVE_FORWARD, V::ID_MOVE_BACKWARD, V::ID_STOP_MOVING, V::ID_ADD_CHANNEL, V::ID_MAKE_VIRTUAL,
    V::ID_ADD_VIRTUAL_SENSOR,
    {{V::ID_POWER_STYLE, "Show Power Style", {}},
     {0,
      "Data Type",
      {{V::ID_REAL_DATA, "Real Data", {}},
       {V::ID_IMAG_DATA, "Imaging Data", {}},
       {V::ID_POWER_DATA, "Power (Manitude)", {}},
       {V::ID_PHASE_DATA, "Phase (Angle)", {}}}}}));

}  // namespace

// ---- Display control ----

CStatMultiFreq::~CStatMultiFreq() = default;

bool CStatMultiFreq::hasEntries() { return !drawer.entries.empty(); }

void CStatMultiFreq::drawBaseline(CDC* dc, CRect) {
  // The pen belongs to the drawer. The old one is selected back before returning because GDI must
  // not be left with a pen selected that its owner may later delete.
  CPen* old = dc->SelectObject(&drawer.baselinePen);
  dc->MoveTo(drawer.waveX, drawer.waveY);
  dc->LineTo(drawer.waveX + drawer.waveWidth, drawer.waveY);
  dc->SelectObject(old);
}

void CStatMultiFreq::drawAxis(CDC* dc, CRect) { drawer.drawAxis(dc); }

BEGIN_MESSAGE_MAP(CStatMultiFreqqv, CStatic)
  ON_WM_PAINT()
END_MESSAGE_MAP()

CStatMultiFreqqv::~CStatMultiFreqqv() = default;

void CStatMultiFreqqv::OnPaint() { paintDisplay(drawer.getLeadShowData() != nullptr); }

// ---- Viewer ----

IMPLEMENT_DYNAMIC(CDlgMultiFreqDataViewer, CDialogEx)

BEGIN_MESSAGE_MAP(CDlgMultiFreqDataViewer, Base)
  ON_BN_CLICKED(V::IDC_ADD_WAVE, &V::onAddFreq)
  ON_COMMAND(V::ID_WAVEFORM_SETTINGS, &V::OnWaveformSettings)
  ON_COMMAND(V::ID_REAL_DATA, &V::OnRealData)
  ON_COMMAND(V::ID_IMAG_DATA, &V::OnImagData)
  ON_COMMAND(V::ID_POWER_DATA, &V::OnPowerData)
  ON_COMMAND(V::ID_PHASE_DATA, &V::OnPhaseData)
  ON_COMMAND(V::ID_POWER_STYLE, &V::OnPowerStyle)
  ON_COMMAND(V::ID_ADD_CHANNEL, &V::onAddFreq)
  ON_COMMAND(V::ID_MAKE_VIRTUAL, &V::onMakeVirtualChannel)
  ON_COMMAND(V::ID_ADD_VIRTUAL_SENSOR, &V::OnNothing)
  ON_COMMAND(V::ID_MOVE_FORWARD, &V::OnMoveForwardCommand)
  ON_COMMAND(V::ID_MOVE_BACKWARD, &V::OnBackward)
  ON_COMMAND(V::ID_STOP_MOVING, &V::OnStop)
END_MESSAGE_MAP()

CDlgMultiFreqDataViewer::CDlgMultiFreqDataViewer(CWnd* parent) : Base(IDD, "Multi-Frequency viewer", 11000, parent) {
  waveX = 20;
  waveY = 20;
  lineSize = 20;
  waveWidth = 20;
  showSelect = 0;
  m_movieUntilStopped = true;
}

CDlgMultiFreqDataViewer::~CDlgMultiFreqDataViewer() {
  // The maker holds raw pointers to this viewer and its drawer, so it goes first. The window
  // follows while the members attached to its controls still exist.
  maker.reset();
  DestroyWindow();
}

void CDlgMultiFreqDataViewer::listEntries() {
  for (CFreqShowData* e : waveDisplay.drawer.entries)
    if (e) waveList.AddString(e->name);
}

// Without a current entry this sets a caption, returns false and leaves index untouched. An entry
// that has lost its frequency data still counts as one and is captioned with zeros.
bool CDlgMultiFreqDataViewer::describeLead(INT64& index) {
  CDrawFreqMC& d = waveDisplay.drawer;
  CFreqShowData* lead = d.getLeadShowData();
  if (!lead) {
    caption = "Multi-Frequency Viewer (No data)";
    return false;
  }
  const CFreqDataChnlqv* f = lead->freqData;
  caption.Format("Multi-FrequencyViewer (Band:%I64d LF:%0.3f HF:%0.3f", f ? f->m_halfPts : INT64{0},
                 f ? f->m_freqMin : 0.0, f ? f->m_freqMax : 0.0);
  index = d.currentIndex;
  return true;
}

bool CDlgMultiFreqDataViewer::selectLead(int sel) {
  CDrawFreqMC& d = waveDisplay.drawer;
  // An empty drawer must be refused before the clamp, whose upper bound would be -1 and so below
  // its lower bound, which std::clamp does not allow. With 5 entries, a selection of 7 becomes 4.
  if (sel < 0 || d.entries.empty()) return false;
  d.currentIndex = std::clamp<INT64>(sel, 0, static_cast<INT64>(d.entries.size()) - 1);
  return true;
}

void CDlgMultiFreqDataViewer::deleteLead() {
  if (waveDisplay.drawer.getLeadShowData()) waveDisplay.drawer.deleteFreqShowData(-1);
}

// Gives the last point index of the longest entry: lengths 100 and 257 give 256. Entries without
// data are passed over, and with none left the result is 0, not -1.
INT64 CDlgMultiFreqDataViewer::movieEnd() {
  INT64 longest = 0;
  for (CFreqShowData* e : waveDisplay.drawer.entries) {
    if (!e || !e->freqData) continue;
    double* v = nullptr;
    INT64 n = 0;
    e->freqData->getFreqData(-1, v, n);
    if (v) longest = std::max(longest, n);
  }
  return std::max<INT64>(longest - 1, 0);
}

INT64 CDlgMultiFreqDataViewer::sampleAt(CPoint p) {
  CDrawFreqMC& d = waveDisplay.drawer;
  if (!d.getLeadShowData()) return 0;
  // Turns a display x into a point index. With waveX 20, a scale of 2 pixels per point and bgnID
  // 100, x = 50 gives 30 / 2 + 100 = 115. A tiny scale can push the quotient beyond what INT64
  // holds, where the cast would be undefined, so large values are held at 2^62 on either side.
  const double i = std::trunc((p.x - d.waveX) / d.shownFreqScale() + static_cast<double>(d.bgnID));
  return i > 9.0e18 ? INT64{1} << 62 : (i < -9.0e18 ? -(INT64{1} << 62) : static_cast<INT64>(i));
}

void CDlgMultiFreqDataViewer::openDrawing() { waveDisplay.drawer.openDrawFreqMc(); }

void CDlgMultiFreqDataViewer::saveDrawing() { waveDisplay.drawer.saveDrawFreqMc(); }

// The display is drawn again after the pen dialog: that dialog showed the pen being edited, so
// after a cancel the picture would keep a colour the wave no longer has.
void CDlgMultiFreqDataViewer::OnSelectPen() {
  CFreqShowData* lead = waveDisplay.drawer.getLeadShowData();
  choosePen(lead ? &lead->pen : nullptr);
}

void CDlgMultiFreqDataViewer::onAddFreq() {
  applyViewer();
  CDlgMultiFreqDataMaker run(this);
  // Both pointers must be set before DoModal, because OnInitDialog reads the operator from the
  // drawer and fills the lists from the datasets. The maker's viewer is left null, which makes it
  // end its modal loop instead of hiding.
  run.drawer = &waveDisplay.drawer;
  run.datasets = waveDisplay.drawer.datasets;
  if (run.DoModal() == IDOK)
    waveDisplay.drawer.currentIndex = static_cast<INT64>(waveDisplay.drawer.entries.size()) - 1;
  updateViewer();
  redraw(TRUE);
}

void CDlgMultiFreqDataViewer::onMakeVirtualChannel() {
  applyViewer();
  if (!maker) {
    // The maker is kept in the member once its window exists. After a failed Create the local
    // pointer destroys it, so the next command tries again.
    auto made = std::make_unique<CDlgMultiFreqDataMaker>(nullptr);
    if (!made->Create(CDlgMultiFreqDataMaker::IDD, nullptr)) {
      AfxMessageBox("Error creating Dialog!");
      return;
    }
    maker = std::move(made);
  }
  // Set on each showing, since the drawer's dataset list may be another one by now.
  maker->viewer = this;
  maker->drawer = &waveDisplay.drawer;
  maker->datasets = waveDisplay.drawer.datasets;
  // Create has already run OnInitDialog, but with no dataset list set, so the lists are filled
  // again on the first showing. Later showings keep the user's choices; the maker's "UpdateData"
  // buttons refresh them on request.
  if (maker->fillPending) {
    maker->updateData1();
    maker->updateData2();
    maker->fillPending = 0;
  }
  maker->ShowWindow(SW_SHOW);
  maker->SetForegroundWindow();
}

void CDlgMultiFreqDataViewer::OnWaveformSettings() {
  if (waveDisplay.drawer.getLeadShowData())
    updateViewer();
  else
    AfxMessageBox("No data for editing!?");
}

void CDlgMultiFreqDataViewer::setValueKind(int kind) {
  CWaitCursor wait;
  CDrawFreqMC& d = waveDisplay.drawer;
  d.valueKind = kind;
  // Choosing a kind also resets the style and the baseline, overriding an earlier
  // togglePowerStyle: kind 2 gives power style without a baseline, while 0, 1 and 3 give the plain
  // style with one. The dialog's showBaseline copies the display's flag so that the field and the
  // picture agree.
  d.powerStyle = kind == 2 ? 1 : 0;
  waveDisplay.showBaseline = kind == 2 ? 0 : 1;
  showBaseline = waveDisplay.showBaseline;
  if (GetSafeHwnd()) UpdateData(FALSE);
  redraw(TRUE);
}

// Switches the style and the baseline, in opposite directions, but leaves valueKind alone, so real
// or phase data can be shown in power style too. The command is ignored while the display window
// exists but is hidden.
void CDlgMultiFreqDataViewer::togglePowerStyle() {
  if (waveDisplay.GetSafeHwnd() && !waveDisplay.IsWindowVisible()) return;
  CWaitCursor wait;
  CDrawFreqMC& d = waveDisplay.drawer;
  d.powerStyle = d.powerStyle ? 0 : 1;
  waveDisplay.showBaseline = d.powerStyle ? 0 : 1;
  showBaseline = waveDisplay.showBaseline;
  if (GetSafeHwnd()) UpdateData(FALSE);
  redraw(TRUE);
}

void CDlgMultiFreqDataViewer::OnRealData() { setValueKind(0); }
void CDlgMultiFreqDataViewer::OnImagData() { setValueKind(1); }
void CDlgMultiFreqDataViewer::OnPowerData() { setValueKind(2); }
void CDlgMultiFreqDataViewer::OnPhaseData() { setValueKind(3); }
void CDlgMultiFreqDataViewer::OnPowerStyle() { togglePowerStyle(); }
