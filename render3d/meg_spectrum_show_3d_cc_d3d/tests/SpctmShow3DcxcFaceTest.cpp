// The cross-channel spectrum 3D facade on EGL: one TopoPatch and one TopoLink window per time
// window, made at first use, shown again and bound anew to the list of the later call, on one
// renderer; the data-part message reaching the TopoPatch windows only; a facade that never
// showed anything goes quietly.
#include "render3d/meg_spectrum_show_3d_cc_d3d/MEGSpctmShow3DcxcFace.h"

#include "render3d/d3d_11/tests/EngineOnProvider.h"
#include "render3d/meg_spectrum_show_3d_cc_d3d/DlgRnd3DSpctmCxcTopoLink.h"
#include "render3d/meg_spectrum_show_3d_cc_d3d/DlgRnd3DSpctmCxcTopoPatch.h"
#include "render3d/meg_spectrum_show_3d_cc_d3d/MEGSpctmCxC3DRnd.h"
#include "render3d/meg_spectrum_show_3d_cc_d3d/tests/TopoFixture.h"
#include "testsupport/TestSupport.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

using Face = CMEGSpctmShow3DcxcFaceqv;
using Entry = int (Face::*)(CArrayMEDataSetqv*, int (*)(int, int), CWnd*);
using topotest::TopoData;

const std::vector<topotest::Position> kSensors = {{-60, 0, 40}, {60, 0, 40}, {0, 60, 60}, {0, -60, 60}};

int notify(int, int) { return 0; }

std::unique_ptr<TopoData> makeData() {
  return std::make_unique<TopoData>(kSensors, std::vector<INT64>{0, 1}, 8, 6,
                                    [](INT64 a, INT64 b, INT64 t, INT64 f) { return double(a + b) + 0.1 * double(t + f); });
}

class SpctmShow3DcxcFace : public enginetest::EngineOnProvider {
 protected:
  void SetUp() override {
    EngineOnProvider::SetUp();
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
  int open(Entry entry, TopoData& data) { return (face.get()->*entry)(&data.list, &notify, nullptr); }
  // The control of the TopoPatch or TopoLink window of a time window, null when none.
  CStatTopoMapSpctmCxC3Dqv* control(bool patch, int window) {
    if (patch) return face->getTopoPatchWnd(window) ? &face->getTopoPatchWnd(window)->m_ctrl3D : nullptr;
    return face->getTopoLinkWnd(window) ? &face->getTopoLinkWnd(window)->m_ctrl3D : nullptr;
  }

  std::unique_ptr<TopoData> d, other;
  std::unique_ptr<Face> face;
};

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
    face = std::make_unique<Face>();
    ASSERT_EQ(open(c.entry, *d), 1);
    CMEGSpctmCxC3DRndqv* renderer = face->getRenderer();
    ASSERT_NE(renderer, nullptr);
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
    // TopoPatch windows draw patches; TopoLink windows links without the sensor surface.
    if (c.patch) {
      EXPECT_EQ(ctrl->showLinks, 0);
      EXPECT_EQ(face->getTopoPatchWnd(c.window)->timeWindow, c.window);
    } else {
      EXPECT_EQ(ctrl->showLinks, 1);
      EXPECT_EQ(ctrl->m_iShowSurface, 0);
      EXPECT_EQ(face->getTopoLinkWnd(c.window)->timeWindow, c.window);
    }
    // Only the entry's own window is made.
    for (int w = 0; w < 3; ++w) {
      if (w != c.window) {
        EXPECT_EQ(control(c.patch, w), nullptr) << w;
      }
      EXPECT_EQ(control(!c.patch, w), nullptr) << w;
    }

