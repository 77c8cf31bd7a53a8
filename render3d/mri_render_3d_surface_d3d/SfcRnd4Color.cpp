// Smoothing of the surface normals and the colour merge of MRI and source image.
#include "render3d/mri_render_3d_surface_d3d/SfcRnd4Color.h"

#include "afx/MessageBox.h"
#include "render3d/d3d_11/MVB.h"
#include "source/volume_source_image/FaceVolumSourceImage.h"
#include "source/volume_source_image/VolumSourcImag.h"

#include <algorithm>
#include <cstdint>
#include <cstring>

namespace {
// The device copy of a drawn buffer follows changes of its vertices.
void reupload(CMVBqv* buffer, CM3Dqv* engine) {
  // Buffers with no device copy yet, or with no used vertices, are skipped, so the callers may run
  // before the first upload.
  if (buffer->m_pVtxBuf && buffer->m_nVtxUsed > 0) buffer->checkCreatSetVtxBuf(engine);
}
}  // namespace

int CSfcRnd3Normal::computeNmlDataGrd() { return m_rndData.pData ? m_nmlMaker.computeNmlDataGrd(&m_rndData) : 0; }

int CSfcRnd3Normal::computeNmlTriVtx() {
  CMVBqv* buffer = &m_dataMriMsi.m_mvb;
  if (buffer->m_nVtxUsed > 0) {
    // The normals are changed in the buffer first and uploaded afterwards; in the other order the
    // device would keep drawing the old ones. The two methods below follow the same order.
    m_nmlMaker.computeNmlTriVtx(buffer);
    reupload(buffer, m_pM3D);
  }
  return 1;
}

int CSfcRnd3Normal::reverseNormalZ() {
  CMVBqv* buffer = &m_dataMriMsi.m_mvb;
  if (buffer->m_nVtxUsed > 0) {
    m_nmlMaker.swapTriangleVtx(buffer);
    reupload(buffer, m_pM3D);
  }
  return 1;
}

int CSfcRnd3Normal::checkGridTriNormal() {
  CMVBqv* buffer = &m_dataMriMsi.m_mvb;
  if (buffer->m_nVtxUsed > 0) {
    m_nmlMaker.checkGridTriNml(buffer);
    reupload(buffer, m_pM3D);
  }
  return 1;
}

int CSfcRnd3Normal::averageNormal4SmoothMriMsi() {
  if (!m_bSmooth) return 0;
  CMVBqv* buffer = &m_dataMriMsi.m_mvb;
  // The smoothing data must belong to the present vertices, so it is checked against the buffer
  // before any pass uses it. A failure leaves normals and records as they were.
  if (!m_dataMriMsi.m_smooth.checkSmoothDataSanity(buffer)) {
    AfxMessageBox("check smooth data error!");
    return 0;
  }
  // The passes run on the same buffer one after another, so their effect adds up. Upload happens
  // once, after the last pass.
  for (int pass = 0; pass < m_nSmoothDegree; ++pass) m_nmlMaker.nmlAvg7Cubes(buffer, &m_dataMriMsi.m_smooth);
  m_dataMriMsi.m_nSmoothRec = m_bSmooth;
  m_dataMriMsi.m_nSmoothDegreeRec = m_nSmoothDegree;
  reupload(buffer, m_pM3D);
  return 1;
}

