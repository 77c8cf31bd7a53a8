// The acquired-trial archive "MEACQTRIALQV": the sections a recording produces, with each
// channel in its acquired-channel archive.
#include "dataset/trial/MDTrial9FileBRecord.h"

#include "afx/Archive.h"
#include "afx/File.h"
#include "afx/MessageBox.h"
#include "afxui/CommonDialogs.h"
#include "dataset/trial/MDTrialqv.h"


#include <iterator>
#include <memory>
#include <new>

namespace {

using Section = CMDTrial9FileB::Section;

const char* const kAcqTag = "MEACQTRIALQV";

constexpr Section kAcqSections[] = {Section::basic,    Section::acqChannels, Section::trigMarks, Section::headLocation,
                                    Section::montages, Section::seegProbes,  Section::resampleTail};

}  // namespace

int CMDTrial9FileBRecord::serializeAcq(CArchive& ar) {
  if (ar.IsStoring()) {
    ar << CString(kAcqTag) << kAcqVersion;
    if (!serializeAcq20200727(ar)) return 0;
    ar.Flush();
    return 1;
  }
  CString tag;
  ar >> tag;
  if (tag != CString(kAcqTag)) {
    AfxMessageBox("The opened file is not trial or corrupted!");
    return 0;
  }
  int version = 0;
  ar >> version;
  if (version != kAcqVersion) {
    AfxMessageBox("Wrong MeAcqTrial file format!!?");
    return 0;
  }
  // Read into a new trial, taken over only when every section was read.
  std::unique_ptr<CMDTrialqv> fresh(new (std::nothrow) CMDTrialqv);
  if (!fresh) {
    AfxMessageBox("Not enough memory!");
    return 0;
  }
  CMDTrial9FileBRecord& read = *fresh;
  if (!read.serializeAcq20200727(ar)) return 0;
  return takeOverSections(read, kAcqSections, std::size(kAcqSections));
}

int CMDTrial9FileBRecord::serializeAcq20200727(CArchive& ar) {
  return _01serializeAcqTralBasic(ar) && _02serializeAcqTralChnls(ar) && _05serializeAcqTrigMarks(ar) &&
                 _06serializeAcqTrialHeadLocation(ar) && _11serializeAcqMontages(ar) && _13serializeAcqSeegProbe(ar) &&
                 serializeResampleTail(ar)
             ? 1
             : 0;
}

CString CMDTrial9FileBRecord::checkfindTrialAcq(CString path, CString referencePath, CString) {
  CString found;
  if (findTrialFile(path, found)) return found;
  // A path without a separator has no file name, and a folder is never taken for the file.
  const CString name = filePath2FileName(path);
  if (!name.IsEmpty() && !referencePath.IsEmpty() &&
      findTrialFile(filePath2FileDirectory(referencePath) + name, found))
    return found;
  // Never the process's current folder: which folder that is depends on whatever ran before, and
  // a same-named trial of another recording there would be read as this one.
  CString question;
  question.Format("Find trial file%s ?", name);
  if (AfxMessageBox(question, MB_YESNO) != IDYES) return CString();
  static DWORD filterIndex = 1;
  CFileDialog dialog(TRUE, CString(), CString(), OFN_FILEMUSTEXIST,
                     CString("Acq trial files (*.trla)|*.trla|All Files (*.*)|*.*||"));
  dialog.m_ofn.nFilterIndex = filterIndex;
  if (dialog.DoModal() != IDOK) return CString();
  filterIndex = dialog.m_ofn.nFilterIndex;
  return dialog.GetPathName();
}

int CMDTrial9FileBRecord::openTrialAcq(CString& path, CString& referencePath, CString& third) {
  const CString found = checkfindTrialAcq(path, referencePath, third);
  if (found.IsEmpty()) return 0;
  const int result = readTrialFile(found, static_cast<int (CMDTrial9FileB::*)(CArchive&)>(&CMDTrial9FileBRecord::serializeAcq));
  if (result < 0) return 0;  // not opened: no message
  if (!result) {
    AfxMessageBox("Open trail data error!");
    return 0;
  }
  m_identity.filePath = found;
  return 1;
}

int CMDTrial9FileBRecord::saveTrialAcq(CString& path, CString& folder) {
  static DWORD filterIndex = 1;
  folder.Empty();
  CSaveFile file;
  CString target = path;
  CString chosenFolder;
  const int created = createSaveFile(file, target, "Trial acquired files (*.trla)|*.trla|All Files (*.*)|*.*||",
                                     filterIndex, &chosenFolder);
  if (!created) return 0;
  if (created == 2) {
    path = target;
    folder = chosenFolder;
  }
  m_identity.filePath = path;
  if (!writeTrialFile(file, static_cast<int (CMDTrial9FileB::*)(CArchive&)>(&CMDTrial9FileBRecord::serializeAcq))) {
    AfxMessageBox("Save trail data error!");
    return 0;
  }
  return created;
}
