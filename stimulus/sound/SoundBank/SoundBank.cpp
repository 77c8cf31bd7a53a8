// The sound object: buffer edits under the sound data key, block arithmetic, recording buffer,
// cut and crop, the "SOUNDBANKX" archive and the deep copy.
#include "stimulus/sound/SoundBank/SoundBank.h"

#include "afx/Archive.h"
#include "afx/Exception.h"
#include "afx/HugePages.h"
#include "afx/MessageBox.h"
#include "afxui/Gdi.h"
#include "stimulus/sound/SoundBank/DlgSndDataInfo.h"

#include <chrono>
#include <cstdlib>
#include <cstring>
#include <malloc.h>
#include <utility>

namespace {

// Keeps one malloc'd block of samples with its wave format and display settings, and edits,
// records, archives and copies it. Insert, cut and crop build the new block first, then free the
// old one and pass pointer and size to installData(), so a failed allocation leaves the samples
// alone. Cut, crop and the selection count in blocks, other sizes in bytes; a block holds one
// sample per channel, 4 bytes for 16-bit stereo. setWaveData() and insertData() swap the block
// while holding the sound data key.
constexpr int kVersion2004 = 20040320;
// Both versions have the same field order; they differ in the zoom factors, read as int32 for
// kVersion2004 and as float for this one, which is the version written.
constexpr int kVersion2006 = 20060202;
const CString kTag("SOUNDBANKX");

}  // namespace

bool isSupportedSoundFormat(const WAVEFORMATEX& wfx) {
  if (wfx.nChannels < 1 || wfx.nChannels > 2) return false;
  if (wfx.wBitsPerSample != 8 && wfx.wBitsPerSample != 16) return false;
  // The block size must follow from the other two fields: 8-bit mono gives 1, 16-bit stereo 2 * 16
  // / 8 = 4. A zero, by which other methods would divide, is thereby refused.
  return wfx.nBlockAlign == wfx.nChannels * wfx.wBitsPerSample / 8;
}

// ---------------------------------------------------------------------------------------------
// CSoundBank1

CSoundBank1::CSoundBank1() = default;

// Every block handed over to the object must therefore come from malloc, calloc or realloc.
CSoundBank1::~CSoundBank1() { std::free(m_pData); }

// An incomplete last block is not counted: 10 bytes in blocks of 4 give 2.
uint32_t CSoundBank1::getDataSizeBlocks() const {
  if (m_wfx.nBlockAlign == 0 || m_dataSize < m_wfx.nBlockAlign) return 0;
  return m_dataSize / m_wfx.nBlockAlign;
}

// The usable size can be larger than the size asked for, so it is an upper bound for m_dataSize
// and not a measure of the sound.
size_t CSoundBank1::allocatedSize() const { return m_pData ? malloc_usable_size(m_pData) : 0; }

int CSoundBank1::setWaveFormatex(WAVEFORMATEX wfx) {
  m_wfx = wfx;
  return 1;
}

int CSoundBank1::isWaveFormatexSame(WAVEFORMATEX wfx) const {
  return m_wfx.wFormatTag == wfx.wFormatTag && m_wfx.nChannels == wfx.nChannels &&
                 m_wfx.nSamplesPerSec == wfx.nSamplesPerSec && m_wfx.nAvgBytesPerSec == wfx.nAvgBytesPerSec &&
                 m_wfx.nBlockAlign == wfx.nBlockAlign && m_wfx.wBitsPerSample == wfx.wBitsPerSample &&
                 m_wfx.cbSize == wfx.cbSize
             ? 1
             : 0;
}

