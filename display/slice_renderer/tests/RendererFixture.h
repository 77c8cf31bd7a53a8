// Small fixtures of the slice renderer tests: volumes, a memory DC and a message recorder.
#pragma once

#include "afx/MessageBox.h"
#include "afxui/DC.h"
#include "anatomy/analysis_data/AnaData9File.h"

#include <functional>
#include <memory>
#include <vector>

namespace rendtest {

// A volume of the given sizes whose words come from word(x, y, z).
inline std::unique_ptr<CAnaDataqv> makeVolume(int nx, int ny, int nz, const std::function<WORD(int, int, int)>& word,
                                              double sx = 1, double sy = 1, double sz = 1) {
  auto v = std::make_unique<CAnaDataqv>();
  WORD* block = new WORD[static_cast<size_t>(nx) * ny * nz];
  for (int x = 0; x < nx; ++x)
    for (int y = 0; y < ny; ++y)
      for (int z = 0; z < nz; ++z) block[(static_cast<size_t>(x) * ny + y) * nz + z] = word(x, y, z);
  v->setVoxels(block, nx, ny, nz);
  v->spaceX = sx, v->spaceY = sy, v->spaceZ = sz;
  return v;
}

// A memory DC on a bitmap filled with one colour.
struct Canvas {
  Canvas(int w, int h, COLORREF fill = RGB(1, 2, 3)) {
    dc.CreateCompatibleDC(nullptr);
    bitmap.CreateCompatibleBitmap(&dc, w, h);
    dc.SelectObject(&bitmap);
    dc.FillSolidRect(0, 0, w, h, fill);
  }
  CDC dc;
  CBitmap bitmap;
};

// The pixels of one colour in the top-left w x h of a canvas.
inline int countColour(Canvas& c, int w, int h, COLORREF colour) {
  int n = 0;
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) n += c.dc.GetPixel(x, y) == colour;
  return n;
}

// Keeps every message text and answers from a queue (IDOK when it is empty).
class Messages {
 public:
  Messages() {
    m_previous = AfxSetMessageBoxHandler([this](const CString& text, UINT) {
      texts.push_back(text);
      if (answers.empty()) return static_cast<int>(IDOK);
      const int a = answers.front();
      answers.erase(answers.begin());
      return a;
    });
  }
  ~Messages() { AfxSetMessageBoxHandler(m_previous); }
  Messages(const Messages&) = delete;
  Messages& operator=(const Messages&) = delete;

  std::vector<CString> texts;
  std::vector<int> answers;

 private:
  AfxMessageBoxHandler m_previous;
};

}  // namespace rendtest
