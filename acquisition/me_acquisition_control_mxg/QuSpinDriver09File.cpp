// The QuSpin driver's settings file: tag, version, a flag and the device record's archive.
#include "acquisition/me_acquisition_control_mxg/QuSpinDriver09File.h"

#include "acquisition/me_acquisition_control_mxg/QuSpinDevice.h"
#include "acquisition/me_acquisition_data/AcqAtomicSave.h"
#include "afx/Archive.h"
#include "afx/Exception.h"
#include "afx/File.h"
#include "afx/MessageBox.h"
#include "afxui/CommonDialogs.h"

#include <cstdio>

namespace {
constexpr const char* kCorrupted = "The opened file is not EEG electrodes file or corrupted!";
constexpr const char* kExtension = ".rcdQs";
// Room the folder must have for a settings file: a sensor geometry takes about 23 kB.
constexpr ULONGLONG kSettingsBytesEstimate = 1024 * 1024;
}  // namespace

int CQuSpinDriver09File::serializeQuSpin(CArchive& ar) {
  if (!serializeQsTagVersion(ar, kQuSpinSettingsTag, kQuSpinSettingsVersion)) return 0;
  return serializeQuSpin20220426(ar);
}

int CQuSpinDriver09File::serializeQuSpin20220426(CArchive& ar) {
  if (ar.IsStoring()) {
    ar << static_cast<int32_t>(m_pDevice ? 1 : 0);
    if (m_pDevice) m_pDevice->serializeQsDvc(ar);
    return 1;
  }
  int32_t hasDevice = 0;
  try {
    ar >> hasDevice;
  } catch (const CArchiveException&) {
    AfxMessageBox(kCorrupted);
    return 0;
  }
  if (hasDevice == 0) return 1;
  const bool created = m_pDevice == nullptr;
  CQuSpinDeviceqv* device = getDevice(1);
  if (!device) return 0;
  if (!device->serializeQsDvc(ar)) {
    // A record made only for this load does not stay behind when the load fails.
    if (created) cleanDevice();
    return 0;
  }
  // The loaded list replaced the geometries the sensors pointed at.
  for (int i = 0; i < getMagsnsTotal(); ++i)
    if (QZFM4DTParamV1* sns = m_arrSnsParam[static_cast<uint32_t>(i)]) sns->m_pSnsGeom = nullptr;
  return 1;
}

int CQuSpinDriver09File::openChnlDataPath(const CString& path) {
  CFile file;
  if (!file.Open(path, CFile::modeRead | CFile::shareDenyWrite)) return 0;
  CArchive ar(&file, CArchive::load, 4096);
  const int result = serializeQuSpin(ar);
  ar.Abort();
  file.Close();
  // A file that was read but not taken has said why; it is not reported as opened.
  return result;
}

int CQuSpinDriver09File::saveChnlDataPath(CString path) {
  if (path.Find(CString(kExtension)) < 0) path += kExtension;
  CFileException error;
  const int saved = acqfile::saveArchiveAtomically(
      path, kSettingsBytesEstimate,
      [this](CArchive& ar) {
        serializeQuSpin(ar);
        return true;
      },
      error, &std::rename);
  return saved == 1 ? 1 : 0;
}

int CQuSpinDriver09File::openChnlDataStd() {
  CWaitCursor wait;
  CFileDialog dialog(TRUE, CString(), CString(), OFN_HIDEREADONLY | OFN_FILEMUSTEXIST, CString(kQuSpinSettingsFilter));
  dialog.m_ofn.nFilterIndex = 1;
  if (dialog.DoModal() != IDOK) return 0;
  return openChnlDataPath(dialog.GetPathName());
}

int CQuSpinDriver09File::saveChnlDataStd() {
  CFileDialog dialog(FALSE, CString(), CString("AcqSetQuSpin.rcdQs"), OFN_HIDEREADONLY | OFN_OVERWRITEPROMPT,
                     CString(kQuSpinSettingsFilter));
  dialog.m_ofn.nFilterIndex = 1;
  if (dialog.DoModal() != IDOK) return 0;
  return saveChnlDataPath(dialog.GetPathName());
}
