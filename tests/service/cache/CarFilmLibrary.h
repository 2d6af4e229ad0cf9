// A library for the car-film tests: published drawings "u<i>" of drawing "p<i>" in the test
// service, and the catalogue records that point at them.
#pragma once

#include "tests/service/cache/CarDataRecords.h"
#include "tests/support/WebTestService.h"

#include <string>
#include <vector>

// Each drawing answers with its own names and sub-model and one further file.
inline Json::Value CarFilmDrawingRow(int i, int useStatus = 6) {
    Json::Value row;
    row["urlid"] = "u" + std::to_string(i);
    row["pdrawid"] = "p" + std::to_string(i);
    row["url"] = "file-" + std::to_string(i);
    row["filename"] = "drawing-" + std::to_string(i);
    row["usestatus"] = useStatus;
    row["typename"] = "answer-type";
    row["brand"] = "answer-brand";
    row["year"] = "1999";
    row["cartypechild"] = "answer-sub";
    Json::Value further;
    further["urlid"] = "u" + std::to_string(i) + "b";
    further["url"] = "file-" + std::to_string(i) + "b";
    further["usestatus"] = 6;
    further["useType"] = "3";
    further["cartypechild"] = "further-sub";
    row["furtherFiles"].append(further);
    return row;
}

inline void SeedCarFilmLibrary(WebTestService& service, int count) {
    Json::Value rows(Json::arrayValue);
    for (int i = 0; i < count; ++i) {
        rows.append(CarFilmDrawingRow(i));
    }
    service.SetCollection("drawings", rows);
    service.ClearRequests();
}

inline std::vector<CProjectData> CarFilmCatalogue(int count) {
    std::vector<CProjectData> records;
    for (int i = 0; i < count; ++i) {
        CProjectData record =
            CarDataRecord({L"CAR", L"BMW", L"X5", L"2019", L"2019", L"Current", L"FULL", L"CATALOGUE-SUB", ""});
        record.urlid = "u" + std::to_string(i);
        record.pdrawid = "p" + std::to_string(i);
        records.push_back(record);
    }
    return records;
}
