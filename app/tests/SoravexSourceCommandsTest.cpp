// The document's Source and Network commands: when each is enabled, that each scan makes its
// localisation facade once (the filter first where the scan filters), the source image manager
// and processing of the current trial, the linked slice windows of "Active MSI...", and the
// volume source network commands.
#include "app/SoravexDoc.h"

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <string>
#include <vector>

#include "afx/ProfileSettings.h"
#include "afxui/CmdUI.h"
#include "afxui/Menu.h"
#include "afxui/Ui.h"
#include "analysis/data_process/MEGDataProcFace.h"
#include "anatomy/analysis_data/AnaData9File.h"
#include "anatomy/analysis_data/FaceAnaData9File.h"
#include "anatomy/analysis_data_process/AnaDatProcess.h"
#include "app/MainFrm.h"
#include "app/SoravexApp.h"
#include "dataset/channel/MDChannelqv.h"
#include "dataset/megdata/MEGDataqv.h"
#include "dataset/trial/MDTrialqv.h"
#include "outside/meg_volumetric_localize_amplitude_cxc/DlgVolumLocalizeWaveAmpCxc.h"
#include "source/meg_volumetric_localize/MEGVolumetricLocalizeFace.h"
#include "source/meg_volumetric_localize_trigger_class_markers/MEGVolumetricLocalizeTrgClsMkxFace.h"
#include "source/scan_pipelines/meg_basic_process/MEGVolumLocalqvTimeqv.h"
#include "source/scan_pipelines/meg_basic_process_trigger_class_markers/MEGVolumLocalTrgClsMks.h"
#include "outside/meg_volumetric_localize_amplitude_cxc/MEGVolumetricLocalizeAmpCxcFace.h"
#include "source/scan_pipelines/meg_basic_process_amplitude_cxc/MEGAmpCxcSrcPrcs.h"
#include "display/slice_renderer/AtmDta2DRnd.h"
#include "source/volume_source_coherence_image/FaceVolumSourceCoherenceImage.h"
#include "source/volume_source_coherence_image/VolumSourcCoherencImag.h"
#include "source/volume_source_image/FaceVolumSourceImage.h"
#include "app/tests/ProgramFixture.h"
#include "testsupport/TestSupport.h"

