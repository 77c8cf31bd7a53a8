// The document's virtual-channel commands: the wave displays and the managers of wave groups 1 to
// 9 of the current trial, the manager of the trial's whole wave package, and the redraw after the
// virtual channels changed.
#include "afxui/CmdUI.h"
#include "app/SoravexDoc.h"
#include "dataset/megdata/MEGDataqv.h"
#include "dataset/trial/MDTrialqv.h"
#include "display/virtual_spectrum/VirtSpctmShow2DFace.h"
#include "render3d/source_coherence_show_3d_d3d/FaceSourceCoherence3DDx.h"
#include "source/source_coherence/SrcCohFace.h"
#include "source/source_coherence_maker/VirtSrcCohMaker.h"
#include "virtual_sensors/virtual_sensor_data/FaceVirtChnlWave.h"
#include "virtual_sensors/virtual_sensor_data/PkgFaceVirtChnlWave.h"
#include "virtual_sensors/virtual_sensor_maker_spectrum/MEGCellAsmWave2VirtSpctm.h"

#include <new>

namespace {

// The show command of each wave group, then its analysis command; the analysis of group 1 also
// opens the statistics, the others show the group as its show command does.
constexpr UINT kShowIds[9] = {276, 33082, 33085, 33089, 33093, 33097, 33101, 33105, 33109};
// The three id tables run in parallel: index k belongs to group k + 1, so 33086 at index 2 is the
// analysis command of group 3. The ids here and the ranges in the message map must change
// together. An id that is mapped but missing from the tables resolves to group 0, which leaves its
// command disabled and without effect.
constexpr UINT kAnalysisIds[9] = {33073, 33083, 33086, 33090, 33094, 33098, 33102, 33106, 33110};
// The manager command of each wave group.
constexpr UINT kManagerIds[9] = {33010, 33081, 33084, 33088, 33092, 33096, 33100, 33104, 33108};

}  // namespace

// The document can be created at run time through its class information, which needs a constructor
// without arguments. The wave commands use range entries even for a single id, such as 276 to 276,
// because a range handler receives the id as an argument. One handler can thus serve nine groups
// and look up which one was meant.
IMPLEMENT_DYNCREATE(CSoravexDoc01VirtualChnl, CSoravexDoc)

