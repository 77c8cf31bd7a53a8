// The auditory stimulus's sound: creation, conversion to the playback format, files, the
// clipboard's sound and the "SNDSTIMPARMQV" archive.
#include "stimulus/sound/sound_to_stimulus_auditory/Snd2StimAuditoryFace.h"

#include "afx/Archive.h"
#include "afx/Exception.h"
#include "afx/MessageBox.h"
#include "stimulus/sound/sound_data_read_write/SndDataFaceWriteRead.h"
#include "stimulus/sound/sound_data_read_write/SndDataRead.h"
#include "stimulus/sound/sound_editor/SndDataClip.h"
#include "stimulus/sound/sound_process/SndDataConvert.h"

#include <cstdint>
#include <cstdlib>
#include <new>
#include <utility>

namespace {

// Written to the archive with a fixed width of 32 bits and compared for equality on loading, so
// changing it makes archives with the present value unreadable unless serialize learns to accept
// both.
constexpr int32_t kVersion = 20140908;
const char* const kTag = "SNDSTIMPARMQV";
const char* const kBadFormat = "CSnd2StimAuditoryFace09File: bad format!";

// Fills an empty pointer and leaves an existing object alone, so repeated calls do no harm. A
// failed allocation gives false instead of an exception.
template <class T>
bool create(std::unique_ptr<T>& p) {
  if (!p) p.reset(new (std::nothrow) T());
  return p != nullptr;
}

}  // namespace

// ---------------------------------------------------------------------------------------------
// CSnd2StimAuditoryFace

CSnd2StimAuditoryFace::CSnd2StimAuditoryFace() = default;

CSnd2StimAuditoryFace::~CSnd2StimAuditoryFace() = default;

// Each result goes into its own variable so that all three objects are attempted; chained with &&
// the calls would stop at the first failure. A sound that is already there keeps its data.
int CSnd2StimAuditoryFace::checkInitClass() {
  const bool sound = create(m_pSoundBank);
  const bool reader = create(m_pSndDataRead);
  const bool converter = create(m_pSndDataConvert);
  return sound && reader && converter ? 1 : 0;
}

// The converter goes first because changeStereo2Mono hands it a raw pointer to the sound, which
// must not be outlived.
int CSnd2StimAuditoryFace::cleanClass() {
  m_pSndDataConvert.reset();
  m_pSndDataRead.reset();
  m_pSoundBank.reset();
  return 1;
}

// Null stands both for no sound object and for one without data. The pointer leads into the
// sound's own buffer, so the caller must not free it or keep it once the sound changes.
char* CSnd2StimAuditoryFace::getSndData() const {
  return m_pSoundBank && m_pSoundBank->hasAudioWaveData() ? m_pSoundBank->getDataPointer() : nullptr;
}

DWORD CSnd2StimAuditoryFace::getSndDataSize() const {
  return m_pSoundBank && m_pSoundBank->hasAudioWaveData() ? m_pSoundBank->getDataSize() : 0;
}

// Without a sound the format is all zeros, and getPlayTime relies on that for its check against
// division by zero.
WAVEFORMATEX CSnd2StimAuditoryFace::getWfx() const {
  return m_pSoundBank && m_pSoundBank->hasAudioWaveData() ? m_pSoundBank->getAudioWaveDataWfx() : WAVEFORMATEX{};
}

// Assigns to this object's own sound and does not keep the caller's pointer.
int CSnd2StimAuditoryFace::setSoundBank(CSoundBankx* sound) {
  if (!sound || !checkInitClass()) return 0;
  *m_pSoundBank = *sound;
  return 1;
}

// The parameter hides the create() template inside this body, which is why the allocation is
// written out. With 0 the result may be null; ownership stays here either way.
CSoundBankx* CSnd2StimAuditoryFace::getSoundBank(int create) {
  if (create && !m_pSoundBank) m_pSoundBank.reset(new (std::nothrow) CSoundBankx());
  return m_pSoundBank.get();
}

// ---------------------------------------------------------------------------------------------
// CSnd2StimAuditoryFace01bsc

int CSnd2StimAuditoryFace01bsc::resetDSndRecord() { return m_pSoundBank ? m_pSoundBank->resetDSndRecord() : 0; }

// Seconds as bytes over bytes per second: 35280 bytes at 176400 per second give 0.2.
float CSnd2StimAuditoryFace01bsc::getPlayTime() const {
  const DWORD bytesPerSecond = getWfx().nAvgBytesPerSec;
  if (getSndDataSize() == 0 || bytesPerSecond == 0) return 0.0f;
  return static_cast<float>(getSndDataSize()) / static_cast<float>(bytesPerSecond);
}

// ---------------------------------------------------------------------------------------------
// CSnd2StimAuditoryFace02Prcs

int CSnd2StimAuditoryFace02Prcs::changeStereo2Mono() {
  // The sound is tested first because checkInitClass would otherwise create an empty one. No data,
  // or a sound that is not stereo, counts as success and changes nothing.
  if (!m_pSoundBank || !checkInitClass()) return 0;
  if (!m_pSoundBank->hasAudioWaveData()) return 1;
  if (m_pSoundBank->getAudioWaveDataWfx().nChannels == 2) {
    m_pSndDataConvert->setSoundBank(m_pSoundBank.get());
    m_pSndDataConvert->sndDataChannel2to1();
  }
  return 1;
}

