// The BrainVision reader: header parsing, file resolution, samples and markers.
#include "readers/eeg_nx/BrainVisionRead.h"

#include "core/markers/MarkerData.h"
#include "core/markers/MarkerManager.h"
#include "core/sensors/electric/EEGelectrode.h"
#include "core/sensors/magnetic/BscMagSns.h"
#include "dataset/megdata/MEGDataqv.h"
#include "dataset/megdata/RecordedTrials.h"
#include "dataset/trial/MDTrialqv.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstring>
#include <limits>
#include <map>
#include <new>
#include <numbers>

namespace {

constexpr size_t kLineBytes = 2047;
constexpr size_t kReadChunk = 65536;

CString upper(CString s) {
  s.MakeUpper();
  return s;
}

CString trimmed(CString s) {
  s.Trim(CString(" \t"));
  return s;
}

CString trimmedLeft(CString s) {
  s.TrimLeft(CString(" \t"));
  return s;
}

bool startsWith(const CString& s, const char* prefix) {
  const CString p(prefix);
  return s.GetLength() >= p.GetLength() && s.Left(p.GetLength()) == p;
}

bool containsNoCase(const CString& s, const char* part) { return upper(s).Find(upper(CString(part))) >= 0; }

// The comma-separated fields of a value; "\1" in a field stands for a comma.
std::vector<CString> fieldsOf(const CString& text) {
  std::vector<CString> fields;
  int from = 0;
  while (true) {
    const int comma = text.Find(u',', from);
    CString field = comma < 0 ? text.Mid(from) : text.Mid(from, comma - from);
    field.Replace(CString("\\1"), CString(","));
    fields.push_back(field);
    if (comma < 0) break;
    from = comma + 1;
  }
  return fields;
}

CString fieldAt(const std::vector<CString>& fields, size_t k) { return k < fields.size() ? fields[k] : CString(); }

// "Ch<n>=" or "Mk<n>=" at the start of a line: n and the value after the "="; false otherwise.
bool numberedEntry(const CString& line, const char* prefix, long long& number, CString& value) {
  if (!startsWith(line, prefix)) return false;
  const int eq = line.Find(u'=');
  if (eq < 0) return false;
  const std::string digits = trimmed(line.Mid(2, eq - 2)).toUtf8();
  if (digits.empty()) return false;
  const auto r = std::from_chars(digits.data(), digits.data() + digits.size(), number);
  if (r.ec != std::errc() || r.ptr != digits.data() + digits.size()) return false;
  value = line.Mid(eq + 1);
  return true;
}

// A whole decimal integer (blanks around it allowed); false for anything else, an empty text
// included, and for a number out of range.
bool wholeInteger(const CString& text, long long& value) {
  const std::string s = trimmed(text).toUtf8();
  const char* begin = s.data();
  if (!s.empty() && s[0] == '+') ++begin;
  if (begin == s.data() + s.size()) return false;
  const auto r = std::from_chars(begin, s.data() + s.size(), value);
  return r.ec == std::errc() && r.ptr == s.data() + s.size();
}

// Not a number or infinite becomes 1.
double finiteOrOne(double v) { return std::isfinite(v) ? v : 1.0; }

CString folderOf(const CString& path) {
  const int cut = std::max(path.ReverseFind(u'\\'), path.ReverseFind(u'/'));
  return cut < 0 ? CString() : path.Left(cut);
}

CString fileNameOf(const CString& path) {
  const int cut = std::max(path.ReverseFind(u'\\'), path.ReverseFind(u'/'));
  return cut < 0 ? path : path.Mid(cut + 1);
}

bool isAbsolute(const CString& path) {
  if (path.IsEmpty()) return false;
  if (path[0] == u'/' || path[0] == u'\\') return true;
  return path.GetLength() >= 2 && path[1] == u':';
}

}  // namespace

bool CBrainVisionLines::nextByte(BYTE& b) {
  if (m_pos == m_end) {
    m_buffer.resize(kReadChunk);
    m_end = m_file.Read(m_buffer.data(), m_buffer.size());
    m_pos = 0;
    if (m_end == 0) return false;
  }
  b = m_buffer[m_pos++];
  return true;
}

void CBrainVisionLines::pushBack(const CString& line) {
  m_pushed = line;
  m_bPushed = true;
}

