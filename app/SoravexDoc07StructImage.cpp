// The document's structural image commands: the source-imaging workspace and the three 2D slice
// viewers on the document's datasets and volumes, the standard and professional segmentation
// windows on the document's volume list, and the template coordinate window, which shows the
// document's template and native volume pair.
#include "app/SoravexDoc.h"

#include "afx/MessageBox.h"
#include "afxui/CmdUI.h"
#include "analysis/data_process/MEGDataProcFace.h"
#include "anatomy/analysis_data/FaceAnaData9File.h"
#include "anatomy/analysis_temp_native_data/FaceAnaTempNatvData.h"
#include "anatomy/segmentation/3DSurfaceMaker.h"
#include "display/temp_native/FaceAnaTempNativeShow2D.h"

#include <new>

// Opens the structural image windows on state the document shares between them: the dataset list,
// the volume list m_pAnaData, the volume processor and one surface maker. The workspace and the 2D
// viewers first call volumesForSourceImaging, which can add an empty volume list, and then bind
// their tools before showing anything. Segmentation instead demands a volume list that is already
// there. The template window stands apart, with its own data and display facades made on first
// use.
IMPLEMENT_DYNCREATE(CSoravexDoc07StructImage, CSoravexDoc06VolumImagSourceCoherence)

BEGIN_MESSAGE_MAP(CSoravexDoc07StructImage, CSoravexDoc06VolumImagSourceCoherence)
ON_COMMAND(33112, &CSoravexDoc07StructImage::onTemplateCommonCoordinates)
ON_COMMAND(284, &CSoravexDoc07StructImage::onPelmira)
ON_UPDATE_COMMAND_UI(284, &CSoravexDoc07StructImage::onUpdateHasDataOrVolumes)
ON_COMMAND(373, &CSoravexDoc07StructImage::onMsi2dAxialViewer)
ON_UPDATE_COMMAND_UI(373, &CSoravexDoc07StructImage::onUpdateHasDataOrVolumes)
ON_COMMAND(375, &CSoravexDoc07StructImage::onMsi2dCoronalViewer)
ON_UPDATE_COMMAND_UI(375, &CSoravexDoc07StructImage::onUpdateHasDataOrVolumes)
ON_COMMAND(374, &CSoravexDoc07StructImage::onMsi2dSagittalViewer)
ON_UPDATE_COMMAND_UI(374, &CSoravexDoc07StructImage::onUpdateHasDataOrVolumes)
ON_COMMAND(376, &CSoravexDoc07StructImage::onSegmentationStandard)
ON_UPDATE_COMMAND_UI(376, &CSoravexDoc07StructImage::onUpdateHasVolumeList)
ON_COMMAND(377, &CSoravexDoc07StructImage::onSegmentationProfessional)
ON_UPDATE_COMMAND_UI(377, &CSoravexDoc07StructImage::onUpdateHasVolumeList)
ON_COMMAND(308, &CSoravexDoc07StructImage::onMsi3dViewer)
ON_UPDATE_COMMAND_UI(308, &CSoravexDoc07StructImage::onUpdateHasDataOrVolumes)
END_MESSAGE_MAP()

CSoravexDoc07StructImage::CSoravexDoc07StructImage() = default;

// The template display goes before the template data because it was handed a raw pointer to that
// data; the reverse order would leave it pointing at a deleted object.
CSoravexDoc07StructImage::~CSoravexDoc07StructImage() {
  m_pSurfaceMaker.reset();
  m_pTempNativeShow.reset();
  m_pTempNatvData.reset();
}

void CSoravexDoc07StructImage::onTemplateCommonCoordinates() {
  // Both facades are kept between calls. If the second cannot be made, the first stays and the
  // next call tries again for the missing one.
  if (!m_pTempNatvData) m_pTempNatvData.reset(new (std::nothrow) CFaceAnaTempNatvDataqv);
  if (!m_pTempNatvData) return;
  if (!m_pTempNativeShow) m_pTempNativeShow.reset(new (std::nothrow) CFaceAnaTempNativeShow2Dqv);
  if (!m_pTempNativeShow) return;
  // Ownership stays with m_pTempNatvData; the display gets a plain pointer.
  m_pTempNativeShow->showDlgTempNative(m_pTempNatvData.get());
}

// With create false this just reports what exists, possibly null. With create true, null comes
// back only after the message, and a later call tries again.
C3DSurfaceMakerqv* CSoravexDoc07StructImage::getSurfaceMaker(bool create) {
  if (!m_pSurfaceMaker && create) {
    m_pSurfaceMaker.reset(new (std::nothrow) C3DSurfaceMakerqv);
    if (!m_pSurfaceMaker) AfxMessageBox("Initializing MRI/CT segmentation class error!");
  }
  return m_pSurfaceMaker.get();
}

void CSoravexDoc07StructImage::onSegmentationStandard() {
  C3DSurfaceMakerqv* maker = getSurfaceMaker(true);
  if (!maker) return;
  if (!m_pAnaData) {
    AfxMessageBox("No MRI/Segmentation data!");
    return;
  }
  maker->show3DPtSegmentStd(m_pAnaData, nullptr, nullptr);
}

void CSoravexDoc07StructImage::onSegmentationProfessional() {
  C3DSurfaceMakerqv* maker = getSurfaceMaker(true);
  if (!maker) return;
  if (!m_pAnaData) {
    AfxMessageBox("No MRI/Segmentation data!");
    return;
  }
  maker->show3DPtSegmentProf(m_pAnaData, nullptr, nullptr);
}

