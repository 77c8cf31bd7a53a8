// The run queue element (CAVSStimQueueqv), the look of the operator's sign and progress text
// (CStimInfoDataqvx) and the operator's start and stop keys (CStimWndCtlKeyqv), with their
// "AVSSTIMQUEUEQV", "STIM-INFO-DATA" and "STIMWINDCTLKEY" archives.
#pragma once

#include "afx/String.h"
#include "afx/Types.h"
#include "afxui/Gdi.h"

#include <memory>

class CArchive;
class CDC;
class CAssembleAVSStimqv;
class CResponsePackageqv;

class CAVSStimQueue {
 public:
  CAVSStimQueue() = default;
  virtual ~CAVSStimQueue() = default;

  // Clears the entry, both host values and both waits (list id and third value stay); 1.
  int reset();
  int setListID(int id) { return m_nListID = id; }
  int getListID() const { return m_nListID; }

  CAssembleAVSStimqv* m_pAVSStim = nullptr;  // not owned
  int m_nQueueValue1 = 0;
  int m_nQueueValue2 = 0;
  int m_nIntvlWait = 0;  // ms after the interval
  int m_nStimWait = 0;   // ms after the stimulus
  int m_nListID = 0;
  int m_nQueueValue3 = 0;

 protected:
  bool hasFace() const;
};

class CAVSStimQueue2Response : public CAVSStimQueue {
 public:
  int checkResponse(CResponsePackageqv* pkg);
  int resetAllResponsePackageqv();
  int getTotalResponsePkg() const;
};

class CAVSStimQueue6Stim : public CAVSStimQueue2Response {
 public:
  int sendStim(DWORD& t);
  int sendInterval(DWORD& t);
  int setRTNextWaitTimeStim();
  int setRTNextWaitTimeIntvl();
  int setRTStimTimePoint(DWORD t);
  int setRTNextWaitTimeStimSpecific(double ms);
};

class CAVSStimQueue9File : public CAVSStimQueue6Stim {
 public:
  static constexpr const char* kTag = "AVSSTIMQUEUEQV";
  static constexpr int kVersion = 20140915;
  static constexpr int kVersion20040320 = 20040320;
  // 1, else 0 with the element unchanged.
  int serialize(CArchive& ar);
};

class CAVSStimQueueqv : public CAVSStimQueue9File {};

class CStimWndCtlKeyqv;

class CStimInfoDataqv {
 public:
  CStimInfoDataqv();  // the font object made from the default font record
  virtual ~CStimInfoDataqv();
  CStimInfoDataqv(const CStimInfoDataqv&) = delete;
  CStimInfoDataqv& operator=(const CStimInfoDataqv&) = delete;

  // The sign over the rectangle: filled with the background colour, the key text centred on one
  // line in the next blink colours and the info font; the DC's colours and font restored; 1.
  int showStartStopSign(CDC* dc, CRect rect);
  int showStartStopResetSign(CDC* dc, CRect rect);
  // The rectangle filled black and the text centred on one line in the info font; 1.
  int showInfo(CDC* dc, CRect rect, const CString& text);
  // "a --> b" at the DC's top-left corner in the info font (the rectangle is not used); 1.
  int showVisualProgressInfo(CDC* dc, CRect rect, DWORD a, DWORD b);
  // Selects the info font into the DC: the font selected before, null without a font.
  CFont* getFont(CDC* dc);
  // Selects the font into the DC: 0 for a null font (or DC), else 1.
  int setFont(CFont* font, CDC* dc);
  int setupFonts() { return 0; }
  // Makes the font object again from the font record (after the record changed); 1 when made.
  int remakeFont();

  // Each of red, green and blue c becomes min(256 - c, 255).
  static COLORREF getColorInverse(COLORREF c);
  // The sign's text for the keys set (reset form: the text of showStartStopResetSign).
  CString signText(bool resetForm) const;
  // The colours of the next sign (text, background); flips the phase so that the sign blinks.
  void nextSignColours(COLORREF& text, COLORREF& background);
  // The progress text "a --> b".
  static CString progressText(DWORD a, DWORD b);

  int m_bBlinkPhase = 0;
  int m_bInverseColor = 0;
  COLORREF m_crBkgrnd = 0;
  COLORREF m_crSign = 255;
  COLORREF m_crSignAlt = 0xFF0000;
  int m_nReserved660 = 660;
  LOGFONTW m_lfFont;
  std::unique_ptr<CFont> m_pFont;  // made from m_lfFont
  CStimWndCtlKeyqv* m_pCtlKeys = nullptr;  // not owned

 private:
  int drawSign(CDC* dc, const CRect& rect, bool resetForm);
};

class CStimInfoDataqv09File : public CStimInfoDataqv {
 public:
  static constexpr const char* kTag = "STIM-INFO-DATA";
  static constexpr int kVersion = 20150516;
  int serialize(CArchive& ar);  // 1, else 0 with the data unchanged
};

class CStimInfoDataqvx : public CStimInfoDataqv09File {};

class CStimWndCtlKey {
 public:
  // Key codes are virtual-key codes, compared with the key pressed (not with its character).
  int m_nStartKey = 13;
  int m_nStopKey = 27;
  CString m_strStartKey{"RETURN"};
  CString m_strStopKey{"ESCAPE"};
  int m_bShowKeyCode = 0;
};

class CStimWndCtlKey09File : public CStimWndCtlKey {
 public:
  static constexpr const char* kTag = "STIMWINDCTLKEY";
  static constexpr int kVersion = 20150516;
  int serialize(CArchive& ar);  // 1, else 0 with the keys unchanged
};

class CStimWndCtlKeyqv : public CStimWndCtlKey09File {
 public:
  // The "Operator Settings" dialog on the keys; OK copies its five values back and gives true.
  bool setupStimWndCtlKeys();
};
