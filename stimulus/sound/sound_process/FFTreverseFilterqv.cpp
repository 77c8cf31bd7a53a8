// The band limit of a whole sound (zeroed bins, inverse FFT), its driver and its dialog.
#include "stimulus/sound/sound_process/FFTreverseFilterqv.h"

#include "afx/MessageBox.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <vector>

namespace {

const afxui::DialogTemplateRegistration registerSndDataFilter({
    .id = IDD_DLG_SND_DATA_FILTER,
    .caption = "Sound data filter setting",
    .cx = 200,
    .cy = 80,
    .fontName = "MS Sans Serif",
    .fontSize = 8,
    .style = DS_MODALFRAME | WS_POPUP | WS_CAPTION | WS_SYSMENU,
    .controls = {
        {0, afxui::Control::Text, "Filter low point (Hz)", 7, 10, 90, 8},
        {IDC_EDIT_FILTER_LOW, afxui::Control::Edit, "", 100, 7, 80, 14, ES_AUTOHSCROLL | WS_TABSTOP},
        {0, afxui::Control::Text, "Filter high point (Hz)", 7, 32, 90, 8},
        {IDC_EDIT_FILTER_HIGH, afxui::Control::Edit, "", 100, 29, 80, 14, ES_AUTOHSCROLL | WS_TABSTOP},
        {IDOK, afxui::Control::DefPushButton, "OK", 40, 58, 50, 14},
        {IDCANCEL, afxui::Control::PushButton, "Cancel", 110, 58, 50, 14},
    }});

bool usable(const WAVEFORMATEX& f) {
  return (f.wBitsPerSample == 8 || f.wBitsPerSample == 16) && (f.nChannels == 1 || f.nChannels == 2) &&
         f.nBlockAlign == f.nChannels * f.wBitsPerSample / 8 && f.nSamplesPerSec > 0;
}

}  // namespace

// ---- CFFTqv5SndDataReverse

char* CFFTqv5SndDataReverse::doSndDataReverse(uint32_t byteCount, const char* data, WAVEFORMATEX fmt,
                                              const uint32_t* lowHz, const uint32_t* highHz) {
  reverseFrameCount = 0;
  if ((!lowHz && !highHz) || byteCount == 0 || !data) return nullptr;
  freeSndBuffers();
  format = fmt;
  if (!usable(fmt)) {
    AfxMessageBox("Sound data format error");
    return nullptr;
  }
  const uint32_t frames = byteCount / fmt.nBlockAlign;
  if (frames < 2) {
    findBestFftSampleNumber(frames);  // shows the size message
    return nullptr;
  }
  // The whole sound, padded with silence up to the next power of two.
  uint64_t n = 2;
  while (n < frames) n <<= 1;
  if (n > (1u << 31) || !transformFrames(static_cast<uint32_t>(n), frames, data)) return nullptr;

  const double rate = fmt.nSamplesPerSec;
  const double df = rate / static_cast<double>(n);
  const double low = lowHz ? *lowHz : 0.0;
  const double high = highHz ? *highHz : 0.0;
  const double lowBin = std::floor(std::max(low, 0.0) / df);
  const double highBin = std::floor(std::min(rate / 2, high) / df);
  // Bin k and its mirror n - k stand for |f| = k df; bins outside lowBin..highBin are cleared.
  // Bin 0, the mean, never takes part in the rebuilt sound, whatever the low cut; the bin at
  // half the rate stays whenever the high cut is the (whole-number) half of the rate, so the
  // full band keeps every other bin also at odd rates.
  const bool fullTop = high >= std::floor(rate / 2);
  for (uint64_t k = 0; k <= n / 2; ++k) {
    if (k > 0 && k >= lowBin && k <= highBin) continue;
    if (k > 0 && k == n / 2 && fullTop) continue;
    for (double* a : {leftReal, leftImag, rightReal, rightImag}) {
      if (!a) continue;
      a[k] = 0;
      a[(n - k) % n] = 0;
    }
  }
  setFrequencyCount(static_cast<uint32_t>(n));

  const int ch = fmt.nChannels;
  const size_t bytes = static_cast<size_t>(frames) * fmt.nBlockAlign;
  char* out = static_cast<char*>(std::malloc(bytes));
  std::vector<double> yr(n);
  for (int c = 0; c < ch && out; ++c) {
    // The spectrum is already divided by n, so the unscaled transform of the other sign is the
    // inverse; the band was cleared in mirror pairs, so the result stays real.
    realInverse(static_cast<uint32_t>(n), c == 0 ? leftReal : rightReal, c == 0 ? leftImag : rightImag, yr.data());
    for (uint32_t f = 0; f < frames; ++f) {
      const double v = std::nearbyint(yr[f]);
      const size_t s = static_cast<size_t>(f) * ch + c;
      if (fmt.wBitsPerSample == 16) {
        const auto w = static_cast<int16_t>(std::clamp(v, -32768.0, 32767.0));
        std::memcpy(out + 2 * s, &w, 2);
      } else {
        out[s] = static_cast<char>(static_cast<unsigned char>(std::clamp(v, -128.0, 127.0) + 128.0));
      }
    }
  }
  freeSndBuffers();
  if (out) reverseFrameCount = frames;
  return out;
}

