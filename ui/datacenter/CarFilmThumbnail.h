// The picture of a car-film record behind its enciphered "thumbnail" link.
#pragma once

#include "files/records/CProjectData.h"

// Fetches the link and puts the decoded picture bytes into "thumbnail"; when the link
// cannot be fetched the link text stays.
void LoadCarFilmThumbnail(CProjectData& record);
