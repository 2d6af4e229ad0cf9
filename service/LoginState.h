// The login state of the process: the access token, the refresh token and the year of the
// sign-in, each empty at start. One lock guards the three; it is held only to copy or
// replace them, never across a request.
#pragma once

#include <optional>
#include <string>

std::string AccessToken();
std::string RefreshToken();
// The year of the sign-in as decimal text.
std::string LoginDate();

void SetAccessToken(const std::string& token);
void SetRefreshToken(const std::string& token);
// A successful sign-in: the access token, the refresh token when the answer had one, and
// the year (kept when none is given and one is held; else the current local year).
void StoreSignIn(const std::string& accessToken, const std::optional<std::string>& refreshToken,
                 const std::optional<std::string>& year);
// Empties the three, as at start.
void ClearLoginState();
