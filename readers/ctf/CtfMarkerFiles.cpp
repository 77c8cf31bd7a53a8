// The text side files of a CTF dataset folder: markers, trial classes, bad channels, bad
// segments, and the EEG electrode positions.
#include "readers/ctf/CtfDatasetReader.h"

#include "afx/Archive.h"
#include "afx/Exception.h"
#include "afx/File.h"
#include "afx/MessageBox.h"
#include "core/markers/MarkerData.h"
#include "core/markers/MarkerManager.h"
#include "core/sensors/electric/EEGelectrode.h"
#include "dataset/megdata/MEGDataqv.h"
#include "dataset/recordinfo/MEGRecordInfoqvPro.h"

#include <cstdio>
#include <memory>
#include <new>
#include <string>

namespace {

std::string narrow(const CString& line) { return line.toUtf8(); }

bool leadingInt(const CString& line, int& value) { return std::sscanf(narrow(line).c_str(), "%d", &value) == 1; }

CString withoutPlus(CString line) {
  line.Remove(u'+');
  return line;
}

COLORREF colourFromName(const CString& line) {
  if (line.Find("green") >= 0) return 0x00FF00;
  if (line.Find("red") >= 0) return 0x0000FF;
  if (line.Find("blue") >= 0) return 0xFF0000;
  return 0;
}

// Opens a text file of the folder for line reading; false (with the message of the caller's
// kind) when it exists but cannot be opened.
bool openText(const CString& path, CFile& file, bool markerMessage) {
  CFileException error;
  if (file.Open(path, CFile::modeRead | CFile::shareDenyNone, &error)) return true;
  if (markerMessage) {
    CString text;
    text.Format("Can't open file %s, error = %u\n", path.GetString(), static_cast<unsigned>(error.m_cause));
    AfxMessageBox(text);
  } else {
    AfxMessageBox("Open file Failed");
  }
  return false;
}

}  // namespace

int CCtfDatasetReader::readCtfMarkerFile(const CString& basePath) {
  if (!m_pDataset) return 0;
  const CString folder = getFilePathDir(basePath);
  openMarkerFile(folder + "MarkerFile.mrk");
  if (m_pDataset->getTrigManager()->getTotalMarkqv() == 0) openMarkerFile(folder + "MarkerFile.mrk.bak");
  return 1;
}

int CCtfDatasetReader::openMarkerFile(const CString& filePath) {
  if (!CFile::Exists(filePath)) return 0;
  CFile file;
  if (!openText(filePath, file, true)) return 0;
  try {
    CArchive ar(&file, CArchive::load);
    parseMarkerList(ar);
  } catch (const CException&) {
    AfxMessageBox("Reading trigger error!");
  }
  m_pDataset->getTrigManager()->setAllBackup();
  m_pDataset->setTrig2Record();
  return 1;
}

int CCtfDatasetReader::parseMarkerList(CArchive& ar) {
  CString line;
  while (readANSI(ar, line)) {
    if (line.Find("PATH OF DATASET:") >= 0) {
      if (!readANSI(ar, line)) return 1;
    } else if (line.Find("NUMBER OF MARKERS") >= 0) {
      int count = 0;
      if (!readANSI(ar, line) || !leadingInt(line, count)) return 0;
    } else if (line.Find("CLASSGROUPID") >= 0) {
      if (!parseMarkerClass(ar)) return 0;
    }
  }
  return 1;
}

