// The EEG reader facade: extension checks, reader choice, file dialogs.
#include "readers/eeg_nx/EegReadNxFace.h"

#include "afx/MessageBox.h"
#include "afxui/CommonDialogs.h"
#include "dataset/megdata/MEGDataqv.h"
#include "readers/eeg_nx/BrainVisionRead.h"
#include "readers/eeg_nx/NeuroScanRead.h"

namespace {

// Checks a recording's file extension, runs the matching EEG reader and tidies the caller's
// dataset array afterwards. The open variants ask for a path first and then go through the same
// read method as callers that already have one. Each read notes the array size before the reader
// runs, since that is the index a newly appended dataset takes. On success trial 0 is opened
// throughout the array; on failure the entry at the noted index is removed, so earlier datasets
// stay as they were.
CString lowerTail(const CString& path, int count) {
  CString tail = path.Right(count);
  tail.MakeLower();
  return tail;
}

// The chosen path of an open-file dialog for existing files; empty when cancelled.
CString chooseFile(const char* filter) {
  CFileDialog dialog(TRUE, CString(), CString(), OFN_HIDEREADONLY | OFN_FILEMUSTEXIST, CString(filter));
  // Filter indexes count from 1, so this preselects the first entry of the filter string.
  dialog.m_ofn.nFilterIndex = 1;
  if (dialog.DoModal() != IDOK) return CString();
  return dialog.GetPathName();
}

}  // namespace

int CEegReadNxFace::checkNxFileFormat(const CString& path) {
  const CString tail = lowerTail(path, 4);
  if (tail == ".eeg" || tail == ".avg" || tail == ".cnt") return 1;
  // A yes here only lets the path through. The Neuroscan read still chooses its reader by the same
  // three endings.
  return AfxMessageBox("The file does not like Neuroscan format! Would you like to continue?", MB_YESNO) == IDYES
             ? 1
             : 0;
}

int CEegReadNxFace::checkBrainVisionFileFormat(const CString& path) {
  // V-Amp recordings end their header and marker files in ".ahdr" and ".amrk".
  const CString tail5 = lowerTail(path, 5);
  if (tail5 == ".vhdr" || tail5 == ".vmrk" || tail5 == ".ahdr" || tail5 == ".amrk" || lowerTail(path, 4) == ".eeg")
    return 1;
  return AfxMessageBox("The file does not like BrainVision format! Would you like to continue?", MB_YESNO) ==
                 IDYES
             ? 1
             : 0;
}

void CEegReadNxFace::openFirstTrials(CPtrArray* datasets) {
  // The loop covers the whole array, so datasets from earlier reads are also set to trial 0. Null
  // entries are skipped.
  for (INT_PTR i = 0; i < datasets->GetSize(); ++i) {
    auto* dataset = static_cast<CMEGDataqv*>(datasets->GetAt(i));
    if (dataset) dataset->openTrial(0);
  }
}

void CEegReadNxFace::dropFailed(CPtrArray* datasets, INT_PTR index) {
  // A reader may fail before it appends anything. The array then still has the old size, for
  // example 2 with index 2, and nothing is removed.
  if (!datasets || datasets->GetSize() <= index) return;
  // CPtrArray holds untyped pointers and does not free them, so the object is deleted through its
  // real type before its slot goes.
  delete static_cast<CMEGDataqv*>(datasets->GetAt(index));
  datasets->RemoveAt(index);
}

int CEegReadNxFace02BrainVision::readBrainVisionData2PA(const CString& path, CPtrArray* datasets, CDocument* document,
                                                        CMarkerDataqv*) {
  if (!checkBrainVisionFileFormat(path)) return 0;
  // Taken before the read, because afterwards the size no longer tells whether the reader added an
  // entry.
  const INT_PTR index = datasets ? datasets->GetSize() : 0;
  CBrainVisionRead reader;
  if (reader.readBrainVision(path, datasets, document)) {
    openFirstTrials(datasets);
    return 1;
  }
  dropFailed(datasets, index);
  return 0;
}

int CEegReadNxFace02BrainVision::openReadBrainVisionData2PA(CPtrArray* datasets, CDocument* document,
                                                            CMarkerDataqv* markers) {
  const CString path =
      chooseFile("BrainVision EEG Files(*.vhdr; *.vmrk; *.eeg)|*.vhdr; *.vmrk; *.eeg|All Files(*.*)|*.*||");
  if (path.IsEmpty()) return 0;
  return readBrainVisionData2PA(path, datasets, document, markers);
}

int CEegReadNxFaceqv::readNeuroScanData2PA(const CString& path, CPtrArray* datasets, CDocument* document,
                                           CMarkerDataqv*) {
  if (!checkNxFileFormat(path)) return 0;
  const INT_PTR index = datasets ? datasets->GetSize() : 0;
  const CString tail = lowerTail(path, 4);
  CNeuroScanRead reader;
  // Stays 0 when no ending matches, so that case leaves through the same failure path as a failed
  // read.
  int ok = 0;
  if (tail == ".eeg") {
    ok = reader.readNeuroScanEeg(path, datasets, document);
  } else if (tail == ".avg") {
    ok = reader.readNeuroScanAvg(path, datasets, document);
  } else if (tail == ".cnt") {
    ok = reader.readNeuroScanCnt(path, datasets, document);
  } else if (datasets) {
    // Another extension that the user chose to read reaches no reader: nothing is read.
    CString text;
    text.Format("%s is not read: the Neuroscan reader takes files ending in .cnt, .eeg or .avg.", path);
    AfxMessageBox(text, MB_OK | MB_ICONEXCLAMATION);
  }
  if (ok) {
    openFirstTrials(datasets);
    return 1;
  }
  dropFailed(datasets, index);
  return 0;
}

int CEegReadNxFaceqv::openReadNeuroScanData2PA(CPtrArray* datasets, CDocument* document, CMarkerDataqv* markers) {
  const CString path = chooseFile("EEG EMG ECG Files(*.avg; *.cnt; *.eeg)|*.avg; *.cnt; *.eeg|All Files(*.*)|*.*||");
  if (path.IsEmpty()) return 0;
  return readNeuroScanData2PA(path, datasets, document, markers);
}
