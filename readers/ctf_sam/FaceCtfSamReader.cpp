// The SAM import facade: file choice and the transfer of each read file into a new image.
#include "readers/ctf_sam/FaceCtfSamReader.h"

#include "readers/ctf_sam/SAMreader.h"
#include "source/volume_source_image/FaceVolumSourceImage.h"
#include "source/volume_source_image/VolumSourcImag.h"

#include "afx/File.h"
#include "afx/MessageBox.h"
#include "afxui/CommonDialogs.h"

#include <algorithm>
#include <filesystem>
#include <new>
#include <system_error>

namespace {

// The part of a path after its last separator.
CString nameAfterSeparator(const CString& path) {
  // ReverseFind gives -1 for a separator that does not occur, so the larger result is the last
  // separator of either kind. "C:\data\a.svl" gives 7 and Mid(8) is "a.svl"; a bare name gives -1
  // and Mid(0) keeps all of it.
  const int cut = std::max(path.ReverseFind(u'\\'), path.ReverseFind(u'/'));
  return path.Mid(cut + 1);
}

}  // namespace

// Filter indexes of the open dialog count from 1, so this starts on the *.svl entry.
int CFaceCtfSamReader09File::filterIndex = 1;

// A single import that stops inside transferReader leaves its reader allocated; it is freed here
// or at the start of the next single import.
CFaceCtfSamReader09File::~CFaceCtfSamReader09File() { delete reader; }

// Expects a reader that has just read a file successfully, and a facade with a free slot:
// totalSamFiles is used as an index without a check, so both callers compare it with kMaxImages
// first. On success reader is null again, and the next file needs a new one.
int CFaceCtfSamReader09File::transferReader(CFaceVolumSourceImageqv* images, bool storeFiducials,
                                            const char* createMessage) {
  const int slot = images->totalSamFiles;
  delete images->samFiles[slot];
  images->samFiles[slot] = new (std::nothrow) CVolumSourcImagqv();
  if (images->samFiles[slot] == nullptr) {
    AfxMessageBox(createMessage);
    return 0;
  }
  // The new image must be made current before getCurrentSam3Dqv is asked for it below.
  images->crntSamFileID = slot;
  images->totalSamFiles = slot + 1;

  CVolumSourcImagqv* image = images->getCurrentSam3Dqv();
  if (image == nullptr) {
    AfxMessageBox("Import Ctf 3D internal error");
    return 0;
  }
  image->compMax[0] = reader->valueMax;
  image->compMin[0] = reader->valueMin;
  // Image X, Y, Z are the file's Y, Z, X; the reader already laid the values out so.
  image->setSamTimVxlData(1, reader->countY, reader->countZ, reader->countX, 1, reader->samValues);
  reader->samValues = nullptr;  // the image owns the values now
  image->setSamName(reader->fileName);
  image->autoFocusCurrentSlice();
  image->transferSam3D_CtfHeadSelfContain();
  // The name, the counts and the value range have been taken from the reader by now; deleting it
  // earlier would leave those lines reading freed memory.
  delete reader;
  reader = nullptr;
  image->resetSamPeaks();
  image->_00bkStoreData(1);
  if (storeFiducials) image->_00bkStoreFids();
  return 1;
}

// The facade is checked for room before the reader shows its dialog, so the user does not choose a
// file that has no place to go. Cancel and an unreadable file both end in 0. Unlike the other
// imports, this one does not store fiducials.
int CFaceCtfSamReader09File::importCtfSAMfile(CFaceVolumSourceImageqv* images) {
  if (images == nullptr) return 0;
  if (images->totalSamFiles >= CFaceVolumSourceImageqv::kMaxImages) {
    AfxMessageBox("This is no space for new Source Imaging file, please delete one and try again!");
    return 0;
  }
  delete reader;
  reader = new (std::nothrow) CSAMreaderqv();
  if (reader == nullptr) {
    AfxMessageBox("Initializing CTF Source Imaging 3D error");
    return 0;
  }
  if (!reader->importCtfSAMfile()) {
    delete reader;
    reader = nullptr;
    return 0;
  }
  return transferReader(images, false, "Initializing Source Imaging 3D error");
}