int CCtfDatasetReader::parseMarkerClass(CArchive& ar) {
  std::unique_ptr<CMarkerDataqv> cls(new (std::nothrow) CMarkerDataqv());
  if (!cls) return 0;
  CString line;
  int value = 0;
  if (!readANSI(ar, line) || !leadingInt(withoutPlus(line), value)) return 0;
  cls->m_nMainClass = 100;
  // Each slot takes one line; its value line follows only when the slot line holds the keyword.
  auto slot = [&](const char* keyword, CString& valueLine) -> int {
    if (!readANSI(ar, line)) return -1;
    if (line.Find(keyword) < 0) return 0;
    if (!readANSI(ar, valueLine)) return -1;
    return 1;
  };
  CString v;
  int r;
  if ((r = slot("NAME:", v)) < 0) return 0;
  if (r) cls->m_strName = v;
  if ((r = slot("COMMENT:", v)) < 0) return 0;
  if (r) cls->m_strComments = v;
  if ((r = slot("COLOR:", v)) < 0) return 0;
  if (r) cls->m_nColour = static_cast<int>(colourFromName(v));
  if ((r = slot("EDITABLE:", v)) < 0) return 0;
  if (r) cls->m_bEditable = v.Find("Yes") >= 0;
  if ((r = slot("CLASSID:", v)) < 0) return 0;
  if (r) {
    if (!leadingInt(withoutPlus(v), value)) return 0;
    cls->m_nSubType = value;
  }
  int count = 0;
  if ((r = slot("NUMBER OF SAMPLES:", v)) < 0) return 0;
  if (r && !leadingInt(v, count)) return 0;
  cls->m_nTrialCount = count;
  if (!readANSI(ar, line)) return 0;  // "LIST OF SAMPLES:"
  if (!readANSI(ar, line) || line.Find("TRIAL NUMBER") < 0 || line.Find("TIME FROM SYNC POINT") < 0) return 0;
  const bool seconds = line.Find("in seconds") >= 0;
  const CMEGRecordInfo& info = *m_pDataset->getMEGRecordInfoqv();
  for (int i = 0; i < count; ++i) {
    int trial = 0;
    float time = 0.0f;
    if (!readANSI(ar, line) || std::sscanf(narrow(line).c_str(), "%d  %f", &trial, &time) != 2) return 0;
    auto* point = new (std::nothrow) MarkTrigClass();
    if (!point) {
      AfxMessageBox("Memory problem?!");
      break;
    }
    const double t = time;
    point->trial = trial;
    point->timeBegin = seconds ? t * 1000.0 : t;
    point->ptBegin = static_cast<INT64>(t * info.sampleRate + static_cast<double>(info.preTrigPts));
    cls->m_arrMarkPts.Add(point);
  }
  m_pDataset->getTrigManager()->addMarker(cls.release());
  return 1;
}

int CCtfDatasetReader::readClassFile(const CString& basePath) {
  if (!m_pDataset) return 0;
  const CString path = getFilePathDir(basePath) + "ClassFile.cls";
  if (!CFile::Exists(path)) return 0;
  CFile file;
  if (!openText(path, file, false)) return 0;
  try {
    CArchive ar(&file, CArchive::load);
    CString line;
    while (readANSI(ar, line)) {
      if (line.Find("PATH OF DATASET:") >= 0) {
        if (!readANSI(ar, line)) break;
      } else if (line.Find("NUMBER OF CLASSES") >= 0) {
        int count = 0;
        if (!readANSI(ar, line) || !leadingInt(line, count)) break;
      } else if (line.Find("CLASSGROUPID:") >= 0) {
        if (!parseClassEntry(ar)) break;
      }
    }
  } catch (const CException&) {
    AfxMessageBox("Reading trigger error!");
  }
  return 1;
}

