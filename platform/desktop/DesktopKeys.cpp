/*
 * Turns SDL keycodes into Windows virtual keys, by arithmetic where both sides number the keys in
 * a row and by a switch for the others. CDesktopHost::Handle drops a key event whose result is 0.
 */
#include "platform/desktop/DesktopKeys.h"

#include "platform/ui/WinUser.h"

unsigned ardenix::VirtualKeyOf(SDL_Keycode key) {
    // SDL letter codes are the lower-case characters and virtual keys the upper-case ones, so
    // SDLK_c gives 'A' + 2 = 'C'. Handle counts on that range when it makes control characters.
    if (key >= SDLK_a && key <= SDLK_z)
        return static_cast<unsigned>('A' + (key - SDLK_a));
    if (key >= SDLK_0 && key <= SDLK_9)
        return static_cast<unsigned>('0' + (key - SDLK_0));
    if (key >= SDLK_F1 && key <= SDLK_F12)
        return static_cast<unsigned>(0x70 + (key - SDLK_F1));
    // SDL puts keypad 0 after 9, so it has its own case below; SDLK_KP_3 gives 0x61 + 2 = 0x63.
    if (key >= SDLK_KP_1 && key <= SDLK_KP_9)
        return static_cast<unsigned>(0x61 + (key - SDLK_KP_1));
    switch (key) {
    case SDLK_KP_0:
        return 0x60;
    case SDLK_BACKSPACE:
        return VK_BACK;
    case SDLK_TAB:
        return VK_TAB;
    case SDLK_RETURN:
    case SDLK_KP_ENTER:
        return VK_RETURN;
    case SDLK_ESCAPE:
        return VK_ESCAPE;
    case SDLK_SPACE:
        return VK_SPACE;
    case SDLK_DELETE:
        return VK_DELETE;
    case SDLK_HOME:
        return VK_HOME;
    case SDLK_END:
        return VK_END;
    case SDLK_PAGEUP:
        return 0x21;
    case SDLK_PAGEDOWN:
        return 0x22;
    case SDLK_INSERT:
        return 0x2D;
    case SDLK_LEFT:
        return VK_LEFT;
    case SDLK_RIGHT:
        return VK_RIGHT;
    case SDLK_UP:
        return VK_UP;
    case SDLK_DOWN:
        return VK_DOWN;
    case SDLK_LSHIFT:
    case SDLK_RSHIFT:
        return VK_SHIFT;
    case SDLK_LCTRL:
    case SDLK_RCTRL:
        return VK_CONTROL;
    case SDLK_LALT:
    case SDLK_RALT:
        return VK_MENU;
    default:
        return 0;
    }
}