bool CBrainVisionLines::next(CString& line) {
  if (m_bPushed) {
    m_bPushed = false;
    line = m_pushed;
    return true;
  }
  std::string bytes;
  BYTE b = 0;
  while (true) {
    if (!nextByte(b)) {
      if (bytes.empty()) return false;
      break;
    }
    if (b == '\r' || b == '\n') {
      if (bytes.empty()) continue;  // empty lines are skipped
      break;
    }
    bytes.push_back(static_cast<char>(b));
    if (bytes.size() == kLineBytes) break;
  }
  if (m_bFirst) {
    m_bFirst = false;
    if (bytes.compare(0, 3, "\xEF\xBB\xBF") == 0) bytes.erase(0, 3);
  }
  line = m_bAnsi ? CString(afx::cp1252ToUtf16(bytes)) : eegnx::systemText(bytes);
  return true;
}

int CBrainVisionRead::exchangeVersion(const CString& firstLine, const char* kind) {
  const int brain = firstLine.Find("Brain");
  if (brain < 0 || firstLine.Find("Vision", brain) < 0) return 0;
  if (firstLine.Find(CString(kind) + " File") < 0) return 0;
  const int at = firstLine.Find("Version");
  if (at < 0) return 1;
  const long long major = eegnx::leadingInteger(firstLine.Mid(at + 7));
  return major >= 2 ? 2 : 1;
}

double CBrainVisionRead::microvoltsPer(const CString& unit) {
  CString u = trimmed(unit);
  if (u.IsEmpty()) return 1.0;
  // The micro sign as written: U+00B5, the Greek mu U+03BC, "u", or UTF-8's two bytes read as
  // Windows-1252 ("Âµ").
  u.Replace(CString(u"\u00C2\u00B5"), CString("u"));
  u.Replace(CString(u"\u00B5"), CString("u"));
  u.Replace(CString(u"\u03BC"), CString("u"));
  if (u == "uV") return 1.0;
  if (u == "V") return 1e6;
  if (u == "mV") return 1e3;
  if (u == "nV") return 1e-3;
  return 0.0;
}

int CBrainVisionRead::readBrainVision(const CString& headerPath, CPtrArray* datasets, CDocument* document) {
  return readInto(headerPath, datasets, document);
}

int CBrainVisionRead::readFile() {
  if (!readHeaderFile(m_strPath)) return 0;
  if (!checkHeader()) return 0;
  if (!resolveDataFile()) {
    CString text;
    text.Format("Cannot find the data file %s named by %s.", m_strDataFile, m_strPath);
    return refuse(text);
  }
  if (!readDataFile(m_strDataPath)) return 0;
  if (resolveMarkerFile()) {
    readMarkerFile(m_strMarkerPath);
  } else if (!m_strMarkerFile.IsEmpty()) {
    CString text;
    text.Format("Cannot find the marker file %s named by %s; the recording is read without markers.",
                m_strMarkerFile, m_strPath);
    note(text);
  }
  return 1;
}

int CBrainVisionRead::readHeaderFile(const CString& headerPath) {
  m_strHeaderPath = headerPath;
  CFile file;
  if (!openShared(file, headerPath)) return 0;
  CBrainVisionLines lines(file);
  CString first;
  lines.next(first);
  m_nVersion = exchangeVersion(first, "Header");
  if (m_nVersion == 0) {
    if (first.Find("Brain") < 0 || first.Find("Vision") < 0) {
      if (!ask("Cannot find BrainVision EEG hdr clude! Continue?")) return 0;
    }
    m_nVersion = 2;
  }
  if (m_nVersion == 1) {
    parseHeaderV1(lines);
  } else {
    parseHeaderV2(lines);
  }
  applyImpedances();
  return 1;
}

void CBrainVisionRead::parseHeaderV1(CBrainVisionLines& lines) { parseHeader(lines, true); }

void CBrainVisionRead::parseHeaderV2(CBrainVisionLines& lines) { parseHeader(lines, false); }

