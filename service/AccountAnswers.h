// Readers of the account answers (user record, permissions, role menus, registration and its
// verification code): functions of the answer text alone, which never throw, whatever the text.
#pragma once

#include "service/CustomerManage.h"
#include "service/RequestFrame.h"
#include "service/RoleMenuNode.h"

#include <optional>
#include <string>
#include <vector>

struct UserInfoAnswer {
    ServiceAnswer frame;
    bool recordRead = false;  // a 200 with an object "data" filled the record
};
// Fills `record` from "data" after a 200.
UserInfoAnswer ReadUserGetInfoAnswer(const std::string& text, CustomerManage& record);

struct PermissionAnswer {
    ServiceAnswer frame;
    std::vector<std::string> permissions;  // the string elements of "permissions"
    bool permissionsArray = false;         // "permissions" is an array
    std::optional<std::string> roleId;     // "user"."roleId", when a string
    std::optional<std::wstring> userId;    // "user"."userId", when a string
    bool userObject = false;               // "user" is an object
};
PermissionAnswer ReadGetInfoAnswer(const std::string& text);

struct RoleMenuAnswer {
    ServiceAnswer frame;
    bool menusArray = false;  // "menus" is an array, or missing
    std::vector<RoleMenuNode> menus;
};
RoleMenuAnswer ReadRoleMenuAnswer(const std::string& text);

// The registration and the verification-code request.
struct RegistrationAnswer {
    ServiceAnswer frame;
    std::optional<Json::LargestInt> code;  // "code", when an integer
    bool successTrue = false;              // "success" is the boolean true
    // "data"."key", else the top-level "key", when "data" is an object or missing.
    std::optional<std::string> key;
};
RegistrationAnswer ReadRegistrationAnswer(const std::string& text);
