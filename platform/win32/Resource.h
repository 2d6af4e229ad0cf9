// Executable resources: named and numbered blobs embedded into a program at build time by the
// CMake function ardenix_embed_resources (cmake/ArdenixResources.cmake) and looked up here by
// type and by name or number. Names and types compare without regard to ASCII case. Every module
// handle (null for the program itself) sees the resources of the whole program.
#pragma once

#include <cstddef>

#include "platform/win32/WinDef.h"

struct HRSRC__;
using HRSRC = HRSRC__*;
using HGLOBAL = HANDLE;

#define MAKEINTRESOURCEW(id) (reinterpret_cast<LPWSTR>(static_cast<ULONG_PTR>(static_cast<WORD>(id))))
#define MAKEINTRESOURCEA(id) (reinterpret_cast<LPSTR>(static_cast<ULONG_PTR>(static_cast<WORD>(id))))
#define IS_INTRESOURCE(value) ((reinterpret_cast<ULONG_PTR>(value) >> 16) == 0)

// Null (ERROR_RESOURCE_TYPE_NOT_FOUND or ERROR_RESOURCE_NAME_NOT_FOUND) when there is none.
HRSRC FindResourceW(HMODULE module, LPCWSTR name, LPCWSTR type);
HRSRC FindResourceA(HMODULE module, LPCSTR name, LPCSTR type);
HGLOBAL LoadResource(HMODULE module, HRSRC resource);
// The bytes, read-only, valid for the life of the program.
LPVOID LockResource(HGLOBAL loaded);
DWORD SizeofResource(HMODULE module, HRSRC resource);
BOOL FreeResource(HGLOBAL loaded);

namespace ardenix {
// Called by the code that ardenix_embed_resources generates, before main. type and name are texts
// or MAKEINTRESOURCEW numbers; the bytes must outlive the program.
void RegisterEmbeddedResource(LPCWSTR type, LPCWSTR name, const unsigned char* bytes, std::size_t size);
}  // namespace ardenix
