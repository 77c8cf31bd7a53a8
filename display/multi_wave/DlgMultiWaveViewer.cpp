// The multi-wave viewer and its display control: the epoch's waves, the virtual-channel maker
// and the waveform settings.
#include "display/multi_wave/DlgMultiWaveViewer.h"

#include "afx/MessageBox.h"
#include "dataset/channel/MDChannelqv.h"
#include "display/multi_wave/DlgMutiWavMaker.h"
#include "display/multi_wave/DlgShowDataEditor.h"
#include "display/multi_wave/MultiLineViewerImpl.h"
#include "display/multi_wave/WaveDataChnl.h"

// Explicit instantiation emits the members of both templates in this translation unit, so their
// definitions have to be visible by this point.
template class CMultiLineDisplay<CDrawWaveMCqv>;
template class CMultiLineViewer<CStatMultiWaveqv>;

using V = CDlgMultiWaveViewer;

namespace {

const afxui::DialogTemplateRegistration registerViewer(multi_line_viewer::dialogTemplate(
    {.id = V::IDD, .caption = "Multi-Wave Viewer", .okText = "Exit", .addText = "Add Wave", .displayTop = 58,
     .displayHeight = 194}));

const afxui::MenuTemplateRegistration registerViewerMenu(multi_line_viewer::menuTemplate(
    V::ID_MOVE_FORWARD, V::ID_MOVE_BACKWARD, V::ID_STOP_MOVING, V::ID_ADD_CHANNEL, V::ID_MAKE_VIRTUAL,
    V::ID_ADD_VIRTUAL_SENSOR, {}));

}  // namespace

// ---- Display control ----

CStatMultiWave::~CStatMultiWave() { epoch = nullptr; }

bool CStatMultiWave::hasEntries() { return drawer.hasData2Draw() != 0; }

void CStatMultiWave::drawBaseline(CDC* dc, CRect client) { drawer.drawBaseline(dc, client); }

void CStatMultiWave::drawAxis(CDC* dc, CRect client) { drawer.drawAxis(dc, client); }

BEGIN_MESSAGE_MAP(CStatMultiWaveqv, CStatic)
  ON_WM_PAINT()
END_MESSAGE_MAP()

CStatMultiWaveqv::~CStatMultiWaveqv() = default;

// The epoch is tested before its lead wave is asked for, so a display with no epoch bound paints
// with false instead of dereferencing null.
void CStatMultiWaveqv::OnPaint() { paintDisplay(drawer.epoch && drawer.epoch->getLeadShowData()); }

// ---- Viewer ----

IMPLEMENT_DYNAMIC(CDlgMultiWaveViewer, CDialogEx)

BEGIN_MESSAGE_MAP(CDlgMultiWaveViewer, Base)
  ON_BN_CLICKED(V::IDC_ADD_WAVE, &V::OnAddWave)
  ON_COMMAND(V::ID_WAVEFORM_SETTINGS, &V::OnWaveformSettings)
  ON_COMMAND(V::ID_ADD_CHANNEL, &V::OnAddWave)
  ON_COMMAND(V::ID_MAKE_VIRTUAL, &V::OnMakeVirtual)
  ON_COMMAND(V::ID_ADD_VIRTUAL_SENSOR, &V::OnNothing)
  ON_COMMAND(V::ID_MOVE_FORWARD, &V::OnMoveForwardCommand)
  ON_COMMAND(V::ID_MOVE_BACKWARD, &V::OnBackward)
  ON_COMMAND(V::ID_STOP_MOVING, &V::OnStop)
END_MESSAGE_MAP()

CDlgMultiWaveViewer::CDlgMultiWaveViewer(CWnd* parent) : Base(IDD, "Multi-wave viewer", 21004, parent) {}

// The virtual maker goes first because it holds a raw pointer back to this viewer. The window is
// destroyed here, while the members of this class still exist for messages sent during
// destruction.
CDlgMultiWaveViewer::~CDlgMultiWaveViewer() {
  virtualMaker.reset();
  waveDisplay.drawer.epoch = nullptr;  // the epoch belongs to the facade or the caller
  DestroyWindow();
}

// The link runs both ways, drawer to epoch and epoch to drawer. An epoch being replaced loses its
// back pointer first, or it would go on referring to a drawer that now shows another one. Binding
// the same epoch again skips that step, and null just unbinds.
void CDlgMultiWaveViewer::bindEpoch(CWaveDataEpochqv* epoch) {
  if (waveDisplay.drawer.epoch && waveDisplay.drawer.epoch != epoch) waveDisplay.drawer.epoch->drawer = nullptr;
  waveDisplay.epoch = epoch;
  waveDisplay.drawer.epoch = epoch;
  if (epoch) epoch->drawer = &waveDisplay.drawer;
}

void CDlgMultiWaveViewer::listEntries() {
  if (waveDisplay.epoch)
    for (CWaveDataChnlqv* w : waveDisplay.epoch->waves)
      if (w) waveList.AddString(w->name);
}

