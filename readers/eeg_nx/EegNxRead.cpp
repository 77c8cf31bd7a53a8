// The frame shared by the Neuroscan and BrainVision readers.
#include "readers/eeg_nx/EegNxRead.h"

#include "afx/Exception.h"
#include "afx/MessageBox.h"
#include "afxui/Document.h"
#include "core/markers/MarkerData.h"
#include "core/sensors/electric/EEGelectrode.h"
#include "core/sensors/magnetic/MEGSensor.h"
#include "dataset/megdata/MEGDataqv.h"
#include "dataset/megdata/RecordedTrials.h"
#include "dataset/trial/MDTrialqv.h"

#include <charconv>
#include <limits>
#include <cstring>
#include <new>
#include <string>

namespace eegnx {

namespace {

// Classifies by the lead byte, which gives the number of continuation bytes (0 to 3). 0x80 to 0xC1
// and 0xF5 to 0xFF cannot lead a character and fail the text at once. Empty text and plain ASCII
// pass.
bool isValidUtf8(std::string_view s) {
  size_t i = 0;
  while (i < s.size()) {
    const auto c = static_cast<unsigned char>(s[i]);
    size_t extra = 0;
    if (c < 0x80) {
      extra = 0;
    } else if (c >= 0xC2 && c <= 0xDF) {
      extra = 1;
    } else if (c >= 0xE0 && c <= 0xEF) {
      extra = 2;
    } else if (c >= 0xF0 && c <= 0xF4) {
      extra = 3;
    } else {
      return false;
    }
    // i + extra is the index of the character's last byte, so this test keeps the loop below from
    // reading past the end. The two bytes E2 82 ask for extra = 2, and 0 + 2 >= 2 rejects them as
    // cut off.
    if (i + extra >= s.size() && extra > 0) return false;
    for (size_t k = 1; k <= extra; ++k) {
      if ((static_cast<unsigned char>(s[i + k]) & 0xC0) != 0x80) return false;
    }
    i += extra + 1;
  }
  return true;
}

// The text after leading blanks and an optional '+', as UTF-8 for from_chars.
std::string numberText(const CString& text) {
  std::string s = text.toUtf8();
  size_t i = 0;
  while (i < s.size() && (s[i] == ' ' || s[i] == '\t')) ++i;
  // from_chars accepts a leading '-' but no '+', so "+5" would otherwise read as no number.
  if (i < s.size() && s[i] == '+') ++i;
  return s.substr(i);
}

}  // namespace

// The choice is made for the whole text: a single malformed sequence turns all of it to
// Windows-1252. The bytes C2 B5 56 pass as UTF-8 and B5 56 does not, yet both come out as a micro
// sign and "V".
CString systemText(std::string_view bytes) {
  if (isValidUtf8(bytes)) return CString(afx::utf8ToUtf16(bytes));
  return CString(afx::cp1252ToUtf16(bytes));
}

// A field filled to its last byte has no NUL, so the scan is bounded by width as well.
CString fieldText(const BYTE* field, size_t width) {
  const auto* p = reinterpret_cast<const char*>(field);
  size_t n = 0;
  while (n < width && p[n] != '\0') ++n;
  return systemText(std::string_view(p, n));
}

// from_chars stops at the first character that does not fit and ignores the locale, so "0.5 mV"
// gives 0.5 and the decimal separator is always a point.
double leadingDouble(const CString& text) {
  const std::string s = numberText(text);
  double value = 0.0;
  const auto result = std::from_chars(s.data(), s.data() + s.size(), value);
  return result.ec == std::errc() ? value : 0.0;
}

long long leadingInteger(const CString& text) {
  const std::string s = numberText(text);
  long long value = 0;
  const auto result = std::from_chars(s.data(), s.data() + s.size(), value);
  return result.ec == std::errc() ? value : 0;
}

long long toInt64(double value) {
  // Only NaN differs from itself. It must go first, as it fails both range tests below and would
  // reach the cast.
  if (!(value == value)) return 0;
  // The literal is 2^63 as a double, one above the largest long long, which a double cannot hold
  // exactly. Hence >=: the value 2^63 itself must not reach the cast.
  if (value >= 9.2233720368547758e18) return std::numeric_limits<long long>::max();
  if (value <= -9.2233720368547758e18) return std::numeric_limits<long long>::min();
  return static_cast<long long>(value);
}

int toInt(double value) {
  if (!(value == value)) return 0;
  if (value >= 2147483647.0) return std::numeric_limits<int>::max();
  if (value <= -2147483648.0) return std::numeric_limits<int>::min();
  return static_cast<int>(value);
}

// A class handed to a manager must have left the list by now, or it would be destroyed twice. A
// null entry does no harm.
OwnedClasses::~OwnedClasses() {
  for (CMarkerDataqv* cls : items) delete cls;
}

}  // namespace eegnx

