// The whole MFC-core replacement in one include.
#pragma once

#include "afx/Archive.h"
#include "afx/Collections.h"
#include "afx/Event.h"
#include "afx/Exception.h"
#include "afx/File.h"
#include "afx/Geometry.h"
#include "afx/MessageBox.h"
#include "afx/Object.h"
#include "afx/String.h"
#include "afx/Types.h"
