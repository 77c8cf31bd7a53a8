// The document's file commands: the volume list file imported and exported, acquired records,
// binary trials and QuSpin data read into the document, the current trial exported as text,
// binary or sensor information, and the import folder kept in the profile.
#include "afx/MessageBox.h"
#include "source/volume_source_image/DlgSrcImagManager.h"
#include "afxui/CommonDialogs.h"
#include "afxui/WinApp.h"
#include "app/SoravexDoc.h"
#include "anatomy/analysis_data/AnaData9File.h"
#include "anatomy/analysis_data/FaceAnaData9File.h"
#include "anatomy/analysis_data_process/AnaDatProcess.h"
#include "outside/mri_reader/M3DReaderFace.h"
#include "readers/dicom/FaceDicomReader.h"
#include "readers/nifti/NiftiReadFace.h"
#include "dataset/trial/MDTrialqv.h"
#include "source/volume_source_coherence_image/DlgSrcCohImgManager.h"
#include "source/volume_source_coherence_image/FaceVolumSourceCoherenceImage.h"
#include "source/volume_source_image/FaceVolumSourceImage.h"
#include "dataset/megdata/MEGDataqv.h"

#include <new>
#include <memory>

IMPLEMENT_DYNCREATE(CSoravexDoc09FileC, CSoravexDoc09FileB)

BEGIN_MESSAGE_MAP(CSoravexDoc09FileC, CSoravexDoc09FileB)
  ON_COMMAND(159, &CSoravexDoc09FileC::onImport3DMri)
  ON_COMMAND(313, &CSoravexDoc09FileC::onImportMriPro)
  ON_COMMAND(33029, &CSoravexDoc09FileC::onImportDicomFiles)
  ON_COMMAND(33027, &CSoravexDoc09FileC::onImportSourceImaging)
  ON_COMMAND(33015, &CSoravexDoc09FileC::onExportSourceImages)
  ON_COMMAND(33028, &CSoravexDoc09FileC::onImportSourceNetwork)
  ON_COMMAND(33016, &CSoravexDoc09FileC::onExportSourceNetworks)
  ON_COMMAND(312, &CSoravexDoc09FileC::onDicomInspector1)
  ON_COMMAND(314, &CSoravexDoc09FileC::onDicomInspector2)
  ON_COMMAND(33014, &CSoravexDoc09FileC::onImportM3DImage)
  ON_COMMAND(33025, &CSoravexDoc09FileC::onImportFifMri)
  ON_COMMAND(181, &CSoravexDoc09FileC::onImportCtfDipoles)
  ON_COMMAND(33030, &CSoravexDoc09FileC::onImportNiftiFiles)
  ON_COMMAND(33031, &CSoravexDoc09FileC::onImportNiftiAsSources)
  ON_COMMAND(33114, &CSoravexDoc09FileC::onImportRecordMex)
  ON_COMMAND(189, &CSoravexDoc09FileC::onImportTrialBinary)
  ON_COMMAND(33128, &CSoravexDoc09FileC::onReadOpmQuSpin)
  ON_COMMAND(311, &CSoravexDoc09FileC::onSetupImportDirectory)
  ON_COMMAND(215, &CSoravexDoc09FileC::onExportM3D)
  ON_COMMAND(187, &CSoravexDoc09FileC::onExportTrialText)
  ON_COMMAND(33037, &CSoravexDoc09FileC::onExportSelectedText)
  ON_COMMAND(33038, &CSoravexDoc09FileC::onExportSelectedTextPerChannel)
  ON_COMMAND(188, &CSoravexDoc09FileC::onExportBinary)
  ON_COMMAND(206, &CSoravexDoc09FileC::onExportSensorInfo)
END_MESSAGE_MAP()

