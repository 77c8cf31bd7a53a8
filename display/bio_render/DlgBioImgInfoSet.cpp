// The information layout: its corner lists filled from a bio-image.
#include "display/bio_render/DlgBioImgInfoSet.h"

#include "anatomy/bio_analysis_data/BioAnaDataFile.h"
#include "display/bio_render/BioAnaDataRnd2D01Pmt.h"

#include <bit>

void CListBioImgParam::addItem(unsigned id, const CString& text) {
  itemIds.Add(id);
  itemTexts.Add(text);
}

void CListBioImgParam::clearItems() {
  itemIds.RemoveAll();
  itemTexts.RemoveAll();
}

int CDlgBioImgInfoSet::fillItems(CBioAnaDataRnd2D01Pmt* from) {
  if (!from) from = renderer;
  if (!from || !from->bioImage) return 0;
  const CBioAnaDataqv& v = *from->bioImage;
  // Identifiers: 1-7 the seven texts, 8 the weight, 11-38 the twenty-eight texts, 41-42 the two
  // texts after the integer triples, 43 the size, 44 the thickness, 45 the spacing.
  const auto text = [](CListBioImgParam& list, unsigned id, const CString& s) {
    if (!s.IsEmpty()) list.addItem(id, s);
  };
  CString value;
  listTopLeft.clearItems();
  for (int k : {0, 2, 4, 1, 5, 6}) text(listTopLeft, 1 + k, v.texts7[k]);
  value.Format("Weight:%0.3f", std::bit_cast<double>(v.value7));
  listTopLeft.addItem(8, value);
  for (int k : {0, 1, 2, 3}) text(listTopLeft, 11 + k, v.texts28[k]);

  listBottomLeft.clearItems();
  text(listBottomLeft, 41, v.texts14[0]);
  text(listBottomLeft, 42, v.texts14[1]);
  value.Format("W:%d H:%d D:%d", static_cast<int>(v.dimX), static_cast<int>(v.dimY), static_cast<int>(v.dimZ));
  listBottomLeft.addItem(43, value);
  value.Format("Thickness:%0.3f", std::bit_cast<double>(v.values13[0]));
  listBottomLeft.addItem(44, value);
  value.Format("Space:%0.3f\\%0.3f\\%0.3f", v.spaceX, v.spaceY, v.spaceZ);
  listBottomLeft.addItem(45, value);

  listHidden.clearItems();
  for (int k : {16, 17, 4, 5, 6, 7, 9, 10, 12, 11, 21}) text(listHidden, 11 + k, v.texts28[k]);
  listBottomRight.clearItems();
  for (int k : {23, 24}) text(listBottomRight, 11 + k, v.texts28[k]);
  return 1;
}
