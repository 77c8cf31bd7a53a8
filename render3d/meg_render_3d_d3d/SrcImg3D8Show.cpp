// The renderer's parse of an image into its grid, the surface and the shapes it draws, the show
// operations that rebuild only what changed, and its archive.
#include "render3d/meg_render_3d_d3d/SrcImg3D.h"

#include "afx/Archive.h"
#include "afx/MessageBox.h"
#include "render3d/d3d_11/M3Dqv.h"
#include "render3d/d3d_11/MDXdefine.h"
#include "source/volume_source_image/VolumSourcImag.h"

#include <cmath>

namespace {
const char* const kNoGrid = "There is no SAM grid data for  surface rendering !";
const char* const kTag = "SRCD3DIMAGREND";
const char* const kFormatError = "Source 3D image render File format error";
// It is written right after the tag and compared for equality on reading, so changing it makes
// archives stored with the earlier number fail to load.
constexpr INT32 kVersion = 20100626;
constexpr double kCutTolerance = 1e-7;

bool engineReady(const CM3Dqv* engine) { return engine && engine->m_pd3dDevice; }
}  // namespace

// ---- parse ----

int CSrcImg3D3RndGrid::check4RndGridSizChange(CVolumSourcImagqv* image) {
  if (!image) return 0;
  if (image->dimX <= 0 || image->dimY <= 0 || image->dimZ <= 0) {
    AfxMessageBox(kNoGrid);
    return 0;
  }
  // The grid keeps one extra node on each side of the image along each axis, so an image of 3 x 1
  // x 1 voxels needs a grid of 5 x 3 x 3. The result 1 asks for the grid to be set up again, 2
  // says it fits, and 0 is left for an image that cannot be shown.
  if (!m_rndGrid.pData || m_rndGrid.nx != image->dimX + 2 || m_rndGrid.ny != image->dimY + 2 ||
      m_rndGrid.nz != image->dimZ + 2)
    return 1;
  return 2;
}

int CSrcImg3D3RndGrid::check4ViewParamChange(CVolumSourcImagqv* image) {
  if (!image) return 0;
  // The members compared here describe the last parse, so this must run before beginParse
  // overwrites them. The selection box matters only while a region mode is on; a mode other than 0
  // without a box counts as a change.
  const bool same = image->colorMode == m_nColorMode && image->viewMode == m_nViewMode &&
                    image->showComp[0] == m_nComponent && image->getTimeSliceID() == m_nTimeSliceID &&
                    std::fabs(image->cutNeg[0] - m_dCutParse[0]) <= kCutTolerance &&
                    std::fabs(image->cutPos[0] - m_dCutParse[1]) <= kCutTolerance &&
                    image->hideSelectRegion == m_nRegionMode &&
                    (m_nRegionMode == 0 || (image->select3D && m_select.isSameSelection(image->select3D)));
  return same ? 2 : 1;
}

int CSrcImg3D3RndGrid::beginParse() {
  if (!m_pSam || !m_pSam->checkData2show()) return 0;
  CVolumSourcImagqv& s = *m_pSam;
  // The grid is set up again only when it has no data or no longer fits; otherwise its memory is
  // reused and the parse that follows refills it.
  if ((!m_rndGrid.pData || check4RndGridSizChange(&s) == 1) && !checkInitRndGrid4Sam(&s)) return 0;
  const int values = int(s.ptsPerVoxel);
  // View mode n shows n + 1 values of a voxel, so an image with one value falls back from mode 2
  // to mode 0. With no values the result is -1, which the next check rejects.
  if (s.viewMode >= values) s.viewMode = values - 1;
  if (s.viewMode < 0 || s.viewMode > 2) return 0;
  // The shown values run from the selected component on; they stay inside the voxel's values.
  int c = s.showComp[0] < 0 ? 0 : s.showComp[0];
  // With 3 values, view mode 1 and component 2, the sum 3 is too large and c becomes 3 - 1 - 1 =
  // 1, so values 1 and 2 are shown.
  if (c + s.viewMode >= values) c = values - 1 - s.viewMode;
  // The corrected component goes back into the image because check4ViewParamChange compares the
  // image with m_nComponent. Left at -1 in the image against 0 here, it would look like a change
  // on each show.
  s.showComp[0] = c;
  set3DSelect4Rend();
  m_nColorMode = s.colorMode;
  m_nViewMode = s.viewMode;
  m_nComponent = c;
  m_nTimeSliceID = s.getTimeSliceID();
  m_dCutParse[0] = s.cutNeg[0];
  m_dCutParse[1] = s.cutPos[0];
  return 1;
}

int CSrcImg3D3RndGrid::parseSam2RndGrid() {
  if (!beginParse()) return 0;
  autoFitColor4SrcImg();
  int ok = 0;
  switch (m_nViewMode) {
    case 0: ok = samToRndGridV1D1(); break;
    case 1: ok = samToRndGridV1D2(); break;
    case 2: ok = samToRndGridV1D3(); break;
    default: break;
  }
  if (!ok) return 0;
  // The grid now holds this image's values: the next show with the same inputs only draws.
  m_nGridState = 2;
  m_nShowDataID = m_pSam->showDataID;
  return 1;
}

