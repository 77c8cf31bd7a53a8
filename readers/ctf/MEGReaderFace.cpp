// The CTF reader's facade.
#include "readers/ctf/MEGReaderFace.h"

#include "afx/Exception.h"
#include "afx/File.h"
#include "afx/MessageBox.h"
#include "afxui/CommonDialogs.h"
#include "dataset/megdata/MEGDataqv.h"
#include "readers/ctf/CtfDatasetReader.h"

#include <algorithm>
#include <cctype>
#include <exception>
#include <filesystem>
#include <new>
#include <string>
#include <vector>

// Pairs of label and pattern divided by bars, closed by a double bar; chooseFile picks the first
// pair by its number, so a new pair placed in front becomes the default.
const char* const CMEGReaderFaceqv::kOpenFilter =
    "MEG Files(*.meg;*.meg4;*.res4;*.eeg;*.infods)|*.meg;*.meg4;*.res4;*.eeg;*.infods|CTF MEG File "
    "(*.meg4)|*.meg4|CTF Dataset (*.ds)|*.ds|CTF MEG Data (*.meg4)|*.meg4|All Files(*.*)|*.*||";

CMEGReaderFace::~CMEGReaderFace() { deleteReader(); }

// Made at first use and kept for later calls until a failed import deletes it. Null when memory
// runs out, which the callers must test.
CCtfDatasetReader* CMEGReaderFace::reader() {
  if (!m_pReader) m_pReader = new (std::nothrow) CCtfDatasetReader();
  return m_pReader;
}

void CMEGReaderFace::deleteReader() {
  delete m_pReader;
  // Lets the next reader() call build a fresh one and keeps the destructor from deleting twice.
  m_pReader = nullptr;
}

// Looks at the last four characters in lower case, without asking for a dot: "run.1_meg4" passes
// as "meg4", and "fods" stands for ".infods". With another ending the user decides, so a 1 does
// not prove that the file is of this format.
int CMEGReaderFace::checkCtfFileFormat(CString path) {
  CString tail = path.Right(4);
  tail.MakeLower();
  if (tail == "meg4" || tail == "res4" || tail == ".eeg" || tail == "fods") return 1;
  return AfxMessageBox("The file does not like CTF format! Would you like to continue?", MB_YESNO) == IDYES ? 1 : 0;
}

namespace {

// A read whose exception (memory running out, a device failing where a file is not read
// through the reader's own checks) would otherwise leave the reader: it is said and the read
// fails, so that the caller's clean-up runs.
template <class Read>
int guarded(Read read) {
  // The first handler that fits is taken, so std::bad_alloc has to stand before std::exception,
  // its base class.
  try {
    return read();
  } catch (const std::bad_alloc&) {
    AfxMessageBox("Out of  memory!");
  } catch (const CException& e) {
    AfxMessageBox(e.GetErrorMessage());
  } catch (const std::exception&) {
    AfxMessageBox("Reading CTF data error!");
  }
  return 0;
}

}  // namespace

namespace {

namespace fs = std::filesystem;

// Backslashes become slashes, and closing slashes go, because filename() of "r.ds/" would be empty
// where "r.ds" is wanted. A lone "/" is kept as the root.
fs::path nativePath(const CString& path) {
  std::string p = path.toUtf8();
  for (char& c : p)
    if (c == '\\') c = '/';
  while (p.size() > 1 && p.back() == '/') p.pop_back();
  return fs::path(p);
}

// Only the text is lowered, so the ending must be given in lower case. The cast matters for bytes
// above 0x7F: a negative char is not a valid argument of tolower.
bool endsWithNoCase(const std::string& text, const std::string& ending) {
  if (text.size() < ending.size()) return false;
  for (size_t i = 0; i < ending.size(); ++i)
    if (std::tolower(static_cast<unsigned char>(text[text.size() - ending.size() + i])) != ending[i]) return false;
  return true;
}

}  // namespace

