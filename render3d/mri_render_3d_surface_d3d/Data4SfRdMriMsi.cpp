// The MRI/MSI data set: its colours, materials, default merge colour and archive.
#include "render3d/mri_render_3d_surface_d3d/Data4SfRdMriMsi.h"

#include "afx/Archive.h"
#include "anatomy/analysis_data/AnaData9File.h"
#include "render3d/mri_render_3d_surface_d3d/SfcRndArchive.h"

namespace {
// Keeps five colours and five materials in step, index 0 for the basic one and 1 to 4 for the
// marks, and derives from them the colour of a vertex without source data. Colours come from the
// constructor, from the volume or from an archive. Archives open with a tag and a version that
// picks the reader; the two readers differ only in how a colour is encoded. Both fill locals first
// and hand them over together at the end.
const char* const kTag = "DATA4SRFCRNDMRIMSI";
constexpr INT32 kVersionPacked = 20130327;
constexpr INT32 kVersion = 20211208;
constexpr float kLit = 125.0f / 255.0f;

// A Windows colour (red in the low byte) as (r, g, b, 1) in 0..1; the top byte is ignored.
DirectX::XMVECTORF32 fromColorref(UINT32 c) {
  // For example 0x000080FF gives red 255/255 = 1, green 128/255 = about 0.502 and blue 0.
  return {{{(c & 0xFF) / 255.0f, ((c >> 8) & 0xFF) / 255.0f, ((c >> 16) & 0xFF) / 255.0f, 1.0f}}};
}

// Averages each channel, alpha included, so colours with alpha 1 give alpha 1. The list must not
// be empty, because its size is the divisor.
DirectX::XMVECTORF32 mean(std::initializer_list<DirectX::XMFLOAT4> colours) {
  DirectX::XMVECTORF32 m{{{0, 0, 0, 0}}};
  for (const DirectX::XMFLOAT4& c : colours) {
    m.f[0] += c.x;
    m.f[1] += c.y;
    m.f[2] += c.z;
    m.f[3] += c.w;
  }
  for (float& v : m.f) v /= static_cast<float>(colours.size());
  return m;
}
}  // namespace

CData4SfRdMriMsi::CData4SfRdMriMsi()
    : m_colors{{{{kLit, kLit, kLit, 1}}},
               {{{kLit, 0, 0, 1}}},
               {{{0, 0, kLit, 1}}},
               {{{0, kLit, 0, 1}}},
               {{{kLit, kLit, 0, 1}}}} {
  m_mvb.m_nVtxType = 1;
  m_outMergMri.setVtxcolor4FVFstd(0, 0);
  for (int i = 0; i < 5; ++i) m_materials[i].initMaterialVrgbAmb(m_colors[i]);
}

int CData4SfRdMriMsi::setAnaDataColor2RndMriMsi(CAnaDataqv* volume) {
  if (volume) m_pAnaData = volume;
  if (!m_pAnaData) return 0;
  unsigned long mark1 = 0, mark2 = 0, mark3 = 0, mark4 = 0, basic = 0;
  m_pAnaData->getMkColors(mark1, mark2, mark3, mark4, basic);
  // getMkColors hands out the basic colour last; here it moves to the front, so that index i is
  // mark i in both member arrays.
  const unsigned long colours[5] = {basic, mark1, mark2, mark3, mark4};
  for (int i = 0; i < 5; ++i) {
    m_colors[i] = fromColorref(static_cast<UINT32>(colours[i]));
    m_materials[i].initMaterialVrgbAmb(m_colors[i]);
  }
  return 1;
}

CMMaterialqv* CData4SfRdMriMsi::getMaterial4MRI() {
  const int code = m_nMarkComponents;
  // Code 103 gives index 1 and code 106 index 4. Code 102 falls outside the range and gets the
  // basic material like other codes.
  return code >= 103 && code <= 106 ? &m_materials[code - 102] : &m_materials[0];
}

