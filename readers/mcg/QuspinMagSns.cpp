// Reading QuSpin QZFM sensor files (V3 and V7) and joining them into one dataset.
#include "readers/mcg/QuspinMagSns.h"

#include "afx/File.h"
#include "afx/FileFind.h"
#include "afx/MessageBox.h"
#include "afxui/CommonDialogs.h"
#include "afxui/Document.h"
#include "core/sensors/electric/MisceSnsr.h"
#include "core/sensors/magnetic/MEGSensor.h"
#include "dataset/channel/MDChannelqv.h"
#include "dataset/megdata/MEGDataqv.h"
#include "dataset/trial/MDTrialqv.h"
#include "readers/mcg/LabviewMeasurement.h"
#include "readers/mcg/McgLineReader.h"
#include "readers/mcg/McgTextRead.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <exception>
#include <new>

namespace {

// Reads one or more QuSpin sensor files into records and joins them as the channels of a single
// trial. A file list is filled first, by dialog, by folder search or with one path; then a dataset
// is appended to the caller's array, each file is parsed into one or more records, and all records
// are transferred together. The file list and the record array are shared state between these
// steps, so the list must be ready before reading begins. One file that fails ends the read, and
// no trial is made from the others. The layout (V3 or V7) decides how text is parsed and which
// extra channels are offered.
constexpr const char* kReadError = "Reading trigger error!";

bool has(const std::string& line, const char* key) { return line.find(key) != std::string::npos; }

void setNames(CMDChannelqv* channel, const CString& name) {
  channel->setChannelName(name, false);
  channel->setChannelName(name, true);
}

// Copies no more than the shorter of channel and values. Channels are as long as the longest
// record, so the tail of a shorter one keeps its initial zeros.
void fill(CMDChannelqv* channel, const std::vector<double>& values) {
  const INT64 n = std::min<INT64>(channel->getTotalSample(), static_cast<INT64>(values.size()));
  for (INT64 j = 0; j < n; ++j) channel->addData1(j, values[static_cast<size_t>(j)]);
}

CString lowered(CString s) {
  s.MakeLower();
  return s;
}

}  // namespace

// ---- CQuspinMagSns --------------------------------------------------------------------------

CQuspinMagSns::CQuspinMagSns() = default;

// The record array holds plain pointers, so the records have to be deleted explicitly here.
CQuspinMagSns::~CQuspinMagSns() { _cleanMagImport(); }

// One value for the whole process, returned by reference so that the file dialog can both read and
// set it. It lasts until the program ends and starts with the first filter.
DWORD& CQuspinMagSns::lastFilterIndex() {
  static DWORD index = 1;
  return index;
}

void CQuspinMagSns::releaseRecords() {
  // The array stores untyped pointers and deletes nothing itself. The cast back to the record type
  // is what makes the destructor run and free the vectors.
  for (INT_PTR i = 0; i < m_arrRecords.GetSize(); ++i) delete static_cast<QUSPIN_MS_Data*>(m_arrRecords.GetAt(i));
  m_arrRecords.RemoveAll();
}

int CQuspinMagSns::_cleanMagImport() {
  // Noted before the release, because the return value tells whether there were records to drop.
  const bool had = m_arrRecords.GetSize() > 0;
  m_arrFiles.RemoveAll();
  releaseRecords();
  return had ? 1 : 0;
}

int CQuspinMagSns::selectDlgFiles() {
  // Emptied before the dialog opens, so a cancelled selection leaves no files of an earlier one
  // behind.
  m_arrFiles.RemoveAll();
  CFileDialog dialog(TRUE, CString(), CString(), OFN_ALLOWMULTISELECT | OFN_FILEMUSTEXIST | OFN_HIDEREADONLY | OFN_EXPLORER,
                     CString("QuSpin MagSns (*.lvm; *.txt)|*.lvm;*.txt|All Files(*.*)|*.*||"));
  dialog.m_ofn.nFilterIndex = lastFilterIndex();
  if (dialog.DoModal() == IDOK) {
    for (POSITION p = dialog.GetStartPosition(); p;) {
      const CString path = dialog.GetNextPathName(p);
      if (!path.IsEmpty()) m_arrFiles.Add(path);
    }
    // The filter is remembered only when the dialog was confirmed.
    lastFilterIndex() = dialog.m_ofn.nFilterIndex;
    return static_cast<int>(m_arrFiles.GetSize());
  }
  // Both answers end with 0 and an empty list; No merely adds a hint about the other import.
  if (AfxMessageBox("Do you like to cancel file selection?", MB_YESNO) == IDYES) return 0;
  AfxMessageBox("Please use Import Single sensor to import one file!");
  return 0;
}

