// The display layer of the dataset chain.
#include "dataset/megdata/MEGData8Show.h"

CMEGData8Show::CMEGData8Show() { m_strSessionName = "Unknown"; }

CMEGData8Show::~CMEGData8Show() = default;
