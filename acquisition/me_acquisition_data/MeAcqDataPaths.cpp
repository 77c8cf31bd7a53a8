// The data set's file search, folder creation and folder picking, and the link of the received
// stimulus triggers to the marker classes of the trigger record.
#include <algorithm>
#include <filesystem>
#include <new>
#include <system_error>

#include "acquisition/me_acquisition_data/MeAcqDataqv.h"
#include "afx/File.h"
#include "afx/MessageBox.h"
#include "afxui/CommonDialogs.h"
#include "afxui/Document.h"
#include "core/markers/MarkerData.h"
#include "core/sensors/electric/StimTrig.h"

namespace fs = std::filesystem;

namespace {

fs::path osPath(const CString& path) { return fs::path(afx::nativePath(path)); }

bool fileExists(const CString& path) {
  if (path.IsEmpty()) return false;
  std::error_code ec;
  return fs::is_regular_file(osPath(path), ec);
}

bool dirExists(const CString& path) {
  if (path.IsEmpty()) return false;
  std::error_code ec;
  return fs::is_directory(osPath(path), ec);
}

// The last separator of either kind: stored paths may come from Windows.
int lastSeparator(const CString& path) { return std::max(path.ReverseFind(u'\\'), path.ReverseFind(u'/')); }

// The folder part of a path, before its last separator; empty without one.
CString folderOf(const CString& path) {
  const int cut = lastSeparator(path);
  return cut >= 0 ? path.Left(cut) : CString();
}

// The file name of a path, after its last separator.
CString nameOf(const CString& path) {
  const int cut = lastSeparator(path);
  return cut >= 0 ? path.Mid(cut + 1) : path;
}

CString joined(const CString& folder, const CString& name) { return folder + "/" + name; }

CString absolute(const CString& path) {
  std::error_code ec;
  const fs::path p = fs::absolute(osPath(path), ec);
  return ec ? path : CString(p.lexically_normal().string());
}

const char* const kTrialFilter = "MEG trial files (*.trl)|*.trl|All Files (*.*)|*.*||";

}  // namespace

CString CMeAcqData::searchFolder() const {
  if (!workFolder.IsEmpty()) return workFolder;
  std::error_code ec;
  const fs::path cwd = fs::current_path(ec);
  return ec ? CString() : CString(cwd.string());
}

bool CMeAcqData::findInSearchFolder(CString& path) {
  const CString folder = searchFolder();
  if (folder.IsEmpty()) return false;
  const CString candidate = joined(folder, nameOf(path));
  if (!fileExists(candidate)) return false;
  path = absolute(candidate);
  workFolder = folderOf(path);
  return true;
}

int CMeAcqData::askForFile(CString& path, int& filterIndex) {
  CString question;
  question.Format("Would like to find the file%s %s", path, CString("?"));
  if (AfxMessageBox(question, MB_YESNO) != IDYES) return 0;
  CFileDialog dialog(TRUE, CString(), CString(), OFN_FILEMUSTEXIST | OFN_HIDEREADONLY, kTrialFilter);
  dialog.m_ofn.nFilterIndex = static_cast<DWORD>(filterIndex);
  if (dialog.DoModal() != IDOK) return 0;
  filterIndex = static_cast<int>(dialog.m_ofn.nFilterIndex);
  path = dialog.GetPathName();
  workFolder = folderOf(path);
  return 1;
}

int CMeAcqData::_checkFindFile(CString& path) {
  if (fileExists(path)) {
    workFolder = folderOf(absolute(path));
    return 1;
  }
  if (findInSearchFolder(path)) return 1;
  return askForFile(path, findFileFilterIndex) ? 2 : 0;
}

CString CMeAcqData::_checkGetFileSameFold4Path(CString& path) {
  if (ownerDocument && !ownerDocument->GetPathName().IsEmpty()) {
    const CString candidate = joined(folderOf(ownerDocument->GetPathName()), nameOf(path));
    if (fileExists(candidate)) {
      workFolder = folderOf(candidate);
      return candidate;
    }
  }
  if (fileExists(path)) {
    workFolder = folderOf(absolute(path));
    return path;
  }
  if (findInSearchFolder(path)) return path;
  return askForFile(path, sameFoldFilterIndex) ? path : CString();
}