BEGIN_MESSAGE_MAP(CSoravexDoc01VirtualChnl, CSoravexDoc)
  ON_COMMAND_RANGE(276, 276, &CSoravexDoc01VirtualChnl::onVirtualWaveShow)
  ON_UPDATE_COMMAND_UI_RANGE(276, 276, &CSoravexDoc01VirtualChnl::onUpdateVirtualWaveShow)
  ON_COMMAND_RANGE(33073, 33073, &CSoravexDoc01VirtualChnl::onVirtualWaveShow)
  ON_UPDATE_COMMAND_UI_RANGE(33073, 33073, &CSoravexDoc01VirtualChnl::onUpdateVirtualWaveShow)
  ON_COMMAND(33111, &CSoravexDoc01VirtualChnl::onVirtualWaveGroupManagers)
  ON_UPDATE_COMMAND_UI(33111, &CSoravexDoc01VirtualChnl::onUpdateVirtualWaveGroupManagers)
  ON_COMMAND_RANGE(33010, 33010, &CSoravexDoc01VirtualChnl::onVirtualWaveManager)
  ON_UPDATE_COMMAND_UI_RANGE(33010, 33010, &CSoravexDoc01VirtualChnl::onUpdateVirtualWaveManager)
  // Groups 2 to 9: each manager id is followed by the group's show and analysis ids.
  ON_COMMAND_RANGE(33081, 33081, &CSoravexDoc01VirtualChnl::onVirtualWaveManager)
  ON_UPDATE_COMMAND_UI_RANGE(33081, 33081, &CSoravexDoc01VirtualChnl::onUpdateVirtualWaveManager)
  ON_COMMAND_RANGE(33084, 33084, &CSoravexDoc01VirtualChnl::onVirtualWaveManager)
  ON_UPDATE_COMMAND_UI_RANGE(33084, 33084, &CSoravexDoc01VirtualChnl::onUpdateVirtualWaveManager)
  ON_COMMAND_RANGE(33088, 33088, &CSoravexDoc01VirtualChnl::onVirtualWaveManager)
  ON_UPDATE_COMMAND_UI_RANGE(33088, 33088, &CSoravexDoc01VirtualChnl::onUpdateVirtualWaveManager)
  ON_COMMAND_RANGE(33092, 33092, &CSoravexDoc01VirtualChnl::onVirtualWaveManager)
  ON_UPDATE_COMMAND_UI_RANGE(33092, 33092, &CSoravexDoc01VirtualChnl::onUpdateVirtualWaveManager)
  ON_COMMAND_RANGE(33096, 33096, &CSoravexDoc01VirtualChnl::onVirtualWaveManager)
  ON_UPDATE_COMMAND_UI_RANGE(33096, 33096, &CSoravexDoc01VirtualChnl::onUpdateVirtualWaveManager)
  ON_COMMAND_RANGE(33100, 33100, &CSoravexDoc01VirtualChnl::onVirtualWaveManager)
  ON_UPDATE_COMMAND_UI_RANGE(33100, 33100, &CSoravexDoc01VirtualChnl::onUpdateVirtualWaveManager)
  ON_COMMAND_RANGE(33104, 33104, &CSoravexDoc01VirtualChnl::onVirtualWaveManager)
  ON_UPDATE_COMMAND_UI_RANGE(33104, 33104, &CSoravexDoc01VirtualChnl::onUpdateVirtualWaveManager)
  ON_COMMAND_RANGE(33108, 33108, &CSoravexDoc01VirtualChnl::onVirtualWaveManager)
  ON_UPDATE_COMMAND_UI_RANGE(33108, 33108, &CSoravexDoc01VirtualChnl::onUpdateVirtualWaveManager)
  ON_COMMAND_RANGE(33082, 33083, &CSoravexDoc01VirtualChnl::onVirtualWaveShow)
  ON_UPDATE_COMMAND_UI_RANGE(33082, 33083, &CSoravexDoc01VirtualChnl::onUpdateVirtualWaveShow)
  ON_COMMAND_RANGE(33085, 33086, &CSoravexDoc01VirtualChnl::onVirtualWaveShow)
  ON_UPDATE_COMMAND_UI_RANGE(33085, 33086, &CSoravexDoc01VirtualChnl::onUpdateVirtualWaveShow)
  ON_COMMAND_RANGE(33089, 33090, &CSoravexDoc01VirtualChnl::onVirtualWaveShow)
  ON_UPDATE_COMMAND_UI_RANGE(33089, 33090, &CSoravexDoc01VirtualChnl::onUpdateVirtualWaveShow)
  ON_COMMAND_RANGE(33093, 33094, &CSoravexDoc01VirtualChnl::onVirtualWaveShow)
  ON_UPDATE_COMMAND_UI_RANGE(33093, 33094, &CSoravexDoc01VirtualChnl::onUpdateVirtualWaveShow)
  ON_COMMAND_RANGE(33097, 33098, &CSoravexDoc01VirtualChnl::onVirtualWaveShow)
  ON_UPDATE_COMMAND_UI_RANGE(33097, 33098, &CSoravexDoc01VirtualChnl::onUpdateVirtualWaveShow)
  ON_COMMAND_RANGE(33101, 33102, &CSoravexDoc01VirtualChnl::onVirtualWaveShow)
  ON_UPDATE_COMMAND_UI_RANGE(33101, 33102, &CSoravexDoc01VirtualChnl::onUpdateVirtualWaveShow)
  ON_COMMAND_RANGE(33105, 33106, &CSoravexDoc01VirtualChnl::onVirtualWaveShow)
  ON_UPDATE_COMMAND_UI_RANGE(33105, 33106, &CSoravexDoc01VirtualChnl::onUpdateVirtualWaveShow)
  ON_COMMAND_RANGE(33109, 33110, &CSoravexDoc01VirtualChnl::onVirtualWaveShow)
  ON_UPDATE_COMMAND_UI_RANGE(33109, 33110, &CSoravexDoc01VirtualChnl::onUpdateVirtualWaveShow)
  // The spare menu's sensor commands: reached only through their ids, they do nothing.
  ON_COMMAND(273, &CSoravexDoc01VirtualChnl::onAddVirtualMegSensor)
  ON_UPDATE_COMMAND_UI(273, &CSoravexDoc01VirtualChnl::onUpdateHasData)
  ON_COMMAND(277, &CSoravexDoc01VirtualChnl::onEditVirtualSensor)
  ON_UPDATE_COMMAND_UI(277, &CSoravexDoc01VirtualChnl::onUpdateHasData)
  ON_COMMAND(280, &CSoravexDoc01VirtualChnl::onSetAllVirtualSensorVisible)
  ON_COMMAND(278, &CSoravexDoc01VirtualChnl::onAllVirtualChannelsUpdate)
  ON_UPDATE_COMMAND_UI(278, &CSoravexDoc01VirtualChnl::onUpdateHasData)
  ON_COMMAND(279, &CSoravexDoc01VirtualChnl::onAllVirtualChannelsUpdate)
  ON_UPDATE_COMMAND_UI(279, &CSoravexDoc01VirtualChnl::onUpdateHasData)
  ON_COMMAND(340, &CSoravexDoc01VirtualChnl::onComputeVirtualWaveCoherence)
  ON_UPDATE_COMMAND_UI(340, &CSoravexDoc01VirtualChnl::onUpdateComputeVirtualWaveCoherence)
  ON_COMMAND(33012, &CSoravexDoc01VirtualChnl::onVirtualWaveCoherenceManager)
  ON_UPDATE_COMMAND_UI(33012, &CSoravexDoc01VirtualChnl::onUpdateVirtualWaveCoherenceManager)
  ON_COMMAND(341, &CSoravexDoc01VirtualChnl::onComputeVirtualSpectralCoherence)
  ON_UPDATE_COMMAND_UI(341, &CSoravexDoc01VirtualChnl::onUpdateComputeVirtualSpectralCoherence)
  ON_COMMAND(342, &CSoravexDoc01VirtualChnl::onShowVirtualWaveCoherence3D)
  ON_UPDATE_COMMAND_UI(342, &CSoravexDoc01VirtualChnl::onUpdateShowVirtualWaveCoherence3D)
  ON_COMMAND(339, &CSoravexDoc01VirtualChnl::onShowVirtualSpectrum)
  ON_UPDATE_COMMAND_UI(339, &CSoravexDoc01VirtualChnl::onUpdateShowVirtualSpectrum)
  ON_COMMAND(274, &CSoravexDoc01VirtualChnl::onComputeVirtualWaveStd)
  ON_UPDATE_COMMAND_UI(274, &CSoravexDoc01VirtualChnl::onUpdateHasData)
  ON_COMMAND(33056, &CSoravexDoc01VirtualChnl::onComputeVirtualWaveProf)
  ON_UPDATE_COMMAND_UI(33056, &CSoravexDoc01VirtualChnl::onUpdateHasData)
  ON_COMMAND(338, &CSoravexDoc01VirtualChnl::onComputeVirtualSpectrum)
  ON_UPDATE_COMMAND_UI(338, &CSoravexDoc01VirtualChnl::onUpdateComputeVirtualSpectrum)
