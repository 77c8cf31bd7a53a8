// The language dialogs through the dialog script: the name that follows the typed text, the
// multiple switch, line parsing at every line ending, batch creation, the facade's language
// entry points and the multiple settings.
#include "stimulus/visual/visual_stimulus/DlgLangStim.h"

#include "stimulus/visual/visual_stimulus/Language.h"
#include "stimulus/visual/visual_stimulus/StimFaceVisual.h"

#include "testsupport/AllocFailure.h"
#include "testsupport/TestSupport.h"

#include <gtest/gtest.h>

using testsupport::checkOf;
using testsupport::clickButton;
using testsupport::DialogScript;
using testsupport::setChecked;
using testsupport::textOf;
using testsupport::typeInto;

namespace {

// Copies the dialog's line array into a vector, which can be compared as a whole with the expected
// lines, order and count included.
std::vector<CString> linesOf(const CDlgLangStimOne& dlg) {
  std::vector<CString> v;
  for (INT_PTR i = 0; i < dlg.m_arrLines.GetSize(); ++i) v.push_back(dlg.m_arrLines[i]);
  return v;
}

}  // namespace

// Three characters leave the default name alone and five replace it; nothing here settles what
// four do. A longer text is cut to nine, so "Wonderland" gives "Wonderlan".
TEST(DlgLangStimOne, NameFollowsTheTypedTextAndALineFeedTurnsMultipleOn) {
  CDlgLangStimOne dlg;
  // Set before DoModal, because the dialog is to come up as one that may take several lines.
  dlg.m_bAllowMultiple = true;
  DialogScript script;
  // The step runs inside DoModal, so it must be queued first and has to close the dialog itself.
  script.then([&](CDialog& d) {
    EXPECT_EQ(textOf(d, IDC_EDIT_LANG_NAME), CString("VisualLang"));
    typeInto(d, IDC_RICHEDIT_LANG_TEXT, CString("abc"));
    EXPECT_EQ(textOf(d, IDC_EDIT_LANG_NAME), CString("VisualLang"));
    typeInto(d, IDC_RICHEDIT_LANG_TEXT, CString("Hello"));
    EXPECT_EQ(textOf(d, IDC_EDIT_LANG_NAME), CString("Hello"));
    typeInto(d, IDC_RICHEDIT_LANG_TEXT, CString("Wonderland"));
    EXPECT_EQ(textOf(d, IDC_EDIT_LANG_NAME), CString("Wonderlan"));
    EXPECT_EQ(checkOf(d, IDC_CHECK_LANG_MULTIPLE), BST_UNCHECKED);
    typeInto(d, IDC_RICHEDIT_LANG_TEXT, CString("one\ntwo"));
    EXPECT_EQ(checkOf(d, IDC_CHECK_LANG_MULTIPLE), BST_CHECKED);
    // Once the line feed has turned Multiple on, the name no longer follows the text and keeps its
    // last value.
    EXPECT_EQ(textOf(d, IDC_EDIT_LANG_NAME), CString("Wonderlan"));
    clickButton(d, IDOK);
  });
  EXPECT_EQ(dlg.DoModal(), IDOK);
  EXPECT_EQ(script.captions().at(0), CString("Language Stimulation "));
  // OK also splits the text, so the lines are ready when DoModal returns.
  EXPECT_EQ(linesOf(dlg), (std::vector<CString>{CString("one"), CString("two")}));
}

// A text change reads every control, so a number typed before it is in the dialog even after
// Cancel, and one that does not parse says so.
TEST(DlgLangStimOne, ATextChangeReadsTheControls) {
  CDlgLangStimOne dlg;
  testsupport::MessageBoxRecorder boxes;
  DialogScript script;
  script.then([&](CDialog& d) {
    typeInto(d, IDC_EDIT_LANG_TRIALS, CString("17"));
    typeInto(d, IDC_RICHEDIT_LANG_TEXT, CString("Hello"));
    EXPECT_EQ(boxes.count(), 0u);
    // The bad number is noticed at the next text change, since that is when the controls are read.
    typeInto(d, IDC_EDIT_LANG_TRIALS, CString("x"));
    typeInto(d, IDC_RICHEDIT_LANG_TEXT, CString("Hello again"));
    EXPECT_EQ(boxes.last(), CString("Please enter an integer."));
    clickButton(d, IDCANCEL);
  });
  EXPECT_EQ(dlg.DoModal(), IDCANCEL);
  // 17 was taken over at the first text change. Neither the "x" that failed to parse nor the
  // Cancel takes it back.
  EXPECT_EQ(dlg.m_nTrials, 17);
  EXPECT_EQ(dlg.m_strText, CString("Hello again"));  // exchanged before the trials
}

