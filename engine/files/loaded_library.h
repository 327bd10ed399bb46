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

// The calls of the library of `fileName`, found one by one, and whether
// every one was: a library of another version may lack one.
class LibraryCalls {
 public:
  explicit LibraryCalls(const char* fileName) : library_(LoadedLibrary(fileName)) {}

  template <typename Call>
  void Find(Call& call, const char* name) {
    call = FoundCall<Call>(library_, name);
    complete_ = complete_ && call != nullptr;
  }

  bool Complete() const { return complete_; }

 private:
  void* library_;
  bool complete_ = true;
};

}  // namespace globetile
