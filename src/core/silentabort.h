#pragma once

#include <exception>

// Abandons the command in progress after its message was shown. Caught at the
// window's event handler and reported by nobody; nothing is stored and the
// window keeps its state and the values entered.
class SilentAbort : public std::exception {
public:
    const char* what() const noexcept override;
};