// A fixation point that cannot be made is said; the other settings are still written.
TEST(DlgLangStimOne, AFixationPointThatCannotBeMadeIsSaid) {
  testsupport::MessageBoxRecorder boxes;
  CStimParaqvVisualqvLanguageqv item;
  CDlgLangStimOne dlg;
  dlg.m_pStimPara = &item;
  dlg.m_bFixPoint = 1;
  dlg.m_strName = CString("Named");
  {
    // The block limits the failing allocation to this one call, so the checks after it run with
    // normal memory.
    allocfail::FailNothrowAllocation fail;
    // The result is 1 although the point is missing: the failure is reported by message and not by
    // the return value.
    EXPECT_EQ(dlg.applySettings2Stim(), 1);
    // Shows that the allocation really was refused; without this the test could miss that the
    // failing path was never reached.
    EXPECT_TRUE(fail.happened());
  }
  EXPECT_EQ(boxes.texts(), std::vector<CString>{CString("Not enough memory!")});
  EXPECT_EQ(item.getFixPoint(), nullptr);
  EXPECT_EQ(item.getStimName(), CString("Named"));
}

// Lines end at CR LF, LF or a lone CR; empty lines are skipped and no line keeps a CR.
TEST(DlgLangStimOne, ParsesLinesAtEveryLineEnding) {
  struct Case {
    const char* text;
    std::vector<const char*> lines;
  };
  // In "x\n\ry\r\rz" the LF ends x and the CR after it ends an empty line, which is dropped; y
  // ends at the next CR, the second CR ends another empty line, and z ends with the text. The
  // space in "A b" stays, as it is no line ending.
  const Case cases[] = {
      {"A\n\nB", {"A", "B"}},         {"A\r\n\r\nB\r\n", {"A", "B"}}, {"A\rB", {"A", "B"}},
      {"\n\r\nA b\n", {"A b"}},       {"", {}},                      {"one", {"one"}},
      {"x\n\ry\r\rz", {"x", "y", "z"}},
  };
  for (const Case& c : cases) {
    // parseLines works on m_strText alone, so no window is opened. A new dialog per row keeps
    // lines of one text out of the next.
    CDlgLangStimOne dlg;
    dlg.m_strText = CString(c.text);
    dlg.parseLines();
    std::vector<CString> want;
    for (const char* l : c.lines) want.push_back(CString(l));
    EXPECT_EQ(linesOf(dlg), want) << c.text;
  }
}

