// Finding the recording's files from one chosen path and the read pipeline.
#include "readers/bti4d/Biomag4DRead.h"

#include "afx/File.h"
#include "afx/MessageBox.h"
#include "afxui/Document.h"
#include "dataset/megdata/MEGDataqv.h"

#include <algorithm>
#include <filesystem>
#include <new>
#include <system_error>

namespace {
// The path's last n characters in lower case equal `tail`.
bool endsWithNoCase(const CString& path, const char* tail, int n) {
  if (path.GetLength() < n) return false;
  CString t = path.Right(n);
  t.MakeLower();
  return t == CString(tail);
}
// Only the end of the whole path is compared, so a name such as "old_config" passes as well as a
// plain "config".
bool isConfigName(const CString& path) { return endsWithNoCase(path, "config", 6); }
bool isHeadShapeName(const CString& path) { return endsWithNoCase(path, "hs_file", 7); }
}  // namespace

CString CBiomag4DRead09OpenCheck::fileNameOf(const CString& path) {
  // ReverseFind gives -1 for a separator that is absent. With neither present cut is -1 and Mid(0)
  // returns the whole path; for "a\b/c" cut is 3 and the result is "c".
  const int cut = std::max(path.ReverseFind('\\'), path.ReverseFind('/'));
  return path.Mid(cut + 1);
}

int CBiomag4DRead09OpenCheck::isPdfFileName(const CString& path) {
  // Only the name is searched, so a folder called "c,x" does not make its files match. The search
  // is case-sensitive: "c3,x" passes through the loop below, while "c20,x" does not, as the loop
  // stops at 19.
  const CString name = fileNameOf(path);
  if (name.Find("e,") >= 0 || name.Find("c,") >= 0) return 1;
  for (int i = 0; i < 20; ++i) {
    CString run;
    run.Format("c%d,", i);
    if (name.Find(run) >= 0) return 1;
  }
  return 0;
}

int CBiomag4DRead09OpenCheck::listFolderFiles(const CString& path) {
  // Cleared before the first return, so a path that does not exist leaves an empty list and not
  // the previous folder's files.
  folderFiles.RemoveAll();
  namespace fs = std::filesystem;
  std::error_code ec;
  const fs::path p(afx::nativePath(path));
  if (!fs::exists(p, ec)) {
    CString msg;
    msg.Format("Find file:%s error \n", path);
    AfxMessageBox(msg);
    return 0;
  }
  // The folder is listed by its full path; the process's current directory is left alone.
  const fs::path folder = fs::absolute(p, ec).parent_path();
  std::vector<std::string> names;
  for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec))
    names.push_back(it->path().string());
  // Directory iteration has no set order. Sorting makes the first config and head shape found, and
  // the order in which data files are offered, the same on every run.
  std::sort(names.begin(), names.end());
  for (const std::string& n : names) folderFiles.Add(CString(n));
  return static_cast<int>(folderFiles.GetSize());
}

int CBiomag4DRead09OpenCheck::readBiomag4DFiles(const CString& path, CPtrArray* datasets, CDocument* doc) {
  if (!datasets) return 0;
  auto* data = new (std::nothrow) CMEGDataqv;
  if (!data) {
    AfxMessageBox("Out of  memory!");
    return 0;
  }
  // From here the caller's array holds the dataset, and the failing returns below leave it there.
  // A result of 0 therefore does not mean that the array is unchanged.
  datasets->SetAtGrow(datasets->GetSize(), data);
  dataset = data;
  document = doc;
  data->setDocument(doc, false);
  if (doc) data->setSessionName(doc->GetPathName());

  positionScale = AfxMessageBox("Would you like to constrain dewar size?", MB_YESNO) == IDYES ? 500.0 : 1000.0;
  listFolderFiles(path);

  CString configPath;
  if (isConfigName(path)) {
    configPath = path;
  } else {
    for (INT_PTR i = 0; i < folderFiles.GetSize(); ++i)
      if (isConfigName(folderFiles[i])) {
        configPath = folderFiles[i];
        break;
      }
  }
  if (configPath.IsEmpty()) {
    AfxMessageBox("Could not find BTI (4D) config file for reading data?!");
    return 0;
  }
  // Without its configuration no channel of the recording has a name, a type or a calibration:
  // the read stops here rather than give channels of zeros.
  {
    CFile file;
    if (!openFileRead(configPath, file)) return 0;
    if (!readConfigFile(file)) {
      CString msg;
      msg.Format("Can't read BTI (4D) config file %s: it is damaged or cut short.", fileNameOf(configPath));
      AfxMessageBox(msg);
      return 0;
    }
  }

  CString shapePath;
  if (isHeadShapeName(path)) {
    shapePath = path;
  } else {
    for (INT_PTR i = 0; i < folderFiles.GetSize(); ++i)
      if (isHeadShapeName(folderFiles[i])) {
        shapePath = folderFiles[i];
        break;
      }
  }
  // The head shape is optional: its result is not checked here, and headShapeRead decides further
  // down where the fiducials come from.
  if (!shapePath.IsEmpty()) readHeadShapeFile(shapePath);

  // Success needs a trial: a read that converted no samples fails with the reason.
  CString pdfPath;
  // Tells apart the two ways of ending without a path: the user declined each file offered, or the
  // folder had none to offer.
  bool offered = false;
  if (isPdfFileName(path)) {
    pdfPath = path;
  } else {
    for (INT_PTR i = 0; i < folderFiles.GetSize(); ++i) {
      const CString& f = folderFiles[i];
      if (!isPdfFileName(f)) continue;
      offered = true;
      CString q;
      q.Format("Open %s ?", fileNameOf(f));
      if (AfxMessageBox(q, MB_YESNO) == IDYES) {
        pdfPath = f;
        break;
      }
    }
  }
  if (pdfPath.IsEmpty()) {
    AfxMessageBox(offered ? "No BTI (4D) data file was chosen: nothing was read."
                          : "Could not find a BTI (4D) data file for reading data?!");
    return 0;
  }
  const int read = readPdfFile(pdfPath);
  if (!read || dataset->getTotalTrial() <= 0) {
    CString msg;
    // Fills in a reason when the read left none, so the message does not end in an empty text.
    if (pdfFailure.IsEmpty()) pdfFailure = "it gave no trial";
    msg.Format("Can't read BTI (4D) data file %s: %s.", fileNameOf(pdfPath), pdfFailure);
    AfxMessageBox(msg);
    return 0;
  }

  // Markers come after the samples because the fixed events use the sample rate that readPdfFile
  // stored in the record information. Epoch events go first: a fixed event with the same trigger
  // value then only widens the class they made, which keeps its name and mark.
  addEpochEventMarkers();
  addFixedEventMarkers();

  if (headShapeRead)
    setFiducialsFromHeadShape();
  else if (!setFiducialsFromCoilPoints())
    AfxMessageBox("Fiducial points cannot been set!?");
  return 1;
}
