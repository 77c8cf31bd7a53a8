// The shared steps of the raw voxel file.
#include "core/geometry/VoxelGridFile.h"

#include "afx/MessageBox.h"
#include "afxui/CommonDialogs.h"

void voxelfile::putHeader(BYTE* head, const char (&tag)[4], INT64 dimX, INT64 dimY, INT64 dimZ, double spaceX,
                          double spaceY, double spaceZ) {
  BYTE* p = head;
  std::memcpy(p, tag, 4);
  p += 4;
  for (INT64 s : {dimX, dimY, dimZ}) putLittleEndian(p, s);
  for (double s : {spaceX, spaceY, spaceZ}) putLittleEndian(p, s);
}

bool voxelfile::choosePath(CString& path, bool open, const char* filter) {
  if (!path.IsEmpty()) return true;
  CFileDialog dialog(open ? TRUE : FALSE, CString(), CString(),
                     open ? OFN_HIDEREADONLY | OFN_FILEMUSTEXIST : OFN_HIDEREADONLY | OFN_OVERWRITEPROMPT,
                     CString(filter));
  if (dialog.DoModal() != IDOK) return false;
  path = dialog.GetPathName();
  return !path.IsEmpty();
}

bool voxelfile::openToRead(CFile& file, const CString& path) {
  if (file.Open(path, CFile::modeRead | CFile::typeBinary)) return true;
  AfxMessageBox("Open file error!");
  return false;
}
