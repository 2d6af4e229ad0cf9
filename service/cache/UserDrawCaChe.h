// The signed-in user's saved drawings, paged (the saved-files page and the save-and-convert
// dialog each have one).
#pragma once

#include "service/cache/ProjUserDrawCaChe.h"

class UserDrawCaChe : public ProjUserDrawCaChe {};
