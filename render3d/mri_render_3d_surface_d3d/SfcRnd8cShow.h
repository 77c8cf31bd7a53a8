// CSfcRnd7PolygonRndData ... CSfcRnd8cShow: polygonising the render grid into the surface
// buffers, drawing a buffer on the engine, and the show that rebuilds only what is out of date.
#pragma once

#include "render3d/mri_render_3d_surface_d3d/SfcRnd6RndData.h"

class CMMaterialqv;
class CMOutputMergqv;

class CSfcRnd7PolygonRndData : public CSfcRnd6RndData02CutEge {
 public:
  // Polygonise the current grid into the MRI/MSI surface buffer or the plain cut-edge buffer,
  // sized to the exact triangle count; the Direct3D vertex buffer is made at once, so that a
  // merge can follow before the first draw. 0 without grid or engine device, when the buffer
  // cannot be made (after the resolution question) or the polygoniser fails.
  int triangleMriMsiGridData();
  int triangleCutEdgGridData();
  // 1 with smoothing on and smoothing data that fits; else with `force` smoothing is switched
  // on and the surface polygonised again.
  int checkTriangleSmoothData(int force);

 private:
  int polygoniseInto(CMVBqv* buffer, CSmoothDataqv* smooth, CAnaDataqv* volume);
};

class CSfcRnd8aD3DVtxBuff : public CSfcRnd7PolygonRndData {
 public:
  // Fills and polygonises every shown surface; the number of surfaces rebuilt.
  int anaData2GrdPlg4VtxMriMsiCutEdge();
  // Reverses every triangle of the MRI/MSI surface. 1.
  int swapTriVtxGt();
};

class CSfcRnd8bD3Drender : public CSfcRnd8aD3DVtxBuff {
 public:
  // Draws one buffer on m_pM3D with the engine's light, the merger and the material. 0 for a
  // buffer without vertices or without an engine, else 1.
  int drawMVB3Dx(CMVBqv* buffer, CMMaterialqv* material, CMOutputMergqv* merger, int);
};

class CSfcRnd8cShow : public CSfcRnd8bD3Drender {
 public:
  // Builds what is out of date and draws; the number of surfaces drawn (0 on failure).
  int showAna3D(CAnaDataqv* volume, CFaceVolumSourceImageqv* source, CM3Dqv* engine);
  int showMriMsi(CAnaDataqv* volume, CFaceVolumSourceImageqv* source, CM3Dqv* engine, int gridState);
  int showCutEdg(CAnaDataqv* volume, CFaceVolumSourceImageqv* source, CM3Dqv* engine, int gridState);
  int getRendItems() const { return m_nRendItems; }

 protected:
  // The fill for a data set by the local-average rule.
  int fillGrid(CAnaDataqv* volume, CData4SfcRndqv* data, bool cutEdge);
};
