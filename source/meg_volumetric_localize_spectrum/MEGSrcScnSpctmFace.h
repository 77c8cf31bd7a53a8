// CMEGSrcScnSpctmFaceqv: the scan set-up object between the spectral facade and its engine:
// it owns the spectral engine and the spectral pipeline, made on the first setupSSS, and can
// run a scan on the calling thread. The busy flag blocks set-up and scans while it is set.
#pragma once

#include <memory>

class CMEGSpctmSrcPrcsqv;
class CMEGVlmScnSpctmqv;

class CMEGSrcScnSpctmFaceqv {
 public:
  CMEGSrcScnSpctmFaceqv();
  CMEGSrcScnSpctmFaceqv(const CMEGSrcScnSpctmFaceqv&) = delete;
  CMEGSrcScnSpctmFaceqv& operator=(const CMEGSrcScnSpctmFaceqv&) = delete;
  ~CMEGSrcScnSpctmFaceqv();

  // Engine and pipeline made when missing and the engine attached; 0 while busy or when one
  // cannot be made.
  int setupSSS();
  int initSSS() { return setupSSS(); }
  // The engine's scan over the pipeline on this thread; 0 while busy or without them.
  int startSSS();
  // The pipeline (set up first when create is non-zero); may be null.
  CMEGSpctmSrcPrcsqv* getSSSact(int create);
  CMEGVlmScnSpctmqv* getEngine() const { return m_pEngine.get(); }

  int m_bBusy = 0;

 protected:
  int clean();

 private:
  std::unique_ptr<CMEGVlmScnSpctmqv> m_pEngine;
  std::unique_ptr<CMEGSpctmSrcPrcsqv> m_pPipeline;
};
