// The viewer list of the processing object and its voxel operations.
#include "source/volume_source_image_process/VlmSrcImgProcess.h"

#include "source/volume_source_image/VolumSourcImag.h"
#include "source/volume_source_image_process/SrcImgProcess01Basic.h"

#include "afxui/Wnd.h"

// Keeps the viewer windows of the processing object and runs its voxel operations on one image.
// Two lists hold the same windows: viewerList serves lookup, duplicates and the count, liveViewers
// serves the repaint of all, so adding and removing must change both. The noise offset is computed
// here in the order check, backup, rewrite, statistics. The other four operations go to a
// temporary CSrcImgProcess01Basic and return its result.
int CvlmPrcsViewer::viewerIndex(CWnd* viewer) const {
  for (INT_PTR i = 0; i < viewerList.GetSize(); ++i)
    if (viewerList.GetAt(i) == viewer) return static_cast<int>(i);
  return -1;
}

int CvlmPrcsViewer::viewerAdd(CWnd* viewer) {
  if (viewerIndex(viewer) >= 0) return 0;
  viewerList.Add(viewer);
  liveViewers.add(viewer);
  return viewerCount();
}

int CvlmPrcsViewer::viewerRemove(CWnd* viewer, bool all) {
  if (all) {
    viewerList.RemoveAll();
    liveViewers.remove(nullptr, true);
    return 0;
  }
  const int i = viewerIndex(viewer);
  if (i < 0) return -1;
  viewerList.RemoveAt(i);
  liveViewers.remove(viewer, false);
  return viewerCount();
}

int CvlmPrcsViewer::viewerInvalidate(bool erase, CWnd* viewer, bool all) {
  // A window named here joins the list even when all is set, so later repaints of the whole list
  // include it.
  if (viewer != nullptr && viewerIndex(viewer) < 0) viewerAdd(viewer);
  if (all) {
    liveViewers.invalidate(erase ? 1 : 0, nullptr, true);
    return viewerCount();
  }
  if (viewer == nullptr || viewerIndex(viewer) < 0) return 0;
  // A listed window that has not been created has nothing to repaint.
  if (viewer->GetSafeHwnd() != nullptr) viewer->Invalidate(erase ? TRUE : FALSE);
  return 1;
}

int CVlmSrcImgProcess02Voxel::voxel_systemNoiseOffset(CVolumSourcImagqv* image, int64_t k) {
  if (image == nullptr) return 0;
  const int64_t count = image->checkData2show() ? image->blockCount() : 0;
  const int64_t np = image->ptsPerVoxel;
  if (count < 1 || k < 0 || k >= np) return 0;
  // The backup keeps the values as they were before the offset.
  image->_00bkStoreData(1);
  double* data = image->timeVoxelData;
  for (int64_t i = 0; i < count; i += np) {
    // The reference is read once per voxel and its own index is skipped, so it survives: (5, 7, 2)
    // with k = 2 becomes (3, 5, 2).
    const double noise = data[i + k];
    for (int64_t p = 0; p < np; ++p)
      if (p != k) data[i + p] -= noise;
  }
  image->checkDataParam();
  return 1;
}

int CVlmSrcImgProcess02Voxel::normalize_rang100X(CVolumSourcImagqv* image) {
  return CSrcImgProcess01Basic().normalize_rang100X(image);
}

int CVlmSrcImgProcess02Voxel::normalize_DCoffset(CVolumSourcImagqv* image) {
  return CSrcImgProcess01Basic().normalize_DCoffset(image);
}

int CVlmSrcImgProcess02Voxel::highpass_NeighborOff(CVolumSourcImagqv* image, int64_t range) {
  return CSrcImgProcess01Basic().highpass_NeighborOff(image, range);
}

int CVlmSrcImgProcess02Voxel::voxel_inverse(CVolumSourcImagqv* image, int64_t k) {
  return CSrcImgProcess01Basic().voxel_inverse(image, k);
}
