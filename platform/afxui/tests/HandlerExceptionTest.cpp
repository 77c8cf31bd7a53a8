// An exception that leaves a command handler or a paint is reported with its own text where the
// message was dispatched, and the program goes on.
#include "afxui/DC.h"
#include "afxui/Dialog.h"
#include "afxui/Controls.h"
#include "afxui/Frame.h"

#include "afx/Collections.h"

#include "afx/Exception.h"
#include "afx/MessageBox.h"
#include "testsupport/TestSupport.h"

#include <gtest/gtest.h>

#include <functional>
#include <new>
#include <stdexcept>

namespace {

using testsupport::MessageBoxRecorder;

enum : int {
  IDD_FAILING = 9371,
  IDC_LOAD = 101,
  IDC_COUNT_UP = 102,
  ID_MENU_LOAD = 40001,
};

const afxui::DialogTemplateRegistration registerFailing({
    .id = IDD_FAILING,
    .caption = "Failing",
    .cx = 120,
    .cy = 60,
    .style = WS_POPUP | WS_CAPTION,
    .controls = {{IDC_LOAD, afxui::Control::PushButton, "Load", 5, 40, 50, 14},
                 {IDC_COUNT_UP, afxui::Control::PushButton, "Count", 60, 40, 50, 14}},
});

class CFailingDlg : public CDialog {
 public:
  CFailingDlg() : CDialog(IDD_FAILING) {}
  std::function<void()> onLoad;   // what the Load button and the menu command do
  std::function<void()> onPaint;  // runs inside OnPaint after the DC is made
  int counts = 0;
  int paints = 0;