// The check made before selections are handed out and before cut and crop; each failure shows its
// own message.
int CSoundBank1::checkSndData() {
  // The signed 64-bit difference cannot wrap when the data is smaller than a block. More than one
  // block is required: with 4-byte blocks, 4 bytes are refused and 8 pass.
  if (static_cast<int64_t>(m_dataSize) - static_cast<int64_t>(m_wfx.nBlockAlign) <= 0 || !m_pData) {
    AfxMessageBox("No sound data");
    return 0;
  }
  // A block size of 0 gets past the test above, so it is caught here before the modulo.
  if (m_wfx.nBlockAlign == 0 || m_dataSize % m_wfx.nBlockAlign != 0) {
    AfxMessageBox("Data seems not correctly aligned");
    return 0;
  }
  // A size beyond the allocation would make later copies read past its end.
  if (allocatedSize() < m_dataSize) {
    AfxMessageBox("Sound data size error");
    return 0;
  }
  return 1;
}

// With copy set, the caller keeps bytes; without it, the object takes the block over and will free
// it. A null pointer, or a copy of size 0, empties the sound and still returns 1.
int CSoundBank1::setWaveData(char* bytes, uint32_t size, int copy) {
  // The copy is made before anything is freed, so a failed allocation keeps the old samples.
  char* fresh = bytes;
  if (copy) {
    fresh = nullptr;
    if (bytes && size > 0) {
      fresh = static_cast<char*>(std::malloc(size));
      if (!fresh) {
        AfxMessageBox("Not enough memory");
        return 0;
      }
      std::memcpy(fresh, bytes, size);
    }
  }
  if (!getSndDataKey(INFINITE)) {
    // Only the private copy is freed; without copy the block still belongs to the caller.
    if (copy) std::free(fresh);
    return 0;
  }
  std::free(m_pData);
  installData(fresh, fresh ? size : 0);
  setSoundDataKey();
  return 1;
}

// The first piece becomes the whole sound; later ones are inserted at the end.
int CSoundBank1::appendData(const char* bytes, uint32_t size) {
  if (!bytes || size == 0) return 0;
  if (!m_pData || m_dataSize == 0) return setWaveData(const_cast<char*>(bytes), size, 1);
  return insertData(bytes, m_dataSize, size);
}

// position counts bytes, and one past the end means append. Inserting 4 bytes at 8 into 16 copies
// 8 old, 4 new and 8 old bytes, 20 in all.
int CSoundBank1::insertData(const char* bytes, uint32_t position, uint32_t size) {
  if (!bytes || size == 0) return 0;
  if (!m_pData || m_dataSize == 0) return setWaveData(const_cast<char*>(bytes), size, 1);
  // Summed in 64 bits because total is 32 bits wide: 0xFFFFFFF0 + 0x20 would wrap to 0x10 and the
  // copies would overrun a tiny block.
  if (static_cast<uint64_t>(m_dataSize) + size > 0xFFFFFFFFull) {
    AfxMessageBox("Not enough memory");
    return 0;
  }
  if (position > m_dataSize) position = m_dataSize;
  const uint32_t total = m_dataSize + size;
  char* fresh = static_cast<char*>(std::malloc(total));
  if (!fresh) {
    AfxMessageBox("Not enough memory");
    return 0;
  }
  if (!getSndDataKey(INFINITE)) {
    std::free(fresh);
    return 0;
  }
  // All three copies precede the free, so bytes may even point into the current samples.
  std::memcpy(fresh, m_pData, position);
  std::memcpy(fresh + position, bytes, size);
  std::memcpy(fresh + position + size, m_pData + position, m_dataSize - position);
  std::free(m_pData);
  installData(fresh, total);
  setSoundDataKey();
  return 1;
}