int CSrcImg3D3RndGrid::parseSamMltVlm2RndGrid() {
  if (!beginParse()) return 0;
  // The overlay parse uses the one-value conversion whatever the view mode, and sets its colours
  // here in place of the automatic fit.
  set3DColor4SrcImg(m_pSam);
  if (!samToRndGridV1D1MltVlm()) return 0;
  m_nGridState = 2;
  m_nShowDataID = m_pSam->showDataID;
  return 1;
}

// ---- surface ----

int CSrcImg3D4PolygonRndData::triangleRndGrid2VBmc() {
  if (!checkInitMvb4Sam(m_pSam)) return 0;
  // The polygoniser counts the triangles and sizes the buffer for all of them; a failure leaves
  // no vertex in use, and the show reports it.
  const int ok = m_bSmooth ? m_polygon.grid2triangSD(&m_rndGrid, &m_nml, &m_mvb, &m_smoothData)
                           : m_polygon.grid2triangB(&m_rndGrid, &m_nml, &m_mvb);
  if (!ok) m_mvb.m_nVtxUsed = 0;
  return ok ? 1 : 0;
}

int CSrcImg3D6RendBufVtx::setSurfaceMaterial(bool overlay) {
  CMMaterialqv material = m_material;
  // A surface without vertex colours (single-colour and overlaid images) takes the image's
  // basic colour.
  if (overlay || m_mvb.m_nVtxType == 0) {
    // The basic colour is split from its high byte down: 0x996633 gives 0.6, 0.4 and 0.2. Only the
    // local copy of the material changes, so m_material keeps its own colours for later draws.
    material.initMaterialDAS(float((m_clrBasic >> 16) & 0xFF) / 255.0f, float((m_clrBasic >> 8) & 0xFF) / 255.0f,
                             float(m_clrBasic & 0xFF) / 255.0f);
    material.m_mat.SpecularPower = 110;
  }
  m_pM3D->setMaterial(&material);
  m_pM3D->materialShadeMake(1);
  return 1;
}

int CSrcImg3D6RendBufVtx::drawSurface(bool overlay) {
  if (!engineReady(m_pM3D)) return 0;
  CMLightqv& light = m_pM3D->m_light;
  light.constBufPxlShadMake();
  light.constBufPxlShadUpdate();
  light.constBufPxlShadRendSet();
  setSurfaceMaterial(overlay);
  m_outputMerg.m_pEngine = m_pM3D;
  m_outputMerg.m_d3d = D3dDeviceLink{m_pM3D->m_pd3dDevice.Get(), m_pM3D->m_pImmediateContext.Get()};
  const auto format = static_cast<unsigned long>(m_mvb.m_nVtxType);
  if (!m_bAutoColor)
    m_outputMerg.setMat2disableVtxColor(0);
  else if (overlay)
    m_outputMerg.setVtxcolor4FVFmri2(format, 0);
  else
    m_outputMerg.setVtxcolor4FVFmri1(format, 0);
  m_outputMerg.cbOsColorSrcShadMake();
  m_outputMerg.cbOsColorSrcShadUpdate(1);
  // A triangle list needs three vertices for a primitive. An empty surface therefore skips the
  // buffer calls and still counts as a successful draw.
  if (CMDXdefine::vertexCount2primitiveCount(D3DPT_TRIANGLELIST, m_mvb.m_nVtxUsed) >= 1) {
    m_mvb.m_pM3D = m_pM3D;
    m_mvb.makeContent();
    m_mvb.rend();
  }
  return 1;
}

int CSrcImg3D6RendBufVtx::drawSam3DMvb(int) { return drawSurface(false); }

int CSrcImg3D6RendBufVtx::drawSamFidPt3D(CVolumSourcImagqv* image, CM3Dqv* engine) {
  // A null argument keeps the image or engine of an earlier call.
  if (image) m_pSam = image;
  if (engine) m_pM3D = engine;
  if (!m_pSam || !m_pSam->getShowFiducialPt()) return 0;
  return m_fidRend.rendFiducial(m_pSam->getFiducialSamWk(), m_pM3D);
}

// ---- shapes ----

