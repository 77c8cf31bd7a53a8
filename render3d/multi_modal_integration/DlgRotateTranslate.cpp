// The coordinate settings dialogs and the utility's operations that open them.
#include "render3d/multi_modal_integration/DlgRotateTranslate.h"

#include "render3d/multi_modal_integration/MultiModalUtility.h"

#include "anatomy/analysis_data/AnaData9File.h"
#include "core/sensors/magnetic/HeadLocalization.h"
#include "dataset/megdata/MEGDataqv.h"
#include "source/volume_source_coherence_image/FaceVolumSourceCoherenceImage.h"
#include "source/volume_source_coherence_image/VolumSourcCoherencImag.h"
#include "source/volume_source_image/FaceVolumSourceImage.h"
#include "source/volume_source_image/VolumSourcImag.h"

#include "afx/MessageBox.h"
#include "afxui/CommonDialogs.h"
#include "afxui/DataExchange.h"

#include <algorithm>
#include <cmath>

namespace {

using afxui::Control;

// Control ids are unique within one dialog but not across them: 3009 is the orientation label of
// the MRI/CT dialog and the reset button of the MEG/EEG dialog. Each template, data exchange and
// message map must therefore use the names of its own group. The ids outside the three groups mean
// the same control in every dialog that has it.
enum : int {
  IDC_TRANS_X = 18042, IDC_TRANS_Y = 18043, IDC_TRANS_Z = 18044,
  IDC_ROT_X = 18045, IDC_ROT_Y = 18046, IDC_ROT_Z = 18047,
  IDC_FIT_CENTER = 3000, IDC_TRANSLATE = 3001, IDC_ROTATE = 3002, IDC_CHECK_COORD = 3003,
  IDC_ROUND_OFF = 3005,
  // MRI/CT
  IDC_NOISE_MINI = 3004, IDC_NOISE_SIZE = 3006, IDC_AI_ORIENTATION = 3009, IDC_AI_LOCATION = 3010,
  IDC_AI_RESET = 3011, IDC_AI_TRANS_ROT = 3013,
  // MEG/EEG
  IDC_FIT_MRI = 3004, IDC_LOAD_RAW_FI = 3006, IDC_ORIENTATION = 3007, IDC_POSITION = 3008, IDC_FI_RESET = 3009,
  IDC_MODE = 3010, IDC_FI_TRANS_ROT = 3011, IDC_FI_EXIT = 3012,
  // source and network
  IDC_SI_TRANS_ROT = 3014, IDC_LOAD_RAW = 3015, IDC_SI_RESET = 3016, IDC_ALL_SOURCE = 3017, IDC_ALL_NET = 3018,
};

// WS_VISIBLE is left out, so a new dialog stays hidden until openDialog() has filled it and calls
// ShowWindow().
constexpr DWORD kModeless = WS_POPUP | WS_CAPTION | WS_SYSMENU;

// The group boxes, the column labels and the six edits every dialog has, with its labels'
// ids; top is the y of the "Translation" group box.
std::vector<afxui::DialogControl> commonControls(int top, int positionId, const char* position,
                                                 int orientationId) {
  // All positions follow from top. With top = 52 the Translation box covers y 52 to 82 and the
  // Rotation box 86 to 116, so a dialog's own controls in the left column must start below 116.
  std::vector<afxui::DialogControl> c = {
      {IDC_STATIC, Control::CenteredText, "X", 28, top - 10, 40, 8},
      {IDC_STATIC, Control::CenteredText, "Y", 78, top - 10, 40, 8},
      {IDC_STATIC, Control::CenteredText, "Z", 128, top - 10, 40, 8},
      {IDC_STATIC, Control::GroupBox, "Translation", 7, top, 170, 30},
      {IDC_TRANS_X, Control::Edit, "", 28, top + 11, 40, 14, ES_AUTOHSCROLL},
      {IDC_TRANS_Y, Control::Edit, "", 78, top + 11, 40, 14, ES_AUTOHSCROLL},
      {IDC_TRANS_Z, Control::Edit, "", 128, top + 11, 40, 14, ES_AUTOHSCROLL},
      {IDC_STATIC, Control::GroupBox, "Rotation", 7, top + 34, 170, 30},
      {IDC_ROT_X, Control::Edit, "", 28, top + 45, 40, 14, ES_AUTOHSCROLL},
      {IDC_ROT_Y, Control::Edit, "", 78, top + 45, 40, 14, ES_AUTOHSCROLL},
      {IDC_ROT_Z, Control::Edit, "", 128, top + 45, 40, 14, ES_AUTOHSCROLL},
      {positionId, Control::Text, position, 7, 7, 245, 10},
      {orientationId, Control::Text, "Orientation", 7, 19, 245, 10},
  };
  return c;
}

// Puts the common controls in front of the dialog's own. The template is taken by value, so the
// caller's copy is not changed.
afxui::DialogTemplate withCommon(afxui::DialogTemplate t, int top, int positionId, const char* position,
                                 int orientationId) {
  auto common = commonControls(top, positionId, position, orientationId);
  t.controls.insert(t.controls.begin(), common.begin(), common.end());
  return t;
}

// A namespace-scope object: its constructor runs during static initialisation, before a dialog is
// created by its IDD. This dialog has label ids of its own; the other three share IDC_POSITION and
// IDC_ORIENTATION.
const afxui::DialogTemplateRegistration registerAI(withCommon(
    {.id = CDlgRotateTranslateAI::IDD,
     .caption = "MRI/CT Coordinate Settings",
     .cx = 259,
     .cy = 185,
     .style = kModeless,
     .controls = {
         {IDC_CHECK_COORD, Control::PushButton, "Check Coord...", 186, 42, 66, 14},
         {IDC_FIT_CENTER, Control::PushButton, "Fit Center...", 186, 60, 66, 14},
         {IDC_TRANSLATE, Control::PushButton, "Translate...", 186, 78, 66, 14},
         {IDC_ROTATE, Control::PushButton, "Rotate...", 186, 96, 66, 14},
         {IDC_AI_TRANS_ROT, Control::PushButton, "Translate-Rotate", 186, 114, 66, 14},
         {IDC_AI_RESET, Control::PushButton, "Reset Coord...", 186, 132, 66, 14},
         {IDC_ROUND_OFF, Control::CheckBox, "Round Off", 7, 118, 60, 10},
         {IDC_NOISE_MINI, Control::PushButton, "Noise Mini...", 7, 136, 66, 14},
         {IDC_NOISE_SIZE, Control::Edit, "", 78, 136, 30, 14, ES_AUTOHSCROLL},
         {IDOK, Control::DefPushButton, "Exit", 186, 164, 66, 14},
     }},
    52, IDC_AI_LOCATION, "Location", IDC_AI_ORIENTATION));

// Exit has its own id here instead of IDOK. Windows sends IDOK for the Enter key in a dialog, and
// the message map gives that a separate handler, so Enter and Exit can act differently. The height
// of 60 of the mode list includes its dropped-down part.
const afxui::DialogTemplateRegistration registerFI(withCommon(
    {.id = CDlgRotateTranslateFI::IDD,
     .caption = "MEG/EEG Coordinate Settings",
     .cx = 259,
     .cy = 164,
     .style = kModeless,
     .controls = {
         {IDC_TRANSLATE, Control::PushButton, "Translate...", 186, 38, 66, 14},
         {IDC_ROTATE, Control::PushButton, "Rotate...", 186, 55, 66, 14},
         {IDC_FI_TRANS_ROT, Control::PushButton, "Translate-Rotate", 186, 72, 66, 14},
         {IDC_FIT_CENTER, Control::PushButton, "Fit Center", 186, 89, 66, 14},
         {IDC_CHECK_COORD, Control::PushButton, "Check Coord...", 186, 106, 66, 14},
         {IDC_FI_RESET, Control::PushButton, "Reset Coord...", 186, 123, 66, 14},
         {IDC_MODE, Control::DropDownList, "", 7, 118, 70, 60, WS_VSCROLL},
         {IDC_LOAD_RAW_FI, Control::CheckBox, "Load Raw", 84, 120, 50, 10},
         {IDC_ROUND_OFF, Control::CheckBox, "Round Off", 7, 138, 60, 10},
         {IDC_FIT_MRI, Control::PushButton, "Fit MRI", 84, 136, 50, 14},
         {IDC_FI_EXIT, Control::PushButton, "Exit", 186, 146, 66, 14},
     }},
    52, IDC_POSITION, "Position", IDC_ORIENTATION));

// The source and network dialogs differ in id, caption and the check box that selects all images;
// everything else is laid out once here, to match the shared class template
// CDlgRotateTranslateImages.
afxui::DialogTemplate imagesTemplate(UINT id, const char* caption, int allId, const char* all) {
  return withCommon({.id = id,
                     .caption = caption,
                     .cx = 259,
                     .cy = 161,
                     .style = kModeless,
                     .controls = {
                         {IDC_FIT_CENTER, Control::PushButton, "Fit Center", 186, 38, 66, 14},
                         {IDC_TRANSLATE, Control::PushButton, "Translate...", 186, 55, 66, 14},
                         {IDC_ROTATE, Control::PushButton, "Rotate...", 186, 72, 66, 14},
                         {IDC_CHECK_COORD, Control::PushButton, "Check Coord...", 186, 89, 66, 14},
                         {IDC_SI_TRANS_ROT, Control::PushButton, "Translate-Rotate", 186, 106, 66, 14},
                         {IDC_SI_RESET, Control::PushButton, "Reset Coord...", 186, 123, 66, 14},
                         {IDC_ROUND_OFF, Control::CheckBox, "Round Off", 7, 120, 50, 10},
                         {IDC_LOAD_RAW, Control::CheckBox, "Load Raw", 62, 120, 50, 10},
                         {allId, Control::CheckBox, all, 117, 120, 60, 10},
                         {IDOK, Control::DefPushButton, "Exit", 186, 143, 66, 14},
                     }},
                    52, IDC_POSITION, "Position", IDC_ORIENTATION);
}

const afxui::DialogTemplateRegistration registerSI(
    imagesTemplate(CDlgRotateTranslateSI::IDD, "Source Coordinate Settings", IDC_ALL_SOURCE, "All Source..."));
const afxui::DialogTemplateRegistration registerNet(imagesTemplate(
    CDlgRotateTranslateNet::IDD, "Net (Graph Theory, Small World) Coordinate Settings", IDC_ALL_NET, "All Net..."));

// The direction is that of pDX: UpdateData(TRUE) reads the edits into the arrays,
// UpdateData(FALSE) writes the arrays to the edits. An edit that does not hold a number makes
// UpdateData(TRUE) fail, which is why the handlers that move or read out test its result first.
void exchangeSix(CDataExchange* pDX, double (&translation)[3], double (&rotation)[3]) {
  DDX_Text(pDX, IDC_TRANS_X, translation[0]);
  DDX_Text(pDX, IDC_TRANS_Y, translation[1]);
  DDX_Text(pDX, IDC_TRANS_Z, translation[2]);
  DDX_Text(pDX, IDC_ROT_X, rotation[0]);
  DDX_Text(pDX, IDC_ROT_Y, rotation[1]);
  DDX_Text(pDX, IDC_ROT_Z, rotation[2]);
}

// The label texts of a translation and a rotation.
void formatTexts(const double (&t)[3], const double (&r)[3], CString& position, CString& orientation) {
  position.Format("HC: %0.9f   %0.9f   %0.9f mm", t[0], t[1], t[2]);
  orientation.Format("HC: %0.9f   %0.9f   %0.9f Deg", r[0], r[1], r[2]);
}

// A read-out that gave numbers: fiducials without a head frame (an ear or the nasion not in
// use, or the three on one line) give NaN, which must not reach the fields or a move.
bool usable(int readOut, const double (&t)[3], const double (&r)[3]) {
  if (!readOut) return false;
  // One value out of six that is not finite refuses the whole read-out, so a caller never takes
  // over a part of it.
  for (int i = 0; i < 3; ++i)
    if (!std::isfinite(t[i]) || !std::isfinite(r[i])) return false;
  return true;
}

// Shown by the Check Coord handlers of the MRI/CT and MEG/EEG dialogs, where the user asked for
// the numbers. A plain refresh stays silent and leaves the labels as they were.
void refuseNoHeadFrame() {
  AfxMessageBox("The fiducials do not define a head frame: the nasion and both ears must be set and not on one line.");
}

// Read is called with a translation and a rotation array to fill and returns nonzero on success.
// When the result is not usable, both texts keep what they held before.
template <class Read>
void textsFromReadOut(Read read, CString& position, CString& orientation) {
  double t[3] = {0, 0, 0}, r[3] = {0, 0, 0};
  if (usable(read(t, r), t, r)) formatTexts(t, r, position, orientation);
}

void zero(double (&v)[3]) { v[0] = v[1] = v[2] = 0; }

// The kind-specific operations of the source and network dialogs.
int readOut(CMultiModalUtilityqv* u, CVolumSourcImagqv* image, double (&t)[3], double (&r)[3]) {
  return u->getSamTranRotat4HdCnt(image, t[0], t[1], t[2], r[0], r[1], r[2]);
}
// Overloaded on the image type, as are turn(), originOf() and rawSwitch(), so the class template
// below can use one name for both kinds. A further image kind needs its own overload of all four.
int readOut(CMultiModalUtilityqv* u, CVolumSourcCoherencImagqv* image, double (&t)[3], double (&r)[3]) {
  return u->getNeuronetTranRotat4HdCnt(image, t[0], t[1], t[2], r[0], r[1], r[2]);
}
int turn(CMultiModalUtilityqv* u, CVolumSourcImagqv* image, const double (&t)[3], const double (&r)[3]) {
  return u->samTranRotatFidImg2TRxyz(image, t[0], t[1], t[2], r[0], r[1], r[2]);
}
int turn(CMultiModalUtilityqv* u, CVolumSourcCoherencImagqv* image, const double (&t)[3], const double (&r)[3]) {
  return u->netTranRotatFidImg2TRxyz(image, t[0], t[1], t[2], r[0], r[1], r[2]);
}
// The two image classes keep the sphere that a translation shifts under different member names.
CSphereqv& originOf(CVolumSourcImagqv* image) { return image->originSphere; }
CSphereqv& originOf(CVolumSourcCoherencImagqv* image) { return image->samOriginal; }
// The image pointer is not read; its type alone selects the overload, so callers may pass a null
// pointer of the right type.
int& rawSwitch(CMultiModalUtilityqv* u, CVolumSourcImagqv*) { return u->samRaw; }
int& rawSwitch(CMultiModalUtilityqv* u, CVolumSourcCoherencImagqv*) { return u->netRaw; }

// Hands a dialog its object and callback, then refreshes, shows and raises it; made hidden
// from its template on first use.
template <class Dlg, class Object, class Member>
int openDialog(CDialog*& slot, Object* object, Member member, CMultiModalUtilityqv* utility, CWnd* wnd,
               RedrawCallback redraw) {
  // One dialog per slot is made and then reused, so the typed values and the check boxes survive
  // between calls.
  if (!slot) {
    auto* dlg = new Dlg();
    if (!dlg->Create(Dlg::IDD, nullptr)) {
      // The slot is still null at this point, so after a failed creation the next call tries again
      // from the start.
      delete dlg;
      return 0;
    }
    slot = dlg;
  }
  // The cast relies on each slot being used with one dialog class only; the four show functions at
  // the end pair them.
  auto* dlg = static_cast<Dlg*>(slot);
  // Set on every call, not just the first: a dialog that is already open changes over to the new
  // object and callback. This must come before refresh(), which reads the object and the utility.
  dlg->*member = object;
  dlg->utility = utility;
  dlg->window = wnd;
  dlg->redraw = redraw;
  dlg->refresh();
  dlg->ShowWindow(SW_SHOWNORMAL);
  dlg->SetForegroundWindow();
  return 1;
}

}  // namespace

