// Polygonising the render grid, drawing a surface buffer, and the show that rebuilds only the
// stages whose record differs from the current state.
#include "render3d/mri_render_3d_surface_d3d/SfcRnd8cShow.h"

#include "afx/MessageBox.h"
#include "anatomy/analysis_data/AnaData9File.h"
#include "render3d/d3d_11/M3Dqv.h"
#include "source/volume_source_image/FaceVolumSourceImage.h"

// Turns the filled grid into triangles and draws the MRI/MSI surface and the cut edge, redoing
// only the stages that are out of date. showAna3D checks the grid and then runs each surface
// through fill, polygonise, optional colour merge and draw. Both surfaces use the one grid
// m_rndData, so each must be polygonised before the other is filled; the finished triangles live
// in separate buffers, which is why a later show can reuse them. Polygonising clears the smoothing
// records, since new vertices carry fresh normals.
int CSfcRnd7PolygonRndData::polygoniseInto(CMVBqv* buffer, CSmoothDataqv* smooth, CAnaDataqv* volume) {
  // The polygoniser counts the triangles of every cell first and makes the buffer hold exactly
  // them, so the surface is never cut short and no buffer is sized for a worst case.
  const int made = m_bSmooth ? m_facePolygon.grid2triangSD(&m_rndData, &m_nmlMaker, buffer, smooth)
                             : m_facePolygon.grid2triangB(&m_rndData, &m_nmlMaker, buffer);
  // Zero used vertices stop drawMVB3Dx from drawing an old surface. Accepting the question raises
  // the volume's render step by one, say from 2 to 3, but this call still returns 0; the coarser
  // step can only act on a later fill.
  if (!made) {
    buffer->m_nVtxUsed = 0;
    if (volume && AfxMessageBox("Would you like to decrease the resolution?!", MB_YESNO) == IDYES)
      volume->set3DRenderStep(1, volume->get3DRenderStep() + 1);
    return 0;
  }
  // The Direct3D vertex buffer is made now, not at the first draw, so a colour merge (which
  // needs it) can follow at once.
  buffer->m_pM3D = m_pM3D;
  // An empty result is still a success: no Direct3D buffer is made and 1 is returned.
  if (buffer->m_nVtxUsed > 0) buffer->makeContent();
  return 1;
}

int CSfcRnd7PolygonRndData::triangleMriMsiGridData() {
  CData4SfRdMriMsiqv& data = m_dataMriMsi;
  CMVBqv* buffer = &data.m_mvb;
  // The vertex format has to be settled before the triangles are written, because the in-place
  // merge accepts only format 1.
  if (data.m_pFaceSrcImg && m_bMergeSrc && buffer->m_nVtxType == 0) buffer->m_nVtxType = 1;
  const RNDATA4AD& g = m_rndData;
  if (!g.pData || g.nx * g.ny * g.nz < 1 || !vtxshade::deviceOf(m_pM3D)) return 0;
  const int ok = polygoniseInto(buffer, &data.m_smooth, data.m_pAnaData);
  data.m_nSmoothRec = 0;
  data.m_nSmoothDegreeRec = 0;
  // The new vertices carry the grid's colours, not the source's: the next show merges again.
  data.m_nMerged = 0;
  return ok;
}

// The triangles go to m_mvbMri only. m_mvbMsi holds a merged copy of them, so it is emptied here
// and has to be merged anew before it can be drawn.
int CSfcRnd7PolygonRndData::triangleCutEdgGridData() {
  CData4SfRdCutEdgeqv& data = m_dataCutEdge;
  if (data.m_pFaceSrcImg && m_bMergeSrc && data.m_mvbMsi.m_nVtxType == 0) data.m_mvbMsi.m_nVtxType = 1;
  const RNDATA4AD& g = m_rndData;
  if (!g.pData || g.nx * g.ny * g.nz < 1 || !_a02checkInitVtxBuf4CutEdg(&data)) return 0;
  const int ok = polygoniseInto(&data.m_mvbMri, &data.m_smoothMri, data.m_pAnaData);
  data.m_mvbMsi.m_nVtxUsed = 0;
  data.m_nSmoothRec = 0;
  data.m_nSmoothDegreeRec = 0;
  return ok;
}

