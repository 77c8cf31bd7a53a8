// The WAV and AIFF readers. Every size from a file is checked against the bytes the file still
// holds before anything is allocated, and a file is accepted only with a format the sound
// classes handle (1 or 2 channels, 8 or 16 bits, whole frames).
#include "stimulus/sound/sound_data_read_write/SndDataRead.h"

#include "afx/Exception.h"
#include "afx/File.h"
#include "afx/MessageBox.h"

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <memory>

namespace {


// A file read with its length known, so that every count can be bounded by what is left.
class BoundedFile {
 public:
  bool open(const CString& path) {
    try {
      if (!m_file.Open(path, CFile::modeRead | CFile::typeBinary)) return false;
      m_length = m_file.GetLength();
      m_pos = 0;
      return true;
    } catch (CException*) {
      return false;
    } catch (...) {
      return false;
    }
  }
  uint64_t left() const { return m_pos < m_length ? m_length - m_pos : 0; }
  // Reads exactly count bytes; false (nothing consumed past the end) when fewer are left.
  bool read(void* buffer, uint64_t count) {
    if (count > left()) {
      m_pos = m_length;
      return false;
    }
    try {
      const size_t got = m_file.Read(buffer, static_cast<size_t>(count));
      m_pos += got;
      return got == count;
    } catch (...) {
      return false;
    }
  }
  bool skip(uint64_t count) {
    if (count > left()) {
      m_pos = m_length;
      return false;
    }
    try {
      m_pos += count;
      m_file.Seek(static_cast<LONGLONG>(m_pos), CFile::begin);
      return true;
    } catch (...) {
      return false;
    }
  }
  uint64_t position() const { return m_pos; }

 private:
  CFile m_file;
  uint64_t m_length = 0;
  uint64_t m_pos = 0;
};

struct HeapBlock {
  char* p = nullptr;
  ~HeapBlock() { std::free(p); }
  char* release() {
    char* r = p;
    p = nullptr;
    return r;
  }
};

uint32_t le32(const unsigned char* b) { return b[0] | b[1] << 8 | b[2] << 16 | static_cast<uint32_t>(b[3]) << 24; }

// Walks a wave file's chunks, from after its RIFF head, to its data chunk: the first format
// chunk decoded (PCM in a supported format only; one shorter than 16 bytes refused, after
// `shortFormat` when given; the 16-byte form has no extra size, which is then 0), every other
// chunk before and after it skipped. True at the data chunk's first byte, with its size.
template <class Read, class Skip>
bool seekWaveData(Read&& read, Skip&& skip, WAVEFORMATEX& w, uint32_t& size, const char* shortFormat) {
  bool haveFormat = false;
  unsigned char chunk[8];
  while (read(chunk, 8)) {
    const uint32_t n = le32(chunk + 4);
    const uint64_t padded = static_cast<uint64_t>(n) + (n & 1);
    if (std::memcmp(chunk, haveFormat ? "data" : "fmt ", 4) != 0) {
      if (!skip(padded)) return false;
      continue;
    }
    if (haveFormat) {
      size = n;
      return true;
    }
    if (n < 16) {
      if (shortFormat) AfxMessageBox(shortFormat);
      return false;
    }
    // The format record holds 18 bytes; a longer chunk's rest is skipped.
    unsigned char fmt[18] = {};
    const uint32_t take = n < 18 ? n : 18;
    if (!read(fmt, take) || !skip(padded - take)) return false;
    w.wFormatTag = static_cast<WORD>(fmt[0] | fmt[1] << 8);
    w.nChannels = static_cast<WORD>(fmt[2] | fmt[3] << 8);
    w.nSamplesPerSec = le32(fmt + 4);
    w.nAvgBytesPerSec = le32(fmt + 8);
    w.nBlockAlign = static_cast<WORD>(fmt[12] | fmt[13] << 8);
    w.wBitsPerSample = static_cast<WORD>(fmt[14] | fmt[15] << 8);
    w.cbSize = static_cast<WORD>(fmt[16] | fmt[17] << 8);
    if (w.wFormatTag != WAVE_FORMAT_PCM || !isSupportedSoundFormat(w)) return false;
    haveFormat = true;
  }
  return false;
}
uint32_t be32(const unsigned char* b) { return static_cast<uint32_t>(b[0]) << 24 | b[1] << 16 | b[2] << 8 | b[3]; }

// Lower-case ASCII copy, for the case-blind extension test.
CString lowerAscii(const CString& s) {
  CString r = s;
  for (int i = 0; i < r.GetLength(); ++i) {
    const char16_t c = r[i];
    if (c >= 'A' && c <= 'Z') r.SetAt(i, static_cast<char16_t>(c + 32));
  }
  return r;
}

// The 80-bit IEEE extended number of the AIFF sample rate.
double extendedToDouble(const unsigned char* b) {
  const bool negative = b[0] & 0x80;
  const int exponent = (b[0] & 0x7F) << 8 | b[1];
  const uint32_t high = be32(b + 2), low = be32(b + 6);
  double v;
  if (exponent == 0 && high == 0 && low == 0)
    v = 0.0;
  else if (exponent == 0x7FFF)
    v = HUGE_VAL;
  else
    v = std::ldexp(static_cast<double>(high), exponent - 16383 - 31) +
        std::ldexp(static_cast<double>(low), exponent - 16383 - 63);
  return negative ? -v : v;
}

// The parse of one AIFF file.
class AiffParse {
 public:
  explicit AiffParse(BoundedFile& f) : m_f(f) {}

