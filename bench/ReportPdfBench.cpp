// An eleven-page medical report (a text page and ten image pages) printed to a 300-dpi PDF,
// against the peer: Qt's PDF writer drawing eleven pages of plain text lines. The ratio of the
// two is printed after the runs.
#include "records/medimage_report/DlgMedicalReportSetup.h"
#include "records/medimage_report/MedicalReportFace.h"
#include "display/bio_view/BioAnaDataView2Dface.h"

#include <benchmark/benchmark.h>

#include <QColor>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QPdfWriter>
#include <QTemporaryDir>

#include <chrono>
#include <cstdio>
#include <memory>

namespace {

// Times the printing of a complete report to PDF and compares it with Qt drawing plain text on as
// many pages. makeReport fills a report face with items, long text and generated pictures, and
// reportToPdf prints it repeatedly; qtPdfTextPages does the same with bare lines. Each leaves its
// mean seconds in a global, from which main prints the ratio. Pictures and PDFs share one
// temporary folder.
constexpr int kPages = 11;
constexpr int kImages = 57;  // nine full pages of six, three on the tenth image page
constexpr int kLinesPerPage = 45;

double g_reportSeconds = 0;
double g_peerSeconds = 0;

// Created on first use; as a static it removes the folder and its contents when the program ends.
QTemporaryDir& folder() {
  static QTemporaryDir dir;
  return dir;
}

// The setup dialog is fetched only after _initSetupDlg. The numbered items take IDs 1 to 24, clear
// of the 86, 100, 101 and 109 given to the other entries.
std::unique_ptr<CMedicalReportFaceqv> makeReport() {
  auto face = std::make_unique<CMedicalReportFaceqv>();
  face->_initSetupDlg();
  CDlgMedicalReportSetup* d = face->setupDlg();
  for (int i = 0; i < 24; ++i) {
    CString name, value;
    name.Format("Item %d", i);
    value.Format("Value %d", i * 7);
    d->m_infoList.addItem(name, value, 1, true, static_cast<UINT32>(i + 1));
  }
  d->m_infoList.addItem("姓名", "张伟", 1, true, 100);
  CString findings;
  // 60 repeats of 47 characters make a text of 2820 characters, far more than one line holds.
  for (int i = 0; i < 60; ++i) findings += "Interictal spikes over the left temporal lobe. ";
  face->addInfoItem("Test Findings", findings, 1, true, 86);
  face->addInfoItem("Conclusions", "Left temporal lobe epilepsy.", 1, true, 109);
  d->m_signatureList.addItem("Reporter", "Dr. Li", 1, true, 101);
  QImage picture(320, 240, QImage::Format_RGB32);
  for (int i = 0; i < kImages; ++i) {
    // 37 and 360 share no factor, so all 57 hues differ: picture 9 has hue 333 and picture 10 has
    // 370 - 360 = 10.
    picture.fill(QColor::fromHsv((i * 37) % 360, 160, 200));
    const QString path = folder().filePath(QStringLiteral("p%1.bmp").arg(i));
    picture.save(path, "BMP");
    auto* view = new CBioAnaDataView2Dfaceqv();
    // A view that loaded is handed to the face and not deleted here; one that failed is still ours
    // to delete.
    if (view->loadImage(CString(path.toUtf8().constData())))
      face->addImageqvx(view);
    else
      delete view;
  }
  return face;
}

void reportToPdf(benchmark::State& state) {
  auto face = makeReport();
  // The report is built once, outside the timing. The page count is checked first, since a time
  // for fewer pages could not be compared with the peer's.
  if (face->getTotalPage() != kPages) {
    state.SkipWithError("the report does not have eleven pages");
    return;
  }
  const CString path(folder().filePath(QStringLiteral("report.pdf")).toUtf8().constData());
  double seconds = 0;
  for (auto _ : state) {
    const auto t0 = std::chrono::steady_clock::now();
    const int pages = face->printToPdf(path, 300);
    seconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
    if (pages != kPages) state.SkipWithError("printing failed");
  }
  // The library may call this function several times while it looks for a suitable iteration
  // count; the last call's mean stays.
  g_reportSeconds = seconds / static_cast<double>(state.iterations());
  state.counters["pages"] = kPages;
}

// The peer: the same number of pages of text lines straight through QPdfWriter.
void qtPdfTextPages(benchmark::State& state) {
  const QString path = folder().filePath(QStringLiteral("peer.pdf"));
  double seconds = 0;
  for (auto _ : state) {
    const auto t0 = std::chrono::steady_clock::now();
    QPdfWriter writer(path);
    writer.setResolution(300);
    writer.setPageSize(QPageSize(QPageSize::Letter));
    QPainter p(&writer);
    QFont font(QStringLiteral("Liberation Sans"));
    // 42 pixels at 300 dpi are about 10 points.
    font.setPixelSize(42);
    p.setFont(font);
    for (int page = 0; page < kPages; ++page) {
      // The writer starts with a page open, so a new one is needed only from the second on.
      if (page) writer.newPage();
      // The last baseline lies at 200 + 44 * 62 = 2928, within the 3300 pixels of an 11-inch page.
      for (int line = 0; line < kLinesPerPage; ++line)
        p.drawText(180, 200 + line * 62, QStringLiteral("Page %1 line %2: interictal spikes over the left temporal lobe")
                                             .arg(page + 1)
                                             .arg(line + 1));
    }
    // Ending the painter finishes the document, so this has to come before the clock is read.
    p.end();
    seconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
  }
  g_peerSeconds = seconds / static_cast<double>(state.iterations());
  state.counters["pages"] = kPages;
}

}  // namespace

BENCHMARK(reportToPdf)->Unit(benchmark::kMillisecond);
BENCHMARK(qtPdfTextPages)->Unit(benchmark::kMillisecond);

int main(int argc, char** argv) {
  // Has to be set before QGuiApplication is constructed, which picks the platform plugin. It lets
  // the program run without a display, while a value set by the user is kept.
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  QGuiApplication app(argc, argv);
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  // Both are above 0 only if both benchmarks ran, so a filtered run prints no ratio.
  if (g_reportSeconds > 0 && g_peerSeconds > 0)
    std::printf("report %.1f ms for %d pages (goal under 1000 ms), peer %.1f ms, ratio report/peer %.2f\n",
                g_reportSeconds * 1000, kPages, g_peerSeconds * 1000, g_reportSeconds / g_peerSeconds);
  return 0;
}
