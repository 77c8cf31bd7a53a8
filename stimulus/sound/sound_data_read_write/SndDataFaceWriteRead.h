// The facade of the sound files: one reader and one writer.
#pragma once

#include "stimulus/sound/sound_data_read_write/SndDataRead.h"
#include "stimulus/sound/sound_data_read_write/SndDataWrite.h"

// Used by the sound editor and the stimulus facade.

class CSndDataFaceWriteReadqv : public CObject {
 public:
  int openSndFile(CString path, char*& data, DWORD* size, WAVEFORMATEX* format, bool freeOnDestruction) {
    return m_reader.openSndFile(path, data, size, format, freeOnDestruction);
  }
  int saveSndFile(CString path, char* data, DWORD size, WAVEFORMATEX format) {
    return m_writer.saveSndFile(path, data, size, format);
  }
  CString saveSndFileAs(char* data, DWORD size, WAVEFORMATEX format) {
    return m_writer.saveSndFileAs(data, size, format);
  }

  CSndDataReadqv m_reader;
  CSndDataWriteqvx m_writer;
};
