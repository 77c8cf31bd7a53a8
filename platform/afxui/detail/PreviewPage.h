// Drawing a rendered page into a print preview.
#pragma once

class QImage;
class QPainter;

namespace afxui::detail {

// The page's picture over the whole of the painter's device. The preview shows it scaled down
// (a page at 40 % of its size): sampled without smoothing, lines one pixel wide fall between the
// rows and columns taken, and waves come out as broken dots or vanish.
void drawPreviewPage(QPainter& painter, const QImage& page);

}  // namespace afxui::detail
