// The program's volumetric source network commands as a user's session meets them, driven
// offscreen through the main frame: a network file imported into the current trial (alone, or
// joining the networks the trial holds) and exported again, the network manager on the trial's
// networks, the virtual-sensor coherence manager and the two virtual coherence makers' settings,
// and the windows of the two network scans.
#include "app/SoravexDoc.h"

#include "afx/File.h"
#include "afxui/Ui.h"
#include "app/MainFrm.h"
#include "app/SoravexApp.h"
#include "app/tests/ProgramFixture.h"
#include "dataset/megdata/MEGDataqv.h"
#include "dataset/trial/MDTrialqv.h"
#include "source/source_coherence/DlgSrcCohManager.h"
#include "source/source_coherence/SrcCohFace.h"
#include "source/volume_source_coherence_for_waveforms/DlgVolumSourceCoheren4Waveform.h"
#include "source/volume_source_coherence_for_waveforms/FaceVolumCoheren4Waveform.h"
#include "source/volume_source_coherence_image/DlgSrcCohImgManager.h"
#include "source/volume_source_coherence_image/FaceVolumSourceCoherenceImage.h"
#include "source/volume_source_coherence_image/VolumSourcCoherencImag.h"
#include "source/volume_source_coherence_process/DlgSetSrcImg2CohImg.h"
#include "source/volume_source_coherence_process/FaceVolumSourceCoherenProcess.h"
#include "testsupport/TestSupport.h"
#include "virtual_sensors/virtual_sensor_data/FaceVirtChnlWave.h"

#include <QApplication>
#include <QComboBox>
#include <QWidget>

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using Bytes = std::vector<unsigned char>;
using Set = CFaceVolumSourceCoherenceImageqv;
using Image = CVolumSourcCoherencImagqv;

const CString kFilter("Volumetric Source networks(*.vsnt)|*.vsnt|All Files(*.*)|*.*||");

// A network over a 2 x 1 x 1 grid with two time slices, entry [t][n][m] = base + t + n - m, named.
Image* network(const char* name, double base) {
  auto* image = new Image;
  EXPECT_NE(image->checkInit(2, 2, 1, 1, true), nullptr);
  for (int t = 0; t < 2; ++t)
    for (int n = 0; n < 2; ++n)
      for (int m = 0; m < 2; ++m) image->netTimVxlData[t][n][m] = base + t + n - m;
  image->setTimeSliceData(0);
  image->setSAMstep(1);
  image->setSamName(CString(name));
  return image;
}

// A .vsnt file of the networks named, written by the network set as the program writes one;
// its bytes.
Bytes writeNetworkFile(const CString& path, const std::vector<const char*>& names) {
  Set set;
  double base = 0;
  for (const char* name : names) EXPECT_GT(set.addSam3Dqv(network(name, base += 10), false), 0);
  EXPECT_EQ(set.saveFaceVlmSrcNetwk(path), 1);
  return testsupport::readFileBytes(std::string(path.toUtf8()));
}

// The names of a set's networks in slot order, and the current one's.
std::vector<std::string> namesOf(Set* set) {
  std::vector<std::string> names;
  for (int i = 0; set && i < set->getTotalSamFiles(); ++i)
    names.emplace_back(set->imageInList(i) ? std::string(set->imageInList(i)->getSamName().toUtf8()) : "(none)");
  return names;
}
std::string currentName(Set* set) {
  Image* image = set ? set->getCurrentSam3Dqv() : nullptr;
  return image ? std::string(image->getSamName().toUtf8()) : std::string();
}

// A visible top-level window of the program whose title is `title`, or null.
QWidget* shownWindow(const QString& title) {
  for (QWidget* w : QApplication::topLevelWidgets())
    if (w->isVisible() && w->windowTitle() == title) return w;
  return nullptr;
}

class NetworkCommandsTest : public programtest::ProgramFixture {
 protected:
  // The document is named by its own file: nothing here asks where to keep it.
  void SetUp() override { start(false); }
  CSoravexDocqv* doc() { return main().activeDocument(); }
  // The active document with one trial of three MEG channels; its trial.
  CMDTrialqv* withTrial() {
    CSoravexDocqv* d = doc();
    EXPECT_TRUE(d);
    if (!d) return nullptr;
    d->addNewDataset(programtest::spectrumDataset(3, {}));
    CMDTrialqv* trial = d->getCurrentData()->getCurrentTrialPt();
    EXPECT_TRUE(trial);
    return trial;
  }
  Set* networksOf(CMDTrialqv* trial) { return trial ? trial->getFaceVolumSourceCoherenceImageqv(0) : nullptr; }
};