bool CBrainVisionRead::parseKeys(const CString& line, CBrainVisionLines& lines) {
  if (startsWith(line, ";")) return true;  // a comment
  const int eq = line.Find(u'=');
  if (eq < 0) return true;
  const CString key = upper(trimmed(line.Left(eq)));
  const CString value = trimmed(line.Mid(eq + 1));
  if (value.IsEmpty()) return true;
  auto unsupported = [&]() {
    if (m_strUnsupported.IsEmpty()) m_strUnsupported = trimmed(line);
    return false;
  };
  const CString v = upper(value);
  if (key == "DATAFILE") {
    m_strDataFile = value;
  } else if (key == "MARKERFILE") {
    m_strMarkerFile = value;
  } else if (key == "CODEPAGE") {
    lines.setAnsi(v == "ANSI");
  } else if (key == "DATAFORMAT") {
    if (v == "BINARY") {
      m_nDataFormat = formatBinary;
    } else if (v == "ASCII") {
      m_nDataFormat = formatAscii;
    } else {
      return unsupported();
    }
  } else if (key == "DATAORIENTATION") {
    if (v == "MULTIPLEXED") {
      m_nOrientation = multiplexed;
    } else if (v == "VECTORIZED") {
      m_nOrientation = vectorized;
    } else {
      return unsupported();
    }
  } else if (key == "DATATYPE" || key == "M_SDATATYPE") {
    if (v == "TIMEDOMAIN") {
      m_nDomain = timeDomain;
    } else if (v == "FREQUENCYDOMAIN") {
      m_nDomain = frequencyDomain;
    } else {
      return unsupported();
    }
  } else if (key == "NUMBEROFCHANNELS") {
    m_nChannels = eegnx::leadingInteger(value);
  } else if (key == "SAMPLINGINTERVAL") {
    const double interval = eegnx::leadingDouble(value);
    if (!std::isfinite(interval)) {
      m_dRate = 1.0;
      m_bRateGiven = false;
    } else if (m_nDomain == timeDomain) {
      if (interval * 1e-6 > 0.0 && std::isfinite(1.0 / (interval * 1e-6))) {
        m_dRate = 1.0 / (interval * 1e-6);
        m_bRateGiven = true;
      }
    } else {
      m_dRate = interval;
      if (m_dRate <= 0.0) return false;
      m_bRateGiven = true;
    }
  } else if (key == "DATAOFFSET") {
    m_nDataOffset = eegnx::leadingInteger(value);
  } else if (key == "DATAPOINTS") {
    m_nDataPoints = eegnx::leadingInteger(value);
  } else if (key == "BINARYFORMAT") {
    if (v == "INT_16") {
      m_nValueFormat = INT_16;
    } else if (v == "UINT_16") {
      m_nValueFormat = UINT_16;
    } else if (v == "INT_32") {
      m_nValueFormat = INT_32;
    } else if (v == "IEEE_FLOAT_32") {
      m_nValueFormat = IEEE_FLOAT_32;
    } else {
      return unsupported();
    }
  } else if (key == "USEBIGENDIANORDER") {
    if (v != "NO") return unsupported();
  }
  return true;
}

void CBrainVisionRead::parseChannels(CBrainVisionLines& lines, bool version1, bool& endParse) {
  if (!version1) m_channels.clear();
  INT64 taken = 0;
  CString entry;
  do {
    if (!lines.next(entry)) break;
    const CString text = trimmedLeft(entry);
    if (startsWith(text, "[")) {
      // The next section begins before every channel was listed; version 1 ends its parse at a
      // comment section once the channels are read.
      if (version1 && startsWith(text, "[Comment]")) endParse = true;
      lines.pushBack(entry);
      break;
    }
    long long number = 0;
    CString value;
    if (!numberedEntry(text, "Ch", number, value)) continue;
    const std::vector<CString> fields = fieldsOf(value);
    BRAINVISION_Channel channel;
    channel.number = number > 0 && number <= 0x7FFFFFFF ? static_cast<int>(number) : 0;
    channel.name = fieldAt(fields, 0);
    const CString resolution = trimmed(fieldAt(fields, 2));
    channel.unit = trimmed(fieldAt(fields, 3));
    if (resolution.IsEmpty()) {
      // A channel that names its unit but leaves the resolution out holds one unit per stored
      // count; without a unit the header version decides.
      channel.resolution = !channel.unit.IsEmpty() ? 1.0 : version1 ? 0.0 : 0.1;
    } else {
      // A resolution that is no number is damage, not the stored value: it is not finite.
      const std::string t = resolution.toUtf8();
      const char* from = t.data() + (t[0] == '+' ? 1 : 0);
      const auto r = std::from_chars(from, t.data() + t.size(), channel.resolution);
      if (r.ec != std::errc()) channel.resolution = std::numeric_limits<double>::quiet_NaN();
    }
    m_channels.push_back(channel);
    ++taken;
  } while (taken < m_nChannels);
}

