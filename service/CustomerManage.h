// A user or customer account as the web service lists it.
#pragma once

#include <string>

struct CustomerManage {
    std::wstring userId = std::wstring(1, wchar_t{0xFFFF});  // not empty: no account yet
    std::wstring userType;
    std::wstring deptId;
    std::wstring autoUsername;
    std::wstring userName;
    std::wstring email;
    std::wstring phonenumber;
    std::wstring createTime;
    std::wstring remark;
    std::wstring roleName;
    std::wstring roleId = std::wstring(1, wchar_t{0xFFFF});
    bool status = false;  // true: the account is disabled
    std::wstring storername;
    std::wstring address;
    std::wstring nickName;
};
