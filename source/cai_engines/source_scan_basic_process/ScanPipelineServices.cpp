// Messages, questions and the settings image of the spectral and channel-by-channel pipelines.
#include "source/cai_engines/source_scan_basic_process/ScanPipelineServices.h"

#include "afx/MessageBox.h"
#include "afxui/Dialog.h"
#include "source/volume_source_image/VolumSourcImag.h"

#include <new>

namespace srcscan {

void tellUser(CString& last, bool autoConfirm, const CString& text) {
  last = text;
  if (!autoConfirm) AfxMessageBox(text, MB_OK);
}

int askUser(CString& last, bool autoConfirm, const CString& text) {
  last = text;
  if (autoConfirm) return 1;
  return AfxMessageBox(text, MB_YESNO) == IDYES ? 1 : 0;
}

int showScanProgress(CDialog* dialog, CString* text, const CString& prefix, int64_t total, int64_t current,
                     unsigned message) {
  if (dialog == nullptr || text == nullptr || !dialog->IsWindowVisible()) return 0;
  text->Format("%s%I64d->%I64d", prefix, total, current);
  // The text travels as a copy (lParam) that lives until the receiver has handled it.
  const CString copy = *text;
  dialog->SendMessage(message, 0, reinterpret_cast<LPARAM>(&copy));
  return 1;
}

int showScanInfo(CDialog* dialog, CString* text, const CString& info, unsigned message) {
  if (dialog == nullptr || text == nullptr || !dialog->IsWindowVisible()) return 0;
  text->Format("%s", info);
  const CString copy = *text;
  dialog->SendMessage(message, 0, reinterpret_cast<LPARAM>(&copy));
  return 1;
}

CVolumSourcImagqv* settingsImage(CVolumSourcImagqv*& image, bool create) {
  if (image == nullptr && create) image = new (std::nothrow) CVolumSourcImagqv;
  return image;
}

}  // namespace srcscan
