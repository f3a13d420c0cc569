#pragma once
#include <string>

namespace pulsaro {

// A shared library bound at run time (dlopen), looked up first in the library folder (the
// executable's folder unless set), then by the system's search. Opening is tried again on every
// call until it succeeds; the module stays loaded until the object goes. GUI thread.
class TOutsideLibrary {
  public:
    explicit TOutsideLibrary(std::string fileName) : FileName(std::move(fileName)) {}
    ~TOutsideLibrary();
    TOutsideLibrary(const TOutsideLibrary&) = delete;
    TOutsideLibrary& operator=(const TOutsideLibrary&) = delete;

    // True when the module is loaded (loading it now if needed).
    bool Open();
    // The address of an export; null when the module is not loaded or lacks it.
    void* Symbol(const char* name) const;

    // Where outside libraries are looked for first (tests point it at the build's folder).
    static void SetFolder(const std::string& folder);
    static std::string Folder();

  private:
    std::string FileName;
    void* Module = nullptr;
};

} // namespace pulsaro