// Without a lead wave, index is left untouched and the caller has to go by the false result. A
// lead wave that has no channel still counts as data and is captioned with 0 samples.
bool CDlgMultiWaveViewer::describeLead(INT64& index) {
  CDrawWaveMCqv& d = waveDisplay.drawer;
  CWaveDataChnlqv* lead = d.epoch ? d.epoch->getLeadShowData() : nullptr;
  if (!lead) {
    caption = "Multi-wave Viewer (No data)";
    return false;
  }
  const INT64 n = lead->channel ? lead->channel->getTotalSample() : 0;
  caption.Format("Multi-wave Viewer (Sample:%I64d Pre-trigger:%I64d SR:%0.3f", n, lead->preTrigPts,
                 lead->sampleRate);
  index = d.epoch->leadWaveID;
  return true;
}

bool CDlgMultiWaveViewer::selectLead(int sel) {
  CWaveDataEpochqv* e = waveDisplay.epoch;
  if (!e || sel < 0) return false;
  e->setLeadWaveID(sel);
  return true;
}

void CDlgMultiWaveViewer::deleteLead() {
  if (waveDisplay.epoch && waveDisplay.epoch->getLeadShowData()) waveDisplay.epoch->deleteShowWaveData(-1);
}

// Gives the last sample index, not the count: a longestSamples of 1000 gives 999, and 0 would give
// -1, which is raised to 0. No epoch gives 0 as well.
INT64 CDlgMultiWaveViewer::movieEnd() {
  CWaveDataEpochqv* e = waveDisplay.epoch;
  if (!e) return 0;
  e->getSampleRange();
  return std::max<INT64>(e->longestSamples - 1, 0);
}

// A point the drawer does not map gives 0, the same value as the first sample.
INT64 CDlgMultiWaveViewer::sampleAt(CPoint p) {
  INT64 s = 0;
  if (!waveDisplay.drawer.getMultiWaveSelect4MousePt(p, s)) return 0;
  return s;
}

void CDlgMultiWaveViewer::openDrawing() { waveDisplay.drawer.openFaceAnaDataStd(); }

void CDlgMultiWaveViewer::saveDrawing() { waveDisplay.drawer.saveDrawWaveMc(); }

void CDlgMultiWaveViewer::OnSelectPen() {
  if (!waveDisplay.epoch) return;
  CWaveDataChnlqv* lead = waveDisplay.epoch->getLeadShowData();
  choosePen(lead ? &lead->pen : nullptr);
}

void CDlgMultiWaveViewer::OnAddWave() {
  applyControls();
  CWaveDataEpochqv* e = waveDisplay.epoch;
  if (!e) return;
  CDlgMutiWavMaker maker(this);
  maker.currentDataGetter = e->currentDataGetter;
  maker.epoch = e;
  // Both add buttons of the maker end it with IDOK. The controls and the display are refreshed
  // below even when the user left with Exit.
  if (maker.DoModal() == IDOK && !e->waves.empty()) e->setLeadWaveID2Front();
  updateControls();
  redraw(TRUE);
}

void CDlgMultiWaveViewer::OnMakeVirtual() {
  applyControls();
  CWaveDataEpochqv* e = waveDisplay.epoch;
  if (!e) return;
  // The maker is modeless, built on first use and then reused. It is stored only after Create
  // succeeds, so a failed attempt leaves virtualMaker null and the next command tries again.
  if (!virtualMaker) {
    auto made = std::make_unique<CDlgMutiWavMakerVirtual>(nullptr);
    if (!made->Create(CDlgMutiWavMakerVirtual::IDD, nullptr)) {
      AfxMessageBox("Error creating Dialog!");
      return;
    }
    virtualMaker = std::move(made);
  }
  // Set on each command, because bindEpoch may have switched the epoch since the maker was last
  // shown.
  virtualMaker->viewer = this;
  virtualMaker->currentDataGetter = e->currentDataGetter;
  virtualMaker->epoch = e;
  // Create ran OnInitDialog before the getter was set, so the lists were filled from no dataset.
  // They are filled once more here; later commands keep the user's choices until an update button
  // is pressed.
  if (virtualMaker->firstShow) {
    virtualMaker->updateData1();
    virtualMaker->updateData2();
    virtualMaker->firstShow = 0;
  }
  virtualMaker->ShowWindow(SW_SHOW);
  virtualMaker->SetForegroundWindow();
}

void CDlgMultiWaveViewer::OnWaveformSettings() {
  if (!waveDisplay.epoch) return;
  CWaveDataChnlqv* lead = waveDisplay.epoch->getLeadShowData();
  if (!lead) {
    AfxMessageBox("No data for editing!?");
    return;
  }
  CDlgShowDataEditor editor(this);
  editor.waveName = lead->name;
  editor.wave = lead;
  editor.stepControl = &waveDisplay;
  editor.redrawControl = &waveDisplay;
  editor.DoModal();
  updateControls();
}
