// CProgressqv: shows the progress of a long operation in a small window of its own.
//
//   CProgressqv progress;
//   progress.showProgress("Reading ...");
//   progress.setRange(0, n);
//   for (...) progress.setPosition(i);
//
// showProgress and the destructor run on the user-interface thread; setRange and setPosition
// may be called from a worker: they store the values and post a message, and the window moves
// its bar on its own thread.
#pragma once

#include "afx/String.h"

class CDlgProgressqv;

class CProgressqv {
 public:
  CProgressqv() = default;
  virtual ~CProgressqv();
  // A copy does not share the window: the source keeps it, the copy starts without one.
  CProgressqv(const CProgressqv& other);
  CProgressqv& operator=(const CProgressqv& other);

  // Makes the window on first use and shows it with the caption; whether it was visible
  // before. 0 when the window cannot be made.
  int showProgress(CString caption);
  // Both do nothing without a window; a position is also dropped while the window is hidden.
  int setRange(int low, int high);
  int setPosition(int position);

  CDlgProgressqv* getWindow() const { return m_pWindow; }

  // Sees what every indicator of the process shows, in the order it is set: for tests of the
  // long operations that report their progress. One watcher at a time; null stops watching.
  struct Watcher {
    virtual ~Watcher() = default;
    virtual void shown(const CString& caption) = 0;
    virtual void range(int low, int high) = 0;
    virtual void position(int position) = 0;
  };
  static void setWatcher(Watcher* watcher);

 private:
  void destroyWindow();

  CDlgProgressqv* m_pWindow = nullptr;
  int m_nState = 0;
};
