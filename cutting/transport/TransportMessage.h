// A failure text that a transport hands back for its caller to show on the window thread
// (transports run on pool workers and never show message boxes themselves).
#pragma once

#include <string>

struct TransportMessage {
    std::wstring title;
    std::wstring text;
};
