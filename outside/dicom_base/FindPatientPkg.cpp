/*
 * Writes or reads one query record, with the archive's direction choosing the branch.
 */
#include "outside/dicom_base/FindPatientPkg.h"

int CFindPatientPkg::serialize(CArchive& ar) {
  if (ar.IsStoring()) {
    ar << m_strPatientName << m_nPatientID;
    return 1;
  }
  CString name;
  uint32_t id = 0;
  ar >> name >> id;
  m_strPatientName = name;
  m_nPatientID = id;
  return 1;
}
