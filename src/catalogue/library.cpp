#include "catalogue/library.h"

namespace songdisk {

// The catalogue, declared before root_, copies root before root_ moves it.
Library::Library(std::filesystem::path root, Clock& clock)
    : catalogue(root, clock), root_(std::move(root)), clock_(clock) {}

}  // namespace songdisk