int CSfcRnd7PolygonRndData::checkTriangleSmoothData(int force) {
  if (m_bSmooth && m_dataMriMsi.m_smooth.checkSmoothDataSanity(&m_dataMriMsi.m_mvb)) return 1;
  // Without force this is a pure check. With it, smoothing is switched on for good and the surface
  // is rebuilt from the grid as it stands, with no refill, so m_rndData must still hold the
  // MRI/MSI fill.
  if (!force) return 0;
  m_bSmooth = 1;
  return triangleMriMsiGridData();
}

// The MRI/MSI surface is polygonised before the cut edge overwrites the shared grid. The result
// counts the surfaces switched on, whatever their fills returned.
int CSfcRnd8aD3DVtxBuff::anaData2GrdPlg4VtxMriMsiCutEdge() {
  int count = 0;
  if (m_bShowMriMsi) {
    if (m_dataMriMsi.m_pAnaData) anaData2RndGrd_MriMsi(m_dataMriMsi.m_pAnaData, &m_dataMriMsi);
    triangleMriMsiGridData();
    ++count;
  }
  if (m_bShowCutEdge) {
    if (m_dataCutEdge.m_pAnaData) anaData2RndGrd_CutEdge(m_dataCutEdge.m_pAnaData, &m_dataCutEdge);
    triangleCutEdgGridData();
    ++count;
  }
  return count;
}

int CSfcRnd8aD3DVtxBuff::swapTriVtxGt() { return reverseNormalZ(); }

int CSfcRnd8bD3Drender::drawMVB3Dx(CMVBqv* buffer, CMMaterialqv* material, CMOutputMergqv* merger, int) {
  CM3Dqv* engine = m_pM3D;
  if (!buffer || buffer->m_nVtxUsed < 1 || !engine) return 0;
  engine->m_light.constBufPxlShadMake();
  engine->m_light.constBufPxlShadUpdate();
  engine->m_light.constBufPxlShadRendSet();
  // The merger and the material make and bind their buffers on the engine's device.
  const D3dDeviceLink link{vtxshade::deviceOf(engine), vtxshade::contextOf(engine)};
  // Merger and material are both optional. Each gets the engine and device link before its
  // constant buffer is made, since that buffer belongs to the device.
  if (merger) {
    merger->m_pEngine = engine;
    merger->m_d3d = link;
    merger->cbOsColorSrcShadMake();
    merger->cbOsColorSrcShadUpdate(1);
  }
  if (material) {
    engine->setMaterial(material);
    material->m_pEngine = engine;
    material->m_d3d = link;
    material->ConstBufPxlShadMake();
    material->constBufPxlShadUpdate(0, 1);
  }
  // The buffer is tied to the current engine on every draw, before its content is made and
  // rendered.
  buffer->m_pM3D = engine;
  buffer->makeContent();
  buffer->rend();
  return 1;
}

int CSfcRnd8cShow::fillGrid(CAnaDataqv* volume, CData4SfcRndqv* data, bool cutEdge) {
  return cutEdge ? anaData2RndGrd_CutEdge(volume, data) : anaData2RndGrd_MriMsi(volume, data);
}

int CSfcRnd8cShow::showAna3D(CAnaDataqv* volume, CFaceVolumSourceImageqv* source, CM3Dqv* engine) {
  m_nRendItems = 0;
  m_pM3D = engine;
  if (!vtxshade::deviceOf(engine)) return 0;
  const int state = _c01check4RndGridChange(volume);
  if (state == 0) return 0;
  // State 1 means the grid must be set up again. The same state is handed on to both surfaces,
  // where it forces a refill even if their own buffers look current.
  if (state == 1 && !_a01checkInitRndGrid4AnaData(volume)) return 0;
  if (m_bShowMriMsi && showMriMsi(volume, source, engine, state)) ++m_nRendItems;
  if (m_bShowCutEdge) {
    CAnaDataqv* shown = m_dataMriMsi.m_pAnaData;
    // In selection mode 0 the whole volume is shown and there is no box to cut, so the cut edge is
    // left out beside the MRI/MSI surface. With that surface switched off it is still drawn.
    const bool noBox = shown && m_bShowMriMsi && shown->selectorViewMode == 0;
    if (!noBox && showCutEdg(volume, source, engine, state)) ++m_nRendItems;
  }
  return m_nRendItems;
}

