// CData4SfRdMriMsi ... CData4SfRdMriMsiqv: the data set of the MRI/MSI surface, the volume's
// iso-surface: its vertex buffer and smoothing data, the output-merger states for drawing with
// and without source colours, the basic and four mark colours with their materials, the colour
// a vertex gets where no source image answers, and the "DATA4SRFCRNDMRIMSI" archive.
#pragma once

#include "dxmath/DirectXMath.h"
#include "render3d/d3d_11/MMaterial.h"
#include "render3d/d3d_11/MOutputMerg.h"
#include "render3d/d3d_11/MVB.h"
#include "render3d/d3d_grid_polygon/SmoothData.h"
#include "render3d/mri_render_3d_surface_d3d/Data4SfcRnd.h"

class CArchive;
struct M3DSRP;

class CData4SfRdMriMsi : public CData4SfcRndqv {
 public:
  // Vertex format 1 on the buffer, vertex colours off in the plain merger (not uploaded), the
  // default colours (grey, then red, blue, green and yellow marks at 125/255) and a material
  // from each with the ambient preset.
  CData4SfRdMriMsi();
  CData4SfRdMriMsi(const CData4SfRdMriMsi&) = default;
  CData4SfRdMriMsi& operator=(const CData4SfRdMriMsi&) = default;
  ~CData4SfRdMriMsi() = default;

  // The volume's basic and mark 1 to 4 colours (bytes / 255, alpha 1) and the five materials
  // made from them; a null volume uses the stored one. 0, changing nothing, without any volume.
  int setAnaDataColor2RndMriMsi(CAnaDataqv* volume);
  // The mark's material for the mark codes 103 to 106, else the basic material.
  CMMaterialqv* getMaterial4MRI();
  // The mean of the material colours that the vertex-colour role names (all four for role 14);
  // the basic colour for a role outside 0 to 14.
  DirectX::XMVECTORF32 getDefaultColor4MRI_MSI();
  // Changes nothing; 0.
  int checkMark4Color(INT64 index, const WORD* voxels, M3DSRP* point);

  CMVBqv m_mvb;  // the buffer the renderer shows and picks
  CSmoothDataqv m_smooth;
  INT32 m_nVtxColorRole = 10;
  CMOutputMergqv m_outMergMri;  // drawing without source colours
  CMOutputMergqv m_outMergMsi;  // drawing with source colours; the renderer sets its role
  CMMaterialqv m_materials[5];  // basic, marks 1 to 4
  DirectX::XMVECTORF32 m_colors[5];
  CMMaterialqv m_materialExtra;  // archived with the set; nothing draws with it
};

class CData4SfRdMriMsi02Prcs : public CData4SfRdMriMsi {};

class CData4SfRdMriMsi09File : public CData4SfRdMriMsi02Prcs {
 public:
  // Stores version 20211208 (float colours); loads it or 20130327 (packed colours). A load
  // reads the whole record before anything changes: a wrong tag (with "Data for surface render
  // MRI File format error"), another version, a refused material or a cut record
  // (CArchiveException) leave the set as it was and give 0. 1 otherwise.
  int serialize(CArchive& ar);

 protected:
  // The four float channels of one colour, red first. 1.
  int serializeVrgb(CArchive& ar, DirectX::XMVECTORF32& colour);

 private:
  int serialize20130327(CArchive& ar);
  int serialize20211208(CArchive& ar);
  // Reads the six materials into copies of the set's own; 0 when one is refused.
  int loadMaterials(CArchive& ar, CMMaterialqv (&materials)[5], CMMaterialqv& extra);
  // Takes over what a load has read whole.
  void takeLoaded(INT32 role, const DirectX::XMVECTORF32 (&colours)[5], const CMMaterialqv (&materials)[5],
                  const CMMaterialqv& extra);
};

class CData4SfRdMriMsiqv : public CData4SfRdMriMsi09File {};
