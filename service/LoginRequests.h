// Sign-in, token refresh and sign-out. Each blocks until the answer is in (at most the
// request time-out) and may be called on any thread; the login state is replaced only on
// success (a refresh without a new refresh token keeps the new access token).
#pragma once

#include <string>

// POSTs the enciphered sign-in body under the sign-in client credentials; on true the login
// state holds the new tokens and the year of the sign-in.
bool RequestLogin(const std::string& userName, const std::string& password, std::wstring& errorText);
// Exchanges the refresh token for a new access token (and refresh token).
bool RequestRefreshToken(std::wstring& errorText);
// Tells the service that the user signs out; the login state stays.
bool RequestLoginOut(std::wstring& errorText);
