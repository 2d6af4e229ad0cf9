/*
 * Keeps one process-wide flag in an atomic, so threads need no lock.
 */
#include "foundation/language/LanguageFlag.h"

#include <atomic>

namespace {

std::atomic<bool> englishLanguage{false};

}  // namespace

bool IsEnglishLanguage() {
    return englishLanguage.load();
}

void SetEnglishLanguage(bool english) {
    englishLanguage = english;
}