namespace {

// The document with its volume list within reach.
struct Doc : CSoravexDocqv {
  using CSoravexDoc::m_pAnaData;
};

// One trial of three MEG channels of 100 samples.
CMEGDataqv* dataset() {
  auto* data = new CMEGDataqv();
  EXPECT_EQ(data->initMEGData(1, 3, 100), 1);
  CMDTrialqv* trial = data->getMDTrial(0);
  for (int c = 0; c < 3; ++c) {
    programtest::makeMegChannel(trial, c, std::vector<double>(100, c + 1.0));
  }
  EXPECT_EQ(data->checkInitChnlParam(trial), 1);
  data->getMEGRecordInfoqv()->sampleRate = 1000.0;
  return data;
}

// A volume list of one 2 x 2 x 2 volume.
CFaceAnaDataqv* volumes() {
  auto* list = new CFaceAnaDataqv;
  auto* volume = new CAnaDataqv;
  volume->setNewName(CString("head"));
  volume->setVoxels(new WORD[8](), 2, 2, 2);
  EXPECT_EQ(list->addAnaData(-1, volume), 1);
  return list;
}

class SourceCommandsTest : public programtest::ProgramFixture {
 protected:
  static bool enabled(CCmdTarget& doc, UINT id) { return programtest::enabledThrough(&doc, id); }
  static bool run(CCmdTarget& doc, UINT id) { return doc.OnCmdMsg(id, CN_COMMAND, nullptr, nullptr) != FALSE; }
  static CFaceVolumSourceImageqv* sourceImages(Doc& doc) {
    return doc.getCurrentData()->getCurrentTrialPt()->getVolumeSrcFaceqv(true);
  }
};

// Each scan command, the facade it makes and whether it makes the processing filter first.
struct Scan {
  UINT id;
  const char* text;
  std::function<bool(Doc&)> hasFace;
  bool filter;
};
const std::vector<Scan>& scans() {
  static const std::vector<Scan> table = {
      {195, "Wave Amp Source Imaging", [](Doc& d) { return d.getLocalizeFace(false) != nullptr; }, false},
      {33055, "Mark/Classify/Trigger", [](Doc& d) { return d.getLocalizeTrgClsMkFace(false) != nullptr; }, false},
      {363, "Wave CxC", [](Doc& d) { return d.getLocalizeCxcFace(false) != nullptr; }, false},
      {368, "Wave Amp CxC", [](Doc& d) { return d.getLocalizeAmpCxcFace(false) != nullptr; }, true},
      {362, "Spectral Mag", [](Doc& d) { return d.getLocalizeSpectrumFace(false) != nullptr; }, true},
      {210, "Spectral CxC", [](Doc& d) { return d.getLocalizeSpectrumCxcFace(false) != nullptr; }, true},
      {369, "Spectral Mag CxC", [](Doc& d) { return d.getLocalizeSpectrumMagCxcFace(false) != nullptr; }, true},
      {365, "Wave Multipolar", [](Doc& d) { return d.getLocalizeRadiatorFace() != nullptr; }, true},
      {331, "Source-spectral", [](Doc& d) { return d.getLocalizeSourceWaveFace(false) != nullptr; }, true},
  };
  return table;
}

// On along the datasets; 372 (the 3D network view) is driven in SoravexNetworkViewerTest.
const UINT kNetworkAlongDatasets[] = {370, 371, 372};

TEST_F(SourceCommandsTest, ADocumentWithoutDatasetsKeepsOnlyActiveMsiEnabled) {
  Doc doc;
  ASSERT_TRUE(doc.IsKindOf(RUNTIME_CLASS(CSoravexDoc06SourceLocalization)));
  ASSERT_TRUE(doc.IsKindOf(RUNTIME_CLASS(CSoravexDoc06VolumImagSourceCoherence)));
  for (const Scan& s : scans()) {
    EXPECT_FALSE(enabled(doc, s.id)) << s.text;
    // Reached anyway, a scan makes nothing.
    EXPECT_TRUE(run(doc, s.id)) << s.text;
    if (s.id != 365) {
      EXPECT_FALSE(s.hasFace(doc)) << s.text;
    }
  }
  EXPECT_EQ(doc.getDataProcFace()->megFilter, nullptr);
  for (UINT id : {33054u, 33053u, 32966u, 33061u, 162u, 370u, 371u, 32967u, 372u}) {
    EXPECT_FALSE(enabled(doc, id)) << id;
    EXPECT_TRUE(run(doc, id)) << id;
  }
  EXPECT_EQ(doc.getVolumSourceCoherenProcessFace(false), nullptr);
  EXPECT_EQ(doc.getVolumCoheren4WaveformFace(false), nullptr);
  EXPECT_EQ(doc.getVolumSourceCoherenShow3DFace(false), nullptr);
  EXPECT_TRUE(enabled(doc, 180));
  EXPECT_EQ(boxes.count(), 0u);
}

TEST_F(SourceCommandsTest, EachScanMakesItsFacadeOnceAndTheFilterWhereItFilters) {
  for (const Scan& s : scans()) {
    SCOPED_TRACE(s.text);
    Doc doc;
    doc.addNewDataset(dataset());
    EXPECT_TRUE(enabled(doc, s.id));
    ASSERT_TRUE(run(doc, s.id));
    EXPECT_TRUE(s.hasFace(doc));
    EXPECT_EQ(doc.getDataProcFace()->megFilter != nullptr, s.filter);
  }
  // A second run reuses the facade the first one made.
  Doc doc;
  doc.addNewDataset(dataset());
  ASSERT_TRUE(run(doc, 195));
  CMEGVolumetricLocalizeFaceqv* first = doc.getLocalizeFace(false);
  ASSERT_TRUE(run(doc, 195));
  EXPECT_EQ(doc.getLocalizeFace(false), first);
  EXPECT_EQ(doc.getLocalizeFace(true), first);
  // The scan windows say what this in-memory dataset lacks (trial files for the time-domain
  // windows, cross-channel spectra for the spectral cross-channel one); nothing else may complain.
  for (const CString& text : boxes.texts())
    EXPECT_TRUE(text == CString("File path and trial error!") || text == CString("No data for storing!?")) << text.toUtf8();
}

// "Wave Amp CxC Source Imaging..." opens the amplitude CxC scan window on the document's datasets,
// with the processing facade's filter made first; a second choice shows the same window.
TEST_F(SourceCommandsTest, WaveAmpCxcOpensItsScanWindow) {
  Doc doc;
  doc.addNewDataset(dataset());
  ASSERT_TRUE(run(doc, 368));
  CMEGVolumetricLocalizeAmpCxcFaceqv* face = doc.getLocalizeAmpCxcFace(false);
  ASSERT_NE(face, nullptr);
  CDlgVolumLocalizeWaveAmpCxc* window = face->getDialog();
  ASSERT_NE(window, nullptr);
  EXPECT_TRUE(window->IsWindowVisible());
  CString caption;
  window->GetWindowText(caption);
  EXPECT_EQ(caption, CString("Volumetric Localization -- Waveform AmpCxc Data"));
  EXPECT_EQ(window->getPipeline()->dataProcFace, doc.getDataProcFace());
  window->ShowWindow(SW_HIDE);
  ASSERT_TRUE(run(doc, 368));
  EXPECT_EQ(face->getDialog(), window);
  EXPECT_TRUE(window->IsWindowVisible());
}

// The two time-domain scans filter with the document's current filter: without one, their
// "Current" choice offers to set one up.
TEST_F(SourceCommandsTest, TheTimeDomainScansUseTheDocumentsCurrentFilter) {
  Doc doc;
  doc.addNewDataset(dataset());
  ASSERT_TRUE(run(doc, 195));
  ASSERT_TRUE(run(doc, 33055));
  CMEGVolumLocalqvTimeqv* waves = doc.getLocalizeFace(false)->getMEGVolumLocTime(false);
  CMEGVolumLocalTrgClsMksqvTimeqv* marks = doc.getLocalizeTrgClsMkFace(false)->getMEGVolumLocTime(false);
  ASSERT_TRUE(waves && marks);
  EXPECT_EQ(waves->dataProcFace, doc.getDataProcFace());
  EXPECT_EQ(marks->dataProcFace, doc.getDataProcFace());
  ASSERT_EQ(doc.getDataProcFace()->megFilter, nullptr);
  for (const std::function<CMEGFilterqv*()>& current :
       {std::function<CMEGFilterqv*()>([&] { return waves->getCurrentFilter(); }),
        std::function<CMEGFilterqv*()>([&] { return marks->getCurrentFilter(); })}) {
    boxes.clear();
    boxes.answer(IDNO);
    EXPECT_EQ(current(), nullptr);
    ASSERT_EQ(boxes.count(), 1u);
    EXPECT_EQ(boxes.last(), CString("Would you like to setup filter?!"));
  }
}

TEST_F(SourceCommandsTest, TheFastScansAndDipoleFittingDoNothing) {
  Doc doc;
  doc.addNewDataset(dataset());
  EXPECT_TRUE(enabled(doc, 33054));
  EXPECT_FALSE(enabled(doc, 33053));
  EXPECT_TRUE(enabled(doc, 162));
  for (UINT id : {33054u, 33053u, 162u}) EXPECT_TRUE(run(doc, id)) << id;
  EXPECT_EQ(doc.getLocalizeFace(false), nullptr);
  EXPECT_EQ(doc.m_nWorkMode, 0);
  EXPECT_EQ(boxes.count(), 0u);
}

// The document holds the EEG dipole fit facade from its construction; "Dipole Fitting..." and no
// other command opens its dialog, so the facade has none and takes no dataset.
TEST_F(SourceCommandsTest, TheDocumentHoldsTheEegDipoleFitFacadeWithoutOpeningIt) {
  Doc doc;
  doc.addNewDataset(dataset());
  CEegSourceAnalyzeFaceqv* face = doc.getEegSourceAnalyzeFace();
  ASSERT_NE(face, nullptr);
  ASSERT_TRUE(run(doc, 162));
  EXPECT_EQ(face->dialog(), nullptr);
  EXPECT_EQ(face->updateDipoleFitView(doc.getCurrentData(), nullptr, nullptr), 0);
  EXPECT_EQ(face->dialog(), nullptr);
  EXPECT_EQ(boxes.count(), 0u);
}

TEST_F(SourceCommandsTest, TheManagerAndProcessingFollowTheCurrentTrialsSourceImages) {
  Doc doc;
  doc.addNewDataset(dataset());
  // A trial without source images: both are off, and reached anyway make nothing.
  EXPECT_FALSE(enabled(doc, 32966));
  EXPECT_FALSE(enabled(doc, 33061));
  EXPECT_TRUE(run(doc, 32966));
  EXPECT_EQ(doc.currentSourceImages(), nullptr);
  ASSERT_TRUE(sourceImages(doc));
  EXPECT_EQ(doc.currentSourceImages(), sourceImages(doc));
  EXPECT_TRUE(enabled(doc, 32966));
  EXPECT_TRUE(enabled(doc, 33061));
  EXPECT_TRUE(run(doc, 32966));
  ASSERT_TRUE(run(doc, 33061));
  CFaceVlmSrcImgPrcsqv* process = doc.getVlmSrcImgPrcsFace(false);
  ASSERT_TRUE(process);
  ASSERT_TRUE(run(doc, 33061));
  EXPECT_EQ(doc.getVlmSrcImgPrcsFace(false), process);
  EXPECT_EQ(boxes.count(), 0u);
}

TEST_F(SourceCommandsTest, ActiveMsiWithoutVolumesDoesNothing) {
  Doc doc;
  doc.addNewDataset(dataset());
  doc.m_nWorkMode = 11;
  ASSERT_TRUE(run(doc, 180));
  EXPECT_EQ(doc.m_nWorkMode, 11);
  for (int k = 0; k < 3; ++k) EXPECT_EQ(doc.getMriViewFace(k), nullptr);
  EXPECT_EQ(doc.getAnatomyRenderer2D(false), nullptr);
  EXPECT_EQ(boxes.count(), 0u);
}

TEST_F(SourceCommandsTest, ActiveMsiLinksThreeSliceWindowsAndReusesThem) {
  Doc doc;
  doc.m_pAnaData = volumes();
  // Without a dataset too: the volume list is what it needs.
  EXPECT_TRUE(enabled(doc, 180));
  ASSERT_TRUE(run(doc, 180));
  EXPECT_EQ(doc.m_nWorkMode, 20);
  CMRIViewFaceqv* made[3];
  for (int k = 0; k < 3; ++k) {
    made[k] = doc.getMriViewFace(k);
    EXPECT_NE(made[k], nullptr) << k;
  }
  EXPECT_NE(made[0], made[1]);
  EXPECT_NE(made[1], made[2]);
  // The renderer and the processor are bound to the current volume.
  CAnaDataqv* current = doc.getAnatomyFace()->getAnaData(-1);
  ASSERT_TRUE(doc.getAnatomyRenderer2D(false));
  EXPECT_EQ(doc.getAnatomyRenderer2D(false)->anaData, current);
  ASSERT_TRUE(doc.getVolumeProcessor(false));
  EXPECT_EQ(doc.getVolumeProcessor(false)->anaData, current);
  // Run again after the mode changed: the same windows, the mode 20 again.
  doc.m_nWorkMode = 0;
  doc.addNewDataset(dataset());
  ASSERT_TRUE(run(doc, 180));
  EXPECT_EQ(doc.m_nWorkMode, 20);
  for (int k = 0; k < 3; ++k) EXPECT_EQ(doc.getMriViewFace(k), made[k]) << k;
  EXPECT_EQ(boxes.count(), 0u);
}

TEST_F(SourceCommandsTest, NetworkCommandsFollowTheDatasetsAndTheTrialsNetworks) {
  Doc doc;
  doc.addNewDataset(dataset());
  // Datasets but no network: the manager is off, the three others on.
  for (UINT id : kNetworkAlongDatasets) EXPECT_TRUE(enabled(doc, id)) << id;
  EXPECT_FALSE(enabled(doc, 32967));
  // Reached anyway, the manager says there is nothing to manage.
  ASSERT_TRUE(run(doc, 32967));
  ASSERT_EQ(boxes.count(), 1u);
  EXPECT_EQ(boxes.last(), CString("No Source Coherence Data!"));
  // A network facade without a current network keeps the manager off.
  CMDTrialqv* trial = doc.getCurrentData()->getCurrentTrialPt();
  CFaceVolumSourceCoherenceImageqv* networks = trial->getFaceVolumSourceCoherenceImageqv(1);
  ASSERT_TRUE(networks);
  EXPECT_FALSE(enabled(doc, 32967));
  ASSERT_TRUE(run(doc, 32967));
  EXPECT_EQ(boxes.count(), 1u);
  ASSERT_EQ(trial->addVolumeSourceCoherencImag(new CVolumSourcCoherencImagqv, 0), 1);
  ASSERT_TRUE(networks->getCurrentSam3Dqv());
  EXPECT_TRUE(enabled(doc, 32967));
  ASSERT_TRUE(run(doc, 32967));
  EXPECT_EQ(boxes.count(), 1u);
  // Each of the two others makes its facade once.
  ASSERT_TRUE(run(doc, 370));
  ASSERT_TRUE(run(doc, 371));
  CFaceVolumSourceCoherenProcessqv* process = doc.getVolumSourceCoherenProcessFace(false);
  CFaceVolumCoheren4Waveformqv* waveforms = doc.getVolumCoheren4WaveformFace(false);
  ASSERT_TRUE(process && waveforms);
  ASSERT_TRUE(run(doc, 370));
  ASSERT_TRUE(run(doc, 371));
  EXPECT_EQ(doc.getVolumSourceCoherenProcessFace(false), process);
  EXPECT_EQ(doc.getVolumCoheren4WaveformFace(false), waveforms);
}

// A menu pop-up as the user reads it: "|" for a separator, "text=id" for a command, a sub-menu
// as "text[...]".
std::string menuText(const CMenu& menu) {
  std::string out;
  for (int i = 0; i < menu.GetMenuItemCount(); ++i) {
    if (!out.empty()) out += " ";
    const UINT id = menu.GetMenuItemID(i);
    CString text;
    menu.GetMenuString(static_cast<UINT>(i), text, MF_BYPOSITION);
    if (id == 0) {
      out += "|";
    } else if (id == static_cast<UINT>(-1)) {
      out += std::string(text.toUtf8()) + "[" + (menu.GetSubMenu(i) ? menuText(*menu.GetSubMenu(i)) : "") + "]";
    } else {
      out += std::string(text.toUtf8()) + "=" + std::to_string(id);
    }
  }
  return out;
}

TEST_F(SourceCommandsTest, TheSourceAndNetworkMenusStandInTheirOrder) {
  CMenu menu;
  ASSERT_TRUE(menu.LoadMenu(IDR_SORAVEXTYPE));
  std::map<std::string, std::string> popups;
  for (int i = 0; i < menu.GetMenuItemCount(); ++i) {
    CString title;
    menu.GetMenuString(static_cast<UINT>(i), title, MF_BYPOSITION);
    if (CMenu* sub = menu.GetSubMenu(i)) popups[std::string(title.toUtf8())] = menuText(*sub);
  }
  EXPECT_EQ(popups["&Source"],
            "| Wave Amp Source Imaging (Function..).=195 | Mark/Classify/Trigger Source Imaging(Epilepsy...)=33055 | "
            "Super Fast Source Scan[CUDA Source Imaging (GS)=33054 CUDA Source Imaging (PA)=33053] | "
            "Wave CxC Source Imaging...=363 Wave Amp CxC Source Imaging...=368 | Spectral Mag Source Imaging...=362 "
            "Spectral CxC Source Imaging...=210 Spectral Mag CxC Source Imaging...=369 | "
            "Wave Multipolar Source Imaging=365 Spectral Multipolar Source Imaging=366 | "
            "Source-spectral Imaging...=331 | SEEG iEEG to Source Imaging=33022 | Source Manager...=32966 "
            "Source Process...=33061 | Forward Simulation...=191");
  EXPECT_EQ(popups["&Network"],
            "Neuronet from Sources=370 Neuronet from Waveforms=371 | Neuronet Manager=32967 | "
            "Show Neural Netowork=372 | Compute Virtual (Source) Wave Coherence...=340 "
            "Virtual  (Source)  Wave Coherence Manager=33012 Show Virtual (Source) Wave Coherence 3D...=342");
}

TEST_F(SourceCommandsTest, TheProgramsMenuReachesTheSourceCommandsOfTheActiveDocument) {
  auto* main = static_cast<CMainFrame*>(app->m_pMainWnd);
  CSoravexDocqv* doc = main->activeDocument();
  ASSERT_TRUE(doc);
  programtest::Probe probe;
  probe.m_nID = 195;
  probe.DoUpdate(main, TRUE);
  EXPECT_FALSE(probe.enabled);
  doc->addNewDataset(dataset());
  probe.DoUpdate(main, TRUE);
  EXPECT_TRUE(probe.enabled);
  ASSERT_TRUE(main->OnCmdMsg(195, CN_COMMAND, nullptr, nullptr));
  EXPECT_TRUE(doc->getLocalizeFace(false));
}

}  // namespace
