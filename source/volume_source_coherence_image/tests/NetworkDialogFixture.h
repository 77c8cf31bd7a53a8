// Small network images for the dialog tests, added to a set that owns them.
#pragma once

#include "source/volume_source_coherence_image/FaceVolumSourceCoherenceImage.h"
#include "source/volume_source_coherence_image/VolumSourcCoherencImag.h"

#include "afxui/afxui.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>

namespace ntwkdlgtest {

// slices x (w h d)^2 values, entry [t][n][m] = base + t + (n * N + m) / 1000, slice 0 current,
// steps 1; the set takes the image and makes it current.
inline CVolumSourcCoherencImagqv* addImage(CFaceVolumSourceCoherenceImageqv& set, const char* name, int64_t w = 2,
                                           int64_t h = 1, int64_t d = 1, int64_t slices = 1, double base = 0) {
  auto* image = new CVolumSourcCoherencImagqv;
  EXPECT_NE(image->checkInit(slices, w, h, d, true), nullptr);
  const int64_t n = w * h * d;
  for (int64_t t = 0; t < slices; ++t)
    for (int64_t i = 0; i < n; ++i)
      for (int64_t j = 0; j < n; ++j)
        image->netTimVxlData[t][i][j] = base + static_cast<double>(t) + static_cast<double>(i * n + j) / 1000;
  image->setTimeSliceData(0);
  image->setSAMstep(1);
  image->samName = name;
  EXPECT_GT(set.addSam3Dqv(image, false), 0);
  return image;
}

// The first value component's range and cuts.
inline void setRange(CVolumSourcCoherencImagqv& image, double vmin, double vmax, double cutS, double cut) {
  image.samMin[0] = vmin;
  image.samMax[0] = vmax;
  image.cutSuppress[0] = cutS;
  image.cutActive[0] = cut;
}

// A window that counts its paints, standing for a view of the set.
class CPaintCountingWnd : public CDialog {
 public:
  CPaintCountingWnd() : CDialog(afxui::DialogTemplate{.id = 0, .caption = "Viewer", .cx = 80, .cy = 40, .controls = {}}) {}
  int paints = 0;

 protected:
  afx_msg void OnPaint() {
    CPaintDC dc(this);
    ++paints;
  }
  DECLARE_MESSAGE_MAP()
};

inline std::unique_ptr<CPaintCountingWnd> viewerWindow(bool visible) {
  auto w = std::make_unique<CPaintCountingWnd>();
  EXPECT_TRUE(w->Create(0u));
  if (visible) w->ShowWindow(SW_SHOW);
  return w;
}

}  // namespace ntwkdlgtest