// The path may hold wildcards; its first matching file is taken. The process's current folder
// is neither read nor changed (a process-wide change would move every relative path of the
// program): the folder searched is the match's own.
int CQuspinMagSns::setPathSelectAllSameFiles(const CString& path, bool ask) {
  m_arrFiles.RemoveAll();
  CString match;
  CFileFind finder;
  // FindFile only starts the search, and the first entry can be queried after FindNextFile. That
  // call returns false on the last entry while the entry itself is still valid, so it is examined
  // before the loop tests more.
  for (BOOL more = path.IsEmpty() ? FALSE : finder.FindFile(path); more && match.IsEmpty();) {
    more = finder.FindNextFile();
    if (!finder.IsDots() && !finder.IsDirectory()) match = finder.GetFilePath();
  }
  finder.Close();
  if (match.IsEmpty()) {
    CString text;
    text.Format("Find file:%s error \n", path);
    AfxMessageBox(text);
    return 0;
  }
  // Without the question, or with any answer but Yes, the list holds just the first match.
  if (!ask || AfxMessageBox("Would you like to select all files?", MB_YESNO) != IDYES) {
    m_arrFiles.Add(match);
    return 1;
  }
  // The last four characters of the given path serve as the file type: run1.LVM gives .lvm, and a
  // file Run2.Lvm in the same folder is then taken too, since both sides are compared in lower
  // case.
  const CString ending = lowered(path.Right(4));
  // Either separator may come last. With none, cut is -1, Left(0) is empty, and the search runs on
  // a bare * pattern.
  const int cut = std::max(match.ReverseFind(u'/'), match.ReverseFind(u'\\'));
  BOOL more = finder.FindFile(match.Left(cut + 1) + "*");
  while (more) {
    more = finder.FindNextFile();
    if (finder.IsDots() || finder.IsDirectory()) continue;
    const CString name = finder.GetFileName();
    if (name.GetLength() < ending.GetLength() || lowered(name.Right(4)) != ending) continue;
    // At the limit the search stops after a message, and the files gathered so far stay selected.
    if (m_arrFiles.GetSize() >= kMaxSameFiles) {
      AfxMessageBox("Too many files !!!");
      break;
    }
    m_arrFiles.Add(finder.GetFilePath());
  }
  return static_cast<int>(m_arrFiles.GetSize());
}

// ---- CQuspinMagSns03Info --------------------------------------------------------------------

int CQuspinMagSns03Info::_00readMagSnsFile(const CString& path, QUSPIN_MS_Data* record, int layout) {
  if (path.IsEmpty() || !record) return 0;
  // An unknown layout is refused before the file is opened, so the choice further down is only
  // between V3 and V7.
  if (layout != kLayoutV3 && layout != kLayoutV7) return 0;
  CFile file;
  if (!CMcgTextRead::openTextFile(path, file)) return 0;
  // One reader goes through several files, so the messages and extra records of the previous file
  // must not carry over into this one.
  m_strFailure.Empty();
  m_strDropped.Empty();
  m_moreRecords.clear();
  int done = 0;
  try {
    // A LabVIEW measurement file is known by its first line, whatever its name.
    bool labview = false;
    {
      // This reader exists only to look at the first line. It buffers ahead, so the file position
      // afterwards is not the end of that line; the file is rewound below and the chosen parser
      // starts with a reader of its own.
      CMcgLineReader lines(file);
      std::string first;
      labview = lines.next(first) && CLabviewMeasurement::isFirstLine(first);
    }
    file.SeekToBegin();
    if (labview)
      done = _01readDataLvm(file, record, layout);
    else
      done = layout == kLayoutV3 ? _01readDataV3(file, record) : _01readDataV7(file, record);
  } catch (const CFileException&) {
    // Returns directly, so that a read error is not followed by the second message about an
    // unreadable file.
    AfxMessageBox(kReadError);
    return 0;
  }
  if (!done) {
    CString text;
    // A parser that gives no reason of its own is covered by the general text.
    text.Format("Can't read QuSpin file %s: %s.", mcgFileTitle(path),
                m_strFailure.IsEmpty() ? CString("it holds no sensor data") : m_strFailure);
    AfxMessageBox(text);
  } else if (!m_strDropped.IsEmpty()) {
    CString text;
    text.Format("The LabVIEW measurement file %s %s.", mcgFileTitle(path), m_strDropped);
    AfxMessageBox(text, MB_OK | MB_ICONINFORMATION);
  }
  return done;
}