int CCtfDatasetReader::parseClassEntry(CArchive& ar) {
  std::unique_ptr<CMarkerDataqv> cls(new (std::nothrow) CMarkerDataqv());
  if (!cls) return 0;
  CString line;
  int value = 0;
  if (!readANSI(ar, line) || !leadingInt(line, value)) return 0;
  cls->m_nMainClass = value;
  auto slot = [&](const char* keyword, CString& valueLine) -> int {
    if (!readANSI(ar, line)) return -1;
    if (line.Find(keyword) < 0) return 0;
    if (!readANSI(ar, valueLine)) return -1;
    return 1;
  };
  CString v;
  int r;
  if ((r = slot("NAME:", v)) < 0) return 0;
  if (r) cls->m_strName = v;
  if ((r = slot("COMMENT:", v)) < 0) return 0;
  if (r) cls->m_strComments = v;
  if ((r = slot("COLOR:", v)) < 0) return 0;
  if (r) cls->m_nColour = static_cast<int>(colourFromName(v));
  if ((r = slot("EDITABLE:", v)) < 0) return 0;
  if (r) cls->m_bEditable = v.Find("Yes") >= 0;
  if ((r = slot("CLASSID:", v)) < 0) return 0;
  if (r) {
    if (!leadingInt(v, value)) return 0;
    cls->m_nSubType = value;
  }
  int count = 0;
  if ((r = slot("NUMBER OF TRIALS:", v)) < 0) return 0;
  if (r && !leadingInt(v, count)) return 0;
  cls->m_nTrialCount = count;
  if (!readANSI(ar, line) || line.Find("LIST OF TRIALS:") < 0) return 0;
  if (!readANSI(ar, line)) return 0;  // column header
  for (int i = 0; i < count; ++i) {
    int trial = 0;
    if (!readANSI(ar, line) || !leadingInt(withoutPlus(line), trial)) return 0;
    cls->addClassifyTrial(trial, 0, 0, 0, 1.0, 0.0);
  }
  m_pDataset->getClassManager()->addMarker(cls.release());
  return 1;
}

int CCtfDatasetReader::readBadChannels(const CString& basePath) {
  if (!m_pDataset) return 0;
  const CString path = getFilePathDir(basePath) + "BadChannels";
  if (!CFile::Exists(path)) return 0;
  CFile file;
  if (!openText(path, file, false)) return 0;
  try {
    CArchive ar(&file, CArchive::load);
    CString line;
    while (readANSI(ar, line)) m_pDataset->setChannelGood4Name(line, false, -1, true);
  } catch (const CException&) {
    AfxMessageBox("Reading trigger error!");
  }
  return 1;
}

int CCtfDatasetReader::readBadSegments(const CString& basePath) {
  if (!m_pDataset) return 0;
  const CString path = getFilePathDir(basePath) + "bad.segments";
  if (!CFile::Exists(path)) return 0;
  CFile file;
  if (!openText(path, file, false)) return 0;
  try {
    CArchive ar(&file, CArchive::load);
    CString line;
    while (readANSI(ar, line)) {
      int trial = 0;
      float begin = 0.0f, end = 0.0f;
      if (std::sscanf(narrow(line).c_str(), "%d %f %f", &trial, &begin, &end) != 3) break;
      const float beginMs = begin * 1000.0f, endMs = end * 1000.0f;
      m_pDataset->addTrialBadSegment(trial, static_cast<double>(beginMs), static_cast<double>(endMs));
    }
  } catch (const CException&) {
    AfxMessageBox("Reading trigger error!");
  }
  return 1;
}

int CCtfDatasetReader::readCtfElectrodeFile(const CString& filePath) {
  clearElectrodes();
  if (!CFile::Exists(filePath)) return 0;
  CFile file;
  if (!openText(filePath, file, false)) return 0;
  try {
    CArchive ar(&file, CArchive::load);
    CString line;
    while (readANSI(ar, line)) {
      int number = 0;
      char name[2048] = {};
      float x = 0, y = 0, z = 0;
      if (std::sscanf(narrow(line).c_str(), "%d %2047s %f %f %f", &number, name, &x, &y, &z) != 5) continue;
      auto* electrode = new (std::nothrow) CEEGelectrodeqv();
      if (!electrode) break;
      electrode->digitizerId = number;
      electrode->electrodeName = electrode->givenName = CString(name);
      electrode->position[0] = x;
      electrode->position[1] = y;
      electrode->position[2] = z;
      m_arrElectrodes.Add(electrode);
    }
  } catch (const CException&) {
    AfxMessageBox("Reading EEG file error!");
  }
  return 1;
}
