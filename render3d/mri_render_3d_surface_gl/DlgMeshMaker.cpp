// The mesh options dialog: its template and the exchange of the rendering model.
#include "render3d/mri_render_3d_surface_gl/DlgMeshMaker.h"

#include "afxui/DataExchange.h"
#include "afxui/Menu.h"

using afxui::Control;

namespace {

using D = CDlgMeshMaker;

const afxui::DialogTemplateRegistration registerMeshOptions({
    .id = IDD_MESH_OPTIONS,
    .caption = "Mesh Options",
    .cx = 130,
    .cy = 26,
    .fontName = "MS Sans Serif",
    .fontSize = 8,
    .controls = {
        {IDC_STATIC, Control::GroupBox, "Rendering Model", 4, 0, 122, 24},
        {D::IDC_SMOOTH, Control::RadioButton, "Smooth", 10, 10, 36, 10, WS_GROUP | WS_TABSTOP},
        {D::IDC_NORMAL, Control::RadioButton, "Normal", 50, 10, 36, 10},
        {D::IDC_CLEAR, Control::RadioButton, "Clear", 90, 10, 32, 10},
    }});

// The library's mesh menu; no window loads it yet.
const afxui::MenuTemplateRegistration registerMeshMenu(
    {.id = IDR_MESH_MENU,
     .items = {{0, "File", {{26045, "Exit", {}}}},
               {0,
                "Edit",
                {{26043, "Delete", {}},
                 {26044, "Color", {}},
                 {26047, "Name", {}},
                 {26048, "Blend", {}},
                 {26046, "Switch display", {}}}}}});

}  // namespace

IMPLEMENT_DYNAMIC(CDlgMeshMaker, CDialog)

BEGIN_MESSAGE_MAP(CDlgMeshMaker, CDialog)
  ON_BN_CLICKED(CDlgMeshMaker::IDC_SMOOTH, &CDlgMeshMaker::OnSmooth)
  ON_BN_CLICKED(CDlgMeshMaker::IDC_NORMAL, &CDlgMeshMaker::OnNormal)
  ON_BN_CLICKED(CDlgMeshMaker::IDC_CLEAR, &CDlgMeshMaker::OnClear)
END_MESSAGE_MAP()

CDlgMeshMaker::CDlgMeshMaker(CWnd* parent) : CDialog(IDD, parent) {}

BOOL CDlgMeshMaker::Create(CWnd* parent) { return CDialog::Create(IDD, parent); }

void CDlgMeshMaker::DoDataExchange(CDataExchange* pDX) {
  CDialog::DoDataExchange(pDX);
  DDX_Radio(pDX, IDC_SMOOTH, m_nRenderModel);
}

// The choice is only kept: nothing drives a rendering model from it yet.
void CDlgMeshMaker::OnSmooth() {}
void CDlgMeshMaker::OnNormal() {}
void CDlgMeshMaker::OnClear() {}
