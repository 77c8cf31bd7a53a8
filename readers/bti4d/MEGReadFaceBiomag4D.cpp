// The 4D/BTi reader's facade.
#include "readers/bti4d/MEGReadFaceBiomag4D.h"

#include "afx/MessageBox.h"
#include "afxui/CommonDialogs.h"
#include "core/markers/MarkerData.h"
#include "dataset/megdata/MEGDataqv.h"
#include "readers/bti4d/Biomag4DRead.h"

#include <exception>
#include <memory>
#include <new>

// Takes a path, given or picked in a dialog, through a name check, the reader and the clean-up
// after it. openReadData2PA hands the chosen path to readData2PA, which goes on only if
// checkBiomag4Dformat returns 1. A reader lives for one call; on success the datasets have their
// first trial opened, on failure a newly appended dataset is removed and deleted.
int CMEGReadFaceBiomag4D::checkBiomag4Dformat(CString path) {
  // Only the end of the path is compared, in lower case, so "old_config" passes as well as
  // "CONFIG".
  CString tail6 = path.Right(6);
  CString tail7 = path.Right(7);
  tail6.MakeLower();
  tail7.MakeLower();
  if (tail6 == CString("config") || tail7 == CString("hs_file") || CBiomag4DReadqv::isPdfFileName(path)) return 1;
  return AfxMessageBox("The file may not be Biomag(BTI or 4D) MEG format! Would you like to continue?", MB_YESNO) ==
                 IDYES
             ? 1
             : 0;
}

int CMEGReadFaceBiomag4Dqv::readData2PA(CString path, CPtrArray* datasets, CDocument* doc, CMarkerDataqv*) {
  if (!checkBiomag4Dformat(path)) return 0;
  // Marks where a new dataset would land: with 2 already present, a failed read removes index 2
  // and leaves 0 and 1.
  const INT_PTR before = datasets ? datasets->GetSize() : 0;
  int ok = 0;
  {
    std::unique_ptr<CBiomag4DReadqv> reader(new (std::nothrow) CBiomag4DReadqv);
    if (!reader) {
      AfxMessageBox("Out of  memory!");
      return 0;
    }
    // Nothing thrown while reading leaves the reader: the read fails and its dataset goes.
    try {
      ok = reader->readBiomag4DFiles(path, datasets, doc);
    } catch (const std::bad_alloc&) {
      // std::bad_alloc derives from std::exception, so it has to be caught first to get its own
      // message.
      AfxMessageBox("Out of  memory!");
      ok = 0;
    } catch (const std::exception&) {
      CString msg;
      msg.Format("Can't read BTI (4D) recording %s.", path);
      AfxMessageBox(msg);
      ok = 0;
    }
  }
  if (ok) {
    // Runs over the whole array, so datasets from earlier reads get openTrial(0) too.
    for (INT_PTR i = 0; i < datasets->GetSize(); ++i)
      if (auto* d = static_cast<CMEGDataqv*>(datasets->GetAt(i))) d->openTrial(0);
    return 1;
  }
  if (datasets && datasets->GetSize() > before) {
    auto* d = static_cast<CMEGDataqv*>(datasets->GetAt(before));
    datasets->RemoveAt(before);
    delete d;
  }
  return 0;
}

int CMEGReadFaceBiomag4Dqv::openReadData2PA(CPtrArray* datasets, CDocument* doc, CMarkerDataqv* marker) {
  CFileDialog dlg(TRUE, CString(), CString(), OFN_FILEMUSTEXIST,
                  "EEG EMG ECG Files(*.edf; *.bdf;*.meg;*.meg4;*.res4;*.eeg;*.infods; config; hs_file)|*.edf; "
                  "*.bdf; *.meg;*.meg4;*.res4;*.eeg;*.infods; config; hs_file|EEG EMG ECG Data File(*.edf)|*.edf|"
                  "EEG EMG ECG(*.bdf)|*.bdf|CTF MEG File (*.meg4)|*.meg4|CTF Dataset (*.ds)|*.ds|Biomag (BTI or 4D) "
                  "MEG Data (config;hs_file)|config;hs_file|All Files(*.*)|*.*||",
                  nullptr);
  dlg.m_ofn.nFilterIndex = 1;
  if (dlg.DoModal() != IDOK) return 0;
  if (marker) marker->getTotalTrgMrkPts();
  return readData2PA(dlg.GetPathName(), datasets, doc, marker);
}
