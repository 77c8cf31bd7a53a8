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
#include "dataset/channel/MDChannelqv.h"
#include "dataset/megdata/MEGDataqv.h"
#include "dataset/recordinfo/MEGRecordInfoqvPro.h"
#include "dataset/trial/MDTrialqv.h"

#include <cctype>
#include <cmath>
#include <map>
#include <memory>
#include <new>
#include <string>

namespace {

std::string narrow(const CString& line) { return line.toUtf8(); }

bool leadingInt(const CString& line, int& value) {
  const std::string text = narrow(line);
  const char* p = text.c_str();
  return scanInt(p, value);
}

// A time or a sample index from a file as a whole number of samples; false when the value
// cannot be one (not finite, or beyond what 64 bits hold).
bool toSamples(double value, INT64& samples) {
  if (!std::isfinite(value) || std::fabs(value) >= 9.0e18) return false;
  samples = static_cast<INT64>(value);
  return true;
}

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
    if (!readANSI(ar, line)) return 0;
    const std::string text = narrow(line);
    const char* p = text.c_str();
    if (!scanInt(p, trial) || !scanFloat(p, time)) return 0;
    const double t = time;
    INT64 sample = 0;
    if (!toSamples(t * info.sampleRate + static_cast<double>(info.preTrigPts), sample)) return 0;
    auto* point = new (std::nothrow) MarkTrigClass();
    if (!point) {
      AfxMessageBox("Memory problem?!");
      break;
    }
    point->trial = trial;
    point->timeBegin = seconds ? t * 1000.0 : t;
    point->ptBegin = sample;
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
    // A line names a channel by its short name or its full name. (The text is not looked for
    // inside the names: a line MLC1 must not mark MLC11 or MLC12 bad.) The names are looked up
    // in a table made once, so that a long file costs no more than its lines.
    std::map<std::u16string, int> channels;
    CMDTrialqv* trial = m_pDataset->getTrialqv(-1);
    if (trial && m_pDataset->checkInitChnlParam(trial)) {
      for (int c = trial->getTotalChannel() - 1; c >= 0; --c) {
        const CMDChannelqv* channel = trial->getChannel(c);
        if (!channel) continue;
        channels[channel->recordedName.toUtf16()] = c;  // from the last: the first channel wins
        channels[channel->getSensorTypeName().toUtf16()] = c;
      }
    }
    CArchive ar(&file, CArchive::load);
    CString line;
    while (readANSI(ar, line)) {
      line.Trim();
      const auto found = channels.find(line.toUtf16());
      if (found != channels.end()) m_pDataset->setGoodChnl4Alltrials(found->second, 0);
    }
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
    const double rate = m_pDataset->getMEGRecordInfoqv()->sampleRate;
    const int trials = m_pDataset->getTotalTrial();
    CMarkerManagerqv* segments = m_pDataset->getSegmentManager();
    while (readANSI(ar, line)) {
      int trial = 0;
      float begin = 0.0f, end = 0.0f;
      const std::string text = narrow(line);
      const char* p = text.c_str();
      if (!scanInt(p, trial) || !scanFloat(p, begin) || !scanFloat(p, end)) break;
      const float beginMs = begin * 1000.0f, endMs = end * 1000.0f;
      // A segment of a trial the dataset does not have, or whose times give no sample, is no
      // usable line (it is not moved to another trial).
      INT64 first = 0, last = 0;
      if (trial < 0 || trial >= trials || !toSamples(beginMs * rate / 1000.0, first) ||
          !toSamples(endMs * rate / 1000.0, last))
        break;
      // The segment goes to the first class of the dataset's bad segments (made when there is
      // none) without opening the trial: a file of many segments costs no trial switches.
      CMarkerDataqv* cls = segments->getTotalMarkqv() > 0 ? segments->markerAt(0) : nullptr;
      if (!cls) {
        auto* made = new (std::nothrow) CMarkerDataqv();
        if (!made) break;
        made->m_nSubType = 302;
        segments->m_strDescription = "Bad_segment";
        segments->addMarker(made);
        cls = made;
      }
      auto* point = new (std::nothrow) MarkTrigClass();
      if (!point) break;
      point->trial = trial;
      point->timeBegin = static_cast<double>(beginMs);
      point->timeEnd = static_cast<double>(endMs);
      point->ptBegin = first;
      point->ptEnd = last;
      cls->m_arrMarkPts.Add(point);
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
      float x = 0, y = 0, z = 0;
      const std::string text = narrow(line);
      const char* p = text.c_str();
      if (!scanInt(p, number)) continue;
      while (std::isspace(static_cast<unsigned char>(*p))) ++p;
      const char* nameEnd = p;
      while (*nameEnd && !std::isspace(static_cast<unsigned char>(*nameEnd))) ++nameEnd;
      const std::string name(p, nameEnd);
      p = nameEnd;
      if (name.empty() || !scanFloat(p, x) || !scanFloat(p, y) || !scanFloat(p, z)) continue;
      auto* electrode = new (std::nothrow) CEEGelectrodeqv();
      if (!electrode) break;
      electrode->digitizerId = number;
      electrode->electrodeName = electrode->givenName = CString(name.c_str());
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
