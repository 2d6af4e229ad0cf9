/*
 * Copies a project record into its list-file form and converts its wide texts to UTF-8 and back.
 * Neither side follows the other by itself: after a change to the wide texts the UTF-8 copies are
 * stale until ComputeUtf8Texts runs, and the reverse holds for RestoreWideTexts. Both work on the
 * same fixed set of text fields.
 */
#include "files/records/ProjectDataRecord.h"

#include "foundation/text/TextConvert.h"

// A member of CProjectData that is not assigned here keeps its default value in the record.
ProjectDataRecord::ProjectDataRecord(const CProjectData& data) {
    id = data.id;
    fileName = data.fileName;
    typeName = data.typeName;
    brand = data.brand;
    year = data.year;
    carSys = data.carSys;
    carType = data.carType;
    carTypeChild = data.carTypeChild;
    remark = data.remark;
    useStatus = data.useStatus;
    area = data.area;
    credate = data.credate;
    thumbnail = data.thumbnail;
    extraText = data.extraText;
    url = data.url;
    urlid = data.urlid;
    pdrawid = data.pdrawid;
    isuse = data.isuse;
}

void ProjectDataRecord::ComputeUtf8Texts() {
    fileNameUtf8 = UnicodeToUtf8(fileName);
    typeNameUtf8 = UnicodeToUtf8(typeName);
    brandUtf8 = UnicodeToUtf8(brand);
    yearUtf8 = UnicodeToUtf8(year);
    carSysUtf8 = UnicodeToUtf8(carSys);
    carTypeUtf8 = UnicodeToUtf8(carType);
    carTypeChildUtf8 = UnicodeToUtf8(carTypeChild);
    remarkUtf8 = UnicodeToUtf8(remark);
}

// Overwrites the wide texts without a check, so UTF-8 copies that were never filled turn them
// empty.
void ProjectDataRecord::RestoreWideTexts() {
    fileName = Utf8ToUnicode(fileNameUtf8);
    typeName = Utf8ToUnicode(typeNameUtf8);
    brand = Utf8ToUnicode(brandUtf8);
    year = Utf8ToUnicode(yearUtf8);
    carSys = Utf8ToUnicode(carSysUtf8);
    carType = Utf8ToUnicode(carTypeUtf8);
    carTypeChild = Utf8ToUnicode(carTypeChildUtf8);
    remark = Utf8ToUnicode(remarkUtf8);
}