// Gives a pointer into the object's own block, not a copy: the next edit that replaces the block
// invalidates it. whole ignores the selection.
int CSoundBank1::getBlockDataPointer(char** data, uint32_t* size, int whole) {
  *data = nullptr;
  *size = 0;
  if (!checkSndData() || !m_pData || m_dataSize == 0) return 0;
  if (whole) {
    *data = m_pData;
    *size = m_dataSize;
    return 1;
  }
  const int64_t align = m_wfx.nBlockAlign;
  const int64_t begin = static_cast<int64_t>(m_selBegin) * align;
  if (m_selBegin >= 0 && begin < static_cast<int64_t>(m_dataSize) - align) {
    *data = m_pData + begin;
    int64_t length = static_cast<int64_t>(m_dataSize) - begin;
    // m_selEnd is exclusive. In 40 bytes of 4-byte blocks, selection 2 to 5 gives offset 8 and 12
    // bytes; with an end not above the begin, all 32 bytes from offset 8 are given.
    if (m_selBegin < m_selEnd) length = std::min<int64_t>(length, (static_cast<int64_t>(m_selEnd) - m_selBegin) * align);
    *size = static_cast<uint32_t>(length);
    return 1;
  }
  return 0;
}

int CSoundBank1::getSndDataRange(int16_t* minValue, int16_t* maxValue) const {
  *minValue = 0;
  *maxValue = 0;
  if (!m_pData || m_dataSize == 0) return 0;
  // Both limits start at 0, so the range always includes it: samples 5 and 9 give 0 and 9.
  int lo = 0, hi = 0;
  auto take = [&](int v) {
    if (v > hi)
      hi = v;
    else if (v < lo)
      lo = v;
  };
  if (m_wfx.wBitsPerSample == 16) {
    // An odd last byte is left out: 5 bytes hold 2 samples.
    const uint32_t n = m_dataSize / 2;
    for (uint32_t i = 0; i < n; ++i) {
      int16_t v;
      // memcpy reads the sample without assuming anything about the buffer's type or alignment.
      std::memcpy(&v, m_pData + 2 * i, 2);
      take(v);
    }
  } else if (m_wfx.wBitsPerSample == 8) {
    // 8-bit samples are unsigned; as a signed char, 200 would be taken as -56.
    for (uint32_t i = 0; i < m_dataSize; ++i) take(static_cast<unsigned char>(m_pData[i]));
  } else {
    return 0;
  }
  *minValue = static_cast<int16_t>(lo);
  *maxValue = static_cast<int16_t>(hi);
  return 1;
}

// Takes the key; every successful call needs one setSoundDataKey() from the same thread.
int CSoundBank1::getSndDataKey(DWORD timeout) {
  if (timeout == INFINITE) {
    // INFINITE has its own branch because, taken as milliseconds, it would end after about 49
    // days.
    m_sndDataKey.lock();
  } else if (!m_sndDataKey.try_lock_for(std::chrono::milliseconds(timeout))) {
    AfxMessageBox("getSndDataKey WAIT_TIMEOUT\n");
    return 0;
  }
  // Changed only while the lock is held. The owner is recorded by the first of nested calls, and
  // the depth counts the rest.
  if (m_keyDepth++ == 0) m_keyOwner.store(std::this_thread::get_id());
  return 1;
}

// Releases one level of the key taken with getSndDataKey().
int CSoundBank1::setSoundDataKey() {
  // Only the owner may release; releasing a key held elsewhere would break the lock.
  if (m_keyOwner.load() != std::this_thread::get_id() || m_keyDepth == 0) {
    AfxMessageBox("Release sound data key error");
    return 0;
  }
  // The owner is cleared before the unlock: afterwards another thread may already have stored its
  // own id, which would be wiped.
  if (--m_keyDepth == 0) m_keyOwner.store(std::thread::id());
  m_sndDataKey.unlock();
  return 1;
}

int CSoundBank1::_cleanData() {
  std::free(m_pData);
  installData(nullptr, 0);
  return 1;
}

// ---------------------------------------------------------------------------------------------
// CSoundBank2Show

CSoundBank2Show::CSoundBank2Show()
    : m_pPenLeft(new CPen(PS_SOLID, 1, 0x0000FF)), m_pPenRight(new CPen(PS_SOLID, 1, 0xFF0000)) {}

