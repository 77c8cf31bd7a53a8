// CLogConfigAcq09File: the log files (time-stamped, created exclusively), the text files the
// log is saved to (replaced only by a complete write) and the settings archive.
#include "LogConfigAcqqv.h"

#include "DlgLogConfigAcq.h"

#include "afx/Archive.h"
#include "afx/File.h"
#include "afx/MessageBox.h"
#include "afxui/CommonDialogs.h"

namespace {

// Puts the log on disk and its settings into an archive. New log files come from openStampedFile,
// which needs a folder and a base name. openLogFile turns to the settings dialog when that fails,
// and the dialog's OK leads back to openLogFile while recording is on, so the two call each other
// until a file opens, the user declines or recording is switched off. saveRecordLogFile writes the
// gathered text as UTF-16LE, whereas writeTextFile writes it as UTF-8.
const char* const kArchiveTag = "LOGFIELDATA";
constexpr int32_t kArchiveVersion = 20060922;
const char* const kWrongFormat = "CLogConfigAcq09File:: wrong file format!";

}  // namespace

CLogConfigAcq09File::~CLogConfigAcq09File() { dropFile(); }

int CLogConfigAcq09File::openLogFile() {
  // A missing folder or name counts as a failed opening and leads to the question below.
  if (!m_strFolder.IsEmpty() && !m_strFileName.IsEmpty() && openStampedFile()) return 1;
  if (AfxMessageBox(CString("Open stimulation log  file error, do you like to setup it?"), MB_YESNO) == IDYES)
    return setupLogFileProf();
  return 0;
}

int CLogConfigAcq09File::openStampedFile() {
  m_strFileName = logacq::stripDocExtension(m_strFileName);
  const CString stem = logacq::logPathStem(m_strFolder, m_strFileName, logacq::localNow());
  m_strFilePath = stem + CString(".doc");
  // The earlier file is closed before the new one is created, so after a failed creation no log
  // file is open.
  dropFile();
  CString path;
  CFile* file = logacq::createUniqueLogFile(stem, path);
  if (!file) return 0;
  m_pFile = file;
  // The path set above is only the first candidate; when that name is taken, the real one ends in
  // "_2.doc" or a higher number.
  m_strFilePath = path;
  return 1;
}

int CLogConfigAcq09File::closeLogFile() { return dropFile() ? 1 : 0; }

int CLogConfigAcq09File::setFileName(const CString& name) {
  m_strFileName = name;
  return 1;
}

int CLogConfigAcq09File::writeTextFile(const CString& path) {
  if (path.IsEmpty()) return 0;
  const std::string text = m_strLogText.toUtf8();
  CSaveFile file;
  try {
    if (!file.Open(path, CFile::modeCreate | CFile::modeWrite)) return 0;
    file.Write(text.data(), text.size());
    if (!file.Commit()) return 0;
  } catch (CException& e) {
    file.Abort();
    return 0;
  }
  return 1;
}

int CLogConfigAcq09File::saveLog() { return writeTextFile(m_strFilePath); }

int CLogConfigAcq09File::saveAs() {
  CFileDialog dlg(FALSE, CString(), CString(), OFN_HIDEREADONLY | OFN_OVERWRITEPROMPT,
                  CString("Text Files(*.TXT)|*.TXT|All Files(*.*)|*.*||"));
  if (dlg.DoModal() != IDOK) return 0;
  const CString path = dlg.GetPathName();
  if (!writeTextFile(path)) return 0;
  // Set only after a successful write, so a cancelled or failed attempt leaves saveLog on its
  // earlier path.
  m_strFilePath = path;
  return 1;
}

int CLogConfigAcq09File::setupLogFileProf() {
  CDlgLogConfigAcq dlg;
  dlg.m_strFileName = m_strFileName;
  dlg.m_strFolder = m_strFolder;
  dlg.m_strFilePath = m_strFilePath;
  dlg.m_nRecord = m_bRecord ? 1 : 0;
  // The dialog works on copies, so leaving it without OK changes neither the settings nor the open
  // file.
  if (dlg.DoModal() != IDOK) return 0;
  m_strFolder = dlg.m_strFolder;
  m_strFileName = dlg.m_strFileName;
  m_strFilePath = dlg.m_strFilePath;
  m_bRecord = dlg.m_nRecord != 0;
  if (m_bRecord) return openLogFile();
  return closeLogFile();
}

int CLogConfigAcq09File::serialize(CArchive& ar) {
  if (ar.IsStoring()) {
    // This order is the format of the archive, and the reads below must follow it field for field.
    ar << CString(kArchiveTag) << kArchiveVersion << static_cast<BYTE>(m_bRecord ? 1 : 0) << m_strFilePath
       << m_strFolder << m_strFileName << m_strLogText;
    return 1;
  }
  // Everything is read into copies first: a short archive raises its exception to the caller
  // and changes nothing.
  CString tag, path, folder, name, text;
  int32_t version = 0;
  BYTE record = 0;
  ar >> tag;
  // The version is read only behind the right tag, since in another kind of data the next bytes
  // may mean anything. Otherwise it stays 0 and fails the test below.
  if (tag == CString(kArchiveTag)) ar >> version;
  if (tag != CString(kArchiveTag) || version != kArchiveVersion) {
    AfxMessageBox(CString(kWrongFormat));
    return 0;
  }
  ar >> record >> path >> folder >> name >> text;
  m_bRecord = record != 0;
  m_strFilePath = path;
  m_strFolder = folder;
  m_strFileName = name;
  m_strLogText = text;
  return 1;
}

// Asks the user nothing, unlike openLogFile: missing settings or a failed creation simply give 0.
int CLogConfigAcq09File::renewLogFile() {
  if (!m_bRecord || m_strFolder.IsEmpty() || m_strFileName.IsEmpty()) return 0;
  return openStampedFile();
}

// Does not look at m_bRecord, so a gathered text is saved even while recording is off. A log file
// that was open before is closed on the way, and none is open afterwards.
int CLogConfigAcq09File::saveRecordLogFile() {
  if (m_strLogText.IsEmpty() || m_strFolder.IsEmpty() || m_strFileName.IsEmpty()) return 0;
  if (!openStampedFile()) return 0;
  const int written = writeToFile(m_strLogText);
  if (!written) {
    // A log file that misses part of the text is not left behind as if it were the log.
    m_pFile->Abort();
    // m_strFilePath names the file just created, because openStampedFile stored its real path, so
    // no older log is removed. A failed removal is ignored; the result is 0 already.
    try {
      CFile::Remove(m_strFilePath);
    } catch (CException& e) {
    }
  }
  dropFile();
  return written;
}
