// The cut-edge data set and its archive.
#include "render3d/mri_render_3d_surface_d3d/Data4SfRdCutEdge.h"

#include "afx/Archive.h"
#include "render3d/mri_render_3d_surface_d3d/SfcRndArchive.h"

namespace {
// Prepares the drawing state of the cut edge and stores or loads its role, colour and material
// behind a tag and a version number. One routine handles both directions, so its two branches must
// keep the same field order. A load works on locals and touches the members last.
const char* const kTag = "DATA4SRFCRNDCUTEDGE";
constexpr INT32 kVersion = 20130327;
}  // namespace

CData4SfRdCutEdge::CData4SfRdCutEdge() {
  m_mvbMri.m_nVtxType = 1;
  m_mvbMsi.m_nVtxType = 1;
  m_outMerg.setVtxcolor4FVFmri1(1, 0);
  m_material.initMaterialVrgbDAS(m_color);
}

int CData4SfRdCutEdge::setAnaDataColor2RndCutEdg(CAnaDataqv* volume) {
  if (volume) m_pAnaData = volume;
  if (!m_pAnaData) return 0;
  // Remakes the material from m_color, so a call after a load works from the loaded colour rather
  // than the loaded material.
  m_material.initMaterialVrgbAmb(m_color);
  return 1;
}

int CData4SfRdCutEdge09File::serialize(CArchive& ar) {
  if (ar.IsStoring()) {
    ar << CString(kTag) << kVersion;
    const int ok = serialize20130327(ar);
    ar.Flush();
    return ok;
  }
  INT32 version = 0;
  if (!sfcrndfile::readTagVersion(ar, kTag, "Data for surface render  File format error", version)) return 0;
  return version == kVersion ? serialize20130327(ar) : 0;
}

int CData4SfRdCutEdge09File::serialize20130327(CArchive& ar) {
  if (ar.IsStoring()) {
    ar << m_nVtxColorRole;
    sfcrndfile::rgba(ar, m_color);
    return m_material.serialize(ar);
  }
  INT32 role = 0;
  DirectX::XMVECTORF32 colour{};
  // A copy takes the load, so the member stays intact if reading stops halfway.
  CMMaterialqv material = m_material;
  ar >> role;
  sfcrndfile::rgba(ar, colour);
  // A refused material leaves the stream inside its record: what follows cannot be read.
  if (!sfcrndfile::loadMaterial(ar, material)) return 0;
  m_nVtxColorRole = role;
  m_color = colour;
  m_material = material;
  return 1;
}
