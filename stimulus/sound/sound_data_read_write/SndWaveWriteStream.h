// The streaming WAV writer: captured bytes are appended to the "data" chunk, and the chunk
// sizes and the "fact" count are patched when the stream is closed.
#pragma once

#include "afx/Object.h"
#include "afx/String.h"
#include "afx/Types.h"
#include "stimulus/sound/SoundBank/SoundBank.h"

#include <cstdint>
#include <memory>
#include <vector>

class CFile;

class CSndWaveWriteStreamqv : public CObject {
 public:
  // The failure code of Open.
  static constexpr int kOpenFailed = static_cast<int>(0x80004005u);

  CSndWaveWriteStreamqv();
  ~CSndWaveWriteStreamqv() override;
  CSndWaveWriteStreamqv(const CSndWaveWriteStreamqv&) = delete;
  CSndWaveWriteStreamqv& operator=(const CSndWaveWriteStreamqv&) = delete;

  // 0 on success, kOpenFailed on failure (nothing shown).
  int Open(CString path, WAVEFORMATEX* format);
  int Write(unsigned count, BYTE* bytes, unsigned* written);
  int Close(DWORD count);
  int Reset();

 private:
  bool flush();

  std::unique_ptr<CFile> m_file;
  uint64_t m_riffStart = 0;
  uint64_t m_factValue = 0;
  uint64_t m_dataStart = 0;
  uint64_t m_dataBytes = 0;
  std::vector<BYTE> m_buffer;
};