// The pens belong to the object. Loading an archive may have replaced those made by the
// constructor.
CSoundBank2Show::~CSoundBank2Show() {
  delete m_pPenLeft;
  delete m_pPenRight;
}

// ---------------------------------------------------------------------------------------------
// CSoundBank3Record

CSoundBank3Record::~CSoundBank3Record() = default;

// Asks only when there is something to lose; both No and Cancel keep the old data and return 0.
int CSoundBank3Record::checkOldData() {
  if (m_pData || m_dataSize > 0) {
    if (AfxMessageBox("Recording new data will delete the old data,would you like to continue?", MB_YESNOCANCEL) !=
        IDYES)
      return 0;
  }
  _cleanData();
  return 1;
}

// The question comes before the new format is set, so a refusal leaves the old samples with their
// own format. The format must in turn precede the buffer, whose size is rounded to its blocks.
int CSoundBank3Record::initRecordBuffer(uint32_t size, WAVEFORMATEX wfx, int) {
  if (!checkOldData()) return 0;
  setWaveFormatex(wfx);
  return initRecordDataBuffer(size);
}

// Frees the old block first, so any failure below leaves the object empty.
int CSoundBank3Record::initRecordDataBuffer(uint32_t size) {
  std::free(m_pData);
  installData(nullptr, 0);
  // A format without blocks holds no recording either.
  if (m_wfx.nBlockAlign == 0 || size < m_wfx.nBlockAlign) {
    AfxMessageBox("Recording sound buffer too small");
    return 0;
  }
  // Only whole blocks fit in: 10 bytes with 4-byte blocks become 8.
  const uint32_t whole = size - size % m_wfx.nBlockAlign;
  char* buffer = static_cast<char*>(std::malloc(whole));
  if (!buffer) {
    AfxMessageBox("Not enough memory");
    return 0;
  }
  // Size 0 marks a buffer that is allocated but holds no recording yet.
  installData(buffer, 0);
  return 1;
}

// As the prepared buffer has size 0, the first call replaces it with a copy of bytes, and later
// calls append to that.
int CSoundBank3Record::insertNewRecordDataDSnd(const char* bytes, uint32_t size) { return appendData(bytes, size); }

// size is the total written from the start of the buffer; it replaces m_dataSize and is not added
// to it.
int CSoundBank3Record::insertNewRecordDataW32(uint32_t size) {
  // The recorder wrote into the prepared buffer: it cannot have written past its end.
  if (!m_pData || size > allocatedSize()) return 0;
  m_dataSize = size;
  return 1;
}

// Gives back the part of the buffer that was not recorded into.
int CSoundBank3Record::recordEndProcess() {
  if (!m_pData) return 1;
  // An empty recording is freed here, which also keeps a size of 0 away from realloc().
  if (m_dataSize == 0) return _cleanData();
  // On failure realloc() leaves the old block valid, so m_pData is overwritten only after the
  // check.
  char* shrunk = static_cast<char*>(std::realloc(m_pData, m_dataSize));
  if (!shrunk) {
    AfxMessageBox("expand record sound data error");
    return 0;
  }
  m_pData = shrunk;
  return 1;
}

// ---------------------------------------------------------------------------------------------
// CSoundBank6Edit

CSoundBank6Edit::~CSoundBank6Edit() = default;

int CSoundBank6Edit::getSelectBlock(int* begin, int* end) const {
  *begin = m_selBegin;
  *end = m_selEnd;
  return m_selEnd - m_selBegin;
}

// Brings the selection back inside the sound after its length changed: with 3 blocks left, a
// selection of 4 to 7 becomes 2 to 2. An empty sound gets 0 to 0.
void CSoundBank6Edit::updateSndDataParameters() {
  const int last = static_cast<int>(getDataSizeBlocks()) - 1;
  auto clamp = [last](int v) { return v > last ? last : (v < 0 ? 0 : v); };
  m_selBegin = last < 0 ? 0 : clamp(m_selBegin);
  m_selEnd = last < 0 ? 0 : clamp(m_selEnd);
  if (m_selBegin > m_selEnd) m_selBegin = m_selEnd;
}