// Works in two steps: first a folder and a base name are taken from the path, then the resource
// file in that folder is looked for and its base name gives the .meg4 path. Paths that need no
// second step return early with the file as given.
int CMEGReaderFace::datasetFilePath(const CString& path, CString& file, bool samples) {
  file = path;
  const fs::path given = nativePath(path);
  // With an error code the file system calls do not throw; a path that cannot be examined counts
  // as not there.
  std::error_code ec;
  fs::path folder;
  std::string name;
  if (fs::is_directory(given, ec)) {
    folder = given;
    name = folder.filename().string();
    if (endsWithNoCase(name, ".ds")) name.resize(name.size() - 3);
  } else {
    const std::string file0 = given.filename().string();
    // Side files such as .eeg and .infods leave here unchanged.
    if (!endsWithNoCase(file0, ".meg4") && !endsWithNoCase(file0, ".res4")) return 1;
    folder = given.parent_path();
    name = given.stem().string();
    const bool inDataset = endsWithNoCase(folder.string(), ".ds");
    // A file of a dataset renamed at a site: the folder's own files are read instead.
    if (inDataset && !fs::exists(folder / (name + ".res4"), ec)) {
      // For "r.ds/old.meg4" without an old.res4 the search goes on with "r", the folder's name
      // less its ".ds", which inDataset has shown to be there.
      name = folder.filename().string();
      name.resize(name.size() - 3);
    } else if (!fs::exists(folder / (name + ".res4"), ec) || !samples || fs::exists(folder / (name + ".meg4"), ec)) {
      // Past this point a named file comes only if it was just renamed above, or if its .res4
      // exists, samples are wanted and the .meg4 is missing; the latter ends in the message about
      // the sample file.
      return 1;  // the reader says what is missing
    }
  }
  auto sampleFileOf = [&](const std::string& base) { return CString((folder / (base + ".meg4")).string().c_str()); };
  const std::string shown = folder.string();
  CString text;
  std::vector<std::string> resources;
  // The file of the expected name wins over others, so a folder with several resource files is
  // still readable when one of them bears that name.
  if (fs::is_regular_file(folder / (name + ".res4"), ec)) {
    resources.push_back(name + ".res4");
  } else {
    for (const fs::directory_entry& e : fs::directory_iterator(folder, ec))
      if (e.is_regular_file(ec) && endsWithNoCase(e.path().filename().string(), ".res4"))
        resources.push_back(e.path().filename().string());
    // The folder's order is not defined; sorting gives the message a steady list.
    std::sort(resources.begin(), resources.end());
  }
  if (resources.size() == 1) {
    const std::string base = resources[0].substr(0, resources[0].size() - 5);
    if (!samples || fs::is_regular_file(folder / (base + ".meg4"), ec)) {
      // The result names the .meg4 even if a .res4 was given, and without `samples` that file need
      // not exist.
      file = sampleFileOf(base);
      return 1;
    }
    text.Format("The CTF dataset folder %s holds the resource file %s but not its sample file %s.meg4.", shown.c_str(),
                resources[0].c_str(), base.c_str());
  } else if (resources.empty()) {
    text.Format("The CTF dataset folder %s holds no resource file (.res4): it is not a CTF dataset, or its files are "
                "missing.",
                shown.c_str());
  } else {
    std::string list;
    for (const std::string& r : resources) list += (list.empty() ? "" : ", ") + r;
    text.Format("The CTF dataset folder %s holds %d resource files (%s) and none named %s.res4: open the .meg4 file of "
                "the one to read.",
                shown.c_str(), static_cast<int>(resources.size()), list.c_str(), name.c_str());
  }
  AfxMessageBox(text);
  return 0;
}

int CMEGReaderFace::checkCTFMEGData(const CString& path, CMEGDataqv* dataset) {
  CString file;
  // The path is resolved before its ending is checked: a folder such as "r.ds" would otherwise
  // bring up the question about the format.
  if (!dataset || !datasetFilePath(path, file, false) || !checkCtfFileFormat(file)) return 0;
  CCtfDatasetReader* r = reader();
  return r ? guarded([&] { return r->checkCtfDataset(file, dataset); }) : 0;
}

int CMEGReaderFace::readCTFMEGDataInfo(const CString& path, CMEGDataqv* dataset) {
  CString file;
  // Header and side files only: a dataset without its sample files is read all the same.
  if (!dataset || !datasetFilePath(path, file, false) || !checkCtfFileFormat(file)) return 0;
  // Unlike a failed import, a failed header read keeps the reader for the next call.
  CCtfDatasetReader* r = reader();
  return r ? guarded([&] { return r->readCtfDataset(file, dataset, nullptr, false); }) : 0;
}

