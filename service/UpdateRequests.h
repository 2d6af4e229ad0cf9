// The update check at start-up and the publishing of an update package. Each blocks for one
// request (at most the request time-out).
#pragma once

#include <string>

// The newest package of the edition `remark`. True with the message of
// "MainWndDesignNoUpdateVersion" and the outputs untouched when the list is empty, or with the
// first row's file name and version; needs no sign-in. A 200 without a "rows" array, or whose
// row lacks the string "filename" or "version", fails with "MainWndDesignUnknowError".
bool RequestUpdateList(const std::string& remark, std::string& packageFileName, std::string& version,
                       std::wstring& message);
// Publishes the package at `packagePath` for the edition `remark`; the three texts are ANSI.
// The package goes up under its file name, without its folder.
bool RequestUpdateAdd(const std::string& packagePath, const std::string& version, const std::string& remark,
                      std::wstring& errorText);
