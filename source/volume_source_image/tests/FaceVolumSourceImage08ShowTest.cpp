// The facade's registry of viewer windows and settings dialogs: adding once, removing,
// repainting the visible ones, message 32799, the refresh callbacks, and windows that went away
// without removing themselves.
#include "source/volume_source_image/FaceVolumSourceImage.h"

#include "testsupport/TestSupport.h"

#include "afxui/Dialog.h"
#include "afxui/DC.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

// Registers windows with a facade and counts what reaches them. CCountingWnd counts paints and
// change messages through its message map, and window creates one, shown or hidden. Paints come
// only while messages are pumped, so a test pumps until a counter moves; kChanged (32768 + 31 =
// 32799) is counted by the time the sending call returns. The windows belong to the test, and the
// facade is given bare pointers to them. remember stands in for both refresh callbacks and reports
// through two globals.
constexpr UINT kChanged = WM_APP + 31;

// A window that counts its paints and the change messages it receives.
class CCountingWnd : public CDialog {
 public:
  CCountingWnd() : CDialog(afxui::DialogTemplate{.id = 0, .caption = "Viewer", .cx = 80, .cy = 40, .controls = {}}) {}
  int paints = 0;
  int changes = 0;

 protected:
  afx_msg void OnPaint() {
    // Its construction and destruction begin and end the paint, which marks the window as painted;
    // without it WM_PAINT would keep coming and the count would mean nothing.
    CPaintDC dc(this);
    ++paints;
  }
  afx_msg LRESULT OnChanged(WPARAM wParam, LPARAM lParam) {
    if (wParam == 0 && lParam == 0) ++changes;
    return 0;
  }
  DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(CCountingWnd, CDialog)
  ON_WM_PAINT()
  ON_MESSAGE(kChanged, &CCountingWnd::OnChanged)
END_MESSAGE_MAP()

std::unique_ptr<CCountingWnd> window(bool visible) {
  auto w = std::make_unique<CCountingWnd>();
  EXPECT_TRUE(w->Create(0u));
  if (visible) w->ShowWindow(SW_SHOW);
  return w;
}

int g_calls = 0;
bool g_flag = true;
int remember(bool flag) {
  ++g_calls;
  g_flag = flag;
  return 7;
}

}  // namespace

// The four registries share one rule for adding and removing.
TEST(FaceVolumSourceImage08Show, EachRegistryHoldsAWindowOnce) {
  using Add = int (CFaceVolumSourceImage08Show::*)(CWnd*);
  using Remove = int (CFaceVolumSourceImage08Show::*)(CWnd*, bool);
  struct Registry {
    const char* name;
    Add add;
    Remove remove;
  } registries[] = {
      {"2D segment", &CFaceVolumSourceImage08Show::viewerSgmnt2DAdd, &CFaceVolumSourceImage08Show::viewerSgmnt2DRemove},
      {"2D analysis", &CFaceVolumSourceImage08Show::viewerAnalyz2DAdd,
       &CFaceVolumSourceImage08Show::viewerAnalyz2DRemove},
      {"3D", &CFaceVolumSourceImage08Show::viewer3DAdd, &CFaceVolumSourceImage08Show::viewer3DRemove},
  };
  for (const Registry& r : registries) {
    SCOPED_TRACE(r.name);
    CFaceVolumSourceImageqv face;
    CWnd a, b, c;
    EXPECT_EQ((face.*r.add)(&a), 1);
    EXPECT_EQ((face.*r.add)(&a), 0);
    EXPECT_EQ((face.*r.add)(&b), 2);
    EXPECT_EQ((face.*r.add)(nullptr), 0);
    // -1 means not registered; a number from 0 up is how many are left after the removal.
    EXPECT_EQ((face.*r.remove)(&c, false), -1);
    EXPECT_EQ((face.*r.remove)(&a, false), 1);
    EXPECT_EQ((face.*r.remove)(&a, false), -1);
    EXPECT_EQ((face.*r.add)(&c), 2);
    // With true the whole registry is emptied: b and c are registered, 0 are left, and the next
    // addition counts as the first.
    EXPECT_EQ((face.*r.remove)(&b, true), 0);
    EXPECT_EQ((face.*r.add)(&a), 1);
  }
  CFaceVolumSourceImageqv face;
  CCountingWnd d;
  EXPECT_EQ(face.dlgImgSettingAdd(&d), 1);
  EXPECT_EQ(face.dlgImgSettingAdd(&d), 0);
  EXPECT_EQ(face.dlgImgSettingRemove(nullptr, false), -1);
  EXPECT_EQ(face.dlgImgSettingRemove(&d, false), 0);
}