 protected:
  afx_msg void OnLoad() {
    if (onLoad) onLoad();
  }
  afx_msg void OnCountUp() { ++counts; }
  afx_msg void OnPaint() {
    CPaintDC dc(this);
    ++paints;
    dc.FillSolidRect(0, 0, 10, 10, RGB(255, 0, 0));
    if (onPaint) onPaint();
  }
  DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(CFailingDlg, CDialog)
  ON_BN_CLICKED(IDC_LOAD, &CFailingDlg::OnLoad)
  ON_BN_CLICKED(IDC_COUNT_UP, &CFailingDlg::OnCountUp)
  ON_COMMAND(ID_MENU_LOAD, &CFailingDlg::OnLoad)
  ON_WM_PAINT()
END_MESSAGE_MAP()

TEST(HandlerException, ACommandHandlerThatThrowsIsReportedWithItsTextAndTheWindowGoesOn) {
  const CArchiveException archive(CArchiveException::endOfFile, CString("head.seg"));
  const CFileException file(CFileException::accessDenied, 13, CString("out.seg"));
  const CMemoryException memory;
  const CInvalidArgException invalid;
  struct Case {
    const char* what;
    std::function<void()> raise;
    CString text;
    UINT icon;
  } cases[] = {
      {"archive", [] { throw CArchiveException(CArchiveException::endOfFile, CString("head.seg")); },
       archive.GetErrorMessage(), MB_ICONSTOP},
      {"file", [] { throw CFileException(CFileException::accessDenied, 13, CString("out.seg")); },
       file.GetErrorMessage(), MB_ICONSTOP},
      {"memory", [] { throw CMemoryException(); }, memory.GetErrorMessage(), MB_ICONEXCLAMATION},
      // What operator new and an index past an array raise here is reported as the framework's
      // memory and invalid-argument exceptions.
      {"allocation", [] { throw std::bad_alloc(); }, CString("Out of memory."), MB_ICONEXCLAMATION},
      {"array index", [] {
         CStringArray names;
         names.Add("Fp1");
         (void)names.GetAt(1);
       }, CString("Encountered an improper argument."), MB_ICONSTOP},
      {"vector index", [] { (void)std::vector<int>(2).at(2); }, invalid.GetErrorMessage(), MB_ICONSTOP},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    CFailingDlg dlg;
    ASSERT_TRUE(dlg.Create(IDD_FAILING));
    dlg.onLoad = c.raise;
    MessageBoxRecorder boxes;
    // From a button (a control's notification) and as a menu command (no control).
    testsupport::clickButton(dlg, IDC_LOAD);
    EXPECT_EQ(dlg.SendMessage(WM_COMMAND, MAKEWPARAM(ID_MENU_LOAD, 0), 0), 0);
    ASSERT_EQ(boxes.count(), 2u);
    for (size_t i = 0; i < 2; ++i) {
      EXPECT_EQ(boxes.texts()[i], c.text);
      EXPECT_EQ(boxes.types()[i] & MB_ICONMASK, c.icon);
    }
    // The window is still there and its other handlers run.
    ASSERT_TRUE(IsWindow(dlg.m_hWnd));
    testsupport::clickButton(dlg, IDC_COUNT_UP);
    EXPECT_EQ(dlg.counts, 1);
    EXPECT_EQ(boxes.count(), 2u);
    dlg.DestroyWindow();
  }
}

TEST(HandlerException, APaintThatThrowsIsReportedAndTheWindowPaintsAgainLater) {
  CFailingDlg dlg;
  ASSERT_TRUE(dlg.Create(IDD_FAILING));
  dlg.ShowWindow(SW_SHOW);
  bool fail = true;
  dlg.onPaint = [&fail] {
    if (fail) throw CArchiveException(CArchiveException::badSchema, CString("view.cfg"));
  };
  CBitmap shot;
  {
    MessageBoxRecorder boxes;
    ASSERT_TRUE(afxui::renderWindow(&dlg, shot));
    ASSERT_GE(boxes.count(), 1u);
    EXPECT_EQ(boxes.texts()[0], CString("Unexpected file format in view.cfg."));
  }
  const int paints = dlg.paints;
  fail = false;
  MessageBoxRecorder boxes;
  dlg.Invalidate();
  ASSERT_TRUE(afxui::renderWindow(&dlg, shot));
  EXPECT_GT(dlg.paints, paints);
  EXPECT_EQ(shot.pixel(2, 2), RGB(255, 0, 0));
  EXPECT_EQ(boxes.count(), 0u);
  dlg.DestroyWindow();
}

// A window repainted under the box that reports its failed paint fails again there; that second
// failure adds no box on top of the first.
TEST(HandlerException, APaintFailingAgainUnderItsOwnReportGivesNoSecondBox) {
  CFailingDlg dlg;
  ASSERT_TRUE(dlg.Create(IDD_FAILING));
  dlg.ShowWindow(SW_SHOW);
  dlg.onPaint = [] { throw CMemoryException(); };
  int shown = 0;
  AfxMessageBoxHandler previous = AfxSetMessageBoxHandler([&](const CString&, UINT) {
    ++shown;
    if (shown < 5) {
      dlg.Invalidate();
      CBitmap under;
      afxui::renderWindow(&dlg, under);
    }
    return IDOK;
  });
  CBitmap shot;
  afxui::renderWindow(&dlg, shot);
  AfxSetMessageBoxHandler(previous);
  EXPECT_EQ(shown, 1);
  EXPECT_GE(dlg.paints, 2);
  dlg.DestroyWindow();
}

// The paint of one window failing while another's failure is being reported gets its own box.
TEST(HandlerException, EachWindowReportsItsOwnFailingPaint) {
  CFailingDlg first, second;
  ASSERT_TRUE(first.Create(IDD_FAILING));
  ASSERT_TRUE(second.Create(IDD_FAILING));
  first.ShowWindow(SW_SHOW);
  second.ShowWindow(SW_SHOW);
  first.onPaint = [] { throw CArchiveException(CArchiveException::badSchema, CString("first.cfg")); };
  second.onPaint = [] { throw CArchiveException(CArchiveException::badSchema, CString("second.cfg")); };
  std::vector<CString> shown;
  AfxMessageBoxHandler previous = AfxSetMessageBoxHandler([&](const CString& text, UINT) {
    shown.push_back(text);
    if (shown.size() == 1) {
      second.Invalidate();
      CBitmap under;
      afxui::renderWindow(&second, under);
    }
    return IDOK;
  });
  CBitmap shot;
  afxui::renderWindow(&first, shot);
  AfxSetMessageBoxHandler(previous);
  ASSERT_EQ(shown.size(), 2u);
  EXPECT_EQ(shown[0], CString("Unexpected file format in first.cfg."));
  EXPECT_EQ(shown[1], CString("Unexpected file format in second.cfg."));
  first.DestroyWindow();
  second.DestroyWindow();
}

class CThrowingFrame : public CFrameWnd {
 protected:
  afx_msg int OnCreate(LPCREATESTRUCT) { throw std::bad_alloc(); }
  DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(CThrowingFrame, CFrameWnd)
  ON_WM_CREATE()
END_MESSAGE_MAP()

// A creation handler that throws is reported and answers -1: the window is not made.
TEST(HandlerException, ACreationHandlerThatThrowsLeavesNoWindow) {
  auto* frame = new CThrowingFrame;
  MessageBoxRecorder boxes;
  EXPECT_FALSE(frame->LoadFrame(0, WS_OVERLAPPEDWINDOW));
  EXPECT_EQ(frame->GetSafeHwnd(), nullptr);
  ASSERT_EQ(boxes.count(), 1u);
  EXPECT_EQ(boxes.last(), CString("Out of memory."));
  delete frame;
}

class CInitFailingDlg : public CDialog {
 public:
  CInitFailingDlg() : CDialog(IDD_FAILING) {}
  std::function<void()> raise;
  int counts = 0;

