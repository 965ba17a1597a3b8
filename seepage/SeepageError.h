// The error that stops the seepage computation; its text is shown to the user as it stands.
#pragma once

#include <stdexcept>

class SeepageError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};