// ---- MRI/CT ----

IMPLEMENT_DYNAMIC(CDlgRotateTranslateAI, CDialog)

BEGIN_MESSAGE_MAP(CDlgRotateTranslateAI, CDialog)
  ON_BN_CLICKED(IDC_CHECK_COORD, &CDlgRotateTranslateAI::onCheckCoord)
  ON_BN_CLICKED(IDC_FIT_CENTER, &CDlgRotateTranslateAI::onFitCenter)
  ON_BN_CLICKED(IDC_TRANSLATE, &CDlgRotateTranslateAI::onTranslate)
  ON_BN_CLICKED(IDC_ROTATE, &CDlgRotateTranslateAI::onRotate)
  ON_BN_CLICKED(IDC_AI_TRANS_ROT, &CDlgRotateTranslateAI::onTranslateRotate)
  ON_BN_CLICKED(IDC_NOISE_MINI, &CDlgRotateTranslateAI::onNoiseMini)
  ON_BN_CLICKED(IDC_AI_RESET, &CDlgRotateTranslateAI::onResetCoord)
  ON_BN_CLICKED(IDC_ROUND_OFF, &CDlgRotateTranslateAI::onRoundOff)
END_MESSAGE_MAP()

CDlgRotateTranslateAI::CDlgRotateTranslateAI() : CDialog(IDD, nullptr) {}

