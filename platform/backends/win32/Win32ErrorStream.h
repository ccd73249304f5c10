#pragma once

namespace platform {

// Where std::cerr goes in a Windows program without a console of its own: to the handle it was
// given (a pipe, a file), else to the console of the program that started it, else to a message
// box per flush, so that a line such as the score file's failure is never lost.
void ConnectErrorStream();

} // namespace platform