CEegNxRead::~CEegNxRead() {
  delete m_pTrial;
  delete m_pDataset;
}

// Sets up the members readFile() works on and turns its outcome, exceptions included, into 1 or 0.
// A 0 from readFile() gets no message here, so the format's reader has to show its own, for
// example through refuse().
int CEegNxRead::readInto(const CString& path, CPtrArray* datasets, CDocument* document) {
  if (!datasets) return 0;
  if (path.IsEmpty()) {
    AfxMessageBox("Please setup the destination file first!", MB_OK);
    return 0;
  }
  m_strPath = path;
  m_pDocument = document;
  m_pDataset = new (std::nothrow) CMEGDataqv;
  if (m_pDataset) {
    m_pDataset->setDocument(document, true);
    if (document) m_pDataset->setSessionName(document->GetPathName());
  }
  m_pTrial = new (std::nothrow) CMDTrialqv;
  if (!m_pDataset || !m_pTrial) {
    AfxMessageBox("Out of  memory!", MB_OK);
    return 0;
  }
  int ok = 0;
  try {
    ok = readFile();
  } catch (const std::bad_alloc&) {
    AfxMessageBox("Out of  memory!", MB_OK);
    ok = 0;
  } catch (const CMemoryException&) {
    AfxMessageBox("Out of  memory!", MB_OK);
    ok = 0;
  } catch (...) {
    // A file error or any other failure inside the format's reading ends the read here.
    ok = 0;
  }
  // A trial already handed over has left m_pTrial null, so it goes with the dataset and is not
  // deleted twice.
  if (!ok) {
    delete m_pTrial;
    m_pTrial = nullptr;
    delete m_pDataset;
    m_pDataset = nullptr;
    return 0;
  }
  // The member is cleared only after Add, so the dataset has an owner throughout; from then on the
  // destructor leaves it alone.
  datasets->Add(m_pDataset);
  m_pDataset = nullptr;
  return 1;
}

// With ecgName false, "ECG1" matches nothing and falls through to EEG. "VEOG" gives EOG, while
// "EEG-EOG" gives EEG because that test comes first.
CEegNxRead::ChannelKind CEegNxRead::kindFromName(const CString& name, bool ecgName) {
  if (name.Find("EEG") >= 0) return kindEEG;
  if (name.Find("EKG") >= 0 || (ecgName && name.Find("ECG") >= 0)) return kindECG;
  if (name.Find("EMG") >= 0) return kindEMG;
  if (name.Find("EOG") >= 0) return kindEOG;
  if (name.Find("MEG") >= 0) return kindMEG;
  return kindEEG;
}

CEegNxRead::KindCodes CEegNxRead::codesOf(ChannelKind kind) {
  switch (kind) {
    case kindECG: return {330, CMDChannel::geomEEGElectrode};
    case kindEMG: return {320, CMDChannel::geomEEGElectrode};
    case kindEOG: return {310, CMDChannel::geomEEGElectrode};
    case kindMEG: return {100, CMDChannel::geomMEGSensor};
    case kindEEG:
    default: return {302, CMDChannel::geomEEGElectrode};
  }
}

