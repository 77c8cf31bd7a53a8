// The head of the source image facades' archive, and reading a facade file.
#include "source/volume_source_image/SourceImageSlots.h"

#include "afx/Archive.h"
#include "afx/Exception.h"
#include "afx/File.h"
#include "afx/MessageBox.h"

int serializeSourceFaceHead(CArchive& ar, const char* tagMessage, const char* versionMessage) {
  if (ar.IsStoring()) return 0;
  CString tag;
  ar >> tag;
  if (tag != "MESRCDATAFACE" && tag != "CTFSAMDATA") {
    AfxMessageBox(tagMessage);
    return 0;
  }
  int version = 0;
  ar >> version;
  // No version has a body reader yet, so every version is refused.
  if (versionMessage) AfxMessageBox(versionMessage);
  return 0;
}

namespace sourceimageslots {

int readArchiveFile(const CString& path, const std::function<int(CArchive&)>& read, const char* damagedMessage) {
  CFile file;
  if (!file.Open(path, CFile::modeRead | CFile::typeBinary)) return 0;
  int result = 0;
  try {
    CArchive ar(&file, CArchive::load, 4096);
    result = read(ar);
  } catch (const CArchiveException&) {
    AfxMessageBox(damagedMessage);
    result = 0;
  }
  file.Close();
  return result;
}

}  // namespace sourceimageslots
