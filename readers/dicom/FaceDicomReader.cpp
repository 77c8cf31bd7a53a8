// The DICOM import facade: the file choice, the header pass and the one closing message.
#include "readers/dicom/FaceDicomReader.h"

#include "afx/FileFind.h"
#include "afx/MessageBox.h"
#include "afxui/CommonDialogs.h"
#include "readers/dicom/DicomParse.h"
#include "readers/dicom/DicomSeries.h"
#include "ui/Progress.h"

#include <cstring>
#include <filesystem>
#include <fstream>
#include <memory>
#include <new>
#include <system_error>

namespace {

// Turns a file dialog or a given path into a list of absolute file paths, and that list into
// volumes. Both ways of choosing fill filePaths and fileCount, and openReadFiles reads only the
// first fileCount entries, so choosing has to come first. The headers are parsed one by one; a
// file that holds a series of its own is converted at once, and then all records go on together
// for grouping. A file that fails is logged and does not stop the others. The filter number here
// is shared by all readers in the process.
int rememberedFilter = 1;

const char kDicomFilter[] =
    "DICOM File (*.dcm)|*.dcm|DICOM(.dic)|*.dic|DICOM(.img)|*.img|DICOM(.ima)|*.ima|All Files(*.*)|*.*||";

// Uses the overload that reports through an error code, so a failure falls back to the path as
// given instead of throwing. The clean-up is purely textual: "/a/b/../c.dcm" becomes "/a/c.dcm".
std::string absolutePath(const CString& path) {
  std::error_code error;
  const std::filesystem::path p(path.toUtf8());
  const std::filesystem::path absolute = std::filesystem::absolute(p, error);
  return (error ? p : absolute).lexically_normal().string();
}

}  // namespace

int dicomFileDialogFilterIndex() { return rememberedFilter; }

bool looksLikeDicomFile(const std::string& path) {
  std::ifstream in(std::filesystem::path(path), std::ios::binary);
  unsigned char head[132] = {};
  in.read(reinterpret_cast<char*>(head), sizeof head);
  const std::streamsize got = in.gcount();
  if (got >= 132 && std::memcmp(head + 128, "DICM", 4) == 0) return true;
  if (got < 8) return false;
  // Both numbers are assembled low byte first: a file starting 08 00 05 00 gives group 0x0008 and
  // element 0x0005 and is accepted.
  const int group = head[0] | head[1] << 8;
  const int element = head[2] | head[3] << 8;
  return (group == 0x0002 || group == 0x0008) && element < 0x0100;
}

void CFaceDicomReader::addPath(const CString& path) {
  // A path beyond kMaxFiles is dropped without a word, so the callers test fileCount first to be
  // able to tell the user.
  if (fileCount < kMaxFiles) filePaths[fileCount++] = CString(absolutePath(path));
}

int CFaceDicomReader::resetImport() {
  for (CString& path : filePaths) path.Empty();
  fileCount = 0;
  return 0;
}

int CFaceDicomReader::selectDicomFiles() {
  fileCount = 0;
  CFileDialog dialog(TRUE, CString(), CString(), OFN_HIDEREADONLY | OFN_ALLOWMULTISELECT | OFN_FILEMUSTEXIST,
                     CString(kDicomFilter));
  dialog.m_ofn.nFilterIndex = DWORD(rememberedFilter);
  if (dialog.DoModal() != IDOK) {
    if (AfxMessageBox("Do you like to cancel file selection?", MB_YESNO) == IDYES) return 0;
    AfxMessageBox("Please use Import Single slice to import one file!");
    return 0;
  }
  resetImport();
  bool told = false;
  POSITION position = dialog.GetStartPosition();
  while (position) {
    const CString path = dialog.GetNextPathName(position);
    if (fileCount >= kMaxFiles) {
      if (!told) AfxMessageBox("The maximum number of files is 1024!");
      told = true;
      break;
    }
    addPath(path);
    // Stored only once a path has been taken, so a cancelled dialog keeps the earlier choice.
    rememberedFilter = int(dialog.m_ofn.nFilterIndex);
  }
  return 1;
}

