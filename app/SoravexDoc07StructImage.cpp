// The document's structural image commands: the standard and professional segmentation
// windows on the document's volume list, and the template coordinate window, which shows the
// document's template and native volume pair.
#include "app/SoravexDoc.h"

#include "afx/MessageBox.h"
#include "afxui/CmdUI.h"
#include "anatomy/analysis_temp_native_data/FaceAnaTempNatvData.h"
#include "anatomy/segmentation/3DSurfaceMaker.h"
#include "display/temp_native/FaceAnaTempNativeShow2D.h"

#include <new>

IMPLEMENT_DYNCREATE(CSoravexDoc07StructImage, CSoravexDoc06VolumImagSourceCoherence)

BEGIN_MESSAGE_MAP(CSoravexDoc07StructImage, CSoravexDoc06VolumImagSourceCoherence)
ON_COMMAND(33112, &CSoravexDoc07StructImage::onTemplateCommonCoordinates)
ON_COMMAND(376, &CSoravexDoc07StructImage::onSegmentationStandard)
ON_UPDATE_COMMAND_UI(376, &CSoravexDoc07StructImage::onUpdateHasVolumeList)
ON_COMMAND(377, &CSoravexDoc07StructImage::onSegmentationProfessional)
ON_UPDATE_COMMAND_UI(377, &CSoravexDoc07StructImage::onUpdateHasVolumeList)
END_MESSAGE_MAP()

CSoravexDoc07StructImage::CSoravexDoc07StructImage() = default;

CSoravexDoc07StructImage::~CSoravexDoc07StructImage() {
  m_pSurfaceMaker.reset();
  m_pTempNativeShow.reset();
  m_pTempNatvData.reset();
}

void CSoravexDoc07StructImage::onTemplateCommonCoordinates() {
  if (!m_pTempNatvData) m_pTempNatvData.reset(new (std::nothrow) CFaceAnaTempNatvDataqv);
  if (!m_pTempNatvData) return;
  if (!m_pTempNativeShow) m_pTempNativeShow.reset(new (std::nothrow) CFaceAnaTempNativeShow2Dqv);
  if (!m_pTempNativeShow) return;
  m_pTempNativeShow->showDlgTempNative(m_pTempNatvData.get());
}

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

void CSoravexDoc07StructImage::onUpdateHasVolumeList(CCmdUI* ui) { ui->Enable(m_pAnaData != nullptr); }
