/*
 * Folds ASCII letters without the C locale, so the result is the same on every machine, and picks
 * a record's names by language.
 */
#include "service/cache/CarDataText.h"

std::wstring AsciiLower(std::wstring text) {
    for (wchar_t& c : text) {
        if (c >= L'A' && c <= L'Z') {
            c = static_cast<wchar_t>(c - L'A' + L'a');
        }
    }
    return text;
}

std::wstring AsciiUpper(std::wstring text) {
    for (wchar_t& c : text) {
        if (c >= L'a' && c <= L'z') {
            c = static_cast<wchar_t>(c - L'a' + L'A');
        }
    }
    return text;
}

// The result refers into `record` and copies nothing, so it must not outlive it.
CarDataNames NamesOf(const CProjectData& record, bool english) {
    if (english) {
        return {record.typeNameEn, record.brandEn, record.carSysEn, record.carTypeEn, record.carTypeChildEn};
    }
    return {record.typeName, record.brand, record.carSys, record.carType, record.carTypeChild};
}