void CBrainVisionRead::parseHeader(CBrainVisionLines& lines, bool version1) {
  CString line;
  while (lines.next(line)) {
    const CString text = trimmedLeft(line);
    if (!parseKeys(text, lines)) return;

    if (containsNoCase(text, "[Channel Infos]")) {
      bool endParse = false;
      parseChannels(lines, version1, endParse);
      if (endParse) return;
    }

    if (!version1 && containsNoCase(text, "[Coordinates]")) {
      m_coordinates.clear();
      INT64 taken = 0;
      CString entry;
      do {
        if (!lines.next(entry)) break;
        const CString t = trimmedLeft(entry);
        if (startsWith(t, "[")) {
          lines.pushBack(entry);
          break;
        }
        const int eq = t.Find(u'=');
        if (!startsWith(t, "Ch") || eq < 0) continue;
        const std::vector<CString> fields = fieldsOf(t.Mid(eq + 1));
        BRAINVISION_Coordinate c;
        const CString radius = fieldAt(fields, 0);
        if (!radius.IsEmpty()) {
          c.radius = eegnx::leadingDouble(radius);
          c.theta = eegnx::leadingDouble(fieldAt(fields, 1));
          c.phi = eegnx::leadingDouble(fieldAt(fields, 2));
        }
        m_coordinates.push_back(c);
        ++taken;
      } while (taken < m_nChannels);
    }

    // Impedance tables are written "[kOhm]" and "[KOhm]" by either version.
    if (containsNoCase(text, "Impedance [kOhm]")) {
      CString entry;
      for (INT64 k = 0; k < m_nChannels && lines.next(entry); ++k) {
        const CString t = trimmedLeft(entry);
        if (startsWith(t, "[")) {
          lines.pushBack(entry);
          break;
        }
        const int colon = t.Find(u':');
        BRAINVISION_Impedance impedance;
        if (colon < 0) {
          impedance.name = t;
        } else {
          // The name ends at the colon and begins after a blank before it, if there is one.
          const CString head = t.Left(colon);
          const int blank = head.Find(u' ');
          impedance.name = blank < 0 ? head : head.Mid(blank + 1);
        }
        const CString value = colon < 0 ? CString() : trimmedLeft(t.Mid(colon + 1));
        impedance.value = value.IsEmpty() ? (version1 ? 0.0 : 1.0) : eegnx::leadingDouble(value);
        m_impedances.push_back(impedance);
      }
    }
  }
}

void CBrainVisionRead::applyImpedances() {
  // Each entry goes to the first channel of its name.
  std::map<CString, BRAINVISION_Channel*> byName;
  for (BRAINVISION_Channel& channel : m_channels) byName.emplace(channel.name, &channel);
  for (const BRAINVISION_Impedance& entry : m_impedances) {
    const auto found = byName.find(entry.name);
    if (found != byName.end()) found->second->impedance = finiteOrOne(entry.value);
  }
}

CString CBrainVisionRead::resolveFile(const CString& name) const {
  if (name.IsEmpty()) return CString();
  CString resolved = name;
  CString base = fileNameOf(m_strHeaderPath);
  const int dot = base.ReverseFind(u'.');
  if (dot >= 0) base = base.Left(dot);
  resolved.Replace(CString("$b"), base);
  // A name is looked for beside its header, never in the process's current folder; an absolute
  // name that no longer exists is looked for beside the header as well.
  if (isAbsolute(resolved)) {
    if (CFile::Exists(resolved)) return resolved;
    resolved = fileNameOf(resolved);
  }
  const CString folder = folderOf(m_strHeaderPath);
  const CString beside = folder.IsEmpty() ? resolved : folder + "\\" + resolved;
  if (!folder.IsEmpty() && CFile::Exists(beside)) return beside;
  return CString();
}

int CBrainVisionRead::resolveDataFile() {
  m_strDataPath = resolveFile(m_strDataFile);
  return m_strDataPath.IsEmpty() ? 0 : 1;
}

