// Base64 with the RFC 4648 alphabet; the encoder breaks lines of 76 characters with "\r\n".
#pragma once

#include <string>

std::string Base64Encode(const unsigned char* bytes, unsigned int length);
// Decodes the first length characters of text; line breaks are skipped. decodedCount is
// increased by the number of bytes produced. A character outside the alphabet counts as 'A' (0),
// and a last group of two or three characters gives its one or two bytes.
std::string Base64Decode(const std::string& text, int length, int& decodedCount);