// Splits one LabVIEW file into records. The first channel fills the caller's record, and the
// others go to m_moreRecords or, for a V7 pair, into the same record as its filtered values.
int CQuspinMagSns03Info::_01readDataLvm(CFile& file, QUSPIN_MS_Data* record, int layout) {
  m_moreRecords.clear();
  CMcgLineReader lines(file, 0);
  CLabviewMeasurement lvm;
  if (!lvm.read(lines)) {
    m_strFailure = lvm.failure;
    return 0;
  }
  const size_t n = lvm.channels.size();
  // Fields go into the dataset in femtotesla, as every MEG channel's samples: a channel whose
  // unit label names a field (or the sensors' output volts) is scaled by that unit; one without a
  // unit label is taken as the text layouts take their values, times the value factor. A channel
  // in a unit of no field keeps its values and its unit.
  std::vector<double> factor(n, m_dValueFactor);
  std::vector<CString> other(n);
  for (size_t i = 0; i < n; ++i) {
    // Three cases arise: no label keeps the default value factor, a field or volt label replaces
    // it with its femtotesla factor, and any other label sets 1 and stores the unit. A non-empty
    // unit later turns the channel into a miscellaneous one.
    const std::string& unit = lvm.channels[i].unit;
    double femto = 0;
    if (unit.empty()) continue;
    if (lvmFemtoteslaPerUnit(unit, femto)) {
      factor[i] = femto;
    } else {
      factor[i] = 1;
      other[i] = mcgWide(unit);
    }
  }
  auto scaled = [&](size_t i) {
    // The values are moved out, not copied, so scaled() may be called only once per channel.
    std::vector<double> v = std::move(lvm.channels[i].values);
    for (double& x : v) x *= factor[i];
    return v;
  };
  auto take = [&](QUSPIN_MS_Data* r, size_t i) {
    // A channel without a name leaves the names already in the record untouched.
    if (!lvm.channels[i].name.IsEmpty()) {
      r->sensorName = lvm.channels[i].name;
      r->channelName = lvm.channels[i].name;
    }
    r->samplePeriod = lvm.deltaX;
    r->sampleRate = 1.0 / lvm.deltaX;
    // The times are copied because each record of the file needs its own set.
    r->times = lvm.x;
    r->values = scaled(i);
    r->values2.clear();
    r->unit = other[i];
    r->samples = static_cast<INT64>(r->values.size());
  };
  take(record, 0);
  // Two channels in V7 are one sensor's field and filtered field; any other count holds one
  // sensor in each channel.
  if (n == 2 && layout == kLayoutV7) {
    // The filtered channel is scaled by the factor of its own unit, which may differ from that of
    // the first.
    record->values2 = scaled(1);
  } else {
    for (size_t i = 1; i < n; ++i) {
      // The extra records stay in unique pointers until the caller moves them into the record
      // array, so nothing leaks if a later one cannot be made.
      auto more = std::make_unique<QUSPIN_MS_Data>();
      take(more.get(), i);
      m_moreRecords.push_back(std::move(more));
    }
  }
  m_strDropped = lvm.dropped;
  return 1;
}