namespace {
float clamp01(float v) { return std::clamp(v, 0.0f, 1.0f); }

// The colour of one vertex: m merged with the source colour at the vertex's position. Mode 2
// halves the MRI colour for one-colour vertices; the two-colour merge takes 2s - m instead.
DirectX::XMFLOAT4 mergedColour(const DirectX::XMFLOAT4& position, const DirectX::XMFLOAT4& m,
                               CFaceVolumSourceImageqv* source, int mode, float mriRatio, float srcRatio,
                               bool twoColours = false) {
  const double point[3] = {position.x, position.y, position.z};
  uint32_t rgb[3] = {0, 0, 0};
  source->getSamPtColorDW(point, rgb);
  // A source colour with all channels at 0 or 1 counts as no signal and keeps the MRI colour, even
  // in mode 0. So (1, 0, 1) leaves the vertex alone, while (2, 0, 0) is merged.
  if (rgb[0] <= 1 && rgb[1] <= 1 && rgb[2] <= 1) return m;
  const float s[4] = {float(rgb[0] / 255.0), float(rgb[1] / 255.0), float(rgb[2] / 255.0), 1.0f};
  const float c[4] = {m.x, m.y, m.z, m.w};
  float out[4];
  // The fourth component, alpha, passes through the same formula as the colours, with a source
  // value of 1.
  for (int i = 0; i < 4; ++i) {
    switch (mode) {
      case 0: out[i] = s[i]; break;
      case 1: out[i] = clamp01(c[i] + s[i]); break;
      // With an MRI value of 0.6 and a source value of 0.5, one colour gives 0.3 + 0.5 = 0.8 and
      // two colours give 1.0 - 0.6 = 0.4.
      case 2: out[i] = clamp01(twoColours ? 2 * s[i] - c[i] : c[i] / 2 + s[i]); break;
      // Weights of 0.5 turn 0.8 and 0.4 into 0.6. The weights need not sum to 1: 0.3 and 0.3 on an
      // opaque vertex give an alpha of 0.6.
      case 3: out[i] = clamp01(c[i] * mriRatio + s[i] * srcRatio); break;
      default: out[i] = c[i]; break;
    }
  }
  return {out[0], out[1], out[2], out[3]};
}
}  // namespace

// Writes the colour field alone, so positions and normals must already have been copied into msi,
// and both arrays must hold count vertices. Since the MRI colours are read from a separate array,
// merging again does not pile up source colour.
int CSfcRnd4Color::mergeMriMegPNC(const D3DVTX_PNCd* mri, CFaceVolumSourceImageqv* source, INT64 count,
                                  D3DVTX_PNCd* msi, CData4SfcRndqv* data) {
  if (!mri || !msi || !source) return 0;
  for (INT64 k = 0; k < count; ++k)
    msi[k].color = mergedColour(mri[k].position, mri[k].color, source, m_nMergeMode, float(m_dMriRatio),
                                float(m_dSrcRatio));
  recordMergeMode(data);
  return 1;
}

int CSfcRnd4Color::mergeMriMegPNCC(const D3DVTX_PNCds* mri, CFaceVolumSourceImageqv* source, INT64 count,
                                   D3DVTX_PNCds* msi, CData4SfcRndqv* data) {
  // Unlike in mergeMriMegPNC, the data set is required here, because mode and weights are read
  // from it.
  if (!mri || !msi || !source || !data) return 0;
  // Mode and fractions are the ones the data set recorded; nothing is recorded here.
  const int mode = data->m_nMergeModeRec;
  const float mriRatio = float(data->m_dMriWeightRec), srcRatio = float(data->m_dSrcWeightRec);
  for (INT64 k = 0; k < count; ++k) {
    msi[k].diffuse = mergedColour(mri[k].position, mri[k].diffuse, source, mode, mriRatio, srcRatio, true);
    msi[k].specular = mergedColour(mri[k].position, mri[k].specular, source, mode, mriRatio, srcRatio, true);
  }
  return 1;
}

// Merges in place, starting from the fixed base colour and not from the vertex's present one.
// Repeated calls therefore do not accumulate.
int CSfcRnd4Color::addSrc2MriMSIpnc(D3DVTX_PNCd* vertices, CFaceVolumSourceImageqv* source, INT64 count,
                                    DirectX::XMVECTORF32 base, CData4SfcRndqv* data) {
  if (!vertices || !source) return 0;
  // Without this, the default branch of mergedColour would write the base colour over the
  // vertices. Setting the count to 0 instead of returning still lets the mode be recorded.
  if (m_nMergeMode < 0 || m_nMergeMode > 3) count = 0;  // another mode leaves the colours as they are
  const DirectX::XMFLOAT4 m{base.f[0], base.f[1], base.f[2], base.f[3]};
  for (INT64 k = 0; k < count; ++k)
    vertices[k].color =
        mergedColour(vertices[k].position, m, source, m_nMergeMode, float(m_dMriRatio), float(m_dSrcRatio));
  recordMergeMode(data);
  return 1;
}

