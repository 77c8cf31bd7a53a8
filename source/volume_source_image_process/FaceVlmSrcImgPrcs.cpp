// The processing facade: making, binding and showing its dialog and processing object.
#include "source/volume_source_image_process/FaceVlmSrcImgPrcs.h"

#include "source/volume_source_image/FaceVolumSourceImage.h"
#include "source/volume_source_image/VolumSourcImag.h"
#include "source/volume_source_image_process/DlgVlmSrcImgPrcs.h"
#include "source/volume_source_image_process/VlmSrcImgProcess.h"

#include <algorithm>
#include <new>

// Makes the dialog and the processing object on demand, binds them to each other and to the
// caller's images, and destroys both at the end. Later showings reuse the two objects and rebind
// the images, while setviewer works only once both exist.
CFaceVlmSrcImgPrcs::~CFaceVlmSrcImgPrcs() {
  if (m_pDlg != nullptr) {
    // Unbinding comes first, so a handler that runs while the window is being destroyed finds no
    // process or images.
    m_pDlg->setProcess(nullptr);
    m_pDlg->setImageFacade(nullptr);
    if (m_pDlg->GetSafeHwnd() != nullptr) m_pDlg->DestroyWindow();
    delete m_pDlg;
  }
  delete m_pProcess;
}

int CFaceVlmSrcImgPrcs::showDlgVlmSrcImgPrcs(CFaceVolumSourceImageqv* images, CWnd* viewer) {
  if (m_pDlg == nullptr) {
    auto* dialog = new (std::nothrow) CDlgVlmSrcImgPrcs;
    if (dialog == nullptr) return 0;
    if (!dialog->Create(CDlgVlmSrcImgPrcs::IDD, nullptr)) {
      delete dialog;
      return 0;
    }
    // Kept only once its window exists; after a failed Create the member stays null and the next
    // showing tries again.
    m_pDlg = dialog;
  }
  if (m_pProcess == nullptr) {
    m_pProcess = new (std::nothrow) CVlmSrcImgProcessqv;
    if (m_pProcess == nullptr) return 0;
  }
  m_pDlg->setProcess(m_pProcess);
  m_pProcess->viewerAdd(viewer);
  m_pDlg->setImageFacade(images);
  m_pDlg->ShowWindow(SW_SHOWNORMAL);
  m_pDlg->refreshSphereCaption();
  if (images != nullptr) images->forEachImage([](CVolumSourcImagqv& image) { image._00bkStoreData(0); });
  return 1;
}

int CFaceVlmSrcImgPrcs::setviewer(CWnd* viewer) {
  if (m_pDlg == nullptr || m_pProcess == nullptr) return 0;
  m_pProcess->viewerAdd(viewer);
  return 1;
}