TEST(DlgLangStimOne, AppliesToAndShowsAnItem) {
  CStimParaqvVisualqvLanguageqv item;
  // The first value is 0 and the second 7, so the 7 shown in the trigger box must come from the
  // second.
  item.setTrgValue2TrgPkg(0, 7, 0, 0);
  item.m_strText = CString("word");
  item.m_fStimTime = 150.0f;
  CDlgLangStimOne dlg;
  dlg.m_pStimPara = &item;
  DialogScript script;
  script.then([&](CDialog& d) {
    EXPECT_EQ(textOf(d, IDC_EDIT_LANG_TRIGGER), CString("7"));  // the parallel value when no network one
    EXPECT_EQ(textOf(d, IDC_RICHEDIT_LANG_TEXT), CString("word"));
    EXPECT_EQ(textOf(d, IDC_EDIT_LANG_SHOW_TIME), CString("150"));
    EXPECT_EQ(textOf(d, IDC_EDIT_LANG_NAME), CString("Visual Language"));
    // Multiple and Parsing only for batches.
    EXPECT_FALSE(d.GetDlgItem(IDC_CHECK_LANG_MULTIPLE)->IsWindowEnabled());
    // The one trigger box feeds several outputs: 12 must arrive in the first three values of the
    // package. The fourth is fetched below but not compared.
    typeInto(d, IDC_EDIT_LANG_TRIGGER, CString("12"));
    typeInto(d, IDC_EDIT_LANG_TRIALS, CString("5"));
    setChecked(d, IDC_CHECK_LANG_TIME_CRITICAL, BST_CHECKED);
    clickButton(d, IDOK);
  });
  EXPECT_EQ(dlg.DoModal(), IDOK);
  int nt = 0, pp = 0, sp = 0, usb = 0;
  item.getTrigPkgValue(nt, pp, sp, usb);
  EXPECT_EQ(nt, 12);
  EXPECT_EQ(pp, 12);
  EXPECT_EQ(sp, 12);
  EXPECT_EQ(item.m_nTrial, 5);
  // The time-critical check box is kept in this field as 1.
  EXPECT_EQ(item.m_nReserved1, 1);
  EXPECT_EQ(item.m_strText, CString("word"));
  // A single text goes through the line parser too and yields one line.
  EXPECT_EQ(linesOf(dlg), std::vector<CString>{CString("word")});
}

TEST(VisualLanguageFacade, OneStimulusCreatedAndCancelled) {
  CStimFaceqvVisualqv face;
  // With false and no item held the call returns 0. No dialog script exists yet, so no dialog is
  // expected either.
  EXPECT_EQ(face.showOneLangStimulus(false), 0);
  DialogScript script;
  // One step for each later showOneLangStimulus(true) call, in order: a cancelled creation, a
  // completed one, and a cancelled edit of the item that now exists.
  script.then([](CDialog& d) { clickButton(d, IDCANCEL); })
      .then([](CDialog& d) {
        typeInto(d, IDC_RICHEDIT_LANG_TEXT, CString("apple"));
        clickButton(d, IDOK);
      })
      .then([](CDialog& d) { clickButton(d, IDCANCEL); });
  EXPECT_EQ(face.showOneLangStimulus(true), 0);
  // A cancelled creation leaves neither an item nor a kind behind.
  EXPECT_EQ(face.getStimParaqvVisualqv(), nullptr);
  EXPECT_EQ(face.getVisualKind(), 0);
  EXPECT_EQ(face.showOneLangStimulus(true), 1);
  EXPECT_EQ(face.getVisualKind(), 2);
  // The cast relies on the kind checked just above: 2 is the language kind.
  auto* item = static_cast<CStimParaqvVisualqvLanguageqv*>(face.getStimParaqvVisualqv());
  EXPECT_EQ(item->m_strText, CString("apple"));
  EXPECT_EQ(item->m_strStimName, CString("apple"));
  // Existing parameters stay after a Cancel; other kinds' entries refuse.
  EXPECT_EQ(face.showOneLangStimulus(true), 0);
  EXPECT_EQ(face.getStimParaqvVisualqv(), item);
  EXPECT_EQ(face.showPatternReversal(), 0);
  EXPECT_EQ(face.getStimParaqvVisualqv(), item);
  // Still three after showPatternReversal, so that refusal opened no dialog.
  EXPECT_EQ(script.runs(), 3);
  item->m_strText = CString("**go**");
  // Two asterisks are removed at each end and two letters remain, so the 2 returned here does not
  // by itself tell which of these it counts.
  EXPECT_EQ(face.trimString(CString("*")), 2);
  EXPECT_EQ(item->m_strText, CString("go"));
}