END_MESSAGE_MAP()

CSoravexDoc01VirtualChnl::CSoravexDoc01VirtualChnl() = default;

CSoravexDoc01VirtualChnl::~CSoravexDoc01VirtualChnl() = default;

// Searches the show and analysis tables together, so both commands of a group give the same
// number. For example, 33090 matches kAnalysisIds[3] and returns 4. The result counts from 1,
// which keeps 0 free to mean that the id belongs to no group.
int CSoravexDoc01VirtualChnl::waveGroupOf(UINT id) {
  for (int k = 0; k < 9; ++k)
    if (kShowIds[k] == id || kAnalysisIds[k] == id) return k + 1;
  return 0;
}

// Does the same search for the manager ids, which waveGroupOf does not know: 33088 is found at
// index 3 and gives group 4, while the show id 33089 gives 0 here.
int CSoravexDoc01VirtualChnl::waveManagerGroupOf(UINT id) {
  for (int k = 0; k < 9; ++k)
    if (kManagerIds[k] == id) return k + 1;
  return 0;
}

// Tells whether the current trial holds a wave set for the group, counted from 1. Missing data, a
// missing trial and a group outside 1 to 9 all yield false. The range test stands before the
// lookup because the lookup takes group - 1, so group 0 would otherwise ask for index -1.
bool CSoravexDoc01VirtualChnl::hasWaveSet(int group) {
  CMEGDataqv* data = getCurrentData();
  CMDTrialqv* trial = data ? data->getTrialqv(-1) : nullptr;
  return trial && group >= 1 && group <= 9 && trial->getFaceVirtChnlWave(group - 1, 0) != nullptr;
}

