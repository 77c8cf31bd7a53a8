// What the tests of the processor's dialogs share: a shown window that counts its paints and
// volumes filled with one word.
#pragma once

#include "afxui/DC.h"
#include "afxui/Dialog.h"
#include "anatomy/analysis_data/AnaData9File.h"

#include <memory>

namespace procdlgtest {

class CCountingWnd : public CDialog {
 public:
  CCountingWnd() : CDialog(afxui::DialogTemplate{.id = 0, .caption = "View", .cx = 60, .cy = 40, .controls = {}}) {}
  int paints = 0;

 protected:
  afx_msg void OnPaint();
  DECLARE_MESSAGE_MAP()
};

inline std::unique_ptr<CCountingWnd> shownWindow() {
  auto w = std::make_unique<CCountingWnd>();
  w->Create(0u);
  w->ShowWindow(SW_SHOW);
  return w;
}

// A new volume of the given sizes, every word `fill`.
inline CAnaDataqv* volume(const char* name, INT64 x, INT64 y, INT64 z, WORD fill) {
  auto* v = new CAnaDataqv;
  v->setNewName(CString(name));
  const size_t n = static_cast<size_t>(x * y * z);
  WORD* block = new WORD[n];
  for (size_t i = 0; i < n; ++i) block[i] = fill;
  v->setVoxels(block, x, y, z);
  return v;
}

}  // namespace procdlgtest
