// The cross-channel spectrum 3D facade on EGL: one TopoPatch, one-channel and TopoLink window per
// time window, made at first use, shown again and bound anew to the list of the later call, on
// one renderer; the one-channel and TopoPatch windows registered once with the shared parameter
// dialog; the data-part message passing the TopoLink windows by; a facade that never showed
// anything goes quietly.
#include "render3d/meg_spectrum_show_3d_cc_d3d/MEGSpctmShow3DcxcFace.h"

#include "render3d/d3d_11/tests/EngineOnProvider.h"
#include "render3d/meg_spectrum_show_3d_cc_d3d/DlgRnd3DSpctmCxCOneChnl.h"
#include "render3d/meg_spectrum_show_3d_cc_d3d/DlgRnd3DSpctmCxcTopoLink.h"
#include "render3d/meg_spectrum_show_3d_cc_d3d/DlgRnd3DSpctmCxcTopoPatch.h"
#include "render3d/meg_spectrum_show_3d_cc_d3d/DlgSpctmCxCRnd3DStdSet.h"
#include "render3d/meg_spectrum_show_3d_cc_d3d/MEGSpctmCxC3DRnd.h"
#include "render3d/meg_spectrum_show_3d_cc_d3d/tests/TopoFixture.h"
#include "testsupport/TestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>

namespace {

using Face = CMEGSpctmShow3DcxcFaceqv;
using Entry = int (Face::*)(CArrayMEDataSetqv*, int (*)(int, int), CWnd*);
using topotest::TopoData;

const std::vector<topotest::Position> kSensors = {{-60, 0, 40}, {60, 0, 40}, {0, 60, 60}, {0, -60, 60}};

int notify(int, int) { return 0; }

// Counting the slots, rather than looking for one, makes a double registration show up as 2. A
// dialog that has not been made counts as 0.
int registrations(const CDlgSpctmCxCRnd3DStdSet* set, const CWnd* window) {
  return set ? int(std::count(std::begin(set->m_pWnds), std::end(set->m_pWnds), window)) : 0;
}

// Each call builds a separate dataset with equal values, so the tests tell two of them apart by
// the addresses of their lists and trials. The value of pair (0, 1) at time 2 and frequency 3 is
// 1.5.
std::unique_ptr<TopoData> makeData() {
  return std::make_unique<TopoData>(kSensors, std::vector<INT64>{0, 1}, 8, 6, [](INT64 a, INT64 b, INT64 t, INT64 f) {
    return double(a + b) + 0.1 * double(t + f);
  });
}

class SpctmShow3DcxcFace : public enginetest::EngineOnProvider {
 protected:
  void SetUp() override {
    EngineOnProvider::SetUp();
    // A skip in the base SetUp returns only from that function, so it has to be tested here before
    // data and facade are made. TearDown still runs after a skip, and its resets accept the null
    // pointers.
    if (IsSkipped()) return;
    d = makeData();
    other = makeData();
    face = std::make_unique<Face>();
  }
  void TearDown() override {
    face.reset();  // its windows go before the datasets they read
    d.reset();
    other.reset();
    EngineOnProvider::TearDown();
  }
  // Calls the entry through its member pointer with the shared notify function and no parent
  // window, so the tables below can list entries as data.
  int open(Entry entry, TopoData& data) { return (face.get()->*entry)(&data.list, &notify, nullptr); }
  // The control of the TopoPatch or TopoLink window of a time window, null when none.
  CStatTopoMapSpctmCxC3Dqv* control(bool patch, int window) {
    if (patch) return face->getTopoPatchWnd(window) ? &face->getTopoPatchWnd(window)->m_ctrl3D : nullptr;
    return face->getTopoLinkWnd(window) ? &face->getTopoLinkWnd(window)->m_ctrl3D : nullptr;
  }