// File > Import Others > "Import Volumetric Source Network" gives the current trial the networks
// of the file; the network manager then lists them, and File > Export > "Export Volumetric Source
// Networks" writes them back as they came.
TEST_F(NetworkCommandsTest, ImportedNetworksReachTheManagerAndExportAsTheyCame) {
  CMDTrialqv* trial = withTrial();
  ASSERT_TRUE(trial);
  EXPECT_TRUE(enabled(33028));
  EXPECT_TRUE(enabled(33016));
  EXPECT_FALSE(enabled(32967));
  const CString path = tmp.file("two.vsnt");
  const Bytes written = writeNetworkFile(path, {"alpha", "beta"});
  doc()->SetModifiedFlag(FALSE);
  files.choose(path);
  ASSERT_TRUE(command(33028));
  EXPECT_TRUE(boxes.texts().empty()) << boxes.last().toUtf8();
  ASSERT_EQ(files.requests().size(), 1u);
  EXPECT_TRUE(files.requests()[0].open);
  EXPECT_EQ(files.requests()[0].filter, kFilter);
  Set* held = networksOf(trial);
  ASSERT_TRUE(held);
  EXPECT_EQ(namesOf(held), (std::vector<std::string>{"alpha", "beta"}));
  EXPECT_EQ(currentName(held), "beta");
  EXPECT_EQ(held->imageInList(1)->netTimVxlData[1][1][0], 22.0);
  EXPECT_TRUE(doc()->CDocument::IsModified());

  // The manager lists the trial's networks, the current one marked.
  ASSERT_TRUE(enabled(32967));
  ASSERT_TRUE(command(32967));
  CDlgSrcCohImgManager* manager = held->getSamManager();
  ASSERT_TRUE(manager);
  EXPECT_TRUE(manager->IsWindowVisible());
  EXPECT_EQ(manager->set, held);
  ASSERT_EQ(manager->list.GetItemCount(), 2);
  EXPECT_EQ(manager->list.GetItemText(0, 0), CString("alpha"));
  EXPECT_EQ(manager->list.GetItemText(1, 0), CString("beta"));
  EXPECT_EQ(manager->list.GetItemText(0, 1), CString("Layer"));
  EXPECT_EQ(manager->list.GetItemText(1, 1), CString("Active"));
  // A second command brings the same window back.
  manager->ShowWindow(SW_HIDE);
  ASSERT_TRUE(command(32967));
  EXPECT_EQ(held->getSamManager(), manager);
  EXPECT_TRUE(manager->IsWindowVisible());

  // Exported: the save dialog offers the set's name; the file holds what was imported. A
  // cancelled export writes nothing.
  files.cancel();
  ASSERT_TRUE(command(33016));
  const CString out = tmp.file("exported.vsnt");
  files.choose(out);
  ASSERT_TRUE(command(33016));
  ASSERT_EQ(files.requests().size(), 3u);
  EXPECT_FALSE(files.requests()[2].open);
  EXPECT_EQ(files.requests()[2].filter, kFilter);
  EXPECT_EQ(testsupport::readFileBytes(std::string(out.toUtf8())), written);
  Set back;
  ASSERT_EQ(back.openFaceVlmSrcNetwk(out), 1);
  EXPECT_EQ(namesOf(&back), namesOf(held));
  EXPECT_TRUE(boxes.texts().empty()) << boxes.last().toUtf8();
}

