// The Summa cutters' library "summausbx64.dll", loaded and freed again on every call. Commands go
// to its pipe "PIPE01", the status comes from "PIPE02".
#pragma once

#include <string>

#include "cutting/transport/TransportMessage.h"

// 1 when the library reports a device; -1 no library, -2 no "open_file", -4 no status pipe,
// -5 no answer or an answer of 0.
int GetSummaUsbStatus();
// 1 when the whole text went out in pieces ended at a ';' after 2048 characters, each followed by
// a 100 ms pause; 0 for an empty text; -1, -2 as above, -3 no command pipe, -4 no status pipe,
// -5 a failed write, whose text (the last error code) goes to failure when given.
int SendToSummaUsb(const std::string& text, TransportMessage* failure = nullptr);

// The same with a library of another file name (tests load stand-ins).
int GetSummaUsbStatusFrom(const char* fileName);
int SendToSummaUsbFrom(const char* fileName, const std::string& text, TransportMessage* failure = nullptr);
