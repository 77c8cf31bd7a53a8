// Text exports of a trial's samples and sensor information, and the binary trial file ".mtb".
#include "dataset/megdata/MEGData9FileB.h"

#include "afx/File.h"
#include "afx/MessageBox.h"
#include "afx/SafeSave.h"
#include "afxui/CommonDialogs.h"
#include "dataset/channel/MDChannelqv.h"
#include "dataset/trial/MDTrialqv.h"

#include <algorithm>
#include <cstring>
#include <new>

namespace {

const char* const kSamplesFilter = "MEG Channel data(*.txt)|*.txt|All Files(*.*)|*.*||";
const char* const kSensorFilter = "Sensor Info(*.txt)|*.txt|All Files(*.*)|*.*||";
const char* const kTrialFilter = "MEG Trial file(*.mtb)|*.mtb|All Files(*.*)|*.*||";
const char kMagic[4] = {'M', 'E', 'G', 'T'};
// The session name field of the binary file: at most 128 UTF-16 units, zero-filled.
constexpr int kNameUnits = 128;
constexpr size_t kNameBytes = 257;

CString lowered(CString s) {
  s.MakeLower();
  return s;
}

// Reads count bytes unless the file ends first; the number read.
size_t readFully(CFile* file, void* buffer, size_t count) {
  auto* out = static_cast<char*>(buffer);
  size_t done = 0;
  while (done < count) {
    const size_t got = file->Read(out + done, count - done);
    if (got == 0) break;
    done += got;
  }
  return done;
}

// A file that could not be written is said, so that the export is not taken for done; 0.
int notWritten(const CString& path) {
  CString text;
  text.Format("The file %s could not be written!", path);
  AfxMessageBox(text, MB_OK);
  return 0;
}

}  // namespace

CString CMEGData9FileB::askSavePath(const char* filter, const char* extension, DWORD* filterIndex) {
  CFileDialog dialog(FALSE, CString(), CString(), OFN_HIDEREADONLY | OFN_OVERWRITEPROMPT, CString(filter));
  dialog.m_ofn.nFilterIndex = filterIndex ? *filterIndex : 1;
  if (dialog.DoModal() != IDOK) return CString();
  if (filterIndex) *filterIndex = dialog.m_ofn.nFilterIndex;
  CString path = dialog.GetPathName();
  if (path.IsEmpty()) return path;
  if (lowered(path).Find(lowered(CString(extension))) < 0) {
    path += extension;
    if (CFile::Exists(path)) {
      CString question;
      question.Format("%s already exists.\nDo you want to replace it?", nameOf(path));
      if (AfxMessageBox(question, MB_YESNO | MB_ICONWARNING) != IDYES) return CString();
    }
  }
  return path;
}

CMDTrialqv* CMEGData9FileB::loadedTrialForExport(int trial, int* index) const {
  if (m_trials.slots.count() <= 0 || !m_trials.slots.exist()) return nullptr;
  const int i = std::clamp(trial == -1 ? m_trials.current : trial, 0, m_trials.slots.count() - 1);
  CMDTrialqv* found = m_trials.slots.at(i);
  if (found && index) *index = i;
  return found;
}

// ---- Text exports ------------------------------------------------------------------------------

int CMEGData9FileB::exportMEGData2TxtFile(int selectionMode, int oneFilePerChannel, int trial, int channel) {
  int index = 0;
  if (!loadedTrialForExport(trial, &index)) return 0;
  static DWORD filterIndex = 1;
  const CString path = askSavePath(kSamplesFilter, ".txt", &filterIndex);
  if (path.IsEmpty()) return 0;

  const bool allChannels = AfxMessageBox("Would you like to export all channels' data?", MB_YESNO) == IDYES;
  const bool shownOnly = AfxMessageBox("Would you like to export visible channel only?", MB_YESNO) == IDYES;
  INT64 first = 0;
  INT64 last = 0;
  int rangeOnly = selectionMode ? 1 : 0;
  if (rangeOnly && getSelect(first, last) <= 1 &&
      AfxMessageBox("Selected Size <= 1? Export the entire epoch or trial?", MB_YESNO) == IDYES)
    rangeOnly = 0;
  // The selection belongs to the current trial, which getSelect may have had to open; the
  // exported trial is fetched again so that it is surely still in memory.
  CMDTrialqv* t = getMDTrial(index);
  if (!t) return 0;

  const int count = t->getTotalChannel();
  // Without shown flags every channel counts as shown.
  auto written = [&](int i) {
    return !shownOnly || !m_channelFlags.has(CChannelFlags::shown) || isShowChnl4Alltrials(i);
  };
  CString header;
  header.Format("DataName:%s Trial: %d SamplingRate: %f \n", m_files.sessionName, index, m_recordInfo.sampleRate);

  if (oneFilePerChannel && allChannels) {
    // Only the extension that ends the path goes: a ".txt" inside a folder name must stay, or
    // the files would land in another folder.
    CString base = path;
    if (lowered(base.Right(4)) == CString(".txt")) base = base.Left(base.GetLength() - 4);
    for (int i = 0; i < count; ++i) {
      if (!written(i)) continue;
      CString file;
      file.Format("%s%d.txt", base, i);
      const bool ok = afx::saveFile(file, [&](CFile& f) {
        CMDChannel9File::writeTextNul(f, header);
        t->exportMEGData2TxtFile(f, i, first, last, rangeOnly);
        return true;
      });
      if (!ok) return notWritten(file);
    }
    return 1;
  }

  const bool ok = afx::saveFile(path, [&](CFile& f) {
    CMDChannel9File::writeTextNul(f, header);
    if (!allChannels) {
      t->exportMEGData2TxtFile(f, channel, first, last, rangeOnly);
      return true;
    }
    for (int i = 0; i < count; ++i)
      if (written(i)) t->exportMEGData2TxtFile(f, i, first, last, rangeOnly);
    return true;
  });
  return ok ? 1 : notWritten(path);
}