// A begin or end of -1 stands for the matching end of the current selection. Returns true when the
// samples can be edited.
bool CSoundBank6Edit::editRange(int& begin, int& end) {
  if (begin == -1) begin = m_selBegin;
  if (end == -1) end = m_selEnd;
  if (checkSndData()) return true;
  AfxMessageBox("Sound data error");
  return false;
}

// Returns the number of blocks in the sound, or 0 after showing noData, which callers treat as the
// signal to stop.
int CSoundBank6Edit::clampToBlocks(int& begin, int& end, const char* noData) {
  const int blocks = static_cast<int>(getDataSizeBlocks());
  if (!m_pData || m_dataSize == 0 || blocks == 0) {
    AfxMessageBox(noData);
    return 0;
  }
  if (begin < 0) begin = 0;
  if (end > blocks) end = blocks - 1;
  return blocks;
}

// Removes the blocks from begin up to, but not including, end.
int CSoundBank6Edit::cutSelectBlock(int begin, int end) {
  if (!editRange(begin, end)) return 0;
  if (begin >= end) {
    AfxMessageBox("Cut 0 length data");
    return 0;
  }
  const int blocks = clampToBlocks(begin, end, "No data for copy");
  if (blocks == 0) return 0;
  if (begin < 1 && end >= blocks - 1) return _cleanData();
  // Tested again because the limits may have moved: 12 to 20 in a sound of 10 blocks passes the
  // first test and is empty now.
  if (begin >= end) {
    AfxMessageBox("Cut 0 length data");
    return 0;
  }
  const size_t align = m_wfx.nBlockAlign;
  // Cutting 2 to 5 out of 10 blocks keeps 2 + 10 - 5 = 7, or 28 bytes with 4-byte blocks.
  const size_t kept = static_cast<size_t>(begin + blocks - end) * align;
  char* fresh = static_cast<char*>(std::malloc(kept));
  if (!fresh) {
    AfxMessageBox("Allocating memory error");
    return 0;
  }
  std::memcpy(fresh, m_pData, begin * align);
  std::memcpy(fresh + begin * align, m_pData + end * align, (blocks - end) * align);
  std::free(m_pData);
  installData(fresh, static_cast<uint32_t>(kept));
  updateSndDataParameters();
  return 1;
}

// Keeps the blocks from begin up to, but not including, end, and drops the rest.
int CSoundBank6Edit::cropSelectBlock(int begin, int end) {
  if (!editRange(begin, end)) return 0;
  // Unlike a cut, an empty crop range can go ahead: after a Yes everything is dropped and the call
  // counts as a success.
  if (begin >= end) {
    if (AfxMessageBox("Cut 0 length data", MB_YESNO) != IDYES) return 0;
    _cleanData();
    updateSndDataParameters();
    return 1;
  }
  const int blocks = clampToBlocks(begin, end, "No data for crop");
  if (blocks == 0) return 0;
  if (begin < 1 && end >= blocks - 1) return 1;
  if (begin >= end) {
    AfxMessageBox("No data for crop");
    return 0;
  }
  const size_t align = m_wfx.nBlockAlign;
  // Cropping to 2 to 5 with 4-byte blocks keeps 12 bytes, starting at offset 8.
  const size_t kept = static_cast<size_t>(end - begin) * align;
  char* fresh = static_cast<char*>(std::malloc(kept));
  if (!fresh) {
    AfxMessageBox("Allocating memory error");
    return 0;
  }
  std::memcpy(fresh, m_pData + begin * align, kept);
  std::free(m_pData);
  installData(fresh, static_cast<uint32_t>(kept));
  updateSndDataParameters();
  return 1;
}

// ---------------------------------------------------------------------------------------------
// CSoundBank9File