  bool read32(uint32_t& v) {
    unsigned char b[4];
    if (!m_f.read(b, 4)) {
      AfxMessageBox("Cannot read 32-bit word!");
      v = 0;
      return false;
    }
    v = be32(b);
    return true;
  }
  bool readSize(uint32_t& v) {
    if (!read32(v)) return false;
    if (v & 0x80000000u) {
      AfxMessageBox("RDAIFF: 32-bit number too high!");
      v = 0;
      return false;
    }
    return true;
  }
  bool read16(uint16_t& v) {
    unsigned char b[2];
    if (!m_f.read(b, 2)) {
      AfxMessageBox("Cannot read 16-bit word!");
      v = 0;
      return false;
    }
    v = static_cast<uint16_t>(b[0] << 8 | b[1]);
    return true;
  }

  // COMM: the chunk size on success, 0 on failure.
  uint32_t readComm() {
    uint32_t size;
    if (!readSize(size)) return 0;
    if (size < 18) {
      AfxMessageBox("COMM chunk has bad size!");
      return 0;
    }
    uint16_t ch, bits;
    if (!read16(ch)) return 0;
    if (ch != 1 && ch != 2) {
      AfxMessageBox("Only one or two channels are supported!");
      return 0;
    }
    if (!read32(m_frames)) return 0;
    if (!read16(bits)) return 0;
    if (bits != 8 && bits != 16) {
      AfxMessageBox("The supported sample size is 8 or 16 bits!");
      return 0;
    }
    m_channels = ch;
    m_bits = bits;
    if (static_cast<uint64_t>(m_formSize) < static_cast<uint64_t>(ch) * (bits / 8) * m_frames + 46) {
      AfxMessageBox("Suspicious size!");
      return 0;
    }
    unsigned char ext[10];
    if (!m_f.read(ext, 10)) {
      AfxMessageBox("Error reading IEEE extended!");
      return 0;
    }
    m_rate = extendedToDouble(ext);
    if (!(m_rate >= 1.0 && m_rate <= 128000.0)) {
      AfxMessageBox(" Sampling rate out of range!");
      return 0;
    }
    m_commSize = size;
    // The bytes of the chunk past the 18 read here (AIFC compression fields) are left to the caller.
    if (!m_aifc) {
      if (!m_f.skip(size - 18 + (size & 1))) return 0;
    }
    return size;
  }