// Tests that the list exists, not that it holds volumes, so an empty list made by
// volumesForSourceImaging also enables segmentation.
void CSoravexDoc07StructImage::onUpdateHasVolumeList(CCmdUI* ui) { ui->Enable(m_pAnaData != nullptr); }

void CSoravexDoc07StructImage::onUpdateHasDataOrVolumes(CCmdUI* ui) {
  ui->Enable(getCurrentData() != nullptr || m_pAnaData != nullptr);
}

// Returns 1 for a list already there or newly made, 0 after the message. A caller that must undo a
// failed import has to note beforehand whether m_pAnaData was null, as the DICOM import does.
int CSoravexDoc07StructImage::checkInitFaceAnaData() {
  if (m_pAnaData) return 1;
  m_pAnaData = new (std::nothrow) CFaceAnaDataqv;
  if (m_pAnaData) return 1;
  AfxMessageBox("Please make sure you have enough memory!");
  return 0;
}

// Dataset but no volumes: an empty list is made and the result is true. Volumes but no dataset:
// true with the list untouched. Neither: false, and nothing is made.
bool CSoravexDoc07StructImage::volumesForSourceImaging() {
  if (getCurrentData() && !m_pAnaData) {
    m_pAnaData = new (std::nothrow) CFaceAnaDataqv;
    if (!m_pAnaData) return false;
  }
  if (!getCurrentData() && !m_pAnaData) return false;
  // Without a processor the windows still open.
  ensureVolumeProcessor();
  return true;
}

void CSoravexDoc07StructImage::onPelmira() {
  if (!volumesForSourceImaging()) return;
  CFaceVlmSrcImgPrcsqv* images = getVlmSrcImgPrcsFace(true);
  if (!images) return;
  CMEGVolumetricLocalizeFaceqv* localize = getLocalizeFace(true);
  C3DSurfaceMakerqv* maker = getSurfaceMaker(true);
  // The bindings are renewed on every call and must all come before showDlgSrcScan. Both viewers
  // receive the same surface maker, so they share one set of segmentation tools.
  m_sourceScan.setMultiModalUtilityqv(&m_multiModalUtility);
  m_sourceScan.setMSI2DViewFaceqv(&m_msi2DView, maker);
  m_sourceScan.setMSI3DViewFaceqv(&m_msi3DView, maker);
  m_sourceScan.setMEGTimeFreqAnalyzFace(getTimeFreqFace());
  m_sourceScan.setMEGSpctmPrcsFaceqv(getSpctmCxcProcessing());
  m_sourceScan.setMEGVolumetricLocalizeFaceqv(localize);
  // The spectral and source-wave front ends of the workspace's "Source" menu.
  m_sourceScan.setMEGVolumeLocalSpctmFace(getLocalizeSpectrumFace(true));
  m_sourceScan.setMEGVolumetricLocalizeSrcWaveFaceqv(getLocalizeSourceWaveFace(true));
  m_sourceScan.setFaceVlmSrcImgPrcsqv(images);
  // Called before the processing object is handed over; its result is not used here, whereas the
  // ICA commands pass it on.
  m_dataProc._01checkInitMEGFilter();
  m_sourceScan.setMEGDataPrcsFace(&m_dataProc);
  m_sourceScan.showDlgSrcScan(getDatasetList(), m_pAnaData, ensureVolumeProcessor(), &m_multiModalUtility);
}

// The pointer to member picks the axial, coronal or sagittal window, so the three commands share
// one preparation and differ only in the function called at the end.
void CSoravexDoc07StructImage::showMsi2dViewer(CDialog* (CFaceMsi2DViewerqv::*show)(
    CArrayMEDataSetqv*, CFaceAnaDataqv*, CAnaDatProcessqv*, CMultiModalUtilityqv*)) {
  if (!volumesForSourceImaging()) return;
  m_msi2DView.setSegmentTools(getSurfaceMaker(true));
  m_msi2DView.setMultiModalUtilityqv(&m_multiModalUtility);
  (m_msi2DView.*show)(getDatasetList(), m_pAnaData, ensureVolumeProcessor(), &m_multiModalUtility);
}

void CSoravexDoc07StructImage::onMsi2dAxialViewer() { showMsi2dViewer(&CFaceMsi2DViewerqv::showDlgMsi2dViewAxial); }
void CSoravexDoc07StructImage::onMsi2dCoronalViewer() {
  showMsi2dViewer(&CFaceMsi2DViewerqv::showDlgMsi2dViewCoronal);
}
void CSoravexDoc07StructImage::onMsi2dSagittalViewer() {
  showMsi2dViewer(&CFaceMsi2DViewerqv::showDlgMsi2dViewSagittal);
}

// Unlike the 2D viewers, this handler does not call volumesForSourceImaging; it passes the dataset
// and volume pointers as they stand, even when one is null.
void CSoravexDoc07StructImage::onMsi3dViewer() {
  C3DSurfaceMakerqv* maker = getSurfaceMaker(true);
  CAnaDatProcessqv* processor = ensureVolumeProcessor();
  m_msi3DView.setSegmentTools(maker);
  m_msi3DView.showDlgMSI3DView(m_pDataSets, m_pAnaData, processor, getMultiModalUtility());
}