 protected:
  BOOL OnInitDialog() override {
    CDialog::OnInitDialog();
    raise();
    return TRUE;
  }
  afx_msg void OnCountUp() { ++counts; }
  DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(CInitFailingDlg, CDialog)
  ON_BN_CLICKED(IDC_COUNT_UP, &CInitFailingDlg::OnCountUp)
END_MESSAGE_MAP()

// An exception that leaves OnInitDialog is reported; the dialog is made and answers as usual.
TEST(HandlerException, AnInitialisationThatThrowsIsReportedAndTheDialogStays) {
  struct Case {
    const char* what;
    std::function<void()> raise;
    CString text;
  } cases[] = {
      {"archive", [] { throw CArchiveException(CArchiveException::endOfFile, CString("init.cfg")); },
       CString("Unexpected end of file while reading init.cfg.")},
      {"allocation", [] { throw std::bad_alloc(); }, CString("Out of memory.")},
      {"index", [] { throw CInvalidArgException(); }, CString("Encountered an improper argument.")},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    CInitFailingDlg dlg;
    dlg.raise = c.raise;
    MessageBoxRecorder boxes;
    ASSERT_TRUE(dlg.Create(IDD_FAILING));
    ASSERT_EQ(boxes.count(), 1u);
    EXPECT_EQ(boxes.last(), c.text);
    testsupport::clickButton(dlg, IDC_COUNT_UP);
    EXPECT_EQ(dlg.counts, 1);
    dlg.DestroyWindow();
  }
}

// A control's WM_NOTIFY that arrives while the dialog's data exchange runs reaches no handler;
// after the exchange it does.
class CNotifyDlg : public CDialog {
 public:
  CNotifyDlg() : CDialog(IDD_FAILING) {}
  int notified = 0;
  LRESULT sendNotify() {
    NMHDR header{};
    header.hwndFrom = GetDlgItem(IDC_LOAD)->m_hWnd;
    header.idFrom = IDC_LOAD;
    header.code = NM_CLICK;
    return SendMessage(WM_NOTIFY, IDC_LOAD, reinterpret_cast<LPARAM>(&header));
  }

 protected:
  void DoDataExchange(CDataExchange* pDX) override {
    CDialog::DoDataExchange(pDX);
    sendNotify();
  }
  afx_msg void OnClickLoad(NMHDR*, LRESULT* result) {
    ++notified;
    *result = 7;
  }
  DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(CNotifyDlg, CDialog)
  ON_NOTIFY(NM_CLICK, IDC_LOAD, &CNotifyDlg::OnClickLoad)
END_MESSAGE_MAP()

TEST(HandlerException, AControlsNotifyIsLockedOutDuringTheDataExchange) {
  CNotifyDlg dlg;
  ASSERT_TRUE(dlg.Create(IDD_FAILING));
  const int afterCreate = dlg.notified;
  EXPECT_TRUE(dlg.UpdateData(FALSE));
  EXPECT_TRUE(dlg.UpdateData(TRUE));
  EXPECT_EQ(dlg.notified, afterCreate);
  EXPECT_EQ(dlg.sendNotify(), 7);
  EXPECT_EQ(dlg.notified, afterCreate + 1);
  dlg.DestroyWindow();
}

}  // namespace
