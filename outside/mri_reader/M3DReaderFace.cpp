// The operations of CM3DReaderFaceqv over the image readers.
#include "outside/mri_reader/M3DReaderFace.h"

#include "afx/MessageBox.h"
#include "afxui/CommonDialogs.h"
#include "anatomy/analysis_data/AnaData9File.h"
#include "anatomy/analysis_data_process/AnaDatProcess.h"
#include "outside/mri_reader/DicomTags.h"
#include "outside/mri_reader/DlgDicomInspector.h"
#include "outside/mri_reader/MriImage.h"

namespace {

// Label and patterns alternate between bars, and a double bar ends the list. The filter only
// narrows what the dialog shows: the reader is picked later from the extension, so a .png, absent
// here, opens through "All Files".
const char* const kImageFilter =
    "Medical Images (*.nii;*.nii.gz;*.hdr;*.img;*.dcm;*.dic;*.ima)|*.nii;*.nii.gz;*.hdr;*.img;*.dcm;*.dic;*.ima|"
    "NIfTI and Analyze (*.nii;*.nii.gz;*.hdr;*.img)|*.nii;*.nii.gz;*.hdr;*.img|"
    "DICOM (*.dcm;*.dic;*.ima)|*.dcm;*.dic;*.ima|"
    "Pictures (*.bmp;*.gif;*.jpg;*.tif;*.tga;*.pcx)|*.bmp;*.gif;*.jpg;*.tif;*.tga;*.pcx|"
    "All Files (*.*)|*.*||";
const char* const kDicomFilter = "DICOM Files (*.dcm;*.dic;*.ima)|*.dcm;*.dic;*.ima|All Files (*.*)|*.*||";

// Writes path only after OK; false means cancelled or an empty name, and callers then return 0
// without a message.
bool chooseFile(const char* filter, const char* title, CString& path) {
  CFileDialog dialog(TRUE, CString(), CString(), OFN_FILEMUSTEXIST | OFN_HIDEREADONLY, CString(filter));
  dialog.m_ofn.lpstrTitle = CString(title);
  if (dialog.DoModal() != IDOK) return false;
  path = dialog.GetPathName();
  return !path.IsEmpty();
}

}  // namespace

int CM3DReaderFaceqv::import3DDataX(CString path, CAnaDataqv* volume, CAnaDatProcessqv* processing, int imageFlag,
                                    int flag) {
  (void)imageFlag;
  (void)flag;
  // A null volume or empty path returns 0 silently; the message boxes below are for files that
  // were tried.
  if (!volume || path.IsEmpty()) return 0;
  mri::MriImage image;
  mri::ReadResult result = mri::readImageFile(path.toUtf8(), image);
  if (result.ok) {
    // The turn must precede fillVolume, which copies the axes in the order it finds them.
    mri::turnToVolumeFrame(image);
    const mri::ReadResult filled = mri::fillVolume(image, *volume);
    // Only a failure replaces the reader's result, so a note such as "the first one was read"
    // survives to be shown below.
    if (!filled.ok) result = filled;
  }
  if (!result.ok) {
    AfxMessageBox(CString(result.error.c_str()), MB_OK | MB_ICONERROR);
    return 0;
  }
  if (!result.note.empty()) AfxMessageBox(CString(result.note.c_str()), MB_OK | MB_ICONINFORMATION);
  // Bound last, so a failed import leaves the processor with the volume it had.
  if (processing) processing->anaData = volume;
  return 1;
}

int CM3DReaderFaceqv::importWithDialog(CAnaDataqv* volume, CAnaDatProcessqv* processing, int flag, const char* title) {
  if (!volume) return 0;
  CString path;
  if (!chooseFile(kImageFilter, title, path)) return 0;
  return import3DDataX(path, volume, processing, 1, flag);
}

int CM3DReaderFaceqv::import3DDataStd(CAnaDataqv* volume, CAnaDatProcessqv* processing, int flag) {
  // This entry and import3DDataPro differ only in the dialog's title.
  return importWithDialog(volume, processing, flag, "Import 3D MRI/CT");
}

int CM3DReaderFaceqv::import3DDataPro(CAnaDataqv* volume, CAnaDatProcessqv* processing, int flag) {
  return importWithDialog(volume, processing, flag, "Import MRI/CT Pro");
}

int CM3DReaderFaceqv::showInspector(bool withMeta) {
  CString path;
  if (!chooseFile(kDicomFilter, "DICOM File Inspector", path)) return 0;
  std::string error;
  std::vector<mri::DicomTagRow> rows = mri::listDicomTags(path.toUtf8(), error, withMeta);
  // The error text decides, not the row count: a file that loads but lists no elements still opens
  // the window, with an empty list.
  if (!error.empty()) {
    AfxMessageBox(CString(error.c_str()), MB_OK | MB_ICONERROR);
    return 0;
  }
  CDlgDicomInspector dialog(path, std::move(rows));
  dialog.DoModal();
  return 1;
}

int CM3DReaderFaceqv::showDicomFileInspector1() { return showInspector(false); }
int CM3DReaderFaceqv::showDicomFileInspector2() { return showInspector(true); }