  std::unique_ptr<TopoData> d, other;
  std::unique_ptr<Face> face;
};

// Each entry is opened with one list, closed, and opened again with another. The second call must
// bring back the same control on the same renderer, with both now pointing to the new list.
TEST_P(SpctmShow3DcxcFace, AnEntryShownAgainReusesItsWindowAndBindsItToTheNewList) {
  const struct {
    Entry entry;
    int window;
    bool patch;
  } cases[] = {{&Face::show3DSpctmCxcTopoPatchAct, 0, true}, {&Face::show3DSpctmCxcTopoPatchCtl, 1, true},
               {&Face::show3DSpctmCxcTopoPatchRst, 2, true}, {&Face::show3DSpctmCxcTopolinkAct, 0, false},
               {&Face::show3DSpctmCxcTopolinkCtl, 1, false}, {&Face::show3DSpctmCxcTopolinkRst, 2, false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.window);
    SCOPED_TRACE(c.patch ? "TopoPatch" : "TopoLink");
    // A fresh facade for each case keeps windows and registrations of the previous case out of the
    // checks below.
    face = std::make_unique<Face>();
    ASSERT_EQ(open(c.entry, *d), 1);
    CMEGSpctmCxC3DRndqv* renderer = face->getRenderer();
    ASSERT_NE(renderer, nullptr);
    // The facade sets 512 here; a renderer made on its own starts at 765.
    EXPECT_EQ(renderer->m_nScaleSize, 512);
    EXPECT_EQ(renderer->m_pList, &d->list);
    CStatTopoMapSpctmCxC3Dqv* ctrl = control(c.patch, c.window);
    ASSERT_NE(ctrl, nullptr);
    CWnd* window = ctrl->m_pWndOwner;
    ASSERT_NE(window, nullptr);
    EXPECT_TRUE(window->IsWindowVisible());
    EXPECT_EQ(ctrl->renderer, renderer);
    EXPECT_EQ(ctrl->timeWindow, c.window);
    EXPECT_EQ(ctrl->m_pArrayMEData, &d->list);
    EXPECT_EQ(ctrl->m_cbfNotify, &notify);
    // TopoPatch windows draw patches and are repainted by the parameter dialog; TopoLink windows
    // draw links without the sensor surface and are not.
    if (c.patch) {
      EXPECT_EQ(ctrl->showLinks, 0);
      EXPECT_EQ(face->getTopoPatchWnd(c.window)->timeWindow, c.window);
      ASSERT_NE(face->getStdSetDlg(), nullptr);
      EXPECT_EQ(face->getTopoPatchWnd(c.window)->stdSetDlg, face->getStdSetDlg());
      EXPECT_EQ(registrations(face->getStdSetDlg(), ctrl), 1);
    } else {
      // The parameter dialog is still absent because a TopoLink entry does not create it and this
      // facade has opened nothing else.
      EXPECT_EQ(face->getStdSetDlg(), nullptr);
      EXPECT_EQ(ctrl->showLinks, 1);
      EXPECT_EQ(ctrl->m_iShowSurface, 0);
      EXPECT_EQ(face->getTopoLinkWnd(c.window)->timeWindow, c.window);
    }
    // Only the entry's own window is made.
    for (int w = 0; w < 3; ++w) {
      if (w != c.window) {
        EXPECT_EQ(control(c.patch, w), nullptr) << w;
      }
      // The other kind must be missing for all three time windows, the one just opened included.
      EXPECT_EQ(control(!c.patch, w), nullptr) << w;
    }

    // Closing only hides the window; the facade keeps the object, so the pointers taken above
    // remain usable.
    window->SendMessage(WM_CLOSE);
    EXPECT_FALSE(window->IsWindowVisible());
    // The step is a marker set while the window is hidden. A window rebuilt by the second call
    // would not carry it over.
    ctrl->stepX = 3;
    ASSERT_EQ(open(c.entry, *other), 1);
    EXPECT_EQ(control(c.patch, c.window), ctrl);
    EXPECT_EQ(ctrl->stepX, 3) << "the window keeps what was set in it";
    EXPECT_TRUE(window->IsWindowVisible());
    EXPECT_EQ(ctrl->m_pArrayMEData, &other->list);
    EXPECT_EQ(face->getRenderer(), renderer);
    EXPECT_EQ(renderer->m_pList, &other->list);
    if (c.patch) {
      EXPECT_EQ(registrations(face->getStdSetDlg(), ctrl), 1) << "no second registration";
    }
  }
}

// The one-channel window holds a list and a trial of its own besides those of its control, so
// showing it again has to renew all of them.
TEST_P(SpctmShow3DcxcFace, AOneChannelWindowOpensForItsTimeWindowAndIsShownAgain) {
  const struct {
    Entry entry;
    int window;
  } cases[] = {{&Face::show3DOneChnlSpctmAct, 0}, {&Face::show3DOneChnlSpctmCtl, 1}, {&Face::show3DOneChnlSpctmRst, 2}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.window);
    face = std::make_unique<Face>();
    ASSERT_EQ(open(c.entry, *d), 1);
    CDlgRnd3DSpctmCxCOneChnl* one = face->getOneChnlWnd(c.window);
    ASSERT_NE(one, nullptr);
    EXPECT_TRUE(one->IsWindowVisible());
    EXPECT_EQ(one->timeWindow, c.window);
    EXPECT_EQ(one->control().timeWindow, c.window);
    CString caption;
    one->GetWindowText(caption);
    // The caption follows from the time window, so it is compared with the dialog's own text for
    // that number.
    EXPECT_EQ(caption, CString(CDlgRnd3DSpctmCxCOneChnl::captionOf(c.window)));
    EXPECT_EQ(one->control().renderer, face->getRenderer());
    EXPECT_EQ(one->control().m_pArrayMEData, &d->list);
    EXPECT_EQ(one->control().m_cbfNotify, &notify);
    EXPECT_EQ(one->m_pList, &d->list);
    EXPECT_EQ(one->m_pFacade, face.get());
    EXPECT_EQ(one->m_pTrial, d->trial);
    ASSERT_NE(face->getStdSetDlg(), nullptr);
    EXPECT_EQ(one->m_pDlgSet, face->getStdSetDlg());
    EXPECT_EQ(registrations(face->getStdSetDlg(), &one->control()), 1);

    one->SendMessage(WM_CLOSE);
    EXPECT_FALSE(one->IsWindowVisible());
    ASSERT_EQ(open(c.entry, *other), 1);
    EXPECT_EQ(face->getOneChnlWnd(c.window), one);
    EXPECT_TRUE(one->IsWindowVisible());
    EXPECT_EQ(one->m_pList, &other->list);
    EXPECT_EQ(one->control().m_pArrayMEData, &other->list);
    // The trial belongs to the dataset just as the list does; if only the list were renewed, the
    // window would go on pointing into the first dataset.
    EXPECT_EQ(one->m_pTrial, other->trial);
    EXPECT_EQ(registrations(face->getStdSetDlg(), &one->control()), 1);
  }
  // Made directly, a window takes the time window without being shown.
  face = std::make_unique<Face>();
  // Time windows run from 0 to 2, so 3 and -1 are refused with 0. Window 2 comes first to show
  // that no lower one has to exist before it.
  const struct {
    int window, result;
  } direct[] = {{2, 1}, {1, 1}, {3, 0}, {-1, 0}};
  for (const auto& k : direct) {
    EXPECT_EQ(face->checkInitSpctmDlgSingleChnl(k.window), k.result) << k.window;
    if (!k.result) continue;
    ASSERT_NE(face->getOneChnlWnd(k.window), nullptr);
    EXPECT_EQ(face->getOneChnlWnd(k.window)->timeWindow, k.window);
    EXPECT_EQ(face->getOneChnlWnd(k.window)->control().timeWindow, k.window);
    EXPECT_FALSE(face->getOneChnlWnd(k.window)->IsWindowVisible());
  }
  // Making windows 1 and 2 must not have created window 0 along the way.
  EXPECT_EQ(face->getOneChnlWnd(0), nullptr);
}