// Opens the display of one group, with analysis 1 to open the statistics as well and 0 for the
// waves alone. The range check must come first, since group - 1 indexes two member arrays; an id
// that resolved to group 0 ends here.
void CSoravexDoc01VirtualChnl::showWaveGroup(int group, int analysis) {
  if (group < 1 || group > 9) return;
  // A reference to the array slot, not a copy of the pointer: the display created on the next line
  // is thereby stored in the document, and a later command for the same group finds it again.
  CVirtualSensorWave2DShowFaceqv*& show = m_pVirtualWaveShow[group - 1];
  if (!show) show = new (std::nothrow) CVirtualSensorWave2DShowFaceqv;
  // A failed allocation shows up as a null pointer because of std::nothrow and ends the command
  // quietly. The data checks come after the creation, so a display made while no dataset is open
  // stays in its slot for the next call.
  if (!show || !m_pDataSets || m_pDataSets->getTotalDataset() == 0 || !getCurrentData()) return;
  // Runs before the display is opened, because the next call hands over two of the document's
  // callback members.
  setDataCallbacks();
  show->showDlgVirtSnsWave(group - 1, m_pDataSets, m_cbNewDocumentAndSave, m_cbAddDatasetsToDocument);
  // Follows the opening of the display and passes the analysis slot of this same group, so the
  // groups do not share one analysis state.
  show->setVirtualSensorAnalysis(&m_virtualAnalysis[group - 1], analysis);
}

// Turns the command id into a group and a mode: 33073 gives group 1 with analysis 1, whereas 33083
// gives group 2 with analysis 0, the same call as its show id 33082.
void CSoravexDoc01VirtualChnl::onVirtualWaveShow(UINT id) {
  // Only the analysis of group 1 opens the statistics at once.
  showWaveGroup(waveGroupOf(id), id == kAnalysisIds[0] ? 1 : 0);
}

// Serves the show and analysis commands alike, so both are enabled exactly when the group's wave
// set exists in the current trial.
void CSoravexDoc01VirtualChnl::onUpdateVirtualWaveShow(CCmdUI* ui) {
  const int group = waveGroupOf(ui->m_nID);
  ui->Enable(group > 0 && hasWaveSet(group));
}

void CSoravexDoc01VirtualChnl::onVirtualWaveGroupManagers() {
  // The trial already open: the command makes none.
  CMEGDataqv* data = getCurrentData();
  // Uses getCurrentTrialPt, unlike the other wave handlers, which look the trial up with
  // getTrialqv(-1).
  CMDTrialqv* trial = data ? data->getCurrentTrialPt() : nullptr;
  if (!trial) return;
  setDataCallbacks();
  trial->getPkgFaceVirtChnlWave()->showDlgVirtWavePkgManager(nullptr);
}

// Looks at the number of wave sets in the whole trial instead of one group: a set in any group is
// enough to enable the package manager.
void CSoravexDoc01VirtualChnl::onUpdateVirtualWaveGroupManagers(CCmdUI* ui) {
  CMEGDataqv* data = getCurrentData();
  CMDTrialqv* trial = data ? data->getTrialqv(-1) : nullptr;
  ui->Enable(trial && trial->getTotalFaceVirtSnsWave() > 0);
}