TEST(VisualLanguageFacade, BatchOfStimuliFromTheLines) {
  DialogScript script;
  script.then([](CDialog& d) {
    EXPECT_EQ(textOf(d, IDC_RICHEDIT_LANG_TEXT), CString("Each line will be one stimulus"));
    EXPECT_TRUE(d.GetDlgItem(IDC_BUTTON_LANG_PARSING)->IsWindowEnabled());
    // The blank line between the two texts is skipped, so two stimuli result, with indexes 0 and
    // 1.
    typeInto(d, IDC_RICHEDIT_LANG_TEXT, CString("A\r\n\r\nHello wonderful world"));
    clickButton(d, IDOK);
  });
  // Starts at -1 so that the 2 must have been set by the call.
  int count = -1;
  CDialog* dlg = CStimFaceqvVisual01Language::showMultiVisualLangStimuli(count, true);
  ASSERT_NE(dlg, nullptr);
  EXPECT_EQ(count, 2);

  CStimFaceqvVisualqv face;
  // Index 2 lies one past the last line and gives 0, as does a missing dialog; neither may leave
  // an item behind.
  EXPECT_EQ(face.makeNewVisualLangStimuli(dlg, 2), 0);
  EXPECT_EQ(face.makeNewVisualLangStimuli(nullptr, 0), 0);
  EXPECT_EQ(face.getStimParaqvVisualqv(), nullptr);
  ASSERT_EQ(face.makeNewVisualLangStimuli(dlg, 1), 1);
  EXPECT_EQ(face.getVisualKind(), 2);
  auto* item = static_cast<CStimParaqvVisualqvLanguageqv*>(face.getStimParaqvVisualqv());
  EXPECT_EQ(item->m_strText, CString("Hello wonderful world"));
  // The name is built from the index plus one and the first nine characters of the line: index 1
  // gives "VisualLang2_" and "Hello won", the space counting as a character.
  EXPECT_EQ(item->m_strStimName, CString("VisualLang2_Hello won"));
  ASSERT_EQ(face.makeNewVisualLangStimuli(dlg, 0), 1);
  // The pointer is fetched again because making a stimulus puts a new item in the facade, so the
  // earlier pointer must not be used any longer.
  item = static_cast<CStimParaqvVisualqvLanguageqv*>(face.getStimParaqvVisualqv());
  EXPECT_EQ(item->m_strText, CString("A"));
  EXPECT_EQ(item->m_strStimName, CString("VisualLang1_A"));

  // A line index below 0 raises the invalid-argument exception; the item held stays.
  EXPECT_THROW(face.makeNewVisualLangStimuli(dlg, -1), CInvalidArgException);
  EXPECT_EQ(face.getStimParaqvVisualqv(), item);
  EXPECT_EQ(face.getVisualKind(), 2);

  // No memory for the new item: the message, 0, and the item held stays.
  {
    testsupport::MessageBoxRecorder boxes;
    // Declared after the recorder and confined to the block, so the failure covers the creation
    // alone and the message can be compared.
    allocfail::FailNothrowAllocation fail;
    EXPECT_EQ(face.makeNewVisualLangStimuli(dlg, 1), 0);
    EXPECT_TRUE(fail.happened());
    EXPECT_EQ(boxes.texts(), std::vector<CString>{CString("Not enough memory for set New Visual Language Stimuli!")});
  }
  EXPECT_EQ(face.getStimParaqvVisualqv(), item);
  EXPECT_EQ(face.getVisualKind(), 2);

  // Cancelled: null and no lines.
  DialogScript again;
  again.then([](CDialog& d) { clickButton(d, IDCANCEL); });
  EXPECT_EQ(CStimFaceqvVisual01Language::showMultiVisualLangStimuli(count, false), nullptr);
  // The count left over from the first batch is 2, so a cancel has to reset it actively.
  EXPECT_EQ(count, 0);
}

