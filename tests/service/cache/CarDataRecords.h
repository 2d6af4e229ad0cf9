// Catalogue records for the tests, as the car-data file gives them after reading: names in
// upper case, the English names copies of the Chinese ones.
#pragma once

#include "files/records/CProjectData.h"

#include <string>
#include <vector>

struct CarDataFields {
    std::wstring type, brand, series, year, startYear, endYear, model, subModel;
    std::string urlid;
};

inline CProjectData CarDataRecord(const CarDataFields& fields) {
    CProjectData record;
    record.typeName = record.typeNameEn = fields.type;
    record.brand = record.brandEn = fields.brand;
    record.carSys = record.carSysEn = fields.series;
    record.year = fields.year;
    record.startYear = fields.startYear;
    record.endYear = fields.endYear;
    record.carType = record.carTypeEn = fields.model;
    record.carTypeChild = record.carTypeChildEn = fields.subModel;
    record.urlid = fields.urlid;
    return record;
}

inline std::vector<std::string> UrlidsOf(const std::vector<CProjectData>& records) {
    std::vector<std::string> ids;
    for (const CProjectData& record : records) {
        ids.push_back(record.urlid);
    }
    return ids;
}
