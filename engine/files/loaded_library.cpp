/*
 * Loads shared libraries and looks up their symbols at run time.
 */
#include "engine/files/loaded_library.h"

#include <dlfcn.h>

namespace globetile {

void* LoadedLibrary(const char* fileName) { return dlopen(fileName, RTLD_NOW | RTLD_LOCAL); }

void* FoundSymbol(void* library, const char* name) {
  // To glibc's dlsym a null handle is RTLD_DEFAULT, which searches the whole program.
  return library == nullptr ? nullptr : dlsym(library, name);
}

}  // namespace globetile