// Destroying the window here, while the derived part still exists, lets the messages of the
// teardown reach this class; in a base class destructor its members would already be gone.
CDlgRotateTranslateAI::~CDlgRotateTranslateAI() { DestroyWindow(); }

// The two label texts take part in the exchange like the edits, so a handler changes a label by
// setting its member and calling UpdateData(FALSE).
void CDlgRotateTranslateAI::DoDataExchange(CDataExchange* pDX) {
  CDialog::DoDataExchange(pDX);
  exchangeSix(pDX, translation, rotation);
  DDX_Check(pDX, IDC_ROUND_OFF, roundOff);
  DDX_Text(pDX, IDC_NOISE_SIZE, noiseSize);
  DDX_Text(pDX, IDC_AI_LOCATION, locationText);
  DDX_Text(pDX, IDC_AI_ORIENTATION, orientationText);
}

// Handlers that move or read out the volume call this first, so the utility works with the Round
// Off state on screen. When an edit cannot be parsed, the utility keeps its setting and the
// handler ends.
bool CDlgRotateTranslateAI::readControls() {
  if (!UpdateData(TRUE)) return false;
  if (utility) utility->roundOff = roundOff;
  return true;
}

void CDlgRotateTranslateAI::callRedraw() const {
  if (redraw) redraw(true);
}

