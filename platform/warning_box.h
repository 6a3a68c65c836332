// The modal warning box: title "Warning", the warning icon, the message and one "OK" button.
#pragma once

#include <string>

namespace vx {

// Shows the box and waits until it is dismissed; where no display can show one, writes the
// message to standard error instead.
void ShowWarningBox(const std::string& message);

}  // namespace vx
