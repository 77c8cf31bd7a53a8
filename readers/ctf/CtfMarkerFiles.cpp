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

// A time or a sample index from a file as a whole number of samples; false when the value
// cannot be one (not finite, or beyond what 64 bits hold).
// The sample nearest to a time given in samples. The files give times in seconds with a few
// decimals, so time x rate lands a little off the sample it was written for, either way.
bool toSamples(double value, INT64& samples) {
  if (!std::isfinite(value) || std::fabs(value) >= 9.0e18) return false;
  samples = static_cast<INT64>(std::llround(value));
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

// The lines of a side file, one at a time (empty lines never count).
struct Lines {
  CBasicReadUnix2Windowqv& reader;
  CArchive& ar;
  bool next(CString& line) { return reader.readLine(ar, line) != 0; }
};

// The marker file and the class file list their classes in one grammar of keyword slots; what
// tells the two apart.
struct ClassListForm {
  const char* countKeyword;  // its value line gives the number of classes
  const char* classKeyword;  // starts a class
  const char* sizeKeyword;   // the slot of a class's number of entries
  bool plusInIds;            // "+" is removed from the group line and the class id
};
constexpr ClassListForm kMarkerForm{"NUMBER OF MARKERS", "CLASSGROUPID", "NUMBER OF SAMPLES:", true};
constexpr ClassListForm kClassForm{"NUMBER OF CLASSES", "CLASSGROUPID:", "NUMBER OF TRIALS:", false};

// The lines before and between classes: the dataset path's value line is skipped, the number of
// classes must be readable, and each class goes to parseClass. 0 when the number or a class
// cannot be read, 1 at the end of the file.
template <class ParseClass>
int parseClassList(Lines in, const ClassListForm& form, ParseClass parseClass) {
  CString line;
  while (in.next(line)) {
    if (line.Find("PATH OF DATASET:") >= 0) {
      if (!in.next(line)) return 1;
    } else if (line.Find(form.countKeyword) >= 0) {
      int count = 0;
      if (!in.next(line) || !leadingInt(line, count)) return 0;
    } else if (line.Find(form.classKeyword) >= 0) {
      if (!parseClass()) return 0;
    }
  }
  return 1;
}

// The group line and the six slots of a class. Each slot takes one line whether or not it holds
// its keyword; its value line follows only when it does. The number of entries is 0 without its
// keyword. false when a line is missing or a number cannot be read.
bool parseClassHead(Lines in, const ClassListForm& form, CMarkerDataqv& cls, int& group, int& entries) {
  auto id = [&](const CString& line, int& value) { return leadingInt(form.plusInIds ? withoutPlus(line) : line, value); };
  CString line;
  if (!in.next(line) || !id(line, group)) return false;
  // Takes the slot's line and, when it holds the keyword (has), the value line; false when a
  // line is missing.
  CString value;
  bool has = false;
  auto slot = [&](const char* keyword) {
    has = false;
    if (!in.next(line)) return false;
    if (line.Find(keyword) < 0) return true;
    has = true;
    return in.next(value);
  };
  if (!slot("NAME:")) return false;
  if (has) cls.m_strName = value;
  if (!slot("COMMENT:")) return false;
  if (has) cls.m_strComments = value;
  if (!slot("COLOR:")) return false;
  if (has) cls.m_nColour = static_cast<int>(colourFromName(value));
  if (!slot("EDITABLE:")) return false;
  if (has) cls.m_bEditable = value.Find("Yes") >= 0;
  if (!slot("CLASSID:") || (has && !id(value, cls.m_nSubType))) return false;
  entries = 0;
  return slot(form.sizeKeyword) && (!has || leadingInt(value, entries));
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
  return parseClassList(Lines{*this, ar}, kMarkerForm, [&] { return parseMarkerClass(ar); });
}

int CCtfDatasetReader::parseMarkerClass(CArchive& ar) {
  std::unique_ptr<CMarkerDataqv> cls(new (std::nothrow) CMarkerDataqv());
  if (!cls) return 0;
  int group = 0, count = 0;
  if (!parseClassHead(Lines{*this, ar}, kMarkerForm, *cls, group, count)) return 0;
  cls->m_nMainClass = 100;  // the file's group is not kept for markers
  cls->m_nTrialCount = count;
  CString line;
  if (!readLine(ar, line)) return 0;  // "LIST OF SAMPLES:"
  if (!readLine(ar, line) || line.Find("TRIAL NUMBER") < 0 || line.Find("TIME FROM SYNC POINT") < 0) return 0;
  const CMEGRecordInfo& info = *m_pDataset->getMEGRecordInfoqv();
  for (int i = 0; i < count; ++i) {
    int trial = 0;
    double t = 0.0;
    if (!readLine(ar, line)) return 0;
    const std::string text = narrow(line);
    const char* p = text.c_str();
    if (!scanInt(p, trial) || !scanDouble(p, t)) return 0;
    INT64 sample = 0;
    if (!toSamples(t * info.sampleRate + static_cast<double>(info.preTrigPts), sample)) return 0;
    auto* point = new (std::nothrow) MarkTrigClass();
    if (!point) {
      AfxMessageBox("Memory problem?!");
      break;
    }
    point->trial = trial;
    // The times are seconds whether or not the header says so, as the sample index takes them.
    point->timeBegin = t * 1000.0;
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
    parseClassList(Lines{*this, ar}, kClassForm, [&] { return parseClassEntry(ar); });
  } catch (const CException&) {
    AfxMessageBox("Reading trigger error!");
  }
  return 1;
}

int CCtfDatasetReader::parseClassEntry(CArchive& ar) {
  std::unique_ptr<CMarkerDataqv> cls(new (std::nothrow) CMarkerDataqv());
  if (!cls) return 0;
  int group = 0, count = 0;
  if (!parseClassHead(Lines{*this, ar}, kClassForm, *cls, group, count)) return 0;
  cls->m_nMainClass = group;
  cls->m_nTrialCount = count;
  CString line;
  if (!readLine(ar, line) || line.Find("LIST OF TRIALS:") < 0) return 0;
  if (!readLine(ar, line)) return 0;  // column header
  for (int i = 0; i < count; ++i) {
    int trial = 0;
    if (!readLine(ar, line) || !leadingInt(withoutPlus(line), trial)) return 0;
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
    while (readLine(ar, line)) {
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
    while (readLine(ar, line)) {
      int trial = 0;
      double begin = 0.0, end = 0.0;
      const std::string text = narrow(line);
      const char* p = text.c_str();
      if (!scanInt(p, trial) || !scanDouble(p, begin) || !scanDouble(p, end)) break;
      const double beginMs = begin * 1000.0, endMs = end * 1000.0;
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
      point->timeBegin = beginMs;
      point->timeEnd = endMs;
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
    while (readLine(ar, line)) {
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
      ctfCentimetresToDisplay(x, y, z, electrode->position[0], electrode->position[1], electrode->position[2]);
      m_arrElectrodes.Add(electrode);
    }
  } catch (const CException&) {
    AfxMessageBox("Reading EEG file error!");
  }
  return 1;
}