// Opens the manager on the wave set itself, so the document keeps no dialog object for it, unlike
// the displays.
void CSoravexDoc01VirtualChnl::onVirtualWaveManager(UINT id) {
  const int group = waveManagerGroupOf(id);
  CMEGDataqv* data = getCurrentData();
  CMDTrialqv* trial = data ? data->getTrialqv(-1) : nullptr;
  // The test group > 0 guards the index: an unknown id gives group 0, which would become -1. A
  // group without a set leaves the pointer null and the command does nothing.
  CFaceVirtChnlWaveqv* set = trial && group > 0 ? trial->getFaceVirtChnlWave(group - 1, 0) : nullptr;
  if (set) set->showDlgVirtWaveManager(nullptr);
}

void CSoravexDoc01VirtualChnl::onUpdateVirtualWaveManager(CCmdUI* ui) {
  const int group = waveManagerGroupOf(ui->m_nID);
  ui->Enable(group > 0 && hasWaveSet(group));
}

// Shared by the commands that need a current dataset but no particular wave set, among them 273,
// 277, 278, 279, 274 and 33056.
void CSoravexDoc01VirtualChnl::onUpdateHasData(CCmdUI* ui) { ui->Enable(getCurrentData() != nullptr); }

void CSoravexDoc01VirtualChnl::onAddVirtualMegSensor() {}

void CSoravexDoc01VirtualChnl::onEditVirtualSensor() {}

void CSoravexDoc01VirtualChnl::onSetAllVirtualSensorVisible() {}

// Handles both 278 and 279 and computes nothing itself; it asks for a redraw through the callback.
// The callback is tested first because it may not be set, in which case the command has no effect.
void CSoravexDoc01VirtualChnl::onAllVirtualChannelsUpdate() {
  CMEGDataqv* data = getCurrentData();
  if (data && data->getCurrentTrialPt() && m_cbInvalidateVolumeViews) m_cbInvalidateVolumeViews(TRUE);
}

namespace {

// Accepts null, so the result of getCurrentData can be passed in directly and callers have one
// pointer to test instead of two.
CMDTrialqv* currentTrialOf(CMEGDataqv* data) { return data ? data->getTrialqv(-1) : nullptr; }

}  // namespace

// The coherence of waves depends on group 1 alone; sets in groups 2 to 9 do not enable it.
void CSoravexDoc01VirtualChnl::onUpdateComputeVirtualWaveCoherence(CCmdUI* ui) { ui->Enable(hasWaveSet(1)); }

// Repeats the condition of the update handler, so the command stays harmless if it arrives without
// the menu state having been refreshed. The maker is created on first use and then kept, so later
// calls reopen the same object.
void CSoravexDoc01VirtualChnl::onComputeVirtualWaveCoherence() {
  if (!hasWaveSet(1)) return;
  if (!m_pVirtWaveSrcCohMaker) m_pVirtWaveSrcCohMaker.reset(new (std::nothrow) CVirtWaveSrcCohMakerqv);
  if (m_pVirtWaveSrcCohMaker) m_pVirtWaveSrcCohMaker->showDlgVirtWaveCohSet(m_pDataSets);
}

void CSoravexDoc01VirtualChnl::onUpdateVirtualWaveCoherenceManager(CCmdUI* ui) {
  CMDTrialqv* trial = currentTrialOf(getCurrentData());
  ui->Enable(trial && trial->getFaceSrcCoh(0) != nullptr);
}

// Takes the first coherence set, index 0, and opens its manager; without a trial or a set the
// pointer is null and nothing happens.
void CSoravexDoc01VirtualChnl::onVirtualWaveCoherenceManager() {
  CMDTrialqv* trial = currentTrialOf(getCurrentData());
  if (CSrcCohFaceqv* set = trial ? trial->getFaceSrcCoh(0) : nullptr) set->showDlgSrcCoherenceManager(nullptr, nullptr);
}

// Delegates so that the 3D view and the manager are enabled by one condition, the presence of
// coherence set 0. If that condition changes, the check in onShowVirtualWaveCoherence3D must
// follow.
void CSoravexDoc01VirtualChnl::onUpdateShowVirtualWaveCoherence3D(CCmdUI* ui) {
  onUpdateVirtualWaveCoherenceManager(ui);
}

