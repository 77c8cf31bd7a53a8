// The EDF/BDF reader facade: the open dialog and the hand-over of the new dataset.
#include "outside/eeg_reader/EEGReaderFace.h"

#include "afx/Collections.h"
#include "afxui/CommonDialogs.h"
#include "dataset/megdata/MEGDataqv.h"
#include "outside/eeg_reader/EdfRead.h"

// A null array returns 0 before the file is touched, and a failed read returns before any trial is
// opened.
int CEEGReaderFaceqv::readData2PA(CString path, CPtrArray* datasets, CDocument* document, CMarkerDataqv*) {
  if (!datasets) return 0;
  // Taken before the read: with two datasets already held, the loop starts at index 2 and leaves
  // those alone.
  const INT_PTR index = datasets->GetSize();
  CEdfRead reader;
  if (!reader.readEdf(path, datasets, document)) return 0;
  for (INT_PTR i = index; i < datasets->GetSize(); ++i) {
    auto* dataset = static_cast<CMEGDataqv*>(datasets->GetAt(i));
    if (dataset) dataset->openTrial(0);
  }
  return 1;
}

int CEEGReaderFaceqv::openReadData2PA(CPtrArray* datasets, CDocument* document, CMarkerDataqv* markers) {
  // The filter only narrows the list; the reader tells EDF from BDF by the header's first bytes,
  // not the extension.
  CFileDialog dialog(TRUE, CString(), CString(), OFN_HIDEREADONLY | OFN_FILEMUSTEXIST,
                     CString("EDF and BDF Files(*.edf; *.bdf)|*.edf; *.bdf|All Files(*.*)|*.*||"));
  // Filter indices count from 1.
  dialog.m_ofn.nFilterIndex = 1;
  if (dialog.DoModal() != IDOK) return 0;
  return readData2PA(dialog.GetPathName(), datasets, document, markers);
}