int CSfcRnd8cShow::showMriMsi(CAnaDataqv* volume, CFaceVolumSourceImageqv* source, CM3Dqv* engine, int gridState) {
  m_pM3D = engine;
  if (!m_bShowMriMsi || !vtxshade::deviceOf(engine)) return 0;
  CData4SfRdMriMsiqv& data = m_dataMriMsi;
  CMVBqv* buffer = &data.m_mvb;
  const bool upToDate = _c04checkMvbData(buffer) && gridState != 1 && !_c02xCheckAnaDataChange4View(volume, &data);
  if (!upToDate) {
    CAnaDataqv* from = volume ? volume : data.m_pAnaData;
    if (!from) return 0;
    if (!fillGrid(from, &data, false)) return 0;
    if (!triangleMriMsiGridData()) return 0;
    // The result is not checked: 0 is also the normal answer with smoothing off.
    averageNormal4SmoothMriMsi();
  }
  // Catches a smoothing change on a surface that is otherwise current, without polygonising again.
  if (_c08checkSmooth(&data)) averageNormal4SmoothMriMsi();
  CMMaterialqv* material = data.getMaterial4MRI();
  if (!m_bMergeSrc || !source) {
    data.m_outMergMri.m_pEngine = engine;
    data.m_outMergMri.setMat2disableVtxColor(0);
    drawMVB3Dx(buffer, material, &data.m_outMergMri, 0);
    return 1;
  }
  // The merge is skipped while the buffer and the merge settings are unchanged. After a rebuild
  // m_nMerged is 0. The merge recolours this same buffer from a base colour, and if it fails
  // nothing is drawn.
  if (!(_c04checkMvbData(buffer) && !_c03checkMergeSrcSetChange(source, &data)) &&
      !mvbMriMsi8Src(buffer, source, data.getDefaultColor4MRI_MSI(), &data))
    return 0;
  data.m_outMergMsi.m_pEngine = engine;
  data.m_outMergMsi.setVertexColor1SrcMode(data.m_nVtxColorRole, 0);
  drawMVB3Dx(buffer, material, &data.m_outMergMsi, 0);
  return 1;
}

int CSfcRnd8cShow::showCutEdg(CAnaDataqv* volume, CFaceVolumSourceImageqv* source, CM3Dqv* engine, int gridState) {
  m_pM3D = engine;
  if (!m_bShowCutEdge || !vtxshade::deviceOf(engine)) return 0;
  CData4SfRdCutEdgeqv& data = m_dataCutEdge;
  CMVBqv* plain = &data.m_mvbMri;
  const bool upToDate = _c04checkMvbData(plain) && gridState != 1 && !_c02xCheckAnaDataChange4View(volume, &data) &&
                        m_nCutEdgeColor == data.m_nCutEdgeColorRec;
  if (!upToDate) {
    CAnaDataqv* from = volume ? volume : data.m_pAnaData;
    if (from) fillGrid(from, &data, true);
    if (!triangleCutEdgGridData()) return 0;
  }
  data.m_outMerg.m_pEngine = engine;
  data.m_outMerg.setVertexColor1SrcMode(data.m_nVtxColorRole, 0);
  CMVBqv* shown = plain;
  if (m_bMergeSrc && source) {
    // The merge goes into a second buffer and leaves the plain one with its table colours, so
    // changed merge settings or switching the merge off need no new triangles.
    shown = &data.m_mvbMsi;
    if (!(_c04checkMvbData(shown) && !_c03checkMergeSrcSetChange(source, &data)) &&
        !mvbMriSrc2Msi(plain, source, shown, &data))
      return 0;
  }
  drawMVB3Dx(shown, &data.m_material, &data.m_outMerg, 0);
  return 1;
}
