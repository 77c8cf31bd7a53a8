// The document's structural image commands: the template coordinate window, which shows the
// document's template and native volume pair.
#include "app/SoravexDoc.h"

#include "anatomy/analysis_temp_native_data/FaceAnaTempNatvData.h"
#include "display/temp_native/FaceAnaTempNativeShow2D.h"

#include <new>

IMPLEMENT_DYNCREATE(CSoravexDoc07StructImage, CSoravexDoc06VolumImagSourceCoherence)

BEGIN_MESSAGE_MAP(CSoravexDoc07StructImage, CSoravexDoc06VolumImagSourceCoherence)
ON_COMMAND(33112, &CSoravexDoc07StructImage::onTemplateCommonCoordinates)
END_MESSAGE_MAP()

CSoravexDoc07StructImage::CSoravexDoc07StructImage() = default;

CSoravexDoc07StructImage::~CSoravexDoc07StructImage() {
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