int CFaceDicomReader::setPathSelectAllDicmFiles(CString path, bool askAll) {
  CFileFind finder;
  BOOL more = path.IsEmpty() ? FALSE : finder.FindFile(path);
  bool found = false;
  // FindNextFile loads an entry and returns whether another follows, so the entry must be examined
  // before the loop tests `more` again. The loop stops at the first entry that is a real file.
  while (more && !found) {
    more = finder.FindNextFile();  // FALSE for the last entry, which is still valid
    found = !finder.IsDots() && !finder.IsDirectory();
  }
  if (!found) {
    CString text;
    text.Format("Find file:%s error \n", path.GetString());
    AfxMessageBox(text);
    return 0;
  }
  const std::string matched = absolutePath(finder.GetFilePath());
  // Only the count is reset; older strings may stay in filePaths beyond it and must not be read.
  fileCount = 0;
  if (askAll && AfxMessageBox("Would you like to select all files?", MB_YESNO) == IDYES) {
    // Every file of the folder that starts as a DICOM file does: DICOM files often have no
    // extension, so no name pattern is used. The process's current folder is left alone.
    const std::filesystem::path folder = std::filesystem::path(matched).parent_path();
    CFileFind all;
    BOOL next = all.FindFile(CString((folder / "*").string()));
    while (next) {
      next = all.FindNextFile();
      if (all.IsDots() || all.IsDirectory()) continue;
      const std::string file = absolutePath(all.GetFilePath());
      if (!looksLikeDicomFile(file)) continue;
      // Tested after the content check, so the message appears only when a further DICOM file
      // really exists: a folder with exactly 1024 of them loads silently.
      if (fileCount >= kMaxFiles) {
        AfxMessageBox("Too many files !!!");
        break;
      }
      addPath(CString(file));
    }
  } else {
    addPath(CString(matched));
  }
  return fileCount;
}

int CFaceDicomReaderqv::import3DDataStd(CFaceAnaDataqv* volumes, CAnaDatProcessqv* processing, BOOL) {
  if (!selectDicomFiles() || fileCount < 1) return 0;
  return openReadFiles(volumes, processing);
}

int CFaceDicomReaderqv::import3DDataX(CString& path, CFaceAnaDataqv* volumes, CAnaDatProcessqv* processing, BOOL,
                                      BOOL) {
  if (path.IsEmpty()) {
    AfxMessageBox("The file path is empty!");
    return 0;
  }
  if (setPathSelectAllDicmFiles(path, true) < 1) return 0;
  return openReadFiles(volumes, processing);
}

int CFaceDicomReaderqv::openReadFiles(CFaceAnaDataqv* volumes, CAnaDatProcessqv* processing) {
  const int n = fileCount;
  std::vector<DicomFileHeader> records;
  std::vector<std::string> files;
  std::unique_ptr<DicomVolumeTable> table(new (std::nothrow) DicomVolumeTable);
  try {
    records.resize(size_t(n));
    files.reserve(size_t(n));
  } catch (const std::bad_alloc&) {
    return 0;
  }
  if (!table) return 0;
  // Index i names the same file in filePaths, files and records; skipped files keep their place so
  // that this stays true.
  for (int i = 0; i < n; ++i) files.push_back(filePaths[i].toUtf8());
  const DicomImportOptions options;  // the standard import
  DicomImportLog log;
  {
    CProgressqv progress;
    progress.showProgress("Checking and reading Dicom files...");
    progress.setRange(0, n + 1);
    for (int i = 0; i < n; ++i) {
      std::string why;
      *table = DicomVolumeTable();
      // Running out of memory on one file costs only that file: its record is replaced by a fresh
      // one and the loop goes on.
      try {
        records[size_t(i)] = parseDicomHeader(files[size_t(i)], table.get(), &why);
      } catch (const std::bad_alloc&) {
        records[size_t(i)] = DicomFileHeader();
        why = "there is not enough memory to read it";
      }
      DicomFileHeader& record = records[size_t(i)];
      if (!record.isValid) {
        log.skipFile(files[size_t(i)], why.empty() ? "not a DICOM file" : why);
        record.convertedAlone = 1;
      } else if (record.philipsSliceCount > 1 || record.csa.numDti > 1) {
        // A file that holds a whole series (Philips multi-frame, diffusion) is converted with
        // its own volume table, before the other files are grouped.
        record.convertedAlone = 1;
        convertDicomSeries(processing, volumes, {int64_t(i)}, records, files, options, *table, &log);
      }
      progress.setPosition(i);
    }
    importDicomSeries(processing, records, options, files, volumes, &log);
  }
  // Read after the block above has closed, so the progress object is already destroyed when a
  // message box opens.
  const std::string message = log.message();
  if (log.volumesMade < 1) {
    AfxMessageBox(CString(message.empty() ? std::string("No volume was made from the selected files.")
                                          : "No volume was made from the selected files.\n" + message));
    return 0;
  }
  if (!message.empty()) AfxMessageBox(CString(message));
  return 1;
}