int CMeAcqData::checkCreateDir(const CString& folder) {
  if (folder.IsEmpty()) return 0;
  if (dirExists(folder)) return 1;
  std::error_code ec;
  if (fs::create_directory(osPath(folder), ec) && !ec) return 1;
  if (fs::create_directories(osPath(folder), ec) && !ec) return 1;
  return makeSurePathExist(folder, 0);
}

namespace {

// Creates every folder before a separator from the second character on (failures ignored);
// then, for a file path, whether its folder exists, else the path itself created and tested.
int makePath(const CString& path, int isFilePath, bool noSeparatorIsFine) {
  std::error_code ec;
  for (int i = 1; i < path.GetLength(); ++i) {
    if (path[i] == u'\\' || path[i] == u'/') fs::create_directory(osPath(path.Left(i)), ec);
  }
  if (isFilePath != 0) {
    if (lastSeparator(path) < 0) return noSeparatorIsFine ? 1 : 0;
    return dirExists(folderOf(path)) ? 1 : 0;
  }
  if (!path.IsEmpty()) fs::create_directory(osPath(path), ec);
  return dirExists(path) ? 1 : 0;
}

}  // namespace

int CMeAcqData::makeSurePathExist(const CString& path, int isFilePath) { return makePath(path, isFilePath, false); }

int CMeAcqData::makeSurePathExistc(const TCHAR* path, int isFilePath) {
  if (!path) return 0;
  return makePath(CString(path), isFilePath, true);
}

int CMeAcqData::pickFoldDir(CString& folder) {
  CFolderPickerDialog dialog;
  if (dialog.DoModal() != IDOK) return 0;
  // A pick that gives no folder's name leaves the folder as it was.
  const CString chosen = dialog.GetPathName();
  if (chosen.IsEmpty()) {
    AfxMessageBox("GetIDListName() failed");
    return 0;
  }
  folder = chosen;
  return 1;
}

namespace {

// A marker class for one stimulus pattern with a point per received trigger, in order.
CMarkerDataqv* classForPattern(const ACQ_TRIG_MARK_SETS& set, const CString& name, const char* description) {
  auto* cls = new (std::nothrow) CMarkerDataqv;
  if (!cls) return nullptr;
  // The pattern code is both the pattern value and the value received triggers match.
  cls->m_nTrigValue = set.pattern;
  cls->m_nSourceValue = set.pattern;
  cls->m_strName = name;
  cls->m_strComments = description;
  for (INT_PTR i = 0; i < set.rcvTrigs.GetSize(); ++i) {
    const ACQ_TRIG_RCV_MARK* r = set.rcvTrigs.GetAt(i);
    auto* mark = r ? new (std::nothrow) MarkTrigClass : nullptr;
    if (!mark) continue;
    mark->trial = r->trialIdx;
    mark->channel = r->chnlIdx;
    mark->ptBegin = static_cast<__int64>(r->sampleBefore);
    mark->ptEnd = static_cast<__int64>(r->sampleNow);
    mark->preValue = r->trigValue;
    mark->secondValue = r->trigValue;
    cls->m_arrMarkPts.Add(mark);
  }
  return cls;
}

}  // namespace

int CMeAcqData::setAcqStimTrig2Data(const CStimTrigqv* stim) {
  if (!stim) return 0;
  trigRecord.m_strDescription = stim->trigName;
  for (INT_PTR i = 0; i < stim->trigMarkSets.GetSize(); ++i) {
    const ACQ_TRIG_MARK_SETS* set = stim->trigMarkSets.GetAt(i);
    if (!set) continue;
    if (CMarkerDataqv* cls = classForPattern(*set, set->setName, "Quillon-Acq Pattern-value matched"))
      trigRecord.addMarker(cls);
  }
  if (stim->unmatchedSet.rcvTrigs.GetSize() > 0) {
    if (CMarkerDataqv* cls = classForPattern(stim->unmatchedSet, "JunkStimTrig",
                                             "JunkStimTrigger: Quillon Value and Acq Pattern does not match"))
      trigRecord.addMarker(cls);
  }
  trigRecord.setAllBackup();
  trigManager = trigRecord;
  return 1;
}
