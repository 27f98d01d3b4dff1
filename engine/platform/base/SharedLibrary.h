#pragma once
// Libraries loaded at run time, the first time a feature needs them: the
// sound mixer and the HTTP client bring some forty libraries of their own,
// which a run that stays muted and offline would otherwise load, and
// relocate, before its first frame. A library is opened once per process
// and stays loaded to the end.

#include <string>

namespace pw {

class SharedLibrary {
  public:
    /// Opens the library `soname` ("libcurl.so.4"), or finds it open. When it
    /// cannot, `loaded()` is false and `error()` names it and says why.
    explicit SharedLibrary(const char* soname);

    bool loaded() const { return handle_ != nullptr; }
    const std::string& error() const { return error_; }

    /// Points `fn` at the library's function `name`. False, with `error()`
    /// naming the function, when the library lacks it.
    template <class Fn>
    bool bind(Fn& fn, const char* name) {
        fn = reinterpret_cast<Fn>(symbol(name));
        return fn != nullptr;
    }

  private:
    void* symbol(const char* name);
    void* handle_ = nullptr;
    std::string soname_, error_;
};

}  // namespace pw