int CQuspinMagSns03Info::_01readDataV3(CFile& file, QUSPIN_MS_Data* record) {
  CMcgLineReader lines(file);
  std::string line;
  bool headerEnd = false, dataTitle = false;
  // Data begins only after both the end mark of the header and the column title were seen, in
  // either order. A file ending before that is reported as having no data.
  while (!(headerEnd && dataTitle)) {
    if (!lines.next(line)) {
      m_strFailure = "it ends before its data";
      return 0;
    }
    if (has(line, "Operator") || has(line, "Start time")) continue;
    if (has(line, "Sample period")) {
      // A period line that does not match keeps the period the record already has. A period that
      // is zero, negative or not finite becomes 0.005 s, which is 200 Hz.
      double period = record->samplePeriod;
      double v = 0;
      if (mcgScan(line, "Sample period(s)%f", &v, 1) == 1) period = v;
      if (!(period > 0) || !std::isfinite(period)) period = 0.005;
      record->samplePeriod = period;
      record->sampleRate = 1.0 / period;
    } else if (has(line, "Mag name")) {
      CString name = mcgWide(line);
      name.Replace(CString("Mag name"), CString());
      record->sensorName = name;
    } else if (has(line, "End_of_Header")) {
      headerEnd = true;
    } else if (has(line, "Time\tData")) {
      dataTitle = true;
    }
  }
  record->values.clear();
  while (lines.next(line)) {
    double v[2] = {0, 0};
    // A row that does not match still adds a 0. This layout stores no times, so dropping the row
    // would shift all later samples forward by one period.
    record->values.push_back(mcgScan(line, "%f\t%f%", v, 2) == 2 ? v[1] * m_dValueFactor : 0.0);
  }
  record->samples = static_cast<INT64>(record->values.size());
  if (record->samples == 0) {
    m_strFailure = "it holds no data row";
    return 0;
  }
  return 1;
}

int CQuspinMagSns03Info::_01readDataV7(CFile& file, QUSPIN_MS_Data* record) {
  CMcgLineReader lines(file);
  std::string line;
  record->times.clear();
  record->values.clear();
  record->values2.clear();
  while (lines.next(line)) {
    if (has(line, "QuSpin")) continue;
    // The line is split at blanks only, which keeps tabs inside the words. The first word is the
    // sensor name; the second is split at its tabs, and its first item becomes the channel name if
    // there are at least three.
    if (has(line, "Mag#1")) {
      std::vector<std::string> words;
      m_splitter.splitStrtok(line, ' ', words);
      if (words.size() >= 2) {
        record->sensorName = mcgWide(words[0]);
        std::vector<std::string> items;
        m_splitter.splitStrtok(words[1], '\t', items);
        if (items.size() >= 3) record->channelName = mcgWide(items[0]);
      }
      continue;
    }
    if (has(line, "Time") || has(line, "Magnetic Field")) continue;
    const size_t first = line.find_first_not_of(" \t\r\n\v\f");
    // Only a line whose first visible character is a digit is tried as a data row; other text is
    // passed over.
    if (first == std::string::npos || !std::isdigit(static_cast<unsigned char>(line[first]))) continue;
    const size_t last = line.find_last_not_of(" \t\r\n\v\f");
    double v[3] = {0, 0, 0};
    // A row needs all three numbers or is skipped entirely, so times, values and filtered values
    // keep the same length and index.
    if (mcgScan(std::string_view(line).substr(first, last - first + 1), "%f\t%f %f", v, 3) != 3) continue;
    record->times.push_back(v[0]);
    record->values.push_back(v[1] * m_dValueFactor);
    record->values2.push_back(v[2] * m_dValueFactor);
  }
  if (record->times.empty()) {
    m_strFailure = "it holds no data row";
    return 0;
  }
  const double span = record->times.back() - record->times.front();
  record->samples = static_cast<INT64>(record->times.size());
  // n rows span n - 1 intervals.
  const double rate = static_cast<double>(record->samples - 1) / span;
  // 1001 rows from 0 to 1 s give 1000 / 1 = 1000 Hz. A single row has span 0 and makes 0 / 0, and
  // times that run backwards make a negative span; both are refused here, after the floating-point
  // division, which does not trap.
  if (!(span > 0) || !std::isfinite(rate) || !(rate > 0)) {
    m_strFailure = "its rows give no time span to take a sampling rate from";
    return 0;
  }
  record->sampleRate = rate;
  return 1;
}

