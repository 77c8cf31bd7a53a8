// Messages of a helper thread are kept for the thread that waits on it, instead of a box that
// would need the waiting thread.
#include "afx/MessageBox.h"
#include "afx/MessageBoxTitle.h"

#include "testsupport/TestSupport.h"

#include <gtest/gtest.h>

#include <thread>

TEST(HeldMessages, AHelperThreadKeepsItsMessagesWithTheSafeAnswersAndOthersStillShowTheirs) {
  testsupport::MessageBoxRecorder boxes;
  std::vector<CString> kept;
  int answers[3] = {};
  std::thread helper([&] {
    CHeldMessages held;
    answers[0] = AfxMessageBox("Not enough memory!");
    answers[1] = AfxMessageBox("Replace it?", MB_YESNO);
    {
      CHeldMessages inner;  // an inner one keeps its own, then the outer one is back
      answers[2] = AfxMessageBox("Go on?", MB_OKCANCEL);
      EXPECT_EQ(inner.TakeTexts(), std::vector<CString>{CString("Go on?")});
    }
    AfxMessageBox("Save trial data error!");
    kept = held.TakeTexts();
  });
  helper.join();
  EXPECT_EQ(kept, (std::vector<CString>{CString("Not enough memory!"), CString("Replace it?"), CString("Save trial data error!")}));
  EXPECT_EQ(answers[0], IDOK);
  EXPECT_EQ(answers[1], IDNO);
  EXPECT_EQ(answers[2], IDCANCEL);
  EXPECT_EQ(boxes.count(), 0u);
  // Once it is gone, a message on that thread, or any other, is shown again.
  std::thread([] { AfxMessageBox("After"); }).join();
  AfxMessageBox("Here");
  EXPECT_EQ(boxes.count(), 2u);
  EXPECT_EQ(boxes.last(), CString("Here"));
}

TEST(MessageBoxCaption, ABoxShowsItsOwnCaptionAndThePlainOnesNone) {
  testsupport::MessageBoxRecorder boxes(IDYES);
  EXPECT_EQ(MessageBoxW(nullptr, CString("Can't find Calculator"), CString("Direzu"), MB_OK), IDYES);
  AfxMessageBox("Plain");
  EXPECT_EQ(MessageBoxW(nullptr, CString("No title"), CString(), MB_OK), IDYES);
  EXPECT_EQ(boxes.texts(), (std::vector<CString>{CString("Can't find Calculator"), CString("Plain"), CString("No title")}));
  EXPECT_EQ(boxes.captions(), (std::vector<CString>{CString("Direzu"), CString(), CString()}));
  EXPECT_TRUE(AfxMessageBoxCaption().IsEmpty());
}

TEST(MessageBoxCaption, ANullCaptionAsksForNoTitleOnlyForThatBox) {
  std::vector<bool> untitled;
  std::vector<CString> captions;
  const AfxMessageBoxHandler previous = AfxSetMessageBoxHandler([&](const CString&, UINT) {
    untitled.push_back(AfxMessageBoxUntitled());
    captions.push_back(AfxMessageBoxCaption());
    // A box asked for inside the handler has its own title.
    if (untitled.size() == 1) MessageBoxW(nullptr, CString("inner"), CString("Inner"), MB_OK);
    return IDOK;
  });
  EXPECT_EQ(MessageBoxW(nullptr, CString("No title at all"), nullptr, MB_OK), IDOK);
  AfxMessageBox("Plain");
  AfxSetMessageBoxHandler(previous);
  EXPECT_EQ(untitled, (std::vector<bool>{true, false, false}));
  EXPECT_EQ(captions, (std::vector<CString>{CString(), CString("Inner"), CString()}));
  EXPECT_FALSE(AfxMessageBoxUntitled());
}