int CMEGData9FileB::exportSnsrInf2TxtFile(int trial) {
  int index = 0;
  CMDTrialqv* t = loadedTrialForExport(trial, &index);
  if (!t) return 0;
  static DWORD filterIndex = 1;
  const CString path = askSavePath(kSensorFilter, ".txt", &filterIndex);
  if (path.IsEmpty()) return 0;
  const bool ok = afx::saveFile(path, [&](CFile& f) {
    CMDChannel9File::exportCString(f, m_files.sessionName);
    CMDChannel9File::exportDWORD(f, static_cast<DWORD>(index));
    t->exportSnsrInf2TxtFile(f);
    return true;
  });
  return ok ? 1 : notWritten(path);
}

// ---- Binary trial file ---------------------------------------------------------------------------

int CMEGData9FileB::exportMEGData(int trial) {
  int index = 0;
  if (!loadedTrialForExport(trial, &index)) return 0;
  static DWORD filterIndex = 1;
  const CString path = askSavePath(kTrialFilter, ".mtb", &filterIndex);
  if (path.IsEmpty()) return 0;
  if (!afx::saveFile(path, [&](CFile& f) { return export_importMEGData(&f, false, index) != 0; }))
    return notWritten(path);
  // The layout has no room for the trial itself: said, so that the file is not taken for a copy
  // of the trial.
  AfxMessageBox(
      "The binary trial file keeps the sampling rate and the session name only: the trial's channels and samples "
      "are not stored.",
      MB_ICONINFORMATION);
  return 1;
}

int CMEGData9FileB::importMEGData() {
  static DWORD filterIndex = 1;
  CFileDialog dialog(TRUE, CString(), CString(), OFN_HIDEREADONLY | OFN_FILEMUSTEXIST, CString(kTrialFilter));
  dialog.m_ofn.nFilterIndex = filterIndex;
  if (dialog.DoModal() != IDOK) return 0;
  filterIndex = dialog.m_ofn.nFilterIndex;
  CFile file;
  if (!file.Open(dialog.GetPathName(), CFile::modeRead)) return 0;
  try {
    return export_importMEGData(&file, true, -1);
  } catch (const CException&) {
    // A file that cannot be read ends the import without a message.
    return 0;
  }
}

int CMEGData9FileB::export_importMEGData(CFile* file, bool importing, int trial) {
  if (!file) return 0;
  if (!importing) {
    CMDTrialqv* t = getMDTrial(trial == -1 ? m_trials.current : trial);
    if (!t) return 0;
    BYTE name[kNameBytes] = {};
    const int units = std::min(m_files.sessionName.GetLength(), kNameUnits);
    for (int i = 0; i < units; ++i) {
      const char16_t u = m_files.sessionName.GetAt(i);
      name[2 * i] = static_cast<BYTE>(u & 0xFF);
      name[2 * i + 1] = static_cast<BYTE>(u >> 8);
    }
    const double rate = m_recordInfo.sampleRate;
    file->Write(kMagic, sizeof kMagic);
    file->Write(&rate, sizeof rate);
    file->Write(name, sizeof name);
    return t->export_importMEGTrial(file, false);
  }

  char magic[sizeof kMagic] = {};
  if (readFully(file, magic, sizeof magic) != sizeof magic || std::memcmp(magic, kMagic, sizeof magic) != 0) {
    AfxMessageBox("This is not MEG trial data!", MB_OK);
    return 0;
  }
  // The whole header is read before the dataset changes, so a cut-off file adds nothing.
  double rate = 0.0;
  BYTE name[kNameBytes] = {};
  if (readFully(file, &rate, sizeof rate) != sizeof rate || readFully(file, name, sizeof name) != sizeof name)
    return 0;
  const int before = m_trials.slots.count();
  if (before > 1 && rate != m_recordInfo.sampleRate &&
      AfxMessageBox("Sampling Rate is different! Do you would like to continue?", MB_YESNO) != IDYES)
    return 0;

  CMDTrialqv* t = new (std::nothrow) CMDTrialqv();
  if (!t) {
    AfxMessageBox("Not enough memory?!", MB_OK);
    return 0;
  }
  if (!t->export_importMEGTrial(file, true)) {
    delete t;
    return 0;
  }
  // The new slot becomes the current trial; on failure ("Not enough memory?!") the dataset
  // keeps its slots.
  if (!appendSlot(t)) {
    delete t;
    return 0;
  }
  if (before <= 0 || AfxMessageBox("Would you like to use the import parameters?", MB_YESNO) == IDYES) {
    CString session;
    for (int i = 0; i < kNameUnits; ++i) {
      const char16_t u = static_cast<char16_t>(name[2 * i] | (name[2 * i + 1] << 8));
      if (u == 0) break;
      session += u;
    }
    m_files.sessionName = session;
  }
  // The trial has no file yet; its path entry names the file that the next save writes, so the
  // dataset keeps one path a trial.
  CString wanted;
  wanted.Format("%s%sTrial%d.trl", m_files.trialFolder, m_files.sessionName, before);
  m_trials.paths.Add(uniqueTrialPath(wanted));
  return 1;
}
