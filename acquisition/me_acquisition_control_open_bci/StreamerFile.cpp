// CStreamerFile: one text line per row.
#include "StreamerFile.h"

#include <cstring>

namespace {

// N comes from the array itself, so a 128-byte field takes 127 characters. Null gives empty text,
// which init_streamer refuses with 17.
template <size_t N>
void copyText(char (&field)[N], const char* text) {
  field[0] = 0;
  if (text != nullptr) {
    std::strncpy(field, text, N - 1);
    field[N - 1] = 0;
  }
}

}  // namespace

CStreamerFile::CStreamerFile(const char* fileName, const char* mode) {
  copyText(m_szFileName, fileName);
  copyText(m_szMode, mode);
}

CStreamerFile::~CStreamerFile() {
  if (m_pFile != nullptr) std::fclose(m_pFile);
}

int CStreamerFile::init_streamer() {
  // A repeated call keeps the open file; reopening with mode "w" would empty it.
  if (m_pFile != nullptr) return 0;
  if (m_szFileName[0] == 0 || m_szMode[0] == 0) return 17;
  m_pFile = std::fopen(m_szFileName, m_szMode);
  return m_pFile != nullptr ? 0 : 17;
}

void CStreamerFile::stream_data(double* row, int count, double timestamp) {
  if (m_pFile == nullptr && init_streamer() != 0) return;
  // A null row writes no values, but the time stamp still ends the line.
  for (int i = 0; row != nullptr && i < count; ++i) std::fprintf(m_pFile, "%lf,", row[i]);
  std::fprintf(m_pFile, "%lf\n", timestamp);
}
