// CMIXPackage and CMIXPackageqv: one examination's 2D image recording, its volume source images
// imported from CTF SAM files and a medical report, with the package archive "CMIXPackageqv".
#pragma once

#include "afx/String.h"
#include "afx/Types.h"
#include "records/medimage_report/MedicalReportFace.h"

class CArchive;
class CDatabase;
class C3DSurfaceMakerqv;
class CDavAredar2DFaceqv;
class CDavAredar2DRecordqv;
class CFaceCtfSamReaderqv;
class CFaceVolumSourceImageqv;

class CMIXPackage {
 public:
  CMIXPackage() = default;
  // Deletes what the package created (source images, 2D images, SAM reader) and the report.
  ~CMIXPackage();
  // The package owns its facades and the report owns its window: a copy would share and then
  // delete them twice, so packages are not copied.
  CMIXPackage(const CMIXPackage&) = delete;
  CMIXPackage& operator=(const CMIXPackage&) = delete;

  // Values of the 2D images' current record; empty (0) without 2D images or record.
  CString getMedimageName() const;
  long long getMedimageHealthID() const;
  CString getDoctorName() const;
  CString getDiagnosis() const;

  // Hands the 2D images (null without) to the report, shows the report setup and refreshes its
  // lists; counts the hand-over. Always 1.
  int transferImageInfo2Report();
  // The 2D images' image object; null without 2D images.
  C3DSurfaceMakerqv* get3DSurfaceMakerqv();
  // 0 without 2D images; otherwise fetches their image object and returns 1.
  int _coregisterDipole2Mri();

  CFaceVolumSourceImageqv* m_pSrcImages = nullptr;  // owned
  CDavAredar2DFaceqv* m_p2DImages = nullptr;        // owned
  CMedicalReportFaceqv m_report;
  CDatabase* m_pImageDatabase = nullptr;  // not owned; null unless a host sets it
  bool m_bStored = false;                 // set by a store, read back by a load
  INT32 m_nListID = 0;                    // the caller's index of the package in a list
  INT32 m_nReportCount = 0;               // hand-overs to the report so far
  CFaceCtfSamReaderqv* m_pSamReader = nullptr;  // owned; made on the first SAM import

 protected:
  const CDavAredar2DRecordqv* currentRecord() const;
  // Takes images (may be null) in place of the 2D images held, which are deleted; a report
  // that was handed the old ones is handed the new ones, so it never keeps a deleted facade.
  void replace2DImages(CDavAredar2DFaceqv* images);
};

class CMIXPackageqv : public CMIXPackage {
 public:
  static constexpr INT32 kVersion = 20050229;     // written (a date that does not exist)
  static constexpr INT32 kVersionOld = 20030630;  // read only: no source images

  CMIXPackageqv() = default;

  // Makes the 2D image facade when there is none (0 when it cannot be made) and imports an
  // image into a new record of it.
  int importImage2DX();
  // Imports CTF SAM files into new source images; 0 with a message when the package already
  // holds source images (even empty ones of a failed import).
  int readFuvoX();
  // Fetches the 2D images' image object when there are 2D images; always 0.
  int readCtfDipole();
  int getListID() const { return m_nListID; }
  int setListID(int id) { return m_nListID = id; }
  // The package archive. Loading reads everything into new objects first and takes them over
  // only when the whole archive was read: a refused or damaged archive gives 0 (after the
  // message) and a stream cut short raises CArchiveException, both with the package unchanged.
  int serialize(CArchive& ar);

 private:
  int store(CArchive& ar);
  int load(CArchive& ar);
};
