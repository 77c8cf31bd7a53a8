// Private to the afxui sources: the Qt side of frame windows, shared by the frames, the
// control bars, the views and the test drivers.
#pragma once

#include "afxui/Frame.h"

#include <QMdiArea>
#include <QMenuBar>
#include <QPointer>
#include <QWidget>

#include <vector>

class CControlBar;

// Where a frame's parts are: the menu bar (top-level frames), the body under it that holds
// the bars and the client, the MDI area of an MDI frame, and the rows of docked bars.
struct CFrameWnd::Layout {
  QPointer<QMenuBar> menuBar;
  QPointer<QWidget> body;
  QPointer<QMdiArea> mdi;
  QPointer<QWidget> pane;  // a splitter filling the client area (AFX_IDW_PANE_FIRST)
  struct Row {
    std::vector<CControlBar*> bars;
  };
  std::vector<Row> topRows;
  std::vector<Row> bottomRows;
  DWORD dockSides = 0;  // EnableDocking of the frame
};

namespace afxui::detail {

// Every frame with a window, in the order they were made.
const std::vector<CFrameWnd*>& liveFrames();
bool isLiveFrame(const CFrameWnd* frame);
// The idle work of the user-interface thread: the bars' update handlers and the titles of every
// frame. Runs when the event loop is about to wait after a message or user input, and at the
// end of afxui::processEvents.
void runIdle();
void idleUpdateFrames();
void noteActivity();
void installIdleHook();

// The top-level frame a window belongs to.
CFrameWnd* topLevelFrameOf(CWnd* window);

}  // namespace afxui::detail
