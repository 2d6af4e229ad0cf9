/*
 * Keeps the program's page factories in a function-local static, built on first use by setter or
 * getter.
 */
#include "app/MainWindowPages.h"

namespace {

MainWindowPages& ProgramPages() {
    static MainWindowPages pages;
    return pages;
}

}  // namespace

void SetProgramMainWindowPages(const MainWindowPages& pages) {
    ProgramPages() = pages;
}

const MainWindowPages& GetProgramMainWindowPages() {
    return ProgramPages();
}