// Two kinds of window and all three time windows are mixed on one facade. The controls differ but
// the renderer is the same object, so a setting made on it applies to all of them.
TEST_P(SpctmShow3DcxcFace, TheWindowsOfAllTimeWindowsShareTheRenderer) {
  ASSERT_EQ(open(&Face::show3DSpctmCxcTopoPatchAct, *d), 1);
  ASSERT_EQ(open(&Face::show3DSpctmCxcTopoPatchRst, *d), 1);
  ASSERT_EQ(open(&Face::show3DSpctmCxcTopolinkCtl, *d), 1);
  ASSERT_TRUE(control(true, 0) && control(true, 2) && control(false, 1));
  EXPECT_NE(control(true, 0), control(true, 2));
  for (CStatTopoMapSpctmCxC3Dqv* c : {control(true, 0), control(true, 2), control(false, 1)})
    EXPECT_EQ(c->renderer, face->getRenderer());
  // The slots that were not opened stay empty, for a number used by the other kind as well.
  EXPECT_EQ(control(true, 1), nullptr);
  EXPECT_EQ(control(false, 0), nullptr);
  EXPECT_EQ(control(false, 2), nullptr);
}

TEST_P(SpctmShow3DcxcFace, TheDataPartMessageReachesEveryWindowButTheTopoLinkOnes) {
  ASSERT_EQ(open(&Face::show3DSpctmCxcTopoPatchAct, *d), 1);
  ASSERT_EQ(open(&Face::show3DSpctmCxcTopoPatchCtl, *d), 1);
  ASSERT_EQ(open(&Face::show3DSpctmCxcTopolinkAct, *d), 1);
  ASSERT_EQ(open(&Face::show3DOneChnlSpctmRst, *d), 1);
  CDlgRnd3DSpctmCxcTopoLink* link = face->getTopoLinkWnd(0);
  CDlgRnd3DSpctmCxCOneChnl* one = face->getOneChnlWnd(2);
  const struct {
    // The cases run in order on the same windows, so each expected part depends on those before
    // it. Only message 4 is handled. Its values 7 and -1 still answer 1 but leave the part at 1,
    // and the valid 2 and 0 then change it.
    int what, value, result, part;
  } cases[] = {{4, 1, 1, 1}, {3, 2, 0, 1}, {5, 0, 0, 1}, {4, 7, 1, 1}, {4, -1, 1, 1}, {4, 2, 1, 2}, {4, 0, 1, 0}};
  for (const auto& c : cases) {
    EXPECT_EQ(face->sendMessageX(c.what, c.value), c.result) << c.what << " " << c.value;
    // The part is kept in three places, the window, its control and the selection in its list, and
    // all three must agree after each message.
    for (int w : {0, 1}) {
      CDlgRnd3DSpctmCxcTopoPatch* patch = face->getTopoPatchWnd(w);
      EXPECT_EQ(patch->dataPart, c.part) << c.what << " " << c.value;
      EXPECT_EQ(patch->m_ctrl3D.dataPart, c.part);
      EXPECT_EQ(testsupport::selectionOf(*patch, CDlgRnd3DSpctmCxcTopoPatch::IDC_DATA_PART), c.part);
    }
    EXPECT_EQ(one->dataPart, c.part);
    EXPECT_EQ(one->control().dataPart, c.part);
    EXPECT_EQ(testsupport::selectionOf(*one, CDlgRnd3DSpctmCxCOneChnl::IDC_PART), c.part);
    // The TopoLink window stays at 0 while the others go through 1 and 2, which shows that the
    // message passes it by; the last case alone could not, since it sends 0.
    EXPECT_EQ(link->dataPart, 0);
    EXPECT_EQ(link->m_ctrl3D.dataPart, 0);
  }
}

TEST_P(SpctmShow3DcxcFace, AFacadeThatShowedNothingGoesQuietlyAndRefusesOtherWindows) {
  auto unused = std::make_unique<Face>();
  EXPECT_EQ(unused->getRenderer(), nullptr);
  // The message counts as handled even when there is no window to receive it.
  EXPECT_EQ(unused->sendMessageX(4, 1), 1);
  for (int w : {-1, 3}) {
    EXPECT_EQ(unused->checkInitSpctmDlgSingleChnl(w), 0) << w;
    EXPECT_EQ(unused->getTopoPatchWnd(w), nullptr);
  }
  // The facade is destroyed before the count is read, so a message raised by its destructor would
  // be counted too.
  unused.reset();
  EXPECT_EQ(messages.count(), 0u);
}

INSTANTIATE_TEST_SUITE_P(Profiles, SpctmShow3DcxcFace, ::testing::Values(d3d11gl::GLProfile::Core),
                         d3d11gltest::profileName);

}  // namespace