// UpdateData(FALSE) rewrites the six edits from the members as well as the labels. Text typed but
// not yet read would be lost, so a handler reads the controls before it gets here.
void CDlgRotateTranslateAI::refresh() {
  if (volume && utility) {
    textsFromReadOut(
        [&](double (&t)[3], double (&r)[3]) {
          return utility->getMriTranRotat4HdCnt(volume, t[0], t[1], t[2], r[0], r[1], r[2]);
        },
        locationText, orientationText);
    // The utility holds the setting, so the check box follows it when the dialog is opened again.
    roundOff = utility->roundOff;
  }
  // Without a window there is nothing to write to; the members are still brought up to date.
  if (GetSafeHwnd()) UpdateData(FALSE);
}

void CDlgRotateTranslateAI::onCheckCoord() {
  CWaitCursor wait;
  if (!readControls()) return;
  if (utility && volume) {
    // Read into local arrays, so a refused read-out leaves the typed values and the labels
    // untouched.
    double t[3] = {0, 0, 0}, r[3] = {0, 0, 0};
    if (!usable(utility->getMriTranRotat4HdCnt(volume, t[0], t[1], t[2], r[0], r[1], r[2]), t, r)) {
      refuseNoHeadFrame();
      return;
    }
    // The result goes into the edits too, ready to be used by a following move. Without a volume
    // or utility this is skipped, and the labels simply repeat the typed numbers.
    std::copy(t, t + 3, translation);
    std::copy(r, r + 3, rotation);
  }
  formatTexts(translation, rotation, locationText, orientationText);
  UpdateData(FALSE);
}

