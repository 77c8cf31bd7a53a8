// CVirtSpctmShow2DFace to CVirtSpctmShow2DFaceqv: the facade of the virtual sensor spectrum
// display. The one-channel spectrum window is not built yet: opening it answers 0.
#pragma once

class CArrayMEDataSetqv;
class CWnd;

class CVirtSpctmShow2DFace {
 public:
  CVirtSpctmShow2DFace() = default;
  CVirtSpctmShow2DFace(const CVirtSpctmShow2DFace&) = delete;
  CVirtSpctmShow2DFace& operator=(const CVirtSpctmShow2DFace&) = delete;
  virtual ~CVirtSpctmShow2DFace() = default;
};

class CVirtSpctmShow2DFace06Dlgs : public CVirtSpctmShow2DFace {
 public:
  CVirtSpctmShow2DFace06Dlgs() = default;
  ~CVirtSpctmShow2DFace06Dlgs() override = default;

  int showSpctmDlgActOneChnl(CArrayMEDataSetqv* list, CWnd* parent);
};

class CVirtSpctmShow2DFaceqv : public CVirtSpctmShow2DFace06Dlgs {
 public:
  CVirtSpctmShow2DFaceqv() = default;
  ~CVirtSpctmShow2DFaceqv() override = default;
};
