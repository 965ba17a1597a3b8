// The error that stops the finite element check; its text is Russian and shown as it stands.
#pragma once

#include <stdexcept>

namespace fem {

class FemError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// What every stage of the check throws when its cancel flag is set.
inline constexpr const char *kCancelledMessage = "Расчет МКЭ прерван!";
// What the check says when the mesher fails, or anything but the check's own reasons stops it.
inline constexpr const char *kMeshFailedMessage = "Не удалось построить сетку конечных элементов для этого сечения!";

}  // namespace fem
