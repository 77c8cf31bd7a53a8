// What the tests of the CxC front ends share: a view that counts the images-ready message, a
// dialog's title, a list of texts, and a small in-memory dataset with trial paths.
#pragma once

#include "afxui/Wnd.h"
#include "dataset/megdata/MEGDataqv.h"

#include <gtest/gtest.h>

#include <initializer_list>
#include <vector>

namespace scantest {

class CReadyView : public CWnd {
 public:
  int ready = 0;
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override {
    if (message == 33666) ++ready;
    return CWnd::WindowProc(message, wParam, lParam);
  }
};

inline CString titleOf(CWnd& w) {
  CString t;
  w.GetWindowText(t);
  return t;
}

inline std::vector<CString> texts(std::initializer_list<const char*> list) {
  std::vector<CString> out;
  for (const char* s : list) out.push_back(CString(s));
  return out;
}

// A dataset of trials x channels x samples whose trials have (absent) files, as a read one has.
inline CMEGDataqv* makeDataset(int trials, int channels, INT64 samples) {
  auto* data = new CMEGDataqv;
  if (!data->initMEGData(trials, channels, samples)) return data;
  CStringArray paths;
  for (int t = 0; t < trials; ++t) {
    CString path;
    path.Format("/nowhere/trial%d.trl", t);
    paths.Add(path);
  }
  data->setTrialFilePaths(paths);
  return data;
}

}  // namespace scantest
