// Writes the first-coil positions of the good MEG measurement channels of the CTF and 4D test
// recordings (the CTF recording's BadChannels file marks seven), as this system's readers read them, to the CSV files the hull's checks use:
// ctf_sensors.csv and bti_sensors.csv with "channel,x,y,z" rows in the readers' units.
//
// Usage: sensor_layout_csv TESTDATA_FOLDER OUTPUT_FOLDER
#include "afxui/Document.h"
#include "core/sensors/magnetic/BscMagSns.h"
#include "dataset/channel/MDChannelqv.h"
#include "dataset/megdata/MEGDataqv.h"
#include "dataset/trial/MDTrialqv.h"
#include "readers/bti4d/MEGReadFaceBiomag4D.h"
#include "readers/ctf/MEGReaderFace.h"
#include "testsupport/TestSupport.h"

#include <cstdio>
#include <memory>
#include <string>

namespace {

// The rows written, or -1 when the file cannot be written.
int writeLayout(CMEGDataqv* data, const std::string& path) {
  FILE* out = std::fopen(path.c_str(), "w");
  if (!out) return -1;
  std::fprintf(out, "channel,x,y,z\n");
  CMDTrialqv* trial = data->getTrialqv(-1);
  int rows = 0;
  for (int c = 0; trial && c < trial->getTotalChannel(); ++c) {
    CMDChannelqv* ch = trial->getChannel(c);
    if (!ch || !ch->isMEGMeasureChannel() || !data->isGoodChnl4Alltrials(c)) continue;
    const CBscMagSnsqv* coil = ch->getMEGCoilqv(0);
    if (!coil) continue;
    const double* p = coil->getPosP4();
    std::fprintf(out, "%d,%.17g,%.17g,%.17g\n", c, p[0], p[1], p[2]);
    ++rows;
  }
  return std::fclose(out) == 0 ? rows : -1;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 3) {
    std::fprintf(stderr, "usage: sensor_layout_csv TESTDATA_FOLDER OUTPUT_FOLDER\n");
    return 2;
  }
  const std::string root = argv[1], outDir = argv[2];
  testsupport::TempDir work;
  testsupport::MessageBoxRecorder boxes(IDNO);
  CDocument doc;
  doc.SetPathName(work.file("Session.meg"), false);
  // One recording: read it, then write its layout; false when it cannot be read.
  auto exportLayout = [&](int read, CPtrArray& datasets, const char* file) {
    if (read != 1 || datasets.GetSize() != 1) {
      std::fprintf(stderr, "the recording for %s could not be read\n", file);
      return false;
    }
    std::unique_ptr<CMEGDataqv> data(static_cast<CMEGDataqv*>(datasets[0]));
    std::printf("%s: %d sensors\n", file, writeLayout(data.get(), outDir + "/" + file));
    return true;
  };
  CPtrArray ctf, bti;
  CMEGReaderFaceqv ctfReader;
  CMEGReadFaceBiomag4Dqv btiReader;
  const bool ctfDone = exportLayout(
      ctfReader.readCTFMEGData2HdPa(CString((root + "/ctf/somMDYO-18av.ds/somMDYO-18av.meg4").c_str()), &ctf, &doc,
                                    nullptr),
      ctf, "ctf_sensors.csv");
  const bool btiDone =
      exportLayout(btiReader.readData2PA(CString((root + "/bti/4Dsim/c,rfDC").c_str()), &bti, &doc, nullptr), bti,
                   "bti_sensors.csv");
  const int status = ctfDone && btiDone ? 0 : 1;
  return status;
}