void CDlgRotateTranslateAI::onFitCenter() {
  CWaitCursor wait;
  if (!readControls()) return;
  if (utility && volume) {
    // Both copies are taken before the move, since afterwards the previous state could no longer
    // be saved.
    volume->_00bkupAnaData(false);
    volume->_11keepUdAnaData();
    utility->mriTranRotatFidImg2HdCnt(volume);
    // Numbers typed for the old position have no meaning after the fit. They are cleared before
    // refresh(), which writes them to the edits.
    zero(translation);
    zero(rotation);
    callRedraw();
  }
  refresh();
}

// The typed translation, rotation or both: backup, undo copy, the move, the moved values
// cleared, refresh, data changed, callback.
void CDlgRotateTranslateAI::move(bool translate, bool rotate) {
  CWaitCursor wait;
  if (!readControls() || !utility || !volume) return;
  // Zeros stand in for the part that was not asked for, so one call serves translation, rotation
  // and both. With 5, 0, 0 typed as translation and 0, 0, 90 as rotation, a move with translate
  // alone passes 5, 0, 0, 0, 0, 0 and the 90 stays in its edit.
  const double none[3] = {0, 0, 0};
  const double* t = translate ? translation : none;
  const double* r = rotate ? rotation : none;
  volume->_00bkupAnaData(false);
  volume->_11keepUdAnaData();
  utility->mriTranRotatFidImg2TRxyz(volume, t[0], t[1], t[2], r[0], r[1], r[2]);
  // Clearing a value that was applied keeps a second click from repeating the move. It has to
  // happen before refresh() writes the members to the edits.
  if (translate) zero(translation);
  if (rotate) zero(rotation);
  refresh();
  // The data id changes before the callback, so the redraw already meets the new id.
  volume->change3DShowDataID();
  callRedraw();
}

void CDlgRotateTranslateAI::onNoiseMini() {
  CWaitCursor wait;
  if (!UpdateData(TRUE) || !volume) return;
  // Zero and negative sizes count as 1. The corrected number appears in the edit with the next
  // UpdateData(FALSE).
  if (noiseSize < 1) noiseSize = 1;
  processor.anaData = volume;
  processor.lowpassNeighborAverageX(noiseSize);
  volume->change3DShowDataID();
  callRedraw();
}

// The typed values are read and not cleared, so they can be applied again to the volume after the
// reset. Without a volume the callback is not run, but the controls are still refreshed.
void CDlgRotateTranslateAI::onResetCoord() {
  if (!UpdateData(TRUE)) return;
  if (volume) {
    volume->resetDataFidCoordinate2work(true, true);
    callRedraw();
  }
  refresh();
}

// Keeps the member in step with the box; the utility receives the value through readControls().
void CDlgRotateTranslateAI::onRoundOff() { UpdateData(TRUE); }

// ---- MEG/EEG ----

IMPLEMENT_DYNAMIC(CDlgRotateTranslateFI, CDialog)

BEGIN_MESSAGE_MAP(CDlgRotateTranslateFI, CDialog)
  ON_BN_CLICKED(IDC_CHECK_COORD, &CDlgRotateTranslateFI::onCheckCoord)
  ON_BN_CLICKED(IDC_TRANSLATE, &CDlgRotateTranslateFI::onTranslate)
  ON_BN_CLICKED(IDC_ROTATE, &CDlgRotateTranslateFI::onRotate)
  ON_BN_CLICKED(IDC_FI_TRANS_ROT, &CDlgRotateTranslateFI::onTranslateRotate)
  ON_BN_CLICKED(IDC_FIT_CENTER, &CDlgRotateTranslateFI::onFitCenter)
  ON_BN_CLICKED(IDC_FIT_MRI, &CDlgRotateTranslateFI::onFitCenter)
  ON_BN_CLICKED(IDC_FI_RESET, &CDlgRotateTranslateFI::onResetCoord)
  ON_CBN_SELCHANGE(IDC_MODE, &CDlgRotateTranslateFI::onModeChanged)
  ON_BN_CLICKED(IDC_ROUND_OFF, &CDlgRotateTranslateFI::onCheckBox)
  ON_BN_CLICKED(IDC_LOAD_RAW_FI, &CDlgRotateTranslateFI::onCheckBox)
  ON_BN_CLICKED(IDC_FI_EXIT, &CDlgRotateTranslateFI::onExit)
  ON_BN_CLICKED(IDOK, &CDlgRotateTranslateFI::onEnter)
END_MESSAGE_MAP()

CDlgRotateTranslateFI::CDlgRotateTranslateFI() : CDialog(IDD, nullptr) {}

CDlgRotateTranslateFI::~CDlgRotateTranslateFI() { DestroyWindow(); }

