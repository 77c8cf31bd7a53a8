// The whole-buffer WAV writer: "RIFF", "WAVE", an 18-byte "fmt " chunk and the "data" chunk,
// written to a temporary file that replaces the target only when the whole write worked.
#include "stimulus/sound/sound_data_read_write/SndDataWrite.h"

#include "afx/File.h"
#include "afx/MessageBox.h"
#include "afx/SafeSave.h"
#include "afxui/CommonDialogs.h"

#include <cstring>
#include <vector>

namespace {

void put16(std::vector<unsigned char>& b, uint32_t v) {
  b.push_back(v & 0xFF);
  b.push_back(v >> 8 & 0xFF);
}
void put32(std::vector<unsigned char>& b, uint32_t v) {
  put16(b, v & 0xFFFF);
  put16(b, v >> 16);
}
void putId(std::vector<unsigned char>& b, const char* id) { b.insert(b.end(), id, id + 4); }

}  // namespace

CSndDataWriteqv::CSndDataWriteqv() = default;
CSndDataWriteqv::~CSndDataWriteqv() = default;

int CSndDataWriteqv::_checkSaveData() {
  // The buffer's allocated size cannot be asked of an arbitrary pointer: the size given is taken.
  if (m_dataSize == 0 || !m_pData || m_wfx.wFormatTag != WAVE_FORMAT_PCM || !isSupportedSoundFormat(m_wfx) ||
      m_dataSize % m_wfx.nBlockAlign != 0 ||
      // The RIFF size must fit its 32 bits.
      static_cast<uint64_t>(m_dataSize) + 4 + 26 + 8 + 1 > 0xFFFFFFFFull) {
    AfxMessageBox("Save data seems not correct");
    return 0;
  }
  return 1;
}

bool CSndDataWriteqv::writeSndDataToWfxFile(CFile& file) {
  const uint32_t pad = m_dataSize & 1;
  std::vector<unsigned char> head;
  putId(head, "RIFF");
  put32(head, 4 + 26 + 8 + m_dataSize + pad);
  putId(head, "WAVE");
  putId(head, "fmt ");
  put32(head, 18);
  put16(head, m_wfx.wFormatTag);
  put16(head, m_wfx.nChannels);
  put32(head, m_wfx.nSamplesPerSec);
  put32(head, m_wfx.nAvgBytesPerSec);
  put16(head, m_wfx.nBlockAlign);
  put16(head, m_wfx.wBitsPerSample);
  put16(head, m_wfx.cbSize);
  putId(head, "data");
  put32(head, m_dataSize);
  file.Write(head.data(), head.size());
  file.Write(m_pData, m_dataSize);
  if (pad) {
    const unsigned char zero = 0;
    file.Write(&zero, 1);
  }
  return true;
}

int CSndDataWriteqv::saveSndFile(const CString& path, char* data, DWORD size, WAVEFORMATEX format) {
  m_dataSize = size;
  m_pData = data;
  m_wfx = format;
  if (!_checkSaveData()) return 0;
  bool written = false;
  const bool saved = afx::saveFile(path, [&](CFile& file) {
    written = true;
    return writeSndDataToWfxFile(file);
  });
  if (!saved && written) AfxMessageBox("write wave data erro");
  return saved ? 1 : 0;
}

int CSndDataWriteqv::saveSndFile(LPCWSTR path, char* data, DWORD size, WAVEFORMATEX format) {
  return saveSndFile(CString(path ? path : u""), data, size, format);
}

CSndDataWriteqv1SaveAs::~CSndDataWriteqv1SaveAs() = default;
CSndDataWriteqvx::~CSndDataWriteqvx() = default;

namespace {
// Whether Save As still asks about a name without ".wav"; cleared by a No until the library is
// unloaded.
bool g_askWavExtension = true;
}  // namespace

CString CSndDataWriteqv1SaveAs::saveSndFileAs(char* data, DWORD size, WAVEFORMATEX format) {
  CFileDialog dialog(FALSE, CString(), CString(), OFN_HIDEREADONLY | OFN_OVERWRITEPROMPT,
                     CString("Wave sound files(*.WAV)|*.WAV|All files(*.*)|*.*||"));
  dialog.m_ofn.nFilterIndex = 1;
  if (dialog.DoModal() != IDOK) return CString(" ");
  CString path = dialog.GetPathName();
  if (g_askWavExtension) {
    // The extension test is case-blind; the path keeps the case the user typed.
    CString lower = path;
    lower.MakeLower();
    if (lower.Find(".wav") < 0) {
      if (AfxMessageBox("Do you would like to save as sound file?", MB_YESNO) == IDYES)
        path += CString(".wav");
      else
        g_askWavExtension = false;
    }
  }
  return saveSndFile(path, data, size, format) ? path : CString(" ");
}
