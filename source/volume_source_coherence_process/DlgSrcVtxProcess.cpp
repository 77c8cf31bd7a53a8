// The "Source Vertex Process" dialog: its template, data exchange and commands.
#include "source/volume_source_coherence_process/DlgSrcVtxProcess.h"

#include "source/volume_source_coherence_process/SrcImgProcess.h"
#include "source/volume_source_image/FaceVolumSourceImage.h"
#include "source/volume_source_image/VolumSourcImag.h"

#include <algorithm>

namespace {

using C = CDlgSrcVtxProcess;
using afxui::Control;

// Turns each button press into one operation run over the images of the attached set. The five
// handlers differ only in the operation they pass to command(), which reads the edit fields,
// checks what is bound, visits the images and then asks for a redraw. showOn() has to come first:
// it creates the window and binds the set, the processor and the callback that later clicks rely
// on.
constexpr DWORD kEdit = ES_AUTOHSCROLL | WS_TABSTOP;

const afxui::DialogTemplateRegistration registerSrcVtxProcess({
    .id = C::IDD,
    .caption = "Source Vertex Process",
    .cx = 186,
    .cy = 100,
    .fontName = "MS Shell Dlg",
    .fontSize = 8,
    .style = DS_SHELLFONT | WS_POPUP | WS_CAPTION | WS_SYSMENU,
    .controls = {
        {C::IDC_ENHANCE, Control::PushButton, "Enhance", 7, 7, 56, 14, WS_TABSTOP},
        {C::IDC_NORMAL100, Control::PushButton, "Normal 100", 67, 7, 56, 14, WS_TABSTOP},
        {C::IDC_NORMAL_MO, Control::PushButton, "Normal MO", 127, 7, 52, 14, WS_TABSTOP},
        {C::IDC_LOCAL_FOCUS, Control::PushButton, "Local Focus", 7, 27, 56, 14, WS_TABSTOP},
        {IDC_STATIC, Control::Text, "Range", 70, 30, 40, 8},
        {C::IDC_RANGE, Control::Edit, "", 127, 27, 52, 14, kEdit},
        {C::IDC_INVERSE, Control::PushButton, "Inverse Voxel", 7, 47, 56, 14, WS_TABSTOP},
        {IDC_STATIC, Control::Text, "Voxel ID", 70, 50, 40, 8},
        {C::IDC_VOXEL_ID, Control::Edit, "", 127, 47, 52, 14, kEdit},
        {IDOK, Control::DefPushButton, "OK", 73, 79, 50, 14, WS_TABSTOP},
        {IDCANCEL, Control::PushButton, "Cancel", 129, 79, 50, 14, WS_TABSTOP},
    }});

}  // namespace

IMPLEMENT_DYNAMIC(CDlgSrcVtxProcess, CDialogEx)

BEGIN_MESSAGE_MAP(CDlgSrcVtxProcess, CDialogEx)
  ON_BN_CLICKED(CDlgSrcVtxProcess::IDC_ENHANCE, &CDlgSrcVtxProcess::OnEnhance)
  ON_BN_CLICKED(CDlgSrcVtxProcess::IDC_LOCAL_FOCUS, &CDlgSrcVtxProcess::OnLocalFocus)
  ON_BN_CLICKED(CDlgSrcVtxProcess::IDC_NORMAL100, &CDlgSrcVtxProcess::OnNormal100)
  ON_BN_CLICKED(CDlgSrcVtxProcess::IDC_NORMAL_MO, &CDlgSrcVtxProcess::OnNormalMO)
  ON_BN_CLICKED(CDlgSrcVtxProcess::IDC_INVERSE, &CDlgSrcVtxProcess::OnInverse)
END_MESSAGE_MAP()

CDlgSrcVtxProcess::CDlgSrcVtxProcess() : CDialogEx(IDD, nullptr) {}

void CDlgSrcVtxProcess::DoDataExchange(CDataExchange* pDX) {
  CDialogEx::DoDataExchange(pDX);
  // The exchange works in both directions, as pDX says. When reading, text that is not a whole
  // number fails it, and command() then runs nothing.
  DDX_Text(pDX, IDC_RANGE, range);
  DDX_Text(pDX, IDC_VOXEL_ID, voxelId);
}

// Keeps the set's life notice beside the raw pointer, so that attachedSet() can tell a set that
// has ended from one still there. A null set gets an empty weak_ptr, which counts as expired.
void CDlgSrcVtxProcess::setImageSet(CFaceVolumSourceImageqv* set) {
  imageSet = set;
  setLife = set != nullptr ? set->lifeNotice() : std::weak_ptr<const void>();
}

int CDlgSrcVtxProcess::showOn(CFaceVolumSourceImageqv* set, CSrcImgProcessqv* p, int (*refresh)(bool)) {
  // A failed creation returns before anything is bound, so the earlier set, processor and callback
  // stay in place.
  if (GetSafeHwnd() == nullptr && !Create(IDD, nullptr)) return 0;
  setImageSet(set);
  setProcessor(p);
  setRefreshCallback(refresh);
  ShowWindow(SW_SHOWNORMAL);
  SetForegroundWindow();
  return 1;
}

template <class Op>
void CDlgSrcVtxProcess::command(bool onlySet, Op op) {
  // Both fields are read for every button, so a Voxel ID that cannot be parsed also holds back
  // Enhance, which does not use it.
  if (!UpdateData(TRUE)) return;
  CFaceVolumSourceImageqv* set = attachedSet();
  // Enhance passes onlySet because it calls the image's own method; the other operations
  // dereference processor and must not start without it.
  if (set == nullptr || (!onlySet && processor == nullptr)) return;
  set->forEachImage([&](CVolumSourcImagqv& image) { op(&image); });
  // Called once after the whole pass, not per image.
  if (refreshCallback) refreshCallback(true);
}

void CDlgSrcVtxProcess::OnEnhance() {
  command(true, [](CVolumSourcImagqv* image) { image->thicker01(); });
}

void CDlgSrcVtxProcess::OnLocalFocus() {
  // The lambda captures this, so range is read when op runs, after UpdateData has stored the typed
  // value.
  command(false, [this](CVolumSourcImagqv* image) { processor->highpass_NeighborOff(image, range); });
}

void CDlgSrcVtxProcess::OnNormal100() {
  command(false, [this](CVolumSourcImagqv* image) { processor->normalize_rang100X(image); });
}

void CDlgSrcVtxProcess::OnNormalMO() {
  command(false, [this](CVolumSourcImagqv* image) { processor->normalize_DCoffset(image); });
}

void CDlgSrcVtxProcess::OnInverse() {
  command(false, [this](CVolumSourcImagqv* image) { processor->voxel_inverse(image, voxelId); });
}
