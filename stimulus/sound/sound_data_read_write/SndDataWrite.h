// The whole-buffer WAV writer.
#pragma once

#include "afx/Object.h"
#include "afx/String.h"
#include "afx/Types.h"
#include "stimulus/sound/SoundBank/SoundBank.h"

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
  // Asks for a file name and writes the sound there; the path when it was written, else " ".
  CString saveSndFileAs(char* data, DWORD size, WAVEFORMATEX format);
};

class CSndDataWriteqvx : public CSndDataWriteqv1SaveAs {
 public:
  ~CSndDataWriteqvx() override;
};