namespace {

// The trial files a failed read wrote: each was made under a new unique name for this dataset,
// so nothing of anyone else's goes with them.
void removeTrialFiles(CMEGDataqv* dataset) {
  for (int t = 0; t < dataset->getTotalTrial(); ++t) {
    const CString file = dataset->getTrialFilePath(t);
    // A trial that has no file yet gives an empty path or a file that is not there.
    if (file.IsEmpty() || !CFile::Exists(file)) continue;
    // Caught per file, so one that cannot be removed does not keep the others from being deleted.
    try {
      CFile::Remove(file);
    } catch (const CFileException&) {
      // Left on disk; the read has failed all the same.
    }
  }
}

}  // namespace

// Covers the whole array, not just the new dataset: those that were there before also go back to
// trial 0. Null entries are skipped.
void CMEGReaderFaceqv::openFirstTrials(CPtrArray* array) {
  for (INT_PTR i = 0; i < array->GetSize(); ++i)
    if (auto* dataset = static_cast<CMEGDataqv*>(array->GetAt(i))) dataset->openTrial(0);
}

// On Cancel, path is left as it was.
bool CMEGReaderFaceqv::chooseFile(CString& path) {
  CFileDialog dialog(TRUE, CString(), CString(), OFN_FILEMUSTEXIST, kOpenFilter, nullptr);
  dialog.m_ofn.nFilterIndex = 1;
  if (dialog.DoModal() != IDOK) return false;
  path = dialog.GetPathName();
  return true;
}

int CMEGReaderFaceqv::readCTFMEGData2HdPa(CString path, CPtrArray* array, CDocument* doc, CMarkerDataqv* marker) {
  // The copy keeps the input apart from the output, which is the same string.
  if (!array || !datasetFilePath(CString(path), path) || !checkCtfFileFormat(path)) return 0;
  CCtfDatasetReader* r = reader();
  if (!r) return 0;
  // The index a new dataset will get. With two datasets before the call it is 2; if the array has
  // three after a failure, entry 2 is the failed one, and with still two nothing was added.
  const INT_PTR earlier = array->GetSize();
  if (guarded([&] { return r->importCtfDataset(path, array, doc, marker); })) {
    openFirstTrials(array);
    return 1;
  }
  if (array->GetSize() > earlier) {
    auto* failed = static_cast<CMEGDataqv*>(array->GetAt(earlier));
    // The file paths come from the dataset, so the files must go before it is deleted.
    removeTrialFiles(failed);
    delete failed;
    array->RemoveAt(earlier);
  }
  // The reader goes too, so that nothing it kept of the failed read, such as its pointer to the
  // deleted dataset, reaches the next one.
  deleteReader();
  return 0;
}

int CMEGReaderFaceqv::openReadCTFMEGData2HdPa(CPtrArray* array, CDocument* doc, CMarkerDataqv* marker) {
  CString path;
  if (!chooseFile(path)) return 0;
  return readCTFMEGData2HdPa(path, array, doc, marker);
}

// The meaning of a and b depends on kind: factor for 0, first and last sample for 1, number of
// pieces for 2. They are passed on unchecked. On failure the reader is deleted, but the array is
// not touched here.
int CMEGReaderFaceqv::runReducedRead(CPtrArray* array, CDocument* doc, int kind, int a, int b) {
  if (!array) return 0;
  CString path;
  if (!chooseFile(path) || !datasetFilePath(CString(path), path) || !checkCtfFileFormat(path)) return 0;
  CCtfDatasetReader* r = reader();
  if (!r) return 0;
  // Must come before the import, since these three calls take no document of their own.
  r->setDocument(doc);
  const int ok = guarded([&] {
    if (kind == 0) return r->importCtfResampled(path, array, a);
    if (kind == 1) return r->importCtfSelected(path, array, a, b);
    return r->importCtfSplit(path, array, a);
  });
  if (!ok) {
    deleteReader();
    return 0;
  }
  openFirstTrials(array);
  return 1;
}

int CMEGReaderFaceqv::readResampling(CPtrArray* array, int factor, CDocument* doc) {
  return runReducedRead(array, doc, 0, factor, 0);
}

int CMEGReaderFaceqv::readSelectSample(CPtrArray* array, int first, int last, CDocument* doc) {
  return runReducedRead(array, doc, 1, first, last);
}

// The last argument has no meaning for splitting and is passed as 0.
int CMEGReaderFaceqv::readTrialSplit(CPtrArray* array, int pieces, CDocument* doc) {
  return runReducedRead(array, doc, 2, pieces, 0);
}