BOOL CSoravexDoc09FileC::importStructuralImage(bool professional) {
  CWaitCursor wait;
  SetModifiedFlag(TRUE);
  std::unique_ptr<CM3DReaderFaceqv> reader(new (std::nothrow) CM3DReaderFaceqv);
  if (!reader) {
    AfxMessageBox(professional ? "Not enough memory?" : "Not enough memory");
    return FALSE;
  }
  // Also for the professional import a failed or cancelled read keeps the volumes loaded before.
  return readIntoNewVolume("Please make sure you have enough memory!", [&](CAnaDataqv* volume, CAnaDatProcessqv* processor) {
    return professional ? reader->import3DDataPro(volume, processor, 1) : reader->import3DDataStd(volume, processor, 1);
  });
}

void CSoravexDoc09FileC::onImport3DMri() { importStructuralImage(false); }

void CSoravexDoc09FileC::onImportMriPro() { importStructuralImage(true); }

void CSoravexDoc09FileC::onImportDicomFiles() {
  CWaitCursor wait;
  SetModifiedFlag(TRUE);
  std::unique_ptr<CFaceDicomReaderqv> reader(new (std::nothrow) CFaceDicomReaderqv);
  if (!reader) {
    AfxMessageBox("Not enough memory");
    return;
  }
  const bool made = !m_pAnaData;
  if (!checkInitFaceAnaData()) return;
  CAnaDatProcessqv* processor = ensureVolumeProcessor();
  if (!processor) {
    AfxMessageBox("Please make sure you have enough memory!");
    if (made) deleteAnatomy();
    return;
  }
  // The reader asks for the files, adds a volume for each series it can read and names the
  // files it left out; the last volume it added is current.
  // The DICOM reader sets the volume's origin and view itself: only the selector, the head
  // coordinates and the workspace follow here.
  if (reader->import3DDataStd(m_pAnaData, processor, 1)) {
    reader.reset();
    showVolumesRead();
    return;
  }
  if (made && m_pAnaData->getTotalVolumeItem() == 0) deleteAnatomy();
}

void CSoravexDoc09FileC::onImportFifMri() {
  const bool made = !m_pAnaData;
  if (!checkInitFaceAnaData()) return;
  CAnaDatProcessqv* processor = ensureVolumeProcessor();
  if (!processor) {
    if (made) deleteAnatomy();
    return;
  }
  // The reader asks for the file, adds the volume and makes it current.
  if (!m_readerFif.importNeuromagMri(m_pAnaData, processor)) {
    if (made && m_pAnaData->getTotalVolumeItem() == 0) deleteAnatomy();
    return;
  }
  CAnaDataqv* volume = m_pAnaData->getAnaData(-1);
  if (!volume) return;
  volume->set3DRenderStep(1, 2);
  if (volume->fiducialsMm.getTotalFiduciaryPts(true) < 3 &&
      AfxMessageBox("Autofit structural Image coordinate?", MB_YESNO) == IDYES)
    volume->setXYZoMm2Best();
  volume->autoFocusView();
  volume->autfit3DVisibleRange();
  m_pAnaData->setSelector2AnaData(nullptr, true);
  onPelmira();
}

// The filter of the dipole-file dialog, kept while the program runs.
int CSoravexDoc09FileC::s_nDipoleFilterIndex = 1;

void CSoravexDoc09FileC::onImportCtfDipoles() {
  CFileDialog dialog(TRUE, CString(), CString(), OFN_HIDEREADONLY | OFN_ALLOWMULTISELECT,
                     CString("CTF Dipole Files(*.DIP)|*.DIP|All Files(*.*)|*.*||"));
  dialog.m_ofn.nFilterIndex = static_cast<DWORD>(s_nDipoleFilterIndex);
  if (dialog.DoModal() != IDOK) return;
  s_nDipoleFilterIndex = static_cast<int>(dialog.m_ofn.nFilterIndex);
  // The chosen files are not read: the command only marks the document modified.
  POSITION pos = dialog.GetStartPosition();
  if (pos && !dialog.GetNextPathName(pos).IsEmpty()) SetModifiedFlag(TRUE);
}