void CQuspinMagSns03Info::channelGridPoint(int index, double& x, double& z) {
  // Indexes 1 to 14 share the .lvm grid. Others lie on the line z = -60 in steps of 40 mm: 15
  // gives x = 20, 16 gives 60 and 17 gives 100, so more sensors than the grid holds still get
  // separate places.
  if (index >= 1 && index <= 14 && CMcgTextRead::lvmGridPoint(index, x, z)) return;
  x = 40.0 * index - 580.0;
  z = -60.0;
}

int CQuspinMagSns03Info::_11setChannelPositionV3(CMDChannelqv* channel, const QUSPIN_MS_Data* record, int index) {
  if (!channel || !record) return 0;
  setNames(channel, record->sensorName);
  double x = 0, z = 0;
  channelGridPoint(index, x, z);
  // The V3 layout keeps its SQUID coil model: both models hold the one coil at the sensor's point
  // through the same gradiometer base, so the sensor's kind changes no position or orientation.
  return CMcgTextRead::setupMagSensor(channel, CMEGSensor::hwSquid, x, m_dSensorHeight, z, 2, false);
}

// Unlike the V3 set-up it makes an OPM model, leaves the coil's mode value alone and also sets the
// model's second factor. The sensor name given here is a first one; the transfer replaces it with
// the channel name.
int CQuspinMagSns03Info::_11setChannelPositionV7(CMDChannelqv* channel, const QUSPIN_MS_Data* record, int index) {
  if (!channel || !record) return 0;
  setNames(channel, record->sensorName);
  double x = 0, z = 0;
  channelGridPoint(index, x, z);
  return CMcgTextRead::setupMagSensor(channel, CMEGSensor::hwOpm, x, m_dSensorHeight, z, -1, true);
}

int CQuspinMagSns03Info::_11setChannelTimeV7(CMDChannelqv* channel, const QUSPIN_MS_Data* record, int) {
  if (!channel || !record) return 0;
  channel->setChannelType(701);
  if (!channel->setGeomType(CMDChannel::geomMisceSensor)) return 0;
  auto* sensor = static_cast<CMisceSnsr*>(channel->sensorObject);
  sensor->sensorName = "QZFM";
  sensor->acqSensorName = "QZFM";
  return 1;
}