// All-window repaints reach the visible windows only; a window named alone is repainted
// whether visible or not.
TEST(FaceVolumSourceImage08Show, RepaintsTheVisibleWindows) {
  CFaceVolumSourceImageqv face;
  auto shown3D = window(true), hidden3D = window(false), analysis = window(true), segment = window(true);
  CWnd never;  // a window object without a window
  face.viewer3DAdd(shown3D.get());
  face.viewer3DAdd(hidden3D.get());
  face.viewer3DAdd(&never);
  face.viewerAnalyz2DAdd(analysis.get());
  face.viewerSgmnt2DAdd(segment.get());
  // Lets the paints caused by showing the windows run first, so that they are not taken for
  // answers to the calls below.
  testsupport::pumpUntil([] { return false; }, 50);
  const int before[3] = {shown3D->paints, analysis->paints, segment->paints};
  // Counts the registered viewers, hidden and never created ones included, not the repaints.
  EXPECT_EQ(face.viewer3DInvalidate(1, nullptr, true), 3);
  EXPECT_TRUE(testsupport::pumpUntil([&] { return shown3D->paints > before[0]; }));
  EXPECT_EQ(hidden3D->paints, 0);
  EXPECT_EQ(face.viewer3DInvalidate(0, hidden3D.get(), false), 1);
  EXPECT_EQ(face.viewer3DInvalidate(0, analysis.get(), false), 0);  // not a 3D viewer
  EXPECT_EQ(face.invalidateAllDataViewer(false), 1);
  EXPECT_TRUE(testsupport::pumpUntil([&] { return analysis->paints > before[1] && segment->paints > before[2]; }));
}

// A registered window destroyed, or deleted, without removing itself is skipped, never used.
TEST(FaceVolumSourceImage08Show, SkipsWindowsThatAreGone) {
  CFaceVolumSourceImageqv face;
  auto kept = window(true);
  auto destroyed = window(true);
  auto deleted = window(true);
  face.viewerSgmnt2DAdd(kept.get());
  face.viewerSgmnt2DAdd(destroyed.get());
  face.viewerSgmnt2DAdd(deleted.get());
  // The two that go away are registered ahead of kept, so its message arrives only if the loop
  // gets past both.
  face.dlgImgSettingAdd(destroyed.get());
  face.dlgImgSettingAdd(deleted.get());
  face.dlgImgSettingAdd(kept.get());
  destroyed->DestroyWindow();
  // Unlike destroyed, whose object still exists without a window, this leaves a pointer to freed
  // memory with the facade, which must recognise it without reading through it.
  deleted.reset();
  EXPECT_EQ(face.viewerSgmnt2DInvalidate(1, nullptr, true), 3);
  EXPECT_EQ(face.invalidateAllDataViewer(true), 1);
  EXPECT_EQ(face.dlgImgSettingSendMsg(kChanged, nullptr), 3);
  EXPECT_EQ(kept->changes, 1);
  EXPECT_EQ(destroyed->changes, 0);
  testsupport::pumpUntil([] { return false; }, 50);
}

TEST(FaceVolumSourceImage08Show, TellsTheVisibleSettingsDialogsButOne) {
  CFaceVolumSourceImageqv face;
  auto a = window(true), b = window(true), hidden = window(false), unregistered = window(true);
  face.dlgImgSettingAdd(a.get());
  face.dlgImgSettingAdd(b.get());
  face.dlgImgSettingAdd(hidden.get());
  // The second argument is the dialog to leave out; null, as below, leaves out none. The result
  // counts the registered dialogs, not those told.
  EXPECT_EQ(face.dlgImgSettingSendMsg(kChanged, b.get()), 3);
  EXPECT_EQ(a->changes, 1);
  EXPECT_EQ(b->changes, 0);
  EXPECT_EQ(hidden->changes, 0);
  EXPECT_EQ(unregistered->changes, 0);
  EXPECT_EQ(face.dlgImgSettingSendMsg(kChanged, nullptr), 3);
  EXPECT_EQ(a->changes, 2);
  EXPECT_EQ(b->changes, 1);
}

TEST(FaceVolumSourceImage08Show, CallsTheRefreshCallbacks) {
  CFaceVolumSourceImageqv face;
  EXPECT_EQ(face.showIn3D, 1);
  g_calls = 0;
  // With no callbacks set the first answers 0 and the second 1, so the second's result does not
  // tell whether anything was called.
  EXPECT_EQ(face.cbfRefreshViewers(1), 0);
  EXPECT_EQ(face.cbfRefresh3DSgmntView(1), 1);
  EXPECT_EQ(g_calls, 0);
  face.cbfUpdateViewers = remember;
  face.cbfRefresh3DSgmnt = remember;
  EXPECT_EQ(face.cbfRefreshViewers(1), 1);
  EXPECT_EQ(g_calls, 1);
  EXPECT_FALSE(g_flag);  // the argument does not reach the callback
  // Here the argument does reach the callback, turned into a flag: 5 gives true and 0 gives false.
  EXPECT_EQ(face.cbfRefresh3DSgmntView(5), 1);
  EXPECT_EQ(g_calls, 2);
  EXPECT_TRUE(g_flag);
  EXPECT_EQ(face.cbfRefresh3DSgmntView(0), 1);
  EXPECT_FALSE(g_flag);
}
