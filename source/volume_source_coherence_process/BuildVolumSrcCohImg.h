// CBuildVolumSrcCohImg: slice-by-slice arithmetic on volume source network images: adding one
// image into another, subtracting a control baseline from an active image, and giving an
// image the default grid. The waveform coherence scans accumulate trial networks with it.
#pragma once

class CVolumSourcCoherencImagqv;

class CBuildVolumSrcCohImg {
 public:
  // 1 when the image is given.
  int checkSrcImg(const CVolumSourcCoherencImagqv* image) const;
  // Gives the image the default grid: 26 x 16 x 16 blocks of 6 mm from (-80, 20, -100) to
  // (80, 120, 100) mm; the data are not touched. 0 for a missing image, and (with a message)
  // for an image holding data of another block count, which the new grid would misread.
  int resetSrcImg(CVolumSourcCoherencImagqv* image);
  // b[t][i][j] += a[t][i][j] for every slice and block pair. 0 (b unchanged) when either image
  // is missing or without data, when a's slice count or a grid size is not positive, and (with
  // a message) when b's grid or slice count differs from a's.
  int _11Sam2SumCGCQ(const CVolumSourcCoherencImagqv* a, CVolumSourcCoherencImagqv* b);
  // out[t][i][j] += active[t][i][j] - (the mean of control[k][i][j] over the control's slices)
  // for every slice of the active image and every block pair. 0 (out unchanged) when an image
  // is missing or without data, when the active image's slice count or a grid size is not
  // positive, and (with a message) when the control's grid, or out's grid or slice count,
  // differs from the active image's. Any of the three may be the same image.
  int _10ActCtlSubCGCQ(const CVolumSourcCoherencImagqv* active, const CVolumSourcCoherencImagqv* control,
                       CVolumSourcCoherencImagqv* out);
};

class CBuildVolumSrcCohImgqv : public CBuildVolumSrcCohImg {};