// Makes one trial from all records. It first settles the common length and rate, then asks which
// extra channels are wanted, counts and allocates them, and finally fills them record by record.
int CQuspinMagSns03Info::_10transferMagSns2MeTrial(int layout) {
  const int k = static_cast<int>(m_arrRecords.GetSize());
  if (k <= 0 || !m_pDataset) return 0;
  INT64 samples = 0;
  double rate = 0;
  for (int i = 0; i < k; ++i) {
    const auto* r = static_cast<const QUSPIN_MS_Data*>(m_arrRecords.GetAt(i));
    // The longest record sets the length of every channel and the highest rate becomes the rate of
    // the trial. Records of 1000 and 1200 samples give 1200, with zeros at the end of the first.
    samples = std::max(samples, r->samples);
    rate = std::max(rate, r->sampleRate);
  }
  CString application;
  application.Format("Quspin %d QZFM", k);
  CMcgTextRead::setOneTrialRecordInfo(m_pDataset, samples, rate, k, application, 2000);
  // V3 files hold neither filtered values nor times, so only V7 asks for their channels.
  const bool v7 = layout == kLayoutV7;
  // For V3 the && skips the question altogether, so its files are joined without asking.
  const bool timing = v7 && AfxMessageBox("Keep one timing sensor?", MB_YESNO) == IDYES;
  const bool filtered = v7 && AfxMessageBox("Keep filtered data ?", MB_YESNO) == IDYES;
  const bool tagged = v7 && AfxMessageBox("Add file name to channel ?", MB_YESNO) == IDYES;
  // A filtered channel only for a record that holds filtered values (a LabVIEW file's sensors
  // may have none).
  auto hasFiltered = [&](const QUSPIN_MS_Data* r) { return filtered && !r->values2.empty(); };
  int channels = 0;
  for (int i = 0; i < k; ++i) {
    const auto* r = static_cast<const QUSPIN_MS_Data*>(m_arrRecords.GetAt(i));
    // This count must follow the same conditions as the filling loop below, which takes one
    // channel index for each. Three V7 records with filtered values and timing kept need 3 x 3 = 9
    // channels.
    channels += 1 + (hasFiltered(r) ? 1 : 0) + (timing ? 1 : 0);
  }
  // Replaces the record count written above, which was correct only without extra channels.
  m_pDataset->getMEGRecordInfoqv()->channels = channels;

  auto* trial = new (std::nothrow) CMDTrialqv();
  if (!trial) return 0;
  bool made = trial->allocateChannels(channels) != 0;
  // Stops at the first channel that fails, and the whole trial is then given up.
  for (int i = 0; made && i < channels; ++i) made = trial->getChannel(i)->initData(samples, true) != 0;
  if (!made) {
    delete trial;
    return 0;
  }
  m_pDataset->checkInitChnlParam(trial);
  // The running channel index across all records; it also serves as the index from which a
  // sensor's position is taken.
  int j = 0;
  for (int i = 0; i < k; ++i) {
    const auto* r = static_cast<const QUSPIN_MS_Data*>(m_arrRecords.GetAt(i));
    // A channel of no field is a miscellaneous channel in the file's unit, not a sensor.
    auto place = [&](CMDChannelqv* channel, const CString& name) {
      if (!r->unit.IsEmpty()) return CMcgTextRead::setupOtherChannel(channel, name, r->unit);
      const int done = v7 ? _11setChannelPositionV7(channel, r, j) : _11setChannelPositionV3(channel, r, j);
      // Has to follow the position set-up, which names the channel after the sensor and would
      // otherwise overwrite the V7 name and its tag.
      if (v7) setNames(channel, name);
      return done;
    };
    if (!v7) {
      CMDChannelqv* channel = trial->getChannel(j);
      channel->sourceIndex = j;
      place(channel, r->sensorName);
      fill(channel, r->values);
      ++j;
      continue;
    }
    const CString name = tagged ? r->channelName + r->fileTag : r->channelName;
    CMDChannelqv* channel = trial->getChannel(j);
    channel->sourceIndex = j;
    place(channel, name);
    fill(channel, r->values);
    ++j;
    // The filtered values become a channel of their own right after the field channel, with _Flt
    // added to the name and the next grid index.
    if (hasFiltered(r)) {
      channel = trial->getChannel(j);
      channel->sourceIndex = j;
      place(channel, name + "_Flt");
      fill(channel, r->values2);
      ++j;
    }
    if (timing) {
      channel = trial->getChannel(j);
      channel->sourceIndex = j;
      _11setChannelPositionV7(channel, r, j);
      // The set-up above has just given the sensor's name, so the timing name is set after it.
      setNames(channel, name + "_Tim");
      fill(channel, r->times);
      m_pDataset->setShowChnl4Alltrials(j, 0);
      ++j;
    }
  }
  // Once addTrial accepts the trial it must not be deleted here; a refused one is still ours.
  if (!m_pDataset->addTrial(trial, 0)) {
    delete trial;
    return 0;
  }
  return 1;
}

// ---- CQuspinMagSnsqv ------------------------------------------------------------------------

CMEGDataqv* CQuspinMagSnsqv::appendDataset(const CString& path) {
  // The dataset joins the caller's array before any file is read, and m_pDataset merely points at
  // it so that the transfer knows where to put the trial. It is not deleted here.
  auto* dataset = new (std::nothrow) CMEGDataqv();
  if (!dataset) {
    AfxMessageBox("Out of  memory!");
    return nullptr;
  }
  dataset->setDocument(m_pDocument, true);
  dataset->setSessionName(mcgFileTitle(path));
  dataset->setShowZoomMEGSensor(0.01);
  dataset->setShowZoomMEGRef(0.01);
  m_pDatasets->Add(dataset);
  m_pDataset = dataset;
  return dataset;
}

int CQuspinMagSnsqv::readFileList(int layout, bool tagFiles) {
  // Nothing thrown while reading leaves the reader.
  try {
    // The bad_alloc handler has to stand before the general one, since that type derives from
    // std::exception and would otherwise never reach its own message.
    return readFileListOrThrow(layout, tagFiles);
  } catch (const std::bad_alloc&) {
    AfxMessageBox("Out of  memory!");
  } catch (const std::exception&) {
    AfxMessageBox(kReadError);
  }
  // Reached only after an exception; the records read up to then are dropped so that they do not
  // linger in the array.
  releaseRecords();
  return 0;
}

