#include "app/ShowLoginWindow.h"

// Until the login window arrives nobody can sign in: the run ends as after a closed login.
UINT ShowLoginWindow(HWND, const std::wstring&, CThreadPool*) {
    return 0;
}
