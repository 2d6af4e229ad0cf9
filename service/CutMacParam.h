// A cutting-machine model registered with the web service; each field is named after the
// JSON key that carries it.
#pragma once

#include <string>

struct CutMacParam {
    std::wstring paramid;  // the service's id; only from the list, sent only by an edit
    std::wstring paramname;
    std::wstring model;  // a decimal integer, as the cutting dialog reads it
    std::wstring pid;    // USB product id
    std::wstring vid;    // USB vendor id
    std::wstring factoryname;
    std::wstring remark;
};
