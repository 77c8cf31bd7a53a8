// CData4SfRdCutEdge ... CData4SfRdCutEdgeqv: the data set of the cut edge, the surface along the
// faces of a volume's 3D selection box: its plain and source-coloured vertex buffers, their
// smoothing data, output-merger state, material and colour, and its "DATA4SRFCRNDCUTEDGE"
// archive.
#pragma once

#include "dxmath/DirectXMath.h"
#include "render3d/d3d_11/MMaterial.h"
#include "render3d/d3d_11/MOutputMerg.h"
#include "render3d/d3d_11/MVB.h"
#include "render3d/d3d_grid_polygon/SmoothData.h"
#include "render3d/mri_render_3d_surface_d3d/Data4SfcRnd.h"

class CArchive;

class CData4SfRdCutEdge : public CData4SfcRndqv {
 public:
  // Vertex format 1 on both buffers, the merger set up for it with the MRI colour source (not
  // uploaded), black colour and the material made from it with the diffuse-ambient-specular
  // preset.
  CData4SfRdCutEdge();
  CData4SfRdCutEdge(const CData4SfRdCutEdge&) = default;
  CData4SfRdCutEdge& operator=(const CData4SfRdCutEdge&) = default;
  ~CData4SfRdCutEdge() = default;

  // Stores a non-null volume; the material is made again from the edge's own colour with the
  // ambient preset (the volume's colours are not read). 0, changing nothing, without any volume.
  int setAnaDataColor2RndCutEdg(CAnaDataqv* volume);

  INT32 m_nVtxColorRole = 13;  // which material colours the vertex colour replaces, 0 to 14
  CMVBqv m_mvbMri;             // the cut edge coloured from the MRI
  CSmoothDataqv m_smoothMri;
  CMVBqv m_mvbMsi;             // the same vertices with source colours merged in
  CSmoothDataqv m_smoothMsi;
  CMOutputMergqv m_outMerg;
  CMMaterialqv m_material;
  DirectX::XMVECTORF32 m_color{{{0, 0, 0, 1}}};
};

class CData4SfRdCutEdge02Prcs : public CData4SfRdCutEdge {};

class CData4SfRdCutEdge09File : public CData4SfRdCutEdge02Prcs {
 public:
  // Stores or loads the role, the colour and the material. A load reads the whole record before
  // anything changes: a wrong tag (with "Data for surface render  File format error"), another
  // version, a refused material or a cut record (CArchiveException) leave the set as it was and
  // give 0. 1 otherwise.
  int serialize(CArchive& ar);

 private:
  int serialize20130327(CArchive& ar);
};

class CData4SfRdCutEdgeqv : public CData4SfRdCutEdge09File {};