int CQuspinMagSnsqv::readFileListOrThrow(int layout, bool tagFiles) {
  // Each read joins the files of its own list only; records of an earlier read would add
  // their sensors a second time.
  releaseRecords();
  for (INT_PTR i = 0; i < m_arrFiles.GetSize(); ++i) {
    const CString path = m_arrFiles.GetAt(i);
    if (path.IsEmpty()) continue;
    auto* record = new (std::nothrow) QUSPIN_MS_Data();
    if (!record) {
      AfxMessageBox("Out of  memory!");
      return 0;
    }
    if (!_00readMagSnsFile(path, record, layout)) {
      // The record is not yet in the array at this point, so it has to be deleted here. Records of
      // earlier files stay there until the next read or the destructor releases them.
      delete record;
      return 0;
    }
    // The tag is the last eight characters of the file title: recording_0012 gives ing_0012, and a
    // shorter title is used whole.
    if (tagFiles) record->fileTag = mcgFileTitle(path).Right(8);
    m_arrRecords.Add(record);
    for (std::unique_ptr<QUSPIN_MS_Data>& more : m_moreRecords) {
      more->fileTag = record->fileTag;
      // Ownership passes from the unique pointer to the record array, which releaseRecords()
      // empties. The extra sensors follow directly after the first one of their file and carry the
      // same tag.
      m_arrRecords.Add(more.release());
    }
    m_moreRecords.clear();
  }
  return _10transferMagSns2MeTrial(layout);
}

int CQuspinMagSnsqv::openReadMagSnsDataSet2HdPa(const CString& path, CPtrArray* datasets, CDocument* document,
                                                int layout) {
  if (!datasets) return 0;
  m_pDatasets = datasets;
  m_pDocument = document;
  // The dataset takes its session name from this path, even if other files are then chosen in the
  // dialog.
  if (!appendDataset(path)) return 0;
  int done = 0;
  if (AfxMessageBox("Select more files to read into channels(sensors)?", MB_YESNO) == IDYES) {
    if (selectDlgFiles() > 0) done = readFileList(layout, false);
  } else {
    // Any earlier selection is discarded, so exactly the given file is read.
    m_arrFiles.RemoveAll();
    m_arrFiles.Add(path);
    done = readFileList(layout, false);
  }
  // A failed read leaves the dataset already appended in the caller's array, without a trial.
  return done;
}

int CQuspinMagSnsqv::opmQuSpin3OpenRead2pA(CPtrArray* datasets, CDocument* document, int layout) {
  // Works on a file list filled beforehand, for example by setPathSelectAllSameFiles; an empty
  // list returns 0 before a dataset is appended. The first file names the session, and every
  // record is tagged with its file title.
  if (!datasets || !document || m_arrFiles.GetSize() <= 0) return 0;
  m_pDatasets = datasets;
  m_pDocument = document;
  if (!appendDataset(m_arrFiles.GetAt(0))) return 0;
  return readFileList(layout, true);
}

int CQuspinMagSnsqv::selectFileOpenRead2pA(CPtrArray* datasets, CDocument* document, int layout) {
  if (!datasets || !document) return 0;
  // A cancelled selection returns before the document is marked as modified or renamed.
  if (selectDlgFiles() <= 0) return 0;
  const CString first = m_arrFiles.GetAt(0);
  document->SetModifiedFlag(TRUE);
  // The document lies in the first file's folder under the first file's title, so that the
  // dataset's trial files find their folder without asking.
  const int cut = std::max(first.ReverseFind(u'\\'), first.ReverseFind(u'/'));
  const CString title = mcgFileTitle(first) + ".meg";
  // For /data/run1.lvm the document becomes /data/run1.meg. The title is set after the path so
  // that it has the last word over any title the path call derives.
  document->SetPathName(first.Left(cut + 1) + title, false);
  document->SetTitle(title);
  m_pDatasets = datasets;
  m_pDocument = document;
  if (!appendDataset(first)) return 0;
  return readFileList(layout, false);
}
