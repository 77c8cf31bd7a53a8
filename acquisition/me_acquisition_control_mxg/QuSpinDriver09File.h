// CQuSpinDriver09File: the QuSpin driver's settings file (".rcdQs"), which wraps the device
// record's archive.
#pragma once

#include "acquisition/me_acquisition_control_mxg/QuSpinDriver09Acq.h"

class CArchive;

inline constexpr const char* kQuSpinSettingsTag = "HARDWARE_SETTING4ACQ_QUSPIN";
inline constexpr int32_t kQuSpinSettingsVersion = 20220426;
inline constexpr const char* kQuSpinSettingsFilter = "QuSpin Acq Setting(*.rcdQs)|*.rcdQs|All Files(*.*)|*.*||";

class CQuSpinDriver09File : public CQuSpinDriver09Acq {
 public:
  CQuSpinDriver09File() = default;
  ~CQuSpinDriver09File() override = default;

  // Stores or loads the driver settings archive; 1 on success.
  int serializeQuSpin(CArchive& ar);
  int serializeQuSpin20220426(CArchive& ar);
  // File dialogs, then the archive through a 4096-byte buffer: 1 when a file was read and its
  // settings taken, or written; 0 when cancelled, when the file cannot be opened or created, or
  // when its contents were refused (said in a message box).
  int openChnlDataStd();
  int saveChnlDataStd();
  // The same without the dialogs, for a chosen path (saving appends ".rcdQs" when the path
  // does not contain it).
  int openChnlDataPath(const CString& path);
  int saveChnlDataPath(CString path);
};
