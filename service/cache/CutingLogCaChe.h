// The signed-in user's cutting logs, paged.
#pragma once

#include "service/cache/ProjCutingLogCaChe.h"

class CutingLogCaChe : public ProjCutingLogCaChe {};