void CSoravexDoc09FileC::showDicomInspector(int which) {
  std::unique_ptr<CM3DReaderFaceqv> reader(new (std::nothrow) CM3DReaderFaceqv);
  if (!reader) {
    AfxMessageBox("Not enough memory?");
    return;
  }
  if (which == 1) reader->showDicomFileInspector1();
  else reader->showDicomFileInspector2();
}

void CSoravexDoc09FileC::onDicomInspector1() { showDicomInspector(1); }

void CSoravexDoc09FileC::onDicomInspector2() { showDicomInspector(2); }

void CSoravexDoc09FileC::onImportSourceImaging() {
  std::unique_ptr<CFaceVolumSourceImageqv> images(new (std::nothrow) CFaceVolumSourceImageqv);
  if (!images) {
    AfxMessageBox("Initializing for reading volumetric source imaging error!?");
    return;
  }
  CMEGDataqv* data = getCurrentData();
  CMDTrialqv* trial = data ? data->getCurrentTrialPt() : nullptr;
  if (!images->openFaceVolumeSrcImgStd() || images->getTotalSamFiles() <= 0 || !trial) {
    AfxMessageBox("No Source Images to be imported?!");
    return;
  }
  // One image facade a trial: a second import joins the images already there.
  if (CFaceVolumSourceImageqv* held = trial->getVolumeSrcFaceqv(false)) {
    // The facade refuses each image that does not fit with its own message; those end with
    // this object.
    held->addFaceVolumeSourceImageqv(images.get());
    // A manager already open on the facade would go on listing the images it held before.
    if (auto* manager = dynamic_cast<CDlgSrcImagManager*>(held->getSamManager())) manager->refresh();
  } else if (trial->setVolumeSrcFaceqv(images.get())) {
    images.release();
  }
  SetModifiedFlag(TRUE);
  UpdateAllViews(nullptr);
}

void CSoravexDoc09FileC::onExportSourceImages() {
  CMEGDataqv* data = getCurrentData();
  CMDTrialqv* trial = data ? data->getCurrentTrialPt() : nullptr;
  CFaceVolumSourceImageqv* images = trial ? trial->getVolumeSrcFaceqv(false) : nullptr;
  if (!images) {
    AfxMessageBox("No Source Images to export?!");
    return;
  }
  images->saveFaceVolumeSrcImgStd();
}

void CSoravexDoc09FileC::onImportSourceNetwork() {
  std::unique_ptr<CFaceVolumSourceCoherenceImageqv> networks(new (std::nothrow) CFaceVolumSourceCoherenceImageqv);
  if (!networks) {
    AfxMessageBox("Initializing for reading volumetric source network error!?");
    return;
  }
  CMEGDataqv* data = getCurrentData();
  CMDTrialqv* trial = data ? data->getCurrentTrialPt() : nullptr;
  if (!networks->openFaceVlmSrcNetwkStd() || networks->getTotalSamFiles() <= 0 || !trial) {
    AfxMessageBox("No Source network to be imported?!");
    return;
  }
  // One network facade a trial: a second import joins the networks already there; the set
  // refuses those that do not fit with its own message.
  if (CFaceVolumSourceCoherenceImageqv* held = trial->getFaceVolumSourceCoherenceImageqv(0)) {
    held->addFaceVolumeSourceCoherenceImageqv(networks.get());
    // A manager already open on the set would go on listing the networks it held before and
    // marking the former current one active, while its commands act on the new current one.
    if (CDlgSrcCohImgManager* manager = held->getSamManager()) manager->refresh();
  } else if (trial->setFaceVolumeSourceCoherencImag(networks.get())) {
    networks.release();
  }
  SetModifiedFlag(TRUE);
  UpdateAllViews(nullptr);
}