int CSrcImg3D6RendShape::drawSam3DShape(int) {
  if (!engineReady(m_pM3D)) return 0;
  // A direct call may come before any parse; from show the grid is already filled and this does
  // nothing.
  if (m_nGridState < 2 && !parseSam2RndGrid()) return 0;
  if (!m_rndGrid.pData) return 0;
  m_shapes.m_pEngine = m_pM3D;
  if (m_nShapeKind == 1)
    m_shapes.makeMSphere(m_fShapeSize, 16, 16, &m_material);
  else if (m_nShapeKind == 0)
    m_shapes.makeMCube(m_fShapeSize, m_fShapeSize, m_fShapeSize, &m_material);
  else
    return 0;
  // Every shape takes the engine's material, set per voxel from the node colour.
  m_shapes.setShapeMatUse(0);
  m_pM3D->materialShadeMake(1);
  // The loops leave out the border nodes: for 3 voxels along x, nx is 5 and i runs from 1 to 3.
  for (int64_t i = 1; i + 1 < m_rndGrid.nx; ++i)
    for (int64_t j = 1; j + 1 < m_rndGrid.ny; ++j)
      for (int64_t k = 1; k + 1 < m_rndGrid.nz; ++k) {
        const M3DSRP& n = *m_rndGrid.at(i, j, k);
        // Written as a negated comparison, the test skips a NaN as well as nodes that hold nothing
        // to show.
        if (!(n.value > 1e-7f)) continue;
        CMMaterialqv material = m_material;
        material.mapD3DColor2MaterialXmv(DirectX::XMLoadFloat4(&n.color));
        m_pM3D->setMaterial(&material);
        m_pM3D->materialShadeUpdate(0, 1);
        const DirectX::XMVECTOR at = DirectX::XMLoadFloat4(&n.position);
        if (m_nShapeKind == 1)
          m_shapes.fs02SphereDx11(at);
        else
          m_shapes.fs01CubeDx11(at);
      }
  return 1;
}

// ---- show ----

int CSrcImg3D8Show::show(CVolumSourcImagqv* image, CM3Dqv* engine, int force, bool overlay) {
  if (image) m_pSam = image;
  if (!m_pSam || !m_pSam->checkData2show()) return 0;
  m_pM3D = engine;
  if (!engineReady(m_pM3D)) return 0;
  const int size = check4RndGridSizChange(m_pSam);
  if (size == 0) return 0;
  // A forced show sets the grid up again even when its size still fits.
  if ((size == 1 || force) && !checkInitRndGrid4Sam(m_pSam)) return 0;
  const int view = check4ViewParamChange(m_pSam);
  if (view == 0) return 0;
  bool rebuilt = false;
  if (m_nGridState <= 0 || view == 1 || m_pSam->showDataID != m_nShowDataID || force) {
    if (!(overlay ? parseSamMltVlm2RndGrid() : parseSam2RndGrid())) return 0;
    // Shapes are drawn straight from the grid nodes, so this path needs no triangles and leaves
    // the vertex buffer alone.
    if (m_bShowShape) return drawSam3DShape(0);
    if (!triangleRndGrid2VBmc()) return 0;
    rebuilt = true;
  }
  if (m_bShowShape) return drawSam3DShape(0);
  // A buffer that was released or never filled is built again from the grid, without a new parse.
  // A surface that came out empty also passes here on each show.
  if (!rebuilt && (!m_mvb.getBufPtr() || m_mvb.m_nVtxUsed <= 0)) {
    if (!triangleRndGrid2VBmc()) return 0;
  }
  m_outputMerg.backupRndState(m_pM3D->m_pd3dDevice.Get());
  // The result is held until the saved render state is back, so a failed draw restores it too.
  const int drawn = drawSurface(overlay);
  m_outputMerg.backupRndStateReturn(m_pM3D->m_pd3dDevice.Get());
  return drawn;
}

int CSrcImg3D8Show::showSam3D(CVolumSourcImagqv* image, CM3Dqv* engine, int force) {
  return show(image, engine, force, false);
}

int CSrcImg3D8Show::showSam3DMltVlm(CVolumSourcImagqv* image, CM3Dqv* engine, int force) {
  return show(image, engine, force, true);
}

// ---- archive ----

int CSrcImg3D9File::serializeSrc3DImg(CArchive& ar) {
  if (ar.IsStoring()) {
    ar << CString(kTag) << kVersion;
    ar.Flush();
    return 1;
  }
  CString tag;
  ar >> tag;
  // The tag is checked before the version is read, so an archive of another kind is refused at its
  // first item.
  if (tag != CString(kTag)) {
    AfxMessageBox(kFormatError);
    return 0;
  }
  INT32 version = 0;
  ar >> version;
  if (version != kVersion) {
    AfxMessageBox(kFormatError);
    return 0;
  }
  return 1;
}

CSrcImg3Dqv& CSrcImg3Dqv::operator=(const CSrcImg3Dqv& other) {
  if (this == &other) return *this;
  // The image and engine pointers, the grid and its state are not assigned; the target keeps its
  // own. Of the vertex buffer only the type, stride and count are set here.
  m_material = other.m_material;
  m_fShapeSize = other.m_fShapeSize;
  m_mvb.m_nVtxType = other.m_mvb.m_nVtxType;
  m_mvb.m_nStride = other.m_mvb.m_nStride;
  m_mvb.m_nVtxCount = other.m_mvb.m_nVtxCount;
  m_fidRend = other.m_fidRend;
  return *this;
}
