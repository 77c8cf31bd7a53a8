// Source locations and source images shown on the volume as marks.
#include "anatomy/segmentation/3DPtB7SrcOperate.h"

#include "anatomy/analysis_data/AnaData9File.h"
#include "anatomy/segmentation/SegmentGrid.h"
#include "source/volume_source_image/FaceVolumSourceImage.h"

#include "afx/MessageBox.h"
#include "afxui/Wnd.h"

// Turns a source position or a set of source images into Mk1 and Mk2 marks on the volume's voxels.
// The two cut methods get a corner voxel from cutPoint, clear the old marks and then mark boxes
// that reach from that corner to the last index of each axis. The image method walks the whole
// grid instead and looks up a colour for each visible voxel. All three work on the volume behind
// m_pAnaData and answer 0 before touching any mark when its grid is not valid.
void C3DPtB7SrcOperate::cutPoint(double x, double y, double z, int& i, int& j, int& k) const {
  INT64 a = 0, b = 0, c = 0;
  m_pAnaData->centerLocation2Voxel(a, b, c, x, y, z, true);
  i = static_cast<int>(a) - 2;
  j = static_cast<int>(b) - 2;
  k = static_cast<int>(c) - 2;
}

// The Mk1 box starts one voxel further in than the Mk2 box: source voxel 10 gives corner 8, so Mk2
// runs from 8 and Mk1 from 9. A source at voxel 0 gives corner -2, so the starts passed on can be
// negative.
void C3DPtB7SrcOperate::markOctant(int i, int j, int k) {
  const int nx = static_cast<int>(m_pAnaData->dimX) - 1, ny = static_cast<int>(m_pAnaData->dimY) - 1,
            nz = static_cast<int>(m_pAnaData->dimZ) - 1;
  markCubeMk2(i, nx, j, ny, k, nz, 1);
  markCubeMk1(i + 1, nx, j + 1, ny, k + 1, nz, 1);
  m_pAnaData->selectorViewMode = 2;
}

int C3DPtB7SrcOperate::cutDipoleShow(double x, double y, double z, CWnd* view) {
  const seggrid::Grid g = seggrid::gridOf(m_pAnaData);
  if (!g.valid()) return 0;
  int i = 0, j = 0, k = 0;
  cutPoint(x, y, z, i, j, k);
  // Has to come before markOctant, or it would wipe the new cut.
  cleanAllMks_3D();
  markOctant(i, j, k);
  if (view != nullptr) view->Invalidate(FALSE);
  return 1;
}

int C3DPtB7SrcOperate::cutShowSam(double x, double y, double z, int mode, CWnd* view) {
  const seggrid::Grid g = seggrid::gridOf(m_pAnaData);
  if (!g.valid()) return 0;
  int i = 0, j = 0, k = 0;
  cutPoint(x, y, z, i, j, k);
  cleanAllMks_3D();
  const int nx = static_cast<int>(g.nx) - 1, ny = static_cast<int>(g.ny) - 1, nz = static_cast<int>(g.nz) - 1;
  if (mode == 0) {
    // Marks everything first, then takes Mk1 off the box again (last argument 0); the other order
    // would leave the box marked.
    markM1AllPt(1);
    markCubeMk1(i + 1, nx, j + 1, ny, k + 1, nz, 0);
    m_pAnaData->mkComponents = 103;
  } else if (mode == 1) {
    markOctant(i, j, k);
  }
  if (mode == 0 || mode == 1) {
    m_pAnaData->mergeModality = 1;
    m_pAnaData->change2DShowDataID();
  }
  if (view != nullptr) view->Invalidate(FALSE);
  return 1;
}

int C3DPtB7SrcOperate::markVisibleSam2VolumeMk1(CFaceVolumSourceImageqv* images) {
  // Stored before the null test, so a call without images also replaces the pointer kept from an
  // earlier call.
  m_pSrcImage = images;
  if (images == nullptr) {
    AfxMessageBox("No SAM data available");
    return 0;
  }
  const seggrid::Grid g = seggrid::gridOf(m_pAnaData);
  if (!g.valid()) return 0;
  cleanAllMks_3D();
  int lower = 0, upper = 0;
  m_pAnaData->getVisibleRange(&lower, &upper);
  const CAnaDataqv& a = *m_pAnaData;
  for (INT64 x = 0; x < g.nx; ++x)
    for (INT64 y = 0; y < g.ny; ++y)
      for (INT64 z = 0; z < g.nz; ++z) {
        WORD& w = g.at(x, y, z);
        const int grey = segword::grey(w);
        // Grey 0 is no tissue and is never marked: a mark there would turn empty air into points.
        if (grey == 0 || grey < lower || grey > upper) continue;
        // Index times spacing plus the volume's offset: x = 10 at 0.5 mm with an offset of -90 mm
        // gives -85 mm.
        const double pos[3] = {static_cast<double>(x) * a.spaceX + a.lftPstBtmMm.centreX,
                               static_cast<double>(y) * a.spaceY + a.lftPstBtmMm.centreY,
                               static_cast<double>(z) * a.spaceZ + a.lftPstBtmMm.centreZ};
        float rgb[3] = {0.0F, 0.0F, 0.0F};
        images->getSamPtColorF(pos, rgb);
        // Strictly above 1 in at least one component: (1, 1, 1) stays unmarked, (0, 0, 2) is
        // marked. w refers to the voxel in the grid, so the mark lands in the volume at once.
        if (rgb[0] > 1.0F || rgb[1] > 1.0F || rgb[2] > 1.0F) w = segword::marked(w, segword::kMk1);
      }
  m_pAnaData->mkComponents = 103;
  m_pAnaData->change2DShowDataID();
  return 1;
}
