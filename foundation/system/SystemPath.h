// The file-system form of the program's paths: UTF-8, with '\' read as a separator like '/'.
#pragma once

#include <string>

std::string SystemPathOfAnsi(const std::string& path);
std::string SystemPathOfWide(const std::wstring& path);
