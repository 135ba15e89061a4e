#pragma once

// Internal: opens the engine's own modules (shared objects built beside the program), for parts
// whose libraries cost every start their symbol binding though most runs never use them.

#include <string>

namespace Engine::Platform::Detail {

// dlopen()s `name` beside the program, then in the build folder (programs of the build tree that
// live in folders of their own, such as tests and benchmarks), then wherever the loader looks.
// nullptr, and the first reason in `error`, when none opens.
void* OpenModule(const char* name, std::string& error);

// The entry `symbol` of the module `name`; nullptr and `error` when either is missing.
void* ModuleEntry(const char* name, const char* symbol, std::string& error);

} // namespace Engine::Platform::Detail