// Expects a non-null facade and a name for each path. With three paths of which the second is
// unreadable, one reader serves the first file, a second one fails on the next and then reads the
// third, and the result is still 1. Images made before a stop remain in the facade.
int CFaceCtfSamReader09File::importListed(CFaceVolumSourceImageqv* images, const std::vector<CString>& paths,
                                          const std::vector<CString>& names, bool storeFiducials) {
  int result = 1;
  for (size_t i = 0; i < paths.size(); ++i) {
    // Tested for each file, because every successful transfer takes one more slot.
    if (images->totalSamFiles >= CFaceVolumSourceImageqv::kMaxImages) {
      AfxMessageBox("This is no space for new SAM file, please delete one and try again!");
      result = 0;
      break;
    }
    if (reader == nullptr) reader = new (std::nothrow) CSAMreaderqv();
    if (reader == nullptr) {
      AfxMessageBox("Initializing CTF SAM 3D error");
      result = 0;
      break;
    }
    if (!reader->openCtfSamFile(paths[i], names[i])) continue;  // the same reader serves the next file
    if (!transferReader(images, storeFiducials, "Initializing CTF SAM 3D error")) {
      result = 0;
      break;
    }
  }
  delete reader;
  reader = nullptr;
  return result;
}

int CFaceCtfSamReader09File::importCtfSAMfilesPro(CFaceVolumSourceImageqv* images) {
  if (images == nullptr) return 0;
  CFileDialog dialog(TRUE, CString(), CString(), OFN_HIDEREADONLY | OFN_ALLOWMULTISELECT | OFN_EXPLORER,
                     CString("CTF SAM file(*.svl)|*.svl|All Files(*.*)|*.*||"));
  dialog.m_ofn.nFilterIndex = static_cast<DWORD>(filterIndex);
  if (dialog.DoModal() != IDOK) return 0;
  // Stored after OK, so Cancel keeps the earlier choice.
  filterIndex = static_cast<int>(dialog.m_ofn.nFilterIndex);

  std::vector<CString> paths, names;
  POSITION position = dialog.GetStartPosition();
  while (position != nullptr) {
    const CString path = dialog.GetNextPathName(position);
    // This limits the selection to the facade's total capacity, not to its free slots;
    // importListed checks those. The paths collected before the limit are still imported.
    if (paths.size() >= static_cast<size_t>(CFaceVolumSourceImageqv::kMaxImages)) {
      CString text;
      text.Format("%d files, this version ZQW can't hold!", CFaceVolumSourceImageqv::kMaxImages);
      AfxMessageBox(text);
      break;
    }
    paths.push_back(path);
    names.push_back(nameAfterSeparator(path));
  }
  CString text;
  text.Format("%d files will be imported", static_cast<int>(paths.size()));
  AfxMessageBox(text);
  return importListed(images, paths, names, true);
}

int CFaceCtfSamReader09File::importCtfSAMfileX(CFaceVolumSourceImageqv* images, CString& path, bool askFolder) {
  if (images == nullptr) return 0;
  namespace fs = std::filesystem;
  std::error_code error;
  const fs::path file = fs::absolute(fs::path(afx::nativePath(path)), error);
  if (error || !fs::is_regular_file(file, error)) {
    CString text;
    text.Format("Find file:%s error \n", path);
    AfxMessageBox(text);
    return 0;
  }
  const CString full(file.string());
  // The process's current folder is left alone: changing it would move every relative path the
  // rest of the program opens; the paths collected here are absolute.

  std::vector<CString> paths, names;
  // The question appears only when askFolder is set; answering No imports the given file alone.
  if (askFolder && AfxMessageBox("Would you like to select all files in the same fold?", MB_YESNO) == IDYES) {
    // Every file of the folder whose name ends as the given one does (its last four
    // characters: the extension with its dot), in name order.
    const CString ending = full.Right(4);
    std::vector<fs::path> found;
    for (fs::directory_iterator it(file.parent_path(), error), end; !error && it != end; it.increment(error)) {
      // Skips subfolders and other entries that are not plain files. An error on one entry does
      // not end the listing, because increment sets error anew before the loop tests it.
      if (!it->is_regular_file(error)) continue;
      const CString name(it->path().filename().string());
      // With "scan.svl" given, the ending is ".svl" and "B.SVL" matches too. The length test keeps
      // out names shorter than the ending.
      if (name.GetLength() >= ending.GetLength() && name.Right(ending.GetLength()).CompareNoCase(ending) == 0)
        found.push_back(it->path());
    }
    // A directory is listed in no guaranteed order, so sorting comes before the cut: the files
    // kept are then the first kMaxListed by name.
    std::sort(found.begin(), found.end());
    if (found.size() > static_cast<size_t>(kMaxListed)) found.resize(kMaxListed);
    for (const fs::path& p : found) {
      paths.push_back(CString(p.string()));
      names.push_back(fileTools.getFileName4FilePath(paths.back()));
    }
    if (paths.size() > 1) {
      CString text;
      text.Format("%d files will be imported", static_cast<int>(paths.size()));
      AfxMessageBox(text);
    }
    if (paths.empty()) return 1;
  } else {
    paths.push_back(full);
    names.push_back(fileTools.getFileName4FilePath(full));
  }
  return importListed(images, paths, names, true);
}