// A trial that holds networks keeps them and takes the file's after them; what does not fit
// into a full set is counted, and the file stays as it was.
TEST_F(NetworkCommandsTest, AnImportJoinsTheTrialsNetworksAndCountsThoseThatDoNotFit) {
  CMDTrialqv* trial = withTrial();
  ASSERT_TRUE(trial);
  ASSERT_EQ(trial->addVolumeSourceCoherencImag(network("held", 0), 0), 1);
  Set* held = networksOf(trial);
  ASSERT_TRUE(held);
  const CString path = tmp.file("two.vsnt");
  const Bytes written = writeNetworkFile(path, {"alpha", "beta"});
  files.choose(path);
  // The manager is open on the trial's network while the file is imported.
  ASSERT_TRUE(command(32967));
  CDlgSrcCohImgManager* manager = held->getSamManager();
  ASSERT_TRUE(manager);
  ASSERT_TRUE(command(33028));
  EXPECT_TRUE(boxes.texts().empty()) << boxes.last().toUtf8();
  EXPECT_EQ(networksOf(trial), held) << "one network set a trial";
  const std::vector<std::string> names = namesOf(held);
  ASSERT_EQ(names.size(), 3u);
  EXPECT_EQ(names[0], "held");
  EXPECT_EQ(std::vector<std::string>(names.begin() + 1, names.end()), (std::vector<std::string>{"beta", "alpha"}));
  EXPECT_EQ(currentName(held), "alpha") << "the file's first network ends current";
  // It lists them all, the new current one active.
  ASSERT_EQ(manager->list.GetItemCount(), 3);
  for (int row = 0; row < 3; ++row) {
    EXPECT_EQ(std::string(manager->list.GetItemText(row, 0).toUtf8()), names[static_cast<size_t>(row)]) << row;
    EXPECT_EQ(manager->list.GetItemText(row, 1), CString(row == 2 ? "Active" : "Layer")) << row;
  }

  // Room for one more: the others are refused one by one, each with the set's own message.
  while (held->getTotalSamFiles() < Set::kMaxImages - 1) ASSERT_GT(held->addSam3Dqv(network("filler", 0), false), 0);
  const CString three = tmp.file("three.vsnt");
  const Bytes threeBytes = writeNetworkFile(three, {"a", "b", "c"});
  files.choose(three);
  boxes.clear();
  ASSERT_TRUE(command(33028));
  EXPECT_EQ(held->getTotalSamFiles(), Set::kMaxImages);
  ASSERT_EQ(boxes.count(), 2u);
  for (const CString& text : boxes.texts())
    EXPECT_EQ(text, CString("This is no space for new Source Imaging Images, please delete one and try again!"));
  EXPECT_EQ(testsupport::readFileBytes(std::string(three.toUtf8())), threeBytes);
  EXPECT_EQ(testsupport::readFileBytes(std::string(path.toUtf8())), written);
}

