// The role-menu permissions: each key names the control (tab, menu entry or button) that it
// governs in the window that looks it up. The map holds exactly these keys, false until the
// signed-in role grants one.
#pragma once

#include <map>
#include <set>
#include <span>
#include <string>

using MenuPermissionMap = std::map<std::wstring, bool>;

std::span<const wchar_t* const> MenuPermissionKeys();

// Empties the map and puts every key in it with false.
void ResetMenuPermissions(MenuPermissionMap& menus);
// Resets the map, then grants each key whose UTF-8 text is one of the permission codes;
// codes that name no key are ignored.
void SetMenuPermissions(MenuPermissionMap& menus, const std::set<std::string>& permissions);