CSoundBank9File::~CSoundBank9File() = default;

namespace {

// Writes a lone 0 for a missing pen, or 1 followed by colour, style and both widths. loadPen()
// relies on this order.
void storePen(CArchive& ar, const CPen* pen) {
  if (!pen || !pen->isCreated()) {
    ar << static_cast<uint32_t>(0);
    return;
  }
  const LOGPEN& lp = pen->logPen();
  ar << static_cast<uint32_t>(1) << static_cast<uint32_t>(lp.lopnColor) << static_cast<uint32_t>(lp.lopnStyle)
     << static_cast<int32_t>(lp.lopnWidth.x) << static_cast<int32_t>(lp.lopnWidth.y);
}

// Holds a pen's values until the whole record has been read; only then does replacePen() create a
// pen from them.
struct LoadedPen {
  uint32_t present = 0;
  uint32_t colour = 0;
  uint32_t style = 0;
  int32_t widthX = 0;
  int32_t widthY = 0;
};

void loadPen(CArchive& ar, LoadedPen& pen) {
  ar >> pen.present;
  if (pen.present) ar >> pen.colour >> pen.style >> pen.widthX >> pen.widthY;
}

// A record without a pen keeps the present one. widthY is read to keep the archive position right,
// but the new pen uses widthX alone.
void replacePen(CPen*& pen, const LoadedPen& loaded) {
  if (!loaded.present) return;
  delete pen;
  pen = new CPen(static_cast<int>(loaded.style), loaded.widthX, loaded.colour);
}

}  // namespace

// Writes or reads one record, depending on the archive's direction.
int CSoundBank9File::serialize(CArchive& ar) {
  if (ar.IsStoring()) {
    ar << kTag << static_cast<int32_t>(kVersion2006);
    // The archive has its own field order and widths, set by the casts; loadFields() must read
    // exactly the same sequence.
    ar << m_wfx.cbSize << static_cast<uint32_t>(m_wfx.nAvgBytesPerSec) << m_wfx.nBlockAlign << m_wfx.nChannels
       << static_cast<uint32_t>(m_wfx.nSamplesPerSec) << m_wfx.wBitsPerSample << m_wfx.wFormatTag;
    // The size and the flag are separate because a block may exist with no bytes in it.
    const uint32_t size = m_pData ? m_dataSize : 0;
    ar << size << static_cast<uint32_t>(m_pData ? 1 : 0);
    if (m_pData) ar.Write(m_pData, size);
    ar << static_cast<int32_t>(m_baseLineYL) << static_cast<int32_t>(m_baseLineYR) << static_cast<int32_t>(m_maxYL)
       << static_cast<int32_t>(m_maxYR);
    storePen(ar, m_pPenLeft);
    storePen(ar, m_pPenRight);
    ar << static_cast<int32_t>(m_baseLineX) << static_cast<int32_t>(m_maxX) << m_zoomY << m_zoomX
       << static_cast<int32_t>(m_firstShownBlock) << static_cast<uint32_t>(m_labelColor);
    return 1;
  }
  try {
    CString tag;
    ar >> tag;
    if (tag != kTag) {
      AfxMessageBox("CSoundBankx: bad format!");
      return 0;
    }
    int32_t version = 0;
    ar >> version;
    if (version == kVersion2004) return serialize2004_03_20(ar);
    if (version == kVersion2006) return serialize2006_02_2(ar);
    // An unknown version is refused without a message and before anything in the object changes.
    return 0;
  } catch (const CArchiveException&) {
    AfxMessageBox("CSoundBankx: bad format!");
    return 0;
  }
}

int CSoundBank9File::serialize2004_03_20(CArchive& ar) { return loadFields(ar, false); }

int CSoundBank9File::serialize2006_02_2(CArchive& ar) { return loadFields(ar, true); }

