// The source coherence facade a trial holds, with the check of its nested archive. Its manager
// dialog is not built yet: opening it answers 0.
#pragma once

class CArchive;
class CWnd;

class CSrcCohFace9File {
 public:
  static constexpr int kVersion = 20160429;

  CSrcCohFace9File() = default;
  CSrcCohFace9File(const CSrcCohFace9File&) = delete;
  CSrcCohFace9File& operator=(const CSrcCohFace9File&) = delete;
  virtual ~CSrcCohFace9File() = default;

  // Tag "SRCCOHFACE"; versions 20120222 and 20160429 are known. The facade's body is not built
  // yet: storing writes nothing and returns 0 (the trial then writes presence flag 0), and
  // loading checks tag and version and returns 0.
  int serialize(CArchive& ar);
};

class CSrcCohFaceqv : public CSrcCohFace9File {
 public:
  // The source coherence manager; both arguments may be null.
  int showDlgSrcCoherenceManager(CWnd* parent, CSrcCohFace9File* (*currentFacade)(int));
};
