// CDavAredar2DFace and CDavAredar2DFaceqv: the facade that owns one 2D image record and the dialog
// that edits it, with the operations callers use and the facade archive "CDavAredar2DFaceqv".
#pragma once

#include "afx/String.h"
#include "afx/Types.h"

class CArchive;
class CDatabase;
class CWnd;
class C3DSurfaceMakerqv;
class CDavAredar2DRecordqv;
class CDlgMedImage2DRecord;

class CDavAredar2DFace {
 public:
  CDavAredar2DFace() = default;
  ~CDavAredar2DFace();
  CDavAredar2DFace(const CDavAredar2DFace&) = delete;
  CDavAredar2DFace& operator=(const CDavAredar2DFace&) = delete;

  C3DSurfaceMakerqv* getAnaDataProcessqv(CDatabase* db, bool reload);
  CDavAredar2DRecordqv* getDavAredar2DRecordqv(CDatabase* db, bool closeFirst, bool open);
  int setAnaDataProcessqv(C3DSurfaceMakerqv* image, CDatabase* db, bool asNewRecord);

  CDavAredar2DRecordqv* m_pRecord = nullptr;  // owned

 protected:
  // The record, made when there is none; null when it cannot be made.
  CDavAredar2DRecordqv* ensureRecord();
  // Hands the record a connection (closing its record set when the connection changes).
  void connect(CDatabase* db);
};

class CDavAredar2DFaceqv : public CDavAredar2DFace {
 public:
  static constexpr INT32 kVersion = 20030630;

  CDavAredar2DFaceqv() = default;
  ~CDavAredar2DFaceqv();
  CDavAredar2DFaceqv(const CDavAredar2DFaceqv&) = delete;

  int addMedImage2DRecord(CDatabase* db, CWnd* parent);
  int editMedImage2DRecord(CDatabase* db, CWnd* parent);
  int deleteMedImage2DRecord(CDatabase* db, CWnd* parent);
  CDlgMedImage2DRecord* getMedImage2DRecordDlg(bool create);
  int importImagex2NewRecord(CDatabase* db, CWnd* parent);
  int readImagex2NewRecord(CString& path, CWnd* parent);
  int showMedimageRecordDlgModal();
  int serialize(CArchive& ar);
  CDavAredar2DFaceqv& operator=(CDavAredar2DFaceqv& other);

  CDlgMedImage2DRecord* m_pDlgRecord = nullptr;  // owned

 private:
  int serialize_2003_06_30(CArchive& ar);
  // Binds the dialog (made when needed) to the record and runs it; 1 for OK.
  int runDialog();
};
