#pragma once

namespace globetile {

// A shared library loaded by its file name (its SONAME) when first needed
// instead of linked: the dynamic loader's work for each library linked is
// paid at every start, by runs that never use it. The handle stays open for
// the process, since the calls found live in it. nullptr when it cannot be
// loaded.
void* LoadedLibrary(const char* fileName);

// The symbol called `name` in `library` (nullptr for none), or nullptr.
void* FoundSymbol(void* library, const char* name);

// The same, as the function it is.
template <typename Call>
Call FoundCall(void* library, const char* name) {
  return reinterpret_cast<Call>(FoundSymbol(library, name));
}

}  // namespace globetile
