// Helpers the surface-render archives share.
#pragma once

#include "afx/Archive.h"
#include "afx/MessageBox.h"
#include "afx/String.h"
#include "afx/Types.h"
#include "dxmath/DirectXMath.h"
#include "render3d/d3d_11/MMaterial.h"

namespace sfcrndfile {

// Reads a record's tag and version. A tag other than `tag` (compared exactly) shows
// `wrongTag` and gives false.
inline bool readTagVersion(CArchive& ar, const char* tag, const char* wrongTag, INT32& version) {
  CString read;
  ar >> read;
  if (read != CString(tag)) {
    AfxMessageBox(wrongTag);
    return false;
  }
  ar >> version;
  return true;
}

// A record behind its tag and version: storing writes both, the body, and flushes the archive
// when the body succeeded; loading checks the tag (see readTagVersion) and reads the body only
// for `version`. The body's result, 0 otherwise.
template <class Body>
int taggedRecord(CArchive& ar, const char* tag, const char* wrongTag, INT32 version, Body&& body) {
  if (ar.IsStoring()) {
    ar << CString(tag) << version;
    const int ok = body(ar);
    if (ok) ar.Flush();
    return ok;
  }
  INT32 read = 0;
  if (!readTagVersion(ar, tag, wrongTag, read)) return 0;
  return read == version ? body(ar) : 0;
}

// Stores or loads the four float channels of a colour: red, green, blue, alpha.
inline void rgba(CArchive& ar, DirectX::XMVECTORF32& colour) {
  for (float& c : colour.f) {
    if (ar.IsStoring())
      ar << c;
    else
      ar >> c;
  }
}

// Loads a material record into `material`; its colours stay as they were. The record holds
// none, and the engine would take a tissue preset's colours for them, while a surface's
// materials take theirs from the data set's colours. The material's own result.
inline int loadMaterial(CArchive& ar, CMMaterialqv& material) {
  const MeMaterial4CB before = material.m_mat;
  if (!material.serialize(ar)) return 0;
  material.m_mat.Emissive = before.Emissive;
  material.m_mat.Ambient = before.Ambient;
  material.m_mat.Diffuse = before.Diffuse;
  material.m_mat.Specular = before.Specular;
  return 1;
}

}  // namespace sfcrndfile
