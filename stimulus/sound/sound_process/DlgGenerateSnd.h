// The generator dialogs of plain tones, white noise and square/triangle/sawtooth waves. Each
// lets the user choose the format and the signal, and on OK builds the format and the samples
// (a C-heap block) that the generator hands to the sound object.
#pragma once

#include "afxui/afxui.h"
#include "stimulus/sound/SoundBank/SoundBank.h"

#include <initializer_list>

inline constexpr UINT IDD_DLG_GENERATE_SINE = 8541;
inline constexpr UINT IDD_DLG_GENERATE_WNOISE = 8542;
inline constexpr UINT IDD_DLG_GENERATE_SQUARE = 8543;
inline constexpr UINT IDD_DLG_GENERATE_SINE_DECAY = 8544;
inline constexpr UINT IDD_DLG_GENERATE_SINE_INCREASE_DECAY = 8545;

inline constexpr UINT IDC_COMBO_GEN_CHANNEL = 8501;
inline constexpr UINT IDC_COMBO_GEN_RATE = 8502;
inline constexpr UINT IDC_COMBO_GEN_BITS = 8503;
inline constexpr UINT IDC_EDIT_GEN_FREQUENCY = 8515;
inline constexpr UINT IDC_EDIT_GEN_AMPLITUDE = 8516;
inline constexpr UINT IDC_EDIT_GEN_TIME = 8517;
inline constexpr UINT IDC_COMBO_GEN_WAVE_TYPE = 8518;
inline constexpr UINT IDC_EDIT_GEN_SQUARE_FREQUENCY = 8519;
inline constexpr UINT IDC_EDIT_GEN_SQUARE_AMPLITUDE = 8520;
inline constexpr UINT IDC_EDIT_GEN_SQUARE_TIME = 8521;
inline constexpr UINT IDC_COMBO_GEN_SQUARE_WAVE_TYPE = 8522;
inline constexpr UINT IDC_EDIT_GEN_DECAY_COEFFICIENT = 8519;
inline constexpr UINT IDC_EDIT_GEN_ESTIMATE_SIZE = 8520;
inline constexpr UINT IDC_EDIT_GEN_TIME_STEP = 8521;
inline constexpr UINT IDC_EDIT_GEN_DATA_SAMPLE = 8522;
inline constexpr UINT IDC_EDIT_GEN_INCREASING_TIME = 8523;
inline constexpr UINT IDC_EDIT_GEN_DECREASING_TIME = 8524;
inline constexpr UINT IDC_EDIT_GEN_PLATEAU_TIME = 8525;

// What every generator dialog keeps besides its controls: the format it built, the bytes it
// generated and their block, which the dialog frees unless the caller took it (set to null).
struct CGeneratedSndData {
  CGeneratedSndData() = default;
  CGeneratedSndData(const CGeneratedSndData&) = delete;
  CGeneratedSndData& operator=(const CGeneratedSndData&) = delete;
  ~CGeneratedSndData();
  // Frees any block, then allocates `size` zero bytes; false (size 0, no block) for 0 bytes or
  // when the allocation fails.
  bool allocate(uint32_t size);
  void release();

  WAVEFORMATEX m_wfx{};
  DWORD m_dataSize = 0;
  char* m_pData = nullptr;
};

namespace sndgendlg {

// Fills the "Channel", "Sampling rate" and "Bits per sample" lists; `withEightBits` also offers 8.
void fillFormatLists(CWnd& dialog, bool withEightBits);
// The format from the three lists' texts (the selected entries' texts with `selected`);
// false when one of them is not an offered value.
bool formatFromLists(const CWnd& dialog, bool withEightBits, WAVEFORMATEX& wfx, bool selected = false);
// Fills a wave-type list at fixed positions and selects its first entry.
void fillWaveList(CWnd& dialog, int id, std::initializer_list<const char*> names);
// The refusal of a typed format that no generator makes; the dialog stays open.
void refuseFormat();
// The entry of `names` that a text names, compared without regard to case; -1 for none.
int namedIndex(const CString& text, std::initializer_list<const char*> names);

}  // namespace sndgendlg

class CDlgGenerateSineSndx : public CDialog, public CGeneratedSndData {
  DECLARE_DYNAMIC(CDlgGenerateSineSndx)
 public:
  enum { IDD = IDD_DLG_GENERATE_SINE };
  explicit CDlgGenerateSineSndx(CWnd* parent = nullptr);
  ~CDlgGenerateSineSndx() override;

  UINT m_uFrequency = 500;
  UINT m_uAmplitude = 32767;
  UINT m_uTime = 200;  // ms

 protected:
  void DoDataExchange(CDataExchange* pDX) override;
  BOOL OnInitDialog() override;
  void OnOK() override;
};

class CDlgGenerateWNoisex : public CDialog, public CGeneratedSndData {
  DECLARE_DYNAMIC(CDlgGenerateWNoisex)
 public:
  enum { IDD = IDD_DLG_GENERATE_WNOISE };
  explicit CDlgGenerateWNoisex(CWnd* parent = nullptr);
  ~CDlgGenerateWNoisex() override;

  UINT m_uTime = 200;  // ms

 protected:
  void DoDataExchange(CDataExchange* pDX) override;
  BOOL OnInitDialog() override;
  void OnOK() override;
};

class CDlgSndGeneratorSquare : public CDialog, public CGeneratedSndData {
  DECLARE_DYNAMIC(CDlgSndGeneratorSquare)
 public:
  enum { IDD = IDD_DLG_GENERATE_SQUARE };
  explicit CDlgSndGeneratorSquare(CWnd* parent = nullptr);
  ~CDlgSndGeneratorSquare() override;

  float m_fFrequency = 100;
  float m_fAmplitude = 32767;
  float m_fTime = 200;  // ms

 protected:
  void DoDataExchange(CDataExchange* pDX) override;
  BOOL OnInitDialog() override;
  void OnOK() override;
};