// Reads every field into temporaries and installs them only when the whole record was read and
// its format can be handled, so that a cut-off or damaged archive leaves the object as it was.
// Throws CArchiveException when the data ends early.
int CSoundBank9File::loadFields(CArchive& ar, bool floatZoom) {
  WAVEFORMATEX wfx{};
  uint32_t avg = 0, rate = 0, size = 0, hasSamples = 0;
  ar >> wfx.cbSize >> avg >> wfx.nBlockAlign >> wfx.nChannels >> rate >> wfx.wBitsPerSample >> wfx.wFormatTag;
  wfx.nAvgBytesPerSec = avg;
  wfx.nSamplesPerSec = rate;
  ar >> size >> hasSamples;
  // Frees the loaded samples on every early return and on a thrown exception, until they are
  // handed over below.
  struct Freer {
    char* p = nullptr;
    ~Freer() { std::free(p); }
  } samples;
  if (hasSamples) {
    // A record with no sample bytes may carry any format, including an all-zero one.
    if (size > 0 && !isSupportedSoundFormat(wfx)) {
      AfxMessageBox("CSoundBankx: bad format!");
      return 0;
    }
    // The size comes from the file: no more than the file still holds is allocated.
    if (!ar.CanHold(size, 1)) throw CArchiveException(CArchiveException::endOfFile);
    // At least one byte is allocated, so a null result can only mean a lack of memory.
    samples.p = static_cast<char*>(std::malloc(size ? size : 1));
    if (!samples.p) {
      AfxMessageBox("Not enough memory");
      return 0;
    }
    ar.ReadExact(samples.p, size);
  }
  int32_t baseYL, baseYR, maxYL, maxYR, baseX, maxX, first;
  uint32_t label;
  LoadedPen left, right;
  float zoomY = 0, zoomX = 0;
  ar >> baseYL >> baseYR >> maxYL >> maxYR;
  loadPen(ar, left);
  loadPen(ar, right);
  ar >> baseX >> maxX;
  if (floatZoom) {
    ar >> zoomY >> zoomX;
  } else {
    // The older version stores whole numbers: 3 becomes 3.0f.
    int32_t zy, zx;
    ar >> zy >> zx;
    zoomY = static_cast<float>(zy);
    zoomX = static_cast<float>(zx);
  }
  ar >> first >> label;

  // Reading is complete; the object is changed from this line on.
  std::free(m_pData);
  if (samples.p) {
    // The exchange leaves null in samples, so its destructor does not free the block just
    // installed.
    installData(std::exchange(samples.p, nullptr), size);
  } else {
    installData(nullptr, 0);
  }
  m_wfx = wfx;
  m_baseLineYL = baseYL;
  m_baseLineYR = baseYR;
  m_maxYL = maxYL;
  m_maxYR = maxYR;
  replacePen(m_pPenLeft, left);
  replacePen(m_pPenRight, right);
  m_baseLineX = baseX;
  m_maxX = maxX;
  m_zoomY = zoomY;
  m_zoomX = zoomX;
  m_firstShownBlock = first;
  m_labelColor = label;
  return 1;
}

// ---------------------------------------------------------------------------------------------
// CSoundBankx

CSoundBankx::CSoundBankx() = default;

CSoundBankx::~CSoundBankx() = default;

CSoundBankx& CSoundBankx::operator=(const CSoundBankx& other) {
  // Without this test, assigning an object to itself would needlessly copy and replace its
  // samples.
  if (this == &other) return *this;
  // The copy is built first, so the source's bytes are read before anything here is freed.
  char* fresh = nullptr;
  // Stays 0 when the allocation fails, so the target ends up with no samples but still takes the
  // source's format.
  uint32_t size = 0;
  if (other.m_pData && other.m_dataSize > 0) {
    fresh = static_cast<char*>(std::malloc(other.m_dataSize));
    if (fresh) {
      std::memcpy(fresh, other.m_pData, other.m_dataSize);
      size = other.m_dataSize;
    } else {
      AfxMessageBox("Allocate memory error");
    }
  }
  std::free(m_pData);
  installData(fresh, size);
  m_wfx = other.m_wfx;
  m_baseLineX = other.m_baseLineX;
  m_zoomY = other.m_zoomY;
  m_zoomX = other.m_zoomX;
  return *this;
}

