// How the complete network image set makes, shows and ends the windows that are built with
// their own dialog sources. Each window's source defines its functions.
#pragma once

class CDlgNetwkShowSettings;
class CDlgSrcCohImgManager;
class CDlgSrcCohImgShowSetPro;
class CFaceVolumSourceCoherenceImageqv;
class CWnd;

namespace srccohimgwindows {

// A new manager window (modeless, hidden) with its initial values; null when none is made.
CDlgSrcCohImgManager* createManager(CFaceVolumSourceCoherenceImageqv* set);
// Binds the manager to set: set, parent and the second callback given are stored; a given update
// callback becomes the window's, else the window takes the set's when it has none. Then the
// window is shown normally and refreshed.
void showManager(CDlgSrcCohImgManager* window, CFaceVolumSourceCoherenceImageqv* set, CWnd* parent,
                 int (*update)(bool), int (*second)(int));
// Ends a window of the set (null: nothing).
void destroy(CDlgSrcCohImgManager* window);
void destroy(CDlgSrcCohImgShowSetPro* window);
void destroy(CDlgNetwkShowSettings* window);

}  // namespace srccohimgwindows
