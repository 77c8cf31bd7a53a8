// The BrainVision reader: header parsing, file resolution, samples and markers.
#include "readers/eeg_nx/BrainVisionRead.h"

#include "afx/MessageBox.h"
#include "core/markers/MarkerData.h"
#include "core/markers/MarkerManager.h"
#include "core/sensors/electric/EEGelectrode.h"
#include "core/sensors/magnetic/BscMagSns.h"
#include "dataset/megdata/MEGDataqv.h"
#include "dataset/trial/MDTrialqv.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <new>
#include <numbers>

namespace {

constexpr size_t kLineBytes = 2047;
constexpr size_t kReadChunk = 65536;

// The text after the last "=" of a line.
CString valueOf(const CString& line) {
  const int eq = line.ReverseFind(u'=');
  return eq < 0 ? CString() : line.Mid(eq + 1);
}

CString upper(CString s) {
  s.MakeUpper();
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

// The text between the comma-separated cuts of a value: piece 0 before the first comma, piece k
// between comma k and comma k+1 (or to the end when `toEnd` and there is no further comma).
struct Pieces {
  explicit Pieces(const CString& text) {
    for (int i = 0; i < text.GetLength(); ++i) {
      if (text[i] == u',') commas.push_back(i);
    }
    this->text = text;
  }
  CString piece(size_t k) const {
    const int from = k == 0 ? 0 : (k <= commas.size() ? commas[k - 1] + 1 : -1);
    if (from < 0) return CString();
    const int to = k < commas.size() ? commas[k] : text.GetLength();
    return text.Mid(from, to - from);
  }
  CString text;
  std::vector<int> commas;
};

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

bool CBrainVisionLines::next(CString& line) {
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
  line = eegnx::systemText(bytes);
  return true;
}

int CBrainVisionRead::readBrainVision(const CString& headerPath, CPtrArray* datasets, CDocument* document) {
  return readInto(headerPath, datasets, document);
}

int CBrainVisionRead::readFile() {
  if (!readHeaderFile(m_strPath)) return 0;
  if (!resolveDataFile()) return 0;
  if (!readDataFile(m_strDataPath)) return 0;
  if (resolveMarkerFile()) readMarkerFile(m_strMarkerPath);
  return 1;
}

int CBrainVisionRead::readHeaderFile(const CString& headerPath) {
  m_strHeaderPath = headerPath;
  CFile file;
  if (!openShared(file, headerPath)) return 0;
  CBrainVisionLines lines(file);
  CString first;
  lines.next(first);
  if (first.Find("Brain Vision Data Exchange Header File") >= 0) {
    parseHeaderV1(lines);
  } else if (first.Find("BrainVision Core Data Exchange Header File Version") >= 0 ||
             (first.Find("Brain") >= 0 && first.Find("Vision") >= 0)) {
    parseHeaderV2(lines);
  } else {
    if (AfxMessageBox("Cannot find BrainVision EEG hdr clude! Continue?", MB_YESNO) != IDYES) return 0;
    parseHeaderV2(lines);
  }
  applyImpedances();
  return 1;
}

void CBrainVisionRead::parseHeaderV1(CBrainVisionLines& lines) { parseHeader(lines, true); }

void CBrainVisionRead::parseHeaderV2(CBrainVisionLines& lines) { parseHeader(lines, false); }

bool CBrainVisionRead::parseKeys(const CString& line) {
  const CString value = valueOf(line);
  if (value.IsEmpty()) return true;
  if (line.Find("DataFile") >= 0) m_strDataFile = value;
  if (line.Find("MarkerFile") >= 0) m_strMarkerFile = value;
  if (line.Find("DataFormat") >= 0) {
    const CString v = upper(value);
    if (v == "BINARY") {
      m_nDataFormat = formatBinary;
    } else if (v == "ASCII") {
      m_nDataFormat = formatAscii;
    } else {
      return false;
    }
  }
  if (line.Find("DataOrientation") >= 0) {
    const CString v = upper(value);
    if (v == "MULTIPLEXED") {
      m_nOrientation = multiplexed;
    } else if (v == "VECTORIZED") {
      m_nOrientation = vectorized;
    } else {
      return false;
    }
  }
  if (line.Find("m_sDataType") >= 0) {
    const CString v = upper(value);
    if (v == "TIMEDOMAIN") {
      m_nDomain = timeDomain;
    } else if (v == "FREQUENCYDOMAIN") {
      m_nDomain = frequencyDomain;
    } else {
      return false;
    }
  }
  if (line.Find("NumberOfChannels") >= 0) m_nChannels = eegnx::leadingInteger(value);
  if (line.Find("SamplingInterval") >= 0) {
    const double v = eegnx::leadingDouble(value);
    if (!std::isfinite(v)) {
      m_dRate = 1.0;
    } else if (m_nDomain == timeDomain) {
      if (v * 1e-6 > 0.0) m_dRate = 1.0 / (v * 1e-6);
    } else {
      m_dRate = v;
      if (m_dRate <= 0.0) return false;
    }
  }
  if (line.Find("DataOffset") >= 0) m_nDataOffset = eegnx::leadingInteger(value);
  return true;
}

void CBrainVisionRead::parseHeader(CBrainVisionLines& lines, bool version1) {
  const char* impedanceKey = version1 ? "Impedance [KOhm]" : "Impedance [kOhm]";
  CString line;
  while (lines.next(line)) {
    if (!parseKeys(line)) return;

    if (line.Find("[Binary Infos]") >= 0) {
      CString format;
      if (!lines.next(format)) return;
      const CString value = valueOf(format);
      if (format.Find("BinaryFormat") >= 0 && !value.IsEmpty()) {
        const CString v = upper(value);
        if (v == "INT_16") {
          m_nValueFormat = INT_16;
        } else if (v == "UINT_16") {
          m_nValueFormat = UINT_16;
        } else if (v == "IEEE_FLOAT_32") {
          m_nValueFormat = IEEE_FLOAT_32;
        } else {
          return;
        }
      }
    }

    if (line.Find("[Channel Infos]") >= 0) {
      if (!version1) m_channels.clear();
      bool endAfterSection = false;
      INT64 taken = 0;
      CString entry;
      do {
        if (!lines.next(entry)) break;
        const CString text = trimmedLeft(entry);
        if (version1 && startsWith(text, "[Comment]")) endAfterSection = true;
        if (!startsWith(text, "Ch")) continue;
        const int eq = text.Find(u'=');
        if (!version1 && eq < 0) continue;
        const Pieces pieces(text.Mid(eq + 1));
        BRAINVISION_Channel channel;
        channel.name = pieces.piece(0);
        const CString resolution = pieces.commas.size() >= 3 ? pieces.piece(2) : CString();
        if (version1) {
          channel.resolution = eegnx::leadingDouble(resolution);
        } else {
          channel.resolution = resolution.IsEmpty() ? 0.1 : eegnx::leadingDouble(resolution);
        }
        m_channels.push_back(channel);
        ++taken;
      } while (taken < m_nChannels);
      if (endAfterSection) return;
    }

    if (!version1 && line.Find("[Coordinates]") >= 0) {
      m_coordinates.clear();
      INT64 taken = 0;
      CString entry;
      do {
        if (!lines.next(entry)) break;
        const CString text = trimmedLeft(entry);
        const int eq = text.Find(u'=');
        if (!startsWith(text, "Ch") || eq < 0) continue;
        const Pieces pieces(text.Mid(eq + 1));
        BRAINVISION_Coordinate c;
        const CString radius = pieces.piece(0);
        if (!radius.IsEmpty()) {
          c.radius = eegnx::leadingDouble(radius);
          c.theta = eegnx::leadingDouble(pieces.piece(1));
          c.phi = eegnx::leadingDouble(pieces.piece(2));
        }
        m_coordinates.push_back(c);
        ++taken;
      } while (taken < m_nChannels);
    }

    if (line.Find(impedanceKey) >= 0) {
      CString entry;
      for (INT64 k = 0; k < m_nChannels && lines.next(entry); ++k) {
        const CString text = trimmedLeft(entry);
        const int colon = text.Find(u':');
        BRAINVISION_Impedance impedance;
        if (colon < 0) {
          impedance.name = text;
        } else {
          // The name ends at the colon and begins after a blank before it, if there is one.
          const CString head = text.Left(colon);
          const int blank = head.Find(u' ');
          impedance.name = blank < 0 ? head : head.Mid(blank + 1);
        }
        const CString value = colon < 0 ? CString() : trimmedLeft(text.Mid(colon + 1));
        impedance.value = value.IsEmpty() ? (version1 ? 0.0 : 1.0) : eegnx::leadingDouble(value);
        m_impedances.push_back(impedance);
      }
    }
  }
}

void CBrainVisionRead::applyImpedances() {
  for (const BRAINVISION_Impedance& entry : m_impedances) {
    for (BRAINVISION_Channel& channel : m_channels) {
      if (channel.name == entry.name) {
        channel.impedance = finiteOrOne(entry.value);
        break;
      }
    }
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
    eegnx::resolution(*channel) = line.resolution;
    const ChannelKind kind = setupChannelKindByName(channel, i, line.name, true);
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

int CBrainVisionRead::readDataFile(const CString& path) {
  CFile file;
  if (!openShared(file, path)) return 0;
  const INT64 n = static_cast<INT64>(m_channels.size());
  if (n == 0) return 0;
  // Text samples would be misread as binary values: such a recording is not read.
  if (m_nDataFormat == formatAscii) return 0;
  if (!m_pTrial->allocateChannels(static_cast<int>(n))) return 0;
  if (!m_pDataset->checkInitChnlParam(m_pTrial)) return 0;
  setupChannels(m_channels, m_coordinates, m_pTrial);

  const INT64 width = m_nValueFormat == IEEE_FLOAT_32 ? 4 : 2;
  const INT64 length = static_cast<INT64>(file.GetLength());
  CMDChannelqv** channels = m_pTrial->getAllChannelPt();
  auto value = [this, width](const BYTE* p) -> double {
    if (width == 4) {
      float f;
      std::memcpy(&f, p, 4);
      return f;
    }
    if (m_nValueFormat == UINT_16) {
      WORD w;
      std::memcpy(&w, p, 2);
      return w;
    }
    int16_t s;
    std::memcpy(&s, p, 2);
    return s;
  };
  INT64 samples = 0;
  if (m_nOrientation == multiplexed) {
    // An offset outside the file leaves nothing to read.
    if (m_nDataOffset < 0 || m_nDataOffset > length) return 0;
    const INT64 values = (length - m_nDataOffset) / width;
    samples = values / n;
    if (samples <= 0) return 0;
    std::vector<BYTE> raw(static_cast<size_t>(values * width));
    const size_t got = readAt(file, static_cast<ULONGLONG>(m_nDataOffset), raw.data(), raw.size());
    const INT64 have = static_cast<INT64>(got) / width;
    if (have < 1) return 0;
    for (INT64 i = 0; i < n; ++i) {
      if (!channels[i] || !channels[i]->initData(samples, true)) return 0;
      const double res = eegnx::resolution(*channels[i]);
      double* data = channels[i]->getDataWave();
      for (INT64 k = 0; k < samples; ++k) {
        const INT64 index = k * n + i;
        if (index >= have) break;
        const double v = value(raw.data() + index * width);
        data[k] = res > 0.0 ? v * res : v;
      }
      channels[i]->backup2RawData();
    }
  } else {
    const INT64 values = length / width;
    samples = values / n;
    if (samples <= 0) return 0;
    std::vector<BYTE> raw(static_cast<size_t>(samples * width));
    for (INT64 i = 0; i < n; ++i) {
      if (!channels[i] || !channels[i]->initData(samples, true)) return 0;
      const size_t got = readAt(file, static_cast<ULONGLONG>(i * samples * width), raw.data(), raw.size());
      const INT64 have = static_cast<INT64>(got) / width;
      const double res = eegnx::resolution(*channels[i]);
      const bool asStored = m_nValueFormat == IEEE_FLOAT_32;
      double* data = channels[i]->getDataWave();
      for (INT64 k = 0; k < have; ++k) {
        const double v = value(raw.data() + k * width);
        data[k] = (!asStored && res > 0.0) ? v * res : v;
      }
      channels[i]->backup2RawData();
    }
  }
  m_pTrial->setEegElectrodePosStd(1, 1);
  if (!handOverTrial()) return 0;
  CMEGRecordInfoqvProqv* info = m_pDataset->getMEGRecordInfoqv();
  info->samplesPerTrial = info->orgSamplesPerTrial = samples;
  info->sampleRate = info->orgSampleRate = m_dRate;
  return 1;
}

int CBrainVisionRead::readMarkerFile(const CString& path) {
  CFile file;
  if (!openShared(file, path)) return 0;
  CBrainVisionLines lines(file);
  CString first;
  if (!lines.next(first) || first.Find("Brain Vision Data Exchange Marker File") < 0) return 0;
  auto* stimulus = new (std::nothrow) CMarkerDataqv;
  auto* other = new (std::nothrow) CMarkerDataqv;
  if (!stimulus || !other) {
    delete stimulus;
    delete other;
    return 0;
  }
  int k = 1;
  CString line;
  while (lines.next(line)) {
    const CString text = trimmedLeft(line);
    if (text.IsEmpty() || startsWith(text, ";") || text.Find("[Common Infos]") >= 0) continue;
    if (text == "[Marker Infos]") continue;
    CString key;
    key.Format("Mk%d", k);
    const CString value = valueOf(text);
    if (text.Find(key) < 0 || value.IsEmpty()) continue;
    const Pieces pieces(value);
    CMarkerDataqv* cls = value.Find("Stimulus") >= 0 ? stimulus : other;
    cls->m_strName = pieces.piece(0);
    cls->m_strComments = pieces.piece(1);
    const INT64 position = eegnx::leadingInteger(pieces.piece(2));
    const INT64 size = eegnx::leadingInteger(pieces.piece(3));
    const INT64 channel = eegnx::leadingInteger(pieces.piece(4));
    auto* point = new (std::nothrow) MarkTrigClass;
    if (!point) break;
    point->ptBegin = position;
    point->ptEnd = size < 0 ? position + 1 : position + size;
    const float rate = static_cast<float>(m_dRate);
    point->timeBegin = static_cast<float>(position) / rate * 1000.0f;
    point->timeEnd = static_cast<float>(point->ptEnd) / rate * 1000.0f;
    point->channel = static_cast<int>(channel);
    cls->m_arrMarkPts.Add(point);
    ++k;
  }
  if (stimulus->getTotalTrgMrkPts() > 0) {
    m_pDataset->getTrigManager()->addMarker(stimulus);
  } else {
    delete stimulus;
  }
  if (other->getTotalTrgMrkPts() > 0) {
    m_pDataset->getMarkerManager()->addMarker(other);
  } else {
    delete other;
  }
  return 1;
}
