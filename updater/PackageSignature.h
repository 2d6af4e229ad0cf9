// The origin check of a downloaded package: an ECDSA P-256 signature (DER) over SHA-256 of the
// whole zip file, verified with OpenSSL's EVP interface against the publisher's public key.
#pragma once

#include <string>

// True only when publicKeyPem holds a P-256 public key and the signature verifies over every
// byte of the file, read in pieces.
bool VerifyPackageSignature(const std::string& zipPath, const std::string& signature, const std::string& publicKeyPem);

// The address of the package's detached signature: ".sig" after the package's path, its query
// kept (a signed link's query belongs to the request) and its fragment dropped.
std::string SignatureAddress(const std::string& packageUrl);

// Names another publisher key file, honoured only in a build with ARDENIX_TEST_HOOKS.
inline constexpr const char* kPublisherKeyVariable = "ARDENIX_UPDATE_PUBLIC_KEY";
// True when this build honours kPublisherKeyVariable.
inline constexpr bool kPublisherKeyVariableHonoured =
#ifdef ARDENIX_TEST_HOOKS
    true;
#else
    false;
#endif

// The publisher key (PEM text) the updater carries in its resources; in a test build the file
// that kPublisherKeyVariable names instead, when it is set (empty when that file cannot be read).
std::string LoadPublisherKey();