void CSoravexDoc09FileC::onExportSourceNetworks() {
  CMEGDataqv* data = getCurrentData();
  CMDTrialqv* trial = data ? data->getCurrentTrialPt() : nullptr;
  CFaceVolumSourceCoherenceImageqv* networks = trial ? trial->getFaceVolumSourceCoherenceImageqv(0) : nullptr;
  if (!networks) {
    AfxMessageBox("No Source Images to export?!");
    return;
  }
  networks->saveFaceVlmSrcNetwkStd();
}

void CSoravexDoc09FileC::onImportM3DImage() {
  unbindVolumeProcessor();
  const bool made = !m_pAnaData;
  if (made) m_pAnaData = new (std::nothrow) CFaceAnaDataqv;
  if (!m_pAnaData) {
    AfxMessageBox("Initialize Anatomical data face error!?");
    return;
  }
  if (m_pAnaData->openFaceAnaDataStd()) {
    SetModifiedFlag(TRUE);
    transformVolumesToHeadCoordinates();
    UpdateAllViews(nullptr);
    openImageWorkspace();
  } else if (made) {
    deleteAnatomy();
  }
}

namespace {
// The reader of one NIfTI import; null after the message when it cannot be made.
std::unique_ptr<CNiftiReadFaceqv> newNiftiReader() {
  std::unique_ptr<CNiftiReadFaceqv> reader(new (std::nothrow) CNiftiReadFaceqv);
  if (!reader) AfxMessageBox("Initializing NIFTI file reader error!");
  return reader;
}
}  // namespace

void CSoravexDoc09FileC::onImportNiftiFiles() {
  CWaitCursor wait;
  SetModifiedFlag(TRUE);
  const BOOL read = readNiftiVolumes([](CNiftiReadFaceqv& reader, CFaceAnaDataqv* volumes, CAnaDatProcessqv* processor) {
    return reader.openReadNIfTi2FaceVlmSrc(nullptr, volumes, processor);
  });
  if (read) {
    transformVolumesToHeadCoordinates();
    UpdateAllViews(nullptr);
    openImageWorkspace();
  }
}

void CSoravexDoc09FileC::onImportNiftiAsSources() {
  CWaitCursor wait;
  SetModifiedFlag(TRUE);
  const std::unique_ptr<CNiftiReadFaceqv> reader = newNiftiReader();
  if (!reader) return;
  std::unique_ptr<CFaceVolumSourceImageqv> images(new (std::nothrow) CFaceVolumSourceImageqv);
  if (!images) {
    AfxMessageBox("Initializing for reading volumetric source imaging error!?");
    return;
  }
  if (!reader->openReadNIfTi2FaceVlmSrc(images.get(), nullptr, m_pAnaDataProcess.get())) return;
  CMEGDataqv* data = getCurrentData();
  CMDTrialqv* trial = data ? data->getCurrentTrialPt() : nullptr;
  if (images->getTotalSamFiles() <= 0 || !trial) {
    // Nothing to hold them: the images go, and the workspace opens on what the document has.
    openImageWorkspace();
    return;
  }
  if (CFaceVolumSourceImageqv* held = trial->getVolumeSrcFaceqv(false))
    held->addFaceVolumeSourceImageqv(images.get());
  else if (trial->setVolumeSrcFaceqv(images.get()))
    images.release();
  UpdateAllViews(nullptr);
}

namespace {
// A new dataset, or null after `failure` is shown when memory for it runs out.
std::unique_ptr<CMEGDataqv> newDataset(const char* failure) {
  try {
    return std::make_unique<CMEGDataqv>();
  } catch (const std::bad_alloc&) {
    AfxMessageBox(failure);
    return nullptr;
  }
}
}  // namespace

void CSoravexDoc09FileC::onImportRecordMex() {
  CWaitCursor wait;
  SetModifiedFlag(TRUE);
  if (!ensureWorkingFolder()) return;
  std::unique_ptr<CMEGDataqv> dataset = newDataset("CSoravexDoc09FileC::OnFileImportrecordmex:error?!");
  if (!dataset) return;
  dataset->setDocument(this, false);
  if (dataset->openRecordMeStd()) addNewDataset(dataset.release());
  autoFitViews();
}