  // SSND: the sample byte count on success, 0 on failure.
  uint32_t readSsnd() {
    uint32_t size, offset, block;
    if (!readSize(size)) return 0;
    if (!read32(offset) || !read32(block)) return 0;
    if (offset != 0) {
      AfxMessageBox("Non-zero offset specified!");
      return 0;
    }
    if (block != 0) {
      AfxMessageBox("Non-zero blocksize specified!");
      return 0;
    }
    if (size <= 8 || size - 8 > m_f.left()) return 0;  // no samples, or more than the file holds
    const uint32_t n = size - 8;
    m_samples.p = allocSoundBlock(n, false);
    if (!m_samples.p) {
      AfxMessageBox("Not enough memory!");
      return 0;
    }
    if (!m_f.read(m_samples.p, n)) {
      std::free(m_samples.release());
      return 0;
    }
    m_sampleBytes = n;
    if (size & 1) m_f.skip(1);
    return n;
  }

  int parse(char*& data, DWORD* size, WAVEFORMATEX* format) {
    unsigned char id[4];
    if (!m_f.read(id, 4)) return 0;
    if (std::memcmp(id, "FORM", 4) != 0) {
      AfxMessageBox("File head does not start with magic word");
      return 0;
    }
    if (!readSize(m_formSize)) return 0;
    if (!m_f.read(id, 4)) {
      AfxMessageBox("Cannot read AIFF type!");
      return 0;
    }
    if (std::memcmp(id, "AIFF", 4) == 0) {
      m_aifc = false;
    } else if (std::memcmp(id, "AIFC", 4) == 0) {
      AfxMessageBox("File is compressed!");
      m_aifc = true;
    } else {
      AfxMessageBox("File header does not specify AIFF OR AIFC type!");
      return 0;
    }
    int comms = 0, ssnds = 0;
    while (m_f.read(id, 4)) {
      if (std::memcmp(id, "COMM", 4) == 0) {
        if (!readComm()) return 0;
        if (m_aifc) {
          unsigned char compression[4];
          if (!m_f.read(compression, 4)) {
            AfxMessageBox("Read compress ID error!");
            return 0;
          }
          if (m_commSize < 22 || !m_f.skip(m_commSize - 22 + (m_commSize & 1))) return 0;
        } else {
          ++comms;
        }
      } else if (std::memcmp(id, "SSND", 4) == 0) {
        if (ssnds > 0) return 0;  // a second sample chunk: which one is the sound is unknown
        if (!readSsnd()) return 0;
        ++ssnds;
      } else if (std::memcmp(id, "FVER", 4) == 0) {
        uint32_t chunk;
        if (!readSize(chunk)) return 0;
        unsigned char v[4];
        if (!m_f.read(v, 4)) {
          AfxMessageBox("Cannot read AIFF file version error!");
          return 0;
        }
        AfxMessageBox(be32(v) == 0xA2805140u ? "AIFC version 1!" : "Unknown AIFC file version!");
        if (chunk > 4 && !m_f.skip(chunk - 4 + (chunk & 1))) break;
      } else {
        uint32_t chunk;
        if (!readSize(chunk)) return 0;
        if (!m_f.skip(static_cast<uint64_t>(chunk) + (chunk & 1))) break;
      }
      if (comms > 1) return 0;
    }
    if (comms != 1 || ssnds != 1) return 0;
    // Whole frames of the COMM chunk's count; the sample chunk must hold them all.
    const uint32_t align = m_channels * (m_bits / 8);
    const uint64_t bytes = static_cast<uint64_t>(m_frames) * align;
    if (bytes == 0 || bytes > m_sampleBytes) {
      AfxMessageBox("Suspicious size!");
      return 0;
    }
    unsigned char* s = reinterpret_cast<unsigned char*>(m_samples.p);
    if (m_bits == 16) {
      for (uint64_t i = 0; i + 1 < bytes; i += 2) std::swap(s[i], s[i + 1]);
    } else {
      // In memory 8-bit samples are unsigned with 128 as zero, as in WAV files.
      for (uint64_t i = 0; i < bytes; ++i) s[i] ^= 0x80;
    }
    WAVEFORMATEX w{};
    w.wFormatTag = WAVE_FORMAT_PCM;
    w.nChannels = static_cast<WORD>(m_channels);
    w.nSamplesPerSec = static_cast<DWORD>(m_rate);
    w.nBlockAlign = static_cast<WORD>(align);
    w.nAvgBytesPerSec = w.nSamplesPerSec * align;
    w.wBitsPerSample = static_cast<WORD>(m_bits);
    data = m_samples.release();
    *size = static_cast<DWORD>(bytes);
    *format = w;
    return 1;
  }