int CSfcRnd4Color::copyMVBmri2msi(CMVBqv* mri, CMVBqv* msi) {
  // Capacities must match because the whole allocation is copied, not just the used part. The
  // stride is taken from the MRI buffer, so the target must have the same vertex layout;
  // checkInitMVB4msi sees to that before it calls this.
  if (!mri || !msi || !mri->m_pBuf || !msi->m_pBuf || mri->m_nVtxCount != msi->m_nVtxCount) return 0;
  const int stride = mri->getMVBStride();
  if (stride <= 0) return 0;
  // The target counts as empty until the copy is complete.
  msi->m_nVtxUsed = 0;
  std::memcpy(msi->m_pBuf, mri->m_pBuf, size_t(mri->m_nVtxCount) * size_t(stride));
  msi->m_nVtxUsed = mri->m_nVtxUsed;
  msi->m_nVtxType = mri->m_nVtxType;
  return 1;
}

void CSfcRnd4Color::recordMergeMode(CData4SfcRndqv* data) const {
  if (!data) return;
  // In other modes the weights recorded earlier stay, which agrees with _c03checkMergeSrcSetChange
  // comparing them in mode 3 alone.
  if (m_nMergeMode == 3) {
    data->m_dMriWeightRec = m_dMriRatio;
    data->m_dSrcWeightRec = m_dSrcRatio;
  }
  data->m_nMergeModeRec = m_nMergeMode;
}

// Records which source was merged, while recordMergeMode records how. Together they are what
// _c03checkMergeSrcSetChange compares; the merged flag also makes getShowMvb4CutEdg choose the
// merged buffer.
void CSfcRnd4Color::recordMerge(CFaceVolumSourceImageqv* source, CData4SfcRndqv* data) {
  if (!data) return;
  data->m_nMerged = 1;
  data->m_pFaceSrcImg = source;
  data->m_nSrcColorMode = source ? source->colorSource : 0;
  data->m_pSrcImg = source ? source->getSam3Dqv(-1) : nullptr;
  // Without an image the earlier data id stays; the null image pointer already marks the
  // difference.
  if (data->m_pSrcImg) data->m_nSrcShowDataID = data->m_pSrcImg->showDataID;
}

namespace {
// 1 when the source's colour mode or current image differ from what the data set recorded.
int sourceChanged(CFaceVolumSourceImageqv* source, CData4SfcRndqv* data) {
  if (source->colorSource != data->m_nSrcColorMode) return 1;
  CVolumSourcImagqv* image = source->getSam3Dqv(-1);
  // An image that appeared or vanished since the last merge is a change; null on both sides is
  // not.
  if (image != data->m_pSrcImg) return 1;
  return image && image->showDataID != data->m_nSrcShowDataID ? 1 : 0;
}
}  // namespace

int CSfcRnd4Color::checkInitMVB4msi(CMVBqv* mri, CMVBqv* msi, CFaceVolumSourceImageqv* source, CM3Dqv* engine,
                                    CData4SfcRndqv* data) {
  if (!mri || !msi || !mri->m_pVtxBuf || mri->m_nVtxCount < 1) return 0;
  // The result starts at 2, meaning the merged buffer already fits. It drops to 1 when the buffer
  // is made or refilled or the source has changed, and 0 means the merge cannot be done.
  int r = 2;
  bool released = false;
  // Capacity, vertex type and stride must all agree, since copyMVBmri2msi moves the vertices as
  // raw bytes.
  if (msi->m_pVtxBuf && (msi->m_nVtxCount != mri->m_nVtxCount || msi->m_nVtxType != mri->m_nVtxType ||
                         msi->getMVBStride() != mri->getMVBStride())) {
    msi->releaseMVB();
    released = true;
  }
  // A buffer without vertex memory is made for the MRI capacity as well: a copy needs it.
  if (!msi->m_pVtxBuf || released || !msi->m_pBuf) {
    // The vertex type goes in before the allocation, which is given a vertex count and no layout.
    msi->m_nVtxType = mri->m_nVtxType;
    msi->m_nVtxPerCell = mri->m_nVtxPerCell;
    if (!vtxshade::deviceOf(engine)) return 0;
    if (!msi->initBuf4triangVtx(mri->m_nVtxCount)) return 0;
    r = 1;
  }
  // Differing used counts show that the buffer does not hold the MRI vertices; this also fills a
  // newly made one.
  if (msi->m_nVtxUsed != mri->m_nVtxUsed) {
    if (!copyMVBmri2msi(mri, msi)) return 0;
    r = 1;
  }
  if (!source || !data) return r;
  return sourceChanged(source, data) ? 1 : r;
}

