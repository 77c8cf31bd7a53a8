// CSnd2StimAuditoryFace ... CSnd2StimAuditoryFaceqv: the sound of an auditory stimulus item. It
// owns the sound object, fills it from a WAV or AIFF file, brings it to the playback default of
// 2 channels, 16 bits and 44100 samples per second (or to mono), reports its play time, shows
// its information, saves a clipboard's sound as a WAV file and keeps the sound in the item's
// archive ("SNDSTIMPARMQV"). The items embed the complete class by value.
#pragma once

#include "afx/String.h"
#include "afx/Types.h"
#include "stimulus/sound/SoundBank/SoundBank.h"

#include <memory>

class CArchive;
class CSndDataClipqvx;
class CSndDataConvertqv;
class CSndDataReadqv;

class CSnd2StimAuditoryFace {
 public:
  CSnd2StimAuditoryFace();
  ~CSnd2StimAuditoryFace();
  CSnd2StimAuditoryFace(const CSnd2StimAuditoryFace&) = delete;
  CSnd2StimAuditoryFace& operator=(const CSnd2StimAuditoryFace&) = delete;

  // Creates whichever of the sound, the file reader and the converter is missing; 0 when one
  // cannot be created.
  int checkInitClass();
  // Deletes the three objects; 1.
  int cleanClass();
  // The sound's samples, their size and format; null, 0 and an all-zero format without samples.
  char* getSndData() const;
  DWORD getSndDataSize() const;
  WAVEFORMATEX getWfx() const;
  // The own sound becomes a copy of the given one; 0 for null.
  int setSoundBank(CSoundBankx* sound);
  // The own sound; with create set an empty one is made first when there is none.
  CSoundBankx* getSoundBank(int create);

 protected:
  std::unique_ptr<CSoundBankx> m_pSoundBank;
  std::unique_ptr<CSndDataReadqv> m_pSndDataRead;
  std::unique_ptr<CSndDataConvertqv> m_pSndDataConvert;
};

class CSnd2StimAuditoryFace01bsc : public CSnd2StimAuditoryFace {
 public:
  int resetDSndRecord();
  // Data size / average bytes per second, in seconds; 0 without samples.
  float getPlayTime() const;
};

class CSnd2StimAuditoryFace02Prcs : public CSnd2StimAuditoryFace01bsc {
 public:
  int changeStereo2Mono();
  // Brings the sound to 2 channels, 16 bits and 44100 samples per second; 0 without samples.
  int _toDefaultWfx2c16b4k();
};

class CSnd2StimAuditoryFace07show : public CSnd2StimAuditoryFace02Prcs {
 public:
  int showDataInfo();
};

class CSnd2StimAuditoryFace09File : public CSnd2StimAuditoryFace07show {
 public:
  // Writes the clipboard's sound as a WAV file; 0 without a clip.
  int saveClipData(CSndDataClipqvx* clip, CString path);
  // Reads a WAV or AIFF file into the own sound.
  int openSndFile(CString path);
  // Stores or loads the "SNDSTIMPARMQV" archive. A load that fails leaves the object as it was.
  int serialize(CArchive& ar);

 protected:
  int serialize20140908(CArchive& ar);
};

class CSnd2StimAuditoryFaceqv : public CSnd2StimAuditoryFace09File {
 public:
  CSnd2StimAuditoryFaceqv();
  ~CSnd2StimAuditoryFaceqv();
  // Copies are deep: the copy owns its own copy of the sound.
  CSnd2StimAuditoryFaceqv(const CSnd2StimAuditoryFaceqv& other);
  CSnd2StimAuditoryFaceqv& operator=(const CSnd2StimAuditoryFaceqv& other);
};