int CBrainVisionRead::resolveMarkerFile() {
  m_strMarkerPath = resolveFile(m_strMarkerFile);
  return m_strMarkerPath.IsEmpty() ? 0 : 1;
}

int CBrainVisionRead::checkHeader() {
  CString text;
  if (!m_strUnsupported.IsEmpty()) {
    text.Format("%s gives \"%s\", which this reader cannot read.", m_strPath, m_strUnsupported);
    return refuse(text);
  }
  // Text samples would be misread as binary values.
  if (m_nDataFormat == formatAscii) {
    text.Format("%s holds text samples, which this reader cannot read.", m_strPath);
    return refuse(text);
  }
  if (m_channels.empty()) {
    text.Format("%s lists no channels.", m_strPath);
    return refuse(text);
  }
  // Every channel line must be there, once and in order: a missing or extra column would shift
  // every sample after it into the wrong channel.
  if (m_nChannels != static_cast<INT64>(m_channels.size())) {
    text.Format("%s gives %lld channels and lists %d.", m_strPath, static_cast<long long>(m_nChannels),
                static_cast<int>(m_channels.size()));
    return refuse(text);
  }
  for (size_t i = 0; i < m_channels.size(); ++i) {
    const BRAINVISION_Channel& c = m_channels[i];
    if (c.number != static_cast<int>(i) + 1 || !std::isfinite(c.resolution)) {
      text.Format("Channel line %d of %s is damaged.", static_cast<int>(i) + 1, m_strPath);
      return refuse(text);
    }
  }
  if (!m_bRateGiven) {
    text.Format("%s gives no sampling interval.", m_strPath);
    return refuse(text);
  }
  return 1;
}

int CBrainVisionRead::setupChannels(const std::vector<BRAINVISION_Channel>& channels,
                                    const std::vector<BRAINVISION_Coordinate>& coordinates, CMDTrialqv* trial) {
  if (!trial || trial->getTotalChannel() != static_cast<int>(channels.size())) return 0;
  CMDChannelqv** slots = trial->getAllChannelPt();
  const int count = trial->getTotalChannel();
  for (int i = 0; i < count; ++i) {
    CMDChannelqv* channel = slots[i];
    if (!channel) continue;
    const BRAINVISION_Channel& line = channels[static_cast<size_t>(i)];
    eegnx::labelText(*channel) = line.name;
    channel->setChannelName(line.name, true);
    channel->setChannelName(line.name, false);
    channel->setChannelTypeName(line.name);
    const ChannelKind kind = setupChannelKindByName(channel, i, line.name, true);
    // A channel that does not hold a voltage keeps its values in its own unit.
    if (microvoltsPer(line.unit) == 0.0) eegnx::unitText(*channel) = line.unit;
    // The resolution is not kept on the channel: its information value is the unit factor the
    // displays multiply by, and the samples already carry the resolution (drawn 0.1 times too small).
    CEEGelectrodeqv* electrode = channel->getEegElectrode(0);
    if (kind == kindEEG && electrode) electrode->impedance = line.impedance;
  }
  const int placed = std::min<int>(count, static_cast<int>(coordinates.size()));
  for (int i = 0; i < placed; ++i) {
    CEEGelectrodeqv* electrode = slots[i] ? slots[i]->getEegElectrode(0) : nullptr;
    if (!electrode) continue;
    // Theta is the angle from the vertex, phi the angle from the right ear towards the nose, in
    // degrees; the system's axes are x to the left, y up, z to the back.
    const BRAINVISION_Coordinate& c = coordinates[static_cast<size_t>(i)];
    const double polar = c.theta * std::numbers::pi / 180.0;
    const double azimuth = -c.phi * std::numbers::pi / 180.0 - std::numbers::pi / 2.0;
    double pos[3] = {0.0, 0.0, 0.0};
    CBscMagSns::spherical2Cartesian(c.radius, azimuth, polar, pos[0], pos[1], pos[2], false);
    electrode->setPosDiir(pos, nullptr);
  }
  return 1;
}

bool CBrainVisionRead::isVampHeader(const CString& headerPath) {
  CString name = fileNameOf(headerPath);
  const int dot = name.ReverseFind(u'.');
  if (dot < 0) return false;
  CString ext = name.Mid(dot);
  ext.MakeLower();
  return ext == ".ahdr";
}