void CSoravexDoc01VirtualChnl::onShowVirtualWaveCoherence3D() {
  CMDTrialqv* trial = currentTrialOf(getCurrentData());
  if (!trial || !trial->getFaceSrcCoh(0)) return;
  if (!m_pSrcCoh3D) m_pSrcCoh3D.reset(new (std::nothrow) CFaceSourceCoherence3DDxqv);
  if (m_pSrcCoh3D) m_pSrcCoh3D->showDlgSrcCoh3D(m_pDataSets);
}

// Coherence of spectra needs a computed spectrum set at index 0, not a wave set.
void CSoravexDoc01VirtualChnl::onUpdateComputeVirtualSpectralCoherence(CCmdUI* ui) {
  CMDTrialqv* trial = currentTrialOf(getCurrentData());
  ui->Enable(trial && trial->getFaceVirtChnlSpctmqv(0) != nullptr);
}

void CSoravexDoc01VirtualChnl::onComputeVirtualSpectralCoherence() {
  CMDTrialqv* trial = currentTrialOf(getCurrentData());
  if (!trial || !trial->getFaceVirtChnlSpctmqv(0)) return;
  if (!m_pVirtSpctmCohMaker) m_pVirtSpctmCohMaker.reset(new (std::nothrow) CVirtSpctmCohMakerqv);
  if (m_pVirtSpctmCohMaker) m_pVirtSpctmCohMaker->showDlgVirtSpctmCohSet(m_pDataSets);
}

void CSoravexDoc01VirtualChnl::onUpdateShowVirtualSpectrum(CCmdUI* ui) {
  CMDTrialqv* trial = currentTrialOf(getCurrentData());
  ui->Enable(trial && trial->getFaceVirtChnlSpctmqv(0) != nullptr);
}

// Has the same precondition as the spectral coherence: spectrum set 0 must exist in the current
// trial.
void CSoravexDoc01VirtualChnl::onShowVirtualSpectrum() {
  CMDTrialqv* trial = currentTrialOf(getCurrentData());
  if (!trial || !trial->getFaceVirtChnlSpctmqv(0)) return;
  if (!m_pVirtSpctmShow) m_pVirtSpctmShow.reset(new (std::nothrow) CVirtSpctmShow2DFaceqv);
  if (m_pVirtSpctmShow) m_pVirtSpctmShow->showSpctmDlgActOneChnl(m_pDataSets, nullptr);
}

// Needs a dataset but no trial check here, matching onUpdateHasData. The active view is passed
// along with the datasets, which the spectrum command does not do.
void CSoravexDoc01VirtualChnl::onComputeVirtualWaveStd() {
  if (!getCurrentData()) return;
  if (!m_pWave2VirtWave) m_pWave2VirtWave.reset(new (std::nothrow) CMEGCellAsmWave2VirtWaveqv);
  if (m_pWave2VirtWave) m_pWave2VirtWave->showDlgWave2VirtWave(m_pDataSets, nullptr, nullptr, activeView());
}

// Follows the same course as onComputeVirtualWaveStd but keeps its own maker, so the two dialogs
// do not share an object.
void CSoravexDoc01VirtualChnl::onComputeVirtualWaveProf() {
  if (!getCurrentData()) return;
  if (!m_pWaveCxc2VirtWave) m_pWaveCxc2VirtWave.reset(new (std::nothrow) CMEGCellAsmWaveCxc2VirtWaveqv);
  if (m_pWaveCxc2VirtWave) m_pWaveCxc2VirtWave->showDlgWaveCxc2VirtWave(m_pDataSets, nullptr, nullptr, activeView());
}

// A current trial suffices here, because this command produces the spectra; asking for spectrum
// set 0, as the show command does, would block the first computation.
void CSoravexDoc01VirtualChnl::onUpdateComputeVirtualSpectrum(CCmdUI* ui) {
  ui->Enable(currentTrialOf(getCurrentData()) != nullptr);
}

void CSoravexDoc01VirtualChnl::onComputeVirtualSpectrum() {
  if (!currentTrialOf(getCurrentData())) return;
  if (!m_pWave2VirtSpctm) m_pWave2VirtSpctm.reset(new (std::nothrow) CMEGCellAsmWave2VirtSpctmqv);
  if (m_pWave2VirtSpctm) m_pWave2VirtSpctm->showDlgCmpVirtSnsSpctm(m_pDataSets, nullptr, nullptr);
}
