// Editing and language settings of the stimuli a response-select item holds, routed by module code.
#include "stimulus/items/stimulus_response_select/StimDesign.h"

#include "../../stimulus_general/tests/ItemTestSupport.h"
#include "acquisition/ports/trigger_response/ResponsePackage.h"
#include "stimulus/items/HearingStimuli/StimFaceAuditory.h"
#include "stimulus/items/stimulus_pattern_parallel/StimParaPatternParallel.h"
#include "stimulus/items/stimulus_response_select/StimParaResponseSelect.h"
#include "stimulus/items/stimulus_sensory/StimParaSensory.h"
#include "stimulus/visual/visual_stimulus/DlgLangStim.h"
#include "stimulus/visual/visual_stimulus/Language.h"
#include "stimulus/visual/visual_stimulus/StimFaceVisual.h"
#include "testsupport/TestSupport.h"

#include <gtest/gtest.h>

#include <functional>

using rsdesign::Design;
using testsupport::clickButton;
using testsupport::DialogScript;

namespace {

// Gives back a facade whose parameters were made by the design's own dialog. The script has to
// exist before designNew runs, since it is what presses OK in the dialog that call opens. The raw
// pointer goes to an item or to a parallel pattern in the tests below.
CStimFaceqv* designed(Design design) {
  CStimFaceqv* f = rsdesign::createFace(rsdesign::moduleOf(design));
  DialogScript script;
  script.then([](CDialog& d) { clickButton(d, IDOK); });
  EXPECT_TRUE(rsdesign::designNew(f, design));
  return f;
}

// A facade of a module no dialog belongs to.
class OtherFace : public CStimFaceqv {
 public:
  // The module code goes into the parameters, because the item picks the dialog by the code it
  // reads through the facade. Codes 0 and 1234 are used below as codes without a dialog.
  explicit OtherFace(int module) {
    auto* p = new itemtest::TestItem;
    p->m_nStimModule = module;
    setStimParaqv(p);
  }
  int stimPreparation(int) override { return 1; }
  int sendStim(DWORD&) override { return 1; }
  int sendInterval(DWORD&) override { return 1; }
  int stimClean() override { return 1; }
};

}  // namespace

TEST(ResponseSelectEdit, CurrentStimulusByModuleCode) {
  itemtest::RunStateGuard state;
  struct Case {
    int module;
    std::function<CStimFaceqv*()> make;
    const char* caption;  // the dialog editing opens; null for none
  };
  // Each row pairs a module code with a facade that must report that code and with the caption of
  // the dialog expected for it.
  const Case cases[] = {
      {1000, [] { return designed(Design::VisualZoom); }, "Zoom pattern dialog"},
      {2000,
       [] {
         auto* f = new CStimFaceqvAuditoryqv;
         DialogScript s;
         // The dialog is cancelled here, yet the facade must report module 2000 afterwards; the
         // ASSERT on getStimModule below stops the row otherwise.
         s.then([](CDialog& d) { clickButton(d, IDCANCEL); });
         f->showDlgSndDsndSetting(true);
         return f;
       },
       "Direct sound stimulation"},
      {2600, [] { return designed(Design::Video); }, "Video Stimulation Designer"},
      {3000, [] { return designed(Design::Sensory); }, "Sensory Stimulation Settings"},
      {4000, [] { return designed(Design::Motor); }, "Keyboard Pressing Settings"},
      {5000,
       [] {
         auto* f = new CStimFaceqvPatternParallelqv;
         f->addStimPatternParallel(designed(Design::Sensory));
         return f;
       },
       "Stimulation Pattern Parallel"},
      {6000, [] { return designed(Design::PatternLink); }, "Stimulation Pattern Link Settings"},
      {7000,
       [] {
         auto* f = new CStimFaceqvResponseSelectqv;
         // Fresh parameters are enough here, since a new response-select item already carries
         // module code 7000.
         f->setStimParaqvResponseSelect(new CStimParaqvResponseSelectqv);
         return f;
       },
       "Stimulation Response Selection"},
      {0, [] { return new OtherFace(0); }, nullptr},
      {1234, [] { return new OtherFace(1234); }, nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.module);
    testsupport::MessageBoxRecorder boxes;
    CStimParaqvResponseSelectqv item;
    // No script is active yet at this point, so the call must return 0 without opening a dialog.
    EXPECT_EQ(item.editCurrentStim(), 0);  // no current stimulus
    item.addStimResponseSelect(c.make());
    ASSERT_EQ(int(item.getStimResponseSelect4Index(0)->getStimModule()), c.module);
    DialogScript script;
    // A script step is added only when a dialog is expected. For codes 0 and 1234 the script stays
    // empty, and the caption list must be empty too.
    if (c.caption) script.then([](CDialog& d) { clickButton(d, IDCANCEL); });
    // The result is 1 even though the dialog is cancelled, so it tells that an editor was opened
    // and not that the settings were changed.
    EXPECT_EQ(item.editCurrentStim(), c.caption ? 1 : 0);
    EXPECT_EQ(script.captions(), c.caption ? std::vector<CString>{CString(c.caption)} : std::vector<CString>{});
    EXPECT_EQ(script.unfinished(), 0);
  }
}

