#include "app/VersionCheck.h"

#include <string_view>

bool IsNewerVersion(const char* builtIn, const std::string& version) {
    // std::string_view compares through char_traits<char>, which orders as unsigned char.
    return std::string_view(version) > std::string_view(builtIn);
}