TEST(VisualLanguageFacade, MultipleSettingsKeepTheirValuesAndApplyTheChosenParts) {
  DialogScript script;
  script.then([](CDialog& d) { clickButton(d, IDCANCEL); })
      .then([](CDialog& d) {
        EXPECT_EQ(checkOf(d, IDC_CHECK_LANG_FONT), BST_CHECKED);
        // Font, text colour and background are switched off and trimming is switched on, so that a
        // later apply may change the text but must leave the colour alone.
        setChecked(d, IDC_CHECK_LANG_FONT, BST_UNCHECKED);
        setChecked(d, IDC_CHECK_LANG_TEXT_COLOR, BST_UNCHECKED);
        setChecked(d, IDC_CHECK_LANG_BACKGROUND, BST_UNCHECKED);
        setChecked(d, IDC_CHECK_LANG_TRIM, BST_CHECKED);
        typeInto(d, IDC_EDIT_LANG_TRIM, CString("#"));
        clickButton(d, IDOK);
      });
  // The first step cancels, which yields null instead of a dialog; the second call uses the OK
  // step and returns the settings.
  EXPECT_EQ(CStimFaceqvVisual01Language::getVisualLangSettings(), nullptr);
  EXPECT_EQ(script.captions().at(0), CString("Language Multiple Settings"));
  CDialog* settings = CStimFaceqvVisual01Language::getVisualLangSettings();
  ASSERT_NE(settings, nullptr);

  CStimFaceqvVisualqv face;
  // There is no item to apply the settings to yet, so the result is 0.
  EXPECT_EQ(face.setVisualLangSettings(settings), 0);
  // The steps of the first script are used up by now. These two serve the creation of the item
  // and, at the very end, the reopened settings.
  DialogScript one;
  one.then([](CDialog& d) {
    typeInto(d, IDC_RICHEDIT_LANG_TEXT, CString("#go#"));
    setChecked(d, IDC_CHECK_LANG_FIXPOINT, BST_CHECKED);
    clickButton(d, IDOK);
  }).then([](CDialog& d) {
    // The settings as last confirmed.
    EXPECT_EQ(checkOf(d, IDC_CHECK_LANG_FONT), BST_UNCHECKED);
    EXPECT_EQ(textOf(d, IDC_EDIT_LANG_TRIM), CString("#"));
    clickButton(d, IDOK);
  });
  ASSERT_EQ(face.showOneLangStimulus(true), 1);
  auto* item = static_cast<CStimParaqvVisualqvLanguageqv*>(face.getStimParaqvVisualqv());
  ASSERT_TRUE(item->m_bFlag2);
  // A colour set by hand, so that it would be seen to change if the unchecked text colour part
  // were applied.
  item->m_crText = RGB(1, 1, 1);
  EXPECT_EQ(face.setVisualLangSettings(nullptr), 0);
  EXPECT_EQ(face.setVisualLangSettings(settings), 1);
  EXPECT_FALSE(item->m_bFlag2);  // the fixation-point switch follows "Fix point" even when off
  // The trim character "#" confirmed in the settings is removed at both ends of "#go#".
  EXPECT_EQ(item->m_strText, CString("go"));
  EXPECT_EQ(item->m_crText, RGB(1, 1, 1));
  // The same object comes back on a later call, with the values last confirmed, so the pointer
  // obtained earlier refers to these settings as well.
  EXPECT_EQ(CStimFaceqvVisual01Language::getVisualLangSettings(), settings);
}

// The text is a rich edit asked for its change notices; both dialogs show icon 19184.
TEST(DlgLangStimOne, RichEditTextAndTheWindowIcons) {
  CDlgLangStimOne dlg;
  DialogScript script;
  script.then([&](CDialog& d) {
    auto* text = dynamic_cast<CRichEditCtrl*>(d.GetDlgItem(IDC_RICHEDIT_LANG_TEXT));
    ASSERT_NE(text, nullptr);
    // A rich edit sends no change notices unless its event mask asks for them; without this bit
    // neither the name nor the Multiple box would follow the typing.
    EXPECT_EQ(text->GetEventMask() & ENM_CHANGE, ENM_CHANGE);
    EXPECT_EQ(afxui::iconResourceId(d.GetIcon(TRUE)), 19184u);
    clickButton(d, IDCANCEL);
  });
  EXPECT_EQ(dlg.DoModal(), IDCANCEL);
  CDlgVLangMultiSettings settings;
  DialogScript other;
  other.then([](CDialog& d) {
    EXPECT_EQ(afxui::iconResourceId(d.GetIcon(TRUE)), 19184u);
    clickButton(d, IDCANCEL);
  });
  EXPECT_EQ(settings.DoModal(), IDCANCEL);
}