// The language settings reach language stimuli as current stimulus, as the no-action package's
// result and inside a parallel pattern; other modules are skipped.
TEST(ResponseSelectEdit, LanguageSettingsByModuleCode) {
  itemtest::RunStateGuard state;
  auto language = [] { return designed(Design::VisualLanguage); };
  // The cast is unchecked, so pass only facades made by language() here. The sensory facade below
  // has other parameters and is never read this way.
  auto textOf = [](CStimFaceqv* f) {
    return static_cast<CStimParaqvVisualqvLanguageqv*>(f->getStimParaqv())->m_crText;
  };
  CStimFaceqvResponseSelectqv face;
  CDlgVLangMultiSettings settings;
  settings.m_crText = RGB(1, 2, 3);
  EXPECT_EQ(face.setVisualLangSettings(&settings), 0);  // no parameters

  auto* item = new CStimParaqvResponseSelectqv;
  // The facade gets the item while it is still empty. The stimuli are added through the same
  // pointer afterwards and must still be reached by the call below.
  face.setStimParaqvResponseSelect(item);
  CStimFaceqv* current = language();
  item->addStimResponseSelect(current);
  auto* none = new CResponsePackageqv;
  item->setOwnedNoActionPkg(none);
  // Each place gets a facade of its own, so each colour checked at the end proves its own route
  // through the item.
  CStimFaceqv* noneStim = language();
  item->setResultStim(none, noneStim);
  auto* inParallel = language();
  auto* parallel = new CStimFaceqvPatternParallelqv;
  parallel->addStimPatternParallel(inParallel);
  auto* pkg = new CResponsePackageqv;
  item->addOwnedResponsePkg(pkg);
  // This result stimulus is a pattern that holds the language stimulus, so the settings have to go
  // one level deeper than for the other two.
  item->setResultStim(pkg, parallel);
  auto* other = new CResponsePackageqv;
  item->addOwnedResponsePkg(other);
  // A sensory result has no language settings. It must be passed over without turning the overall
  // result into 0.
  item->setResultStim(other, designed(Design::Sensory));

  EXPECT_EQ(face.setVisualLangSettings(&settings), 1);
  EXPECT_EQ(textOf(current), RGB(1, 2, 3));
  EXPECT_EQ(textOf(noneStim), RGB(1, 2, 3));
  EXPECT_EQ(textOf(inParallel), RGB(1, 2, 3));
}

// The current stimulus shown by packages is released once, with the item, and a package loses it
// when it is replaced.
TEST(ResponseSelectEdit, SharedCurrentStimulus) {
  itemtest::RunStateGuard state;
  CStimParaqvResponseSelectqv item;
  auto* pkg = new CResponsePackageqv;
  item.addOwnedResponsePkg(pkg);
  // There is no current stimulus to share yet, so the call is refused.
  EXPECT_EQ(item.shareCurrentStimAsResult(pkg), 0);
  auto* first = designed(Design::Sensory);
  item.addStimResponseSelect(first);
  // Replacing a stimulus releases the old one. With the same pointer that would leave the item
  // holding a released facade, so this call must change nothing.
  item.addStimResponseSelect(first);  // the same facade again keeps it
  ASSERT_EQ(item.getStimResponseSelect4Index(0), first);
  EXPECT_EQ(item.shareCurrentStimAsResult(pkg), 1);
  EXPECT_EQ(item.getResultStim(pkg), first);
  EXPECT_EQ(item.getTotalResponses(), 1);
  // The package still points at the first facade when the item replaces it. Both the pointer and
  // the show switch have to be cleared, or a later trial would present a released stimulus.
  item.addStimResponseSelect(designed(Design::Motor));
  EXPECT_EQ(item.getResultStim(pkg), nullptr);
  EXPECT_EQ(pkg->m_bShowResultStim, 0);
  // Sharing again leaves the package and the item on the same facade when the item is destroyed,
  // so the end of the test also runs the release of a shared stimulus.
  EXPECT_EQ(item.shareCurrentStimAsResult(pkg), 1);
}