int CSfcRnd4Color::checkInitMVB4mri_msi(CMVBqv* buffer, CFaceVolumSourceImageqv* source, CM3Dqv*,
                                        CData4SfcRndqv* data) {
  // Type 1 is required because mvbMriMsi8Src treats the memory as one-colour D3DVTX_PNCd vertices.
  if (!buffer || !buffer->m_pBuf || buffer->m_nVtxCount < 1 || buffer->m_nVtxType != 1) return 0;
  if (!source || !data) return 2;
  return sourceChanged(source, data) ? 1 : 2;
}

int CSfcRnd4Color::mvbMriSrc2Msi(CMVBqv* mri, CFaceVolumSourceImageqv* source, CMVBqv* msi, CData4SfcRndqv* data) {
  if (!mri || !mri->m_pVtxBuf || mri->m_nVtxUsed < 1 || !source || !msi) return 0;
  // Prepares the target and copies positions and normals where needed. Results 1 and 2 are treated
  // alike, so the colours are merged again on each call.
  if (!checkInitMVB4msi(mri, msi, source, m_pM3D, data)) return 0;
  if (mri->m_nVtxType != 1) return 0;  // the merge writes the one-colour layout
  // The used count is 0 while the colours are rewritten and is restored before makeContent.
  msi->m_nVtxUsed = 0;
  mergeMriMegPNC(static_cast<const D3DVTX_PNCd*>(mri->m_pBuf), source, mri->m_nVtxUsed,
                 static_cast<D3DVTX_PNCd*>(msi->m_pBuf), data);
  msi->m_nVtxUsed = mri->m_nVtxUsed;
  recordMerge(source, data);
  // The engine is assigned first, as makeContent receives no argument of its own.
  msi->m_pM3D = m_pM3D;
  msi->makeContent();
  return 1;
}

int CSfcRnd4Color::mvbMriMsi8Src(CMVBqv* buffer, CFaceVolumSourceImageqv* source, DirectX::XMVECTORF32 base,
                                 CData4SfcRndqv* data) {
  if (!source || !buffer || !buffer->m_pVtxBuf || !checkInitMVB4mri_msi(buffer, source, m_pM3D, data)) return 0;
  addSrc2MriMSIpnc(static_cast<D3DVTX_PNCd*>(buffer->m_pBuf), source, buffer->m_nVtxUsed, base, data);
  recordMerge(source, data);
  // The colours were changed in the buffer's memory, so the device copy has to be renewed.
  reupload(buffer, m_pM3D);
  return 1;
}

int CSfcRnd4Color::mvbCutEdgMri2mvbCutEdgeMmsi() {
  CData4SfRdCutEdgeqv& d = m_dataCutEdge;
  // The source is the one stored in the data set, so it must be set there beforehand. The method
  // returns 1 even if there are no vertices or the merge was refused; the merged flag tells more
  // than the result.
  if (d.m_mvbMri.m_nVtxUsed > 0) mvbMriSrc2Msi(&d.m_mvbMri, d.m_pFaceSrcImg, &d.m_mvbMsi, &d);
  return 1;
}

int CSfcRnd4Color::mvbMriMsiAddSrcColor() {
  CData4SfRdMriMsiqv& d = m_dataMriMsi;
  // The data set's default colour serves as the MRI part for all vertices, replacing whatever
  // colour an earlier merge left. As above, the result does not show whether a merge took place.
  if (d.m_mvb.m_nVtxUsed > 0) mvbMriMsi8Src(&d.m_mvb, d.m_pFaceSrcImg, d.getDefaultColor4MRI_MSI(), &d);
  return 1;
}
