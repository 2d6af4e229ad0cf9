/*
 * Keeps the tokens and the sign-in year in one process-wide object behind one mutex. Readers get
 * copies, so nothing they hold changes when another thread stores new values. Storing a sign-in
 * and clearing the state each happen under a single lock, so no getter runs halfway through them.
 */
#include "service/LoginState.h"

#include <ctime>
#include <mutex>

namespace {

struct LoginStateStrings {
    std::mutex lock;
    std::string accessToken;   // guarded by lock
    std::string refreshToken;  // guarded by lock
    std::string loginDate;     // guarded by lock
};

// The object is built on the first call, and the language makes that initialisation thread-safe.
LoginStateStrings& State() {
    static LoginStateStrings state;
    return state;
}

std::string CurrentLocalYear() {
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    // Fills the local buffer, so concurrent callers share no static result. tm_year counts from
    // 1900: 124 gives "2024".
    localtime_r(&now, &local);
    return std::to_string(local.tm_year + 1900);
}

}  // namespace

std::string AccessToken() {
    LoginStateStrings& state = State();
    std::lock_guard<std::mutex> guard(state.lock);
    return state.accessToken;
}

std::string RefreshToken() {
    LoginStateStrings& state = State();
    std::lock_guard<std::mutex> guard(state.lock);
    return state.refreshToken;
}

std::string LoginDate() {
    LoginStateStrings& state = State();
    std::lock_guard<std::mutex> guard(state.lock);
    return state.loginDate;
}

void SetAccessToken(const std::string& token) {
    LoginStateStrings& state = State();
    std::lock_guard<std::mutex> guard(state.lock);
    state.accessToken = token;
}

void SetRefreshToken(const std::string& token) {
    LoginStateStrings& state = State();
    std::lock_guard<std::mutex> guard(state.lock);
    state.refreshToken = token;
}

void StoreSignIn(const std::string& accessToken, const std::optional<std::string>& refreshToken,
                 const std::optional<std::string>& year) {
    // Worked out before locking, to keep the time calls outside the lock.
    const std::string currentYear = CurrentLocalYear();
    LoginStateStrings& state = State();
    std::lock_guard<std::mutex> guard(state.lock);
    state.accessToken = accessToken;
    if (refreshToken) {
        state.refreshToken = *refreshToken;
    }
    if (year) {
        state.loginDate = *year;
    }
    // True when no year was ever held, and also when the year just given was an empty text.
    if (state.loginDate.empty()) {
        state.loginDate = currentYear;
    }
}

void ClearLoginState() {
    LoginStateStrings& state = State();
    std::lock_guard<std::mutex> guard(state.lock);
    state.accessToken.clear();
    state.refreshToken.clear();
    state.loginDate.clear();
}
