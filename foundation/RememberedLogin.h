// The remembered login: the account and password of the last complete sign-in, kept in
// protected form for the login window to fill in next time.
#pragma once

#include <functional>
#include <string>
#include <vector>

// Read mode fills `credentials` with user name and password; write mode stores the two
// texts it holds. True when the access succeeded.
bool AccessRememberedLogin(std::vector<std::string>& credentials, bool read);

// Tests: every access goes to `hook` instead (none restores the default).
using RememberedLoginHook = std::function<bool(std::vector<std::string>& credentials, bool read)>;
void SetRememberedLoginHook(RememberedLoginHook hook);
