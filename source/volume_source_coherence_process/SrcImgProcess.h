// CSrcImgProcessqv: the whole-image operations that prepare volume source images before they
// are viewed or turned into networks: the basic voxel operations of the image process library.
#pragma once

#include "source/volume_source_image_process/SrcImgProcess01Basic.h"

class CSrcImgProcess02cmp : public CSrcImgProcess01Basic {};

class CSrcImgProcessqv : public CSrcImgProcess02cmp {};