// ---- CDlgSndDataFilterx

IMPLEMENT_DYNAMIC(CDlgSndDataFilterx, CDialog)

BEGIN_MESSAGE_MAP(CDlgSndDataFilterx, CDialog)
END_MESSAGE_MAP()

CDlgSndDataFilterx::CDlgSndDataFilterx(CWnd* parent) : CDialog(IDD, parent) {}
CDlgSndDataFilterx::~CDlgSndDataFilterx() = default;

void CDlgSndDataFilterx::DoDataExchange(CDataExchange* pDX) {
  CDialog::DoDataExchange(pDX);
  DDX_Text(pDX, IDC_EDIT_FILTER_HIGH, m_highHz);
  DDX_Text(pDX, IDC_EDIT_FILTER_LOW, m_lowHz);
}

// ---- CFFTreverseFilterqv

CFFTreverseFilterqv::~CFFTreverseFilterqv() { delete m_pFFT; }

int CFFTreverseFilterqv::filter(CSoundBankx* sound) {
  const char* data = sound ? sound->getDataPointer() : nullptr;
  const uint32_t size = sound ? sound->getDataSize() : 0;
  const WAVEFORMATEX fmt = sound ? sound->getAudioWaveDataWfx() : WAVEFORMATEX{};
  const uint32_t frames = fmt.nBlockAlign ? size / fmt.nBlockAlign : 0;
  if (!data || size == 0 || frames == 0) {
    AfxMessageBox("No data for filtering");
    return 0;
  }
  const uint32_t defaultLow = fmt.nAvgBytesPerSec / frames;
  const uint32_t defaultHigh = fmt.nSamplesPerSec / 2;
  CDlgSndDataFilterx dlg;
  dlg.m_lowHz = defaultLow;
  dlg.m_highHz = defaultHigh;
  if (dlg.DoModal() != IDOK) return 0;
  if (!m_pFFT) m_pFFT = new CFFTqvx;
  // The entered values can only narrow the band.
  const double high = std::clamp(std::trunc(dlg.m_highHz), 0.0, static_cast<double>(defaultHigh));
  const double low = std::max(std::trunc(std::min(dlg.m_lowHz, 4294967295.0)), static_cast<double>(defaultLow));
  const uint32_t lowHz = static_cast<uint32_t>(low), highHz = static_cast<uint32_t>(high);
  char* block = m_pFFT->doSndDataReverse(size, data, fmt, &lowHz, &highHz);
  if (block) sound->setNewSndData(block, fmt.nBlockAlign * m_pFFT->getReverseFrameCount(), fmt);
  return 1;
}
