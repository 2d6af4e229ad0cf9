// What the windows and tasks share while a user is signed in: the signed-in user, the
// role-menu permissions, the paged caches of the user's and the library's lists, the
// registered cutting machines, the car-data catalogue with the car-film list and the design
// canvas's pick flag.
//
// Thread rule: the ids, `loginUser` and `menuPermissions` are written once by the sign-in
// task before any window that reads them exists (the message that ends the sign-in orders
// the writes before the reads); after that only the UI thread reads `loginUser` and rewrites
// it (the cutting dialog, after a cut); each cache, the machine list and the catalogue guard themselves;
// `designPickState` is UI thread only.
//
// Lifetime: the pool's tasks borrow the caches, so the object must outlive every task.
// Shut-down hands the pool to ReleaseThreadPool, before the windows go; the object itself
// goes at exit.
#pragma once

#include "foundation/account/MenuPermissions.h"
#include "foundation/settings/AppSettings.h"
#include "foundation/threads/CThreadPool.h"
#include "service/CustomerManage.h"
#include "service/cache/CarDataTree.h"
#include "service/cache/CustomerCache.h"
#include "service/cache/CutMacParamList.h"
#include "service/cache/CutingLogCaChe.h"
#include "service/cache/DataCarFilmCaChe.h"
#include "service/cache/DesignPickState.h"
#include "service/cache/DrawingCache.h"
#include "service/cache/ReviewCache.h"
#include "service/cache/ShareCache.h"
#include "service/cache/TestCache.h"
#include "service/cache/UserDrawCaChe.h"
#include "service/cache/UserLoveDrawCaChe.h"

#include <map>
#include <memory>
#include <string>

class AppGlobalData {
public:
    explicit AppGlobalData(CutMacParamList::Request machineListRequest = nullptr);
    AppGlobalData(const AppGlobalData&) = delete;
    AppGlobalData& operator=(const AppGlobalData&) = delete;

    // Hands the shared pool (not owned) to every cache; start-up calls it once, before any
    // task is queued.
    void SetThreadPool(CThreadPool* pool);
    // Shut-down: takes every cache off the pool, then stops the pool and joins its workers
    // (running tasks finish, queued ones are dropped; GETs under way end at once, so a
    // stalled link holds nothing). No task can reach the object after.
    void ReleaseThreadPool(std::unique_ptr<CThreadPool> pool);

    std::string loginRoleId;
    std::wstring loginUserId;
    CustomerManage loginUser;
    MenuPermissionMap menuPermissions;  // one entry per MenuPermissionKeys() key
    CarDataTree carDataTree;
    CustomerCache customerCache;
    DrawingCache drawingCache;
    ReviewCache reviewCache;
    TestCache testCache;
    ShareCache shareCache;
    CutingLogCaChe cutingLogCache;
    UserDrawCaChe userDrawCache;
    UserLoveDrawCaChe userLoveDrawCache;
    CutMacParamList cutMacParamList;
    DataCarFilmCaChe dataCarFilmCache;
    DesignPickState designPickState;
    UserDrawCaChe saveConverCache;
    // The settings record: UI thread only (see AppSettings.h for its one pool-thread reader).
    AppSettings appSettings;
};

// The program's one instance, built on first use and destroyed at exit.
AppGlobalData& GetAppGlobalData();
