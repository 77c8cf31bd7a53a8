// The MCG and QuSpin reader facade: format check, dispatch and the file choosers.
#include "readers/mcg/FaceMcgRead.h"

#include "afx/MessageBox.h"
#include "afxui/CommonDialogs.h"
#include "dataset/megdata/MEGDataqv.h"
#include "readers/mcg/McgLineReader.h"
#include "readers/mcg/McgTextRead.h"
#include "readers/mcg/QuspinMagSns.h"

#include <exception>
#include <new>

// Routes a path, or files picked in a dialog, to the text reader for their format, which works on
// the caller's array of datasets. A path passes the format check, then goes either into a dataset
// made here, for .asc and .lvm, or to a temporary QuSpin reader. The two-step QuSpin route shares
// m_pQuspin instead: opmQuSpin01SelectFile must fill it before opmQuSpin02ReadData2PA reads it,
// and cleanQuSpin or the destructor releases it.
CFaceMcgRead::~CFaceMcgRead() { cleanQuSpin(); }

// Compares the last four characters in lower case, so RUN.ASC gives fmtAsc. A .txt file is taken
// as V7 without asking; other endings open message boxes and wait for the user.
int CFaceMcgRead::checkMcgFileFormat(const CString& path) {
  CString ending = path.Right(4);
  ending.MakeLower();
  if (ending == CString(".asc")) return fmtAsc;
  if (ending == CString(".lvm")) return fmtLvm;
  if (ending == CString(".txt")) return fmtQuspinV7;
  if (AfxMessageBox("Is this QuSpin QZFM data V3?", MB_YESNO) == IDYES) return fmtQuspinV3;
  if (AfxMessageBox("Is this MCG data V7?", MB_YESNO) == IDYES) return fmtQuspinV7;
  AfxMessageBox("The file does not like MCG or Quspin-Mag format! Would you like to continue?", MB_YESNO);
  return fmtNone;
}

int CFaceMcgRead::cleanQuSpin() {
  // Deleting null does nothing, so repeated calls are harmless; the null set next makes a later
  // selection create a new object.
  delete m_pQuspin;
  m_pQuspin = nullptr;
  return 1;
}

int CFaceMcgRead::opmQuSpin01SelectFile(CString& firstPath) {
  if (!m_pQuspin) {
    m_pQuspin = new (std::nothrow) CQuspinMagSnsqv();
    if (!m_pQuspin) return 0;
  }
  const int count = m_pQuspin->selectDlgFiles();
  // firstPath is left as it was here, and the object stays allocated for the next attempt.
  if (count <= 0) return 0;
  firstPath = m_pQuspin->getFiles().GetAt(0);
  return count;
}

int CFaceMcgRead06OpenRead::checkFileTypeReadData2HdPa(const CString& path, CPtrArray* datasets,
                                                       CDocument* document, CMarkerDataqv*) {
  const int format = checkMcgFileFormat(path);
  if (format == fmtAsc || format == fmtLvm) {
    // Checked before allocating, because the array is what takes over the dataset.
    if (!datasets) return 0;
    auto* dataset = new (std::nothrow) CMEGDataqv();
    if (!dataset) {
      AfxMessageBox("Out of  memory!");
      return 0;
    }
    dataset->setDocument(document, true);
    dataset->setSessionName(mcgFileTitle(path));
    dataset->setShowZoomMEGSensor(0.01);
    dataset->setShowZoomMEGRef(0.01);
    // From here on the dataset is the caller's, also when the read fails: the caller discards
    // it with its array.
    datasets->Add(dataset);
    CMcgTextRead reader(datasets, document, dataset);
    // Stays 0 when an exception ends the read, so the caller gets a failure after the message.
    int done = 0;
    // Nothing thrown while reading leaves the reader.
    try {
      done = format == fmtAsc ? reader.readAscFile(path) : reader.readLvmFile(path);
    } catch (const std::bad_alloc&) {
      AfxMessageBox("Out of  memory!");
    } catch (const std::exception&) {
      AfxMessageBox("Reading trigger error!");
    }
    return done;
  }
  if (format == fmtQuspinV3 || format == fmtQuspinV7) {
    // Local to this call, so a selection held in m_pQuspin is not touched.
    CQuspinMagSnsqv reader;
    return reader.openReadMagSnsDataSet2HdPa(path, datasets, document, format);
  }
  return 0;
}

int CFaceMcgReadqv::sendPathReadData2HdPa(const CString& path, CPtrArray* datasets, CDocument* document,
                                          CMarkerDataqv* marker) {
  return checkFileTypeReadData2HdPa(path, datasets, document, marker) != 0 ? 1 : 0;
}

int CFaceMcgReadqv::showDlgReadData2PA(CPtrArray* datasets, CDocument* document, CMarkerDataqv* marker) {
  CFileDialog dialog(TRUE, CString(), CString(), OFN_FILEMUSTEXIST | OFN_HIDEREADONLY,
                     CString("MCG Files(*.asc)|*.asc|MCG Data (*.lvm)|*.lvm|All Files(*.*)|*.*||"));
  dialog.m_ofn.nFilterIndex = 1;
  if (dialog.DoModal() != IDOK) return 0;
  return sendPathReadData2HdPa(dialog.GetPathName(), datasets, document, marker);
}

int CFaceMcgReadqv::opmQuSpin02ReadData2PA(CPtrArray* datasets, CDocument* document) {
  // Gives 0 when no selection was made or it holds no files.
  if (!m_pQuspin || m_pQuspin->getFiles().GetSize() < 1) return 0;
  return m_pQuspin->opmQuSpin3OpenRead2pA(datasets, document, CQuspinMagSns::kLayoutV7);
}

int CFaceMcgReadqv::showDlgPickOpmFileReadData2PA(CPtrArray* datasets, CDocument* document, CString& firstPath) {
  CQuspinMagSnsqv reader;
  // The list of files is filled during this call, so firstPath can be taken only afterwards; both
  // returns of 0 leave it unchanged.
  if (!reader.selectFileOpenRead2pA(datasets, document, CQuspinMagSns::kLayoutV7)) return 0;
  if (reader.getFiles().GetSize() < 1) return 0;
  firstPath = reader.getFiles().GetAt(0);
  return 1;
}
