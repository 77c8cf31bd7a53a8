// The "MMATERIALQV" archive record of a material.
#include "render3d/d3d_11/MMaterial.h"

#include "afx/Archive.h"
#include "afx/MessageBox.h"

namespace {

constexpr int kVersion = 20130329;
constexpr int kVersionEmpty = 20100828;

}  // namespace

int CMMaterial9File::serialize(CArchive& ar) {
  if (ar.IsStoring()) {
    ar << CString("MMATERIALQV") << kVersion;
    ar << m_mat.SpecularPower;
    ar << m_mapColor.fDiffuse << m_mapColor.fAmbient << m_mapColor.fSpecular << m_mapColor.fEmissive;
    ar << m_mapColor.bMap2Diffuse << m_mapColor.bMap2Ambient << m_mapColor.bMap2Specular << m_mapColor.bMap2Emissive
       << m_mapColor.nReserved;
    ar << m_nSpecular << m_nReserved << m_nTissueType << m_strName;
    ar.Flush();
    return 1;
  }

  CString tag;
  ar >> tag;
  if (tag.CompareNoCase(CString("MMATERIALQV")) != 0) {
    AfxMessageBox("Wrong pick file format or version ", MB_OK);
    return 0;
  }
  int version = 0;
  ar >> version;
  if (version == kVersionEmpty) return 1;
  if (version != kVersion) {
    AfxMessageBox("Wrong selection file format or version ", MB_OK);
    return 0;
  }

  // Read whole before anything changes, so that a cut record leaves the material as it was.
  float power = 0;
  MCOLOR2MATERIAL map{};
  int specular = 0, reserved = 0, tissue = 0;
  CString name;
  ar >> power;
  ar >> map.fDiffuse >> map.fAmbient >> map.fSpecular >> map.fEmissive;
  ar >> map.bMap2Diffuse >> map.bMap2Ambient >> map.bMap2Specular >> map.bMap2Emissive >> map.nReserved;
  ar >> specular >> reserved >> tissue >> name;

  // The record holds no colours: a tissue's own colours come back from its preset, and the
  // colours of the others stay as they were.
  if (tissue >= 1 && tissue <= 10) setMaterial2Tissue(tissue);
  m_mat.SpecularPower = power;
  m_mapColor = map;
  m_nSpecular = specular;
  m_nReserved = reserved;
  m_nTissueType = tissue;
  m_strName = name;
  return 1;
}
