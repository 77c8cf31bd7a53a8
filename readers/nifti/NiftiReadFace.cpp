// The operations of CNiftiReadFaceqv, answered as the header says.
#include "readers/nifti/NiftiReadFace.h"

int CNiftiReadFaceqv::openReadNIfTi2FaceVlmSrc(CFaceVolumSourceImageqv* images, CFaceAnaDataqv* volumes,
                                               CAnaDatProcessqv* processing) {
  return 0;
}