// Takes over bytes, which must be a block that free() accepts. Passing the current block is
// allowed: it is not freed, and only its size and format change.
int CSoundBankx::setNewSndData(char* bytes, uint32_t size, WAVEFORMATEX wfx) {
  if (bytes != m_pData) std::free(m_pData);
  installData(bytes, bytes ? size : 0);
  m_wfx = wfx;
  return 1;
}

int CSoundBankx::setSndData2Pt(char* bytes, uint32_t size, WAVEFORMATEX wfx) {
  if (!setWaveData(bytes, size, 1)) return 0;
  // The format is set only after the copy succeeded, so a failure leaves the old samples with the
  // format that describes them.
  m_wfx = wfx;
  return 1;
}

int CSoundBankx::resetDSndRecord() { return _cleanData(); }

CString CSoundBankx::dataInfoText() const {
  CString text, line;
  text = m_wfx.wFormatTag == WAVE_FORMAT_PCM ? CString("Sound format PCM \n") : CString("Non PCM sound format \n");
  line.Format(CString("Sound data size:%d byte\n"), static_cast<int>(m_dataSize));
  text += line;
  // A byte rate of 0 would make the division below meaningless, so a time of 0 is shown.
  if (m_wfx.nAvgBytesPerSec == 0) {
    line.Format(CString("nAvgBytesPerSec <= 0, Play time:%f ms\n"), 0.0);
  } else {
    // For example, 88200 bytes at 176400 bytes per second give 500 ms.
    const float ms = static_cast<float>(m_dataSize) / static_cast<float>(m_wfx.nAvgBytesPerSec) * 1000.0f;
    line.Format(CString("Play time:%f ms\n"), static_cast<double>(ms));
  }
  text += line;
  line.Format(CString("Channel:%d\n"), static_cast<int>(m_wfx.nChannels));
  text += line;
  line.Format(CString("Bits per sample:%d \n"), static_cast<int>(m_wfx.wBitsPerSample));
  text += line;
  line.Format(CString("Sampling rate:%d \n"), static_cast<int>(m_wfx.nSamplesPerSec));
  text += line;
  line.Format(CString("Data block align:%d \n"), static_cast<int>(m_wfx.nBlockAlign));
  text += line;
  line.Format(CString("Maximum X:%d \n"), m_maxX);
  text += line;
  line.Format(CString("Maximum YL:%d\n"), m_maxYL);
  text += line;
  line.Format(CString("Maximum YR:%d \n"), m_maxYR);
  text += line;
  line.Format(CString("X point zoom rate:%f \n"), static_cast<double>(m_zoomX));
  text += line;
  line.Format(CString("Y point zoom rate:%f \n"), static_cast<double>(m_zoomY));
  text += line;
  return text;
}

// Shows the text in a modal dialog and returns 1 for OK and 0 for any other way out.
int CSoundBankx::showDataInfo() {
  CDlgSndDataInfoqv dialog;
  dialog.m_szInfo = dataInfoText();
  return dialog.DoModal() == IDOK ? 1 : 0;
}

char* allocSoundBlock(size_t size, bool zeroed) {
  // malloc(0) may return null, which a caller could not tell from a lack of memory.
  if (size == 0) size = 1;
  // calloc maps a large block without touching it, so the advice still comes before the faults.
  char* p = static_cast<char*>(zeroed ? std::calloc(size, 1) : std::malloc(size));
  // The last argument is 4 MiB, 4194304 bytes. The advice has to precede the first write, because
  // pages already touched have been given their memory.
  afx::adviseHugePages(p, size, size_t{4} << 20);
  return p;
}