int CSnd2StimAuditoryFace02Prcs::_toDefaultWfx2c16b4k() {
  // Covers a missing sound as well, so the dereference below is valid. The converter is a local
  // one; the member need not exist.
  if (!getSndData()) return 0;
  CSndDataConvertqv converter;
  converter.setSoundBank(m_pSoundBank.get());
  // Judged on the format as it was, in this order; the converter says nothing about a
  // property the sound already has, and the results of the steps are not reported.
  const WAVEFORMATEX wfx = m_pSoundBank->getAudioWaveDataWfx();
  // A mono 8-bit sound at 22050 Hz goes through all three steps, while one already in the target
  // format goes through none.
  if (wfx.nChannels != 2) converter.sndDataChannel1to2(0);
  if (wfx.wBitsPerSample != 16) converter.sndDataBitSample8To16(0);
  if (wfx.nSamplesPerSec != 44100) converter.sndDataSampleRateTo44100(0);
  return 1;
}

// ---------------------------------------------------------------------------------------------
// CSnd2StimAuditoryFace07show

int CSnd2StimAuditoryFace07show::showDataInfo() {
  if (!m_pSoundBank) {
    AfxMessageBox("No sound data!?");
    return 0;
  }
  return m_pSoundBank->showDataInfo();
}

// ---------------------------------------------------------------------------------------------
// CSnd2StimAuditoryFace09File

int CSnd2StimAuditoryFace09File::saveClipData(CSndDataClipqvx* clip, CString path) {
  if (!clip || !clip->hasClipData()) return 0;
  CSoundBankx* sound = clip->getClipSoundBankx();
  CSndDataFaceWriteReadqv file;
  return file.saveSndFile(path, sound->getDataPointer(), sound->getDataSize(), sound->getAudioWaveDataWfx());
}

int CSnd2StimAuditoryFace09File::openSndFile(CString path) {
  CSndDataFaceWriteReadqv file;
  char* data = nullptr;
  DWORD size = 0;
  WAVEFORMATEX wfx{};
  // The reader leaves the buffer to this object.
  file.openSndFile(path, data, &size, &wfx, false);
  // Only the formats the sound classes handle are taken.
  if (!data || size == 0 || !isSupportedSoundFormat(wfx)) {
    // free accepts null, so one branch serves a file that gave nothing and one whose format is
    // refused. The previous sound is still untouched here.
    std::free(data);
    AfxMessageBox("No data in file or format error");
    return 0;
  }
  // The buffer changes owner when setWaveData succeeds; until then it must be freed here, or it
  // would leak.
  if (!checkInitClass() || !m_pSoundBank->setWaveData(data, size, 0)) {
    std::free(data);
    return 0;
  }
  m_pSoundBank->setWaveFormatex(wfx);
  return 1;
}

int CSnd2StimAuditoryFace09File::serialize(CArchive& ar) {
  if (ar.IsStoring()) {
    // Tag, version and content must be written in the order in which the loading branch reads
    // them.
    ar << CString(kTag) << kVersion;
    return serialize20140908(ar);
  }
  // An archive that ends too early throws from any of the reads, including those inside
  // serialize20140908, and ends up as the same message and a 0.
  try {
    CString tag;
    ar >> tag;
    if (tag != CString(kTag)) {
      AfxMessageBox(kBadFormat);
      return 0;
    }
    int32_t version = 0;
    ar >> version;
    if (version != kVersion) {
      AfxMessageBox(kBadFormat);
      return 0;
    }
    return serialize20140908(ar);
  } catch (const CArchiveException&) {
    AfxMessageBox(kBadFormat);
    return 0;
  }
}

// The has-sound flag and the sound's own archive. Loading reads the sound into a new object
// and installs it only when its archive was read whole, so a damaged archive leaves the old
// sound in place.
int CSnd2StimAuditoryFace09File::serialize20140908(CArchive& ar) {
  if (ar.IsStoring()) {
    // The flag tells whether a sound object exists, not whether it has samples; an empty sound is
    // stored as 1 followed by its own archive.
    ar << static_cast<int32_t>(m_pSoundBank ? 1 : 0);
    return m_pSoundBank ? m_pSoundBank->serialize(ar) : 1;
  }
  int32_t hasSound = 0;
  ar >> hasSound;
  // An archive saved without a sound loads successfully and removes the present one.
  if (hasSound == 0) {
    cleanClass();
    return 1;
  }
  // Any other flag means damaged data and is refused before the present sound is touched.
  if (hasSound != 1) {
    AfxMessageBox(kBadFormat);
    return 0;
  }
  std::unique_ptr<CSoundBankx> sound(new (std::nothrow) CSoundBankx());
  if (!sound || !sound->serialize(ar)) return 0;
  // The reader and the converter start afresh with the new sound.
  cleanClass();
  m_pSoundBank = std::move(sound);
  // Creates the reader and converter anew and keeps the sound just installed, since create() skips
  // pointers already set.
  return checkInitClass();
}

// ---------------------------------------------------------------------------------------------
// CSnd2StimAuditoryFaceqv

CSnd2StimAuditoryFaceqv::CSnd2StimAuditoryFaceqv() = default;

CSnd2StimAuditoryFaceqv::~CSnd2StimAuditoryFaceqv() = default;

// The members start out null and the assignment does the rest, so both kinds of copy follow the
// same rules.
CSnd2StimAuditoryFaceqv::CSnd2StimAuditoryFaceqv(const CSnd2StimAuditoryFaceqv& other) { *this = other; }

// Copies the sound's content and not the pointer, so the two objects stay independent. The reader
// and converter are not taken from the source; a source without a sound object empties this one.
CSnd2StimAuditoryFaceqv& CSnd2StimAuditoryFaceqv::operator=(const CSnd2StimAuditoryFaceqv& other) {
  if (this == &other) return *this;
  if (!other.m_pSoundBank) {
    cleanClass();
    return *this;
  }
  if (checkInitClass()) *m_pSoundBank = *other.m_pSoundBank;
  return *this;
}
