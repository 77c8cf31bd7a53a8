// The depth dialog: its template and the radio buttons by their OpenGL values (GL_NEVER + the
// button's offset from "Never").
#include "render3d/gl/DlgDepthTest.h"

#include "afx/MessageBox.h"
#include "afxui/DataExchange.h"
#include "render3d/gl/GLViewRepaint.h"

using afxui::Control;

namespace {

using D = CDlgDepthTest;

// The radio ids must stay consecutive and in the order of the OpenGL constants, because both
// directions of the mapping are plain subtraction. WS_GROUP on "Never" opens the radio group and
// the one on OK ends it.
const afxui::DialogTemplateRegistration registerDepth({
    .id = IDD_GL_DEPTH_TEST,
    .caption = "Set depth test",
    .cx = 150,
    .cy = 150,
    .controls = {
        {D::IDC_ENABLE, Control::CheckBox, "Enable depth test", 7, 7, 80, 10, WS_TABSTOP},
        {IDC_STATIC, Control::GroupBox, "Depth function", 7, 22, 136, 100},
        {D::IDC_NEVER, Control::RadioButton, "Never", 13, 34, 60, 10, WS_GROUP | WS_TABSTOP},
        {D::IDC_LESS, Control::RadioButton, "Less", 13, 48, 60, 10},
        {D::IDC_EQUAL, Control::RadioButton, "Equal", 13, 62, 60, 10},
        {D::IDC_LEQUAL, Control::RadioButton, "Less or equal", 13, 76, 60, 10},
        {D::IDC_GREATER, Control::RadioButton, "Greater", 78, 34, 60, 10},
        {D::IDC_NOTEQUAL, Control::RadioButton, "Not equal", 78, 48, 60, 10},
        {D::IDC_GEQUAL, Control::RadioButton, "Greater or equal", 78, 62, 62, 10},
        {D::IDC_ALWAYS, Control::RadioButton, "Always", 78, 76, 60, 10},
        {IDOK, Control::DefPushButton, "OK", 7, 129, 50, 14, WS_TABSTOP | WS_GROUP},
        {IDCANCEL, Control::PushButton, "Cancel", 93, 129, 50, 14, WS_TABSTOP},
    }});

}  // namespace

IMPLEMENT_DYNAMIC(CDlgDepthTest, CDialog)

BEGIN_MESSAGE_MAP(CDlgDepthTest, CDialog)
  ON_BN_CLICKED(CDlgDepthTest::IDC_ENABLE, &CDlgDepthTest::OnEnable)
  ON_CONTROL_RANGE(BN_CLICKED, CDlgDepthTest::IDC_NEVER, CDlgDepthTest::IDC_ALWAYS, &CDlgDepthTest::OnFunction)
END_MESSAGE_MAP()

CDlgDepthTest::CDlgDepthTest(CWnd* parent) : CDialog(IDD, parent) {}

void CDlgDepthTest::DoDataExchange(CDataExchange* pDX) {
  CDialog::DoDataExchange(pDX);
  DDX_Check(pDX, IDC_ENABLE, m_enable);
}

BOOL CDlgDepthTest::OnInitDialog() {
  CDialog::OnInitDialog();
  if (depthTest) m_enable = *depthTest != 0;
  if (depthFunction) {
    int id = IDC_NEVER;
    // GL_LEQUAL is GL_NEVER + 3 and so selects id 143. A value outside the eight functions brings
    // up the message and shows "Never", but *depthFunction keeps its value until a button is
    // clicked.
    if (*depthFunction >= GL_NEVER && *depthFunction <= GL_ALWAYS) {
      id = IDC_NEVER + static_cast<int>(*depthFunction - GL_NEVER);
    } else {
      AfxMessageBox("Not correct OpenGL depth value");
    }
    CheckRadioButton(IDC_NEVER, IDC_ALWAYS, id);
  }
  // Only the check box travels through the data exchange; the radio buttons were set directly
  // above.
  UpdateData(FALSE);
  return TRUE;
}

// The setting changes at the click, without waiting for OK, so the repaint already shows it.
void CDlgDepthTest::OnEnable() {
  if (!UpdateData(TRUE)) return;
  if (depthTest) *depthTest = m_enable;
  glRepaintView(viewWindow);
}

void CDlgDepthTest::OnFunction(UINT id) {
  // Button 145 gives GL_NEVER + 5, which is GL_NOTEQUAL. The message map passes only ids from
  // IDC_NEVER to IDC_ALWAYS, so the result stays a valid depth function.
  if (depthFunction) *depthFunction = GL_NEVER + (id - IDC_NEVER);
  glRepaintView(viewWindow);
}
