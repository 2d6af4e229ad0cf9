// The published car-data file: the list of library drawings from which the car-data
// catalogue is built, fetched whole through the link that the service publishes.
#pragma once

#include "files/CProjectData.h"

#include <string>
#include <vector>

// Asks for the file's link, fetches the file and reads it into `items`. False, with `items`
// as it was, when the link request or the download fails or the file is not a JSON array.
// Gives back no error text; fetches no thumbnail.
bool DownloadCarDataList(std::vector<CProjectData>& items);

// Reads the file's bytes: each object (or null) of the JSON array becomes one record, its
// ten name fields upper-cased; other elements are skipped. A body that is no JSON, or JSON
// other than an array or null, is false and leaves `items` as it was.
bool ReadCarDataList(const std::string& body, std::vector<CProjectData>& items);