// The colour and font buttons choose for the dialog and OK hands the choices to the item:
// "Interval Color" starts from the item's colour and a cancel keeps that start; "Background" and
// "Text Background" start from the dialog's own colours (the item's, once shown); "Font" starts
// from the item's font and text colour and takes both. "Basic Setup" writes the dialog first.
TEST(DlgLangStimOne, ColourFontAndBasicButtonsReachTheItem) {
  CStimParaqvVisualqvLanguageqv item;
  // Every starting colour is different, so the list of initial colours further down shows which
  // field each button began from.
  item.m_crIntvlBkgrnd = RGB(4, 5, 6);
  item.m_crStimBkgrnd = RGB(1, 2, 3);
  item.m_crTextBkgrnd = RGB(7, 8, 9);
  item.m_crText = RGB(11, 12, 13);
  item.m_nTrial = 30;
  testsupport::ColorDialogScript colours;
  // The answers are used in the order of the clicks: a cancel and then a choice for the interval
  // colour, one for the background, one for the text background.
  colours.cancel();
  colours.choose(RGB(9, 9, 9));
  colours.choose(RGB(10, 0, 0));
  colours.choose(RGB(0, 10, 0));
  testsupport::FontDialogScript fonts;
  LOGFONT courier{};
  courier.lfHeight = 40;
  const char16_t face[] = u"Courier";
  // The array includes its closing zero, so the copied name is terminated.
  std::copy(std::begin(face), std::end(face), courier.lfFaceName);
  fonts.choose(courier, RGB(0, 0, 10));
  CDlgLangStimOne dlg;
  dlg.m_pStimPara = &item;
  DialogScript script;
  script
      .then([&](CDialog& d) {
        clickButton(d, IDC_BUTTON_LANG_INTERVAL_COLOR);
        EXPECT_EQ(dlg.m_crIntvl, RGB(4, 5, 6)) << "a cancel keeps the starting colour";
        // The second click gets the real choice. It must again start from the item's colour, as
        // the cancel changed nothing.
        clickButton(d, IDC_BUTTON_LANG_INTERVAL_COLOR);
        clickButton(d, IDC_BUTTON_LANG_BACKGROUND);
        clickButton(d, IDC_BUTTON_LANG_TEXT_BACKGROUND);
        clickButton(d, IDC_BUTTON_LANG_FONT);
        EXPECT_EQ(item.m_crText, RGB(11, 12, 13)) << "nothing reaches the item before OK";
        typeInto(d, IDC_EDIT_LANG_TRIALS, CString("5"));
        // The second step runs nested within this click, and control returns here when the basic
        // settings close; OK is pressed after that.
        clickButton(d, IDC_BUTTON_LANG_BASIC_SETUP);  // the next step
        clickButton(d, IDOK);
      })
      .then([&](CDialog& d) {
        // The trials went from 30 to 5 and the background colour has arrived although OK has not
        // been pressed yet: opening the basic settings writes the dialog into the item.
        EXPECT_EQ(item.m_nTrial, 5);
        EXPECT_EQ(item.m_crStimBkgrnd, RGB(10, 0, 0));
        clickButton(d, IDCANCEL);
      });
  EXPECT_EQ(dlg.DoModal(), IDOK);
  // Four requests for three buttons, since the interval colour was asked for twice and began at
  // the same value both times.
  EXPECT_EQ(colours.initialColors(),
            (std::vector<COLORREF>{RGB(4, 5, 6), RGB(4, 5, 6), RGB(1, 2, 3), RGB(7, 8, 9)}));
  ASSERT_EQ(fonts.initialFonts().size(), 1u);
  // The test gives the item no font, so this is the one a new item starts with.
  EXPECT_EQ(CString(fonts.initialFonts()[0].lfFaceName), CString("Arial"));
  EXPECT_EQ(fonts.initialColors().at(0), RGB(11, 12, 13));
  EXPECT_EQ(item.m_crIntvlBkgrnd, RGB(9, 9, 9));
  EXPECT_EQ(item.m_crStimBkgrnd, RGB(10, 0, 0));
  EXPECT_EQ(item.m_crTextBkgrnd, RGB(0, 10, 0));
  // The text colour comes from the font dialog, which returns it along with the font; no colour
  // button sets it here.
  EXPECT_EQ(item.m_crText, RGB(0, 0, 10));
  EXPECT_EQ(CString(item.getLogFont().lfFaceName), CString("Courier"));
  EXPECT_EQ(item.getLogFont().lfHeight, 40);
}