 private:
  BoundedFile& m_f;
  uint32_t m_formSize = 0;
  bool m_aifc = false;
  uint32_t m_frames = 0;
  int m_channels = 0;
  int m_bits = 0;
  double m_rate = 0;
  uint32_t m_commSize = 0;
  HeapBlock m_samples;
  uint32_t m_sampleBytes = 0;
};

}  // namespace

CSndDataRead::CSndDataRead() = default;
CSndDataRead::~CSndDataRead() = default;

CSndDataRead01Wav::CSndDataRead01Wav() = default;

CSndDataRead01Wav::~CSndDataRead01Wav() {
  if (m_freeOnDestruction) _cleanWaveData();
}

void CSndDataRead01Wav::_cleanWaveData() {
  std::free(m_pData);
  m_pData = nullptr;
  m_dataSize = 0;
}

void CSndDataRead01Wav::handOut(char*& data, DWORD* size, WAVEFORMATEX* format) {
  data = m_pData;
  *size = m_dataSize;
  *format = m_wfx;
}

int CSndDataRead01Wav::openFileSndWave(CString path, char*& data, DWORD* size, WAVEFORMATEX* format) {
  BoundedFile f;
  if (!f.open(path)) {
    AfxMessageBox("Failed to open sound file");
    return 0;
  }
  unsigned char head[12];
  if (!f.read(head, 12) || std::memcmp(head, "RIFF", 4) != 0 || std::memcmp(head + 8, "WAVE", 4) != 0) return 0;
  WAVEFORMATEX w{};
  uint32_t n = 0;
  if (seekWaveData([&f](void* b, uint64_t k) { return f.read(b, k); }, [&f](uint64_t k) { return f.skip(k); }, w, n,
                   nullptr)) {
    // Whole frames only; the data must all be in the file.
    const uint32_t bytes = n - n % w.nBlockAlign;
    if (bytes == 0 || n > f.left()) return 0;
    HeapBlock samples;
    samples.p = allocSoundBlock(bytes, false);
    if (!samples.p || !f.read(samples.p, bytes)) return 0;
    _cleanWaveData();
    m_pData = samples.release();
    m_dataSize = bytes;
    m_wfx = w;
    handOut(data, size, format);
    return 1;
  }
  return 0;
}

CSndDataRead02AIFF::~CSndDataRead02AIFF() = default;

int CSndDataRead02AIFF::openFileSndAiff(CString path, char*& data, DWORD* size, WAVEFORMATEX* format) {
  if (path.IsEmpty()) {
    AfxMessageBox("Is file path or name  wrong!?");
    return 0;
  }
  BoundedFile f;
  if (!f.open(path)) {
    AfxMessageBox("Open AIFF file error!");
    return 0;
  }
  AiffParse parse(f);
  char* samples = nullptr;
  DWORD n = 0;
  WAVEFORMATEX w{};
  if (!parse.parse(samples, &n, &w)) return 0;
  _cleanWaveData();
  m_pData = samples;
  m_dataSize = n;
  m_wfx = w;
  handOut(data, size, format);
  return 1;
}

CSndDataRead03AU::~CSndDataRead03AU() = default;

CSndDataReadqv::~CSndDataReadqv() = default;