    window->SendMessage(WM_CLOSE);
    EXPECT_FALSE(window->IsWindowVisible());
    ctrl->stepX = 3;
    ASSERT_EQ(open(c.entry, *other), 1);
    EXPECT_EQ(control(c.patch, c.window), ctrl);
    EXPECT_EQ(ctrl->stepX, 3) << "the window keeps what was set in it";
    EXPECT_TRUE(window->IsWindowVisible());
    EXPECT_EQ(ctrl->m_pArrayMEData, &other->list);
    EXPECT_EQ(face->getRenderer(), renderer);
    EXPECT_EQ(renderer->m_pList, &other->list);
  }
}

TEST_P(SpctmShow3DcxcFace, TheWindowsOfAllTimeWindowsShareTheRenderer) {
  ASSERT_EQ(open(&Face::show3DSpctmCxcTopoPatchAct, *d), 1);
  ASSERT_EQ(open(&Face::show3DSpctmCxcTopoPatchRst, *d), 1);
  ASSERT_EQ(open(&Face::show3DSpctmCxcTopolinkCtl, *d), 1);
  ASSERT_TRUE(control(true, 0) && control(true, 2) && control(false, 1));
  EXPECT_NE(control(true, 0), control(true, 2));
  for (CStatTopoMapSpctmCxC3Dqv* c : {control(true, 0), control(true, 2), control(false, 1)})
    EXPECT_EQ(c->renderer, face->getRenderer());
  EXPECT_EQ(control(true, 1), nullptr);
  EXPECT_EQ(control(false, 0), nullptr);
  EXPECT_EQ(control(false, 2), nullptr);
}

TEST_P(SpctmShow3DcxcFace, TheDataPartMessageReachesTheTopoPatchWindowsOnly) {
  ASSERT_EQ(open(&Face::show3DSpctmCxcTopoPatchAct, *d), 1);
  ASSERT_EQ(open(&Face::show3DSpctmCxcTopoPatchCtl, *d), 1);
  ASSERT_EQ(open(&Face::show3DSpctmCxcTopolinkAct, *d), 1);
  CDlgRnd3DSpctmCxcTopoLink* link = face->getTopoLinkWnd(0);
  const struct {
    int what, value, result, part;
  } cases[] = {{4, 1, 1, 1}, {3, 2, 0, 1}, {5, 0, 0, 1}, {4, 7, 1, 1}, {4, -1, 1, 1}, {4, 2, 1, 2}, {4, 0, 1, 0}};
  for (const auto& c : cases) {
    EXPECT_EQ(face->sendMessageX(c.what, c.value), c.result) << c.what << " " << c.value;
    for (int w : {0, 1}) {
      CDlgRnd3DSpctmCxcTopoPatch* patch = face->getTopoPatchWnd(w);
      EXPECT_EQ(patch->dataPart, c.part) << c.what << " " << c.value;
      EXPECT_EQ(patch->m_ctrl3D.dataPart, c.part);
      EXPECT_EQ(testsupport::selectionOf(*patch, CDlgRnd3DSpctmCxcTopoPatch::IDC_DATA_PART), c.part);
    }
    EXPECT_EQ(link->dataPart, 0);
    EXPECT_EQ(link->m_ctrl3D.dataPart, 0);
  }
}

TEST_P(SpctmShow3DcxcFace, AFacadeThatShowedNothingGoesQuietlyAndRefusesOtherWindows) {
  auto unused = std::make_unique<Face>();
  EXPECT_EQ(unused->getRenderer(), nullptr);
  EXPECT_EQ(unused->sendMessageX(4, 1), 1);
  for (int w : {-1, 3}) {
    EXPECT_EQ(unused->checkInitSpctmDlgSingleChnl(w), 0) << w;
    EXPECT_EQ(unused->getTopoPatchWnd(w), nullptr);
  }
  unused.reset();
  EXPECT_EQ(messages.count(), 0u);
}

INSTANTIATE_TEST_SUITE_P(Profiles, SpctmShow3DcxcFace, ::testing::Values(d3d11gl::GLProfile::Core),
                         d3d11gltest::profileName);

}  // namespace
