// Selects the drawer's text settings into a DC and puts the DC's own back on destruction.
#pragma once

#include "afxui/DC.h"

class CTextStateqv {
 public:
  CTextStateqv(CDC* dc, CFont* font, COLORREF text, COLORREF back)
      : m_dc(dc), m_font(dc->SelectObject(font)), m_text(dc->SetTextColor(text)), m_back(dc->SetBkColor(back)) {}
  ~CTextStateqv() {
    m_dc->SetBkColor(m_back);
    m_dc->SetTextColor(m_text);
    m_dc->SelectObject(m_font);
  }
  CTextStateqv(const CTextStateqv&) = delete;
  CTextStateqv& operator=(const CTextStateqv&) = delete;

 private:
  CDC* m_dc;
  CFont* m_font;
  COLORREF m_text;
  COLORREF m_back;
};
