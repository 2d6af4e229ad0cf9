/*
 * Holds the fixed list of menu permission keys and turns a role's permission codes into a map of
 * allowed keys. ResetMenuPermissions builds the map from the list, and SetMenuPermissions then
 * raises the granted entries. The codes never add a key.
 */
#include "foundation/account/MenuPermissions.h"

#include "foundation/text/TextConvert.h"

namespace {

constexpr const wchar_t* kMenuPermissionKeys[] = {
    L"ProjectManage",  L"DataCenter",     L"DesignPlatform",   L"SystemManage",  L"DrawingManage", L"SystemConfig",
    L"CarData",        L"UserData",       L"CloudSave",        L"UserManage",    L"RoleManage",    L"CustomerManage",
    L"DrawingDesign",  L"DrawingReview",  L"AttributeSetting", L"CarFilmData",   L"SavedFile",     L"CuttingLogs",
    L"PersonalData",   L"UserAdd",        L"UserEdit",         L"UserDel",       L"UserEnable",    L"UResetPassword",
    L"RoleAdd",        L"RoleEdit",       L"RoleDel",          L"CustomerAdd",   L"CustomerEdit",  L"CustomerDel",
    L"CResetPassword", L"CustomerEnable", L"CustomerDetails",  L"CResetGuid",    L"DrawingImport", L"DrawingAdd",
    L"DrawingEdit",    L"DrawingDel",     L"SubmitReview",     L"ModifyDrawing", L"StartSoftware", L"ReviewPass",
    L"ReviewNoPass",   L"ViewDrawing",    L"DrawingEnable",    L"DrawingTest",   L"DrawingShare",  L"SystemSetting",
};

}  // namespace

std::span<const wchar_t* const> MenuPermissionKeys() {
    return kMenuPermissionKeys;
}

void ResetMenuPermissions(MenuPermissionMap& menus) {
    menus.clear();
    for (const wchar_t* key : kMenuPermissionKeys) {
        menus.emplace(key, false);
    }
}

void SetMenuPermissions(MenuPermissionMap& menus, const std::set<std::string>& permissions) {
    // Resetting first keeps grants of an earlier role from surviving.
    ResetMenuPermissions(menus);
    for (auto& [key, allowed] : menus) {
        // The match is exact, case included: the code "RoleAdd" grants L"RoleAdd", while "roleadd"
        // grants nothing.
        if (permissions.count(UnicodeToUtf8(key)) != 0) {
            allowed = true;
        }
    }
}
