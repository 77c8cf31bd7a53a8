// The whole-buffer WAV writer.
#pragma once

#include "afx/Object.h"
#include "afx/String.h"
#include "afx/Types.h"
#include "sound/SoundBank/SoundBank.h"

class CFile;

class CSndDataWriteqv : public CObject {
 public:
  CSndDataWriteqv();
  ~CSndDataWriteqv() override;

  // Writes a PCM WAV file through a temporary file renamed over the target; 1 on success.
  int saveSndFile(LPCWSTR path, char* data, DWORD size, WAVEFORMATEX format);
  int saveSndFile(const CString& path, char* data, DWORD size, WAVEFORMATEX format);

 protected:
  int _checkSaveData();
  bool writeSndDataToWfxFile(CFile& file);

  DWORD m_dataSize = 0;
  char* m_pData = nullptr;  // not owned
  WAVEFORMATEX m_wfx{};
};

class CSndDataWriteqv1SaveAs : public CSndDataWriteqv {
 public:
  ~CSndDataWriteqv1SaveAs() override;
};

class CSndDataWriteqvx : public CSndDataWriteqv1SaveAs {
 public:
  ~CSndDataWriteqvx() override;
};

// One reader and one writer for the sound editor and the stimulus facade.
#include "sound/sound_data_read_write/SndDataRead.h"

class CSndDataFaceWriteReadqv : public CObject {
 public:
  int openSndFile(CString path, char*& data, DWORD* size, WAVEFORMATEX* format, bool freeOnDestruction) {
    return m_reader.openSndFile(path, data, size, format, freeOnDestruction);
  }
  int saveSndFile(CString path, char* data, DWORD size, WAVEFORMATEX format) {
    return m_writer.saveSndFile(path, data, size, format);
  }

  CSndDataReadqv m_reader;
  CSndDataWriteqvx m_writer;
};