DirectX::XMVECTORF32 CData4SfRdMriMsi::getDefaultColor4MRI_MSI() {
  // The material follows the current mark code, so the result changes with m_nMarkComponents as
  // well as with the role. With role 4, a diffuse red of 0.6 and an ambient red of 0.2 give 0.4.
  const MeMaterial4CB& m = getMaterial4MRI()->m_mat;
  const DirectX::XMFLOAT4 d = m.Diffuse, s = m.Specular, a = m.Ambient, e = m.Emissive;
  switch (m_nVtxColorRole) {
    case 0: return mean({d});
    case 1: return mean({s});
    case 2: return mean({a});
    case 3: return mean({e});
    case 4: return mean({d, a});
    case 5: return mean({d, s});
    case 6: return mean({d, e});
    case 7: return mean({s, a});
    case 8: return mean({s, e});
    case 9: return mean({a, e});
    case 10: return mean({s, d, a});
    case 11: return mean({s, d, e});
    case 12: return mean({s, a, e});
    case 13: return mean({d, a, e});
    // The mean of all four: a sum of four divided by three would leave 0..1 (alpha 4/3).
    case 14: return mean({s, d, a, e});
    // Uses the basic colour itself, even when a mark's material is selected.
    default: return m_colors[0];
  }
}

int CData4SfRdMriMsi::checkMark4Color(INT64, const WORD*, M3DSRP*) { return 0; }

int CData4SfRdMriMsi09File::serializeVrgb(CArchive& ar, DirectX::XMVECTORF32& colour) {
  // The archive's own direction decides whether the colour is written or overwritten, so one call
  // serves storing and loading.
  sfcrndfile::rgba(ar, colour);
  return 1;
}

int CData4SfRdMriMsi09File::serialize(CArchive& ar) {
  if (ar.IsStoring()) {
    ar << CString(kTag) << kVersion;
    const int ok = serialize20211208(ar);
    ar.Flush();
    return ok;
  }
  INT32 version = 0;
  if (!sfcrndfile::readTagVersion(ar, kTag, "Data for surface render MRI File format error", version)) return 0;
  // The tag and version are already consumed here, so either reader starts at the role.
  if (version == kVersionPacked) return serialize20130327(ar);
  if (version == kVersion) return serialize20211208(ar);
  return 0;
}

int CData4SfRdMriMsi09File::loadMaterials(CArchive& ar, CMMaterialqv (&materials)[5], CMMaterialqv& extra) {
  // A refused material leaves the stream inside its record: what follows cannot be read.
  for (CMMaterialqv& m : materials)
    if (!sfcrndfile::loadMaterial(ar, m)) return 0;
  // The extra material comes last, matching the order in which it is stored.
  return sfcrndfile::loadMaterial(ar, extra);
}

void CData4SfRdMriMsi09File::takeLoaded(INT32 role, const DirectX::XMVECTORF32 (&colours)[5],
                                        const CMMaterialqv (&materials)[5], const CMMaterialqv& extra) {
  m_nVtxColorRole = role;
  for (int i = 0; i < 5; ++i) {
    m_colors[i] = colours[i];
    m_materials[i] = materials[i];
  }
  m_materialExtra = extra;
}

int CData4SfRdMriMsi09File::serialize20211208(CArchive& ar) {
  if (ar.IsStoring()) {
    // The order is role, five colours, five materials, extra material; the loading half below must
    // read it the same way.
    ar << m_nVtxColorRole;
    for (DirectX::XMVECTORF32& c : m_colors) serializeVrgb(ar, c);
    for (CMMaterialqv& m : m_materials) m.serialize(ar);
    m_materialExtra.serialize(ar);
    return 1;
  }
  INT32 role = 0;
  DirectX::XMVECTORF32 colours[5] = {};
  // The copies receive the load, so a refusal at a later material cannot leave the set with some
  // new and some old ones.
  CMMaterialqv materials[5] = {m_materials[0], m_materials[1], m_materials[2], m_materials[3], m_materials[4]};
  CMMaterialqv extra = m_materialExtra;
  ar >> role;
  for (DirectX::XMVECTORF32& c : colours) serializeVrgb(ar, c);
  if (!loadMaterials(ar, materials, extra)) return 0;
  takeLoaded(role, colours, materials, extra);
  return 1;
}

int CData4SfRdMriMsi09File::serialize20130327(CArchive& ar) {
  if (ar.IsStoring()) return 0;  // this version is read only
  INT32 role = 0;
  DirectX::XMVECTORF32 colours[5] = {};
  CMMaterialqv materials[5] = {m_materials[0], m_materials[1], m_materials[2], m_materials[3], m_materials[4]};
  CMMaterialqv extra = m_materialExtra;
  ar >> role;
  for (DirectX::XMVECTORF32& c : colours) {
    UINT32 word = 0;
    // Each colour is one 32-bit word here instead of four floats. It carries no usable alpha, so
    // fromColorref supplies 1.
    ar >> word;
    c = fromColorref(word);
  }
  if (!loadMaterials(ar, materials, extra)) return 0;
  takeLoaded(role, colours, materials, extra);
  return 1;
}