void CDlgRotateTranslateFI::DoDataExchange(CDataExchange* pDX) {
  CDialog::DoDataExchange(pDX);
  // Attaches the combo box to modeList during the first exchange. Before that modeList has no
  // window, which is why refresh() tests its handle.
  DDX_Control(pDX, IDC_MODE, modeList);
  DDX_Text(pDX, IDC_POSITION, positionText);
  DDX_Text(pDX, IDC_ORIENTATION, orientationText);
  exchangeSix(pDX, translation, rotation);
  DDX_Check(pDX, IDC_ROUND_OFF, roundOff);
  DDX_Check(pDX, IDC_LOAD_RAW_FI, loadRaw);
}

BOOL CDlgRotateTranslateFI::OnInitDialog() {
  // The base call runs the first data exchange, which attaches modeList; the list cannot be filled
  // before it.
  CDialog::OnInitDialog();
  modeList.ResetContent();
  // The index in the list is the work mode itself: 0 Standard, 1 Dewar, 2 Head. onModeChanged()
  // stores the index and refresh() selects by it, so a change of order would change the meaning of
  // the stored mode.
  for (const char* mode : {"Standard", "Dewar", "Head"}) modeList.AddString(mode);
  // Head is the selection until refresh() replaces it with the mode of the dataset.
  modeList.SetCurSel(2);
  return TRUE;
}

void CDlgRotateTranslateFI::callRedraw() const {
  if (redraw) redraw(true);
}

void CDlgRotateTranslateFI::refresh() {
  if (dataset && utility) {
    textsFromReadOut(
        [&](double (&t)[3], double (&r)[3]) {
          return utility->getMegTranRotat4HdCnt(dataset, t[0], t[1], t[2], r[0], r[1], r[2]);
        },
        positionText, orientationText);
    // Setting the selection from code sends no CBN_SELCHANGE, so this does not run onModeChanged()
    // and its reset.
    if (modeList.GetSafeHwnd()) modeList.SetCurSel(dataset->getHeadLocationDataset()->fidWorkMode);
  }
  if (GetSafeHwnd()) UpdateData(FALSE);
}

void CDlgRotateTranslateFI::onCheckCoord() {
  if (!UpdateData(TRUE)) return;
  if (dataset && utility) {
    // As in the MRI/CT dialog, the numbers reach the edits and labels after the whole read-out has
    // been found usable; until then the typed values stand.
    double t[3] = {0, 0, 0}, r[3] = {0, 0, 0};
    if (!usable(utility->getMegTranRotat4HdCnt(dataset, t[0], t[1], t[2], r[0], r[1], r[2]), t, r)) {
      refuseNoHeadFrame();
      return;
    }
    std::copy(t, t + 3, translation);
    std::copy(r, r + 3, rotation);
  }
  formatTexts(translation, rotation, positionText, orientationText);
  UpdateData(FALSE);
}

// Same scheme as the MRI/CT move, with the dataset in place of the volume: zeros replace the part
// not asked for, and the applied values are cleared before refresh() shows them. Nothing happens
// when an edit cannot be parsed or when the dataset or utility is not set.
void CDlgRotateTranslateFI::move(bool translate, bool rotate) {
  if (!UpdateData(TRUE) || !utility || !dataset) return;
  const double none[3] = {0, 0, 0};
  const double* t = translate ? translation : none;
  const double* r = rotate ? rotation : none;
  utility->_meg00TranRotatFidSns2TRxyz(dataset, t[0], t[1], t[2], r[0], r[1], r[2]);
  if (translate) zero(translation);
  if (rotate) zero(rotation);
  refresh();
  callRedraw();
}

// Both the Fit Center and the Fit MRI button lead here. The typed translation and rotation are not
// used and stay in their edits.
void CDlgRotateTranslateFI::onFitCenter() {
  if (!UpdateData(TRUE) || !utility || !dataset) return;
  utility->_meg00TranRotatFidSns2HdCnt(dataset);
  refresh();
  callRedraw();
}

void CDlgRotateTranslateFI::onResetCoord() {
  if (!dataset) return;
  // The reset comes first, so that refresh() reads out the restored position and the callback
  // draws it.
  dataset->resetSnsFidCoordinate2work(-1, true);
  refresh();
  callRedraw();
}

void CDlgRotateTranslateFI::onModeChanged() {
  if (modeList.GetCount() <= 0 || !dataset) return;
  const int mode = modeList.GetCurSel();
  // GetCurSel() gives -1 when nothing is selected, which must not be stored as a mode.
  if (mode < 0) return;
  // The mode is stored before the reset, so the reset already runs with the new mode in place.
  dataset->getHeadLocationDataset()->setFidWorkMode(mode);
  dataset->resetSnsFidCoordinate2work(-1, true);
}

void CDlgRotateTranslateFI::onCheckBox() { UpdateData(TRUE); }

// IDC_FI_EXIT is not IDOK and would not close the dialog by itself, so it is passed on to OnOK()
// here.
void CDlgRotateTranslateFI::onExit() { OnOK(); }

// ---- source and network ----