// Writes the unit text for every kind, so a reader with a unit of its own must set it after this
// call. A null channel only has its kind worked out. If the sensor object cannot be allocated, the
// channel keeps its type and goes without one.
CEegNxRead::ChannelKind CEegNxRead::setupChannelKindByName(CMDChannelqv* channel, int index, const CString& name,
                                                           bool ecgName) {
  const ChannelKind kind = kindFromName(name, ecgName);
  if (!channel) return kind;
  eegnx::unitText(*channel) = "microvolt";
  const KindCodes codes = codesOf(kind);
  channel->setChannelType(codes.channelType);
  if (kind == kindMEG) {
    auto* sensor = new (std::nothrow) CMEGSensorqv;
    if (sensor) {
      sensor->channelType = codes.channelType;
      channel->_attachGeomHw(codes.geomType, sensor);
    }
  } else {
    auto* electrode = new (std::nothrow) CEEGelectrodeqv;
    if (electrode) {
      // The electrode carries its channel's type, so that placing it keeps the kind unless the
      // standard tables say otherwise.
      electrode->channelType = codes.channelType;
      channel->_attachGeomHw(codes.geomType, electrode);
    }
  }
  if (m_pDataset) m_pDataset->setShowChnl4Alltrials(index, 1);
  return kind;
}

bool CEegNxRead::openShared(CFile& file, const CString& path) {
  CFileException error;
  // shareDenyNone lets the open succeed while another program keeps the recording open, even for
  // writing.
  if (file.Open(path, CFile::modeRead | CFile::shareDenyNone | CFile::typeBinary, &error)) return true;
  CString text;
  text.Format("Can't open file %s, error = %u\n", path, static_cast<unsigned>(error.m_cause));
  AfxMessageBox(text, MB_OK);
  return false;
}

int CEegNxRead::refuse(const CString& text) {
  AfxMessageBox(text, MB_OK | MB_ICONEXCLAMATION);
  return 0;
}

void CEegNxRead::note(const CString& text) { AfxMessageBox(text, MB_OK | MB_ICONINFORMATION); }

bool CEegNxRead::ask(const char* question) {
  return AfxMessageBox(question, MB_YESNO) == IDYES;
}

// When addTrial refuses, m_pTrial stays set and the trial is still deleted by readInto() or the
// destructor.
int CEegNxRead::handOverTrial() {
  if (!m_pDataset || !m_pTrial) return 0;
  if (!m_pDataset->addTrial(m_pTrial, 0)) return 0;
  m_pTrial = nullptr;
  return 1;
}

// The default maps the given file as it stands; a format can override this.
std::shared_ptr<const CSampleBytes> CEegNxRead::mapSamples(const CString& path) { return CSampleBytes::mapFile(path); }

int CEegNxRead::handOverRecordedTrial(CRecordedTrial samples, std::vector<double> scales,
                                      std::function<bool(CMDTrialqv&)> finish) {
  if (!m_pDataset || !m_pTrial) return 0;
  std::unique_ptr<CMDTrialqv> model(m_pTrial);
  // From here the local pointer is the only owner. Were the member still set, a failure or
  // exception in addRecordedTrial would lead readInto() to delete the trial a second time. Unlike
  // in handOverTrial(), the trial is therefore gone even when the dataset refuses it.
  m_pTrial = nullptr;
  return m_pDataset->addRecordedTrial(std::move(model), std::move(samples), std::move(scales), std::move(finish)) ? 1
                                                                                                                 : 0;
}

// Always true, so a finish can return it as its own result. A missing channel array or a null
// channel is passed over.
bool CEegNxRead::keepRawData(CMDTrialqv& trial) {
  CMDChannelqv** channels = trial.getAllChannelPt();
  for (int c = 0; channels && c < trial.getTotalChannel(); ++c)
    if (channels[c]) channels[c]->backup2RawData();
  return true;
}

size_t CEegNxRead::readAt(CFile& file, ULONGLONG offset, void* buffer, size_t count) {
  // An offset below the file length also fits the signed type Seek takes.
  if (count == 0 || offset >= file.GetLength()) return 0;
  file.Seek(static_cast<LONGLONG>(offset), CFile::begin);
  size_t done = 0;
  auto* p = static_cast<BYTE*>(buffer);
  // Read may deliver less than asked, so it is repeated until it returns 0 at the end of the file.
  // With 100 bytes in the file, offset 90 and count 20 give 10; callers must compare the result
  // with count.
  while (done < count) {
    const size_t n = file.Read(p + done, count - done);
    if (n == 0) break;
    done += n;
  }
  return done;
}
