// Result images of the MEG scan pipeline.
#include "source/scan_pipelines/meg_basic_process/MEGVolumLocal09ResultImg.h"

#include "afx/MessageBox.h"
#include "anatomy/analysis_data/AnaData9File.h"
#include "anatomy/analysis_data/FaceAnaData.h"
#include "source/cai_engines/source_scan_basic_process/ScanResultImgT.h"
#include "source/meg_forward_leadfield/MDataForward.h"
#include "source/solver_core/meg/MDataTimeInverse.h"

#include <algorithm>
#include <memory>
#include <new>

// Instantiates the shared result-image and scale layers for MEG, and copies the active anatomical
// volume into the forward data. The copy is built in a local owner and handed over only when every
// field is set, so a failure on the way never attaches a half-filled volume. Questions to the user
// come before the voxel copy, and a refusal ends the call with 0.
template class CScanResultImg<CMEGVolumLocal03SrcSnsLfd>;
template class CScanScales<CMEGVolumLocal09ResultImg>;

int CMEGVolumLocalqv::setAnaData4SrcLfd() {
  if (anaDataFace == nullptr) {
    AfxMessageBox("No anatomical data (MRI/CT) for source scan!");
    return 0;
  }
  CAnaDataqv* ana = anaDataFace->getAnaData(-1);
  if (ana == nullptr) {
    AfxMessageBox("Active anatomical dataset (MRI/CT) is NULL!");
    return 0;
  }
  if (!ana->hasAnaData()) {
    AfxMessageBox("Active anatomical dataset (MRI/CT) is empty!");
    return 0;
  }
  const int fid = ana->checkFiducialPts(true);
  if (fid < 6 &&
      AfxMessageBox("Fiducial points for MRI/CT and MEG/EEG coregistration are not well set! Continue?", MB_YESNO) !=
          IDYES)
    return 0;
  auto* fwd = getFwd(true);
  if (fwd == nullptr) {
    AfxMessageBox("Initialize Data for forward error!");
    return 0;
  }
  // The old volume is dropped before the new one is allocated, so a failure further down leaves
  // the forward data without the old volume.
  if (fwd->anaVolume != nullptr) {
    if (AfxMessageBox("Delete the old anatomical data?!", MB_YESNO) != IDYES) return 0;
    fwd->cleanAnaVlm();
  }
  INT64 nx = 0, ny = 0, nz = 0;
  ana->getDimensionXYZ(&nx, &ny, &nz);
  const INT64 count = CAnaData::voxelCount(nx, ny, nz);
  std::unique_ptr<ANA_VOLMX> volume;
  try {
    // An empty or invalid dimension takes the same exit as a failed allocation, and so never
    // reaches the copy, where a negative count would give a bad range.
    if (count <= 0) throw std::bad_alloc();
    volume = std::make_unique<ANA_VOLMX>();
    // Both keep voxel (ix, iy, iz) at (ix * countY + iy) * countZ + iz.
    const WORD* src = ana->get3DPtData();
    volume->voxels.assign(src, src + count);
  } catch (const std::bad_alloc&) {
    AfxMessageBox("No memory for anatomical based source scan!");
    return 0;
  }
  volume->countY = ny;
  volume->countX = nx;
  volume->countZ = nz;
  ana->getSpaceXYZ(&volume->stepX, &volume->stepY, &volume->stepZ);
  // The display range is held within 0 to 4095: a minimum of -20 becomes 0 and a maximum of 5000
  // becomes 4095.
  volume->grayMin = static_cast<int>(std::clamp<INT64>(ana->visibleMin3D, 0, 4095));
  volume->grayMax = static_cast<int>(std::clamp<INT64>(ana->visibleMax3D, 0, 4095));
  volume->originX = ana->lftPstBtmMm.centreX;
  volume->originY = ana->lftPstBtmMm.centreY;
  volume->originZ = ana->lftPstBtmMm.centreZ;
  volume->fidCheck = fid;
  volume->volumeSet = 1;
  std::fill(std::begin(volume->spare), std::end(volume->spare), 0.5);
  volume->testMode = static_cast<uint16_t>(ana->mkComponents);
  // Ownership passes to the forward data here; until this line the unique_ptr frees the volume on
  // any exit.
  fwd->attachAnaVolume(volume.release());
  return 1;
}
