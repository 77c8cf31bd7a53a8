// The material set and its "MMSETX" archive.
#include "render3d/d3d_11/MMatSets.h"

#include "afx/Archive.h"
#include "afx/MessageBox.h"

#include <algorithm>

namespace {

constexpr int kVersion = 20211219;

}  // namespace

CMMaterialqv* CMMatSets::getMat(int index) {
  if (m_arMaterials.empty()) return nullptr;
  const int last = static_cast<int>(m_arMaterials.size()) - 1;
  const int i = std::clamp(index < 0 ? m_nCurrent : index, 0, last);
  return &m_arMaterials[static_cast<size_t>(i)];
}

int CMMatSets9File::serialize(CArchive& ar) {
  if (ar.IsStoring()) {
    ar << CString("MMSETX") << kVersion;
    for (CMMaterialqv& m : m_arMaterials) m.serialize(ar);
    ar << m_nCurrent;
    ar.Flush();
    return 1;
  }

  CString tag;
  ar >> tag;
  if (tag.CompareNoCase(CString("MMSETX")) != 0) {
    AfxMessageBox("Wrong pick file format or version ", MB_OK);
    return 0;
  }
  int version = 0;
  ar >> version;
  if (version != kVersion) {
    AfxMessageBox("Wrong selection file format or version ", MB_OK);
    return 0;
  }
  // Into copies first: a file cut in a later record leaves the earlier materials as they were.
  std::vector<CMMaterialqv> read = m_arMaterials;
  for (CMMaterialqv& m : read) m.serialize(ar);
  int current = 0;
  ar >> current;
  // Assigned one by one, so each material keeps its open dialogs.
  for (size_t i = 0; i < read.size(); ++i) m_arMaterials[i] = read[i];
  m_nCurrent = current;
  return 1;
}
