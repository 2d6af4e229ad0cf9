// The account endpoints: the user's record, permissions and role menus, the registration of a
// new account with its verification code, and the password change. Each blocks for one
// request (at most the request time-out); texts passed in are UTF-8; outputs are written only
// on success.
#pragma once

#include "service/CustomerManage.h"
#include "service/RoleMenuNode.h"

#include <set>
#include <string>
#include <vector>

// Fills `record` from the user's account. An empty id sends nothing and is false, the texts
// untouched; every other failure gives the text of "MainWndDesignCannotGetUserMessage" and
// keeps the record as it was.
bool RequestUserGetInfo(const std::string& userId, CustomerManage& record, std::wstring& errorText);
// The signed-in user's permissions (added to the set), role id and user id.
bool RequestGetInfo(std::set<std::string>& permissions, std::string& roleId, std::wstring& userId,
                    std::wstring& errorText);
// Appends the role's menu tree in answer order; every failure gives the text of
// "MainWndDesignUnknowError1".
bool RequestMenuRoleMenuTreeselect(const std::string& roleId, std::vector<RoleMenuNode>& menus,
                                   std::wstring& errorText);
// Registers an account; the shop picture goes along when a file is at its path. True when the
// service says 200 with "success" true.
bool RequestRegister(const std::string& account, const std::string& shopName, const std::string& country,
                     const std::string& city, const std::string& email, const std::string& picturePath,
                     const std::string& captcha, const std::string& registrationKey, std::wstring& errorText);
// Asks for a verification code sent to the address; the key the registration sends back is
// kept when the answer holds one.
bool RequestSendRegisterCode(const std::string& account, const std::string& email, std::string& registrationKey,
                             std::wstring& errorText);
// The passwords travel enciphered in the query; they are never written anywhere else.
bool RequestUserUpdatePwd(const std::string& oldPassword, const std::string& newPassword, std::wstring& errorText);
