// Sound file readers: WAV (RIFF) and AIFF into plain PCM buffers, chosen by the file name.
#pragma once

#include "afx/Object.h"
#include "afx/String.h"
#include "afx/Types.h"
#include "stimulus/sound/SoundBank/SoundBank.h"

#include <cstdint>
#include <memory>

class CSndDataRead : public CObject {
 public:
  CSndDataRead();
  ~CSndDataRead() override;

 protected:
  bool m_freeOnDestruction = false;
};

class CSndDataRead01Wav : public CSndDataRead {
 public:
  CSndDataRead01Wav();
  ~CSndDataRead01Wav() override;
  CSndDataRead01Wav(const CSndDataRead01Wav&) = delete;
  CSndDataRead01Wav& operator=(const CSndDataRead01Wav&) = delete;

  int openFileSndWave(CString path, char*& data, DWORD* size, WAVEFORMATEX* format);

 protected:
  // Frees the held buffer whatever the free-on-destruction flag says.
  void _cleanWaveData();
  // Hands the held buffer to the caller, who owns it unless the flag is set.
  void handOut(char*& data, DWORD* size, WAVEFORMATEX* format);

  DWORD m_dataSize = 0;
  char* m_pData = nullptr;
  WAVEFORMATEX m_wfx{};
};

class CSndDataRead02AIFF : public CSndDataRead01Wav {
 public:
  ~CSndDataRead02AIFF() override;
  int openFileSndAiff(CString path, char*& data, DWORD* size, WAVEFORMATEX* format);
};

class CSndDataRead03AU : public CSndDataRead02AIFF {
 public:
  ~CSndDataRead03AU() override;
};

class CSndDataReadqv : public CSndDataRead03AU {
 public:
  ~CSndDataReadqv() override;
  // Reads a ".wav" or ".aif"/".aiff"/".afc" file (extension case-blind); 1 when a sound was read.
  int openSndFile(CString path, char*& data, DWORD* size, WAVEFORMATEX* format, bool freeOnDestruction);
};

class CFile;

// Streams the data chunk of a WAV file piece by piece; the file stays open until the next
// initStream2Read, closeSndFileMmio or destruction.
class CSndDataReadqvStream : public CSndDataReadqv {
 public:
  CSndDataReadqvStream();
  ~CSndDataReadqvStream() override;

  int initStream2Read(CString path, DWORD* size, WAVEFORMATEX* format);
  int readNewData(char* buffer, DWORD* length);
  int resetDataRead();
  WAVEFORMATEX getSoundStreamFormat() const { return m_wfx; }
  DWORD getSoundStreamSize() const { return m_dataSize; }
  void closeSndFileMmio();

 private:
  std::unique_ptr<CFile> m_file;
  uint64_t m_dataStart = 0;
  DWORD m_left = 0;
};