template <class Base, class Face, class Image>
void CDlgRotateTranslateImages<Base, Face, Image>::exchange(CDataExchange* pDX, int allImagesId) {
  // Calls to the base class in this template are written with Base:: because Base is a template
  // parameter: an unqualified UpdateData() or GetSafeHwnd() would not be looked up there.
  Base::DoDataExchange(pDX);
  exchangeSix(pDX, translation, rotation);
  DDX_Text(pDX, IDC_POSITION, positionText);
  DDX_Text(pDX, IDC_ORIENTATION, orientationText);
  DDX_Check(pDX, IDC_ROUND_OFF, roundOff);
  DDX_Check(pDX, IDC_LOAD_RAW, loadRaw);
  // The id of this box is the one control id that differs between the two dialogs, so each passes
  // its own.
  DDX_Check(pDX, allImagesId, allImages);
}

template <class Base, class Face, class Image>
bool CDlgRotateTranslateImages<Base, Face, Image>::readControls() {
  if (!Base::UpdateData(TRUE)) return false;
  // The null pointer just selects the overload: samRaw for source images, netRaw for networks. It
  // is set before a move or reset starts, so the utility's calls in it see the current state of
  // the box.
  if (utility) rawSwitch(utility, static_cast<Image*>(nullptr)) = loadRaw;
  return true;
}

// Gives the images a move or reset applies to. With the all-images box set these are the files
// from 0 up to the total, without those whose image is null: with three files and a null second
// one the result is images 0 and 2. Otherwise it is the single image at index -1, the same one
// refresh() reads out. The list may be empty, and the callers' loops then do nothing.
template <class Base, class Face, class Image>
std::vector<Image*> CDlgRotateTranslateImages<Base, Face, Image>::targets() const {
  std::vector<Image*> images;
  if (!face) return images;
  if (allImages) {
    for (int i = 0; i < face->getTotalSamFiles(); ++i)
      if (Image* image = face->getSam3Dqv(i)) images.push_back(image);
  } else if (Image* image = face->getSam3Dqv(-1)) {
    images.push_back(image);
  }
  return images;
}

template <class Base, class Face, class Image>
void CDlgRotateTranslateImages<Base, Face, Image>::callRedraw() const {
  if (redraw) redraw(true);
}

// The labels show the image at index -1 even when all images are being moved. Without such an
// image they keep their last text.
template <class Base, class Face, class Image>
void CDlgRotateTranslateImages<Base, Face, Image>::refresh() {
  if (face && utility) {
    if (Image* image = face->getSam3Dqv(-1))
      textsFromReadOut([&](double (&t)[3], double (&r)[3]) { return readOut(utility, image, t, r); }, positionText,
                       orientationText);
  }
  if (Base::GetSafeHwnd()) Base::UpdateData(FALSE);
}

// Renews the two labels from the read-out; the numbers are not copied into the six edits as in the
// MRI/CT and MEG/EEG dialogs.
template <class Base, class Face, class Image>
void CDlgRotateTranslateImages<Base, Face, Image>::onCheckCoord() {
  refresh();
}

template <class Base, class Face, class Image>
void CDlgRotateTranslateImages<Base, Face, Image>::move(bool translate, bool rotate) {
  CWaitCursor wait;
  // The controls are read before targets() is called, because the choice of images depends on the
  // all-images box.
  if (!readControls() || !utility || !face) return;
  const double none[3] = {0, 0, 0};
  for (Image* image : targets()) {
    if (rotate) {
      // Rotation and translation go to the utility in one call for each image. For a rotation
      // alone zeros are passed, so a typed translation is neither applied nor cleared.
      turn(utility, image, translate ? translation : none, rotation);
    } else {
      // A translation only shifts the grid and the fiducials; nothing is resampled.
      if (allImages && loadRaw) image->resetSamPosFid2MegPosFid();
      // The fourth value is added to the radius; 0 leaves it as it is.
      originOf(image).addXYZR(translation[0], translation[1], translation[2], 0);
      // The fiducials get the same shift as the grid. Moving one without the other would change
      // where the image lies relative to the head.
      image->getFiducialSamWk()->addXYZ2FidPts(translation[0], translation[1], translation[2]);
    }
  }
  if (translate) zero(translation);
  // After a combined move the translation is cleared but the angles stay in their edits; a
  // rotation alone clears the angles. This differs from the other two dialogs, which clear both.
  if (rotate && !translate) zero(rotation);
  refresh();
  callRedraw();
}

// The typed values are read but not cleared, so they can be applied again after the reset. The
// labels are read out after the loop and so show the reset position.
template <class Base, class Face, class Image>
void CDlgRotateTranslateImages<Base, Face, Image>::onResetCoord() {
  CWaitCursor wait;
  if (!readControls() || !face) return;
  for (Image* image : targets()) image->resetSamPosFid2MegPosFid();
  refresh();
  callRedraw();
}

