/*
 * Defines the shared picture request, which starts unset with an empty path.
 */
#include "ui/design/ImportPictureRequest.h"

bool ImportPictureRequested = false;
std::string ImportPicturePath;
