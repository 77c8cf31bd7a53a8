// CSfcRnd3Normal and CSfcRnd4Color: normals and smoothing of the MRI/MSI surface, and the
// colouring of the surfaces from a volume source image.
#pragma once

#include "dxmath/DirectXMath.h"
#include "render3d/d3d_11/MDXdefine.h"
#include "render3d/mri_render_3d_surface_d3d/SfcRnd2Process.h"

class CM3Dqv;

class CSfcRnd3Normal : public CSfcRnd2Process {
 public:
  // Normals of the grid points from the value gradients; 0 without grid points.
  int computeNmlDataGrd();
  // One face normal a triangle of the MRI/MSI surface. 1.
  int computeNmlTriVtx();
  // Reverses the vertex order of every triangle of the MRI/MSI surface. 1.
  int reverseNormalZ();
  // Turns the triangles whose face points against their vertex normals. 1.
  int checkGridTriNormal();
  // With smoothing on and smoothing data that fits the surface buffer, averages the normals
  // m_nSmoothDegree times and records the smoothing; 0 otherwise ("check smooth data error!"
  // when the data does not fit).
  int averageNormal4SmoothMriMsi();
};

class CSfcRnd4Color : public CSfcRnd3Normal {
 public:
  // The merged colour of each of `count` vertices of `mri` into `msi` by m_nMergeMode. 1.
  int mergeMriMegPNC(const D3DVTX_PNCd* mri, CFaceVolumSourceImageqv* source, INT64 count, D3DVTX_PNCd* msi,
                     CData4SfcRndqv* data);
  // The same for vertices of two colours, each merged on its own, with the mode and fractions
  // recorded in `data` (2s - m in mode 2); records nothing. 0 without buffers, source or data.
  int mergeMriMegPNCC(const D3DVTX_PNCds* mri, CFaceVolumSourceImageqv* source, INT64 count, D3DVTX_PNCds* msi,
                      CData4SfcRndqv* data);
  // Colours the vertices in place from `base` and the source by m_nMergeMode. 1.
  int addSrc2MriMSIpnc(D3DVTX_PNCd* vertices, CFaceVolumSourceImageqv* source, INT64 count,
                       DirectX::XMVECTORF32 base, CData4SfcRndqv* data);
  // The vertices of `mri` into `msi` of the same capacity; 0 otherwise.
  int copyMVBmri2msi(CMVBqv* mri, CMVBqv* msi);
  // 0 failure, 1 merge needed, 2 nothing changed.
  int checkInitMVB4msi(CMVBqv* mri, CMVBqv* msi, CFaceVolumSourceImageqv* source, CM3Dqv* engine,
                       CData4SfcRndqv* data);
  int checkInitMVB4mri_msi(CMVBqv* buffer, CFaceVolumSourceImageqv* source, CM3Dqv* engine, CData4SfcRndqv* data);
  // A merged copy of `mri` in `msi`, its Direct3D buffer made; the merge recorded. 0 when `mri`
  // was never drawn or holds nothing, or `msi` cannot be prepared.
  int mvbMriSrc2Msi(CMVBqv* mri, CFaceVolumSourceImageqv* source, CMVBqv* msi, CData4SfcRndqv* data);
  // Colours a drawn surface in place from `base` and the source; the merge recorded. 0 without
  // source, when it was never drawn or its buffer is not of format 1.
  int mvbMriMsi8Src(CMVBqv* buffer, CFaceVolumSourceImageqv* source, DirectX::XMVECTORF32 base, CData4SfcRndqv* data);
  // The two merges on the renderer's own surfaces, when they hold vertices. 1.
  int mvbCutEdgMri2mvbCutEdgeMmsi();
  int mvbMriMsiAddSrcColor();

 protected:
  // The merge record of a data set: merged, the facade, its colour source, current image and id.
  static void recordMerge(CFaceVolumSourceImageqv* source, CData4SfcRndqv* data);
  // The mode used and, in mode 3, the two fractions.
  void recordMergeMode(CData4SfcRndqv* data) const;
};