void CSoravexDoc09FileC::onImportTrialBinary() {
  CWaitCursor wait;
  SetModifiedFlag(TRUE);
  if (!ensureWorkingFolder()) return;
  if (CMEGDataqv* data = getCurrentData()) {
    data->importMEGData();
  } else {
    std::unique_ptr<CMEGDataqv> dataset = newDataset("CSoravexDocqv::OnFileAddMegCtf:error?!");
    if (!dataset) return;
    dataset->setDocument(this, true);
    if (dataset->importMEGData()) addNewDataset(dataset.release());
  }
  autoFitViews();
  SetModifiedFlag(TRUE);
}

void CSoravexDoc09FileC::onReadOpmQuSpin() {
  CString first;
  if (m_readerMcg.opmQuSpin01SelectFile(first) <= 0) return;
  if (!rememberImportFile(first)) return;
  CPtrArray read;
  if (m_readerMcg.opmQuSpin02ReadData2PA(&read, this)) {
    for (INT_PTR i = 0; i < read.GetSize(); ++i)
      if (auto* d = static_cast<CMEGDataqv*>(read.GetAt(i))) {
        d->setDocument(this, true);
        addNewDataset(d);
      }
    read.RemoveAll();
    autoFitViews();
  }
  for (INT_PTR i = 0; i < read.GetSize(); ++i) delete static_cast<CMEGDataqv*>(read.GetAt(i));
}

CString CSoravexDoc09FileC::setupImportDirectory() {
  CWinApp* app = AfxGetApp();
  const CString fallback(u"C:\\SORAVCDATA\\");
  if (!app) return fallback;
  CFileDialog dialog(FALSE, CString(), CString(), OFN_HIDEREADONLY | OFN_OVERWRITEPROMPT,
                     CString(u"MEG Import Directory (*.meg)|*.meg|All Files(*.*)|*.*||"));
  if (dialog.DoModal() != IDOK) return fallback;
  const CString path = dialog.GetPathName();
  const int cut = std::max(path.ReverseFind(u'/'), path.ReverseFind(u'\\'));
  CString folder = cut >= 0 ? path.Left(cut + 1) : CString();
  // Without the drive: "C:" of a Windows path.
  if (folder.GetLength() >= 2 && folder[1] == u':') folder = folder.Mid(2);
  app->WriteProfileString(u"SoravexDataImport", u"Directory", folder.GetString());
  return folder;
}

void CSoravexDoc09FileC::onSetupImportDirectory() { setupImportDirectory(); }

void CSoravexDoc09FileC::onExportM3D() {
  if (!m_pAnaData) {
    AfxMessageBox(u"No MRI, CT or other structural images  for exporting", MB_OK);
    return;
  }
  m_pAnaData->saveFaceAnaData();
}

void CSoravexDoc09FileC::onExportTrialText() {
  if (CMEGDataqv* data = getCurrentData()) data->exportMEGData2TxtFile(0, 0, -1, -1);
}

void CSoravexDoc09FileC::onExportSelectedText() {
  if (CMEGDataqv* data = getCurrentData()) data->exportMEGData2TxtFile(1, 0, -1, -1);
}

void CSoravexDoc09FileC::onExportSelectedTextPerChannel() {
  if (CMEGDataqv* data = getCurrentData()) data->exportMEGData2TxtFile(1, 1, -1, -1);
}

void CSoravexDoc09FileC::onExportBinary() {
  if (CMEGDataqv* data = getCurrentData()) data->exportMEGData(-1);
}

void CSoravexDoc09FileC::onExportSensorInfo() {
  if (CMEGDataqv* data = getCurrentData()) data->exportSnsrInf2TxtFile(-1);
}
