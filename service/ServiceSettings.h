// Settings of the build that the requests use (foundation/system/BuildSettings.cpp holds the rows).
#pragma once

#include <cstddef>
#include <string>

// The base URL, its path ending in "/api".
std::string ServiceBaseUrl();
// Base URL + "/kolt/" + the endpoint's path (and query).
std::string ServiceUrl(const std::string& path);
// Six decimal digits: "code" of the sign-in body, "tenantId" of the refresh.
std::string EditionIdentifier();
// Base64 client credentials of the sign-in and of the token refresh.
std::string LoginClientCredentials();
std::string RefreshClientCredentials();
// Most answer bytes taken from an endpoint and from a fetched link.
std::size_t ServiceAnswerLimitBytes();
std::size_t LinkAnswerLimitBytes();
