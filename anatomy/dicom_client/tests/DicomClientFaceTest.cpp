// The facade: one quick-connect bar per facade whatever the host, titled "Quick Connect" and
// without a frame; the search asks for a client frame first and always returns 0.
#include "anatomy/dicom_client/DicomClientFace.h"
#include "anatomy/dicom_client/DlgDicomSearch.h"
#include "anatomy/dicom_client/DlgToolbar.h"
#include "anatomy/dicom_client/MainFramDicomClient.h"

#include "afx/LastError.h"
#include "afx/MessageBox.h"
#include "afxui/Frame.h"
#include "testsupport/TestSupport.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <vector>

namespace {

class CScriptedFace : public CDicomClientFaceqv {
 public:
  int searches = 0;

 protected:
  INT_PTR runSearch(CDlgDicomSearch& dialog) override {
    ++searches;
    EXPECT_EQ(dialog.m_pConnection, nullptr);
    return IDOK;
  }
};

TEST(DicomClientFace, OneBarWhateverTheHost) {
  auto* first = new CFrameWnd;
  auto* second = new CFrameWnd;
  ASSERT_TRUE(first->LoadFrame(27097));
  ASSERT_TRUE(second->LoadFrame(27096));
  {
    CDicomClientFaceqv face;
    EXPECT_EQ(face.getDicomClientDlgBar(nullptr, 32774), nullptr);
    CDialogBar* bar = face.getDicomClientDlgBar(first, 32774);
    ASSERT_NE(bar, nullptr);
    CString title;
    bar->GetWindowText(title);
    EXPECT_EQ(title, CString("Quick Connect"));
    EXPECT_EQ(bar->GetParent(), first);
    EXPECT_EQ(face.getDicomClientDlgBar(second, 1), bar);
    auto* toolbar = dynamic_cast<CDlgToolbar*>(bar);
    ASSERT_NE(toolbar, nullptr);
    EXPECT_EQ(toolbar->m_pFrame, nullptr);
    EXPECT_EQ(toolbar->m_pConnection, nullptr);
    bar->DestroyWindow();
  }
  first->DestroyWindow();
  second->DestroyWindow();
}

TEST(DicomClientFace, SearchNeedsTheClientFrame) {
  std::vector<CString> boxes;
  AfxMessageBoxHandler old = AfxSetMessageBoxHandler([&](const CString& text, UINT) {
    boxes.push_back(text);
    return IDOK;
  });
  CScriptedFace face;
  EXPECT_EQ(face.searchMRI(), 0);
  ASSERT_EQ(boxes.size(), 1u);
  EXPECT_EQ(boxes[0], CString("Please setup the connection to DICOM server first!"));
  EXPECT_EQ(face.searches, 0);
  CWnd stand;
  face.m_pMainWnd = &stand;
  EXPECT_EQ(face.searchMRI(), 0);
  EXPECT_EQ(face.searches, 1);
  EXPECT_EQ(boxes.size(), 1u);
  AfxSetMessageBoxHandler(old);
}

// A client frame whose window is refused before it is made.
class CRefusedFrame : public CMainFramDicomClient {
 public:
  BOOL PreCreateWindow(CREATESTRUCT&) override { return FALSE; }
};

class CRefusingFace : public CDicomClientFaceqv {
 protected:
  CMainFramDicomClient* newFrame() override { return new CRefusedFrame; }
};

TEST(DicomClientFace, AFrameThatCannotBeMadeReportsTheSystemsCode) {
  testsupport::MessageBoxRecorder boxes;
  CRefusingFace face;
  errno = 0;
  SetLastError(0);
  EXPECT_EQ(face.initDicomClientMainWnd(), 0);
  EXPECT_EQ(face.m_pMainWnd, nullptr);
  // The frame's creation was cancelled (1223), the code the layer keeps as the last error.
  EXPECT_EQ(boxes.texts(), std::vector<CString>{CString("Initialize failed:1223 ")});
}

}  // namespace