int CBrainVisionRead::readDataFile(const CString& path) {
  CFile file;
  if (!openShared(file, path)) return 0;
  INT64 n = static_cast<INT64>(m_channels.size());
  if (n == 0 || n > 0x7FFFFFFF) return 0;

  const INT64 width = (m_nValueFormat == IEEE_FLOAT_32 || m_nValueFormat == INT_32) ? 4 : 2;
  const INT64 length = static_cast<INT64>(file.GetLength());
  CString text;
  if (m_nDataOffset < 0 || m_nDataOffset > length) {
    text.Format("The data offset %lld of %s lies outside its data file %s.", static_cast<long long>(m_nDataOffset),
                m_strPath, path);
    return refuse(text);
  }
  // A V-Amp recording stores the amplifier's status channel after the channels its header
  // lists: it is skipped, and says nothing, since it holds no signal of the recording.
  const INT64 stored = n + (isVampHeader(m_strHeaderPath) ? 1 : 0);
  const INT64 bytes = length - m_nDataOffset;
  const INT64 frame = stored * width;
  // The data file's size decides the samples a channel, whatever count the header gives: a
  // multiplexed file cut short loses its last incomplete frame, a vectorized one its last
  // incomplete channels (their place is known only from the header's count).
  INT64 samples = bytes / frame;
  const INT64 rest = bytes % frame;
  const INT64 given = m_nDataPoints;
  CString dropped;
  auto ll = [](INT64 v) { return static_cast<long long>(v); };
  // (bytes / width) / stored < given: fewer values than the header's channels need, without
  // forming stored x given, which a damaged header count would overflow.
  if (m_nOrientation == vectorized && rest != 0 && given > 0 && given <= bytes / width &&
      bytes / width / stored < given) {
    // Cut short inside its channels: those before the cut are whole.
    const INT64 whole = std::min(n, bytes / (given * width));
    if (whole < n) {
      dropped.Format("The data file %s is cut short: it holds the %lld samples of only %lld of its %lld channels "
                     "(they are stored one channel after another); the other %lld channels were dropped.",
                     path, ll(given), ll(whole), ll(n), ll(n - whole));
    }
    n = whole;
    samples = given;
  } else if (samples <= 0) {
    text.Format("The data file %s holds %lld bytes of samples, less than one frame of its %lld channels.", path,
                ll(bytes), ll(n));
    return refuse(text);
  } else if (given > 0 && given > samples && rest != 0 && m_nOrientation == multiplexed) {
    dropped.Format("The data file %s is cut short: it holds %lld whole samples a channel of the %lld its header gives, "
                   "and its last sample frame has %lld of its %lld bytes; the rest were dropped.",
                   path, ll(samples), ll(given), ll(rest), ll(frame));
  } else if (given > 0 && given != samples) {
    dropped.Format("The data file %s holds %lld samples a channel; its header gives %lld, but the data file decides: "
                   "the %lld it holds are read",
                   path, ll(samples), ll(given), ll(samples));
    CString end;
    if (rest != 0)
      end.Format(", and its last %lld bytes, which make no whole sample of every channel, were dropped.", ll(rest));
    else
      end = ".";
    dropped += end;
  } else if (rest != 0) {
    if (m_nOrientation == multiplexed)
      dropped.Format("The data file %s is cut short: its last sample frame has %lld of its %lld bytes and was dropped; "
                     "the %lld whole samples before it are read.",
                     path, ll(rest), ll(frame), ll(samples));
    else
      dropped.Format("The data file %s ends in %lld bytes that make no whole sample of every channel; they were dropped "
                     "and the %lld whole samples a channel before them are read.",
                     path, ll(rest), ll(samples));
  }
  // The channels read (the dropped ones keep no channel line), and each channel's stride.
  if (n < static_cast<INT64>(m_channels.size())) m_channels.resize(static_cast<size_t>(n));
  const INT64 channelStride = samples * width;

  if (!m_pTrial->allocateChannels(static_cast<int>(n))) return refuse(CString("Out of  memory!"));
  if (!m_pDataset->checkInitChnlParam(m_pTrial)) return refuse(CString("Out of  memory!"));
  setupChannels(m_channels, m_coordinates, m_pTrial);

  CMDChannelqv** channels = m_pTrial->getAllChannelPt();
  const int format = m_nValueFormat;
  auto value = [format](const BYTE* p) -> double {
    switch (format) {
      case IEEE_FLOAT_32: {
        float f;
        std::memcpy(&f, p, 4);
        return f;
      }
      case INT_32: {
        int32_t i;
        std::memcpy(&i, p, 4);
        return i;
      }
      case UINT_16: {
        uint16_t w;
        std::memcpy(&w, p, 2);
        return w;
      }
      default: {
        int16_t s;
        std::memcpy(&s, p, 2);
        return s;
      }
    }
  };
  // Microvolts per stored unit: the resolution (0 keeps the stored value) in the channel's unit.
  auto factorOf = [this](INT64 i) {
    const BRAINVISION_Channel& c = m_channels[static_cast<size_t>(i)];
    const double perUnit = microvoltsPer(c.unit);
    return (c.resolution > 0.0 ? c.resolution : 1.0) * (perUnit > 0.0 ? perUnit : 1.0);
  };
  auto cutShort = [&]() {
    text.Format("The data file %s could not be read whole.", path);
    return refuse(text);
  };
  auto finishRead = [&]() {
    if (!dropped.IsEmpty()) note(dropped);
    m_nSamples = samples;
    CMEGRecordInfoqvProqv* info = m_pDataset->getMEGRecordInfoqv();
    info->samplesPerTrial = info->orgSamplesPerTrial = samples;
    info->sampleRate = info->orgSampleRate = m_dRate;
    return 1;
  };

  // The samples stay in the data file, mapped, where every one lies inside it: the dataset
  // makes the trial from there whenever it opens it.
  const INT64 span = m_nOrientation == multiplexed ? samples * frame : n * channelStride;
  std::shared_ptr<const CSampleBytes> mapped = mapSamples(path);
  if (mapped && span <= static_cast<INT64>(mapped->size()) - m_nDataOffset) {
    CRecordedTrial recorded;
    recorded.bytes = std::move(mapped);
    recorded.type = format == IEEE_FLOAT_32 ? CSampleType::float32LE
                    : format == INT_32      ? CSampleType::int32LE
                    : format == UINT_16     ? CSampleType::uint16LE
                                            : CSampleType::int16LE;
    recorded.channels = static_cast<int>(n);
    CSampleRun run;
    run.offset = static_cast<size_t>(m_nDataOffset);
    run.samples = samples;
    run.channelStep = m_nOrientation == multiplexed ? width : channelStride;
    run.sampleStep = m_nOrientation == multiplexed ? frame : width;
    recorded.runs.push_back(run);
    std::vector<double> scales(static_cast<size_t>(n));
    for (INT64 i = 0; i < n; ++i) scales[static_cast<size_t>(i)] = factorOf(i);
    m_pTrial->setEegElectrodePosStd(1, 1);
    // No finish: each channel's raw data, made from the recording when it is asked for, are the
    // stored values times their factor, which is what the samples are.
    if (!handOverRecordedTrial(std::move(recorded), std::move(scales), {}))
      return refuse(CString("Out of  memory!"));
    return finishRead();
  }

  for (INT64 i = 0; i < n; ++i) {
    if (!channels[i] || !channels[i]->initData(samples, true)) return refuse(CString("Out of  memory!"));
  }
  if (m_nOrientation == multiplexed) {
    std::vector<BYTE> raw(static_cast<size_t>(samples * frame));
    if (readAt(file, static_cast<ULONGLONG>(m_nDataOffset), raw.data(), raw.size()) < raw.size()) return cutShort();
    for (INT64 i = 0; i < n; ++i) {
      const double factor = factorOf(i);
      double* data = channels[i]->getDataWave();
      const BYTE* p = raw.data() + i * width;
      for (INT64 k = 0; k < samples; ++k, p += frame) data[k] = value(p) * factor;
      channels[i]->backup2RawData();
    }
  } else {
    std::vector<BYTE> raw(static_cast<size_t>(channelStride));
    for (INT64 i = 0; i < n; ++i) {
      const ULONGLONG at = static_cast<ULONGLONG>(m_nDataOffset + i * channelStride);
      if (readAt(file, at, raw.data(), raw.size()) < raw.size()) return cutShort();
      const double factor = factorOf(i);
      double* data = channels[i]->getDataWave();
      for (INT64 k = 0; k < samples; ++k) data[k] = value(raw.data() + k * width) * factor;
      channels[i]->backup2RawData();
    }
  }
  m_pTrial->setEegElectrodePosStd(1, 1);
  if (!handOverTrial()) return refuse(CString("Out of  memory!"));
  return finishRead();
}

