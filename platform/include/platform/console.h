// The terminal an operator types at: whether standard input is one, and
// whether what is typed there is shown (a secret typed at a prompt is not).
#ifndef PLATFORM_CONSOLE_H_
#define PLATFORM_CONSOLE_H_

namespace platform {

// True when standard input is a terminal (a console on Windows), not a
// pipe or a file.
bool StandardInputIsTerminal();

// Turns the echo of what is typed at the terminal on standard input on or
// off.  Returns false, changing nothing, when standard input is not a
// terminal or its mode cannot be changed.  Turning it on gives the
// terminal back the mode it had before it was turned off.  While it is
// off, an interrupt (Ctrl-C, Ctrl-Break, a hang-up, a termination) that
// ends the program first gives the terminal its mode back.
bool SetStandardInputEcho(bool on);

}  // namespace platform

#endif  // PLATFORM_CONSOLE_H_
