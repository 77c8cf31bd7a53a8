// CStimParaqvVisualqvLanguage ... qv: the language kind of the visual item: one line of text,
// centred on the stimulus screen in its font and colours, with its "STIMPARMLANG" archive.
#pragma once

#include "stimulus/visual/visual_stimulus/StimParaVisual.h"

#include "afx/String.h"
#include "afxui/Gdi.h"

#include <memory>

class CDC;
class CD3DSurfaceStimqv;
struct RECT;
class CRect;

class CStimParaqvVisualqvLanguage : public CStimParaqvVisualqv {
  DECLARE_DYNAMIC(CStimParaqvVisualqvLanguage)

 public:
  CStimParaqvVisualqvLanguage();
  ~CStimParaqvVisualqvLanguage() override;

  // White 66-unit Arial "Dorrimel" on black; 200 ms, 300 ms interval shown, 30 trials, no
  // fixation point, name "Visual Language". 1.
  int resetMember();
  // The font chooser, again while text and background colours are equal unless the user keeps
  // the choice; 1 on a choice, 0 on Cancel (description restored).
  int setupFont();
  // The text over the stimulus background into the rectangle: 1; 0 without both arguments.
  int drawText(CDC* dc, CRect* rect);
  // Strips the set's characters from both ends of the text (2), or white space for an empty
  // set (1).
  int trimString(const CString& chars);
  static CString getTrimString() { return CString(); }
  // The text frame on a new off-screen surface: 1; 0 with no surface, an empty one or no context.
  int initializeD3DOffScrnSurface();

  int stimPreparation(int mode) override;
  // Mode 2 copies the prepared frame, modes 1 and 3 draw on the back buffer; 0 for other modes.
  int sendStim(DWORD& onset) override;
  int sendStim_Fast(DWORD& onset);
  int sendStim_Safe(DWORD& onset);
  int stimClean() override;

  // Replaces the font description and makes the font from it.
  void setLogFont(const LOGFONTW& font);
  const LOGFONTW& getLogFont() const { return m_logFont; }
  CFont* getFont() const { return m_pFont.get(); }
  CD3DSurfaceStimqv* getSurface() const { return m_pSurface; }

  COLORREF m_crText = 0x00FFFFFF;
  COLORREF m_crTextBkgrnd = 0;
  CString m_strText;
  int m_nWidth = 600;
  int m_nHeight = 400;

 protected:
  // Text and fixation point into (0, 0, w, h).
  void drawFrame(CDC* dc, int w, int h);
  LOGFONTW m_logFont;
  std::unique_ptr<CFont> m_pFont;
  CD3DSurfaceStimqv* m_pSurface = nullptr;  // belongs to the presenter
};

class CStimParaqvVisualqvLanguage09 : public CStimParaqvVisualqvLanguage {
  DECLARE_DYNAMIC(CStimParaqvVisualqvLanguage09)

 public:
  static constexpr const char* kTag = "STIMPARMLANG";
  static constexpr int kVersion20030309 = 20030309;
  static constexpr int kVersion20160802 = 20160802;

  // Stores version 20160802; loads 20030309 and 20160802. 0 for a foreign or damaged record,
  // which leaves the item unchanged.
  int serialize(CArchive& ar) override;

 private:
  struct Loaded;
  int readTail(CArchive& ar, Loaded& loaded, bool oldPointSize);
};

class CStimParaqvVisualqvLanguageqv : public CStimParaqvVisualqvLanguage09 {
  DECLARE_DYNAMIC(CStimParaqvVisualqvLanguageqv)

 public:
  CStimParaqvVisualqvLanguageqv();
};
