// The material record: version 20020804 written, 20020408 (also stored as 0 or 1), 20020409 and
// 20020804 read.
#include "render3d/gl/GLmaterialqv.h"

#include "afx/Archive.h"
#include "afx/MessageBox.h"
#include "render3d/gl/DlgMaterialSettings.h"
#include "render3d/gl/GLRecordFile.h"
#include "render3d/gl/GLViewRepaint.h"

namespace {

// Reads and writes the material record through one shared body, and opens the modal dialogs that
// edit the material. Serialize exchanges the version number and picks a wrapper; the wrapper
// passes its version to serializeBody, where that number decides which optional fields are in the
// stream. The dialogs get a pointer to this object, so three of the openers save what they may
// have to put back and restore it on any result but IDOK.
constexpr int kVersion0408 = 20020408;
constexpr int kVersion0409 = 20020409;

}  // namespace

int CGLmaterialqv1Face::Serialize(CArchive& ar) {
  // Preset for a store, which writes this number; a load overwrites it with the number in the
  // file.
  int version = kVersion;
  if (!glrecord::catchFileErrors([&] {
        exchange(ar, version);
        return 1;
      }))
    return 0;
  if (ar.IsStoring()) return serialize20020804(ar);
  switch (version) {
    case 0:
    case 1:
      return serialize20020408(ar);
    case kVersion0409:
      return serialize20020409(ar);
    case kVersion:
      return serialize20020804(ar);
    // An unknown version is refused before any field of the body is read, so the material keeps
    // its values.
    default:
      AfxMessageBox("CGLmaterialqv1Face::Serialize:Wrong file format or version ");
      return 0;
  }
}

int CGLmaterialqv1Face::serialize20020408(CArchive& ar) { return serializeBody(ar, kVersion0408); }

int CGLmaterialqv1Face::serialize20020409(CArchive& ar) { return serializeBody(ar, kVersion0409); }

int CGLmaterialqv1Face::serialize20020804(CArchive& ar) { return serializeBody(ar, kVersion); }

int CGLmaterialqv1Face::serializeBody(CArchive& ar, int version) {
  // A load reads into a copy, so that a body that fails or is cut short changes nothing.
  CGLmaterialqv1Face read(*this);
  // One list of exchanges serves both directions: m is this object for a store and the copy for a
  // load.
  CGLmaterialqv1Face& m = ar.IsStoring() ? *this : read;
  const int done = glrecord::catchFileErrors([&] {
    // A 20020408 record has no colorMaterialOn, blending or tissue, a 20020409 record lacks only
    // tissue. On a load, a field the record lacks keeps the value copied from this object.
    if (version != kVersion0408) exchange(ar, m.colorMaterialOn);
    exchange(ar, {&m.colorMaterialMode, &m.face});
    exchange(ar, m.shininess);
    if (version != kVersion0408) exchange(ar, m.blending);
    if (version == kVersion) exchange(ar, m.tissue);
    // The order here is the order in the record. The first colour that answers 0 ends the chain,
    // and the load is then not committed.
    return m.currentColor.Serialize(ar) && m.ambient.Serialize(ar) && m.diffuse.Serialize(ar) &&
           m.specular.Serialize(ar) && m.emission.Serialize(ar);
  });
  if (done && ar.IsLoading()) copyAll(read);
  return done;
}

// The dialog openers of the material with its faces and tracking. The window argument is the
// dialogs' window and the one repainted after a cancel; the material's own window stays.
int CGLmaterialqv1Face::setColorMaterial(CWnd* wnd) {
  const int keptOn = colorMaterialOn;
  const GLenum keptFace = face, keptMode = colorMaterialMode;
  CDlgColorMaterialSettings dlg;
  dlg.material = this;
  dlg.viewWindow = wnd;
  if (dlg.DoModal() == IDOK) return 1;
  colorMaterialOn = keptOn;
  face = keptFace;
  colorMaterialMode = keptMode;
  if (wnd) glRepaintView(wnd);
  return 0;
}

int CGLmaterialqv1Face::setMaterialParameters(CWnd* wnd) {
  const CGLmaterialqv kept(*this);
  CDlgMaterialSettings dlg;
  dlg.material = this;
  dlg.viewWindow = wnd;
  if (dlg.DoModal() == IDOK) return 1;
  restoreColors(kept);
  if (wnd) glRepaintView(wnd);
  return 0;
}

int CGLmaterialqv1Face::setTissueSelectDlg(CWnd* wnd) {
  CDlgBiotissueS dlg;
  dlg.material = this;
  dlg.viewWindow = wnd;
  return dlg.DoModal() == IDOK ? 1 : 0;
}

int CGLmaterialqv1Face::setTransparency(CWnd* wnd) {
  const int keptBlending = blending;
  // Only the alpha of the current colour is saved, so a cancel leaves its red, green and blue
  // alone.
  const double keptAlpha = currentColor.alpha;
  CDlgMatTransparency dlg;
  dlg.material = this;
  dlg.viewWindow = wnd;
  dlg.m_enable = blending;
  if (dlg.DoModal() == IDOK) return 1;
  blending = keptBlending;
  currentColor.alpha = keptAlpha;
  if (wnd) glRepaintView(wnd);
  return 0;
}
