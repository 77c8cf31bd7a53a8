// Progress of sizing a trial's cross-channel spectra: each report travels as a copy of its text
// with the message, also from a worker thread, and a failed sizing reports where it stopped.
#include "analysis/spectrum_cc/SpctmTrlCCData.h"

#include "afxui/Dialog.h"
#include "testsupport/TestSupport.h"

#include <gtest/gtest.h>

#include <memory>
#include <thread>
#include <vector>

namespace {

enum : int { IDD_PROGRESS = 19801 };

const afxui::DialogTemplateRegistration registerProgress({
    .id = IDD_PROGRESS,
    .caption = "Progress",
    .cx = 100,
    .cy = 40,
    .controls = {{IDOK, afxui::Control::DefPushButton, "OK", 25, 20, 50, 14}},
});

class CProgressDlg : public CDialog {
 public:
  CProgressDlg() : CDialog(IDD_PROGRESS) {}
  std::vector<CString> texts;

 protected:
  afx_msg LRESULT OnProgress(WPARAM, LPARAM text) {
    std::unique_ptr<CString> shown(reinterpret_cast<CString*>(text));
    texts.push_back(*shown);
    return 0;
  }
  DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(CProgressDlg, CDialog)
  ON_MESSAGE(kSpctmCxcProgressMessage, &CProgressDlg::OnProgress)
END_MESSAGE_MAP()

}  // namespace

TEST(SpctmTrlCCDataProgress, EachReportCarriesItsOwnText) {
  CProgressDlg dlg;
  ASSERT_TRUE(dlg.Create(IDD_PROGRESS));
  CString text;
  CSpctmTrlCCDataqv d;
  std::thread worker([&] { d.checkInitSpctmCCData(3, 2, 2, 2, true, 0, 0, &dlg, &text); });
  worker.join();
  // The caller's text is overwritten as the sizing goes on; the window shows every report.
  EXPECT_EQ(text, CString("Spectral CxC initialization(Channel::3->3)..."));
  testsupport::pumpUntil([&] { return dlg.texts.size() == 3; });
  ASSERT_EQ(dlg.texts.size(), 3u);
  EXPECT_EQ(dlg.texts[0], CString("Spectral CxC initialization(Channel::3->1)..."));
  EXPECT_EQ(dlg.texts[2], CString("Spectral CxC initialization(Channel::3->3)..."));
  EXPECT_EQ(d.updateProInfo(3, 0), 1);
  testsupport::pumpUntil([&] { return dlg.texts.size() == 4; });
  EXPECT_EQ(dlg.texts.size(), 4u);
  CSpctmTrlCCDataqv none;
  EXPECT_EQ(none.updateProInfo(3, 0), 0);
}
