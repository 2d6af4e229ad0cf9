/*
 * Posts a task's result and page codes without waiting for the handler.
 */
#include "service/tasks/TaskMessage.h"

bool PostTaskMessage(HWND window, TaskResult result, TaskPage page) {
    return PostMessageW(window, kTaskMessage, static_cast<WPARAM>(result), static_cast<LPARAM>(page)) != FALSE;
}
