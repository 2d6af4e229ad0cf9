// The published car-data file: the list of library drawings from which the car-data
// catalogue is built, fetched whole through the link that the service publishes.
#pragma once

#include "files/records/CProjectData.h"

#include <cstddef>
#include <string>
#include <vector>

// Most records of a car-data file, and the JSON values it may hold for each (with its members).
inline constexpr std::size_t kMaxCarDataRecords = 60000;
inline constexpr std::size_t kMaxCarDataValuesPerRecord = 48;
// Most bytes of the file, counted after any content decoding: a record is about 1 KB of text
// (its names and two enciphered links).
inline constexpr std::size_t kMaxCarDataRecordBytes = 1024;
inline constexpr std::size_t kMaxCarDataFileBytes = kMaxCarDataRecords * kMaxCarDataRecordBytes;

// Asks for the file's link, fetches the file, checks it against the "md5" the service gave
// (when it gave one) and reads it into `items`. False, with `items` as it was, when the link
// request or the download fails (a file past kMaxCarDataFileBytes among them), the digest
// differs or the file cannot be read. Gives back no error text; fetches no thumbnail.
bool DownloadCarDataList(std::vector<CProjectData>& items);

// Reads the file's bytes: each object with members of the JSON array becomes one record, its
// ten name fields upper-cased; null, empty and other elements are skipped. False, leaving
// `items` as it was, for a body that is no JSON, JSON other than an array or null, more than
// kMaxCarDataRecords records, more values than those records may hold (refused unparsed), or
// one whose reading runs out of memory.
bool ReadCarDataList(const std::string& body, std::vector<CProjectData>& items);