int CBrainVisionRead::readMarkerFile(const CString& path) {
  CFile file;
  if (!openShared(file, path)) return 0;
  CBrainVisionLines lines(file);
  CString first;
  CString text;
  if (!lines.next(first) || exchangeVersion(first, "Marker") == 0) {
    text.Format("%s is not a BrainVision marker file; the recording is read without markers.", path);
    note(text);
    return 0;
  }
  // One class for each type and description, in the order of their first markers; the key is
  // the type and description as "type/description".
  eegnx::OwnedClasses classes;
  std::map<CString, CMarkerDataqv*> byKey;
  int damaged = 0;
  int late = 0;
  CString line;
  while (lines.next(line)) {
    const CString entry = trimmedLeft(line);
    if (startsWith(entry, ";")) continue;
    if (containsNoCase(entry, "Codepage=") && upper(trimmed(entry.Mid(entry.Find(u'=') + 1))) == "ANSI")
      lines.setAnsi(true);
    long long number = 0;
    CString value;
    if (!numberedEntry(entry, "Mk", number, value)) continue;
    const std::vector<CString> fields = fieldsOf(value);
    long long position = 0;
    long long size = 0;
    long long channel = 0;
    // Positions count samples from 1; the channel is 0 for all channels or a channel number.
    const bool sizeOk = trimmed(fieldAt(fields, 3)).IsEmpty() || wholeInteger(fieldAt(fields, 3), size);
    const bool channelOk = trimmed(fieldAt(fields, 4)).IsEmpty() || wholeInteger(fieldAt(fields, 4), channel);
    if (fields.size() < 3 || !wholeInteger(fieldAt(fields, 2), position) || position < 0 || !sizeOk ||
        !channelOk || channel < 0 || channel > static_cast<long long>(m_channels.size())) {
      ++damaged;
      continue;
    }
    // Sample = position - 1. A marker at position 0 begins before the first sample: the part of
    // it inside the data is kept. A negative size ends one sample after the begin.
    const long long from = position - 1;
    if (from >= m_nSamples) {
      ++late;
      continue;
    }
    const long long to = size < 0 ? from + 1 : from + std::min<long long>(size, m_nSamples + 1);
    const long long begin = std::max<long long>(from, 0);
    const long long end = std::clamp<long long>(to, begin, m_nSamples);
    const CString type = fieldAt(fields, 0);
    const CString description = fieldAt(fields, 1);
    const CString key = type + "/" + description;
    CMarkerDataqv*& cls = byKey[key];
    if (!cls) {
      classes.items.push_back(nullptr);
      cls = classes.items.back() = new CMarkerDataqv;
      cls->m_strName = type;
      cls->m_strComments = description;
      cls->m_strSourceName = key;
      cls->m_dSampleRate = m_dRate;
    }
    auto* point = new MarkTrigClass;
    point->ptBegin = begin;
    point->ptEnd = end;
    point->timeBegin = static_cast<double>(begin) / m_dRate * 1000.0;
    point->timeEnd = static_cast<double>(end) / m_dRate * 1000.0;
    point->channel = static_cast<int>(channel);
    cls->m_arrMarkPts.Add(point);
  }
  // A marker whose value names "Stimulus" (in its type or its description) goes to the trigger
  // manager, every other to the marker manager.
  eegnx::OwnedClasses stimuli;
  eegnx::OwnedClasses others;
  stimuli.items.reserve(classes.items.size());
  others.items.reserve(classes.items.size());
  for (CMarkerDataqv*& cls : classes.items) {
    (cls->m_strSourceName.Find("Stimulus") >= 0 ? stimuli : others).items.push_back(cls);
    cls = nullptr;
  }
  m_pDataset->getTrigManager()->addFindMatchMarkers(stimuli.items);
  m_pDataset->getMarkerManager()->addFindMatchMarkers(others.items);
  if (late > 0) {
    text.Format("%d markers of %s lie past the end of the data and are left out.", late, path);
    note(text);
  }
  if (damaged > 0) {
    text.Format("%d marker lines of %s could not be read and are left out.", damaged, path);
    note(text);
  }
  return 1;
}
