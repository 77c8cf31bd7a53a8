// Writes each row as one text line: the values with "%lf," then the time stamp with "%lf\n".
#pragma once

#include "Streamer.h"

#include <cstdio>

class CStreamerFile : public CStreamer {
 public:
  // Both texts are copied, at most 127 characters each; no file is open yet.
  CStreamerFile(const char* fileName, const char* mode);
  ~CStreamerFile() override;
  CStreamerFile(const CStreamerFile&) = delete;
  CStreamerFile& operator=(const CStreamerFile&) = delete;

  // Opens the file with the stored name and mode: 0, or 17 when it cannot be opened.
  int init_streamer() override;
  // Writes one line; opens the file first when init_streamer has not (nothing is written when
  // it cannot be opened).
  void stream_data(double* row, int count, double timestamp) override;

  char m_szFileName[128];
  char m_szMode[128];
  FILE* m_pFile = nullptr;
};
