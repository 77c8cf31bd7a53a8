// CMDTrial9FileC: reading and writing a trial file that the user picks in a file dialog.
#include "dataset/trial/MDTrial9FileC.h"

#include "afx/Archive.h"
#include "afx/File.h"
#include "afx/MessageBox.h"
#include "afx/SafeSave.h"
#include "afxui/CommonDialogs.h"

namespace {
const char* const trialFilter = "MEG EEG Trial(*.trl)|*.trl|All Files(*.*)|*.*||";
}  // namespace

int CMDTrial9FileC::openTrialStd() {
  CWaitCursor wait;
  CFileDialog dialog(TRUE, CString(), CString(), OFN_PATHMUSTEXIST | OFN_FILEMUSTEXIST, trialFilter);
  dialog.m_ofn.nFilterIndex = 1;
  if (dialog.DoModal() != IDOK) return 0;
  CFile file;
  if (!file.Open(dialog.GetPathName(), CFile::modeRead)) return 0;

  // The file brings the path it was written under; this trial keeps its own.
  const CString ownPath = m_identity.filePath;
  int ok = 0;
  try {
    CArchive archive(&file, CArchive::load, 4096);
    ok = serializeqv(archive);
    archive.Close();
  } catch (const CException&) {
    // A damaged or cut-off file: reported below like any other failed read.
    ok = 0;
  }
  file.Close();
  m_identity.filePath = ownPath;
  if (!ok) {
    AfxMessageBox("Open trail data error!");
    return 0;
  }
  return 1;
}

int CMDTrial9FileC::saveTrialStd() {
  CFileDialog dialog(FALSE, CString(), CString(), OFN_OVERWRITEPROMPT, trialFilter);
  dialog.m_ofn.nFilterIndex = 1;
  if (dialog.DoModal() != IDOK) return 0;
  CString path = dialog.GetPathName();
  if (path.Find(".trl") < 0) {
    path += ".trl";
    // The dialog asked about the name without the extension; the file written is another one.
    if (CFile::Exists(path)) {
      CString question;
      question.Format("%s already exists.\nDo you want to replace it?", filePath2FileName(path));
      if (AfxMessageBox(question, MB_YESNO | MB_ICONWARNING) != IDYES) return 0;
    }
  }

  // Written beside the target and moved over it only when complete, so a failed write leaves
  // an existing file as it was.
  CSaveFile file;
  if (!file.Open(path)) return 0;
  if (!afx::commitArchive(file, [&](CArchive& archive) { return serializeqv(archive) != 0; })) {
    AfxMessageBox("Save trail data error!");
    return 0;
  }
  return 1;
}
