// The origin check of a downloaded package: an ECDSA P-256 signature (DER) over SHA-256 of the
// whole zip file, verified with OpenSSL's EVP interface against the publisher's public key.
#pragma once

#include <string>

// True only when publicKeyPem holds a P-256 public key and the signature verifies over every
// byte of the file, read in pieces.
bool VerifyPackageSignature(const std::string& zipPath, const std::string& signature, const std::string& publicKeyPem);

// The publisher key (PEM text): the file named by the setting "UpdatePublicKey" when it is set
// (empty when that file cannot be read), else the key the updater carries in its resources.
std::string LoadPublisherKey();
