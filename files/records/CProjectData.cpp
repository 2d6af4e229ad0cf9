/*
 * Tells a blank record from a filled one by two texts.
 */
#include "files/records/CProjectData.h"

bool CProjectData::isEmpty() const {
    return typeName.empty() && brand.empty();
}
