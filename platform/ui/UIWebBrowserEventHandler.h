// The events of an embedded browser control, for a window that hosts one. Every event does
// nothing by default; there is no browser control on this platform, so none is ever sent.
#pragma once

#include "platform/win32/WinDef.h"

class CWebBrowserEventHandler {
public:
    virtual ~CWebBrowserEventHandler() = default;

    // Before a page is loaded; setting cancel stops the navigation.
    virtual void BeforeNavigate2(LPCTSTR url, bool& cancel) {
        (void)url;
        (void)cancel;
    }
    virtual void NavigateError(LPCTSTR url, long statusCode, bool& cancel) {
        (void)url;
        (void)statusCode;
        (void)cancel;
    }
    virtual void NavigateComplete2(LPCTSTR url) { (void)url; }
    virtual void ProgressChange(long progress, long progressMax) {
        (void)progress;
        (void)progressMax;
    }
    // A page asks for a new window; setting cancel refuses it.
    virtual void NewWindow3(LPCTSTR url, bool& cancel) {
        (void)url;
        (void)cancel;
    }
    virtual void CommandStateChange(long command, bool enable) {
        (void)command;
        (void)enable;
    }
    virtual void TitleChange(LPCTSTR title) { (void)title; }
    virtual void DocumentComplete(LPCTSTR url) { (void)url; }
};