int CSndDataReadqv::openSndFile(CString path, char*& data, DWORD* size, WAVEFORMATEX* format, bool freeOnDestruction) {
  data = nullptr;
  *size = 0;
  *format = WAVEFORMATEX{};
  // The buffer of an earlier read stays with the caller unless this reader was to free it.
  if (m_freeOnDestruction) _cleanWaveData();
  m_pData = nullptr;
  m_dataSize = 0;
  // Case-blind: a file named .Wav or .Aiff is a sound file too and must not be refused.
  const CString lower = lowerAscii(path);
  const int n = lower.GetLength();
  auto near = [&](const char* ext, int back) {
    const int at = lower.Find(ext);
    return at >= 0 && at >= n - back;
  };
  int result = 0;
  if (near(".wav", 5))
    result = openFileSndWave(path, data, size, format);
  else if (near(".aif", 5) || near(".afc", 5) || near(".aiff", 6))
    result = openFileSndAiff(path, data, size, format);
  m_freeOnDestruction = freeOnDestruction;
  if (!result || !data || *size == 0) {
    data = nullptr;
    *size = 0;
    *format = WAVEFORMATEX{};
    return 0;
  }
  return 1;
}

// ---------------------------------------------------------------------------------------------
// CSndDataReadqvStream

CSndDataReadqvStream::CSndDataReadqvStream() = default;

CSndDataReadqvStream::~CSndDataReadqvStream() { closeSndFileMmio(); }

void CSndDataReadqvStream::closeSndFileMmio() {
  if (m_file) {
    try {
      m_file->Close();
    } catch (...) {
    }
    m_file.reset();
  }
  m_left = 0;
}

int CSndDataReadqvStream::initStream2Read(CString path, DWORD* size, WAVEFORMATEX* format) {
  closeSndFileMmio();
  _cleanWaveData();
  m_wfx = WAVEFORMATEX{};
  auto file = std::make_unique<CFile>();
  uint64_t length = 0;
  try {
    if (!file->Open(path, CFile::modeRead | CFile::typeBinary)) file.reset();
    else length = file->GetLength();
  } catch (...) {
    file.reset();
  }
  if (!file) {
    AfxMessageBox("Failed to open sound file");
    return 0;
  }
  uint64_t pos = 0;
  auto read = [&](void* b, uint64_t n) {
    if (n > length - pos) return false;
    try {
      if (file->Read(b, static_cast<size_t>(n)) != n) return false;
    } catch (...) {
      return false;
    }
    pos += n;
    return true;
  };
  auto skip = [&](uint64_t n) {
    if (n > length - pos) return false;
    pos += n;
    try {
      file->Seek(static_cast<LONGLONG>(pos), CFile::begin);
    } catch (...) {
      return false;
    }
    return true;
  };
  unsigned char head[12];
  if (!read(head, 12) || std::memcmp(head, "RIFF", 4) != 0 || std::memcmp(head + 8, "WAVE", 4) != 0) {
    AfxMessageBox("Open file is not wave sound file");
    return 0;
  }
  WAVEFORMATEX w{};
  uint32_t n = 0;
  // The 16-byte format chunk of most PCM writers is taken (extra size 0): refused, the stream
  // players could not play the most common WAV files.
  if (seekWaveData(read, skip, w, n, "Open sound file is not WAVEFORMATEX ?")) {
    // What the file holds of the chunk, in whole frames.
    const uint64_t inFile = std::min<uint64_t>(n, length - pos);
    const DWORD bytes = static_cast<DWORD>(inFile - inFile % w.nBlockAlign);
    if (bytes == 0) return 0;
    m_file = std::move(file);
    m_dataStart = pos;
    m_dataSize = bytes;
    m_left = bytes;
    m_wfx = w;
    *size = bytes;
    *format = w;
    return 1;
  }
  return 0;
}

int CSndDataReadqvStream::readNewData(char* buffer, DWORD* length) {
  if (!m_file) {
    AfxMessageBox("Get mmioinfo error");
    return 0;
  }
  const DWORD n = std::min(m_left, *length);
  try {
    if (n > 0 && m_file->Read(buffer, n) != n) return 0;
  } catch (...) {
    return 0;
  }
  *length = n;
  m_left -= n;
  return 1;
}

int CSndDataReadqvStream::resetDataRead() {
  if (!m_file) {
    AfxMessageBox("Reset read sound file position error");
    return 0;
  }
  try {
    m_file->Seek(static_cast<LONGLONG>(m_dataStart), CFile::begin);
  } catch (...) {
    AfxMessageBox("Reset read sound file position error");
    return 0;
  }
  m_left = m_dataSize;
  return 1;
}
