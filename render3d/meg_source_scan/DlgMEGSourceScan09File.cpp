// The workspace's import and export commands. Each file operation asks for its file and
// reports its own read and write errors; a file that cannot be read changes nothing.
#include "render3d/meg_source_scan/DlgMEGSourceScan.h"

#include "afx/MessageBox.h"
#include "afxui/MessageMap.h"
#include "anatomy/analysis_data/FaceAnaData9File.h"
#include "dataset/megdata/MEGDataqv.h"
#include "dataset/trial/MDTrialqv.h"
#include "render3d/source_coherence_show_3d_d3d/SrcNet3Drender.h"
#include "source/source_coherence/SrcCohFace.h"
#include "source/volume_source_coherence_image/FaceVolumSourceCoherenceImage.h"
#include "source/volume_source_image/FaceVolumSourceImage.h"

#include <memory>
#include <new>

using namespace megsrcscn;

BEGIN_MESSAGE_MAP(CDlgMEGSourceScan09File, CDlgMEGSourceScan08Show)
  ON_COMMAND(ID_FILE_EXPORT_MRI, &CDlgMEGSourceScan09File::OnExportMriCt)
  ON_COMMAND(ID_FILE_IMPORT_MRI, &CDlgMEGSourceScan09File::OnImportMriCt)
  ON_COMMAND(ID_FILE_EXPORT_SOURCE, &CDlgMEGSourceScan09File::OnExportSourceImage)
  ON_COMMAND(ID_FILE_EXPORT_NETWORK, &CDlgMEGSourceScan09File::OnExportNetwork)
  ON_COMMAND(ID_FILE_EXPORT_SRC_WAVE_NET, &CDlgMEGSourceScan09File::OnExportSrcWaveNet)
  ON_COMMAND(ID_FILE_IMPORT_SOURCE, &CDlgMEGSourceScan09File::OnImportSourceImage)
END_MESSAGE_MAP()

void CDlgMEGSourceScan09File::OnExportMriCt() {
  // The placeholder shown without a volume is never in the list, so it is never exported; an
  // empty list has nothing to export either.
  if (!m_pFaceAnaData || m_pFaceAnaData->getTotalVolumeItem() <= 0) {
    AfxMessageBox("No MRI/CT or other structural data to export!?");
    return;
  }
  m_pFaceAnaData->saveFaceAnaData();
}

void CDlgMEGSourceScan09File::OnImportMriCt() {
  if (!m_pFaceAnaData) return;
  if (m_pFaceAnaData->openFaceAnaDataStd()) {
    // The list read replaced (and freed) the volumes it held: a slice view registered with one
    // of them lets go of it without reaching it, and the window binds the volume read (or its
    // placeholder when the file held none) instead of the freed one.
    for (CStaticMEGSrcScn2Dqv* v : {&m_viewCoronal, &m_viewSagittal, &m_viewAxial}) {
      bool held = false;
      for (int i = 0; i < m_pFaceAnaData->getTotalVolumeItem(); ++i)
        held = held || m_pFaceAnaData->getAnaData(i) == v->m_pRegisteredVolume;
      if (!held) v->m_pRegisteredVolume = nullptr;
    }
    bindAnaData(m_pFaceAnaData);
  }
  refreshViews(true);
}

void CDlgMEGSourceScan09File::OnExportSourceImage() {
  m_view3D.updateSrcFace();
  if (!m_view3D.m_pFaceSam || m_view3D.m_pFaceSam->getTotalSamFiles() <= 0) {
    AfxMessageBox("No source data to export?!");
    return;
  }
  m_view3D.m_pFaceSam->saveFaceVolumeSrcImgStd();
}

void CDlgMEGSourceScan09File::OnExportNetwork() {
  m_view3D.updateMEGData();
  if (!m_view3D.m_pTrial) return;
  if (CFaceVolumSourceCoherenceImageqv* images = m_view3D.m_pTrial->getFaceVolumSourceCoherenceImageqv(0))
    images->saveFaceVlmSrcNetwkStd();
}

void CDlgMEGSourceScan09File::OnExportSrcWaveNet() {
  m_view3D.updateMEGData();
  CSrcCohFaceqv* set = nullptr;
  if (m_view3D.synchSrcWaveNetData())
    if (CSrcNet3Drenderqv* r = m_view3D.getSwNet3Drender(0)) m_view3D.m_pSrcCohFace = set = r->getSrcCohFace(m_view3D.m_pTrial);
  if (!set) {
    AfxMessageBox("No source wave network to export?!");
    return;
  }
  set->saveFaceSrcWavNetwkStd();
}

void CDlgMEGSourceScan09File::OnImportSourceImage() {
  updateDatasetAndTrial();
  std::unique_ptr<CFaceVolumSourceImageqv> images(new (std::nothrow) CFaceVolumSourceImageqv);
  if (!images) {
    AfxMessageBox("Initializing for reading volumetric source imaging error!?");
    return;
  }
  images->openFaceVolumeSrcImgStd();
  if (images->getTotalSamFiles() <= 0 || !m_pTrial) {
    AfxMessageBox("No Source Images to be imported?!");
    return;
  }
  if (CFaceVolumSourceImageqv* existing = m_pTrial->getVolumeSrcFaceqv(false)) {
    // One set per trial: the new images join it, the emptied new set goes.
    existing->addFaceVolumeSourceImageqv(images.get());
  } else if (m_pTrial->setVolumeSrcFaceqv(images.get())) {
    images.release();  // the trial's now
  } else {
    return;
  }
  bindSourceImage();
  fillSourceList(m_pSrcFace);
  refreshViews(true);
}

std::vector<afxui::MenuItem> megsrcscn::fileLayerMenu(std::string_view popup) {
  using F = CDlgMEGSourceScan09File;
  if (popup != "File") return {};
  return {
      {F::ID_FILE_IMPORT_MRI, "Import MRI CT...", {}},
      {F::ID_FILE_EXPORT_MRI, "Export MRI CT as M3D", {}},
      {F::ID_FILE_IMPORT_SOURCE, "Import Source Image ", {}},
      {F::ID_FILE_EXPORT_SOURCE, "Export Source Image", {}},
      {F::ID_FILE_EXPORT_NETWORK, "Export Volumetric Source Networks", {}},
      {F::ID_FILE_EXPORT_SRC_WAVE_NET, "Export Source Wave Network", {}},
  };
}
