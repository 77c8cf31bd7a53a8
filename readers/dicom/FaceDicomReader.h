// CFaceDicomReader, CFaceDicomReaderqv: the entry point of the DICOM import. The user chooses
// files (a multiple selection) or a folder (every DICOM file beside a given one); every chosen
// file's header is read, the files are grouped into series and each series becomes volumes of
// the document's volume list. What could not be imported is named in one message at the end.
#pragma once

#include "afx/String.h"
#include "afx/Types.h"

#include <string>
#include <vector>

class CAnaDatProcessqv;
class CFaceAnaDataqv;
struct DicomImportLog;

class CFaceDicomReader {
 public:
  static constexpr int kMaxFiles = 1024;

  CFaceDicomReader() = default;
  CFaceDicomReader(const CFaceDicomReader&) = default;
  CFaceDicomReader& operator=(const CFaceDicomReader&) = default;
  virtual ~CFaceDicomReader() = default;

  // 1 when the user confirmed the file dialog (also when no path was taken), 0 otherwise.
  int selectDicomFiles();
  // The file at path, or with askAll and the user's Yes every DICOM file of its folder; the
  // number of files chosen, 0 on failure.
  int setPathSelectAllDicmFiles(CString path, bool askAll);
  // Empties the list; 0.
  int resetImport();

  int getFileCount() const { return fileCount; }
  const CString& getFilePath(int i) const { return filePaths[i]; }

  CString filePaths[kMaxFiles];  // absolute paths, in the order chosen
  INT32 fileCount = 0;

 protected:
  void addPath(const CString& path);
};

class CFaceDicomReaderqv : public CFaceDicomReader {
 public:
  CFaceDicomReaderqv() = default;
  CFaceDicomReaderqv(const CFaceDicomReaderqv&) = default;
  CFaceDicomReaderqv& operator=(const CFaceDicomReaderqv&) = default;
  ~CFaceDicomReaderqv() override = default;

  // 1 when files were chosen and at least one volume was made, 0 otherwise.
  int import3DDataStd(CFaceAnaDataqv* volumes, CAnaDatProcessqv* processing, BOOL flag);
  int import3DDataX(CString& path, CFaceAnaDataqv* volumes, CAnaDatProcessqv* processing, BOOL flag1, BOOL flag2);

 protected:
  // 1 when at least one volume was made; 0 otherwise (or when memory runs out), after the one
  // message that names every file and series left out.
  int openReadFiles(CFaceAnaDataqv* volumes, CAnaDatProcessqv* processing);
};

// The filter the user last picked in the file dialog (1-based), preselected next time.
int dicomFileDialogFilterIndex();
// Whether a file starts as a DICOM file does: "DICM" after the 128-byte preamble, or a
// preamble-less little-endian data set whose first element is of group 0002 or 0008.
bool looksLikeDicomFile(const std::string& path);