// The member functions are defined in this source file, so the two instances must be generated
// here, after the last definition. Another pair of face and image classes needs its own line,
// besides the overloads near the top of the file.
template class CDlgRotateTranslateImages<CDialog, CFaceVolumSourceImageqv, CVolumSourcImagqv>;
template class CDlgRotateTranslateImages<CDialogEx, CFaceVolumSourceCoherenceImageqv, CVolumSourcCoherencImagqv>;

IMPLEMENT_DYNAMIC(CDlgRotateTranslateSI, CDialog)

BEGIN_MESSAGE_MAP(CDlgRotateTranslateSI, CDialog)
  ON_BN_CLICKED(IDC_CHECK_COORD, &CDlgRotateTranslateSI::onCheckCoord)
  ON_BN_CLICKED(IDC_FIT_CENTER, &CDlgRotateTranslateSI::onCheckCoord)
  ON_BN_CLICKED(IDC_TRANSLATE, &CDlgRotateTranslateSI::onTranslate)
  ON_BN_CLICKED(IDC_ROTATE, &CDlgRotateTranslateSI::onRotate)
  ON_BN_CLICKED(IDC_SI_TRANS_ROT, &CDlgRotateTranslateSI::onTranslateRotate)
  ON_BN_CLICKED(IDC_SI_RESET, &CDlgRotateTranslateSI::onResetCoord)
  ON_BN_CLICKED(IDC_ROUND_OFF, &CDlgRotateTranslateSI::onCheckBox)
  ON_BN_CLICKED(IDC_LOAD_RAW, &CDlgRotateTranslateSI::onCheckBox)
  ON_BN_CLICKED(IDC_ALL_SOURCE, &CDlgRotateTranslateSI::onCheckBox)
END_MESSAGE_MAP()

CDlgRotateTranslateSI::CDlgRotateTranslateSI() : CDlgRotateTranslateImages(IDD) {}

// The virtual function stays in the concrete class, which knows the id of its all-images box; the
// shared exchange() does the work.
void CDlgRotateTranslateSI::DoDataExchange(CDataExchange* pDX) { exchange(pDX, IDC_ALL_SOURCE); }

IMPLEMENT_DYNAMIC(CDlgRotateTranslateNet, CDialogEx)

BEGIN_MESSAGE_MAP(CDlgRotateTranslateNet, CDialogEx)
  ON_BN_CLICKED(IDC_CHECK_COORD, &CDlgRotateTranslateNet::onCheckCoord)
  ON_BN_CLICKED(IDC_FIT_CENTER, &CDlgRotateTranslateNet::onCheckCoord)
  ON_BN_CLICKED(IDC_TRANSLATE, &CDlgRotateTranslateNet::onTranslate)
  ON_BN_CLICKED(IDC_ROTATE, &CDlgRotateTranslateNet::onRotate)
  ON_BN_CLICKED(IDC_SI_TRANS_ROT, &CDlgRotateTranslateNet::onTranslateRotate)
  ON_BN_CLICKED(IDC_SI_RESET, &CDlgRotateTranslateNet::onResetCoord)
  ON_BN_CLICKED(IDC_ROUND_OFF, &CDlgRotateTranslateNet::onCheckBox)
  ON_BN_CLICKED(IDC_LOAD_RAW, &CDlgRotateTranslateNet::onCheckBox)
  ON_BN_CLICKED(IDC_ALL_NET, &CDlgRotateTranslateNet::onCheckBox)
END_MESSAGE_MAP()

CDlgRotateTranslateNet::CDlgRotateTranslateNet() : CDlgRotateTranslateImages(IDD) {}

void CDlgRotateTranslateNet::DoDataExchange(CDataExchange* pDX) { exchange(pDX, IDC_ALL_NET); }

// ---- the utility's dialog facade ----

int CMultiModalUtilityqv::showDlgRotateTranslateAI(CAnaDataqv* volume, CWnd* wnd, int (*redraw)(bool)) {
  return openDialog<CDlgRotateTranslateAI>(dlgAI, volume, &CDlgRotateTranslateAI::volume, this, wnd, redraw);
}

int CMultiModalUtilityqv::showDlgRotateTranslateFI(CMEGDataqv* data, CWnd* wnd, int (*redraw)(bool)) {
  return openDialog<CDlgRotateTranslateFI>(dlgFI, data, &CDlgRotateTranslateFI::dataset, this, wnd, redraw);
}

// face is a member of the shared class template, so the type of this member pointer names that
// base and not CDlgRotateTranslateSI. openDialog() leaves the type open as a template parameter
// and applies it to the derived dialog.
int CMultiModalUtilityqv::showDlgRotateTranslateSI(CFaceVolumSourceImageqv* face, CWnd* wnd, int (*redraw)(bool)) {
  return openDialog<CDlgRotateTranslateSI>(dlgSI, face, &CDlgRotateTranslateSI::face, this, wnd, redraw);
}

int CMultiModalUtilityqv::showDlgRotateTranslateNet(CFaceVolumSourceCoherenceImageqv* face, CWnd* wnd,
                                                    int (*redraw)(bool)) {
  return openDialog<CDlgRotateTranslateNet>(dlgNet, face, &CDlgRotateTranslateNet::face, this, wnd, redraw);
}