// Without a trial to take them, or without networks read, nothing is imported: the user is told
// so and the datasets stay as they were. Without networks nothing is exported.
TEST_F(NetworkCommandsTest, AnImportWithoutATrialOrNetworksIsRefused) {
  const CString good = tmp.file("one.vsnt");
  writeNetworkFile(good, {"alpha"});
  const CString empty = tmp.file("none.vsnt");
  writeNetworkFile(empty, {});
  const std::string damaged = tmp.path() + "/damaged.vsnt";
  Bytes cut = testsupport::readFileBytes(std::string(good.toUtf8()));
  cut.resize(cut.size() / 2);
  testsupport::writeFileBytes(damaged, cut);
  struct Case {
    const char* what;
    bool trial;
    CString chosen;  // empty: the dialog is cancelled
    size_t messages;  // the reader's own message before the refusal
  } cases[] = {
      {"no dataset", false, good, 1},
      {"cancelled", true, CString(), 1},
      {"no networks in the file", true, empty, 1},
      {"a file cut short", true, CString(damaged.c_str()), 2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    close();
    start(false);
    ASSERT_TRUE(doc());
    CMDTrialqv* trial = c.trial ? withTrial() : nullptr;
    doc()->SetModifiedFlag(FALSE);
    boxes.clear();
    if (c.chosen.IsEmpty())
      files.cancel();
    else
      files.choose(c.chosen);
    ASSERT_TRUE(command(33028));
    ASSERT_EQ(boxes.count(), c.messages);
    EXPECT_EQ(boxes.last(), CString("No Source network to be imported?!"));
    if (trial) EXPECT_EQ(networksOf(trial), nullptr);
    EXPECT_FALSE(doc()->CDocument::IsModified());
    const size_t asked = files.requests().size();
    ASSERT_TRUE(command(33016));
    EXPECT_EQ(boxes.last(), CString("No Source Images to export?!"));
    EXPECT_EQ(files.requests().size(), asked);
  }
}

// "Neuronet Manager" without networks in the trial says there is nothing to manage; without a
// dataset it does nothing at all.
TEST_F(NetworkCommandsTest, TheNeuronetManagerWithoutNetworksSaysSo) {
  EXPECT_FALSE(enabled(32967));
  ASSERT_TRUE(command(32967));
  EXPECT_TRUE(boxes.texts().empty());
  CMDTrialqv* trial = withTrial();
  ASSERT_TRUE(trial);
  EXPECT_FALSE(enabled(32967));
  ASSERT_TRUE(command(32967));
  ASSERT_EQ(boxes.count(), 1u);
  EXPECT_EQ(boxes.last(), CString("No Source Coherence Data!"));
  EXPECT_EQ(networksOf(trial), nullptr) << "the command made a network set";
}

// "Virtual (Source) Wave Coherence Manager" opens the manager of the current trial's source
// coherence set, and only when the trial has one.
TEST_F(NetworkCommandsTest, TheCoherenceManagerOpensOnTheTrialsSet) {
  EXPECT_FALSE(enabled(33012));
  CMDTrialqv* trial = withTrial();
  ASSERT_TRUE(trial);
  EXPECT_FALSE(enabled(33012));
  ASSERT_TRUE(command(33012));
  EXPECT_EQ(trial->getFaceSrcCoh(0), nullptr) << "the command made a coherence set";
  CSrcCohFaceqv* set = trial->getFaceSrcCoh(1);
  ASSERT_TRUE(set);
  const double a[3] = {1, 2, 3}, b[3] = {4, 5, 6};
  ASSERT_EQ(set->addCoherenceData(3, a, b, 0.5, CString("a-b")), 1);
  ASSERT_EQ(set->addCoherenceData(3, b, a, 0.25, CString("b-a")), 2);
  ASSERT_TRUE(enabled(33012));
  ASSERT_TRUE(command(33012));
  CDlgSrcCohManager* manager = set->manager;
  ASSERT_TRUE(manager);
  EXPECT_TRUE(manager->IsWindowVisible());
  EXPECT_EQ(manager->list.GetItemCount(), 2);
  manager->ShowWindow(SW_HIDE);
  ASSERT_TRUE(command(33012));
  EXPECT_EQ(set->manager, manager);
  EXPECT_TRUE(manager->IsWindowVisible());
  EXPECT_TRUE(boxes.texts().empty()) << boxes.last().toUtf8();
}

// "Compute Virtual (Source) Wave Coherence..." needs the trial's first virtual wave set and
// "Compute Virtual (Source ) Spectral Coherence..." its virtual spectra; each opens its maker's
// settings on the document's current dataset, and reached while off opens nothing.
TEST_F(NetworkCommandsTest, TheVirtualCoherenceMakersOpenWhenTheirDataIsThere) {
  // The windows are titled by what they compute.
  const QString waveTitle = "Settings for computing source-coherence with virtual waves";
  const QString spectralTitle = "Settings for computing source-coherence with virtual spectrums";
  EXPECT_FALSE(enabled(340));
  EXPECT_FALSE(enabled(341));
  CMDTrialqv* trial = withTrial();
  ASSERT_TRUE(trial);
  EXPECT_FALSE(enabled(340));
  EXPECT_FALSE(enabled(341));
  ASSERT_TRUE(command(340));
  ASSERT_TRUE(command(341));
  EXPECT_EQ(shownWindow(waveTitle), nullptr);
  EXPECT_EQ(shownWindow(spectralTitle), nullptr);
  EXPECT_EQ(trial->getTotalFaceVirtSnsWave(), 0);

  ASSERT_TRUE(trial->getFaceVirtChnlWave(0, 1));
  EXPECT_TRUE(enabled(340));
  EXPECT_FALSE(enabled(341));
  ASSERT_TRUE(trial->getFaceVirtChnlSpctmqv(1));
  EXPECT_TRUE(enabled(341));

  for (const QString& title : {waveTitle, spectralTitle}) {
    SCOPED_TRACE(title.toStdString());
    ASSERT_TRUE(command(title == waveTitle ? 340 : 341));
    QWidget* settings = shownWindow(title);
    ASSERT_NE(settings, nullptr);
    // The trial choice is filled from the current dataset.
    bool current = false;
    for (QComboBox* box : settings->findChildren<QComboBox*>())
      current = current || box->findText("Current") >= 0;
    EXPECT_TRUE(current) << "the settings do not offer the current dataset's trials";
    settings->hide();
    ASSERT_TRUE(command(title == waveTitle ? 340 : 341));
    EXPECT_EQ(shownWindow(title), settings) << "the same window comes back";
  }
  EXPECT_TRUE(boxes.texts().empty()) << boxes.last().toUtf8();
}

// "Neuronet from Sources" and "Neuronet from Waveforms" open their scan's settings on the
// document's datasets and current dataset; a second command brings the same window back.
TEST_F(NetworkCommandsTest, TheNeuronetScansOpenOnTheDocumentsDatasets) {
  ASSERT_TRUE(withTrial());
  ASSERT_TRUE(enabled(370));
  ASSERT_TRUE(enabled(371));
  ASSERT_TRUE(command(370));
  CFaceVolumSourceCoherenProcessqv* sources = doc()->getVolumSourceCoherenProcessFace(false);
  ASSERT_TRUE(sources);
  CDlgSetSrcImg2CohImg* conversion = sources->dlgSetSrcImg2CohImg;
  ASSERT_TRUE(conversion);
  EXPECT_TRUE(conversion->IsWindowVisible());
  EXPECT_EQ(conversion->m_pDataSets, doc()->getDatasetList());
  EXPECT_EQ(conversion->m_pData, doc()->getCurrentData());

  ASSERT_TRUE(command(371));
  CFaceVolumCoheren4Waveformqv* waveforms = doc()->getVolumCoheren4WaveformFace(false);
  ASSERT_TRUE(waveforms);
  CDlgVolumSourceCoheren4Waveform* scan = waveforms->getDialog();
  ASSERT_TRUE(scan);
  EXPECT_TRUE(scan->IsWindowVisible());
  EXPECT_EQ(scan->m_pDataSets, doc()->getDatasetList());
  EXPECT_EQ(scan->m_pData, doc()->getCurrentData());

  conversion->ShowWindow(SW_HIDE);
  scan->ShowWindow(SW_HIDE);
  ASSERT_TRUE(command(370));
  ASSERT_TRUE(command(371));
  EXPECT_EQ(sources->dlgSetSrcImg2CohImg, conversion);
  EXPECT_EQ(waveforms->getDialog(), scan);
  EXPECT_TRUE(conversion->IsWindowVisible());
  EXPECT_TRUE(scan->IsWindowVisible());
}

// Networks imported into a recorded trial are part of the document: saved with it and there again
// when it is opened.
TEST_F(NetworkCommandsTest, NetworksImportedIntoARecordedTrialAreSavedWithTheDocument) {
  CSoravexDocqv* recorded = openCtfFixture("cont1200sys");
  ASSERT_TRUE(recorded && recorded->getCurrentData());
  ASSERT_EQ(main().activeDocument(), recorded);
  const CString path = tmp.file("two.vsnt");
  writeNetworkFile(path, {"alpha", "beta"});
  files.choose(path);
  ASSERT_TRUE(command(33028));
  EXPECT_TRUE(boxes.texts().empty()) << boxes.last().toUtf8();
  ASSERT_EQ(namesOf(networksOf(recorded->getCurrentData()->getCurrentTrialPt())),
            (std::vector<std::string>{"alpha", "beta"}));
  EXPECT_TRUE(recorded->IsModified()) << "closing would not ask to save the networks";

  const CString saved = tmp.file("run.meg");
  files.choose(saved);
  ASSERT_TRUE(command(ID_FILE_SAVE));
  ASSERT_EQ(recorded->GetPathName(), saved);
  recorded->OnCloseDocument();
  afxui::processEvents();
  auto* again = dynamic_cast<CSoravexDocqv*>(app->OpenDocumentFile(saved));
  afxui::processEvents();
  ASSERT_TRUE(again && again->getCurrentData());
  CMDTrialqv* trial = again->getCurrentData()->getTrialqv(-1);
  ASSERT_TRUE(trial);
  Set* networks = networksOf(trial);
  EXPECT_EQ(namesOf(networks), (std::vector<std::string>{"alpha", "beta"}));
  EXPECT_EQ(currentName(networks), "beta");
  EXPECT_TRUE(boxes.texts().empty()) << boxes.last().toUtf8();
}

}  // namespace
