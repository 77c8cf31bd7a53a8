// The segmentation facade's entry points: the main windows and the tissue presets.
#include "anatomy/segmentation/3DSurfaceMaker.h"

#include "afx/MessageBox.h"
#include "afx/String.h"
#include "anatomy/analysis_data/AnaData9File.h"
#include "anatomy/analysis_data/FaceAnaData9File.h"
#include "afxui/WndClass.h"
#include "anatomy/segmentation/3DPtB.h"
#include "anatomy/segmentation/DlgSegmentMainWnd.h"
#include "display/slice_renderer/AtmDta2DRnd.h"

// Opens the segmentation windows on a volume list and prepares that list for one tissue. Each
// entry point binds the list to the point set first, because the volume is then reached through
// m_p3DPtB. The tissue presets share extractTissue, which makes the item, settles what happens to
// its marks and ends in the standard window; the preset for another tissue clones the current
// volume and ends there too.
int C3DSurfaceMakerqv::show3DPtSegmentStd(CFaceAnaDataqv* faceAna, CWnd*, int (*updateViewers)(bool)) {
  if (!setFaceAna(faceAna)) return 0;
  // A list without a current volume skips this step but still gets its window.
  if (CAnaDataqv* volume = m_p3DPtB->m_pAnaData) volume->set3DRendMkCompnents(101);
  askShowCurrentItemOnly(faceAna);
  return openMainWnd(0, faceAna, 10, updateViewers) != nullptr ? 1 : 0;
}

int C3DSurfaceMakerqv::show3DPtSegmentProf(CFaceAnaDataqv* faceAna, CWnd*, int (*updateViewers)(bool)) {
  if (!setFaceAna(faceAna)) return 0;
  if (CAnaDataqv* volume = m_p3DPtB->m_pAnaData) volume->set3DRendMkCompnents(101);
  askShowCurrentItemOnly(faceAna);
  const int planes[3] = {10, 12, 11};  // coronal, axial, sagittal
  // The first window that fails ends the loop with 0; windows opened before it stay open and are
  // not moved.
  for (int i = 0; i < 3; ++i)
    if (openMainWnd(i, faceAna, planes[i], updateViewers) == nullptr) return 0;
  // Half the screen each way: 1920 x 1080 gives 960 x 540. The windows take the upper left, upper
  // right and lower left quarters, and the lower right stays free.
  const int w = static_cast<int>(GetSystemMetrics(SM_CXSCREEN) * 0.5);
  const int h = static_cast<int>(GetSystemMetrics(SM_CYSCREEN) * 0.5);
  m_pDlgSegmentMainWnd[0]->MoveWindow(0, 0, w, h);
  m_pDlgSegmentMainWnd[1]->MoveWindow(w, 0, w, h);
  m_pDlgSegmentMainWnd[2]->MoveWindow(0, h, w, h);
  return 1;
}

// The item is made before the question, so a refused item asks nothing. The result of opening the
// window is not passed on: 1 means that the item was made, even if no window came up.
int C3DSurfaceMakerqv::extractTissue(const char* name, int code, const char* keptMessage, CWnd* parent,
                                     int (*updateViewers)(bool)) {
  if (m_p3DPtB == nullptr) return 0;
  if (!m_p3DPtB->initSegmentExtract(CString(name), code)) return 0;
  // Only No keeps the marks and shows keptMessage, which explains their colours; any other answer
  // clears them.
  if (AfxMessageBox("Would you like to reset the open data?", MB_YESNO) == IDNO)
    AfxMessageBox(keptMessage);
  else
    m_p3DPtB->cleanAllMks_3D();
  show3DPtSegmentStd(m_p3DPtB->m_pFaceAna, parent, updateViewers);
  return 1;
}

int C3DSurfaceMakerqv::show3DPtExtractSkin(CWnd* parent, int (*updateViewers)(bool)) {
  return extractTissue("Skin", 1, "Skin is red (mark 1)", parent, updateViewers);
}

int C3DSurfaceMakerqv::show3DPtExtractBone(CWnd* parent, int (*updateViewers)(bool)) {
  return extractTissue("Bone", 2, "Mark1 is bone (red)!", parent, updateViewers);
}

int C3DSurfaceMakerqv::show3DPtExtractVessel(CWnd* parent, int (*updateViewers)(bool)) {
  return extractTissue("Vessel", 3, "Mark1 is vessel matter (red)", parent, updateViewers);
}

int C3DSurfaceMakerqv::show3DPtExtractBrain(CWnd* parent, int (*updateViewers)(bool)) {
  // The list is tested here as well, so without one no item is attempted and no question appears.
  if (m_p3DPtB == nullptr || m_p3DPtB->m_pFaceAna == nullptr) return 0;
  return extractTissue("Brain", 5, "Mark1 is white matter (red), Mark2 is gray matter (yellow)!", parent,
                       updateViewers);
}

int C3DSurfaceMakerqv::show3DPtExtractTumor(CWnd* parent, int (*updateViewers)(bool)) {
  return extractTissue("Tumor", 6, "tumor is red in 2D images", parent, updateViewers);
}

int C3DSurfaceMakerqv::show3DPtExtractOther(CWnd* parent, int (*updateViewers)(bool)) {
  if (m_p3DPtB == nullptr || m_p3DPtB->m_pFaceAna == nullptr) return 0;
  CFaceAnaDataqv* list = m_p3DPtB->m_pFaceAna;
  if (!list->cloneAnaDataqv(parent)) return 0;
  list->setSelector2AnaData(nullptr, true);
  // Binds the list again after the clone and the new selection, before the volume and the renderer
  // are fetched from the point set below.
  m_p3DPtB->setFaceAna(list);
  if (CAnaDataqv* volume = m_p3DPtB->m_pAnaData) volume->checkDataRange();
  if (CAtmDta2DRndqv* renderer = m_p3DPtB->getAnaDataRnd(false)) renderer->update3PlaneDisplay(true, true);
  show3DPtSegmentStd(list, parent, updateViewers);
  return 1;
}

int C3DSurfaceMakerqv::get3DPtInformation() {
  // Without a point set nothing is shown, and the answer is still 1.
  if (m_p3DPtB != nullptr) m_p3DPtB->get3DPtInformation();
  return 1;
}
